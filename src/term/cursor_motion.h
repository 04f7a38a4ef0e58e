#pragma once
// The shortest bytes that move the terminal's cursor: CR, LF, BS, the
// relative moves, CHA, VPA or CUP, whichever is shortest.

#include <string>

namespace vorn::term {

// Where the cursor is, 0-based; a column of -1 is not known (after the last
// column, where the terminal waits to wrap), a row of -1 neither is.
struct CursorSpot {
  int row = -1, col = -1;
  bool wrapPending = false;  // a glyph was written in the last column; the next one wraps
  friend bool operator==(const CursorSpot&, const CursorSpot&) = default;
};

// The scroll region: a line feed on its bottom row scrolls, and the up and
// down moves stop at its edges.
struct ScrollRegion {
  int top = 0, bottom = 0;
  friend bool operator==(const ScrollRegion&, const ScrollRegion&) = default;
};

std::string CursorMotion(CursorSpot from, int row, int col, ScrollRegion region);

}  // namespace vorn::term
