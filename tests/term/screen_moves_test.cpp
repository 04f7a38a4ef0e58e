#include "term/screen_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "support/random_runs.h"

namespace vorn::term {
namespace {

// The searches skip shifts that a bound says cannot win; these runs check
// them against every shift weighed in full, on small grids of few looks
// (so that cells match by chance) where rows moved and a few cells changed:
// rows with few cells wrong and rows with many.

constexpr uint32_t kLooks[] = {'a', 'b', ' ', ' ' | 0x100};
// With a look that differs from 'b' in two bytes ('a' in attribute 3), so
// that the one-byte prints a search may weigh rows by match where cells do not.
constexpr uint32_t kPrintAlikeLooks[] = {'a', 'b', 'a' | 0x300, ' ', ' ' | 0x100};
constexpr int kMaxRowShift = 8;

// The size of the grids made, and the looks their cells take.
struct FrameShape {
  int maxRows = 12, minCols = 4, maxCols = 30;
  bool printAlike = false;
};

uint32_t randomLook(RandomChoices& random, bool printAlike = false) {
  return printAlike ? random.among(kPrintAlikeLooks) : random.among(kLooks);
}

// What is shown, and what is to be shown: the same cells with a band moved
// up or down, some rows' cells pushed sideways and a few cells changed.
struct Frames {
  CellGrid shown, want;
};

Frames randomFrames(RandomChoices& random, const FrameShape& shape = {}) {
  Frames f;
  const int rows = random.between(3, shape.maxRows), cols = random.between(shape.minCols, shape.maxCols);
  const bool alike = shape.printAlike;
  f.shown.assign(rows, cols, ' ');
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) f.shown.set(row, col, randomLook(random, alike));
  }
  f.want = f.shown;
  if (random.oneIn(2)) {
    const int top = random.below(rows), bottom = random.between(top, rows - 1);
    const int d = random.between(1, std::max(1, bottom - top));
    VerticalMove move{top, bottom, 0, cols - 1, random.oneIn(2) ? d : -d, 0};
    ApplyVerticalMove(f.want, move, randomLook(random, alike));
  }
  for (int row = 0; row < rows; ++row) {
    if (!random.oneIn(3)) continue;
    const int col = random.below(cols), right = random.between(col, cols - 1);
    const int k = random.between(1, kMaxRowShift);
    ApplyRowShift(f.want, row, {col, right, random.oneIn(2) ? k : -k, 0}, randomLook(random, alike));
  }
  for (int n = random.below(4); n > 0; --n) {
    const uint32_t look = randomLook(random, alike);
    const int cell = random.below(rows * cols);
    f.want.set(cell / cols, cell % cols, look);
  }
  return f;
}

// A pattern that runs on from row to row, as the wallpaper does, where a
// band scrolled by a row: each row of the band is also the row it shows
// shifted sideways, a shift alike in every row.
Frames scrolledPatternFrames(RandomChoices& random) {
  Frames f;
  const int rows = random.between(4, 40), cols = random.between(4, 30);
  const int period = random.between(2, 4);
  f.shown.assign(rows, cols, ' ');
  for (int cell = 0; cell < rows * cols; ++cell) f.shown.set(cell / cols, cell % cols, kLooks[cell % period]);
  f.want = f.shown;
  const int top = random.below(rows - 1), bottom = random.between(top + 1, rows - 1);
  ApplyVerticalMove(f.want, {top, bottom, 0, cols - 1, random.oneIn(2) ? 1 : -1, 0}, randomLook(random));
  return f;
}

int rightCells(const CellGrid& shown, const CellGrid& want) {
  int n = 0;
  for (size_t i = 0; i < want.cells().size(); ++i) n += shown.cells()[i] == want.cells()[i] ? 1 : 0;
  return n;
}

// The cells a move puts right, less those it puts wrong; what it uncovers
// counts as wrong.
int gainOf(const Frames& f, const VerticalMove& move) {
  CellGrid moved = f.shown;
  ApplyVerticalMove(moved, move, kUnknownCell);
  return rightCells(moved, f.want) - rightCells(f.shown, f.want);
}

int gainOf(const Frames& f, int row, const RowShift& shift) {
  CellGrid moved = f.shown;
  ApplyRowShift(moved, row, shift, kUnknownCell);
  return rightCells(moved, f.want) - rightCells(f.shown, f.want);
}

// The most any band across the whole width gains, by any shift of at most maxShift lines.
int bestWholeWidthGain(const Frames& f, int maxShift = INT_MAX) {
  const int rows = f.want.rows, cols = f.want.cols;
  int best = 0;
  for (int shift = 1 - rows; shift < rows; ++shift) {
    if (shift == 0 || std::abs(shift) > maxShift) continue;
    for (int top = 0; top < rows; ++top) {
      for (int bottom = top + std::abs(shift); bottom < rows; ++bottom)
        best = std::max(best, gainOf(f, {top, bottom, 0, cols - 1, shift, 0}));
    }
  }
  return best;
}

// The most a shift of the row gains that starts at the first cell that
// differs and ends at or before the last.
int bestRowShiftGain(const Frames& f, int row) {
  if (SameRow(f.want, f.shown, row)) return 0;
  int first = 0, last = f.want.cols - 1;
  while (f.want.at(row, first) == f.shown.at(row, first)) ++first;
  while (f.want.at(row, last) == f.shown.at(row, last)) --last;
  int best = 0;
  for (int k = 1; k <= std::min(kMaxRowShift, last - first); ++k) {
    for (int right = first + k; right <= last; ++right) {
      best = std::max(best, gainOf(f, row, {first, right, k, 0}));
      best = std::max(best, gainOf(f, row, {first, right, -k, 0}));
    }
  }
  return best;
}

// The search within columns with every shift weighed in full: per shift,
// the best band across the whole width; where it gains, the columns of that
// band where the move gains most (the largest sum of a run of columns), and
// the best band within those if it gains more.
VerticalMove fullSearchWithinColumns(const Frames& f, int minGain, int maxShift = INT_MAX) {
  const int rows = f.want.rows, cols = f.want.cols;
  VerticalMove best;
  best.gain = minGain - 1;
  for (int d = 1; d < rows && d <= maxShift; ++d) {
    for (const int shift : {d, -d}) {
      VerticalMove move = FindVerticalMoveWithin(f.shown, f.want, shift, 0, cols - 1);
      if (move.gain > 0) {
        VerticalMove columns = move;
        NarrowToColumns(f.shown, f.want, columns);
        const VerticalMove narrowed =
            FindVerticalMoveWithin(f.shown, f.want, shift, columns.left, columns.right);
        // Where the band across the whole width wins, it is reported with those columns.
        move = narrowed.gain > move.gain ? narrowed : columns;
      }
      if (move.gain > best.gain) best = move;
    }
  }
  return best.gain >= minGain ? best : VerticalMove{};
}

TEST(ScreenMoves, TheBoundedScrollSearchFindsTheBestWholeWidthMove) {
  RandomChoices random(7);
  RunSteps(random, 400, [&](int step) {
    const Frames f = randomFrames(random);
    const int minGain = random.between(1, 8);
    const int best = bestWholeWidthGain(f);
    const VerticalMove found = FindVerticalMove(f.shown, f.want, false, minGain);
    ASSERT_EQ(found.gain, best >= minGain ? best : 0) << "step " << step;
    if (found.gain > 0) {
      EXPECT_EQ(gainOf(f, found), found.gain) << "step " << step;
    }
    // Within columns a move gains at least what the best one across the
    // whole width gains, and what it says it gains.
    const VerticalMove narrow = FindVerticalMove(f.shown, f.want, true, minGain);
    if (best >= minGain) {
      EXPECT_GE(narrow.gain, best) << "step " << step;
    }
    if (narrow.gain > 0) {
      EXPECT_EQ(gainOf(f, narrow), narrow.gain) << "step " << step;
    }
    const VerticalMove full = fullSearchWithinColumns(f, minGain);
    EXPECT_EQ(narrow.gain, full.gain) << "step " << step;
    EXPECT_EQ(narrow.shift, full.shift) << "step " << step;
    EXPECT_EQ(narrow.top, full.top) << "step " << step;
    EXPECT_EQ(narrow.bottom, full.bottom) << "step " << step;
    EXPECT_EQ(narrow.left, full.left) << "step " << step;
    EXPECT_EQ(narrow.right, full.right) << "step " << step;
  });
}

// Rows alike but for a few cells each, one line higher than shown: each
// row gains only its few cells wrong, and the row the move uncovers loses
// nearly all of its own, so the move gains no more than it must (7 cells,
// with two cells a row).
TEST(ScreenMoves, TheScrollSearchFindsAMoveOfRowsWithFewCellsWrong) {
  for (const int tag : {2, 3}) {
    Frames f;
    const int rows = 12, cols = 40;
    f.shown.assign(rows, cols, 'a');
    for (int row = 0; row < rows; ++row) {
      for (int i = 0; i < tag; ++i) f.shown.set(row, (row * tag + i) % cols, 'b');
    }
    f.want = f.shown;
    ApplyVerticalMove(f.want, {0, rows - 1, 0, cols - 1, 1, 0}, 'a');
    f.want.set(rows - 1, 0, 'b');
    for (const bool narrow : {false, true}) {
      const VerticalMove found = FindVerticalMove(f.shown, f.want, narrow, 7);
      EXPECT_EQ(found.gain, narrow ? fullSearchWithinColumns(f, 7).gain : bestWholeWidthGain(f))
          << tag << (narrow ? " within columns" : "");
      EXPECT_GT(found.gain, 0) << tag;
    }
  }
}

// A search by a few lines at most finds the best move by that many, on
// screens with more rows, where moves by more lines gain more.
TEST(ScreenMoves, TheScrollSearchByFewLinesFindsTheBestMoveByThatMany) {
  RandomChoices random(17);
  RunSteps(random, 200, [&](int step) {
    const Frames f = randomFrames(random, {.maxRows = 16});
    const int minGain = random.between(1, 8), maxShift = random.between(1, 3);
    const int best = bestWholeWidthGain(f, maxShift);
    const VerticalMove found = FindVerticalMove(f.shown, f.want, false, minGain, maxShift);
    ASSERT_EQ(found.gain, best >= minGain ? best : 0) << "step " << step;
    if (found.gain > 0) {
      EXPECT_LE(std::abs(found.shift), maxShift) << "step " << step;
      EXPECT_EQ(gainOf(f, found), found.gain) << "step " << step;
    }
    const VerticalMove narrow = FindVerticalMove(f.shown, f.want, true, minGain, maxShift);
    const VerticalMove full = fullSearchWithinColumns(f, minGain, maxShift);
    EXPECT_EQ(narrow.gain, full.gain) << "step " << step;
    EXPECT_EQ(narrow.shift, full.shift) << "step " << step;
    EXPECT_EQ(narrow.top, full.top) << "step " << step;
    EXPECT_EQ(narrow.bottom, full.bottom) << "step " << step;
    EXPECT_EQ(narrow.left, full.left) << "step " << step;
    EXPECT_EQ(narrow.right, full.right) << "step " << step;
  });
}

// Rows wider than a byte can count, with looks whose prints match where the
// cells do not: a search that weighs rows by their prints stays exact.
TEST(ScreenMoves, TheScrollSearchStaysExactOnWideRowsWhosePrintsMatchWhereCellsDoNot) {
  RandomChoices random(13);
  RunSteps(random, 40, [&](int step) {
    const Frames f = randomFrames(random, {.maxRows = 8, .minCols = 250, .maxCols = 320, .printAlike = true});
    const int minGain = random.between(1, 8);
    const int best = bestWholeWidthGain(f);
    EXPECT_EQ(FindVerticalMove(f.shown, f.want, false, minGain).gain, best >= minGain ? best : 0)
        << "step " << step;
    const VerticalMove narrow = FindVerticalMove(f.shown, f.want, true, minGain);
    const VerticalMove full = fullSearchWithinColumns(f, minGain);
    EXPECT_EQ(narrow.gain, full.gain) << "step " << step;
    EXPECT_EQ(narrow.shift, full.shift) << "step " << step;
    EXPECT_EQ(narrow.top, full.top) << "step " << step;
    EXPECT_EQ(narrow.bottom, full.bottom) << "step " << step;
    EXPECT_EQ(narrow.left, full.left) << "step " << step;
    EXPECT_EQ(narrow.right, full.right) << "step " << step;
  });
}

TEST(ScreenMoves, TheBoundedRowShiftSearchFindsTheBestShift) {
  RandomChoices random(5);
  RunSteps(random, 400, [&](int step) {
    const Frames f = randomFrames(random);
    const int minGain = random.between(1, 6);
    for (int row = 0; row < f.want.rows; ++row) {
      const int best = bestRowShiftGain(f, row);
      const RowShift found = FindRowShift(f.shown, f.want, row, kMaxRowShift, minGain);
      ASSERT_EQ(found.gain, best >= minGain ? best : 0) << "step " << step << ", row " << row;
      if (found.gain > 0) {
        EXPECT_EQ(gainOf(f, row, found), found.gain) << "step " << step << ", row " << row;
      }
    }
  });
}

// The widest edge of a shift, found in one pass, against the gain at every
// edge beyond the shift's own weighed in full.
TEST(ScreenMoves, TheWidestRowShiftIsTheFarthestEdgeThatGainsAsMuch) {
  RandomChoices random(11);
  RunSteps(random, 400, [&](int step) {
    const Frames f = randomFrames(random);
    for (int row = 0; row < f.want.rows; ++row) {
      const RowShift found = FindRowShift(f.shown, f.want, row, kMaxRowShift, random.between(1, 6));
      const int k = random.between(1, kMaxRowShift);
      const int col = random.below(f.want.cols);
      const RowShift any = {col, random.between(col, f.want.cols - 1), random.oneIn(2) ? k : -k, 0};
      for (RowShift shift : {found, any}) {
        if (shift.count == 0) continue;
        shift.gain = RowShiftTo(f.shown, f.want, row, shift, shift.right).gain - random.below(2);
        int farthest = shift.right;
        for (int right = shift.right + 1; right < f.want.cols; ++right) {
          const RowShift to = RowShiftTo(f.shown, f.want, row, shift, right);
          ASSERT_EQ(to.gain, gainOf(f, row, to)) << "step " << step << ", row " << row << ", right " << right;
          if (to.gain >= shift.gain) farthest = right;
        }
        const RowShift widest = WidestRowShift(f.shown, f.want, row, shift);
        ASSERT_EQ(widest.right, farthest) << "step " << step << ", row " << row;
        EXPECT_EQ(widest.col, shift.col);
        EXPECT_EQ(widest.count, shift.count);
        EXPECT_EQ(widest.gain, RowShiftTo(f.shown, f.want, row, shift, farthest).gain)
            << "step " << step << ", row " << row;
        EXPECT_EQ(widest.gain, gainOf(f, row, widest)) << "step " << step << ", row " << row;
      }
    }
  });
}

// Whether the row is to show, in the columns where it differs, what the
// row above or below shows there: a scroll's row, not a shift's.
bool showsNextRowWhereItDiffers(const Frames& f, int row) {
  int first = 0, last = f.want.cols - 1;
  while (f.want.at(row, first) == f.shown.at(row, first)) ++first;
  while (f.want.at(row, last) == f.shown.at(row, last)) --last;
  for (const int next : {row - 1, row + 1}) {
    if (next < 0 || next >= f.want.rows) continue;
    bool same = true;
    for (int col = first; col <= last; ++col) same = same && f.want.at(row, col) == f.shown.at(next, col);
    if (same) return true;
  }
  return false;
}

// The shared shift found column by column, against the shifts found in
// every row that differs but for the scroll's rows, counted all at once; on
// frames where many rows shift alike (to one edge or to edges of their own)
// and on frames where few do, with or without a band scrolled.
TEST(ScreenMoves, TheSharedRowShiftIsTheOneFoundInTheMostRows) {
  RandomChoices random(13);
  RunSteps(random, 600, [&](int step) {
    // Tall enough for the search to stop before the last rows.
    Frames f = random.oneIn(4) ? scrolledPatternFrames(random) : randomFrames(random, {.maxRows = 40});
    const int rows = f.want.rows, cols = f.want.cols;
    if (random.oneIn(2)) {
      const int col = random.below(cols), right = random.between(col, cols - 1);
      const int k = random.between(1, kMaxRowShift);
      const int count = random.oneIn(2) ? k : -k;
      // The rows' shifts end at one edge, or each where its own line does,
      // as the view's does over lines of many lengths.
      const bool ownEdges = random.oneIn(2);
      for (int row = 0; row < rows; ++row) {
        const RowShift alike = {col, ownEdges ? random.between(col, right) : right, count, 0};
        if (!random.oneIn(4)) ApplyRowShift(f.want, row, alike, randomLook(random));
      }
    }
    const int minGain = random.between(1, 6), minRows = random.between(1, 4);
    std::map<std::pair<int, int>, std::pair<int, int>> found;  // col and count: rows, farthest edge
    int differing = 0;
    for (int row = 0; row < rows; ++row) {
      if (SameRow(f.shown, f.want, row)) continue;
      ++differing;
      if (showsNextRowWhereItDiffers(f, row)) continue;
      const RowShift shift = FindRowShift(f.shown, f.want, row, kMaxRowShift, minGain);
      if (shift.gain == 0) continue;
      auto& [n, right] = found[{shift.col, shift.count}];
      ++n;
      right = std::max(right, shift.right);
    }
    RowShift expected;
    for (const auto& [at, seen] : found) {
      if (seen.first >= std::max(minRows, (differing + 1) / 2) && seen.first > expected.gain)
        expected = {at.first, seen.second, at.second, seen.first};
    }
    const RowShift shared = FindSharedRowShift(f.shown, f.want, kMaxRowShift, minGain, minRows);
    // The search may stop once the rest cannot change the shift: its gain
    // then counts the rows searched, enough of them.
    EXPECT_EQ(shared.gain > 0, expected.gain > 0) << "step " << step;
    EXPECT_LE(shared.gain, expected.gain) << "step " << step;
    if (expected.gain > 0) {
      EXPECT_GE(shared.gain, std::max(minRows, (differing + 1) / 2)) << "step " << step;
      EXPECT_EQ(shared.col, expected.col) << "step " << step;
      EXPECT_EQ(shared.right, expected.right) << "step " << step;
      EXPECT_EQ(shared.count, expected.count) << "step " << step;
    }
  });
}

}  // namespace
}  // namespace vorn::term
