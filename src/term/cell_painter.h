#pragma once
// The cell painter: writes the cells of the terminal that differ from the
// wanted frame, weighing two orders (by style, so that each colour is sent
// once, and by row) and taking the one that costs fewer bytes. It also moves
// the cursor and sets the margins for the move planner.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "term/cell_grid.h"
#include "term/cursor_motion.h"
#include "term/paint_output.h"
#include "term/style_table.h"
#include "term/terminal_model.h"

namespace vorn::term {

// The changed characters nearest a changed blank in its row, on either side,
// with only changed blanks between: the looks they are to take, or
// kUnknownCell where there is none. Asked for the cells of a row from left
// to right while it is written.
class ChangedNeighbours {
 public:
  ChangedNeighbours(const CellGrid& have, const CellGrid& want) : have_(have), want_(want) {}
  uint32_t before(int row, int col);
  uint32_t after(int row, int col);

 private:
  bool changed(int row, int col) const { return have_.at(row, col) != want_.at(row, col); }

  const CellGrid& have_;
  const CellGrid& want_;
  int beforeRow_ = -1, beforeCol_ = -1;
  uint32_t beforeFound_ = kUnknownCell;
  int afterRow_ = -1, afterFrom_ = -1, afterStop_ = -1;
  uint32_t afterFound_ = kUnknownCell;
};

class StyleFits;
class LooksToWrite;

class CellPainter {
 public:
  // `eraseFillsBackground`: the terminal erases in the current background
  // colour, so runs of blanks may be erased.
  CellPainter(const StyleTable& styles, bool eraseFillsBackground)
      : styles_(styles), eraseFillsBackground_(eraseFillsBackground) {}

  // The frame the terminal is to show, per terminal cell.
  CellGrid& wanted() { return wanted_; }
  const CellGrid& wanted() const { return wanted_; }
  const StyleTable& styles() const { return styles_; }
  // A new frame: what was kept of the last one's trials goes, and the cursor
  // is to end at `cursorTarget` ({-1, -1}: hidden).
  void startFrame(CursorSpot cursorTarget);
  // The column where a tab stop pays (-1: none): the cursor jumps there in
  // many rows. The stop is set when the cursor first comes to the column.
  void setTabColumn(int col) { tabColumn_ = col; }
  int tabColumn() const { return tabColumn_; }

  // What an erase or a scroll leaves in a cell in the terminal's current style.
  uint32_t eraseFill(const Terminal& t) const;
  void moveTo(std::string& out, Terminal& t, int row, int col) const;
  // The terminal has left and right margins narrower than the screen.
  bool narrowMargins(const Terminal& t) const;
  void setMargins(std::string& out, Terminal& t, int left, int right) const;

  // Writes the cells of rows first..last that differ and show in the current
  // style; with `untilOther`, only up to the first that needs another. The
  // first row's cells before `firstCol` are right already.
  void paintInStyle(std::string& out, Terminal& t, int first, int last, bool untilOther, int firstCol = 0);
  // Whether writing a row in the terminal's style writes any of its cells.
  bool writesInStyle(const Terminal& t, int row);
  // Writes the cells of rows first..last that differ, in the order that costs fewer bytes.
  void paintRows(std::string& out, Terminal& t, int first, int last);
  // The same, sending nothing: the bytes it would send.
  size_t paintCost(Terminal& t, int first, int last);
  // The fewest bytes any way of writing rows first..last can take.
  size_t leastPaintCost(const Terminal& t, int first, int last) const;
  // The bytes still to come after a way of drawing: the cursor's last move.
  size_t finishCost(const Terminal& t) const;

 private:
  // A terminal as it was or became, kept in its parts that a painting pass
  // may change: all but its cells, and the cells of the rows painted.
  struct PaintedRows {
    Terminal state;               // its cells left empty
    std::vector<uint32_t> cells;  // the rows', one after another
  };
  // A way of writing the whole screen weighed in this frame: the rows that
  // differed, the terminal before and after it, and its bytes.
  struct PaintedScreen {
    std::vector<int> rows;
    PaintedRows before;
    std::string bytes;
    PaintedRows after;
  };
  // Whether a row's cells, as they were, write any in a style.
  struct InStyleRow {
    bool known = false;
    Style style;
    std::vector<uint32_t> cells;
    bool writes = false;
  };

  // Keeps of `t` all that painting differingRows_ may change, and puts it back.
  void keepRows(PaintedRows& kept, Terminal& t) const;
  void paintRows(PaintOutput& out, Terminal& t, int first, int last);
  bool replayPainted(PaintOutput& out, Terminal& t) const;
  void keepPainted(Terminal& t, const std::string& bytes);
  void keepPaintedFirst(Terminal& t);
  void moveTo(PaintOutput& out, Terminal& t, int row, int col) const;
  void switchStyle(PaintOutput& out, Pen& pen, uint32_t look) const;
  void restoreRows(Terminal& t, const PaintedRows& kept) const;
  void findChanges(const Terminal& t, int row);
  bool blankGoesWithOther(ChangedNeighbours& near, StyleFits& shows, int row, int col) const;
  void paintRowsInStyle(PaintOutput& out, Terminal& t, std::span<const int> rows, bool untilOther,
                        int firstCol) const;
  // The steps of writing cells in the current style: the cells before one
  // rewritten where that costs less than a move; the cell written with those
  // right after it, as a run, or the run of blanks from it erased.
  struct RunBounds {
    bool narrow;      // the terminal has narrow margins
    int margin;       // the last column a run may reach from the left margin on
    bool untilOther;  // the writing stops at the first cell that needs another style
  };
  void rewriteGap(PaintOutput& out, Terminal& t, int row, int col, int margin, StyleFits& shows) const;
  int writeRun(PaintOutput& out, Terminal& t, int row, int col, RunBounds bounds, StyleFits& shows,
               ChangedNeighbours& near) const;
  bool moveToWrite(PaintOutput& out, Terminal& t, int row, int col, bool narrow, char firstByte) const;
  static constexpr int kBlankWritten = 0, kBlankLeftForOther = -1;
  int runBlank(int row, int col, RunBounds bounds, uint32_t fill, StyleFits& shows,
               ChangedNeighbours& near) const;
  int erasableBlanks(int row, int col, int margin) const;
  int eraseBlanks(PaintOutput& out, Terminal& t, int row, int col, int run) const;
  // How writing by style ended: every cell in the terminal's style, all
  // written, or stopped at its limit.
  enum class ByStyle : uint8_t { kInOneStyle, kPainted, kStopped };
  ByStyle paintByStyle(PaintOutput& out, Terminal& t, std::span<const int> rows, size_t limit);
  // The steps of paintByStyle: the looks the cells still to write need; the
  // cheapest of them to switch to; the cells left, in the order they come.
  void gatherLooks(LooksToWrite& looks, const Terminal& t, int row);
  uint32_t cheapestSwitch(const Terminal& t, const LooksToWrite& looks);
  bool paintInOrder(PaintOutput& out, Terminal& t, std::span<const int> rows, size_t limit) const;
  bool paintByRow(PaintOutput& out, Terminal& t, std::span<const int> rows, size_t limit) const;

  const StyleTable& styles_;
  bool eraseFillsBackground_;
  CellGrid wanted_;  // per terminal cell, the look it should have
  CursorSpot cursorTarget_;
  int tabColumn_ = -1;
  std::array<PaintedScreen, 4> paintedScreens_;  // this frame's latest, by turns
  size_t paintedCount_ = 0, paintedNext_ = 0;
  // What paintRows keeps of the terminal while it weighs two ways of writing
  // on it: as it was, and as the first way left it; and each way's bytes.
  PaintedRows unpainted_, paintedFirst_;
  std::string byStyleBytes_, byRowBytes_;
  // Whether writing by row cost less the last time, for a few rows and for
  // the whole screen: that way is tried first.
  std::array<bool, 2> byRowWonLast_{};
  std::vector<InStyleRow> inStyleRows_;  // this frame's, by row
  std::vector<int> differingRows_;       // the rows paintRows writes
  std::vector<int> inStyleRowList_;      // the rows paintInStyle writes
  // By row, the columns that differed when the row's changes were last found.
  std::vector<std::vector<int>> changedColumns_, unpaintedColumns_;
};

}  // namespace vorn::term
