/*
 * Searches the text a line at a time, forwards or backwards, going round its end once.
 * SearchPattern answers for a single line with a 1-based column, 0 for no match; the Find
 * functions choose which lines to ask, in what order, and mark what the second round finds as
 * wrapped. No state is kept between calls, so the position passed in alone decides where a search
 * resumes.
 */
#include "editor/text_search.h"

#include <algorithm>
#include <climits>

#include "pc/letter_case.h"

namespace vorn::editor {

namespace {

constexpr TextPosition kTextStart{1, 1};

// The position just past the last line searched.
TextPosition textEnd(int lastLine) { return {lastLine + 1, 1}; }

}  // namespace

bool HoldsCapital(const Line& text) {
  return std::any_of(text.begin(), text.end(), [](char32_t c) { return pc::SmallLetterOf(c) != c; });
}

SearchPattern::SearchPattern(const Line& text) : text_(text), caseSensitive_(HoldsCapital(text)) {
  if (!caseSensitive_) {
    for (char32_t& c : text_) c = pc::FoldedCase(c);
  }
}

// The line's character comes first, as std::search and std::find_end pass it. Only that side is
// folded here, because the constructor has already folded the text.
bool SearchPattern::sameChar(char32_t inLine, char32_t inText) const {
  return (caseSensitive_ ? inLine : pc::FoldedCase(inLine)) == inText;
}

LineMatch SearchPattern::firstIn(const Line& line, int from) const {
  // An empty text would match everywhere, and a start well past the line's end would put the
  // iterator out of range.
  if (text_.empty() || from > length(line)) return {};
  const auto begin = line.begin() + std::max(from, 1) - 1;
  const auto equal = [this](char32_t a, char32_t b) { return sameChar(a, b); };
  const auto at = std::search(begin, line.end(), text_.begin(), text_.end(), equal);
  if (at == line.end()) return {};
  return {static_cast<int>(at - line.begin()) + 1, length(text_)};
}

LineMatch SearchPattern::lastIn(const Line& line, int before) const {
  if (text_.empty() || before <= 1) return {};
  // A match starting at column before - 1 ends at before - 2 + the text's length.
  const int64_t reach =
      std::min<int64_t>(static_cast<int64_t>(line.size()), int64_t{before} - 2 + length(text_));
  // For a text of 3 characters and `before` 5, reach is 6: the last start allowed is column 4,
  // covering 4 to 6. The sum is 64-bit because FindPrevious passes INT_MAX.
  const auto end = line.begin() + reach;
  const auto equal = [this](char32_t a, char32_t b) { return sameChar(a, b); };
  const auto at = std::find_end(line.begin(), end, text_.begin(), text_.end(), equal);
  if (at == end) return {};
  return {static_cast<int>(at - line.begin()) + 1, length(text_)};
}

TextMatch FindBetween(const TextLines& text, int lastLine, TextPosition from, TextPosition end,
                      const SearchPattern& pattern) {
  const int stopLine = std::min(end.line, lastLine);
  for (int n = std::max(from.line, 1); n <= stopLine; ++n) {
    const LineMatch m = pattern.firstIn(text[n], n == from.line ? from.col : 1);
    if (m.col == 0) continue;
    // The first match on the end line already starts too late, so no later one can count.
    if (n == end.line && m.col >= end.col) return {};
    return {n, m.col, m.length, false};
  }
  return {};
}

TextMatch FindNext(const TextLines& text, int lastLine, TextPosition from, const SearchPattern& pattern) {
  // One column on skips the match at `from` but keeps one overlapping it: in "aaa", "aa" at column
  // 1 is followed by column 2.
  const TextPosition after{from.line, from.col + 1};
  if (TextMatch m = FindBetween(text, lastLine, after, textEnd(lastLine), pattern); m.found()) return m;
  TextMatch m = FindBetween(text, lastLine, kTextStart, after, pattern);
  m.wrapped = m.found();
  return m;
}

TextMatch FindPrevious(const TextLines& text, int lastLine, TextPosition from, const SearchPattern& pattern) {
  // Before `from` on its own line and the lines above, then from the text's end down to it.
  for (int pass = 0; pass < 2; ++pass) {
    const int top = pass == 0 ? 1 : from.line;
    const int bottom = pass == 0 ? std::min(from.line, lastLine) : lastLine;
    for (int n = bottom; n >= std::max(top, 1); --n) {
      const bool fromLine = n == from.line;
      const LineMatch m =
          pass == 0 && fromLine ? pattern.lastIn(text[n], from.col) : pattern.lastIn(text[n], INT_MAX);
      if (m.col == 0) continue;
      // This is the line's last match, so none starts at or after from.col.
      if (pass == 1 && fromLine && m.col < from.col) continue;  // seen in the first round
      return {n, m.col, m.length, pass == 1};
    }
  }
  return {};
}

}  // namespace vorn::editor
