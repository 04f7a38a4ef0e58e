#pragma once
// The block being marked with Shift and the cursor keys or with the mouse.

namespace vorn::editor {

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
};

}  // namespace vorn::editor
