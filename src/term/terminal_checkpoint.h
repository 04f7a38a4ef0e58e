#pragma once
// A way of drawing tried on the terminal model itself and then taken back:
// the model's state (pen, cursor, region, margins mode, tab stop, character set) and
// the cells of the rows the trial may change are kept, so that a trial costs
// what it touches rather than a copy of every cell. The rows put back get
// back their marks of rows that may differ from the wanted frame; the rows
// the trial did not change keep theirs, which it can only have cleared
// where they became right.

#include <vector>

#include "term/terminal_model.h"

namespace vorn::term {

class TerminalCheckpoint {
 public:
  // Keeps t's state, and the cells of the rows touchedFirst..touchedLast
  // and of those rows of paintFirst..paintLast that differ from `wanted`
  // (the painter writes no others; only the rows t marks are compared).
  // An empty range is given as first > last.
  void keep(const Terminal& t, const CellGrid& wanted, int touchedFirst, int touchedLast, int paintFirst,
            int paintLast);
  // Puts back what was kept.
  void restore(Terminal& t) const;

 private:
  Pen pen_;
  CursorSpot cursor_;
  ScrollRegion region_;
  bool marginsMode_ = false;
  int tabStop_ = kTabStopsUnknown;
  GlyphOutput glyphs_{true};
  std::vector<int> rows_;                 // the rows kept
  std::vector<uint32_t> cells_;           // their cells, row after row
  std::vector<CellGrid::RowMark> marks_;  // their marks of rows that may differ, as kept
};

}  // namespace vorn::term
