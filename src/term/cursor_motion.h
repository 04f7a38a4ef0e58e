#pragma once
// The shortest bytes that move the terminal's cursor: CR, LF, BS, HT, the
// relative moves, CHA, VPA or CUP, whichever is shortest.

#include <climits>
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

std::string CursorMotion(CursorSpot from, int row, int col, ScrollRegion region, TabStops tabs = {});

}  // namespace vorn::term
