#pragma once
// What each cell of the terminal shows, or should show: a character and an
// attribute, or one of the special values below. A CP437 code c with attribute
// a is c | a << 8; a character CP437 lacks is marked by kOtherCharacterLook,
// its low byte in bits 0-7 and the rest of it in bits 16-28.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// The CP437 byte a look shows.
inline uint8_t CodeOfLook(uint32_t look) { return look == kOutsideCell ? ' ' : look & 0xFF; }

// Whether a row holds the same cells in two grids of the same width.
inline bool SameRow(const CellGrid& a, const CellGrid& b, int row) {
  return std::equal(a.row(row), a.row(row) + a.cols, b.row(row));
}

}  // namespace vorn::term
