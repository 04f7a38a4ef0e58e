#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/console_state.h"
#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/screen_cells.h"

namespace vorn::console {
namespace {

int cellOffset(int row, int col) { return (row - 1) * pc::kScreenColumns + (col - 1); }

// Writes the text's characters one cell after another from a buffer offset, the
// way the buffer layout runs: past column 80 the text goes on in the next row.
void writeText(std::string_view text, int offset, int attr) {
  for (char c : text) {
    if (pc::Cell* cell = ScreenCellAt(offset)) WriteChar(*cell, static_cast<uint8_t>(c), attr);
    ++offset;
  }
}

// Writes `width` cells from an offset: characters firstChar, firstChar + 1, ... of
// a line of `length` characters, then blanks.
void writeWindowRow(const char* line, int length, int offset, int firstChar, int width, int attr) {
  for (int i = 0; i < width; ++i) {
    const int index = firstChar - 1 + i;
    const uint8_t ch = index >= 0 && index < length ? static_cast<uint8_t>(line[index]) : kBlankChar;
    if (pc::Cell* cell = ScreenCellAt(offset + i)) WriteChar(*cell, ch, attr);
  }
}

int cursorOffset() {
  const pc::Cursor& cursor = Machine().cursor;
  return cellOffset(cursor.row, cursor.col);
}

}  // namespace

void PrintAt(std::string_view text, int row, int col, int attr) {
  writeText(text, cellOffset(row, col), attr & kByteMask);
}

void PrintAtCursor(std::string_view text, int attr) {
  HideMouse();
  PrintAtCursorPlain(text, attr);
  ShowMouse();
}

void PrintAtCursorPlain(std::string_view text, int attr) {
  writeText(text, cursorOffset(), attr & kByteMask);
}

void PrintLineWindow(const std::string* firstLine, int rows, int firstChar, int width, int attr) {
  const int start = cursorOffset();
  for (int r = 0; r < rows; ++r) {
    const std::string& line = firstLine[r];
    writeWindowRow(line.data(), static_cast<int>(line.size()), start + r * pc::kScreenColumns, firstChar,
                   width, attr & kByteMask);
  }
}

void PrintRecordWindow(const uint8_t* buffer, int recordLength, int rows, int firstChar, int width,
                       int attr) {
  const int start = cursorOffset();
  const int length = std::max(recordLength, 0);
  for (int r = 0; r < rows; ++r) {
    const char* record = reinterpret_cast<const char*>(buffer) + static_cast<ptrdiff_t>(r) * length;
    writeWindowRow(record, length, start + r * pc::kScreenColumns, firstChar, width, attr & kByteMask);
  }
}

}  // namespace vorn::console
