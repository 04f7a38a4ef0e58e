#include "term/cursor_motion.h"

#include <array>
#include <string_view>

#include "term/sequences.h"

namespace vorn::term {

namespace {

constexpr int kMaxRepeats = 4;  // LF and BS repeated rather than counted up to this

// One candidate sequence, built in place: the moves are tried by the dozen
// for every cell written, so they cost no allocation.
class Sequence {
 public:
  void add(char c) { bytes_[size_++] = c; }
  void add(const Sequence& s) {
    for (int i = 0; i < s.size_; ++i) add(s.bytes_[i]);
  }
  void repeat(char c, int n) {
    for (int i = 0; i < n; ++i) add(c);
  }
  void number(int n) {
    std::array<char, 12> digits;
    int count = 0;
    auto u = static_cast<unsigned>(n);
    do {
      digits[count++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    while (count > 0) add(digits[--count]);
  }
  // CSI with a count that is left out when it is 1.
  void csi(int n, char final) {
    for (const char c : seq::kCsi) add(c);
    if (n != 1) number(n);
    add(final);
  }
  int size() const { return size_; }
  std::string_view view() const { return {bytes_.data(), static_cast<size_t>(size_)}; }

 private:
  std::array<char, 64> bytes_;  // the first size_ hold the sequence
  int size_ = 0;
};

Sequence csiSequence(int n, char final) {
  Sequence s;
  s.csi(n, final);
  return s;
}

Sequence joined(const Sequence& a, const Sequence& b, const Sequence& c = {}) {
  Sequence s = a;
  s.add(b);
  s.add(c);
  return s;
}

// b where it is shorter, else a.
void takeShorter(Sequence& a, const Sequence& b) {
  if (b.size() < a.size()) a = b;
}

// Up or down within the same column, or nothing when a region edge is in the way.
bool verticalMove(int from, int to, ScrollRegion region, Sequence& out) {
  if (to > from) {
    if (from <= region.bottom && to > region.bottom) return false;
    if (to - from <= kMaxRepeats) {
      out.repeat(seq::kLineFeed, to - from);
    } else {
      out.csi(to - from, seq::kCursorDown);
    }
  } else if (to < from) {
    if (from >= region.top && to < region.top) return false;
    out.csi(from - to, seq::kCursorUp);
  }
  return true;
}

// Which side of the margins a column is on: -1 left of them, 0 within, 1 right.
int side(int col, ScrollRegion region) {
  if (col < region.left) return -1;
  return col > region.right ? 1 : 0;
}

// A carriage return goes to the first column everywhere only where the left
// margin is there too. A tab goes to the only tab stop from any column before
// it, and on to the last column, where no margins stop it.
Sequence horizontalMove(int from, int to, ScrollRegion region, TabStops tabs) {
  Sequence best;
  if (to == from) return best;
  const bool carriageReturn = region.left == 0;
  if (to == 0 && carriageReturn) {
    best.add(seq::kCarriageReturn);
    return best;
  }
  best.csi(to + 1, seq::kColumnAbsolute);
  if (carriageReturn && side(to, region) == 0) {
    Sequence back;
    back.add(seq::kCarriageReturn);
    back.csi(to, seq::kCursorForward);
    takeShorter(best, back);
  }
  if (from < 0 || side(from, region) != side(to, region)) return best;
  if (tabs.column != kTabStopsUnknown && from < to && region.left == 0 && region.right == INT_MAX) {
    const bool beforeStop = from < tabs.column;
    int count = 0;
    if (to == tabs.column && beforeStop) count = 1;
    if (to == tabs.lastColumn) count = beforeStop && tabs.column < to ? 2 : 1;
    if (count > 0) {
      Sequence tab;
      tab.repeat(seq::kHorizontalTab, count);
      takeShorter(best, tab);
    }
  }
  if (to > from) takeShorter(best, csiSequence(to - from, seq::kCursorForward));
  if (to < from) {
    takeShorter(best, csiSequence(from - to, seq::kCursorBack));
    if (from - to <= kMaxRepeats) {
      Sequence backspaces;
      backspaces.repeat(seq::kBackspace, from - to);
      takeShorter(best, backspaces);
    }
  }
  return best;
}

}  // namespace

std::string CursorMotion(CursorSpot from, int row, int col, ScrollRegion region, TabStops tabs) {
  if (from.row == row && from.col == col) return {};
  Sequence best;
  for (const char c : seq::kCsi) best.add(c);
  if (row > 0 || col > 0) best.number(row + 1);
  if (col > 0) {
    best.add(';');
    best.number(col + 1);
  }
  best.add(seq::kCursorPosition);
  if (from.row >= 0) {
    // Where the column is not known, a carriage return makes it known first,
    // where it goes to the first column.
    Sequence start;
    int fromCol = from.col;
    if (fromCol < 0 && region.left == 0) {
      start.add(seq::kCarriageReturn);
      fromCol = 0;
    }
    const Sequence horizontal = horizontalMove(fromCol, col, region, tabs);
    // Up or down, or VPA to the row (which no region edge stops): whichever is shorter.
    auto tryVertical = [&](const Sequence& vertical) {
      // CHA needs no carriage return.
      if (from.col < 0) takeShorter(best, joined(vertical, csiSequence(col + 1, seq::kColumnAbsolute)));
      if (fromCol >= 0) takeShorter(best, joined(start, vertical, horizontal));
    };
    if (Sequence relative; verticalMove(from.row, row, region, relative)) tryVertical(relative);
    if (row != from.row) tryVertical(csiSequence(row + 1, seq::kRowAbsolute));
  }
  return std::string(best.view());
}

}  // namespace vorn::term
