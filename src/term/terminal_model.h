#pragma once
// What the renderer knows of the terminal: its pen (the SGR state that the
// next glyph is written in) and, with it, the cells it shows, where its
// cursor is, its scroll region and margins, its tab stop and its character set. A copy is
// drawn on to measure one way of drawing against another.

#include <cstdint>

#include "term/cell_grid.h"
#include "term/cursor_motion.h"
#include "term/glyph_output.h"

namespace vorn::term {

// How an attribute shows: SGR parameters of its colours (as numbers in the
// style table, 0 for the terminal's own colour) and its flags.
struct Style {
  uint16_t fg = 0, bg = 0;
  bool bold = false, underline = false, blink = false, reverse = false;
  friend bool operator==(const Style&, const Style&) = default;
};

// The terminal's current SGR state.
struct Pen {
  Style style;
  bool styleKnown = false;
  uint32_t blankLook = kUnknownCell;  // the blank an erase leaves in the current style
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Terminal : Pen {
  CellGrid cells;
  CursorSpot cursor;
  ScrollRegion region;       // with the left and right margins, kept from frame to frame
  bool marginsMode = false;  // DECLRMM is on
  int tabStop = kTabStopsUnknown;
  GlyphOutput glyphs{true};  // the character set the terminal is on
  friend bool operator==(const Terminal&, const Terminal&) = default;
};

}  // namespace vorn::term
