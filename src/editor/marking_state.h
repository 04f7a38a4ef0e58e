#pragma once
// The block being marked with Shift and the cursor keys or with the mouse.

#include <vector>

#include "console/screen.h"
#include "pc/cell.h"

namespace vorn::editor {

// What the highlight update last left in the window's text rows: the next
// update repaints only the rows whose marked columns changed since, or whose
// cells something else wrote.
struct ShownHighlight {
  // The text rows and the view the highlight was painted in, and its two attributes.
  struct Layout {
    int top = 0, left = 0, rows = 0, cols = 0;  // the text rows' cells on the screen
    int topLine = 0, leftCol = 0;               // the view
    int tagged = 0, plain = 0;                  // the marked and the unmarked cells' attributes
    friend bool operator==(const Layout&, const Layout&) = default;
  };
  // The window columns of one row that the block covers, from..to-1.
  struct Span {
    int from = 0, to = 0;
    friend bool operator==(const Span&, const Span&) = default;
  };
  bool valid = false;  // what follows describes the screen; false: every row is checked
  Layout layout;
  std::vector<Span> spans;           // one per text row
  std::vector<bool> written;         // one per text row: written since the last update, so checked whole
  console::ScreenWriteMark painted;  // the screen's writes when the update ended
  std::vector<pc::Cell> row;         // one row's cells read back, kept for its room
};

struct MarkingState {
  bool MarkActive = false;        // a block is being marked
  bool FirstMovePending = false;  // the marking has started and its mode is not decided yet
  bool FoundMatch = false;        // the block is a find's match: the next key ends it without a capture
  int AnchorLine = 0;             // the text position where the marking started
  int AnchorCol = 0;
  int AnchorTopLine = 0;  // TopLine and LeftCol when the anchor was set: the view after a block delete
  int AnchorLeftCol = 0;
  bool MarkColumnMode = false;  // a column block; otherwise a sentence block
  int MarkTop = 0;              // the block as last highlighted: first line, start column,
  int MarkLeft = 0;             // last line, end column
  int MarkBottom = 0;
  int MarkRight = 0;
  ShownHighlight shown;  // the highlight as the last update left it
};

}  // namespace vorn::editor
