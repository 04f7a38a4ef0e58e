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

int cellOffset(int row, int col) { return (row - 1) * ScreenMemory().columns + (col - 1); }

void writeUnit(pc::Cell& cell, char c, int attr) { WriteChar(cell, static_cast<uint8_t>(c), attr); }
void writeUnit(pc::Cell& cell, char32_t c, int attr) { WriteCharacter(cell, c, attr); }

// Writes the text's characters one cell after another from a buffer offset, the
// way the buffer layout runs: past the row's last column the text goes on in the next row.
template <typename Unit>
void writeText(std::basic_string_view<Unit> text, int offset, int attr) {
  for (const Unit c : text) {
    if (pc::Cell* cell = ScreenCellAt(offset)) writeUnit(*cell, c, attr);
    ++offset;
  }
}

// Writes `width` cells from an offset: characters firstChar, firstChar + 1, ... of
// a line of `length` characters, then blanks.
template <typename Unit>
void writeWindowRow(const Unit* line, int length, int offset, int firstChar, int width, int attr) {
  for (int i = 0; i < width; ++i) {
    const int index = firstChar - 1 + i;
    const Unit c = index >= 0 && index < length ? line[index] : Unit{kBlankChar};
    if (pc::Cell* cell = ScreenCellAt(offset + i)) writeUnit(*cell, c, attr);
  }
}

template <typename Text>
void printLineWindow(const Text* firstLine, int rows, int firstChar, int width, int attr, int start) {
  for (int r = 0; r < rows; ++r) {
    const Text& line = firstLine[r];
    writeWindowRow(line.data(), static_cast<int>(line.size()), start + r * ScreenMemory().columns, firstChar,
                   width, attr & kByteMask);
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

void PrintAt(std::u32string_view text, int row, int col, int attr) {
  writeText(text, cellOffset(row, col), attr & kByteMask);
}

void PrintAtCursor(std::string_view text, int attr) {
  HideMouse();
  PrintAtCursorPlain(text, attr);
  ShowMouse();
}

void PrintAtCursor(std::u32string_view text, int attr) {
  HideMouse();
  writeText(text, cursorOffset(), attr & kByteMask);
  ShowMouse();
}

void PrintAtCursorPlain(std::string_view text, int attr) {
  writeText(text, cursorOffset(), attr & kByteMask);
}

void PrintLineWindow(const std::string* firstLine, int rows, int firstChar, int width, int attr) {
  printLineWindow(firstLine, rows, firstChar, width, attr, cursorOffset());
}

void PrintLineWindow(const Line* firstLine, int rows, int firstChar, int width, int attr) {
  printLineWindow(firstLine, rows, firstChar, width, attr, cursorOffset());
}

void PrintRecordWindow(const uint8_t* buffer, int recordLength, int rows, int firstChar, int width,
                       int attr) {
  const int start = cursorOffset();
  const int length = std::max(recordLength, 0);
  for (int r = 0; r < rows; ++r) {
    const char* record = reinterpret_cast<const char*>(buffer) + static_cast<ptrdiff_t>(r) * length;
    writeWindowRow(record, length, start + r * ScreenMemory().columns, firstChar, width, attr & kByteMask);
  }
}

}  // namespace vorn::console
