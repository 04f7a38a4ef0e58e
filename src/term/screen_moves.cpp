#include "term/screen_moves.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace vorn::term {

namespace {

constexpr int kFewWrongPart = 4;  // a row with at most this part of its cells wrong is bounded by them first
// A row with few cells wrong is counted whole this often before its wrong cells are listed.
constexpr int kWholeRowCounts = 2;

// Cells of row wantRow, in columns left..right, that equal those of shownRow.
int matches(const CellGrid& shown, int shownRow, const CellGrid& want, int wantRow, int left, int right) {
  const uint32_t* a = want.row(wantRow);
  const uint32_t* b = shown.row(shownRow);
  int n = 0;
  for (int c = left; c <= right; ++c) n += a[c] == b[c] ? 1 : 0;
  return n;
}

// Per row, the cells in columns left..right that are right already.
std::vector<int> rightCells(const CellGrid& shown, const CellGrid& want, int left, int right) {
  std::vector<int> now(static_cast<size_t>(want.rows));
  // A row that cannot differ has all its cells right; within columns the
  // others are counted at once, which costs no more than comparing them first.
  const bool whole = left == 0 && right == want.cols - 1;
  for (int r = 0; r < want.rows; ++r) {
    const bool same = whole ? !shown.differsFrom(want, r) : !shown.marked(r);
    now[r] = same ? right - left + 1 : matches(shown, r, want, r, left, right);
  }
  return now;
}

// The cells a shift puts right in a row: `counted` where it is known (not -1).
int movedOrCount(const CellGrid& shown, int shownRow, const CellGrid& want, int wantRow, int left, int right,
                 int counted) {
  return counted >= 0 ? counted : matches(shown, shownRow, want, wantRow, left, right);
}

// The band of rows that gains most from a shift of `shift` lines in columns
// left..right, where `rightCells` holds the cells of each row right there already. Each
// row gains or loses cells when it receives moved content, and loses the
// cells that were right when it is uncovered. `movedCells`, where given, holds
// per row the cells the shift puts right in those columns, or -1 where not counted yet.
VerticalMove bestBand(const CellGrid& shown, const CellGrid& want, int shift, int left, int right,
                      const std::vector<int>& rightCells, const std::vector<int>* movedCells = nullptr) {
  const int rows = want.rows, d = std::abs(shift);
  std::vector<int> gained(static_cast<size_t>(rows) + 1, 0), lost(static_cast<size_t>(rows) + 1, 0);
  for (int r = 0; r < rows; ++r) {
    const int now = rightCells[r];
    const int from = r + shift;
    const int counted = movedCells != nullptr ? (*movedCells)[r] : -1;
    const int moved =
        from < 0 || from >= rows ? now : movedOrCount(shown, from, want, r, left, right, counted);
    gained[r + 1] = gained[r] + moved - now;  // prefix sums
    lost[r + 1] = lost[r] + now;
  }
  VerticalMove best;
  best.left = left;
  best.right = right;
  best.shift = shift;
  if (shift > 0) {
    // Rows top..e receive rows top+d..e+d; rows e+1..e+d are uncovered.
    int lowest = INT_MAX, lowestTop = 0;
    for (int e = 0; e + d < rows; ++e) {
      if (gained[e] < lowest) {
        lowest = gained[e];
        lowestTop = e;
      }
      const int score = gained[e + 1] - lowest - (lost[e + d + 1] - lost[e + 1]);
      if (score > best.gain) {
        best.gain = score;
        best.top = lowestTop;
        best.bottom = e + d;
      }
    }
  } else {
    // Rows f..bottom receive rows f-d..bottom-d; rows f-d..f-1 are uncovered.
    int highest = INT_MIN, highestBottom = rows - 1;
    for (int f = rows - 1; f >= d; --f) {
      if (gained[f + 1] > highest) {
        highest = gained[f + 1];
        highestBottom = f;
      }
      const int score = highest - gained[f] - (lost[f] - lost[f - d]);
      if (score > best.gain) {
        best.gain = score;
        best.top = f - d;
        best.bottom = highestBottom;
      }
    }
  }
  return best;
}

// The fewest right cells in any d rows in a run, from the prefix sums of the rows' right cells.
int leastRightInRun(const std::vector<int>& rightBefore, int d) {
  int least = INT_MAX;
  for (size_t r = 0; r + static_cast<size_t>(d) < rightBefore.size(); ++r)
    least = std::min(least, rightBefore[r + static_cast<size_t>(d)] - rightBefore[r]);
  return least;
}

// The cells of a row that a shift puts right (the cells of `from` equal to
// those of `want`): all of them where the row moved whole; `gained` gets
// those of them that are wrong now (`wrongNow` in all).
int cellsMovedRight(const uint32_t* want, const uint32_t* from, const uint32_t* have, int cols, int wrongNow,
                    int& gained) {
  if (std::equal(want, want + cols, from)) {
    gained = wrongNow;
    return cols;
  }
  // Counted without branches, so that the compiler can compare many cells at once.
  unsigned m = 0, kept = 0;
  for (int col = 0; col < cols; ++col) {
    const unsigned moved = want[col] == from[col] ? 1U : 0U;
    m += moved;
    kept += moved & (want[col] == have[col] ? 1U : 0U);
  }
  gained = static_cast<int>(m - kept);
  return static_cast<int>(m);
}

// A look's print: one byte, the same for equal looks and different for looks
// that differ in one byte only. Rows weighed by their prints take a byte a
// cell, so that the compiler compares many cells at once; the prints that
// match are at least the cells that do.
uint8_t printOf(uint32_t look) {
  const uint32_t folded = look ^ look >> 16;
  return static_cast<uint8_t>(folded ^ folded >> 8);
}

// Writes the prints of `count` looks; the two do not overlap, so that the
// compiler makes many prints at once.
void makePrints(const uint32_t* __restrict looks, uint8_t* __restrict prints, int count) {
  for (int i = 0; i < count; ++i) prints[i] = printOf(looks[i]);
}

// Writes 1 where two rows of looks differ, 0 where they are the same.
void markWrong(const uint32_t* __restrict want, const uint32_t* __restrict have, uint8_t* __restrict wrong,
               int count) {
  for (int i = 0; i < count; ++i) wrong[i] = want[i] != have[i] ? 1 : 0;
}

// The positions where two rows of prints match: all of them, and those of
// them where `wrong` holds 1 (not 0); none of those where it is null.
struct PrintMatches {
  int all = 0, wrong = 0;
};

PrintMatches matchingPrints(const uint8_t* a, const uint8_t* wrong, const uint8_t* b, int n) {
  PrintMatches found;
  // Counted in bytes, in runs too short to overflow them.
  for (int start = 0; start < n; start += UINT8_MAX) {
    const int end = std::min(n, start + UINT8_MAX);
    uint8_t all = 0, wrongMatched = 0;
    if (wrong == nullptr) {
      for (int i = start; i < end; ++i) all = static_cast<uint8_t>(all + (a[i] == b[i] ? 1 : 0));
    } else {
      for (int i = start; i < end; ++i) {
        const auto same = static_cast<uint8_t>(a[i] == b[i] ? 1 : 0);
        all = static_cast<uint8_t>(all + same);
        wrongMatched = static_cast<uint8_t>(wrongMatched + (same & wrong[i]));
      }
    }
    found.all += all;
    found.wrong += wrongMatched;
  }
  return found;
}

// A grid's rows as prints, each row made when it is first asked for; with
// `against`, the rows of 1 and 0 where the grid's cells differ from its.
// Nothing is made (or kept) until a row is asked for.
class RowPrints {
 public:
  explicit RowPrints(const CellGrid& grid, const CellGrid* against = nullptr)
      : grid_(grid), against_(against) {}
  const uint8_t* row(int r) {
    const auto cols = static_cast<size_t>(grid_.cols);
    if (made_.empty()) {
      made_.assign(static_cast<size_t>(grid_.rows), false);
      prints_ = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(grid_.rows) * cols);
    }
    uint8_t* prints = prints_.get() + static_cast<size_t>(r) * cols;
    if (!made_[static_cast<size_t>(r)]) {
      if (against_ == nullptr) {
        makePrints(grid_.row(r), prints, grid_.cols);
      } else {
        markWrong(grid_.row(r), against_->row(r), prints, grid_.cols);
      }
      made_[static_cast<size_t>(r)] = true;
    }
    return prints;
  }

 private:
  const CellGrid& grid_;
  const CellGrid* against_;
  std::unique_ptr<uint8_t[]> prints_;
  std::vector<bool> made_;
};

// The cells right now (`want` equal to `have`) that a shift puts wrong (not
// equal to `from`), counted a run of columns at a time until they are `enough`.
int cellsPutWrong(const uint32_t* want, const uint32_t* from, const uint32_t* have, int cols, int enough) {
  constexpr int kRun = 16;
  int wrong = 0;
  for (int start = 0; start < cols && wrong < enough; start += kRun) {
    const int end = std::min(cols, start + kRun);
    unsigned n = 0;
    for (int col = start; col < end; ++col)
      n += static_cast<unsigned>(want[col] == have[col]) & static_cast<unsigned>(want[col] != from[col]);
    wrong += static_cast<int>(n);
  }
  return wrong;
}

// Adds the columns where two rows' cells differ to `columns`; a run of
// columns where none does is passed over at once.
void addWrongColumns(const uint32_t* want, const uint32_t* have, int cols, std::vector<int>& columns) {
  constexpr int kRun = 16;
  for (int start = 0; start < cols; start += kRun) {
    const int end = std::min(cols, start + kRun);
    uint32_t differ = 0;
    for (int col = start; col < end; ++col) differ |= want[col] ^ have[col];
    if (differ == 0) continue;
    for (int col = start; col < end; ++col)
      if (want[col] != have[col]) columns.push_back(col);
  }
}

// The search for the band that scrolls: the cells of each row right
// already, and the rows that differ.
class ScrollSearch {
 public:
  ScrollSearch(const CellGrid& shown, const CellGrid& want, bool narrowColumns);
  // The move by `shift` that gains most, where it could gain more than
  // `beat` (else none: gain 0); the d rows it uncovers across the whole
  // width lose at least `uncovered`.
  VerticalMove moveBy(int shift, int beat, int uncovered);
  // What the d rows a shift uncovers across the whole width lose at least:
  // the fewest cells right already in any d rows in a run.
  int uncoveredLoss(int d) const { return leastRightInRun(rightBefore_, d); }

 private:
  VerticalMove bestMoveBy(int shift, int beat, int uncovered);
  bool mayGainMore(int shift, int beat, int uncovered);
  int wrongCells(int r) const { return want_.cols - now_[static_cast<size_t>(r)]; }
  bool fewWrong(int r) const { return few_[static_cast<size_t>(r)] != 0; }
  int filled(int r, int shift, int& moved);
  // The most a row gains from a shift: in any columns, and across the whole width.
  struct RowGain {
    int inColumns = 0, wholeWidth = 0;
  };
  RowGain mostGained(int r, int shift);
  int fewMostGained(int r, int shift, int filledCells) const;

  const CellGrid& shown_;
  const CellGrid& want_;
  bool narrowColumns_;
  std::vector<int> now_;          // per row, the cells right already
  std::vector<int> differing_;    // the rows that differ, in order
  std::vector<int> rightBefore_;  // [r]: the cells right already in the rows before r
  std::vector<int> wrongBefore_;  // [r]: the cells wrong in the rows before r
  // The rows with few cells wrong (a quarter of the width at most), and the
  // times each was counted; once listed, row r's wrong columns are
  // fewColumns_[fewFrom_[r]] up to fewColumns_[fewTo_[r]].
  std::vector<uint8_t> few_;
  std::vector<int> counted_, fewFrom_, fewTo_, fewColumns_;
  std::vector<int> filled_;  // per row with few cells wrong, what the shift weighed fills
  std::vector<int> moved_;   // per row, the cells the shift weighed puts right, where counted (else -1)
  // Within margins, where a shift weighed in every row gained nothing (no
  // band scrolls), each row is weighed again for every shift: from then on
  // the rows are weighed by their prints.
  bool weighedAll_ = false;  // the shift weighed was weighed in every row
  bool byPrints_ = false;
  RowPrints shownPrints_, wantPrints_, wrongMarks_;
};

ScrollSearch::ScrollSearch(const CellGrid& shown, const CellGrid& want, bool narrowColumns)
    : shown_(shown),
      want_(want),
      narrowColumns_(narrowColumns),
      now_(rightCells(shown, want, 0, want.cols - 1)),
      shownPrints_(shown),
      wantPrints_(want),
      wrongMarks_(want, &shown) {
  const int rows = want.rows, cols = want.cols;
  rightBefore_.assign(static_cast<size_t>(rows) + 1, 0);
  wrongBefore_.assign(static_cast<size_t>(rows) + 1, 0);
  few_.assign(static_cast<size_t>(rows), 0);
  for (int r = 0; r < rows; ++r) {
    const auto i = static_cast<size_t>(r);
    rightBefore_[i + 1] = rightBefore_[i] + now_[i];
    wrongBefore_[i + 1] = wrongBefore_[i] + wrongCells(r);
    if (now_[i] < cols) differing_.push_back(r);
    few_[i] = now_[i] < cols && wrongCells(r) <= cols / kFewWrongPart ? 1 : 0;
  }
  counted_.assign(static_cast<size_t>(rows), 0);
  fewFrom_.assign(static_cast<size_t>(rows), -1);
  fewTo_.assign(static_cast<size_t>(rows), -1);
  filled_.resize(static_cast<size_t>(rows));
  moved_.resize(static_cast<size_t>(rows));
}

// The cells wrong now in a row with few of them that the shift puts right:
// counted over the whole row the first times (`moved` then gets all the
// cells it puts right, else -1), then over the list of its wrong columns,
// made once it is counted again and again.
int ScrollSearch::filled(int r, int shift, int& moved) {
  const auto i = static_cast<size_t>(r);
  const uint32_t* a = want_.row(r);
  const uint32_t* b = shown_.row(r + shift);
  moved = -1;
  if (fewFrom_[i] < 0) {
    if (++counted_[i] <= kWholeRowCounts) {
      int gained = 0;
      moved = cellsMovedRight(a, b, shown_.row(r), want_.cols, wrongCells(r), gained);
      return gained;
    }
    fewFrom_[i] = static_cast<int>(fewColumns_.size());
    addWrongColumns(a, shown_.row(r), want_.cols, fewColumns_);
    fewTo_[i] = static_cast<int>(fewColumns_.size());
  }
  int n = 0;
  for (int k = fewFrom_[i]; k < fewTo_[i]; ++k) {
    const int col = fewColumns_[static_cast<size_t>(k)];
    n += a[col] == b[col] ? 1 : 0;
  }
  return n;
}

// The most a row can gain from the shift: in any columns, the cells wrong
// now that it puts right; across the whole width, the cells it puts right
// less those right now (none where that is less).
ScrollSearch::RowGain ScrollSearch::mostGained(int r, int shift) {
  if (byPrints_) {
    // Prints may match where cells do not: the gains are at most these.
    const PrintMatches m =
        matchingPrints(wantPrints_.row(r), wrongMarks_.row(r), shownPrints_.row(r + shift), want_.cols);
    return {m.wrong, std::max(0, m.all - now_[static_cast<size_t>(r)])};
  }
  int gained = 0;
  // Across the whole width only the cells it puts right are counted.
  const int moved = narrowColumns_ ? cellsMovedRight(want_.row(r), shown_.row(r + shift), shown_.row(r),
                                                     want_.cols, wrongCells(r), gained)
                                   : matches(shown_, r + shift, want_, r, 0, want_.cols - 1);
  moved_[static_cast<size_t>(r)] = moved;
  return {gained, std::max(0, moved - now_[static_cast<size_t>(r)])};
}

// Across the whole width, the most a row with few cells wrong gains, of
// which the shift puts `filledCells` right: it loses the cells right now
// that the shift puts wrong, counted only until they are as many.
int ScrollSearch::fewMostGained(int r, int shift, int filledCells) const {
  const int lost = cellsPutWrong(want_.row(r), shown_.row(r + shift), shown_.row(r), want_.cols, filledCells);
  return std::max(0, filledCells - lost);
}

// Whether a shift could gain more than `beat`: across the whole width, by
// the cells the rows gain where they gain, less what the rows uncovered
// lose; in any columns, by the cells it puts right that are wrong now, and
// only where a band across the whole width gains (the columns are narrowed
// from it). Only rows that differ gain, each by at most the cells it has
// wrong: the count stops once what is left cannot beat `beat`. A row with
// few cells wrong is first counted by those alone, as it gains at most the
// ones the shift puts right; across the whole width, where that leaves a
// chance, less the cells it puts wrong.
bool ScrollSearch::mayGainMore(int shift, int beat, int uncovered) {
  const int rows = want_.rows, d = std::abs(shift);
  // The rows that take moved cells: first up to end.
  const int first = shift > 0 ? 0 : d, end = shift > 0 ? rows - d : rows;
  const int wrong = wrongBefore_[static_cast<size_t>(end)] - wrongBefore_[static_cast<size_t>(first)];
  int most = narrowColumns_ ? wrong : wrong - uncovered;
  if (most <= beat) return false;
  std::fill(moved_.begin(), moved_.end(), -1);
  weighedAll_ = false;
  const auto from = std::lower_bound(differing_.begin(), differing_.end(), first);
  const auto to = std::lower_bound(from, differing_.end(), end);
  int wholeWidth = -uncovered;  // the most a band across the whole width gains
  for (auto r = from; r != to; ++r) {
    RowGain gain;
    if (fewWrong(*r)) {
      // Where the row was counted whole, its gain across the whole width is known.
      const auto i = static_cast<size_t>(*r);
      gain.inColumns = filled_[i] = filled(*r, shift, moved_[i]);
      gain.wholeWidth = moved_[i] >= 0 ? std::max(0, moved_[i] - now_[i]) : gain.inColumns;
    } else {
      gain = mostGained(*r, shift);
    }
    wholeWidth += gain.wholeWidth;
    most -= wrongCells(*r) - (narrowColumns_ ? gain.inColumns : gain.wholeWidth);
    if (most <= beat) return false;
  }
  weighedAll_ = true;
  if (narrowColumns_) return wholeWidth > 0;
  for (auto r = from; r != to; ++r) {
    if (!fewWrong(*r) || moved_[static_cast<size_t>(*r)] >= 0) continue;
    const int filledCells = filled_[static_cast<size_t>(*r)];
    most -= filledCells - fewMostGained(*r, shift, filledCells);
    if (most <= beat) return false;
  }
  return true;
}

VerticalMove ScrollSearch::moveBy(int shift, int beat, int uncovered) {
  const VerticalMove move = bestMoveBy(shift, beat, uncovered);
  byPrints_ = byPrints_ || (narrowColumns_ && weighedAll_ && move.gain <= beat);
  return move;
}

VerticalMove ScrollSearch::bestMoveBy(int shift, int beat, int uncovered) {
  if (!mayGainMore(shift, beat, uncovered)) return {};
  VerticalMove move = bestBand(shown_, want_, shift, 0, want_.cols - 1, now_, &moved_);
  if (move.gain <= 0 || !narrowColumns_) return move;
  NarrowToColumns(shown_, want_, move);
  const VerticalMove narrowed =
      bestBand(shown_, want_, shift, move.left, move.right, rightCells(shown_, want_, move.left, move.right));
  return narrowed.gain > move.gain ? narrowed : move;
}

}  // namespace

namespace {

// Per column, what a move gains there; summed a row at a time, so that the
// compiler compares many cells at once.
std::vector<int> columnGains(const CellGrid& shown, const CellGrid& want, const VerticalMove& move) {
  const int d = std::abs(move.shift), cols = want.cols;
  const int firstMoved = move.shift > 0 ? move.top : move.top + d;
  const int lastMoved = move.shift > 0 ? move.bottom - d : move.bottom;
  std::vector<int> gains(static_cast<size_t>(cols), 0);
  for (int r = move.top; r <= move.bottom; ++r) {
    const uint32_t* a = want.row(r);
    const uint32_t* now = shown.row(r);
    if (r >= firstMoved && r <= lastMoved) {
      const uint32_t* from = shown.row(r + move.shift);
      for (int c = 0; c < cols; ++c) gains[c] += (a[c] == from[c] ? 1 : 0) - (a[c] == now[c] ? 1 : 0);
    } else {
      for (int c = 0; c < cols; ++c) gains[c] -= a[c] == now[c] ? 1 : 0;
    }
  }
  return gains;
}

}  // namespace

void NarrowToColumns(const CellGrid& shown, const CellGrid& want, VerticalMove& move) {
  const int cols = want.cols;
  const std::vector<int> gains = columnGains(shown, want, move);
  int run = 0, runLeft = 0, bestSum = INT_MIN, bestLeft = 0, bestRight = cols - 1;
  for (int c = 0; c < cols; ++c) {
    if (run <= 0) {
      run = 0;
      runLeft = c;
    }
    run += gains[c];
    if (run > bestSum) {
      bestSum = run;
      bestLeft = runLeft;
      bestRight = c;
    }
  }
  move.left = bestLeft;
  move.right = bestRight;
}

// A shift is weighed only where what it could gain at most beats the best
// found: the rows that differ are the only ones that gain, each by at most
// the cells it has wrong (and, in any columns, by those the shift puts
// right); across the whole width the d rows it uncovers lose the cells they
// have right, at least the fewest any d rows in a run have. So the cost
// grows with the rows that changed, not with the screen.
VerticalMove FindVerticalMove(const CellGrid& shown, const CellGrid& want, bool narrowColumns, int minGain,
                              int maxShift) {
  // A search that must beat minGain - 1 from the start weighs fewer shifts.
  VerticalMove best;
  best.gain = minGain - 1;
  ScrollSearch search(shown, want, narrowColumns);
  for (int d = 1; d < want.rows && d <= maxShift; ++d) {
    const int uncoveredLoss = search.uncoveredLoss(d);
    for (const int shift : {d, -d}) {
      const VerticalMove move = search.moveBy(shift, best.gain, uncoveredLoss);
      if (move.gain > best.gain) best = move;
    }
  }
  return best.gain >= minGain ? best : VerticalMove{};
}

VerticalMove FindVerticalMoveWithin(const CellGrid& shown, const CellGrid& want, int shift, int left,
                                    int right) {
  return bestBand(shown, want, shift, left, right, rightCells(shown, want, left, right));
}

std::pair<int, int> WidenedColumns(const CellGrid& shown, const CellGrid& want, const VerticalMove& move) {
  const int d = std::abs(move.shift);
  const int firstMoved = move.shift > 0 ? move.top : move.top + d;
  const int lastMoved = move.shift > 0 ? move.bottom - d : move.bottom;
  // The moved rows put as many cells right as before, and the uncovered ones
  // are to be blank.
  auto losesNothing = [&](int c) {
    int sum = 0;
    for (int r = move.top; r <= move.bottom; ++r) {
      if (r < firstMoved || r > lastMoved) {
        if (!IsBlank(want.at(r, c))) return false;
        continue;
      }
      sum +=
          (want.at(r, c) == shown.at(r + move.shift, c) ? 1 : 0) - (want.at(r, c) == shown.at(r, c) ? 1 : 0);
    }
    return sum >= 0;
  };
  int left = move.left, right = move.right;
  while (left > 0 && losesNothing(left - 1)) --left;
  while (right + 1 < want.cols && losesNothing(right + 1)) ++right;
  return {left, right};
}

void ApplyVerticalMove(CellGrid& grid, const VerticalMove& move, uint32_t fill) {
  const int d = std::abs(move.shift);
  const int width = move.right - move.left + 1;
  auto copyRow = [&](int to, int from) {
    std::copy_n(grid.row(from) + move.left, width, grid.writeRow(to) + move.left);
  };
  auto eraseRow = [&](int row) { std::fill_n(grid.writeRow(row) + move.left, width, fill); };
  if (move.shift > 0) {
    for (int r = move.top; r + d <= move.bottom; ++r) copyRow(r, r + d);
    for (int r = std::max(move.bottom - d + 1, move.top); r <= move.bottom; ++r) eraseRow(r);
  } else {
    for (int r = move.bottom; r - d >= move.top; --r) copyRow(r, r - d);
    for (int r = move.top; r < std::min(move.top + d, move.bottom + 1); ++r) eraseRow(r);
  }
}

namespace {

// The search for a row's shift: the span of cells that differ, first..last,
// and what is right there now. A shift gains at most the cells that differ
// and that it puts right: counted first, for each shift, so that most are
// ruled out before they are weighed. Where few cells differ, the counts of
// cells right come from their list; otherwise from running counts over the row.
class RowShiftSearch {
 public:
  // Where fewer cells differ than `minGain`, no shift can put that many
  // right: they are only counted.
  RowShiftSearch(const CellGrid& shown, const CellGrid& want, int row, int minGain)
      : wanted_(want.row(row)), have_(shown.row(row)) {
    const int cols = want.cols;
    first_ = static_cast<int>(std::mismatch(wanted_, wanted_ + cols, have_).first - wanted_);
    last_ = cols - 1;
    while (last_ > first_ && same(last_, last_) == 1) --last_;
    // Counted without branches, so that the compiler can compare many cells
    // at once; listed where few.
    unsigned wrong = 0;
    for (int c = first_; c <= last_; ++c) wrong += wanted_[c] != have_[c] ? 1U : 0U;
    wrongCount_ = static_cast<int>(wrong);
    if (wrongCount_ < minGain) return;
    if (wrong <= static_cast<unsigned>(last_ - first_ + 1) / kFewWrongPart) {
      wrong_.resize(wrong);
      size_t n = 0;
      for (int c = first_; n < wrong_.size(); ++c)
        if (same(c, c) == 0) wrong_[n++] = c;
    }
    few_ = !wrong_.empty();
    if (!few_) {
      rightBefore_.assign(static_cast<size_t>(cols) + 1, 0);
      for (int c = 0; c < cols; ++c) rightBefore_[c + 1] = rightBefore_[c] + same(c, c);
    }
  }
  int span() const { return last_ - first_; }
  // The cells that differ: no shift puts more right.
  int wrong() const { return wrongCount_; }

  // The cells that differ and that a shift by `count` puts right: it gains
  // at most these.
  int filled(int count) const {
    unsigned filled = 0;
    if (few_) {
      for (const int c : wrong_) {
        const int from = c - count;
        filled += from >= first_ && from <= last_ && same(c, from) == 1 ? 1U : 0U;
      }
    } else {
      // Counted without branches, so that the compiler can compare many cells at once.
      const int from = first_ + std::max(count, 0), to = last_ + std::min(count, 0);
      for (int c = from; c <= to; ++c)
        filled += (wanted_[c] == have_[c - count] ? 1U : 0U) & (wanted_[c] != have_[c] ? 1U : 0U);
    }
    return static_cast<int>(filled);
  }

  // Insert: cells first..right-k move to first+k..right, where it puts
  // `filled` cells that differ right. Only those raise its gain: once those
  // left cannot lift it past the best, its edge goes no farther. The best is
  // kept in a local, which the compiler need not reload after each cell.
  void insert(int k, int filled, RowShift& best) const {
    RowShift found = best;
    int sum = -rightIn(first_, first_ + k - 1);
    for (int c = first_ + k; c <= last_ && sum + filled > found.gain; ++c) {
      const int moved = same(c, c - k), kept = same(c, c);
      sum += moved - kept;
      filled -= moved & (kept ^ 1);
      if (sum > found.gain) found = {first_, c, k, sum};
    }
    best = found;
  }

  // Delete: cells first+k..right move to first..right-k, where it puts
  // `filled` cells that differ right; right-k+1..right are erased.
  void erase(int k, int filled, RowShift& best) const {
    RowShift found = best;
    int moved = 0;
    for (int right = first_ + k; right <= last_ && moved + filled > found.gain; ++right) {
      const int put = same(right - k, right), kept = same(right - k, right - k);
      moved += put - kept;
      filled -= put & (kept ^ 1);
      const int score = moved - rightIn(right - k + 1, right);
      if (score > found.gain) found = {first_, right, -k, score};
    }
    best = found;
  }

 private:
  int same(int wantCol, int shownCol) const { return wanted_[wantCol] == have_[shownCol] ? 1 : 0; }
  // The cells in columns a..b (within first..last) that are wrong now, and
  // right now.
  int wrongIn(int a, int b) const {
    if (!few_) return b - a + 1 - (rightBefore_[b + 1] - rightBefore_[a]);
    return static_cast<int>(std::upper_bound(wrong_.begin(), wrong_.end(), b) -
                            std::lower_bound(wrong_.begin(), wrong_.end(), a));
  }
  int rightIn(int a, int b) const { return b - a + 1 - wrongIn(a, b); }

  const uint32_t* wanted_;
  const uint32_t* have_;
  int first_ = 0, last_ = 0;
  int wrongCount_ = 0;      // the cells that differ
  std::vector<int> wrong_;  // their columns, in order, where they are few: a quarter of the span at most
  bool few_ = false;        // they are listed
  std::vector<int> rightBefore_;  // [c]: the cells before column c that are right already, where not few
};

}  // namespace

RowShift FindRowShift(const CellGrid& shown, const CellGrid& want, int row, int maxCount, int minGain) {
  // Most rows are right already: they are found so at once.
  if (!shown.differsFrom(want, row)) return {};
  const RowShiftSearch search(shown, want, row, minGain);
  if (search.wrong() < minGain) return {};
  // A search that must beat minGain - 1 from the start stops sooner.
  RowShift best;
  best.gain = minGain - 1;
  // Past the last cell that differs, a shift only puts cells wrong: no edge
  // beyond it gains more.
  for (int k = 1; k <= std::min(maxCount, search.span()); ++k) {
    if (const int filled = search.filled(k); filled > best.gain) search.insert(k, filled, best);
    if (const int filled = search.filled(-k); filled > best.gain) search.erase(k, filled, best);
  }
  return best.gain >= minGain ? best : RowShift{};
}

namespace {

// Per row of `rows` (rows that differ), the farthest last cell that differs
// in it and the rows after it.
std::vector<int> lastDifferingFrom(const CellGrid& shown, const CellGrid& want,
                                   const std::vector<int>& rows) {
  std::vector<int> last(rows.size() + 1, -1);
  for (size_t i = rows.size(); i-- > 0;) {
    const uint32_t* wanted = want.row(rows[i]);
    const uint32_t* have = shown.row(rows[i]);
    int col = want.cols - 1;
    while (col > 0 && wanted[col] == have[col]) --col;
    last[i] = std::max(last[i + 1], col);
  }
  return last;
}

// The most rows any count but `leader` was found in.
int mostBut(const std::map<int, std::pair<int, int>>& withCount, int leader) {
  int most = 0;
  for (const auto& [count, found] : withCount) {
    if (count != leader) most = std::max(most, found.first);
  }
  return most;
}

// Of the shifts found in `rows`, which first differ at `col`, the count
// found in the most of them, at least `needed`, with the farthest right edge
// of theirs and its gain the rows it was found in; none (gain 0) otherwise.
// The search stops once the rows left cannot bring a count to `needed`, nor
// (where one count is found in enough) another count to as many or an edge
// past its own: a row's shift ends at or before its last cell that differs.
// Its gain then counts the rows searched.
RowShift sharedInColumn(const CellGrid& shown, const CellGrid& want, int col, const std::vector<int>& rows,
                        int needed, int maxCount, int minGain) {
  std::map<int, std::pair<int, int>> withCount;  // count: rows, farthest right edge
  std::vector<int> lastFrom;                     // made once a count is found in enough rows
  const auto n = static_cast<int>(rows.size());
  int most = 0, leader = 0;
  for (int i = 0; i < n && most + (n - i) >= needed; ++i) {
    if (most >= needed && most - mostBut(withCount, leader) > n - i) {
      if (lastFrom.empty()) lastFrom = lastDifferingFrom(shown, want, rows);
      if (lastFrom[static_cast<size_t>(i)] <= withCount[leader].second) break;
    }
    const RowShift shift = FindRowShift(shown, want, rows[static_cast<size_t>(i)], maxCount, minGain);
    if (shift.gain < minGain) continue;
    auto& [found, right] = withCount[shift.count];
    right = std::max(right, shift.right);
    if (++found > most) {
      most = found;
      leader = shift.count;
    }
  }
  RowShift best;
  for (const auto& [count, found] : withCount) {
    if (found.first >= needed && found.first > best.gain) best = {col, found.second, count, found.first};
  }
  return best;
}

// Whether a row's wanted cells in the columns where it differs, from
// `first` on, are those the terminal shows there a row above or below;
// looked at in full only where a row next to it shows the first of them.
bool shownNextRow(const CellGrid& shown, const CellGrid& want, int row, int first) {
  const uint32_t* wanted = want.row(row);
  int last = -1;  // the last cell that differs, found where needed
  for (const int next : {row - 1, row + 1}) {
    if (next < 0 || next >= want.rows || shown.at(next, first) != wanted[first]) continue;
    if (last < 0) last = shown.differingColumns(want, row).last;
    if (std::equal(wanted + first, wanted + last + 1, shown.row(next) + first)) return true;
  }
  return false;
}

}  // namespace

// A row's shift starts at its first cell that differs: only a column where
// enough rows first differ can hold a shared shift, and the search in a
// column stops once its rows left cannot bring a shift there to enough.
// Enough is half the rows that differ: a column whose search stopped early,
// with fewer rows counted than it has, is still ahead of any other. A row
// that shows, where it differs, what the row above or below shows now is
// the scroll's to put right: it counts among the rows that differ, but is
// not searched (in a scroll, then, none is).
RowShift FindSharedRowShift(const CellGrid& shown, const CellGrid& want, int maxCount, int minGain,
                            int minRows) {
  std::map<int, std::vector<int>> rowsFrom;  // first differing column: its rows
  int differing = 0, searched = 0;
  for (const int row : shown.rowsDiffering(want, 0, want.rows - 1)) {
    ++differing;
    const uint32_t* wanted = want.row(row);
    const auto first =
        static_cast<int>(std::mismatch(wanted, wanted + want.cols, shown.row(row)).first - wanted);
    if (shownNextRow(shown, want, row, first)) continue;
    ++searched;
    rowsFrom[first].push_back(row);
  }
  const int needed = std::max(minRows, (differing + 1) / 2);
  if (searched < needed) return {};
  RowShift best;
  for (const auto& [col, rows] : rowsFrom) {
    const RowShift found = sharedInColumn(shown, want, col, rows, needed, maxCount, minGain);
    if (found.gain > best.gain) best = found;
  }
  return best;
}

RowShift RowShiftTo(const CellGrid& shown, const CellGrid& want, int row, const RowShift& shift, int right) {
  const uint32_t* wanted = want.row(row);
  const uint32_t* have = shown.row(row);
  // The cells right after the shift, each from the cell `count` columns
  // before it (none where uncovered), less those right now. Counted without
  // branches, so that the compiler can compare many cells at once.
  const int first = shift.col + std::max(shift.count, 0), last = right + std::min(shift.count, 0);
  unsigned after = 0, before = 0;
  for (int c = first; c <= last; ++c) after += wanted[c] == have[c - shift.count] ? 1U : 0U;
  for (int c = shift.col; c <= right; ++c) before += wanted[c] == have[c] ? 1U : 0U;
  return {shift.col, right, shift.count, static_cast<int>(after) - static_cast<int>(before)};
}

RowShift WidestRowShift(const CellGrid& shown, const CellGrid& want, int row, const RowShift& shift) {
  const int k = std::abs(shift.count);
  const uint32_t* wanted = want.row(row);
  const uint32_t* have = shown.row(row);
  auto same = [&](int wantCol, int shownCol) { return wanted[wantCol] == have[shownCol] ? 1 : 0; };
  // The gain with the edge at `right`, kept as the edge moves right: each
  // column it takes in loses the cell right there; an insert puts a moved
  // cell there, a delete puts one k columns to its left.
  RowShift widest = {shift.col, shift.right, shift.count, 0};
  int gain = 0;
  for (int right = shift.col; right < want.cols; ++right) {
    gain -= same(right, right);
    if (shift.count > 0 && right >= shift.col + k) gain += same(right, right - k);
    if (shift.count < 0 && right - k >= shift.col) gain += same(right - k, right);
    if (right == shift.right) widest.gain = gain;
    if (right > shift.right && gain >= shift.gain) widest = {shift.col, right, shift.count, gain};
  }
  return widest;
}

void ApplyRowShift(CellGrid& grid, int row, const RowShift& shift, uint32_t fill) {
  const int k = std::abs(shift.count);
  uint32_t* cells = grid.writeRow(row);
  if (shift.count > 0) {
    if (shift.col + k <= shift.right)
      std::copy_backward(cells + shift.col, cells + shift.right + 1 - k, cells + shift.right + 1);
    std::fill(cells + shift.col, cells + std::min(shift.col + k, shift.right + 1), fill);
  } else {
    if (shift.col + k <= shift.right)
      std::copy(cells + shift.col + k, cells + shift.right + 1, cells + shift.col);
    std::fill(cells + std::max(shift.right - k + 1, shift.col), cells + shift.right + 1, fill);
  }
}

}  // namespace vorn::term
