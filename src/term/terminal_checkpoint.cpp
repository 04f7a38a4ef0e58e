#include "term/terminal_checkpoint.h"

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
  // Room for every row at once: a checkpoint made for one frame's trials
  // would otherwise grow its store row by row, copying it each time.
  cells_.reserve(t.cells.cells().size());
  rows_.reserve(static_cast<size_t>(t.cells.rows));
  marks_.reserve(static_cast<size_t>(t.cells.rows));
  auto keepRow = [&](int row) {
    rows_.push_back(row);
    cells_.insert(cells_.end(), t.cells.row(row), t.cells.row(row) + t.cells.cols);
  };
  for (const int row : t.cells.rowsDiffering(wanted, paintFirst, paintLast)) {
    if (row < touchedFirst || row > touchedLast) keepRow(row);
  }
  for (int row = touchedFirst; row <= touchedLast; ++row) keepRow(row);
  // Taken after the search above, which unmarks the rows it finds right.
  marks_.clear();
  for (const int row : rows_) marks_.push_back(t.cells.markOf(row));
}

void TerminalCheckpoint::restore(Terminal& t) const {
  static_cast<Pen&>(t) = pen_;
  t.cursor = cursor_;
  t.region = region_;
  t.marginsMode = marginsMode_;
  t.tabStop = tabStop_;
  t.glyphs = glyphs_;
  const auto cols = static_cast<size_t>(t.cells.cols);
  for (size_t i = 0; i < rows_.size(); ++i) t.cells.restoreRow(rows_[i], cells_.data() + i * cols, marks_[i]);
}

}  // namespace vorn::term
