// Pasting the paste buffer at the cursor: a column block row by row, a sentence
// block as whole lines or, with word wrap, spliced into the text and reflowed.
// A paste never pushes a line out of the text: where it would need more lines
// than the text can hold it stops there with a beep.

#include <algorithm>
#include <cstdint>

#include "console/console_state.h"
#include "console/error_beep.h"
#include "console/strings.h"
#include "editor/engine.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr int64_t kReserveBytes = 1280;  // string space a paste leaves free
constexpr char kBlank = ' ';

int64_t freeStringSpace() { return Machine().platform->memory().freeStringSpace; }

// Pads a line with blanks up to `columns` characters.
void padTo(Line& line, int columns) {
  if (length(line) < columns) line.resize(static_cast<size_t>(columns), kBlank);
}

// Moves t to the next line of a text of `capacity` lines; false at its last line.
bool nextLine(int& t, int capacity) {
  if (t + 1 > capacity) return false;
  ++t;
  return true;
}

Line withoutTrailingBlanks(std::u32string_view row) {
  const size_t end = row.find_last_not_of(kBlank);
  return Line(end == std::u32string_view::npos ? std::u32string_view{} : row.substr(0, end + 1));
}

}  // namespace

void Engine::pasteBlock() {
  EditState& s = st();
  if (s.BlockStartLine == 0 || !canEdit()) return;
  if (freeStringSpace() - kReserveBytes <= paste.CapturedSize) {
    ErrorBeep();
    s.ErrorCode = kRefusedError;
    return;
  }
  if (longestPastedLine() > kLongestLine) {
    ErrorBeep();
    s.ErrorCode = kRefusedError;
    return;
  }
  bool complete = true;
  if (paste.ColumnBlock) {
    if (paste.PasteRows == 1) {
      pasteColumnRow();
    } else {
      complete = pasteColumnRows();
    }
  } else {
    complete = wordWrapOn() ? pasteFlowing() : pasteLines();
  }
  if (!complete) ErrorBeep();
  recountLines();
  frame.RedrawText = true;
  s.Modified = -1;
}

int64_t Engine::longestPastedLine() {
  const EditState& s = st();
  const int64_t column = s.CurCol - 1;
  if (paste.ColumnBlock) {
    // A row goes after the cursor column's blanks; only a single row shifts what follows it.
    const int64_t before = paste.PasteRows == 1 ? std::max<int64_t>(length(cursorLine()), column) : column;
    return before + paste.PasteWidth + static_cast<int64_t>(typing.ParagraphMark.size());
  }
  int64_t middles = 0, longestMiddle = 0;
  for (const Line& middle : paste.MiddleLines) {
    middles += length(middle);
    longestMiddle = std::max<int64_t>(longestMiddle, length(middle));
  }
  const int64_t first = static_cast<int64_t>(length(paste.PasteFirstPart));
  const int64_t last = static_cast<int64_t>(length(paste.PasteLastPart));
  // With word wrap the block's lines may flow together with the cursor line before the reflow.
  if (wordWrapOn()) return length(cursorLine()) + first + middles + last;
  return std::max({std::max<int64_t>(s.BlockStartCol - 1, 0) + first, longestMiddle, last});
}

bool Engine::insertNewLine(int line, Line contents) {
  EditState& s = st();
  if (s.LineCount >= text().capacity()) return false;
  s.LineCount = toField(s.LineCount + 1);
  insertLineAt(line, std::move(contents));
  return true;
}

// The row goes into the cursor line before the cursor column, blanks and all.
void Engine::pasteColumnRow() {
  EditState& s = st();
  Line& line = cursorLine();
  padTo(line, s.CurCol - 1);
  line.insert(static_cast<size_t>(s.CurCol - 1), paste.ColumnRows);
  s.LineCount = toField(LargerInt(s.LineCount, s.CurLine));
  if (wordWrapOn()) {
    breakLines();
    // A break may carry the cursor to a column left of the view it sets.
    bringCursorIntoView();
  }
}

// Each row is appended to a line shorter than the cursor column; above a line
// that reaches the column it gets a new line of its own. No character of the
// text is overwritten or shifted.
bool Engine::pasteColumnRows() {
  EditState& s = st();
  const int capacity = text().capacity();
  const int width = paste.PasteWidth;
  bool complete = true;
  for (int k = 1; k <= paste.PasteRows; ++k) {
    const int t = s.CurLine + k - 1;
    if (t >= capacity) {  // rows for the last line and beyond are dropped
      complete = false;
      break;
    }
    if (freeStringSpace() < kReserveBytes) {
      ErrorBeep();
      s.ErrorCode = kRefusedError;
      break;
    }
    if (s.CurCol <= length(text()[t]) && !insertNewLine(t, Line())) {
      complete = false;
      break;
    }
    Line& line = text()[t];
    const std::u32string_view row =
        std::u32string_view(paste.ColumnRows)
            .substr(static_cast<size_t>(k - 1) * static_cast<size_t>(width), static_cast<size_t>(width));
    if (IsBlank(row) == 0) {
      padTo(line, s.CurCol - 1);
      line += withoutTrailingBlanks(row);
    }
    if (!holdsParagraphMark(line)) line += typing.ParagraphMark;
    if (!line.empty()) s.LineCount = toField(LargerInt(s.LineCount, t));
  }
  return complete;
}

// Word wrap: the block is spliced into the cursor line at the cursor, its
// middle lines follow, and the text is reflowed from the cursor line on.
bool Engine::pasteFlowing() {
  EditState& s = st();
  Line& cursor = cursorLine();
  const Line rest(MidPart(cursor, s.CurCol, length(cursor)));
  cursor = Line(LeftPart(cursor, s.CurCol - 1)) + paste.PasteFirstPart;
  int t = s.CurLine;
  bool complete = true;
  for (const Line& middle : paste.MiddleLines) {
    if (!pasteMiddleLine(middle, t)) {
      complete = false;
      break;
    }
  }
  // What followed the cursor stays in the text, also when the paste stopped short.
  text()[t] += (complete ? paste.PasteLastPart : Line()) + rest;
  recountLines();
  reflow(s.CurLine);
  return complete;
}

// A middle line of the block joins the text at line t, and t moves on to the
// line the next one joins; false when the text ran out of lines.
bool Engine::pasteMiddleLine(const Line& middle, int& t) {
  EditState& s = st();
  if (!middle.empty()) {
    text()[t] += middle;
    s.LineCount = toField(LargerInt(s.LineCount, t));
    return !holdsParagraphMark(middle) || openLineAfter(t);
  }
  // After a line that holds text the empty line and what follows it get
  // lines of their own; the text's next line is not theirs to fill.
  if (!text()[t].empty() && !openLineAfter(t)) return false;
  if (s.LineCount >= t) {
    if (!insertNewLine(t, Line())) return false;
  } else {
    text()[t].clear();
  }
  return nextLine(t, text().capacity());
}

// Moves t to the next line, a new empty one where t is inside the text; false
// when the text has no line after t or no line to spare.
bool Engine::openLineAfter(int& t) {
  return nextLine(t, text().capacity()) && (t > st().LineCount || insertNewLine(t, Line()));
}

// No word wrap: the block's lines go in as whole lines above the cursor line,
// the first one indented to the column the block started at.
bool Engine::pasteLines() {
  EditState& s = st();
  const int capacity = text().capacity();
  const int lines = paste.PasteRows + 2;
  for (int k = 1; k <= lines; ++k) {
    const int t = s.CurLine + k - 1;
    if (t > capacity) return false;
    Line contents;
    if (k == 1) {
      contents = Line(static_cast<size_t>(LargerInt(s.BlockStartCol - 1, 0)), kBlank) + paste.PasteFirstPart;
    } else if (k == lines) {
      if (s.BlockEndCol > 0) contents = paste.PasteLastPart;
    } else {
      contents = paste.MiddleLines[static_cast<size_t>(k - 2)];
    }
    if (t <= s.LineCount) {
      if (!insertNewLine(t, std::move(contents))) return false;
    } else {
      text()[t] = std::move(contents);
      if (!text()[t].empty()) s.LineCount = toField(t);
    }
  }
  return true;
}

}  // namespace vorn::editor
