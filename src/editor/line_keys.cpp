// Keys that split, join, delete and insert whole lines: Enter, Del, Ctrl-Y and Ctrl-N.

#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/strings.h"
#include "editor/engine.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr int kHighlightTicks = 1;  // how long a deleted line stays highlighted
constexpr char kBlank = ' ';

}  // namespace

void Engine::enterKey() {
  EditState& s = st();
  const int capacity = text().capacity();
  // No line left for a line end: a beep, and a paste stops here rather than
  // run its lines together.
  if (capacity <= s.CurLine || (typing.Mode == -1 && capacity <= s.LineCount)) RefuseKey();
  if (capacity <= s.CurLine) return;
  Line& line = text()[s.CurLine];
  // A pasted line end starts the next line as it was copied, with no indentation added.
  const int indentCol = KeyPasted() != 0 ? 1 : LeadingBlanks(line) + 1;
  if (typing.Mode == -1 && capacity > s.LineCount) {
    s.LineCount = toField(s.LineCount + 1);
    Line newLine(static_cast<size_t>(SmallerInt(indentCol, s.CurCol) - 1), kBlank);
    newLine += MidPart(line, s.CurCol, length(line));
    line = Line(LeftPart(line, s.CurCol - 1)) + typing.ParagraphMark;
    insertLineAt(s.CurLine + 1, std::move(newLine));
    s.Modified = -1;
  }
  // With no indentation and an empty line the column stays; a paste goes on from the line's start.
  if (indentCol > 1 || !text()[s.CurLine].empty() || KeyPasted() != 0) s.CurCol = toField(indentCol);
  s.CurLine = toField(SmallerInt(s.CurLine + 1, capacity));
  bringCursorIntoView();
  if (wordWrapOn()) pullUp();
  frame.RedrawText = true;
}

void Engine::deleteKey() {
  EditState& s = st();
  Line& line = text()[s.CurLine];
  if (s.CurCol > length(line) && text().capacity() > s.CurLine) {
    // A join that would make the line too long is refused, the text as it was.
    const Line& next = text()[s.CurLine + 1];
    const size_t firstText = next.find_first_not_of(kBlank);
    const size_t joined = firstText == Line::npos ? 0 : next.size() - firstText;
    if (static_cast<size_t>(s.CurCol - 1) + joined > static_cast<size_t>(kLongestLine)) {
      RefuseKey();
      return;
    }
  }
  // A cursor beyond the end first gets the line padded up to just before it.
  if (s.CurCol > length(line)) line.resize(static_cast<size_t>(s.CurCol - 1), kBlank);
  if (s.CurCol > length(line)) {
    if (text().capacity() > s.CurLine) {
      const Line& next = text()[s.CurLine + 1];
      const size_t firstText = next.find_first_not_of(kBlank);
      if (firstText != Line::npos) line += next.substr(firstText);
      if (s.CurLine < s.LineCount) removeLine(s.CurLine + 1);
    }
    frame.RedrawText = true;
    if (wordWrapOn()) breakJoinedLine();
  } else {
    line.erase(static_cast<size_t>(s.CurCol - 1), 1);
    redrawRow(kKeepAttr);
  }
  if (wordWrapOn()) pullUp();
  s.Modified = -1;
}

void Engine::deleteLine() {
  EditState& s = st();
  if (s.CurLine > s.LineCount) return;
  const int row = s.WinTop - s.TopLine + s.CurLine;
  SetBoxColor(row, s.WinLeft, row, s.WinLeft + s.WinCols - 1, colors.TaggedItem);
  removeLine(s.CurLine);
  WaitTicks(kHighlightTicks);
  frame.RedrawText = true;
  s.Modified = -1;
}

void Engine::insertLine() {
  EditState& s = st();
  if (s.CurLine > s.LineCount) return;
  if (text().capacity() <= s.LineCount) {
    RefuseKey();
    return;
  }
  s.LineCount = toField(s.LineCount + 1);
  insertLineAt(s.CurLine, Line());
  frame.RedrawText = true;
  s.Modified = -1;
}

}  // namespace vorn::editor
