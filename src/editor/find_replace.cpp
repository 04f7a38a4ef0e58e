// Find (Ctrl-F), find again forward (Ctrl-L) and back (Ctrl-K), and replace
// (Ctrl-E): the questions on the status row, the match shown as a marked
// stream block that the next key ends without a capture, and the
// replacements of one command all made within one pass, so that one undo
// takes them back together.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_state.h"
#include "console/error_beep.h"
#include "console/keyboard_mouse.h"
#include "console/strings.h"
#include "editor/engine.h"
#include "editor/text_search.h"
#include "pc/cp437.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr std::string_view kFindPrompt = "Find: ";
constexpr std::string_view kReplacePrompt = "Replace with: ";
constexpr std::string_view kReplaceQuestion = "Replace? (Y/N/A/Esc) ";
constexpr std::string_view kReplaceAnswers = "YNA";
constexpr int kYes = 'Y', kNo = 'N', kAll = 'A';
constexpr std::string_view kWrapped = "Search wrapped";
constexpr std::string_view kNotFound = "Not found";
constexpr int64_t kReserveBytes = 1280;  // string space the editor keeps free

// What a replace did, for the note at its end.
struct ReplaceCount {
  int offered = 0;   // matches found
  int replaced = 0;  // matches replaced
  int refused = 0;   // replacements refused: the line would grow too long, or memory is short
};

// How far a replace has come round the text: from the cursor to the end of
// the text, then from its start back to the cursor, the part searched next
// from `from` to `end`.
class ReplaceRound {
 public:
  ReplaceRound(TextPosition start, int lineCount) : start_(start), from_(start), end_{lineCount + 1, 1} {}
  const TextPosition& from() const { return from_; }
  const TextPosition& end() const { return end_; }
  // On from the text's start; false when the replace has gone round already.
  bool goRound() {
    if (wrapped_) return false;
    wrapped_ = true;
    from_ = {1, 1};
    end_ = start_;
    return true;
  }
  // After going round, a match across the starting point may hold text replaced before.
  bool reachesReplaced(const TextMatch& m) const {
    return wrapped_ && startLineChanged_ && m.line == end_.line && m.col + m.length > end_.col;
  }
  // The match stays: the search goes on after its first character.
  void skip(const TextMatch& m) { from_ = {m.line, m.col + 1}; }
  // The match became `replacementLength` characters: the search goes on after
  // them, and the starting point moves with its text.
  void replaced(const TextMatch& m, int replacementLength) {
    if (!wrapped_ && m.line == start_.line) startLineChanged_ = true;
    if (wrapped_ && m.line == end_.line) end_.col += replacementLength - m.length;
    from_ = {m.line, m.col + replacementLength};
  }

 private:
  TextPosition start_, from_, end_;
  bool wrapped_ = false;
  bool startLineChanged_ = false;  // a replacement at or after the start on its line, before going round
};

// A line may grow by `growth` characters: it stays within the longest line,
// and the growth within the string space left.
bool lineCanGrow(const Line& line, int growth, int64_t room) {
  return growth <= 0 || (length(line) + growth <= kMaxLineLength && growth <= room);
}

std::string countNote(const ReplaceCount& count) {
  std::string note = IntToText(count.replaced) + " replaced";
  if (count.refused > 0) note += ", " + IntToText(count.refused) + " skipped (line too long or no room)";
  return note;
}

}  // namespace

void Engine::findKey() {
  const std::optional<Line> wanted = askFindText();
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
  marking.FoundMatch = true;
  if (m.wrapped) search.Note.Show(kWrapped);
}

// The cursor on the match's first character, the anchor on its last: shown
// as a one-line stream block, which a Shift move extends as any marking.
void Engine::markMatch(const TextMatch& m) {
  EditState& s = st();
  const int lastCol = m.col + m.length - 1;
  s.CurLine = toField(m.line);
  s.CurCol = toField(m.col);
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
    s.LeftCol = toField(SmallerInt(whole, firstCol));
  }
  if (line < s.TopLine || line >= s.TopLine + s.WinRows) {
    const int lastTop = LargerInt(1, text().capacity() - s.WinRows + 1);
    s.TopLine = toField(std::clamp(line - s.WinRows / 2, 1, lastTop));
  }
  if (s.TopLine != top || s.LeftCol != left) frame.RedrawText = true;
}

// A character that a byte text cannot hold is refused as typing it is: such
// a text matches none, and no replacement puts one in.
std::optional<Line> Engine::askFindText() {
  return AskLine({.prompt = kFindPrompt, .offered = search.LastSearch, .anyCharacter = typing.AnyCharacter});
}

bool Engine::textCanHold(char32_t character) const {
  if (!pc::HasByte(character)) return typing.AnyCharacter;
  return pc::ByteOfCharacter(character) <= typing.HighestTypable;
}

void Engine::replaceKey() {
  const std::optional<Line> wanted = askFindText();
  if (!wanted || wanted->empty()) return;
  search.LastSearch = *wanted;
  const std::optional<Line> with = AskLine(
      {.prompt = kReplacePrompt, .offered = search.LastReplacement, .anyCharacter = typing.AnyCharacter});
  if (!with) return;
  search.LastReplacement = *with;
  // A character the text's file encoding cannot hold is refused, as typing it is.
  if (!std::all_of(with->begin(), with->end(), [this](char32_t c) { return textCanHold(c); })) {
    ErrorBeep();
    return;
  }
  replaceMatches(SearchPattern(*wanted), *with);
}

// From the cursor to the end of the text, then from its start back to the
// cursor. A match is searched for after the text that replaced the one before,
// so a replacement is never searched itself.
void Engine::replaceMatches(const SearchPattern& pattern, const Line& replacement) {
  EditState& s = st();
  ReplaceRound round({s.CurLine, s.CurCol}, s.LineCount);
  bool all = false;
  int firstChanged = 0;  // the first line a replacement changed, 0 for none
  TextMatch last;        // the match handled last: the cursor ends on it
  ReplaceCount count;
  int64_t room = Machine().platform->memory().freeStringSpace - kReserveBytes;

  for (;;) {
    const TextMatch m = FindBetween(text(), s.LineCount, round.from(), round.end(), pattern);
    if (!m.found() || round.reachesReplaced(m)) {
      if (round.goRound()) continue;
      break;
    }
    ++count.offered;
    last = m;
    const int answer = all ? kYes : askToReplace(m);
    if (answer == kKeyEscape) break;
    all = all || answer == kAll;
    if (answer == kNo) {
      round.skip(m);
      continue;
    }
    Line& line = text()[m.line];
    const int growth = length(replacement) - m.length;
    if (!lineCanGrow(line, growth, room)) {
      ++count.refused;
      if (!all) ErrorBeep();
      round.skip(m);
      continue;
    }
    line.replace(static_cast<size_t>(m.col - 1), static_cast<size_t>(m.length), replacement);
    room -= std::max(growth, 0);
    ++count.replaced;
    frame.RedrawText = true;
    firstChanged = firstChanged == 0 ? m.line : SmallerInt(firstChanged, m.line);
    round.replaced(m, length(replacement));
  }

  endReplace(last, firstChanged);
  // The refusals of "all" beep once, not once each.
  if (all && count.refused > 0) ErrorBeep();
  search.Note.Show(count.offered == 0 ? std::string(kNotFound) : countNote(count));
}

int Engine::askToReplace(const TextMatch& m) {
  markMatch(m);
  displayUpkeep();
  updateHighlight();
  return AskChoice(kReplaceQuestion, kReplaceAnswers);
}

void Engine::endReplace(const TextMatch& last, int firstChanged) {
  EditState& s = st();
  // The match shown last is no block to capture.
  marking.MarkActive = false;
  if (last.found()) {
    s.CurLine = toField(last.line);
    s.CurCol = toField(last.col);
  }
  if (firstChanged > 0) {
    s.Modified = -1;
    // A line before the first change may take up words of it.
    if (wordWrapOn()) reflow(firstChanged - 1);
    recountLines();
  }
  placeViewOn(s.CurLine, s.CurCol, s.CurCol);
}

}  // namespace vorn::editor
