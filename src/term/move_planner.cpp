#include "term/move_planner.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>

#include "term/sequences.h"

namespace vorn::term {

namespace {

constexpr int kMinMoveGain = 8;     // cells a scroll must put right to be worth trying
constexpr int kMaxMoves = 2;        // scrolls tried in one frame
constexpr int kMaxRowShift = 8;     // cells inserted or deleted in one row, at most
constexpr int kMinShiftGain = 4;    // cells an insert or delete must put right to be worth trying
constexpr int kMinShiftedRows = 3;  // rows sharing a shift for it to be made down a column
// Cells a row shift puts right beyond its own bytes for it to beat writing them unweighed.
constexpr int kSureShiftGain = 4;
// A row shift is taken for chance where the cells that differ are more than this many times those it puts
// right.
constexpr int kChanceShiftPart = 4;
constexpr int kEraseRun = 4;  // blanks in a run that an erase writes for fewer bytes, about
// The most lines a frame's later scrolls move by. On the program's own
// screens a second scroll never paid; on screens made up at random those
// that paid moved three lines at most, and weighing every shift costs most
// where nothing is found.
constexpr int kLaterMoveShift = 3;

// The cells of a row that differ from the wanted ones: how many, the first
// and last, the characters among them and whether any is a blank.
struct WrongCells {
  int count = 0, first = -1, last = -1;
  size_t characters = 0;
  bool blanks = false;
};

WrongCells WrongCellsOf(const uint32_t* want, const uint32_t* have, int cols) {
  WrongCells wrong;
  wrong.first = static_cast<int>(std::mismatch(want, want + cols, have).first - want);
  if (wrong.first == cols) return {};
  wrong.last = cols - 1;
  while (want[wrong.last] == have[wrong.last]) --wrong.last;
  // Counted without branches, so that the compiler can compare many cells at once.
  unsigned count = 0, characters = 0, blanks = 0;
  for (int col = wrong.first; col <= wrong.last; ++col) {
    const uint32_t look = want[col];
    const unsigned differs = look != have[col] ? 1U : 0U;
    const unsigned blank = (look == kOutsideCell ? 1U : 0U) | ((look & ~0xFF00U) == ' ' ? 1U : 0U);
    count += differs;
    characters += differs & (blank ^ 1U);
    blanks |= differs & blank;
  }
  wrong.count = static_cast<int>(count);
  wrong.characters = characters;
  wrong.blanks = blanks != 0;
  return wrong;
}

}  // namespace

// Where many rows shift alike, shifting them down the columns (or, within
// margins, the columns of their rows at once) is weighed against the scrolls
// and row by row shifts, by what each costs with the cells written after it.
// Each way is drawn on the terminal and taken back; the best is drawn again,
// unless it is the last drawn.
void MovePlanner::moveWhatMoved(std::string& out) {
  const std::vector<std::pair<int, RowShift>> shifts = sharedRowShifts();
  if (shifts.size() < static_cast<size_t>(kMinShiftedRows)) {
    scrollAndShiftEachRow(out);
    return;
  }
  const int last = wanted_.rows - 1;
  start_.keep(term_, wanted_, 0, last, 0, last);
  // The other way's scrolls come first: where there are none, its least
  // cost is known before any shared way is drawn.
  std::string otherBytes;
  const bool scrolled = bandMayScroll(shifts) && scrollBands(otherBytes);
  const size_t otherLeast = scrolled ? 0 : rowByRowCost(shifts);
  if (scrolled) start_.restore(term_);
  // Within margins the columns are shifted at once first: the shifts down
  // the columns, an insert or delete and a cursor move per row at least,
  // are drawn only where that can cost as little (and win where they cost
  // the same).
  std::vector<SharedWay> ways;
  if (leftRightMargins_) {
    ways.push_back(SharedWay::Columns);
    if (term_.styleKnown && writesBeside(shifts.front().first, shifts.back().first))
      ways.push_back(SharedWay::ColumnsBesideFirst);
  }
  ways.push_back(SharedWay::ByColumn);
  const size_t byColumnLeast =
      shifts.size() * (static_cast<size_t>(seq::CsiCountSize(std::abs(shifts.front().second.count))) + 1) - 1;
  size_t bestCost = SIZE_MAX, bestLeast = 0;
  SharedWay best = SharedWay::ByColumn, drawn = best;
  std::string bytes, bestBytes;
  for (const SharedWay way : ways) {
    const bool byColumn = way == SharedWay::ByColumn;
    if (byColumn && bestCost != SIZE_MAX && byColumnLeast > bestCost) break;
    if (way != ways.front()) start_.restore(term_);
    bytes.clear();
    drawSharedWay(bytes, way, shifts);
    drawn = way;
    if (const size_t cost = costAfter(bytes); cost < bestCost || (byColumn && cost == bestCost)) {
      bestCost = cost;
      bestLeast = bytes.size() + painter_.leastPaintCost(term_, 0, last);
      best = way;
      std::swap(bestBytes, bytes);
    }
  }
  // Both ways leave much the same cells to write, in the same colours: the
  // other way is drawn only where its least cost is below the best way's
  // (its bytes and a byte for each character left wrong).
  if (!scrolled && otherLeast >= bestLeast) {
    if (best != drawn) {
      start_.restore(term_);
      redrawSharedWay(best, shifts);
    }
    out += bestBytes;
    return;
  }
  // The other way stops once its bytes come to more.
  start_.restore(term_);
  otherBytes.clear();
  const bool otherDrawn =
      scrolled ? scrollAndShiftEachRow(otherBytes, bestCost) : shiftEachRow(otherBytes, bestCost);
  if (otherDrawn && costAfter(otherBytes) <= bestCost) {
    out += otherBytes;
    return;
  }
  start_.restore(term_);
  redrawSharedWay(best, shifts);
  out += bestBytes;
}

// Whether a band may scroll in a frame where many rows shift alike: a
// scroll must put right kMinMoveGain cells, which the rows the shift puts
// right for the most part leave to the others. (Such a row matches another
// row of the terminal only by chance, and the shift puts its cells right
// for fewer bytes than a scroll and the repairs after it.)
bool MovePlanner::bandMayScroll(const std::vector<std::pair<int, RowShift>>& shifts) const {
  int left = 0;  // cells wrong in the rows the shift does not put right for the most part
  auto shared = shifts.begin();
  for (const int row : term_.cells.rowsDiffering(wanted_, 0, wanted_.rows - 1)) {
    const uint32_t* want = wanted_.row(row);
    const uint32_t* have = term_.cells.row(row);
    // Counted without branches, so that the compiler can compare many cells at once.
    unsigned wrong = 0;
    for (int col = 0; col < wanted_.cols; ++col) wrong += want[col] != have[col] ? 1U : 0U;
    while (shared != shifts.end() && shared->first < row) ++shared;
    const bool alike = shared != shifts.end() && shared->first == row;
    if (alike && 2 * shared->second.gain >= static_cast<int>(wrong)) continue;
    left += static_cast<int>(wrong);
    if (left >= kMinMoveGain) return true;
  }
  return false;
}

// What the bytes drawn on the terminal, with the cells written after them, cost.
size_t MovePlanner::costAfter(const std::string& bytes) {
  const int last = wanted_.rows - 1;
  checkpoint_.keep(term_, wanted_, 0, -1, 0, last);
  const size_t cost = bytes.size() + painter_.paintCost(term_, 0, last) + painter_.finishCost(term_);
  checkpoint_.restore(term_);
  return cost;
}

// Whether any row outside first..last writes cells in the current style.
bool MovePlanner::writesBeside(int first, int last) {
  for (int row = 0; row < wanted_.rows; ++row) {
    if ((row < first || row > last) && painter_.writesInStyle(term_, row)) return true;
  }
  return false;
}

void MovePlanner::drawSharedWay(std::string& out, SharedWay way,
                                const std::vector<std::pair<int, RowShift>>& shifts) {
  if (way == SharedWay::ByColumn) {
    shiftRows(out, term_, shifts);
  } else {
    // Within margins the rows beside the shifted ones may be written first
    // in the current style, so that it is not sent again after.
    if (way == SharedWay::ColumnsBesideFirst)
      paintBesideBand(out, term_, {shifts.front().first, shifts.back().first});
    shiftColumns(out, term_, shifts);
  }
  shiftEachRow(out);
}

void MovePlanner::redrawSharedWay(SharedWay way, const std::vector<std::pair<int, RowShift>>& shifts) {
  std::string again;
  drawSharedWay(again, way, shifts);
}

bool MovePlanner::scrollBands(std::string& out) {
  bool scrolled = false;
  for (int i = 0; i < kMaxMoves && tryVerticalMove(out, i == 0 ? INT_MAX : kLaterMoveShift); ++i)
    scrolled = true;
  return scrolled;
}

bool MovePlanner::scrollAndShiftEachRow(std::string& out, size_t budget) {
  for (int i = 0; i < kMaxMoves && tryVerticalMove(out, i == 0 ? INT_MAX : kLaterMoveShift); ++i) {
    if (out.size() > budget) return false;
  }
  return shiftEachRow(out, budget);
}

bool MovePlanner::shiftEachRow(std::string& out, size_t budget) {
  for (const int row : term_.cells.rowsDiffering(wanted_, 0, wanted_.rows - 1)) {
    tryRowShift(out, row);
    if (out.size() > budget) return false;
  }
  return true;
}

// The bytes the row by row way takes at least, or is likely to: a row
// written takes a byte for each character wrong in it, one for its blanks,
// and one for the cursor to come to it but where the first cell wrong is
// the row's first (reached by the wrap after the row before). Where it may
// shift, it takes as many or the shift's own bytes. A row that shares the
// shift is shifted on its own from its first cell wrong to its last, with
// the cursor's moves to it and along it. Another takes an insert or delete
// (three bytes at least), each after a cursor move of a byte at least;
// without margins, where it stops before the row's end, a delete and an
// insert at least four columns apart (it puts four cells right), and a move
// that far takes four bytes but for a carriage return to the first column
// or a tab to a stop. The cursor may be where the first of all is to be.
size_t MovePlanner::rowByRowCost(const std::vector<std::pair<int, RowShift>>& shifts) const {
  constexpr size_t kLeastShift = 3, kLeastMove = 1, kLeastFarMove = 4;
  const int cols = wanted_.cols;
  CursorSpot cursor = term_.cursor;
  auto shared = shifts.begin();
  size_t least = 0;
  for (const int row : term_.cells.rowsDiffering(wanted_, 0, wanted_.rows - 1)) {
    const WrongCells wrong = WrongCellsOf(wanted_.row(row), term_.cells.row(row), cols);
    const size_t writing = wrong.characters + (wrong.blanks ? 1 : 0) + (wrong.first > 0 ? kLeastMove : 0);
    while (shared != shifts.end() && shared->first < row) ++shared;
    if (wrong.count < kMinShiftGain) {
      least += writing;
      continue;
    }
    if (!leftRightMargins_ && shared != shifts.end() && shared->first == row) {
      CursorSpot after = cursor;
      const size_t alone = shiftAloneCost(after, row, wrong.first, wrong.last, shared->second.count);
      if (alone < writing) cursor = after;
      least += std::min(writing, alone);
      continue;
    }
    size_t shift = kLeastShift + kLeastMove;
    if (!leftRightMargins_ && wrong.last < cols - 1) {
      const int first = wrong.first;
      auto reaches = [&](int stop) { return stop >= first + kMinShiftGain && stop <= wrong.last; };
      const bool nearMove = first == 0 || reaches(term_.tabStop) || reaches(painter_.tabColumn());
      shift += kLeastShift + (nearMove ? kLeastMove : kLeastFarMove);
    }
    least += std::min(writing, shift);
  }
  return least > 0 ? least - kLeastMove : 0;
}

// The bytes of a row's shift by `count` made on its own without margins,
// from column first to last, the cursor coming from `cursor` (left where
// the shift leaves it): the delete and insert of shiftRow.
size_t MovePlanner::shiftAloneCost(CursorSpot& cursor, int row, int first, int last, int count) const {
  const int k = std::abs(count);
  const TabStops tabs{term_.tabStop, wanted_.cols - 1};
  auto moveTo = [&](int col) {
    const auto n = static_cast<size_t>(PlanCursorMotion(cursor, row, col, term_.region, tabs).size());
    cursor = {row, col};
    return n;
  };
  const auto csi = static_cast<size_t>(seq::CsiCountSize(k));
  if (last == wanted_.cols - 1) return moveTo(first) + csi;
  const int edge = std::max(first + 1, last - k + 1);
  const size_t firstOp = moveTo(count < 0 ? first : edge) + csi;
  return firstOp + moveTo(count < 0 ? edge : first) + csi;
}

// The rows whose cells shift alike (the window's view moving sideways): the
// shift found in the most rows, and in at least half of those that differ,
// with its right edge at the farthest of theirs, in each row where it puts
// cells right. Where most rows changed otherwise (a scroll), shifts found
// alike are chance: the search stops once no shift can be found in enough rows.
std::vector<std::pair<int, RowShift>> MovePlanner::sharedRowShifts() const {
  const RowShift shared =
      FindSharedRowShift(term_.cells, wanted_, kMaxRowShift, kMinShiftGain, kMinShiftedRows);
  if (shared.gain == 0) return {};
  const RowShift edge = {shared.col, shared.right, shared.count, 0};
  // Rows where another shift was found may gain by this one too.
  std::vector<std::pair<int, RowShift>> shifts;
  for (const int row : term_.cells.rowsDiffering(wanted_, 0, wanted_.rows - 1)) {
    const RowShift atEdge = RowShiftTo(term_.cells, wanted_, row, edge, edge.right);
    if (atEdge.gain > 0) shifts.emplace_back(row, atEdge);
  }
  return shifts;
}

// Rows that shift between the same columns, the cursor going down each
// column once: with margins one insert or delete per row inside them;
// without, the deletes (or inserts) at one edge for every row, then the
// inserts (or deletes) at the other, as shiftRow pairs them.
void MovePlanner::shiftRows(std::string& out, Terminal& t,
                            const std::vector<std::pair<int, RowShift>>& shifts) const {
  const RowShift& first = shifts.front().second;
  const bool insert = first.count > 0;
  const int k = std::abs(first.count);
  const int edge = first.right - k + 1;
  // The cells uncovered take the background most of them are to show.
  const int uncovered = insert ? first.col : edge;
  std::map<uint32_t, int> blanks;
  for (const auto& [row, shift] : shifts) {
    for (int c = uncovered; c < uncovered + k; ++c) {
      if (IsBlank(wanted_.at(row, c))) ++blanks[wanted_.at(row, c)];
    }
  }
  eraseInMostNeeded(out, t, blanks);
  if (leftRightMargins_ || first.right == wanted_.cols - 1) {
    for (const auto& [row, shift] : shifts) shiftRow(out, t, row, shift);
    return;
  }
  if (t.region.top > shifts.front().first || t.region.bottom < shifts.back().first) {
    out += seq::kFullScrollRegion;
    t.region.top = 0;
    t.region.bottom = wanted_.rows - 1;
    t.cursor = {0, 0};
  }
  for (const auto& [row, shift] : shifts) {
    painter_.moveTo(out, t, row, insert ? edge : shift.col);
    out += seq::CsiCount(k, seq::kDeleteCharacters);
  }
  for (const auto& [row, shift] : shifts) {
    painter_.moveTo(out, t, row, insert ? shift.col : edge);
    out += seq::CsiCount(k, seq::kInsertCharacters);
    ApplyRowShift(t.cells, row, shift, painter_.eraseFill(t));
  }
}

// Within margins, the rows from the first that shifts to the last shift at
// once: the scroll region over them, the right margin at the shift's right
// edge, and one column insert or delete (rows between that shift otherwise
// are written again after).
void MovePlanner::shiftColumns(std::string& out, Terminal& t,
                               const std::vector<std::pair<int, RowShift>>& shifts) const {
  const RowShift& first = shifts.front().second;
  const int top = shifts.front().first, bottom = shifts.back().first;
  const bool insert = first.count > 0;
  const int k = std::abs(first.count);
  const int uncovered = insert ? first.col : first.right - k + 1;
  std::map<uint32_t, int> blanks;
  for (int row = top; row <= bottom; ++row) {
    for (int c = uncovered; c < uncovered + k; ++c) {
      if (IsBlank(wanted_.at(row, c))) ++blanks[wanted_.at(row, c)];
    }
  }
  eraseInMostNeeded(out, t, blanks);
  painter_.setMargins(out, t, painter_.narrowMargins(t) && t.region.left <= first.col ? t.region.left : 0,
                      first.right);
  if (t.region.top != top || t.region.bottom != bottom) {
    out += seq::CsiPair(top + 1, bottom + 1, seq::kSetScrollRegion);
    t.region.top = top;
    t.region.bottom = bottom;
    t.cursor = {0, 0};
  }
  // Any row of the region serves: the cursor's own where it is in one.
  painter_.moveTo(out, t, t.cursor.row >= top && t.cursor.row <= bottom ? t.cursor.row : top, first.col);
  out += seq::ColumnShift(k, insert);
  const RowShift shift{first.col, first.right, first.count, 0};
  for (int row = top; row <= bottom; ++row) ApplyRowShift(t.cells, row, shift, painter_.eraseFill(t));
}

void MovePlanner::moveBand(std::string& out, Terminal& t, const VerticalMove& move) const {
  const int rows = wanted_.rows, cols = wanted_.cols, d = std::abs(move.shift);
  const bool narrow = move.left > 0 || move.right < cols - 1;
  painter_.setMargins(out, t, move.left, move.right);
  if (t.region.top != move.top || t.region.bottom != move.bottom) {
    // Setting the region homes the cursor.
    out += move.top == 0 && move.bottom == rows - 1
               ? std::string(seq::kFullScrollRegion)
               : seq::CsiPair(move.top + 1, move.bottom + 1, seq::kSetScrollRegion);
    t.region.top = move.top;
    t.region.bottom = move.bottom;
    t.cursor = {0, 0};
  }
  // The uncovered lines take the background of the blank they need most.
  std::map<uint32_t, int> blanks;
  const int first = move.shift > 0 ? move.bottom - d + 1 : move.top;
  for (int r = std::max(first, move.top); r < std::min(first + d, move.bottom + 1); ++r) {
    for (int c = move.left; c <= move.right; ++c) {
      if (IsBlank(wanted_.at(r, c))) ++blanks[wanted_.at(r, c)];
    }
  }
  eraseInMostNeeded(out, t, blanks);
  // Across the whole width the cursor may be in any column; within margins
  // it must be inside them.
  const int col = !narrow && t.cursor.col >= 0 ? t.cursor.col : move.left;
  if (move.shift > 0) {
    painter_.moveTo(out, t, move.bottom, col);
    out.append(static_cast<size_t>(d), seq::kLineFeed);
  } else {
    painter_.moveTo(out, t, move.top, col);
    for (int i = 0; i < d; ++i) out += seq::kReverseIndex;
  }
  ApplyVerticalMove(t.cells, move, painter_.eraseFill(t));
}

// Takes the style whose erase leaves the blank counted most in `blanks`,
// where an erase in some style leaves it.
void MovePlanner::eraseInMostNeeded(std::string& out, Terminal& t,
                                    const std::map<uint32_t, int>& blanks) const {
  const auto most = std::max_element(blanks.begin(), blanks.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most == blanks.end()) return;
  // Only the pen is tried: what an erase leaves depends on nothing else.
  Terminal trial;
  static_cast<Pen&>(trial) = t;
  std::string ignored;
  // Terminals erase without reverse video: the colours go unswapped.
  painter_.styles().switchStyle(ignored, trial, most->first, false);
  if (painter_.eraseFill(trial) == most->first) painter_.styles().switchStyle(out, t, most->first, false);
}

// With left and right margins a shift is one insert or delete, with the
// right margin at its right edge (the left one stays where the margins were,
// so that the same margins serve scrolls of the same window). Without them a
// shift that stops before the row's last column is two: the cells that
// would be pushed past its right edge are deleted there first and the insert
// pushes the rest back (or the delete comes first and an insert at the right
// edge puts the rest back), so nothing beyond the edge is lost.
void MovePlanner::shiftRow(std::string& out, Terminal& t, int row, const RowShift& shift) const {
  // Terminals insert and delete only inside the scroll region and the margins.
  if (row < t.region.top || row > t.region.bottom) {
    out += seq::kFullScrollRegion;
    t.region.top = 0;
    t.region.bottom = wanted_.rows - 1;
    t.cursor = {0, 0};
  }
  const int k = std::abs(shift.count);
  if (leftRightMargins_) {
    painter_.setMargins(out, t, painter_.narrowMargins(t) && t.region.left <= shift.col ? t.region.left : 0,
                        shift.right);
    painter_.moveTo(out, t, row, shift.col);
    out += seq::CsiCount(k, shift.count > 0 ? seq::kInsertCharacters : seq::kDeleteCharacters);
    ApplyRowShift(t.cells, row, shift, painter_.eraseFill(t));
    return;
  }
  const bool narrow = shift.right < wanted_.cols - 1;
  const int edge = shift.right - k + 1;
  if (narrow && shift.count > 0) {
    painter_.moveTo(out, t, row, edge);
    out += seq::CsiCount(k, seq::kDeleteCharacters);
  }
  painter_.moveTo(out, t, row, shift.col);
  out += seq::CsiCount(k, shift.count > 0 ? seq::kInsertCharacters : seq::kDeleteCharacters);
  if (narrow && shift.count < 0) {
    painter_.moveTo(out, t, row, edge);
    out += seq::CsiCount(k, seq::kInsertCharacters);
  }
  ApplyRowShift(t.cells, row, shift, painter_.eraseFill(t));
}

// Writes, before a move, the cells of the rows outside its band that show in
// the current style, so that the style is not sent again after the move.
void MovePlanner::paintBesideBand(std::string& out, Terminal& t, const VerticalMove& move) const {
  if (!t.styleKnown) return;
  if (move.top > 0) painter_.paintInStyle(out, t, 0, move.top - 1, false);
  if (move.bottom + 1 < wanted_.rows) painter_.paintInStyle(out, t, move.bottom + 1, wanted_.rows - 1, false);
}

// Whether a way of drawing that costs `cost` costs less than writing the
// cells of rows first..last as they are. That writing is weighed only where
// the cost is no less than the least it can take, which is counted a row at
// a time only until it comes to more than the cost.
bool MovePlanner::beatsWriting(size_t cost, int first, int last) {
  size_t least = 0;
  for (int row = first; row <= last && least <= cost; ++row)
    least += painter_.leastPaintCost(term_, row, row);
  return cost < least || cost < writingCost(first, last);
}

// What writing the cells of rows first..last as they are costs.
size_t MovePlanner::writingCost(int first, int last) {
  checkpoint_.keep(term_, wanted_, 0, -1, first, last);
  const size_t cost = painter_.paintCost(term_, first, last) + painter_.finishCost(term_);
  checkpoint_.restore(term_);
  return cost;
}

// Whether at least `least` cells differ from the wanted frame.
bool MovePlanner::cellsDiffer(int least) const {
  int differing = 0;
  for (const int row : term_.cells.rowsDiffering(wanted_, 0, wanted_.rows - 1)) {
    const uint32_t* want = wanted_.row(row);
    const uint32_t* have = term_.cells.row(row);
    const ColumnSpan span = term_.cells.differingColumns(wanted_, row);
    for (int col = span.first; col <= span.last; ++col) differing += want[col] != have[col] ? 1 : 0;
    if (differing >= least) break;
  }
  return differing >= least;
}

// The bands to weigh for the move found. Within margins, the ones the
// terminal has may cost less than setting others, and wider ones may serve
// the next frames too; the first tried wins where they cost the same, so a
// band that repeats one before it is left out.
std::vector<VerticalMove> MovePlanner::movesToTry(const VerticalMove& found) const {
  std::vector<VerticalMove> moves;
  const bool narrowMargins = painter_.narrowMargins(term_);
  if (narrowMargins) {
    moves.push_back(
        FindVerticalMoveWithin(term_.cells, wanted_, found.shift, term_.region.left, term_.region.right));
  }
  if (found.left > 0 || found.right < wanted_.cols - 1) {
    // Widened to the margins the terminal has, the band is the one found there.
    const auto [left, right] = WidenedColumns(term_.cells, wanted_, found);
    if (!narrowMargins || left != term_.region.left || right != term_.region.right)
      moves.push_back(FindVerticalMoveWithin(term_.cells, wanted_, found.shift, left, right));
  }
  moves.push_back(found);
  auto sameBand = [](const VerticalMove& a, const VerticalMove& b) {
    return a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.right == b.right &&
           a.shift == b.shift;
  };
  std::vector<VerticalMove> kept;
  for (const VerticalMove& move : moves) {
    if (move.gain < kMinMoveGain) continue;
    if (std::none_of(kept.begin(), kept.end(), [&](const VerticalMove& m) { return sameBand(m, move); }))
      kept.push_back(move);
  }
  return kept;
}

// What the move and the writing after it cost, the rows beside the band
// written first where that writes any of their cells: those show in the
// current style, which the move's erase may change. (Weighed on the
// program's screens, writing them after the move never cost less; on
// screens made up at random it saved a few bytes now and then, not worth
// a second trial for every band.) Tried on the terminal and taken back.
size_t MovePlanner::moveCost(const VerticalMove& move) {
  checkpoint_.keep(term_, wanted_, move.top, move.bottom, 0, wanted_.rows - 1);
  std::string bytes;
  paintBesideBand(bytes, term_, move);
  moveBand(bytes, term_, move);
  const size_t cost =
      bytes.size() + painter_.paintCost(term_, 0, wanted_.rows - 1) + painter_.finishCost(term_);
  checkpoint_.restore(term_);
  return cost;
}

// Scrolls a band by at most maxShift lines when that and the repairs after
// it cost less than writing the cells.
bool MovePlanner::tryVerticalMove(std::string& out, int maxShift) {
  if (!cellsDiffer(kMinMoveGain)) return false;
  const VerticalMove found =
      FindVerticalMove(term_.cells, wanted_, leftRightMargins_, kMinMoveGain, maxShift);
  if (found.gain < kMinMoveGain) return false;
  const std::vector<VerticalMove> moves = movesToTry(found);
  size_t bestCost = SIZE_MAX;
  const VerticalMove* best = nullptr;
  for (const VerticalMove& move : moves) {
    if (const size_t cost = moveCost(move); cost < bestCost) {
      bestCost = cost;
      best = &move;
    }
  }
  if (best == nullptr || !beatsWriting(bestCost, 0, wanted_.rows - 1)) return false;
  paintBesideBand(out, term_, *best);
  moveBand(out, term_, *best);
  return true;
}

// With left and right margins the right margin is the shift's right edge:
// the margins the terminal has where the shift fits in them, and the widest
// edge that puts as many cells right (the window's, rather than where the
// text of the line ends), so that the next shift in the window finds its
// margins set. The first tried wins where they cost the same.
std::vector<RowShift> MovePlanner::rowShiftsToTry(const RowShift& found, int row) const {
  std::vector<RowShift> shifts;
  if (leftRightMargins_) {
    const int k = std::abs(found.count);
    if (painter_.narrowMargins(term_) && term_.region.left <= found.col &&
        found.col + k <= term_.region.right && term_.region.right != found.right) {
      shifts.push_back(RowShiftTo(term_.cells, wanted_, row, found, term_.region.right));
    }
    const RowShift widest = WidestRowShift(term_.cells, wanted_, row, found);
    if (widest.right != found.right && (shifts.empty() || shifts.back().right != widest.right))
      shifts.push_back(widest);
  }
  shifts.push_back(found);
  return shifts;
}

// What writing a row's cells that differ costs, where they are one run and
// its characters are of one colour: the painter then sends a move to the
// run, a switch where a cell does not show in the pen's style, a byte a cell
// (a run of blanks as an erase where that is shorter) and the cursor's last
// move, as weighed here without painting. None for other rows.
std::optional<size_t> MovePlanner::runWritingCost(int row) {
  const StyleTable& styles = painter_.styles();
  const uint32_t* want = wanted_.row(row);
  const uint32_t* have = term_.cells.row(row);
  const int cols = wanted_.cols;
  int col = static_cast<int>(std::mismatch(want, want + cols, have).first - want);
  if (col == cols) return std::nullopt;
  size_t cost = static_cast<size_t>(PlanCursorMotion(term_.cursor, row, col, term_.region).size());
  Pen pen = term_;
  std::string ignored;
  std::optional<uint8_t> colour;  // the characters'
  for (; col < cols && want[col] != have[col]; ++col) {
    if (!IsBlank(want[col]) && colour.value_or(AttrOfLook(want[col])) != AttrOfLook(want[col]))
      return std::nullopt;
    if (!IsBlank(want[col])) colour = AttrOfLook(want[col]);
    if (const size_t switchBytes = styles.switchCost(pen, want[col]); switchBytes > 0) {
      cost += switchBytes;
      styles.switchStyle(ignored, pen, want[col]);
    }
    int blanks = 1;
    while (IsBlank(want[col]) && col + blanks < cols && want[col + blanks] == want[col]) ++blanks;
    if (blanks >= kEraseRun) {
      cost += kEraseRun;
      col += blanks - 1;
    } else {
      ++cost;
    }
  }
  if (!std::equal(want + col, want + cols, have + col)) return std::nullopt;
  return cost + finishCostFrom(col < cols ? CursorSpot{row, col} : CursorSpot{row, -1});
}

// The cursor's last move, from `from`.
size_t MovePlanner::finishCostFrom(CursorSpot from) {
  const CursorSpot cursor = term_.cursor;
  term_.cursor = from;
  const size_t cost = painter_.finishCost(term_);
  term_.cursor = cursor;
  return cost;
}

// The shift to make in a row, of those to try for the one found, where it
// and the writing of the row after it cost less than writing the row as it
// is. Each is tried on the terminal model for its bytes and taken back. A
// shift that puts right kSureShiftGain cells more than its own bytes beats
// writing them (a byte at least each) whatever else is written after both:
// the writing is not weighed then, nor, where it is the only shift to try,
// the shift. One taken for a chance match is not weighed at all. Otherwise
// the shifts are drawn with the writing after them, against the writing of
// the row: costed without painting where its cells that differ are one run
// of one colour, else painted, first where no shift can cost less than the
// fewest bytes writing the row takes, so that a shift whose least cost (its
// own bytes and a byte for each character still wrong after it) is no less
// is not drawn.
std::optional<MovePlanner::PayingShift> MovePlanner::rowShiftThatPays(const RowShift& found, int row) {
  const std::vector<ShiftTrial> trials = shiftTrials(rowShiftsToTry(found, row), row);
  const bool sure = std::any_of(trials.begin(), trials.end(), [](const ShiftTrial& trial) {
    return trial.shift.gain >= static_cast<int>(trial.bytes) + kSureShiftGain;
  });
  if (sure && trials.size() == 1) return PayingShift{trials.front().shift, trials.front().alone};
  if (!sure && byChance(trials, row)) return std::nullopt;
  const std::optional<size_t> runWriting = sure ? std::nullopt : runWritingCost(row);
  std::optional<size_t> writing;
  const auto leastTrial = std::min_element(
      trials.begin(), trials.end(), [](const auto& a, const auto& b) { return a.leastCost < b.leastCost; });
  if (!sure && !runWriting && leastTrial->leastCost >= painter_.leastPaintCost(term_, row, row))
    writing = writingCost(row, row);
  size_t cost = SIZE_MAX;
  const ShiftTrial* best = cheapestShift(trials, row, writing, !sure, cost);
  if (best == nullptr) return std::nullopt;
  const PayingShift paying{best->shift, best->alone};
  if (sure || (runWriting && cost < *runWriting)) return paying;
  if (!(writing ? cost < *writing : beatsWriting(cost, row, row))) return std::nullopt;
  return paying;
}

// Whether the shifts put right fewer cells than their own bytes in a row
// where most of the cells that differ stay wrong after them: a new text in
// the row that matches the old here and there by chance. Such a shift saves
// less than it costs; it is not weighed.
bool MovePlanner::byChance(const std::vector<ShiftTrial>& trials, int row) const {
  int most = 0;
  for (const ShiftTrial& trial : trials) {
    if (trial.shift.gain >= static_cast<int>(trial.bytes)) return false;
    most = std::max(most, trial.shift.gain);
  }
  const uint32_t* want = wanted_.row(row);
  const uint32_t* have = term_.cells.row(row);
  // Counted without branches, so that the compiler can compare many cells at once.
  unsigned differing = 0;
  for (int col = 0; col < wanted_.cols; ++col) differing += want[col] != have[col] ? 1U : 0U;
  return static_cast<int>(differing) > kChanceShiftPart * most;
}

// Each shift tried on the terminal model and taken back, for its bytes.
std::vector<MovePlanner::ShiftTrial> MovePlanner::shiftTrials(const std::vector<RowShift>& shifts, int row) {
  std::vector<ShiftTrial> trials;
  for (const RowShift& shift : shifts) {
    checkpoint_.keep(term_, wanted_, row, row, 0, -1);
    std::string bytes;
    shiftRow(bytes, term_, row, shift);
    ShiftTrial& trial = trials.emplace_back();
    trial.shift = shift;
    trial.bytes = bytes.size();
    trial.leastCost = bytes.size() + painter_.leastPaintCost(term_, row, row);
    trial.alone = bytes == seq::CsiCount(std::abs(shift.count),
                                         shift.count > 0 ? seq::kInsertCharacters : seq::kDeleteCharacters);
    if (shifts.size() > 1) trial.row.assign(term_.cells.row(row), term_.cells.row(row) + wanted_.cols);
    checkpoint_.restore(term_);
  }
  return trials;
}

// Of the shifts tried, the one that costs least with the writing of the row
// after it, drawn on the terminal model and taken back, and that cost. Those
// whose least cost is no less than `writing` are not drawn, nor those that
// leave the row as another of fewer bytes does (or of as many, before them);
// where one is left and its cost is not `needed`, it is not drawn either.
const MovePlanner::ShiftTrial* MovePlanner::cheapestShift(const std::vector<ShiftTrial>& trials, int row,
                                                          std::optional<size_t> writing, bool needed,
                                                          size_t& cost) {
  auto outdone = [&](size_t i) {
    for (size_t j = 0; j < trials.size(); ++j) {
      if (j != i && trials[j].row == trials[i].row &&
          (trials[j].bytes < trials[i].bytes || (trials[j].bytes == trials[i].bytes && j < i)))
        return true;
    }
    return false;
  };
  std::vector<const ShiftTrial*> toDraw;
  for (size_t i = 0; i < trials.size(); ++i) {
    if ((writing && trials[i].leastCost >= *writing) || (trials.size() > 1 && outdone(i))) continue;
    toDraw.push_back(&trials[i]);
  }
  if (toDraw.size() == 1 && !needed) return toDraw.front();
  const ShiftTrial* best = nullptr;
  for (const ShiftTrial* trial : toDraw) {
    checkpoint_.keep(term_, wanted_, row, row, row, row);
    std::string bytes;
    shiftRow(bytes, term_, row, trial->shift);
    const size_t trialCost = bytes.size() + painter_.paintCost(term_, row, row) + painter_.finishCost(term_);
    checkpoint_.restore(term_);
    if (trialCost < cost) {
      cost = trialCost;
      best = trial;
    }
  }
  return best;
}

// The rows other than `row` that differ from the wanted frame and may be
// written before its shift: not those after it with a shift of their own to
// weigh, which writing them first would rule out.
std::vector<int> MovePlanner::rowsToWriteFirst(int row) const {
  std::vector<int> rows;
  for (const int other : term_.cells.rowsDiffering(wanted_, 0, wanted_.rows - 1)) {
    if (other == row) continue;
    if (other > row && painter_.writesInStyle(term_, other) &&
        FindRowShift(term_.cells, wanted_, other, kMaxRowShift, kMinShiftGain).gain > 0)
      continue;
    rows.push_back(other);
  }
  return rows;
}

// Writes the cells of `rows` (in order) that differ and show in the current
// style, a run of adjacent rows at a time.
void MovePlanner::paintInStyleOver(std::string& out, Terminal& t, const std::vector<int>& rows) const {
  for (size_t i = 0, end = 0; i < rows.size(); i = end) {
    for (end = i + 1; end < rows.size() && rows[end] == rows[end - 1] + 1;) ++end;
    painter_.paintInStyle(out, t, rows[i], rows[end - 1], false);
  }
}

// Whether writing the other rows' cells in the current style before the
// shift costs less than after it. Either way the same cells are written in
// the same styles: the ways differ in the cursor's path, from the cursor,
// the shift and the first and last of those cells to the first cell of the
// row still to write (or the cursor's last move where none is left), which
// is weighed by the motions alone, without writing the cells.
bool MovePlanner::othersFirstPays(int row, const PayingShift& paying, const std::vector<int>& others) {
  if (std::none_of(others.begin(), others.end(),
                   [&](int other) { return painter_.writesInStyle(term_, other); }))
    return false;
  const auto [first, end] = cellsInStyle(others);
  auto motion = [&](CursorSpot from, CursorSpot to) {
    return static_cast<size_t>(PlanCursorMotion(from, to.row, to.col, term_.region).size());
  };
  // The shift's bytes drawn from a cursor and taken back, and the cursor after it.
  int next = wanted_.cols;  // the row's first cell still to write after the shift
  auto shiftFrom = [&](CursorSpot from, CursorSpot& after) {
    checkpoint_.keep(term_, wanted_, row, row, 0, -1);
    term_.cursor = from;
    std::string bytes;
    shiftRow(bytes, term_, row, paying.shift);
    after = term_.cursor;
    const uint32_t* want = wanted_.row(row);
    next = static_cast<int>(std::mismatch(want, want + wanted_.cols, term_.cells.row(row)).first - want);
    checkpoint_.restore(term_);
    return bytes.size();
  };
  auto onward = [&](CursorSpot from) {
    return next < wanted_.cols ? motion(from, {row, next}) : finishCostFrom(from);
  };
  // The shift first: to the others' first cell from after it, on from their last.
  CursorSpot afterShift;
  size_t shiftFirst = shiftFrom(term_.cursor, afterShift);
  shiftFirst += motion(afterShift, first) + onward(end);
  // The others first: to their first cell, the shift from their last, on from after it.
  CursorSpot afterOthers;
  size_t othersFirst = shiftFrom(end, afterOthers);
  othersFirst += motion(term_.cursor, first) + onward(afterOthers);
  return othersFirst < shiftFirst;
}

// The first cell of `rows` that differs and shows in the terminal's style,
// and where the cursor is after the last such cell is written.
std::pair<CursorSpot, CursorSpot> MovePlanner::cellsInStyle(const std::vector<int>& rows) const {
  const StyleTable& styles = painter_.styles();
  CursorSpot first, end;
  for (const int row : rows) {
    const uint32_t* want = wanted_.row(row);
    const uint32_t* have = term_.cells.row(row);
    for (int col = 0; col < wanted_.cols; ++col) {
      if (want[col] == have[col] || !styles.showsInStyle(want[col], term_.style)) continue;
      if (first.row < 0) first = {row, col};
      end = col + 1 < wanted_.cols ? CursorSpot{row, col + 1} : CursorSpot{row, -1};
    }
  }
  return {first, end};
}

// Inserts or deletes characters in a row when that and the repairs cost less;
// then the other rows' cells in the current style are written first where
// that costs less (the cursor then comes to the row once).
void MovePlanner::tryRowShift(std::string& out, int row) {
  const RowShift found = FindRowShift(term_.cells, wanted_, row, kMaxRowShift, kMinShiftGain);
  if (found.gain < kMinShiftGain) return;
  const std::optional<PayingShift> paying = rowShiftThatPays(found, row);
  if (!paying) return;
  // A shift that is an insert or delete at the cursor alone starts where the
  // others' writing would have to come back to: writing them first cannot pay.
  if (!paying->atCursorAlone && term_.styleKnown) {
    const std::vector<int> others = rowsToWriteFirst(row);
    if (othersFirstPays(row, *paying, others)) paintInStyleOver(out, term_, others);
  }
  shiftRow(out, term_, row, paying->shift);
}

}  // namespace vorn::term
