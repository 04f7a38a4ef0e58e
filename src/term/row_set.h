#pragma once
// A set of rows of a screen, one byte per row: marking is one store, and the
// search for the next marked row runs over the bytes a word at a time, so
// that a loop over the marked rows costs what they are, not what the screen
// is. A marked row may carry a note (what its owner found out about it),
// which marking it again drops.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vorn::term {

class RowSet {
 public:
  // Rows 0..rows-1, all marked or none.
  void reset(int rows, bool marked) {
    marks_.assign(static_cast<size_t>(rows), marked ? kMarked : kUnmarked);
  }
  int rows() const { return static_cast<int>(marks_.size()); }
  bool has(int row) const { return marks_[static_cast<size_t>(row)] != kUnmarked; }
  bool noted(int row) const { return marks_[static_cast<size_t>(row)] == kNoted; }
  void mark(int row) { marks_[static_cast<size_t>(row)] = kMarked; }
  // Marks the row with a note.
  void note(int row) { marks_[static_cast<size_t>(row)] = kNoted; }
  void unmark(int row) { marks_[static_cast<size_t>(row)] = kUnmarked; }
  // Marks the rows marked in `other`, a set of as many rows (their notes here go).
  void add(const RowSet& other) {
    for (size_t i = 0; i < marks_.size(); ++i) marks_[i] = other.marks_[i] != kUnmarked ? kMarked : marks_[i];
  }
  // The first marked row at or after `from`; rows() where none is.
  int next(int from) const {
    const size_t count = marks_.size();
    auto at = static_cast<size_t>(from);
    if (at >= count) return rows();
    if (marks_[at] != kUnmarked) return from;
    // Eight rows a word: on a little-endian machine the first row is the lowest byte.
    if constexpr (std::endian::native == std::endian::little) {
      for (++at; at + sizeof(uint64_t) <= count; at += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, marks_.data() + at, sizeof word);
        if (word != 0) return static_cast<int>(at) + std::countr_zero(word) / 8;
      }
    }
    for (; at < count; ++at) {
      if (marks_[at] != kUnmarked) return static_cast<int>(at);
    }
    return rows();
  }

 private:
  static constexpr uint8_t kUnmarked = 0, kMarked = 1, kNoted = 2;
  std::vector<uint8_t> marks_;  // by row
};

}  // namespace vorn::term
