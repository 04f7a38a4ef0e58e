#pragma once
// Finding text in the lines. Matching is by characters, over the whole of
// every line; a match never spans a line end.

#include "editor/text_lines.h"

namespace vorn::editor {

// A place in the text: line and column, both from 1.
struct TextPosition {
  int line = 0;
  int col = 0;
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// Where a search found its text.
struct TextMatch {
  int line = 0;          // 0: nothing found
  int col = 0;           // the first column of the match
  int length = 0;        // the characters it covers
  bool wrapped = false;  // the search went round the end (or the start) of the text to find it
  bool found() const { return line != 0; }
  friend bool operator==(const TextMatch&, const TextMatch&) = default;
};

// One match within a line: its first column and length; col 0 when none.
struct LineMatch {
  int col = 0;
  int length = 0;
};

// What a search looks for: plain text, without regard to case unless the
// text holds a capital letter. Everything that decides what matches is
// here, so another kind of pattern (a regular expression) takes its place
// behind the same two questions.
class SearchPattern {
 public:
  explicit SearchPattern(const Line& text);

  bool empty() const { return text_.empty(); }
  bool caseSensitive() const { return caseSensitive_; }
  // The first match in `line` that starts at column `from` or later.
  LineMatch firstIn(const Line& line, int from) const;
  // The last match in `line` that starts before column `before`.
  LineMatch lastIn(const Line& line, int before) const;

 private:
  bool sameChar(char32_t inLine, char32_t inText) const;
  Line text_;  // as typed, each letter folded to the form all its cases share when the search ignores case
  bool caseSensitive_ = false;
};

// The text holds a capital letter of any script: the search is then case-sensitive.
bool HoldsCapital(const Line& text);

// The first match that starts at or after `from` and before `end`, in lines
// 1 .. `lastLine`; no wrapping.
TextMatch FindBetween(const TextLines& text, int lastLine, TextPosition from, TextPosition end,
                      const SearchPattern& pattern);
// The first match after the position `from`, going round from the text's
// start once (the match at `from` itself comes last).
TextMatch FindNext(const TextLines& text, int lastLine, TextPosition from, const SearchPattern& pattern);
// The last match that starts before `from`, going round from the text's end once.
TextMatch FindPrevious(const TextLines& text, int lastLine, TextPosition from, const SearchPattern& pattern);

}  // namespace vorn::editor
