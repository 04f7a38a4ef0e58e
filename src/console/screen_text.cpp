#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// The cells from a buffer offset on that the screen shows, as many as `count`
// at most: offsets before the first cell or past the last have no cell.
struct CellRun {
  pc::Cell* cells = nullptr;  // the first shown cell, at offset `from`
  int from = 0;               // the first offset that has a cell
  int to = 0;                 // one past the last offset that has a cell
};

CellRun shownCells(pc::VideoMemory& video, int offset, size_t count) {
  const int from = std::max(offset, 0);
  const int64_t end =
      std::min<int64_t>(int64_t{offset} + static_cast<int64_t>(count), int64_t{video.rows} * video.columns);
  const int to = static_cast<int>(std::max<int64_t>(end, from));
  return {video.cells.write(static_cast<size_t>(from), static_cast<size_t>(to - from)), from, to};
}

// Writes the units into `count` cells, in attribute attr (kKeepAttr: characters only).
template <typename Unit>
void writeUnits(pc::Cell* cells, const Unit* units, int count, int attr) {
  if (attr == kKeepAttr) {
    for (int i = 0; i < count; ++i) writeUnit(cells[i], units[i], kKeepAttr);
  } else {
    for (int i = 0; i < count; ++i) writeUnit(cells[i], units[i], attr);
  }
}

void writeBlanks(pc::Cell* cells, int count, int attr) {
  if (attr == kKeepAttr) {
    for (int i = 0; i < count; ++i) WriteChar(cells[i], kBlankChar, kKeepAttr);
  } else {
    std::fill_n(cells, count, pc::Cell{kBlankChar, static_cast<uint8_t>(attr)});
  }
}

// Writes the text's characters one cell after another from a buffer offset, the
// way the buffer layout runs: past the row's last column the text goes on in the next row.
template <typename Unit>
void writeText(std::basic_string_view<Unit> text, int offset, int attr) {
  const CellRun run = shownCells(ScreenMemory(), offset, text.size());
  if (run.to > run.from) writeUnits(run.cells, text.data() + (run.from - offset), run.to - run.from, attr);
}

// Writes `width` cells from an offset: characters firstChar, firstChar + 1, ... of
// a line of `length` characters, then blanks.
template <typename Unit>
void writeWindowRow(pc::VideoMemory& video, const Unit* line, int length, int offset, int firstChar,
                    int width, int attr) {
  const CellRun run = shownCells(video, offset, static_cast<size_t>(std::max(width, 0)));
  // The offset the line's first character would go to; the shown cells from
  // textFrom to textTo hold characters, the others blanks.
  const int64_t lineStart = int64_t{offset} - (int64_t{firstChar} - 1);
  const int textFrom = static_cast<int>(std::clamp<int64_t>(lineStart, run.from, run.to));
  const int textTo = static_cast<int>(std::clamp<int64_t>(lineStart + length, textFrom, run.to));
  writeBlanks(run.cells, textFrom - run.from, attr);
  if (textTo > textFrom)
    writeUnits(run.cells + (textFrom - run.from), line + (textFrom - lineStart), textTo - textFrom, attr);
  writeBlanks(run.cells + (textTo - run.from), run.to - textTo, attr);
}

template <typename Text>
void printLineWindow(const Text* firstLine, int rows, int firstChar, int width, int attr, int start) {
  pc::VideoMemory& video = ScreenMemory();
  for (int r = 0; r < rows; ++r) {
    const Text& line = firstLine[r];
    writeWindowRow(video, line.data(), static_cast<int>(line.size()), start + r * video.columns, firstChar,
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
  pc::VideoMemory& video = ScreenMemory();
  for (int r = 0; r < rows; ++r) {
    const char* record = reinterpret_cast<const char*>(buffer) + static_cast<ptrdiff_t>(r) * length;
    writeWindowRow(video, record, length, start + r * video.columns, firstChar, width, attr & kByteMask);
  }
}

}  // namespace vorn::console
