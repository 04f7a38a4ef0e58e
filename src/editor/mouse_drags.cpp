// What the held left button does, pass by pass: marking with auto-scroll at
// the frame, the two thumbs, resizing by the corner handles, moving by the
// left side, the margin icon, and the repeating arrows and tracks. Timed steps
// compare the time of day with the last step and never wait.

#include "console/dos_files.h"
#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/strings.h"
#include "editor/engine.h"
#include "editor/frame_geometry.h"
#include "pc/keyboard.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr float kScrollPeriod = 0.05f;     // auto-scroll, and repeats after the first
constexpr float kFirstRepeatDelay = 0.3f;  // an arrow's pause after its first step
constexpr int kMinLeft = 2;                // the lower-right handle pushes the window no further left
constexpr int kLastLeftCol = 256;          // the arrows and pages stop at 256 - WinCols
constexpr char kRightMarginMark = 17;      // ◄
constexpr float kClockStep = 0.01f;        // the time of day counts hundredths

}  // namespace

void Engine::dragStep() {
  switch (mouse.DragMode) {
    case Drag::Text:
      dragText();
      break;
    case Drag::VThumb:
      dragVThumb();
      break;
    case Drag::HThumb:
      dragHThumb();
      break;
    case Drag::LowerRight:
      resizeFromLowerRight();
      break;
    case Drag::UpperLeft:
      resizeFromUpperLeft();
      break;
    case Drag::Margin:
      dragMargin();
      break;
    case Drag::Move:
      moveWindow();
      break;
    default:  // Drag::None, Drag::Arrow
      repeatStep();
      break;
  }
}

// The first hundredth at which the next step is due.
void Engine::scheduleNextStep(float period) { ScheduleTimedStep(mouse.LastStepTime + period + kClockStep); }

// A clock that went back passed midnight: the step is due then too.
bool Engine::stepDue(float now, float period) {
  if (!(now > mouse.LastStepTime + period || now < mouse.LastStepTime)) return false;
  mouse.LastStepTime = now;
  return true;
}

void Engine::dragText() {
  EditState& s = st();
  if (s.MouseRow != mouse.LastMouseRow || s.MouseCol != mouse.LastMouseCol) {
    if (!markingActive()) startMarking();  // from the anchor set at the press
    // The window's last rows may lie past the line capacity.
    const int lastLine = SmallerInt(s.TopLine + s.WinRows - 1, text().capacity());
    s.CurLine = toField(LargerInt(SmallerInt(s.MouseRow - s.WinTop + s.TopLine, lastLine), s.TopLine));
    s.CurCol = toField(
        LargerInt(SmallerInt(s.MouseCol - s.WinLeft + s.LeftCol, s.LeftCol + s.WinCols - 1), s.LeftCol));
    key() = KeyMouseMoved;
  }
  if (s.Framed == 0) return;
  // At most one step a pass: each restarts the period, so a corner scrolls only up or down.
  const bool onTop = s.MouseRow == s.WinTop - 1, onBottom = s.MouseRow == s.WinTop + s.WinRows;
  const bool onRight = s.MouseCol == s.WinLeft + s.WinCols, onLeft = s.MouseCol == s.WinLeft - 1;
  if (!onTop && !onBottom && !onRight && !onLeft) return;
  const float now = TimeOfDay();
  if (onTop && stepDue(now, kScrollPeriod)) {
    s.CurLine = toField(s.TopLine - 1);
    followUp();
    key() = KeyMouseMoved;
  }
  if (onBottom && stepDue(now, kScrollPeriod)) {
    s.CurLine = toField(s.TopLine + s.WinRows);
    followDown();
    key() = KeyMouseMoved;
  }
  if (onRight && stepDue(now, kScrollPeriod)) {
    s.CurCol = toField(s.LeftCol + s.WinCols);
    followRight();
    // followRight stops the cursor at column 255; in a view already past it
    // (End on a long line) the cursor stays on the view's last column.
    if (s.CurCol < s.LeftCol) s.CurCol = toField(s.LeftCol + s.WinCols - 1);
    key() = KeyMouseMoved;
  }
  if (onLeft && stepDue(now, kScrollPeriod)) {
    s.CurCol = toField(s.LeftCol - 1);
    followLeft();
    key() = KeyMouseMoved;
  }
  scheduleNextStep(kScrollPeriod);
}

void Engine::dragVThumb() {
  EditState& s = st();
  const int track = s.WinRows - kVTrackSpare;
  if (s.MouseRow == mouse.LastMouseRow || track <= 0) return;
  // A pointer let past the track (a confinement older than the window) still gives a line of the text.
  s.CurLine =
      toField(LargerInt(SmallerInt((s.MouseRow - s.WinTop - 1) * s.LineCount / track + 1, s.LineCount), 1));
  if (s.MouseRow > mouse.LastMouseRow) {
    s.TopLine =
        toField(LargerInt(SmallerInt(LargerInt(s.TopLine, s.CurLine), s.LineCount - s.WinRows + 2), 1));
  } else {
    s.TopLine = toField(LargerInt(SmallerInt(s.TopLine, s.CurLine - s.WinRows + 1), 1));
  }
  // The rules above keep a view that already held the cursor; one that a key
  // moved away during the drag comes to the line the thumb gives.
  bringCursorIntoView();
  key() = KeyMouseMoved;
  frame.RedrawText = true;
}

void Engine::dragHThumb() {
  EditState& s = st();
  const int track = s.WinCols - kHTrackSpare;
  if (s.MouseCol == mouse.LastMouseCol || track <= 0) return;
  const int width = s.RightMargin != 0 ? s.RightMargin + 1 : kNoMarginThumbScale;
  s.CurCol =
      toField(LargerInt(SmallerInt((s.MouseCol - s.WinLeft - kHTrackOffset) * width / track + 1, width), 1));
  if (s.MouseCol > mouse.LastMouseCol) {
    s.LeftCol = toField(LargerInt(SmallerInt(LargerInt(s.LeftCol, s.CurCol), width - s.WinCols), 1));
  } else {
    s.LeftCol = toField(LargerInt(SmallerInt(s.LeftCol, s.CurCol - s.WinCols + 1), 1));
  }
  bringCursorIntoView();  // as for the vertical thumb
  key() = KeyMouseMoved;
  frame.RedrawText = true;
}

// Below the minimum size the window is pushed left or up instead of shrinking.
void Engine::resizeFromLowerRight() {
  EditState& s = st();
  if (s.MouseRow == mouse.LastMouseRow && s.MouseCol == mouse.LastMouseCol) return;
  s.WinCols = toField(LargerInt(s.MouseCol - s.WinLeft, kMinWinCols));
  s.WinLeft = toField(LargerInt(s.MouseCol - s.WinCols, kMinLeft));
  s.WinRows = toField(LargerInt(s.MouseRow - s.WinTop, kMinWinRows));
  s.WinTop = toField(LargerInt(s.MouseRow - s.WinRows, screen.ReservedTop + 2));
  drawWindow();
  key() = KeyMouseMoved;
}

// The right and bottom edges stay unless the window would get too small.
void Engine::resizeFromUpperLeft() {
  EditState& s = st();
  if (s.MouseRow == mouse.LastMouseRow && s.MouseCol == mouse.LastMouseCol) return;
  const int right = s.WinLeft + s.WinCols, bottom = s.WinTop + s.WinRows;
  // The handle leaves the narrowest window's columns.
  s.WinLeft = toField(SmallerInt(s.MouseCol + 1, screen.Width - kMinWinCols));
  s.WinCols = toField(LargerInt(right - s.WinLeft, kMinWinCols));
  s.WinTop = toField(SmallerInt(s.MouseRow + 1, screen.Height - screen.ReservedBottom - kMinWinRows));
  s.WinRows = toField(LargerInt(bottom - s.WinTop, kMinWinRows));
  drawWindow();
  key() = KeyMouseMoved;
}

// The confinement chosen at the press keeps the whole frame on the screen.
void Engine::moveWindow() {
  EditState& s = st();
  if (s.MouseRow == mouse.LastMouseRow && s.MouseCol == mouse.LastMouseCol) return;
  s.WinLeft = toField(s.WinLeft + s.MouseCol - mouse.LastMouseCol);
  s.WinTop = toField(s.WinTop + s.MouseRow - mouse.LastMouseRow);
  drawWindow();
  key() = KeyMouseMoved;
}

// Every column step moves the margin and reflows the whole text.
void Engine::dragMargin() {
  EditState& s = st();
  if (s.MouseCol == mouse.LastMouseCol) return;
  s.RightMargin = toField(LargerInt(s.MouseCol - s.WinLeft + s.LeftCol, kMinRightMargin));
  frame.MarkedRuler = frame.PlainRuler;
  if (static_cast<size_t>(s.RightMargin) < frame.MarkedRuler.size()) {
    frame.MarkedRuler[static_cast<size_t>(s.RightMargin)] = kRightMarginMark;  // position RightMargin + 1
  }
  DisableCursor();
  LocateCursor(s.WinTop - 1, s.WinLeft);
  PrintAtCursor(rulerSlice(), frame.Inverse);
  reflow();
  s.CurCol = toField(SmallerInt(s.CurCol, s.RightMargin));
  key() = KeyMouseMoved;
  frame.RedrawText = true;
  s.Modified = -1;
}

// An arrow acts at once, pauses, then repeats; a track acts at once and repeats.
void Engine::repeatStep() {
  EditState& s = st();
  if (s.Framed == 0) return;
  if (!stepDue(TimeOfDay(), mouse.RepeatDelay)) {
    scheduleNextStep(mouse.RepeatDelay);
    return;
  }
  if (mouse.DragMode == Drag::Arrow) {
    mouse.RepeatDelay = kFirstRepeatDelay;
    mouse.DragMode = Drag::None;
  } else {
    mouse.RepeatDelay = kScrollPeriod;
  }
  scheduleNextStep(mouse.RepeatDelay);
  const int r = s.MouseRow, c = s.MouseCol;
  const int top = s.WinTop, left = s.WinLeft, rows = s.WinRows, cols = s.WinCols;
  if (c == left + cols && r >= top && r < top + rows) {
    const int thumbRow = top + 1 + frame.VThumb;
    if (r == top) {
      scrollViewUp();
    } else if (r == top + rows - 1) {
      scrollViewDown();
    } else if (r < thumbRow) {
      key() = ExtendedKey(pc::kScanPgUp);
    } else if (r > thumbRow) {
      key() = ExtendedKey(pc::kScanPgDn);
    }
  } else if (r == top + rows && c >= left && c < left + cols) {
    const int thumbCol = left + kHTrackOffset + frame.HThumb;
    if (c == left + kLeftArrowOffset) {
      if (s.LeftCol <= 1) return;
      --s.LeftCol;
      s.CurCol = toField(SmallerInt(s.CurCol, s.LeftCol + cols - 1));
    } else if (c == left + cols - 1) {
      if (kLastLeftCol - cols <= s.LeftCol) return;
      ++s.LeftCol;
      s.CurCol = toField(LargerInt(s.CurCol, s.LeftCol));
    } else if (c < thumbCol) {
      s.LeftCol = toField(LargerInt(s.LeftCol - cols, 1));
      s.CurCol = toField(LargerInt(s.CurCol - cols, 1));
    } else if (c > thumbCol) {
      s.LeftCol = toField(SmallerInt(s.LeftCol + cols, kLastLeftCol - cols));
      s.CurCol = toField(SmallerInt(s.CurCol + cols, kLastLeftCol - cols));
    } else {
      return;
    }
    key() = KeyMouseMoved;
    frame.RedrawText = true;
  }
}

bool Engine::scrollViewUp() {
  EditState& s = st();
  if (s.TopLine <= 1) return false;
  --s.TopLine;
  s.CurLine = toField(SmallerInt(s.CurLine, s.TopLine + s.WinRows - 1));
  key() = KeyMouseMoved;
  frame.RedrawText = true;
  return true;
}

bool Engine::scrollViewDown() {
  EditState& s = st();
  if (text().capacity() - s.WinRows + 1 <= s.TopLine) return false;
  ++s.TopLine;
  s.CurLine = toField(LargerInt(s.CurLine, s.TopLine));
  key() = KeyMouseMoved;
  frame.RedrawText = true;
  return true;
}

}  // namespace vorn::editor
