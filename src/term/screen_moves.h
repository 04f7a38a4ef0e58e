#pragma once
// Finding what only moved between what the terminal shows and what it should
// show: a band of rows scrolled up or down, the rest of a row pushed right or
// left. Pure functions on cell grids; the renderer decides whether a move pays.

#include <climits>
#include <utility>

#include "term/cell_grid.h"

namespace vorn::term {

// Rows top..bottom (0-based, inclusive), within columns left..right, scroll up
// by `shift` lines (shift > 0: row r + shift shows on row r) or down (shift < 0).
// The rows uncovered at the bottom (top) are erased.
struct VerticalMove {
  int top = 0, bottom = -1, left = 0, right = -1;
  int shift = 0;
  int gain = 0;  // cells right after the move that were wrong before, less the reverse
};

// The move by at most maxShift lines that puts the most cells right;
// narrowColumns allows a move within columns (left and right margins). The
// gain is 0 when no such move puts at least minGain cells right.
VerticalMove FindVerticalMove(const CellGrid& shown, const CellGrid& want, bool narrowColumns, int minGain,
                              int maxShift = INT_MAX);

// The move by `shift` lines within columns left..right that puts the most
// cells right (the margins the terminal already has).
VerticalMove FindVerticalMoveWithin(const CellGrid& shown, const CellGrid& want, int shift, int left,
                                    int right);

// The move's columns narrowed to the run of columns where it gains most
// (the largest sum of a run of columns' gains).
void NarrowToColumns(const CellGrid& shown, const CellGrid& want, VerticalMove& move);

// The move's columns (left, right) widened over the columns beside it where
// its moved rows lose nothing and its uncovered rows are to be blank (after
// the lines' ends): margins that stay the same while the lines' lengths
// change, for FindVerticalMoveWithin to find the band in.
std::pair<int, int> WidenedColumns(const CellGrid& shown, const CellGrid& want, const VerticalMove& move);

// What the terminal shows after the move; the erased cells hold `fill`.
void ApplyVerticalMove(CellGrid& grid, const VerticalMove& move, uint32_t fill);

// In one row, cells col..right move `count` cells to the right (count > 0:
// insert character at col) or left (count < 0: delete character at col); the
// cells uncovered are erased and those pushed past `right` are lost.
struct RowShift {
  int col = 0, right = -1;
  int count = 0;
  int gain = 0;
};

// The shift that puts the most cells of the row right, by at most maxCount
// cells, with its right edge anywhere in the row; none (gain 0) where no
// shift puts at least minGain cells right.
RowShift FindRowShift(const CellGrid& shown, const CellGrid& want, int row, int maxCount, int minGain);

// The same shift with its right edge at `right`, and its gain there.
RowShift RowShiftTo(const CellGrid& shown, const CellGrid& want, int row, const RowShift& shift, int right);

// The same shift with its right edge at the farthest column, at or beyond
// its own, where it gains at least what it gains at its own edge; in one
// pass over the row.
RowShift WidestRowShift(const CellGrid& shown, const CellGrid& want, int row, const RowShift& shift);

// The shift that rows share (the view moving sideways): of the shifts
// FindRowShift finds in the rows that differ, the column and count found in
// the most rows, where those are at least minRows and half the rows that
// differ, with its right edge at the farthest of theirs and its gain the
// number of those rows (or, where the rows left could change neither the
// shift nor its edge, of those searched: at least minRows and half the rows
// that differ); none (gain 0) otherwise.
RowShift FindSharedRowShift(const CellGrid& shown, const CellGrid& want, int maxCount, int minGain,
                            int minRows);

void ApplyRowShift(CellGrid& grid, int row, const RowShift& shift, uint32_t fill);

}  // namespace vorn::term
