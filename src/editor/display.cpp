// The text area: cursor shape, row and window redraws, keeping the cursor in
// view, the one-step scrolls that follow the cursor, and the display upkeep.

#include <algorithm>
#include <utility>

#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/strings.h"
#include "editor/engine.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr int kActivePage = 255;
// followRight cuts a larger cursor column back to this.
constexpr int kMaxCursorCol = 255;
constexpr int kEgaTallEndLine = 5;  // 43-row EGA: the insert cursor fills the cell
constexpr int kEgaTallLift = 2;

// Characters first..first+width-1 (1-based) of a line, shorter where the line ends.
std::u32string_view slice(const Line& line, int first, int width) {
  const size_t from = static_cast<size_t>(std::max(first, 1) - 1);
  // substr throws for a start past the end, and a negative width would become a huge count in the
  // cast, so both are settled first.
  if (from >= line.size() || width <= 0) return {};
  return std::u32string_view(line).substr(from, static_cast<size_t>(width));
}

}  // namespace

void Engine::setCursorShape() {
  const int e = st().CursorEndLine;
  if (typing.Mode == -1) {
    SetCursorShape(e == kEgaTallEndLine ? e / 2 - kEgaTallLift : e / 2, e);
  } else {
    SetCursorShape(e - 1, e);
  }
}

// The row is taken from the screen cursor, not from TopLine, so the cursor must already stand on
// the row of the cursor line.
void Engine::redrawRow(int attr) {
  fillRowBuffer(cursorLine());
  DisableCursor();
  LocateCursor(CursorRow(), st().WinLeft);
  PrintAtCursor(frame.RowBuffer, attr);
}

void Engine::printTextWindow(int firstChar, int width, int attr) {
  const EditState& s = st();
  // Rows below the array's last line (a window taller than what is left of it) stay as they are.
  const int rows = SmallerInt(s.WinRows, text().capacity() - s.TopLine + 1);
  if (rows <= 0 || width <= 0 || s.TopLine < 1) return;
  PrintLineWindow(std::as_const(text()).element(s.TopLine), rows, std::max(firstChar, 1), width, attr);
}

// Changes only the view and asks for a redraw, which displayUpkeep carries out later; the follow
// methods scroll the screen at once where they can.
void Engine::bringCursorIntoView() {
  EditState& s = st();
  if (s.LeftCol + s.WinCols <= s.CurCol) {
    s.LeftCol = toField(s.CurCol - s.WinCols + 1);
    frame.RedrawText = true;
  } else if (s.CurCol < s.LeftCol) {
    // Going left, the cursor lands at the right edge if there is room, so the text before it
    // shows: column 40 in 78 columns gives LeftCol 1.
    s.LeftCol = toField(LargerInt(1, s.CurCol - s.WinCols + 1));
    frame.RedrawText = true;
  }
  if (s.TopLine + s.WinRows <= s.CurLine) {
    s.TopLine = toField(s.CurLine - s.WinRows + 1);
    frame.RedrawText = true;
  } else if (s.CurLine < s.TopLine) {
    s.TopLine = s.CurLine;
    frame.RedrawText = true;
  }
}

void Engine::followDown() {
  EditState& s = st();
  const int capacity = text().capacity();
  if (s.CurLine >= capacity) s.CurLine = toField(capacity);
  // The number of rows the cursor line lies below the window: TopLine 1, 25 rows and CurLine 27
  // give 2.
  const int n = s.CurLine - s.TopLine - s.WinRows + 1;
  if (n <= 0) return;
  s.TopLine = toField(s.TopLine + n);
  if (n >= s.WinRows) {  // nothing of the old view stays
    frame.RedrawText = true;
    return;
  }
  const int bottom = s.WinTop + s.WinRows - 1;
  // The pointer is hidden while cells move. The early returns come before this, so each HideMouse
  // here has its ShowMouse.
  HideMouse();
  ScrollUp(s.WinTop, s.WinLeft, bottom, s.WinLeft + s.WinCols - 1, n, kActivePage);
  for (int i = 1; i <= n; ++i) {
    // CurLine is the bottom row by now; i = 1 prints it, and higher values fill the uncovered rows
    // above it.
    PrintAt(slice(text()[s.CurLine - i + 1], s.LeftCol, s.WinCols), bottom + 1 - i, s.WinLeft, kKeepAttr);
  }
  ShowMouse();
}

void Engine::followUp() {
  EditState& s = st();
  if (s.CurLine < 1) s.CurLine = 1;
  // The rows missing above the view; after the scroll CurLine is the top row and the n uncovered
  // rows are printed from there down.
  const int n = s.TopLine - s.CurLine;
  if (n <= 0) return;
  s.TopLine = toField(s.TopLine - n);
  if (n >= s.WinRows) {
    frame.RedrawText = true;
    return;
  }
  HideMouse();
  ScrollDown(s.WinTop, s.WinLeft, s.WinTop + s.WinRows - 1, s.WinLeft + s.WinCols - 1, n, kActivePage);
  for (int i = n; i >= 1; --i) {
    PrintAt(slice(text()[s.CurLine + i - 1], s.LeftCol, s.WinCols), s.WinTop + i - 1, s.WinLeft,
            s.TextColor & 0xFF);
  }
  ShowMouse();
}

void Engine::followLeft() {
  EditState& s = st();
  if (s.CurCol < 1) s.CurCol = 1;
  const int n = s.LeftCol - s.CurCol;
  if (n <= 0) return;
  s.LeftCol = toField(s.LeftCol - n);
  if (n >= s.WinCols) {
    frame.RedrawText = true;
    return;
  }
  HideMouse();
  ScrollRight(s.WinTop, s.WinLeft, s.WinTop + s.WinRows - 1, s.WinLeft + s.WinCols - 1, n, kActivePage);
  // printTextWindow prints from the screen cursor, so that has to be placed first.
  LocateCursor(s.WinTop, s.WinLeft);
  printTextWindow(s.LeftCol, n, kKeepAttr);
  ShowMouse();
}

void Engine::followRight() {
  EditState& s = st();
  if (s.CurCol > kMaxCursorCol) s.CurCol = kMaxCursorCol;
  // LeftCol 1, 78 columns and CurCol 80 give 2: LeftCol becomes 3, and only text columns 79 and 80
  // are printed, at the right edge.
  const int n = s.CurCol - s.LeftCol - s.WinCols + 1;
  if (n <= 0) return;
  s.LeftCol = toField(s.LeftCol + n);
  if (n >= s.WinCols) {
    frame.RedrawText = true;
    return;
  }
  HideMouse();
  ScrollLeft(s.WinTop, s.WinLeft, s.WinTop + s.WinRows - 1, s.WinLeft + s.WinCols - 1, n, kActivePage);
  LocateCursor(s.WinTop, s.WinLeft + s.WinCols - n);
  printTextWindow(s.LeftCol + s.WinCols - n, n, kKeepAttr);
  ShowMouse();
}

void Engine::displayUpkeep() {
  EditState& s = st();
  // A highlight left over from a marking that has ended also needs a full print, which puts its
  // cells back to the text colour.
  if ((s.HighlightShown != 0 && !markingActive()) || frame.RedrawText) {
    DisableCursor();
    LocateCursor(s.WinTop, s.WinLeft);
    HideMouse();
    printTextWindow(s.LeftCol, s.WinCols, s.TextColor & 0xFF);
    ShowMouse();
    frame.RedrawText = false;
    // During a marking the flag stays, so that the end of the marking still leads to the repaint
    // above.
    if (!markingActive()) s.HighlightShown = 0;
  }
  if (s.Framed != 0) {
    // The Shown values remember what the frame displays, so only indicators that changed are
    // printed.
    if (s.CurLine != frame.ShownLineNo) {
      showLineIndicator();
      frame.ShownLineNo = s.CurLine;
    }
    if (s.CurCol != frame.ShownColNo) {
      showColumnIndicator();
      frame.ShownColNo = s.CurCol;
    }
    if (s.LeftCol != frame.ShownLeftCol) {
      DisableCursor();
      LocateCursor(s.WinTop - 1, s.WinLeft);
      PrintAtCursor(rulerSlice(), frame.Inverse);
      frame.ShownLeftCol = s.LeftCol;
    }
  }
  KeyHandled = true;
}

}  // namespace vorn::editor
