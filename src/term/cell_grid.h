#pragma once
// What each cell of the terminal shows, or should show: a character and an
// attribute (character | attribute << 8), or one of the special values below.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn::term {

// Not known (never equal to a wanted cell): the cell is written.
inline constexpr uint32_t kUnknownCell = 0xFFFFFFFF;
// A blank in the terminal's own colours: the terminal beyond the screen.
inline constexpr uint32_t kOutsideCell = 0x10000 | ' ';

struct CellGrid {
  int rows = 0, cols = 0;
  std::vector<uint32_t> cells;  // row by row

  void assign(int r, int c, uint32_t value) {
    rows = r;
    cols = c;
    cells.assign(static_cast<size_t>(r) * c, value);
  }
  uint32_t at(int row, int col) const { return cells[static_cast<size_t>(row) * cols + col]; }
  uint32_t& at(int row, int col) { return cells[static_cast<size_t>(row) * cols + col]; }
  const uint32_t* row(int r) const { return cells.data() + static_cast<size_t>(r) * cols; }
  friend bool operator==(const CellGrid&, const CellGrid&) = default;
};

// A look that is a blank: what shows is its background and the flags that show on one.
inline bool IsBlank(uint32_t look) { return look == kOutsideCell || (look & 0xFF) == ' '; }

// The CP437 byte a look shows.
inline uint8_t CodeOfLook(uint32_t look) { return look == kOutsideCell ? ' ' : look & 0xFF; }

// Whether a row holds the same cells in two grids of the same width.
inline bool SameRow(const CellGrid& a, const CellGrid& b, int row) {
  return std::equal(a.row(row), a.row(row) + a.cols, b.row(row));
}

}  // namespace vorn::term
