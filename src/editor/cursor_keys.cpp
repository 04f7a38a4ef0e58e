// The keys that move the cursor or the view without changing the text.

#include <string_view>

#include "console/keyboard_mouse.h"
#include "console/strings.h"
#include "editor/engine.h"
#include "pc/keyboard.h"

namespace vorn::editor {

using namespace console;

namespace {

// moveRight steps only from columns below this one; followRight then holds the cursor to column
// 255.
constexpr int kLastTypingCol = 256;
constexpr char32_t kFirstNonAscii = 0x80;  // the delimiters are all ASCII
constexpr std::string_view kDelimiters = " ^*()[]-=+,.<>/\\";

}  // namespace

bool Engine::handleCursorKey(uint8_t scan) {
  EditState& s = st();
  switch (scan) {
    case pc::kScanUp:
      s.CurLine = toField(s.CurLine - arrowSteps(scan));
      followUp();
      break;
    case pc::kScanDown:
      s.CurLine = toField(s.CurLine + arrowSteps(scan));
      followDown();
      break;
    case pc::kScanLeft:
      moveLeft(arrowSteps(scan));
      break;
    case pc::kScanRight:
      moveRight(arrowSteps(scan));
      break;
    case pc::kScanCtrlLeft:
      wordLeft();
      break;
    case pc::kScanCtrlRight:
      wordRight();
      break;
    case pc::kScanHome:
      homeKey();
      break;
    case pc::kScanEnd:
      // One past the last character; an empty line gives column 1.
      s.CurCol = toField(TextLength(cursorLine()) + 1);
      bringCursorIntoView();
      break;
    case pc::kScanCtrlHome:
      s.CurLine = s.TopLine;
      break;
    case pc::kScanCtrlEnd:
      // A window grown on the array's last page has rows past its last line.
      s.CurLine = toField(SmallerInt(s.TopLine + s.WinRows - 1, text().capacity()));
      break;
    case pc::kScanPgUp:
      pageUp();
      break;
    case pc::kScanPgDn:
      pageDown();
      break;
    case pc::kScanCtrlPgUp:
      s.CurCol = s.CurLine = s.TopLine = s.LeftCol = 1;
      frame.RedrawText = true;
      break;
    case pc::kScanCtrlPgDn:
      endOfText();
      break;
    case pc::kScanF1:
      showHelp();
      break;
    default:
      return false;
  }
  return true;
}

// Two steps when the same arrow is already waiting: it is read now.
int Engine::arrowSteps(uint8_t scan) {
  // An extended key is peeked as its negated scan code, so only a second press of the same arrow
  // matches.
  if (PeekKeyCode() != -static_cast<int>(scan)) return 1;
  key() = ReadKeyString();
  return 2;
}

// Two steps from column 2 give 0, which followLeft sets to 1. From column 1 the cursor goes to the
// line above only with word wrap, and by one line whatever the steps.
void Engine::moveLeft(int steps) {
  EditState& s = st();
  if (s.CurCol > 1) {
    s.CurCol = toField(s.CurCol - steps);
    followLeft();
  } else if (s.CurLine > 1 && s.RightMargin != 0) {
    s.CurCol = s.RightMargin;
    // Makes the margin the last column shown: margin 100 in a window of 78 columns gives LeftCol
    // 23, margin 60 gives 1.
    s.LeftCol = toField(LargerInt(s.RightMargin - s.WinCols + 1, 1));
    s.CurLine = toField(s.CurLine - 1);
    followUp();
    // followUp deals with rows only; LeftCol may have changed as well, so the whole window is
    // drawn again.
    frame.RedrawText = true;
    marking.MarkColumnMode = false;
  }
}

void Engine::moveRight(int steps) {
  EditState& s = st();
  if (s.CurCol < kLastTypingCol) {
    s.CurCol = toField(s.CurCol + steps);
    followRight();
  }
  // With margin 60, one step or two from column 60 both lead to column 1 of the next line.
  if (s.RightMargin != 0 && s.CurCol > s.RightMargin) {
    s.CurCol = 1;
    s.LeftCol = 1;
    s.CurLine = toField(s.CurLine + 1);
    followDown();
    frame.RedrawText = true;
    marking.MarkColumnMode = false;
  }
}

// A position past the line's end counts as a delimiter too.
bool Engine::isDelimiterAt(int col) {
  const Line& line = cursorLine();
  if (col < 1 || static_cast<size_t>(col) > line.size()) return true;
  const char32_t c = line[static_cast<size_t>(col - 1)];
  // The range test has to come before the cast, which would cut U+0120 down to 0x20 and take it
  // for a space.
  return c < kFirstNonAscii && kDelimiters.find(static_cast<char>(c)) != std::string_view::npos;
}

// Goes left over delimiters to a word, then on to the delimiter before it, and steps back one. In
// "ab cd" column 6 leads to 4, and 4 leads to 1.
void Engine::wordLeft() {
  EditState& s = st();
  for (;;) {
    if (s.CurCol == 1 && s.CurLine > 1) {
      // From just past the line's end, so that a last word of one letter is a word too.
      s.CurLine = toField(s.CurLine - 1);
      s.CurCol = toField(TextLength(cursorLine()) + 1);
      marking.MarkColumnMode = false;
    }
    bool skipping = true;
    while (s.CurCol > 1) {
      s.CurCol = toField(s.CurCol - 1);
      if (skipping && !isDelimiterAt(s.CurCol)) skipping = false;
      if (!skipping && isDelimiterAt(s.CurCol)) {
        s.CurCol = toField(s.CurCol + 1);
        break;
      }
    }
    if (!(s.CurLine > 1 && isDelimiterAt(s.CurCol))) break;
  }
  bringCursorIntoView();
}

// In "ab cd" column 1 leads to 4. From 4 the end is reached, and the search goes on at column 1 of
// the next line; on the last non-empty line the cursor stays just past the end.
void Engine::wordRight() {
  EditState& s = st();
  for (;;) {
    // From a delimiter, the next word is the first one that follows it.
    bool inWord = !isDelimiterAt(s.CurCol);
    while (s.CurCol <= TextLength(cursorLine())) {
      s.CurCol = toField(s.CurCol + 1);
      if (inWord && isDelimiterAt(s.CurCol)) inWord = false;
      if (!inWord && !isDelimiterAt(s.CurCol)) break;
    }
    if (s.CurLine < s.LineCount && s.CurCol > TextLength(cursorLine())) {
      s.CurCol = 1;
      s.CurLine = toField(s.CurLine + 1);
      marking.MarkColumnMode = false;
      if (isDelimiterAt(1)) continue;
    }
    break;
  }
  bringCursorIntoView();
}

// Switches between the first character after the indentation and column 1: with four leading
// blanks the first Home gives column 5, the next one 1.
void Engine::homeKey() {
  EditState& s = st();
  const int indentCol = LeadingBlanks(cursorLine()) + 1;
  s.CurCol = toField(s.CurCol == indentCol ? 1 : indentCol);
  bringCursorIntoView();
}

void Engine::pageUp() {
  EditState& s = st();
  if (s.TopLine <= 1) return;
  // The distance the view can really move: from TopLine 10 with 25 rows it is 9. The cursor line
  // moves by the same, which keeps its row in the window.
  const int d = s.TopLine - LargerInt(1, s.TopLine - s.WinRows);
  s.TopLine = toField(s.TopLine - d);
  s.CurLine = toField(s.CurLine - d);
  frame.RedrawText = true;
}

// Stops at the last page of the array, not at the last line with text.
void Engine::pageDown() {
  EditState& s = st();
  const int upper = text().capacity();
  // With 1000 lines and 25 rows, a full page is taken up to TopLine 950; beyond that the view
  // stops at 976, showing 976 to 1000.
  if (upper - 2 * s.WinRows >= s.TopLine) {
    s.TopLine = toField(s.TopLine + s.WinRows);
    s.CurLine = toField(s.CurLine + s.WinRows);
  } else {
    const int d = s.CurLine - s.TopLine;
    s.TopLine = toField(upper - s.WinRows + 1);
    s.CurLine = toField(s.TopLine + d);
  }
  frame.RedrawText = true;
}

void Engine::endOfText() {
  EditState& s = st();
  if (!(text().capacity() - s.WinRows >= s.TopLine && s.LineCount > 0)) return;
  s.CurLine = s.LineCount;
  const int d = s.CurLine - s.TopLine;
  if (d >= s.WinRows || d <= 0) {
    s.TopLine = toField(LargerInt(s.CurLine - s.WinRows + 1, 1));
    frame.RedrawText = true;
  }
  s.CurCol = toField(TextLength(cursorLine()) + 1);
  if (s.LeftCol > s.CurCol) {
    s.LeftCol = toField(LargerInt(1, s.CurCol - s.WinCols + 1));
    frame.RedrawText = true;
  } else if (s.LeftCol + s.WinCols - 1 < s.CurCol) {
    s.LeftCol = toField(s.CurCol - s.WinCols + 1);
    frame.RedrawText = true;
  }
}

}  // namespace vorn::editor
