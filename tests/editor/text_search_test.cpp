// Finding text in the lines: forward with one wrap, backward, smart case and
// the edges of lines.

#include "editor/text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn::editor {
namespace {

// Lines past the given ones stay empty up to the capacity, so a test's text ends well before its
// array does. The list must not hold more lines than the capacity.
TextLines linesOf(const std::vector<std::string>& lines, int capacity = 20) {
  TextLines text(capacity);
  // Text lines count from 1 while the vector counts from 0: lines[0] becomes text[1].
  for (size_t i = 0; i < lines.size(); ++i) text[static_cast<int>(i) + 1] = lines[i];
  return text;
}

// Walks down from the end of the array, so the bound handed to the searches does not rest on the
// text's own line count. Empty lines between filled ones stay inside the bound; a text with
// nothing in it gives 0.
int lastLineOf(const TextLines& text) {
  int last = text.capacity();
  while (last > 0 && text[last].empty()) --last;
  return last;
}

struct SearchCase {
  const char* name;
  std::vector<std::string> lines;
  std::string wanted;
  TextPosition from;
  // Written as line, column, length and whether the search went round an end of the text; {} means
  // no match. A match starting at the cursor itself counts last: in "aaaa" from column 1, "aa" is
  // next found at column 2.
  TextMatch next;      // FindNext from `from`
  // The flag is set here when the search passed the start of the text and went on from its end: in
  // "aaaa" from column 1 nothing lies before, so the match is the last one, at column 3.
  TextMatch previous;  // FindPrevious from `from`
};

TEST(TextSearch, NextAndPreviousGoRoundTheTextOnce) {
  // The 252 dots put the match at column 253, so its three characters fill columns 253 to 255.
  const std::string longLine = std::string(252, '.') + "end";  // 255 characters
  const SearchCase cases[] = {
      {"the next line", {"one", "two one", "three"}, "one", {1, 1}, {2, 5, 3, false}, {2, 5, 3, true}},
      {"later on the cursor line", {"ab ab ab"}, "ab", {1, 4}, {1, 7, 2, false}, {1, 1, 2, false}},
      {"round the end to the start",
       {"find me", "nothing", "here"},
       "find",
       {2, 3},
       {1, 1, 4, true},
       {1, 1, 4, false}},
      {"the match at the cursor comes last", {"only once"}, "once", {1, 6}, {1, 6, 4, true}, {1, 6, 4, true}},
      {"not found", {"alpha", "beta"}, "gamma", {1, 1}, {}, {}},
      {"a match ending in column 255", {"x", longLine}, "end", {1, 1}, {2, 253, 3, false}, {2, 253, 3, true}},
      {"a cursor below the text", {"aa", "bb"}, "bb", {9, 1}, {2, 1, 2, true}, {2, 1, 2, false}},
      {"a cursor past the line's end", {"abc", "abc"}, "abc", {1, 10}, {2, 1, 3, false}, {1, 1, 3, false}},
      {"overlapping matches one column apart", {"aaaa"}, "aa", {1, 1}, {1, 2, 2, false}, {1, 3, 2, true}},
  };
  for (const SearchCase& c : cases) {
    const TextLines text = linesOf(c.lines);
    const SearchPattern pattern(c.wanted);
    EXPECT_EQ(FindNext(text, lastLineOf(text), c.from, pattern), c.next) << c.name;
    EXPECT_EQ(FindPrevious(text, lastLineOf(text), c.from, pattern), c.previous) << c.name;
  }
}

TEST(TextSearch, SmallLettersFindBothCasesACapitalOnlyItself) {
  struct CaseCase {
    const char* name;
    std::string line, wanted;
    // Columns count from 1, which leaves 0 free for no match. In "hello world, World" the capital
    // W passes over column 7 and matches at 14.
    int col;  // of the first match, 0 for none
  };
  const CaseCase cases[] = {
      {"small letters find capitals", "Hello World", "world", 7},
      {"a capital makes the search exact", "hello world, World", "World", 14},
      {"a capital is not found in small letters", "hello world", "World", 0},
      {"digits and signs hold no capital", "A-1 B-2", "b-2", 5},
      {"code page 437's own pairs: \x8E finds \x84", "k\x84se", "K\x8E", 0},
      {"and \x84 finds \x8E", "K\x8ESE", "k\x84se", 1},
      {"letters without a capital stay as they are", "\x85 la", "\x85", 1},
  };
  for (const CaseCase& c : cases) {
    const SearchPattern pattern(c.wanted);
    // The table holds no expected value here; this checks that the pattern and HoldsCapital agree.
    // The columns show whether the choice of case was right.
    EXPECT_EQ(pattern.caseSensitive(), HoldsCapital(c.wanted)) << c.name;
    EXPECT_EQ(pattern.firstIn(c.line, 1).col, c.col) << c.name;
  }
}

// Smart case holds for the letters of every script: a text without capitals
// finds any case, a capital makes the search exact.
TEST(TextSearch, CaseIsIgnoredInEveryScriptUnlessTheTextHoldsACapital) {
  struct ScriptCase {
    const char* name;
    Line line, wanted;
    // Counted in characters, not in encoded bytes: "привет ПРИВЕТ " is 14 characters, so "Привет"
    // starts at 15.
    int col;  // of the first match, 0 for none
    bool caseSensitive;
  };
  // clang-format off
  const ScriptCase cases[] = {
      {"Latin with accents: small finds capitals", U"ÉTÉ à Paris", U"été", 1, false},
      {"Latin with accents: a capital is exact", U"ÉTÉ été Été", U"Été", 9, true},
      {"Latin with accents: capitals are not found in small letters", U"été", U"ÉTÉ", 0, true},
      {"Czech", U"Na ŘECE", U"řece", 4, false},
      {"Greek", U"Η ΣΟΦΙΑ", U"σοφια", 3, false},
      {"Greek: a final sigma finds its capital", U"ΟΔΟΣ", U"οδος", 1, false},
      {"Greek: a capital is exact", U"σοφία Σοφία", U"Σοφία", 7, true},
      {"Cyrillic: small finds the capital", U"Привет, мир", U"привет", 1, false},
      {"Cyrillic: small finds all capitals", U"СКАЖИ ПРИВЕТ", U"привет", 7, false},
      {"Cyrillic: a capital is exact", U"привет ПРИВЕТ Привет", U"Привет", 15, true},
      {"CJK has no case and makes no search exact", U"中文 ABC", U"中文 abc", 1, false},
      {"CJK finds only itself", U"日本 中文", U"中文", 4, false},
  };
  // clang-format on
  for (const ScriptCase& c : cases) {
    const SearchPattern pattern(c.wanted);
    EXPECT_EQ(pattern.caseSensitive(), c.caseSensitive) << c.name;
    // Both are held to the table's value, so they cannot agree on a wrong answer unnoticed.
    EXPECT_EQ(HoldsCapital(c.wanted), c.caseSensitive) << c.name;
    EXPECT_EQ(pattern.firstIn(c.line, 1).col, c.col) << c.name;
  }
}

// The end position limits where a match may start, not where it may finish.
TEST(TextSearch, FindBetweenStopsAtItsEnd) {
  const TextLines text = linesOf({"cat cat", "cat"});
  const SearchPattern pattern("cat");
  // The match covers columns 5 to 7 and so runs past the end at column 6, but it starts before it.
  EXPECT_EQ(FindBetween(text, 2, {1, 2}, {1, 6}, pattern), (TextMatch{1, 5, 3, false}));
  EXPECT_FALSE(FindBetween(text, 2, {1, 2}, {1, 5}, pattern).found()) << "a match must start before the end";
  EXPECT_EQ(FindBetween(text, 2, {1, 6}, {3, 1}, pattern), (TextMatch{2, 1, 3, false}));
  EXPECT_FALSE(FindBetween(text, 1, {1, 6}, {3, 1}, pattern).found())
      << "lines after the last are not searched";
}

// An empty string would otherwise fit at any column, giving a match of length 0. Both directions
// are tried, the backward one with text before the cursor.
TEST(TextSearch, AnEmptyPatternFindsNothing) {
  const TextLines text = linesOf({"anything"});
  EXPECT_FALSE(FindNext(text, 1, {1, 1}, SearchPattern("")).found());
  EXPECT_FALSE(FindPrevious(text, 1, {1, 5}, SearchPattern("")).found());
}

}  // namespace
}  // namespace vorn::editor
