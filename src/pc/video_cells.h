#pragma once
// The cells of video memory, and a record of where each was last written: a
// reader that remembers the write count it saw asks which cells were written
// since, instead of comparing them all. Cells are written only through the
// accessors here, each of which records the write.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "pc/cell.h"

namespace vorn::pc {

template <size_t Count>
class VideoCells {
 public:
  VideoCells() = default;
  // A copy is a different memory with the same cells: it gets its own
  // identity, so that a reader of the original compares all of it.
  VideoCells(const VideoCells& other)
      : cells_(other.cells_), stamps_(other.stamps_), writes_(other.writes_) {}
  VideoCells& operator=(const VideoCells& other) {
    cells_ = other.cells_;
    stamps_ = other.stamps_;
    writes_ = other.writes_;
    identity_ = NextIdentity();
    return *this;
  }

  static constexpr size_t size() { return Count; }
  const Cell* data() const { return cells_.data(); }
  const Cell& operator[](size_t index) const { return cells_[index]; }
  auto begin() const { return cells_.cbegin(); }
  auto end() const { return cells_.cend(); }
  friend bool operator==(const VideoCells& a, const VideoCells& b) { return a.cells_ == b.cells_; }

  // `count` cells from `first` on, to be written.
  Cell* write(size_t first, size_t count) {
    ++writes_;
    if (count != 0) std::fill(stamp(first), stamp(first + count - 1) + 1, writes_);
    return cells_.data() + first;
  }
  Cell& write(size_t index) { return *write(index, 1); }
  void fill(const Cell& cell) {
    cells_.fill(cell);
    ++writes_;
    stamps_.fill(writes_);
  }

  // Writes so far; a reader keeps it to ask what was written after.
  uint64_t writes() const { return writes_; }
  // Tells copies and other memories apart: write counts of memories of
  // different identities do not compare.
  uint64_t identity() const { return identity_; }
  // Whether any of `count` cells from `first` on was written after the
  // `writes()` count `seen`.
  bool writtenSince(size_t first, size_t count, uint64_t seen) const {
    if (count == 0 || writes_ == seen) return false;
    const uint64_t* last = stamp(first + count - 1);
    return std::any_of(stamp(first), last + 1, [seen](uint64_t at) { return at > seen; });
  }
  // The first cell in from..end-1 of those recorded as written after the
  // `writes()` count `seen` (cells are recorded in groups); `end` where none
  // is. A reader finds the written cells in one pass.
  size_t nextWrittenSince(size_t from, size_t end, uint64_t seen) const {
    if (writes_ == seen || from >= end) return end;
    const size_t lastGroup = (end - 1) / kCellsPerStamp;
    for (size_t group = from / kCellsPerStamp; group <= lastGroup; ++group) {
      if (stamps_[group] > seen) return std::max(from, group * kCellsPerStamp);
    }
    return end;
  }

 private:
  static constexpr size_t kCellsPerStamp = 32;  // a row of 80 cells spans 3 or 4 stamps
  static uint64_t NextIdentity() {
    static std::atomic<uint64_t> last{0};
    return ++last;
  }
  uint64_t* stamp(size_t index) { return stamps_.data() + index / kCellsPerStamp; }
  const uint64_t* stamp(size_t index) const { return stamps_.data() + index / kCellsPerStamp; }

  std::array<Cell, Count> cells_{};
  // The write count at the latest write of each group of cells.
  std::array<uint64_t, (Count + kCellsPerStamp - 1) / kCellsPerStamp> stamps_{};
  uint64_t writes_ = 0;
  uint64_t identity_ = NextIdentity();
};

}  // namespace vorn::pc
