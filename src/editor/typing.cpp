// Typing within the cursor line: characters in insert and overwrite mode,
// Backspace within a line and joining lines, Tab and Shift-Tab.

#include <algorithm>

#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/strings.h"
#include "editor/engine.h"
#include "pc/cp437.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr int kLastTabColumn = 255;  // Tab never goes past 255 - TabWidth
constexpr char kBlank = ' ';

// The index of 1-based column `col` in a line.
size_t at(int col) { return static_cast<size_t>(col - 1); }

}  // namespace

void Engine::typeChar(uint8_t code) { typeCharacter(pc::CharacterOfByte(code)); }

void Engine::typeCharacter(char32_t c) {
  EditState& s = st();
  Line& line = text()[s.CurLine];
  const int oldLength = length(line);
  // A pasted line may grow as long as any line can; typing stops earlier.
  const bool pasted = KeyPasted() != 0;
  const int longest = pasted ? kLongestLine : kMaxLineLength;
  if (pasted && (oldLength >= longest || s.CurCol >= longest)) RefuseKey();
  if (oldLength < longest && s.CurCol < longest) {
    if (oldLength < s.CurCol) line.resize(at(s.CurCol + 1), kBlank);
    s.LineCount = toField(LargerInt(s.LineCount, s.CurLine));
    const int attr = s.TextColor & 0xFF;
    if (typing.Mode == -1 && s.CurCol <= oldLength) {
      line.insert(at(s.CurCol), 1, c);
      const int shown = s.LeftCol + s.WinCols - s.CurCol;
      PrintAtCursor(MidPart(line, s.CurCol, std::max(shown, 0)), attr);
      if (wordWrapOn()) breakLines();
    } else {
      line[at(s.CurCol)] = c;
      PrintAtCursor(std::u32string_view(&c, 1), attr);
      if (wordWrapOn() && s.CurCol > s.RightMargin) breakLines();
    }
    s.CurCol = toField(s.CurCol + 1);
    bringCursorIntoView();
    s.Modified = -1;
  }
}

void Engine::backspaceKey() {
  EditState& s = st();
  if (s.CurCol > 1) {
    s.CurCol = toField(s.CurCol - 1);
    Line& line = text()[s.CurLine];
    if (typing.Mode == -1) {
      if (s.CurCol <= length(line)) line.erase(at(s.CurCol), 1);
      if (wordWrapOn()) pullUp();
    } else if (s.CurCol == length(line)) {
      line.pop_back();
    } else if (s.CurCol < length(line)) {
      line[at(s.CurCol)] = kBlank;
    }
    if (s.CurCol < s.LeftCol) {
      s.LeftCol = toField(s.LeftCol - 1);
      frame.RedrawText = true;
    } else {
      redrawRow(s.TextColor & 0xFF);
    }
  } else if (s.CurLine > 1) {
    // Join the cursor line to the end of the line above, unless that makes it too long.
    Line& above = text()[s.CurLine - 1];
    if (above.size() + text()[s.CurLine].size() > static_cast<size_t>(kLongestLine)) {
      RefuseKey();
      return;
    }
    s.CurCol = toField(length(above) + 1);
    s.LeftCol = toField(LargerInt(s.CurCol - s.WinCols + 1, s.LeftCol));
    above += text()[s.CurLine];
    if (s.CurLine <= s.LineCount) removeLine(s.CurLine);
    s.CurLine = toField(s.CurLine - 1);
    followUp();
    frame.RedrawText = true;
    if (wordWrapOn()) breakJoinedLine();
  }
  s.Modified = -1;
}

void Engine::tabKey() {
  EditState& s = st();
  const int width = s.TabWidth;
  const int stop = SmallerInt((s.CurCol + width - 1) / width * width + 1, kLastTabColumn - width);
  // Near the end of the line's room there is no stop to the right of the cursor.
  if (stop <= s.CurCol) return;
  if (wordWrapOn() && stop > s.RightMargin) return;
  Line& line = text()[s.CurLine];
  const int blanks = stop - s.CurCol;
  if (typing.Mode == -1 && s.CurCol < length(line)) {
    if (line.size() + static_cast<size_t>(blanks) > static_cast<size_t>(kLongestLine)) {
      RefuseKey();
      return;
    }
    line.insert(at(s.CurCol), static_cast<size_t>(blanks), kBlank);
    if (wordWrapOn()) breakLines();
    s.Modified = -1;
  }
  s.CurCol = toField(stop);
  if (s.LeftCol + s.WinCols - 1 < s.CurCol) {
    s.LeftCol = toField(s.LeftCol + width);
    frame.RedrawText = true;
  } else {
    redrawRow(s.TextColor & 0xFF);
  }
}

void Engine::shiftTabKey() {
  EditState& s = st();
  const int width = s.TabWidth;
  const int stop = s.CurCol >= 2 ? (s.CurCol - 2) / width * width + 1 : 1;
  Line& line = text()[s.CurLine];
  if (typing.Mode == -1 && s.CurCol <= length(line)) {
    line.erase(at(stop), static_cast<size_t>(s.CurCol - stop));
    if (wordWrapOn()) pullUp();
    s.Modified = -1;
  }
  s.CurCol = toField(stop);
  if (s.LeftCol > s.CurCol) {
    s.LeftCol = s.CurCol;
    frame.RedrawText = true;
  } else {
    redrawRow(s.TextColor & 0xFF);
  }
}

}  // namespace vorn::editor
