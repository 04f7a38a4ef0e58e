// Line-array edits shared by the editing keys and word wrap: removing and
// inserting whole lines, the paragraph mark, and the count of lines in use.

#include <utility>

#include "console/line_arrays.h"
#include "console/strings.h"
#include "editor/engine.h"

namespace vorn::editor {

using namespace console;

bool Engine::holdsParagraphMark(const Line& line) const {
  return !typing.ParagraphMark.empty() && FindText(1, line, typing.ParagraphMark) != 0;
}

bool Engine::isParagraphMarkAlone(const Line& line) const {
  return !typing.ParagraphMark.empty() && line == typing.ParagraphMark;
}

void Engine::removeLine(int line) {
  EditState& s = st();
  if (line < s.LineCount) RotateLinesUp(text().element(line), s.LineCount - line);
  text()[s.LineCount].clear();
  s.LineCount = toField(s.LineCount - 1);
}

void Engine::insertLineAt(int line, Line contents) {
  const int lineCount = st().LineCount;
  if (line < lineCount) {
    // The spare comes back holding the old line LineCount, which was free.
    RotateLinesDown(text().element(line), contents, lineCount - line);
  } else {
    text()[line] = std::move(contents);
  }
}

void Engine::recountLines() { st().LineCount = toField(text().lastNonEmpty()); }

}  // namespace vorn::editor
