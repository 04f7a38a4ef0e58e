// The capture of the marked block into the paste buffer, and the block delete.

#include <utility>

#include "console/console_state.h"
#include "console/error_beep.h"
#include "console/line_arrays.h"
#include "console/strings.h"
#include "editor/engine.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr int64_t kColumnBlockLimit = 65536;      // bytes a column block may hold
constexpr int64_t kColumnCaptureReserve = 50000;  // memory a column capture leaves free
constexpr int64_t kSentenceCaptureReserve = 40000;
constexpr char kBlank = ' ';

int64_t memoryForBuffer() { return Machine().platform->memory().largestFreeBlock; }

// The characters a line really has in columns first..last.
int charactersIn(const Line& line, int first, int last) {
  // Columns 8 to 12 of a line of 10 characters give 10 - 8 + 1 = 3; a line of 5 would give -2,
  // hence the floor of 0.
  return LargerInt(SmallerInt(last, length(line)) - first + 1, 0);
}

void removeTrailingBlanks(Line& line) {
  const size_t end = line.find_last_not_of(kBlank);
  line.erase(end == Line::npos ? 0 : end + 1);
}

}  // namespace

// Marks the line as a column block one row high, so Ctrl-Y captures through captureColumnBlock. An
// empty line gives MarkRight 0 and thus a width of 0.
void Engine::markCursorLine() {
  const EditState& s = st();
  marking.MarkTop = marking.MarkBottom = s.CurLine;
  marking.MarkLeft = 1;
  marking.MarkRight = TextLength(cursorLine());
  marking.MarkColumnMode = true;
}

// Copies the marking into the edit state first, because both captures and a later deleteBlock take
// their bounds from there, not from the marking.
void Engine::captureBlock() {
  EditState& s = st();
  s.BlockStartLine = toField(marking.MarkTop);
  s.BlockStartCol = toField(marking.MarkLeft);
  s.BlockEndLine = toField(marking.MarkBottom);
  s.BlockEndCol = toField(marking.MarkRight);
  s.BlockColumnMode = toField(marking.MarkColumnMode ? -1 : 0);
  paste.ColumnBlock = marking.MarkColumnMode;
  const bool kept = paste.ColumnBlock ? captureColumnBlock() : captureSentenceBlock();
  if (!kept) refuseCapture();
}

// CapturedSize counts only characters the lines really have, while the buffer holds the full
// rectangle: 3 rows of 10 columns take 30 bytes even where the lines are shorter. The counts set
// before a refusal are wiped by refuseCapture.
bool Engine::captureColumnBlock() {
  const EditState& s = st();
  PasteBuffer& p = paste;
  p.PasteRows = s.BlockEndLine - s.BlockStartLine + 1;
  p.PasteWidth = s.BlockEndCol - s.BlockStartCol + 1;
  p.CapturedSize = 0;
  for (int line = s.BlockStartLine; line <= s.BlockEndLine; ++line) {
    p.CapturedSize += charactersIn(text()[line], s.BlockStartCol, s.BlockEndCol);
  }
  // Widened before multiplying, so that a large block cannot overflow int and slip past the limits
  // below.
  const int64_t needed = static_cast<int64_t>(p.PasteRows) * p.PasteWidth;
  if (needed + kColumnCaptureReserve > memoryForBuffer() || needed > kColumnBlockLimit) return false;
  p.ColumnRows.assign(static_cast<size_t>(needed), kBlank);
  if (needed > 0) {
    CopyLineWindow(std::as_const(text()).element(s.BlockStartLine), p.PasteRows, s.BlockStartCol,
                   p.PasteWidth, p.ColumnRows.data());
  }
  return true;
}

bool Engine::captureSentenceBlock() {
  const EditState& s = st();
  PasteBuffer& p = paste;
  const Line& first = text()[s.BlockStartLine];
  const Line& last = text()[s.BlockEndLine];
  if (s.BlockStartLine == s.BlockEndLine) {
    p.PasteFirstPart = MidPart(first, s.BlockStartCol, s.BlockEndCol - s.BlockStartCol + 1);
    p.PasteLastPart.clear();
  } else {
    p.PasteFirstPart = MidPart(first, s.BlockStartCol, length(first));
    p.PasteLastPart = LeftPart(last, s.BlockEndCol);
  }
  p.PasteRows = s.BlockEndLine - s.BlockStartLine - 1;
  p.CapturedSize = TextLength(p.PasteFirstPart) + TextLength(p.PasteLastPart);
  if (s.BlockEndLine - s.BlockStartLine + 1 > 2) {
    for (int line = s.BlockStartLine; line <= s.BlockEndLine; ++line) p.CapturedSize += length(text()[line]);
  }
  p.MiddleLines.clear();
  if (p.PasteRows <= 0) return true;

  // The bytes the lines take with a line end after each.
  const Line* middle = std::as_const(text()).element(s.BlockStartLine + 1);
  const int64_t needed = TextBytes(middle, p.PasteRows);
  if (needed + kSentenceCaptureReserve > memoryForBuffer()) {
    ErrorBeep();
    return false;
  }
  p.MiddleLines.assign(middle, middle + p.PasteRows);
  return true;
}

// The buffer is empty now, the marking is over and the key is lost.
void Engine::refuseCapture() {
  EditState& s = st();
  s.ErrorCode = kRefusedError;
  s.BlockStartLine = 0;
  releasePasteBuffer();
  marking.MarkActive = false;
  // The empty key also tells keyDuringMarking that the capture failed, so a Del does not delete
  // text that was never stored.
  key().clear();
}

// Relies on the bounds captureBlock stored, so it may run only after a capture that succeeded.
void Engine::deleteBlock() {
  EditState& s = st();
  const int startLine = s.BlockStartLine, endLine = s.BlockEndLine;
  const int startCol = s.BlockStartCol, endCol = s.BlockEndCol;
  if (s.BlockColumnMode != 0) {
    for (int n = startLine; n <= endLine; ++n) {
      Line& line = text()[n];
      // Both parts are views into the line itself, so they are copied into new lines before the
      // assignment. Columns 3 to 5 cut from "abcdefg" leave "abfg"; a line ending before the block
      // keeps its text.
      line = Line(LeftPart(line, startCol - 1)) + Line(MidPart(line, endCol + 1, length(line)));
      if (!wordWrapOn()) {
        removeTrailingBlanks(line);
      } else if (IsBlank(line) != 0) {
        line.clear();
      }
    }
  } else {
    Line& first = text()[startLine];
    const Line& last = text()[endLine];
    // Joins what precedes the block to what follows it, before the loop removes the last line.
    // With endCol 0 the whole last line is kept.
    first = Line(LeftPart(first, startCol - 1)) + Line(MidPart(last, endCol + 1, length(last)));
    recountLines();
    for (int n = startLine + 1; n <= endLine; ++n) {
      // The index stays at startLine + 1 because each removal brings the next line there.
      if (startLine + 1 <= s.LineCount) {
        removeLine(startLine + 1);
      } else {
        text()[startLine + 1].clear();
      }
    }
  }
  recountLines();
  s.CurLine = toField(startLine);
  s.CurCol = toField(startCol);
  s.TopLine = toField(SmallerInt(marking.AnchorTopLine, s.CurLine));
  s.LeftCol = toField(SmallerInt(marking.AnchorLeftCol, s.CurCol));
  if (wordWrapOn()) {
    breakLines();
    pullUp();
  }
  // Last, for a break may carry the cursor to a column left of the view it sets.
  bringCursorIntoView();
  s.Modified = -1;
  frame.RedrawText = true;
  key() = KeyRefresh;
}

void Engine::releasePasteBuffer() { paste = PasteBuffer{}; }

}  // namespace vorn::editor
