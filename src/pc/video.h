#pragma once
// The PC's text screen as plain data: video memory, adapter and cursor.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/cell.h"
#include "pc/video_cells.h"

namespace vorn::pc {

inline constexpr int kScreenColumns = 80;  // the width of the PC's text modes
inline constexpr int kMaxScreenRows = 50;  // the most rows a PC text mode has
// A terminal larger than 80 x 25 gets a screen of its size, up to this bound;
// the rest of a larger terminal stays blank.
inline constexpr int kMaxVideoColumns = 255;
inline constexpr int kMaxVideoRows = 127;

// A box of cells: 1-based rows and columns, both corners included.
struct ScreenArea {
  int top = 1, left = 1, bottom = 1, right = 1;
  friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// The screen the display can show: the terminal's size within the bound, and
// never less than the 80 x 25 of the normal text mode.
struct DisplaySize {
  int rows = 25, columns = kScreenColumns;
  friend bool operator==(const DisplaySize&, const DisplaySize&) = default;
};

// Video memory, room for the largest screen; the mode shows the first `rows`
// rows of `columns` cells each, row after row.
struct VideoMemory {
  VideoCells<size_t{kMaxVideoColumns} * kMaxVideoRows> cells;  // row-major, `columns` a row
  int rows = 25;                 // rows the mode shows: 25, 43 or 50, or the display's
  int columns = kScreenColumns;  // cells a row: 80, or the display's
  DisplaySize display;           // what the display can show, kept by the platform
  // The areas the screen services saved and have not put back yet, latest
  // last: what a box or a window covers while it is shown.
  std::vector<ScreenArea> savedAreas;

  // 1-based row and column, as the screen services count.
  // The cell to be written.
  Cell& at(int row, int col) { return cells.write(indexOf(row, col)); }
  const Cell& at(int row, int col) const { return cells[indexOf(row, col)]; }
  // `count` cells of a row from a column on, to be written.
  Cell* rowCells(int row, int col, int count) {
    return cells.write(indexOf(row, col), static_cast<size_t>(count));
  }
  size_t indexOf(int row, int col) const {
    return static_cast<size_t>(row - 1) * static_cast<size_t>(columns) + static_cast<size_t>(col - 1);
  }
  // The characters of columns first..last of a row (last 0: the row's end),
  // for tests and diagnostics.
  std::string text(int row, int first = 1, int last = 0) const;
  // The same characters as UTF-8, each CP437 code as its glyph.
  std::string utf8Text(int row, int first = 1, int last = 0) const;
};

// EGA palette registers at power-on: colours 0-5, brown as 20, light grey, then 56-63.
inline constexpr std::array<uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                            56, 57, 58, 59, 60, 61, 62, 63};

struct VideoAdapter {
  int code = 7;                                       // adapter code: 7 VGA colour, 6 VGA monochrome
  int mode = 3;                                       // BIOS video mode (3: 80-column colour text)
  bool blink = true;                                  // attribute bit 7 blinks (else bright background)
  std::array<uint8_t, 16> palette = kDefaultPalette;  // palette registers, 6-bit EGA colours
};

// The hardware cursor: position and scan lines; bit 5 of the start line hides it.
struct Cursor {
  int row = 1;
  int col = 1;
  uint8_t startLine = 6;
  uint8_t endLine = 7;
  bool hidden() const { return (startLine & 0x20) != 0; }
};

}  // namespace vorn::pc
