#include "term/cursor_motion.h"

#include <algorithm>

#include "term/sequences.h"

namespace vorn::term {

namespace {

using Piece = CursorMove::Piece;

constexpr int kMaxRepeats = 4;  // LF and BS repeated rather than counted up to this

// Up or down within the same column (none where it stays), or false when a
// region edge is in the way.
bool verticalMove(int from, int to, ScrollRegion region, Piece& out) {
  if (to > from) {
    if (from <= region.bottom && to > region.bottom) return false;
    out = to - from <= kMaxRepeats ? CursorMove::repeat(seq::kLineFeed, to - from)
                                   : CursorMove::count(to - from, seq::kCursorDown);
  } else if (to < from) {
    if (from >= region.top && to < region.top) return false;
    out = CursorMove::count(from - to, seq::kCursorUp);
  }
  return true;
}

// Which side of the margins a column is on: -1 left of them, 0 within, 1 right.
int side(int col, ScrollRegion region) {
  if (col < region.left) return -1;
  return col > region.right ? 1 : 0;
}

// A move along the row: one piece, or a carriage return and a move right.
struct Horizontal {
  Piece first, second;
  int size() const { return first.size + second.size; }
};

void takeShorter(Horizontal& a, const Piece& first, const Piece& second = {}) {
  if (first.size + second.size < a.size()) a = {first, second};
}

// A carriage return goes to the first column everywhere only where the left
// margin is there too. A tab goes to the only tab stop from any column before
// it, and on to the last column, where no margins stop it.
Horizontal horizontalMove(int from, int to, ScrollRegion region, TabStops tabs) {
  if (to == from) return {};
  const bool carriageReturn = region.left == 0;
  if (to == 0 && carriageReturn) return {CursorMove::repeat(seq::kCarriageReturn, 1), {}};
  Horizontal best{CursorMove::count(to + 1, seq::kColumnAbsolute), {}};
  if (carriageReturn && side(to, region) == 0)
    takeShorter(best, CursorMove::repeat(seq::kCarriageReturn, 1),
                CursorMove::count(to, seq::kCursorForward));
  if (from < 0 || side(from, region) != side(to, region)) return best;
  if (tabs.column != kTabStopsUnknown && from < to && region.left == 0 && region.right == INT_MAX) {
    const bool beforeStop = from < tabs.column;
    int count = 0;
    if (to == tabs.column && beforeStop) count = 1;
    if (to == tabs.lastColumn) count = beforeStop && tabs.column < to ? 2 : 1;
    if (count > 0) takeShorter(best, CursorMove::repeat(seq::kHorizontalTab, count));
  }
  if (to > from) takeShorter(best, CursorMove::count(to - from, seq::kCursorForward));
  if (to < from) {
    takeShorter(best, CursorMove::count(from - to, seq::kCursorBack));
    if (from - to <= kMaxRepeats) takeShorter(best, CursorMove::repeat(seq::kBackspace, from - to));
  }
  return best;
}

}  // namespace

// CUP leaves out the row where it goes home, and the column where it is the first.
Piece CursorMove::position(int row, int col) {
  int size = 3;
  if (row > 0 || col > 0) size += seq::DigitCount(row + 1);
  if (col > 0) size += 1 + seq::DigitCount(col + 1);
  return {Piece::kPosition, seq::kCursorPosition, row, col, size};
}

// The first move offered is taken whatever its size.
void CursorMove::takeShorter(const Piece& a, const Piece& b, const Piece& c, const Piece& d) {
  const int size = a.size + b.size + c.size + d.size;
  if (pieces_ > 0 && size >= size_) return;
  size_ = size;
  pieces_ = 0;
  for (const Piece* p : {&a, &b, &c, &d}) {
    if (p->size > 0) piece_[pieces_++] = *p;
  }
}

void CursorMove::appendTo(std::string& out) const {
  for (int i = 0; i < pieces_; ++i) {
    const Piece& p = piece_[i];
    if (p.kind == Piece::kRepeat) {
      out.append(static_cast<size_t>(p.first), p.ch);
      continue;
    }
    if (p.kind == Piece::kCount) {
      seq::AppendCsiCount(out, p.first, p.ch);
      continue;
    }
    out += seq::kCsi;
    if (p.first > 0 || p.second > 0) seq::AppendNumber(out, p.first + 1);
    if (p.second > 0) {
      out += ';';
      seq::AppendNumber(out, p.second + 1);
    }
    out += p.ch;
  }
}

CursorMove PlanCursorMotion(CursorSpot from, int row, int col, ScrollRegion region, TabStops tabs) {
  CursorMove best;
  if (from.row == row && from.col == col) return best;
  best.takeShorter(CursorMove::position(row, col));
  if (from.row < 0) return best;
  // Where the column is not known, a carriage return makes it known first,
  // where it goes to the first column.
  Piece start;
  int fromCol = from.col;
  if (fromCol < 0 && region.left == 0) {
    start = CursorMove::repeat(seq::kCarriageReturn, 1);
    fromCol = 0;
  }
  const Horizontal horizontal = fromCol >= 0 ? horizontalMove(fromCol, col, region, tabs) : Horizontal();
  // Up or down, or VPA to the row (which no region edge stops): whichever is shorter.
  auto tryVertical = [&](const Piece& vertical) {
    // CHA needs no carriage return.
    if (from.col < 0) best.takeShorter(vertical, CursorMove::count(col + 1, seq::kColumnAbsolute));
    if (fromCol >= 0) best.takeShorter(start, vertical, horizontal.first, horizontal.second);
  };
  if (Piece relative; verticalMove(from.row, row, region, relative)) tryVertical(relative);
  if (row != from.row) tryVertical(CursorMove::count(row + 1, seq::kRowAbsolute));
  return best;
}

// A move right along the row, the commonest where cells are written, is
// weighed by the lengths of its candidates without their pieces.
int CursorMotionSize(CursorSpot from, int row, int col, ScrollRegion region, TabStops tabs) {
  if (from.row != row || from.col < 0 || from.col >= col || side(from.col, region) != side(col, region))
    return PlanCursorMotion(from, row, col, region, tabs).size();
  int best = std::min(CursorMove::position(row, col).size, seq::CsiCountSize(col + 1));
  if (region.left == 0 && side(col, region) == 0) best = std::min(best, 1 + seq::CsiCountSize(col));
  if (tabs.column != kTabStopsUnknown && region.left == 0 && region.right == INT_MAX) {
    const bool beforeStop = from.col < tabs.column;
    int count = 0;
    if (col == tabs.column && beforeStop) count = 1;
    if (col == tabs.lastColumn) count = beforeStop && tabs.column < col ? 2 : 1;
    if (count > 0) best = std::min(best, count);
  }
  return std::min(best, seq::CsiCountSize(col - from.col));
}

std::string CursorMotion(CursorSpot from, int row, int col, ScrollRegion region, TabStops tabs) {
  std::string out;
  PlanCursorMotion(from, row, col, region, tabs).appendTo(out);
  return out;
}

}  // namespace vorn::term
