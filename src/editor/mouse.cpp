// The left button in the window: where a press lands decides what the held
// button does and where the pointer is kept; the release ends it. The wheel
// scrolls the view.

#include <cstdlib>

#include "console/keyboard_mouse.h"
#include "console/strings.h"
#include "editor/engine.h"
#include "editor/frame_geometry.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr int kCellWidth = 8;  // pixels of an 80-column text cell
constexpr int kRowsPerWheelNotch = 3;

// A corner handle keeps the pointer on the rows a window may take.
void confineToScreen(const ScreenFacts& screen) {
  MouseRange(screen.ReservedTop + 1, 1, screen.Height - screen.ReservedBottom, screen.Width);
}

}  // namespace

void Engine::handleMouse() {
  EditState& s = st();
  const bool newPress = s.LeftPresses != 0;
  int x = mouse.LeftPressX, y = mouse.LeftPressY;
  if (!newPress) {
    int buttons = 0;
    MouseState(x, y, buttons);
  }
  s.MouseRow = toField(y / screen.MouseRowPixels + 1);
  s.MouseCol = toField(x / kCellWidth + 1);
  if (newPress) {
    mouse.PressUsedUp = false;
    classifyPress();
  } else if (!mouse.PressUsedUp) {
    dragStep();
  }
  mouse.LastMouseRow = s.MouseRow;
  mouse.LastMouseCol = s.MouseCol;
}

void Engine::releaseMouse() {
  mouse.PressUsedUp = false;
  if (!mouse.PressActive) return;
  mouse.DragMode = Drag::None;
  confineToWindow();
  mouse.PressActive = false;
}

// The window drawn anew may stand elsewhere, in a confinement of its own: a
// drag would go on by the old one, so the held button does nothing more until
// it is released.
void Engine::endDragForRedraw() {
  if (!mouse.PressActive) return;
  mouse.DragMode = Drag::None;
  mouse.PressActive = false;
  mouse.PressUsedUp = true;
}

void Engine::confineToWindow() {
  const EditState& s = st();
  if (s.Framed != 0) {
    MouseRange(s.WinTop - 1, s.WinLeft - 1, s.WinTop + s.WinRows, s.WinLeft + s.WinCols);
  } else {
    MouseRange(s.WinTop, s.WinLeft, s.WinTop + s.WinRows - 1, s.WinLeft + s.WinCols - 1);
  }
}

// Chooses the drag mode by the cell pressed; a cell without a role leaves the
// mode and the confinement as they are. Nothing scrolls or resizes yet.
void Engine::classifyPress() {
  const EditState& s = st();
  mouse.PressActive = true;
  mouse.RepeatDelay = 0;
  const int r = s.MouseRow, c = s.MouseCol;
  const int top = s.WinTop, left = s.WinLeft, rows = s.WinRows, cols = s.WinCols;
  const bool inTextRows = r >= top && r < top + rows;
  const bool inTextCols = c >= left && c < left + cols;
  if (inTextRows && inTextCols) {
    pressInText();
    return;
  }
  if (s.Framed == 0) return;
  const bool acrossFrame = c >= left - 1 && c <= left + cols;
  if (inTextRows && c == left + cols) {
    pressOnRightSide(r, c);
  } else if (inTextRows && c == left - 1) {
    pressOnLeftSide(r);
  } else if (acrossFrame && r == top + rows) {
    pressOnBottomSide(r, c);
  } else if (acrossFrame && r == top - 1) {
    pressOnTopSide(r, c);
  }
}

// The arrows at the ends of the vertical track, and its thumb where the text
// has more lines than the window rows.
void Engine::pressOnRightSide(int r, int c) {
  const EditState& s = st();
  const int top = s.WinTop, rows = s.WinRows;
  if (r == top || r == top + rows - 1) {
    mouse.DragMode = Drag::Arrow;
    MouseRange(r, c, r, c);
  } else if (r == top + 1 + frame.VThumb && s.LineCount > rows) {
    mouse.DragMode = Drag::VThumb;
    MouseRange(top + 1, c, top + rows - 2, c);
  }
}

// The left side moves the window; the pointer keeps its place on the side, so
// the frame stays on the screen.
void Engine::pressOnLeftSide(int r) {
  const EditState& s = st();
  mouse.DragMode = Drag::Move;
  const int d = r - s.WinTop;
  MouseRange(d + screen.ReservedTop + 2, 1, d - s.WinRows - screen.ReservedBottom + screen.Height,
             screen.Width - 1 - s.WinCols);
}

// The arrows at the ends of the horizontal track, its thumb, and the handle
// of the lower right corner.
void Engine::pressOnBottomSide(int r, int c) {
  const EditState& s = st();
  const int left = s.WinLeft, cols = s.WinCols;
  if (c == left + kLeftArrowOffset || c == left + cols - 1) {
    mouse.DragMode = Drag::Arrow;
    MouseRange(r, c, r, c);
  } else if (c == left + kHTrackOffset + frame.HThumb) {
    mouse.DragMode = Drag::HThumb;
    MouseRange(r, left + kHTrackOffset, r, left + cols - 2);
  } else if (c == left + cols) {
    mouse.DragMode = Drag::LowerRight;
    confineToScreen(screen);
  }
}

// The handle of the upper left corner, and the margin's icon where the view
// shows the margin column.
void Engine::pressOnTopSide(int r, int c) {
  const EditState& s = st();
  const int left = s.WinLeft, cols = s.WinCols;
  const bool marginIconShown = s.LeftCol <= s.RightMargin && s.RightMargin < s.LeftCol + cols;
  if (c == left - 1) {
    mouse.DragMode = Drag::UpperLeft;
    confineToScreen(screen);
  } else if (marginIconShown && c == left - s.LeftCol + s.RightMargin) {
    mouse.DragMode = Drag::Margin;
    MouseRange(r, left, r, left + cols - 1);
  }
}

// A press in the text puts the cursor on the cell pressed and the anchor
// there, for a marking that starts when the mouse moves. With a marking the
// click captures the block as last highlighted, which the anchor no longer
// shapes; a drag that follows marks from the click, not from the old anchor.
// Rows of the window past the line capacity put the cursor on its last line.
void Engine::pressInText() {
  EditState& s = st();
  mouse.DragMode = Drag::Text;
  s.CurLine = toField(SmallerInt(s.MouseRow - s.WinTop + s.TopLine, text().capacity()));
  s.CurCol = toField(s.MouseCol - s.WinLeft + s.LeftCol);
  key() = markingActive() ? KeyMouseMarkClick : KeyMouseMoved;
  setMarkAnchor();
  confineToWindow();  // the frame too, where dragging scrolls
}

// One notch scrolls as three steps of the up or down arrow icon. A pass that
// read a key leaves the notches for a later one, so that no key is lost.
void Engine::scrollByWheel() {
  if (mouse.WheelNotches == 0 || !key().empty()) return;
  const int steps = std::abs(mouse.WheelNotches) * kRowsPerWheelNotch;
  const bool up = mouse.WheelNotches < 0;
  mouse.WheelNotches = 0;
  for (int i = 0; i < steps; ++i) {
    if (!(up ? scrollViewUp() : scrollViewDown())) break;
  }
}

}  // namespace vorn::editor
