#pragma once
// The shortest bytes that move the terminal's cursor: CR, LF, BS, HT, the
// relative moves, CHA, VPA or CUP, whichever is shortest.

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "term/sequences.h"

namespace vorn::term {

// Where the cursor is, 0-based; a column of -1 is not known (after the last
// column, where the terminal waits to wrap), a row of -1 neither is.
struct CursorSpot {
  int row = -1, col = -1;
  bool wrapPending = false;  // a glyph was written in the last column; the next one wraps
  friend bool operator==(const CursorSpot&, const CursorSpot&) = default;
};

// The scroll region: a line feed on its bottom row scrolls, and the up and
// down moves stop at its edges. Its columns left..right are the left and
// right margins where those are set: terminals differ in how CR, BS and the
// relative moves behave across them (some stop there, some do not), so a
// motion crosses a margin only by an absolute move.
struct ScrollRegion {
  int top = 0, bottom = 0;
  int left = 0, right = INT_MAX;
  friend bool operator==(const ScrollRegion&, const ScrollRegion&) = default;
};

// The terminal's tab stops as far as they are known: the one column that has
// a stop, all others cleared; or none known (HT is not used then). Past the
// last stop a tab goes to the row's last column.
inline constexpr int kTabStopsUnknown = -2;
inline constexpr int kNoTabStop = -1;
struct TabStops {
  int column = kTabStopsUnknown;  // the only stop, kNoTabStop or kTabStopsUnknown
  int lastColumn = 0;
};

// A piece of a cursor motion: a byte repeated, a CSI sequence with a count
// left out when it is 1, or CUP (whose numbers are left out where they are
// 1); of size 0, none.
struct MotionPiece {
  enum Kind : uint8_t { kRepeat, kCount, kPosition } kind = kRepeat;
  char ch = 0;  // the byte repeated, or the final byte
  int first = 0, second = 0;
  int size = 0;
};

// A motion, kept as the few pieces it is made of so that its length is known
// without its bytes being put together: the painter weighs many motions for
// each one it sends.
class CursorMove {
 public:
  using Piece = MotionPiece;
  static Piece repeat(char ch, int n) { return {Piece::kRepeat, ch, n, 0, n}; }
  static Piece count(int n, char final) { return {Piece::kCount, final, n, 0, seq::CsiCountSize(n)}; }
  // CUP to a 0-based row and column.
  static Piece position(int row, int col);

  CursorMove() = default;
  int size() const { return size_; }
  // The pieces one after another, where they are shorter than the move.
  void takeShorter(const Piece& a, const Piece& b = {}, const Piece& c = {}, const Piece& d = {});
  void appendTo(std::string& out) const;

 private:
  int size_ = 0;
  int pieces_ = 0;
  std::array<Piece, 4> piece_;  // a start, a vertical and a horizontal move (of up to two pieces)
};

CursorMove PlanCursorMotion(CursorSpot from, int row, int col, ScrollRegion region, TabStops tabs = {});

// The same motion's length.
int CursorMotionSize(CursorSpot from, int row, int col, ScrollRegion region, TabStops tabs = {});
// The same motion's bytes.
std::string CursorMotion(CursorSpot from, int row, int col, ScrollRegion region, TabStops tabs = {});

}  // namespace vorn::term
