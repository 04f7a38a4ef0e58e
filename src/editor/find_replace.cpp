// Find (Ctrl-F), find again forward (Ctrl-L) and back (Ctrl-K): the question
// on the status row and the match shown as a marked stream block.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "console/strings.h"
#include "editor/engine.h"
#include "editor/text_search.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr std::string_view kFindPrompt = "Find: ";
constexpr std::string_view kWrapped = "Search wrapped";
constexpr std::string_view kNotFound = "Not found";

}  // namespace

void Engine::findKey() {
  const std::optional<std::string> wanted = AskLine(kFindPrompt, search.LastSearch);
  if (!wanted || wanted->empty()) return;
  search.LastSearch = *wanted;
  findAgain(true);
}

void Engine::findAgain(bool forward) {
  if (search.LastSearch.empty()) {
    findKey();
    return;
  }
  const EditState& s = st();
  const SearchPattern pattern(search.LastSearch);
  const TextPosition cursor{s.CurLine, s.CurCol};
  const TextMatch m = forward ? FindNext(text(), s.LineCount, cursor, pattern)
                              : FindPrevious(text(), s.LineCount, cursor, pattern);
  if (!m.found()) {
    search.Note.Show(kNotFound);
    return;
  }
  markMatch(m);
  if (m.wrapped) search.Note.Show(kWrapped);
}

// The cursor on the match's first character, the anchor on its last: a
// one-line stream block, which the next key captures (and Del deletes) as
// any marked block.
void Engine::markMatch(const TextMatch& m) {
  EditState& s = st();
  const int lastCol = m.col + m.length - 1;
  s.CurLine = static_cast<int16_t>(m.line);
  s.CurCol = static_cast<int16_t>(m.col);
  placeViewOn(m.line, m.col, lastCol);
  setMarkAnchor();
  marking.AnchorCol = lastCol;
  marking.MarkActive = true;
  marking.FirstMovePending = false;
  marking.MarkColumnMode = false;
  s.HighlightShown = -1;
  computeMarkBounds();
}

void Engine::placeViewOn(int line, int firstCol, int lastCol) {
  EditState& s = st();
  const int16_t top = s.TopLine, left = s.LeftCol;
  if (firstCol < s.LeftCol || lastCol >= s.LeftCol + s.WinCols) {
    // As much as can be seen left of the columns while they stay whole; their
    // start where they are wider than the window.
    const int whole = LargerInt(1, lastCol - s.WinCols + 1);
    s.LeftCol = static_cast<int16_t>(SmallerInt(whole, firstCol));
  }
  if (line < s.TopLine || line >= s.TopLine + s.WinRows) {
    const int lastTop = LargerInt(1, text().capacity() - s.WinRows + 1);
    s.TopLine = static_cast<int16_t>(std::clamp(line - s.WinRows / 2, 1, lastTop));
  }
  if (s.TopLine != top || s.LeftCol != left) frame.RedrawText = true;
}

}  // namespace vorn::editor
