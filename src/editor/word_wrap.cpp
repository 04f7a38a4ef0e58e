// Word wrap: breaking lines at the right margin, pulling words up from the
// lines below, and reflowing the whole text. A paragraph's lines end with the
// blanks they were broken at, so joining needs no separator; its last line
// ends with the paragraph mark.

#include "console/line_arrays.h"
#include "console/strings.h"
#include "editor/engine.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr char kBlank = ' ';
constexpr std::u32string_view kBlankText = U" ";

bool startsWithBlank(const Line& line) { return !line.empty() && line.front() == kBlank; }

// The first column at or after `col` that is not a blank; length + 1 when only blanks follow.
int firstNonBlankFrom(const Line& line, int col) {
  while (col <= length(line) && line[static_cast<size_t>(col - 1)] == kBlank) ++col;
  return col;
}

// The column where the part of a line too long for the margin starts: after
// the last blank up to one past the margin, with the blanks there left behind,
// or at the margin for a word longer than it; the text after a paragraph mark
// at or before that column always moves on. Past the line's end when only
// blanks follow the break.
int tailColumn(const Line& line, int margin, const Line& paragraphMark) {
  int b = FindTextBack(margin + 1, line, kBlankText);
  if (b == 0) b = margin;  // a word longer than the margin is cut before it
  const int mark = paragraphMark.empty() ? 0 : FindText(1, line, paragraphMark);
  if (mark >= 1 && mark <= margin + 1) return mark + 1;
  return firstNonBlankFrom(line, b);
}

// How much of the start of `next` fits in `room` columns at the end of the
// line above: all of it, else its words up to the last blank that fits, a run
// of blanks that begins in the last column going along with it.
int wordsThatFit(const Line& next, int room) {
  const int nextLength = length(next);
  if (nextLength <= room) return nextLength;
  if (next[static_cast<size_t>(room - 1)] == kBlank) return firstNonBlankFrom(next, room) - 1;
  return FindTextBack(room - 1, next, kBlankText);
}

}  // namespace

int Engine::breakLines() {
  EditState& s = st();
  const int margin = s.RightMargin;
  const int capacity = text().capacity();
  int k = s.CurLine;
  if (length(text()[k]) < 2 || isParagraphMarkAlone(text()[k])) return k;

  for (;;) {
    Line& line = text()[k];
    if (length(line) <= margin) return k;
    const int from = tailColumn(line, margin, typing.ParagraphMark);
    if (k + 1 > capacity) {
      s.ErrorCode = kCapacityError;
      return k;
    }
    if (from > length(line)) {  // only blanks past the margin: nothing to move
      ++k;
      continue;
    }
    Line tail = line.substr(static_cast<size_t>(from - 1));
    const bool endsParagraph = !typing.ParagraphMark.empty() && line.ends_with(typing.ParagraphMark);
    Line& next = text()[k + 1];
    if (next.empty() || startsWithBlank(next) || endsParagraph) {
      // A new line is needed; with every line in use it would push the last one out.
      if (s.LineCount >= capacity) {
        s.ErrorCode = kCapacityError;
        return k;
      }
      s.LineCount = toField(s.LineCount + 1);
      insertLineAt(k + 1, std::move(tail));
    } else {
      next.insert(0, tail);
    }
    ++k;

    if (k - 1 == s.CurLine && s.CurCol >= from) {  // the cursor was in the tail
      s.CurCol = toField(s.CurCol - from + 1);
      const int cols = LargerInt(s.WinCols, 1);  // set-up may run before a window was measured
      s.LeftCol = toField(s.CurCol / cols * cols + 1);
      s.CurLine = toField(SmallerInt(k, capacity));
      s.TopLine = toField(LargerInt(s.TopLine, s.CurLine - s.WinRows + 1));
    }
    text()[k - 1].resize(static_cast<size_t>(from - 1));
    frame.RedrawText = true;
  }
}

void Engine::breakJoinedLine() {
  breakLines();
  // A cursor carried to a column that is a multiple of the window's width would
  // stand left of the window; typing puts it right again, a join does not.
  bringCursorIntoView();
}

void Engine::pullUp() {
  EditState& s = st();
  const int margin = s.RightMargin;
  int k = s.CurLine;
  for (;;) {
    if (k >= s.LineCount) return;
    Line& line = text()[k];
    if (line.empty() || holdsParagraphMark(line)) return;
    const int room = margin - length(line) + 1;
    Line& next = text()[k + 1];
    const int nextLength = length(next);
    if (next.empty() || isParagraphMarkAlone(next) || startsWithBlank(next)) return;

    if (room > 0) {
      const int take = wordsThatFit(next, room);
      if (take > 0) {
        line += next.substr(0, static_cast<size_t>(take));
        next.erase(0, static_cast<size_t>(take));
        frame.RedrawText = true;
      }
      if (next.empty()) {
        removeLine(k + 1);
        if (k + 1 > s.LineCount) return;
      }
    }
    if (nextLength >= room) ++k;  // line k is full: go on with the next one
  }
}

void Engine::reflow(int firstLine) {
  EditState& s = st();
  const int16_t curLine = s.CurLine, curCol = s.CurCol, leftCol = s.LeftCol, topLine = s.TopLine;
  int j = LargerInt(firstLine, 1);
  while (j <= s.LineCount) {
    if (text()[j].empty()) {
      ++j;
      continue;
    }
    s.CurLine = toField(j);
    pullUp();
    j = breakLines() + 1;
  }
  s.CurLine = curLine;
  s.CurCol = curCol;
  s.LeftCol = leftCol;
  s.TopLine = topLine;
}

}  // namespace vorn::editor
