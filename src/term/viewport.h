#pragma once
// Which part of the screen a terminal shows when it has fewer rows or columns
// than the screen: the title row and the status line stay in view, the rows
// between follow the cursor, and an open box is shown whole where it fits.

#include <optional>

#include "pc/video.h"

namespace vorn::term {

struct TerminalSize {
  int rows = 24;
  int cols = 80;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// A cell of the terminal or of the screen, 0-based.
struct CellPosition {
  int row = 0, col = 0;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// How terminal cells map to screen cells, all 0-based. With fewer terminal
// rows than screen rows (three at least), the terminal's first and last rows
// are pinned to the screen's first and last rows; the terminal rows between
// show a band of the screen rows between. Columns shift per row: the band by
// `colOffset`, each pinned row by its own, so that the title and what is
// written on the status line read from their start.
struct Viewport {
  TerminalSize size{0, 0};  // the terminal the view was made for
  int screenRows = 0;       // rows the screen has
  int screenCols = 0;       // and columns
  int rows = 0;             // terminal rows that show screen rows
  int cols = 0;             // terminal columns that show screen columns
  bool pinned = false;      // the first and last rows are pinned
  int rowOffset = 0;        // a band row r shows screen row r + rowOffset
  int colOffset = 0;        // its column c shows screen column c + colOffset
  int topColOffset = 0;     // the same for the pinned first row
  int bottomColOffset = 0;  // and for the pinned last row

  // The screen row that a terminal row shows (rows past the screen continue the band).
  int screenRow(int terminalRow) const;
  // What to add to a terminal column of that row to get its screen column.
  int colOffsetOf(int terminalRow) const;
  CellPosition screenCellOf(CellPosition terminal) const;
  // The terminal cell that shows a screen cell, or nothing when it is out of view.
  std::optional<CellPosition> terminalCellOf(CellPosition screen) const;

  friend bool operator==(const Viewport&, const Viewport&) = default;
};

// Asked for every row of every frame, so kept where they inline.

inline int Viewport::screenRow(int terminalRow) const {
  if (pinned && terminalRow == 0) return 0;
  if (pinned && terminalRow == rows - 1) return screenRows - 1;
  return terminalRow + rowOffset;
}

inline int Viewport::colOffsetOf(int terminalRow) const {
  if (pinned && terminalRow == 0) return topColOffset;
  if (pinned && terminalRow == rows - 1) return bottomColOffset;
  return colOffset;
}

// The view after `previous` for a screen of `screenRows` rows and
// `screenCols` columns with the cursor
// (1-based, as the machine holds it) and the open box: it moves only as far
// as it must to show the box whole, where it fits, and the cursor, where it
// can; a new terminal size or screen height starts from the top left.
Viewport ViewportFor(const Viewport& previous, int screenRows, const pc::Cursor& cursor,
                     const std::optional<pc::ScreenArea>& box, TerminalSize size,
                     int screenCols = pc::kScreenColumns);

// The box shown over the screen: the area saved last and not put back yet,
// unless it is the whole screen (a copy kept to restore later, not a box).
std::optional<pc::ScreenArea> OpenBox(const pc::VideoMemory& video);

}  // namespace vorn::term
