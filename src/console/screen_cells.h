#pragma once
// Access to the cells of the displayed screen for the screen services: every
// write lands inside the rows the mode shows, or nowhere.

#include <cstdint>

#include "console/screen.h"
#include "pc/video.h"

namespace vorn::console {

inline constexpr int kByteMask = 0xFF;
inline constexpr uint8_t kBlankChar = ' ';

// The screen's video memory, the adapter detected first.
pc::VideoMemory& ScreenMemory();

// The cell at a 1-based row and column, or null when it lies off the screen.
pc::Cell* ScreenCell(int row, int col);

// The cell at a 0-based offset in cells from the top-left corner, following the
// buffer layout (row by row without gaps); null when it lies off the screen.
pc::Cell* ScreenCellAt(int offset);

// Writes a CP437 character, and the attribute unless attr is the keep value.
inline void WriteChar(pc::Cell& cell, uint8_t ch, int attr) {
  cell.ch = ch;
  cell.wide = 0;
  if (attr != kKeepAttr) cell.attr = static_cast<uint8_t>(attr);
}

// The same for a Unicode character of any kind.
inline void WriteCharacter(pc::Cell& cell, char32_t character, int attr) {
  cell.setCharacter(character);
  if (attr != kKeepAttr) cell.attr = static_cast<uint8_t>(attr);
}

// The 16-bit cell value, character low and attribute high, and back; a
// character CP437 lacks is saved as kCodeOfOtherCharacter.
inline CellValue ToCellValue(const pc::Cell& cell) {
  return static_cast<CellValue>(cell.attr << 8 | cell.ch);
}
inline pc::Cell FromCellValue(CellValue value) {
  return pc::Cell{static_cast<uint8_t>(value & kByteMask), static_cast<uint8_t>(value >> 8)};
}

}  // namespace vorn::console
