#include "term/terminal_checkpoint.h"

#include <algorithm>

namespace vorn::term {

void TerminalCheckpoint::keep(const Terminal& t, const CellGrid& wanted, int touchedFirst, int touchedLast,
                              int paintFirst, int paintLast) {
  pen_ = t;
  cursor_ = t.cursor;
  region_ = t.region;
  marginsMode_ = t.marginsMode;
  tabStop_ = t.tabStop;
  glyphs_ = t.glyphs;
  rows_.clear();
  cells_.clear();
  const auto cols = static_cast<size_t>(t.cells.cols);
  for (int row = std::min(touchedFirst, paintFirst); row <= std::max(touchedLast, paintLast); ++row) {
    const bool touched = row >= touchedFirst && row <= touchedLast;
    const bool painted = row >= paintFirst && row <= paintLast && !SameRow(t.cells, wanted, row);
    if (!touched && !painted) continue;
    rows_.push_back(row);
    cells_.insert(cells_.end(), t.cells.row(row), t.cells.row(row) + cols);
  }
}

void TerminalCheckpoint::restore(Terminal& t) const {
  static_cast<Pen&>(t) = pen_;
  t.cursor = cursor_;
  t.region = region_;
  t.marginsMode = marginsMode_;
  t.tabStop = tabStop_;
  t.glyphs = glyphs_;
  const auto cols = static_cast<size_t>(t.cells.cols);
  for (size_t i = 0; i < rows_.size(); ++i) {
    std::copy_n(cells_.begin() + static_cast<ptrdiff_t>(i * cols), cols,
                t.cells.cells.begin() + static_cast<ptrdiff_t>(rows_[i]) * t.cells.cols);
  }
}

}  // namespace vorn::term
