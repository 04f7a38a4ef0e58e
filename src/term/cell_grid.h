#pragma once
// What each cell of the terminal shows, or should show: a character and an
// attribute, or one of the special values below. A CP437 code c with attribute
// a is c | a << 8; a character CP437 lacks is marked by kOtherCharacterLook,
// its low byte in bits 0-7 and the rest of it in bits 16-28.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "term/row_set.h"

namespace vorn::term {

// Not known (never equal to a wanted cell): the cell is written.
inline constexpr uint32_t kUnknownCell = 0xFFFFFFFF;
// A blank in the terminal's own colours: the terminal beyond the screen.
inline constexpr uint32_t kOutsideCell = 0x40000000 | ' ';
inline constexpr uint32_t kOtherCharacterLook = 0x20000000;

inline uint32_t LookOfCode(uint8_t code, uint8_t attr) { return code | static_cast<uint32_t>(attr) << 8; }
inline uint32_t LookOfOtherCharacter(char32_t character, uint8_t attr) {
  return kOtherCharacterLook | (character >> 8) << 16 | static_cast<uint32_t>(attr) << 8 | (character & 0xFF);
}
inline uint8_t AttrOfLook(uint32_t look) { return (look >> 8) & 0xFF; }
// Whether a look (not kUnknownCell) is of a character CP437 lacks, and which.
inline bool IsOtherCharacter(uint32_t look) { return (look & kOtherCharacterLook) != 0; }
inline char32_t OtherCharacterOf(uint32_t look) { return (look & 0xFF) | ((look >> 16) & 0x1FFF) << 8; }
inline bool IsBlank(uint32_t look) { return look == kOutsideCell || (look & ~0xFF00u) == ' '; }

class DifferingRows;

// The columns first..last of a row, outside which it equals another grid's
// row; first > last where it equals it all.
struct ColumnSpan {
  int first = 0, last = -1;
};

// The cells of a screen, row by row. Every write marks its row, so that the
// grid of what the terminal shows knows which of its rows may differ from the
// frame it is drawn toward: a row is unmarked only where it is found equal
// to that frame's, and the renderer marks the rows whose wanted cells change.
// Loops over the rows that differ then look at the marked ones only. Where a
// marked row was found to differ, the columns where it does are kept until
// it is written again, so that loops over its cells look at those only.
class CellGrid {
 public:
  int rows = 0, cols = 0;  // set by assign

  // Every cell `value`, every row marked.
  void assign(int r, int c, uint32_t value) {
    rows = r;
    cols = c;
    cells_.assign(static_cast<size_t>(r) * c, value);
    marked_.reset(r, true);
    spans_.assign(static_cast<size_t>(r), {});
  }
  uint32_t at(int row, int col) const { return cells_[static_cast<size_t>(row) * cols + col]; }
  const uint32_t* row(int r) const { return cells_.data() + static_cast<size_t>(r) * cols; }
  const std::vector<uint32_t>& cells() const { return cells_; }

  // The writes; each marks the row it writes, whose differing columns are
  // then to be found again.
  void set(int row, int col, uint32_t value) {
    marked_.mark(row);
    cells_[static_cast<size_t>(row) * cols + col] = value;
  }
  uint32_t* writeRow(int r) {
    marked_.mark(r);
    return cells_.data() + static_cast<size_t>(r) * cols;
  }
  // A row's mark and the columns where it was found to differ, as kept to
  // be put back with its cells.
  struct RowMark {
    bool marked = false;
    bool spanKnown = false;
    ColumnSpan span;
  };
  RowMark markOf(int r) const { return {marked_.has(r), marked_.noted(r), spans_[static_cast<size_t>(r)]}; }
  void restoreRow(int r, const uint32_t* kept, const RowMark& mark) {
    std::copy_n(kept, cols, cells_.data() + static_cast<size_t>(r) * cols);
    if (!mark.marked) {
      marked_.unmark(r);
    } else if (mark.spanKnown) {
      marked_.note(r);
    } else {
      marked_.mark(r);
    }
    spans_[static_cast<size_t>(r)] = mark.span;
  }

  // The rows written since they were found equal to the frame they are
  // compared with, or since the marks were cleared.
  const RowSet& marks() const { return marked_; }
  bool marked(int r) const { return marked_.has(r); }
  // Marks rows whose counterparts in the frame compared with changed.
  void mark(const RowSet& marks) { marked_.add(marks); }
  // For a grid whose marks were handed on (the wanted frame's, to the grid
  // of what the terminal shows).
  void clearMarks() { marked_.reset(rows, false); }

  // Whether a row differs from `want`'s; a marked row found equal is
  // unmarked. The grid is compared with one frame only: the one its marks
  // are kept for.
  bool differsFrom(const CellGrid& want, int r) const {
    assert(marked_.has(r) || sameRowAs(want, r));
    assert(!marked_.noted(r) || spanHolds(want, r));
    if (!marked_.has(r)) return false;
    return marked_.noted(r) || stillDiffers(want, r);
  }
  // The columns where a row differs from `want`'s, found where asked for.
  ColumnSpan differingColumns(const CellGrid& want, int r) const {
    if (!differsFrom(want, r)) return {};
    if (!marked_.noted(r)) findSpan(want, r);
    return spans_[static_cast<size_t>(r)];
  }
  // The first row in from..last that differs from `want`'s, last + 1 where
  // none does; the marked rows found equal on the way are unmarked.
  int nextDiffering(const CellGrid& want, int from, int last) const {
    assert(unmarkedRowsSame(want, from, last));
    for (int r = marked_.next(from); r <= last; r = marked_.next(r + 1)) {
      if (marked_.noted(r) || stillDiffers(want, r)) return r;
    }
    return last + 1;
  }
  // The rows first..last that differ from `want`'s, for a range loop.
  DifferingRows rowsDiffering(const CellGrid& want, int first, int last) const;

  bool sameRowAs(const CellGrid& other, int r) const {
    return std::equal(row(r), row(r) + cols, other.row(r));
  }
  // The marks are no part of what a grid holds.
  friend bool operator==(const CellGrid& a, const CellGrid& b) {
    return a.rows == b.rows && a.cols == b.cols && a.cells_ == b.cells_;
  }

 private:
  // Whether a marked row differs from `want`'s; it is unmarked where not.
  bool stillDiffers(const CellGrid& want, int r) const {
    if (!sameRowAs(want, r)) return true;
    marked_.unmark(r);
    return false;
  }
  // Keeps the columns where a row that differs from `want`'s does, compared
  // from both ends a block of cells at a time first.
  void findSpan(const CellGrid& want, int r) const {
    constexpr int kBlock = 16;
    constexpr size_t kBlockBytes = kBlock * sizeof(uint32_t);
    const uint32_t* have = row(r);
    const uint32_t* wanted = want.row(r);
    int first = 0;
    while (first + kBlock <= cols && std::memcmp(have + first, wanted + first, kBlockBytes) == 0)
      first += kBlock;
    while (have[first] == wanted[first]) ++first;
    int end = cols;
    while (end - first > kBlock && std::memcmp(have + end - kBlock, wanted + end - kBlock, kBlockBytes) == 0)
      end -= kBlock;
    while (have[end - 1] == wanted[end - 1]) --end;
    spans_[static_cast<size_t>(r)] = {first, end - 1};
    marked_.note(r);
  }
  bool spanHolds(const CellGrid& want, int r) const {
    const ColumnSpan& span = spans_[static_cast<size_t>(r)];
    for (int c = 0; c < cols; ++c) {
      if ((c < span.first || c > span.last) && at(r, c) != want.at(r, c)) return false;
    }
    return true;
  }
  bool unmarkedRowsSame(const CellGrid& want, int from, int last) const {
    for (int r = from; r <= last && r < rows; ++r) {
      if (!marked_.has(r) && !sameRowAs(want, r)) return false;
    }
    return true;
  }

  std::vector<uint32_t> cells_;  // row by row
  // Rows that may differ from the frame compared with; the search for them
  // unmarks those found equal, in a grid it may hold as const. A row found
  // to differ and not written since carries a note: its columns in spans_
  // are those where it differs.
  mutable RowSet marked_;
  mutable std::vector<ColumnSpan> spans_;
};

// The rows of a grid that differ from another grid's, found one after
// another as a loop asks for the next (so that the loop may write rows it
// has not reached yet).
class DifferingRows {
 public:
  DifferingRows(const CellGrid& shown, const CellGrid& want, int first, int last)
      : shown_(shown), want_(want), first_(first), last_(last) {}
  class Iterator {
   public:
    Iterator(const DifferingRows& rows, int row) : rows_(&rows), row_(row) {}
    int operator*() const { return row_; }
    Iterator& operator++() {
      row_ = rows_->shown_.nextDiffering(rows_->want_, row_ + 1, rows_->last_);
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return row_ > rows_->last_; }

   private:
    const DifferingRows* rows_;
    int row_;
  };
  Iterator begin() const { return {*this, shown_.nextDiffering(want_, first_, last_)}; }
  std::default_sentinel_t end() const { return {}; }

 private:
  const CellGrid& shown_;
  const CellGrid& want_;
  int first_, last_;
};

inline DifferingRows CellGrid::rowsDiffering(const CellGrid& want, int first, int last) const {
  return {*this, want, first, last};
}

// The CP437 byte a look shows.
inline uint8_t CodeOfLook(uint32_t look) { return look == kOutsideCell ? ' ' : look & 0xFF; }

// Whether a row holds the same cells in two grids of the same width.
inline bool SameRow(const CellGrid& a, const CellGrid& b, int row) { return a.sameRowAs(b, row); }

}  // namespace vorn::term
