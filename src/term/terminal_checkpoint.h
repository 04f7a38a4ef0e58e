#pragma once
// A way of drawing tried on the terminal model itself and then taken back:
// the model's state (pen, cursor, region, margins mode, tab stop, character set) and
// the cells of the rows the trial may change are kept, so that a trial costs
// what it touches rather than a copy of every cell.

#include <vector>

#include "term/terminal_model.h"

namespace vorn::term {

class TerminalCheckpoint {
 public:
  // Keeps t's state, and the cells of the rows touchedFirst..touchedLast
  // and of those rows of paintFirst..paintLast that differ from `wanted`
  // (the painter writes no others). An empty range is given as first > last.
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
  std::vector<int> rows_;        // the rows kept, in order
  std::vector<uint32_t> cells_;  // their cells, row after row
};

}  // namespace vorn::term
