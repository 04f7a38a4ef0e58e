// Replace (Ctrl-E): the two questions, the answers Y, N, A and Escape for
// each match, the refusals, the note at the end and the one undo step.

#include <string>
#include <vector>

#include "find_fixture.h"

namespace vorn::editor {
namespace {

using Lines = std::vector<std::string>;

class ReplaceTest : public FindFixture {
 protected:
  // Ctrl-E from the cursor: the search text, the replacement, then one key per match asked about.
  void replace(const std::string& wanted, const std::string& with, const std::string& answers) {
    std::vector<Stroke> keys = Answer(wanted) + Answer(with);
    for (char a : answers) keys.push_back(a == 27 ? kEscapeKey : Char(a));
    command(kCtrlE, keys);
  }
};

TEST_F(ReplaceTest, EachMatchIsAnsweredYesNoAllOrEscape) {
  const Lines cats = {"cat cat", "cat", "dog cat"};
  const struct {
    const char* name;
    int line, col;  // the cursor when Ctrl-E is pressed
    std::string wanted, with, answers;
    Lines result;
    std::string note;
    int endLine, endCol;  // the cursor afterwards: on the match handled last
  } cases[] = {
      {"yes, no, yes, yes", 1, 1, "cat", "cow", "ynyy", {"cow cat", "cow", "dog cow"}, "3 replaced", 3, 5},
      {"all at the first", 1, 1, "cat", "cow", "a", {"cow cow", "cow", "dog cow"}, "4 replaced", 3, 5},
      {"no, then all", 1, 1, "cat", "cow", "NA", {"cat cow", "cow", "dog cow"}, "3 replaced", 3, 5},
      {"Escape stops", 1, 1, "cat", "cow", "y\x1b", {"cow cat", "cat", "dog cat"}, "1 replaced", 1, 5},
      {"from the cursor round the end",
       2,
       1,
       "cat",
       "cow",
       "yyyn",
       {"cow cat", "cow", "dog cow"},
       "3 replaced",
       1,
       5},
      {"a match across the cursor comes last",
       1,
       6,
       "cat",
       "cow",
       "yyyy",
       {"cow cow", "cow", "dog cow"},
       "4 replaced",
       1,
       5},
      {"nothing to replace", 1, 1, "cow", "cat", "", cats, "Not found", 1, 1},
      {"a replacement is not searched again",
       1,
       1,
       "cat",
       "a cat",
       "a",
       {"a cat a cat", "a cat", "dog a cat"},
       "4 replaced",
       3,
       5},
      {"an empty replacement deletes", 1, 1, "cat", "", "a", {" ", "", "dog "}, "4 replaced", 3, 5},
      {"by characters, case ignored", 1, 1, "CaT", "x", "a", cats, "Not found", 1, 1},
      {"part of a word", 1, 1, "at", "og", "a", {"cog cog", "cog", "dog cog"}, "4 replaced", 3, 6},
  };
  for (const auto& c : cases) {
    open(cats);
    at(c.line, c.col);
    replace(c.wanted, c.with, c.answers);
    EXPECT_EQ(lines(), c.result) << c.name;
    EXPECT_EQ(note(), c.note) << c.name;
    EXPECT_EQ(state.CurLine, c.endLine) << c.name;
    EXPECT_EQ(state.CurCol, c.endCol) << c.name;
    EXPECT_FALSE(engine.markingActive()) << c.name;
    EXPECT_EQ(headless.pending(), 0u) << c.name << ": every answer was asked for";
  }
}

// After going round, a match that runs across the starting point into text
// replaced before is no match: a replacement is never searched itself.
TEST_F(ReplaceTest, AMatchAcrossTheCursorIntoAReplacementIsNotOffered) {
  open({"aaa"});
  at(1, 2);
  replace("aa", "a", "y");
  EXPECT_EQ(lines(), (Lines{"aa"}));
  EXPECT_EQ(note(), "1 replaced");
  EXPECT_EQ(headless.pending(), 0u);
}

TEST_F(ReplaceTest, TheQuestionsAndEachMatchMarkedWhileAsked) {
  open({"one fish", "two fish"});
  std::vector<std::vector<TaggedRun>> marked;
  headless.onPoll = [&] {
    questions.push_back(statusRow());
    if (statusRow().starts_with("Replace?")) marked.push_back(taggedRuns());
  };
  replace("fish", "cat", "nn");
  EXPECT_EQ(answered("Find:"), "Find: fish");
  EXPECT_EQ(answered("Replace with:"), "Replace with: cat");
  EXPECT_EQ(asked("Replace?"), "Replace? (Y/N/A/Esc)");
  ASSERT_FALSE(marked.empty());
  EXPECT_EQ(marked.front(), (std::vector<TaggedRun>{{1, 5, 8}}));
  EXPECT_EQ(marked.back(), (std::vector<TaggedRun>{{2, 5, 8}}));
  EXPECT_EQ(note(), "0 replaced");
  EXPECT_TRUE(nothingTagged());

  // The next replace offers both texts again.
  replace("", "", "\x1b");
  EXPECT_EQ(asked("Find:"), "Find: fish");
  EXPECT_EQ(asked("Replace with:"), "Replace with: cat");
}

TEST_F(ReplaceTest, AKeyThatIsNoAnswerBeepsAndAPasteNeverAnswers) {
  open({"ab ab"});
  headless.key(static_cast<uint8_t>(kCtrlE), 0);
  for (const Stroke& s : Answer("ab") + Answer("x")) headless.key(s.ch, s.scan);
  headless.type("q");
  headless.paste("y");
  headless.type("n");
  headless.type("y");
  call(key, 3);
  settle();
  EXPECT_EQ(lines(), (Lines{"ab x"}));
  EXPECT_EQ(headless.bells, 2) << "one for q, one for the paste";
}

// Line 1 would grow past the 256 characters a line may hold.
TEST_F(ReplaceTest, AReplacementPastTheLineLimitIsSkippedWithTheBeep) {
  const std::string full = std::string(252, '.') + "ab";  // 254 characters
  const struct {
    const char* name;
    std::string with, answers;
    Lines result;
    std::string note;
    int bells;
  } cases[] = {
      {"two more fit", "wxyz", "yy", {std::string(252, '.') + "wxyz", "wxyz"}, "2 replaced", 0},
      {"three more do not",
       "wxyzq",
       "yy",
       {full, "wxyzq"},
       "1 replaced, 1 skipped (line too long or no room)",
       1},
      {"all: one beep at the end",
       "wxyzq",
       "a",
       {full, "wxyzq"},
       "1 replaced, 1 skipped (line too long or no room)",
       1},
  };
  for (const auto& c : cases) {
    open({full, "ab"});
    headless.bells = 0;
    replace("ab", c.with, c.answers);
    EXPECT_EQ(lines(), c.result) << c.name;
    EXPECT_EQ(note(), c.note) << c.name;
    EXPECT_EQ(headless.bells, c.bells) << c.name;
  }
}

TEST_F(ReplaceTest, AReplacementThatMemoryCannotHoldIsSkipped) {
  open({"a a a"});
  headless.memoryMeasures.freeStringSpace = 1280 + 5;  // room for five more characters
  replace("a", "abcd", "a");
  EXPECT_EQ(lines(), (Lines{"abcd a a"}));
  EXPECT_EQ(note(), "1 replaced, 2 skipped (line too long or no room)");
}

// A text whose file encoding takes no character from 80h up (the shell says so).
TEST_F(ReplaceTest, AReplacementTheTextCannotHoldIsRefused) {
  open({"cafe"});
  engine.typing.HighestTypable = 127;
  replace("e", "\x82", "a");
  EXPECT_EQ(lines(), (Lines{"cafe"}));
  EXPECT_EQ(headless.bells, 1);
  EXPECT_EQ(key, "a") << "no match was asked about: the answer is read as the next key";
}

// A UTF-8 text's characters that CP437 lacks are searched for and put in as
// any other. A byte text holds none: its questions beep at them and keep
// the rest, and a replacement remembered from a UTF-8 text is refused.
TEST_F(ReplaceTest, CharactersCp437LacksInUtf8AndByteTexts) {
  const Line kPrices = U"5 € — 6 € — 7€";
  const Line kBytePrices = U"5 E - 6 E - 7E";
  const struct {
    const char* name;
    bool utf8;
    std::u32string typed;  // after Ctrl-E: the search text, the replacement, the answers
    Line result;
    std::string note;
    int bells;
  } cases[] = {
      {"€ by letters", true, U"€\rEUR\ra", U"5 EUR — 6 EUR — 7EUR", "3 replaced", 0},
      {"— by a hyphen, one of two", true, U"—\r-\rny", U"5 € — 6 € - 7€", "1 replaced", 0},
      {"€ by —, both lacking in CP437", true, U"€\r—\ra", U"5 — — 6 — — 7—", "3 replaced", 0},
      {"a pair of them", true, U"€ —\r=\ra", U"5 = 6 = 7€", "2 replaced", 0},
      {"a byte text's question refuses them", false, U"€E\r—€x\ra", U"5 x - 6 x - 7x", "3 replaced", 3},
  };
  for (const auto& c : cases) {
    open({"x"});
    text[1] = c.utf8 ? kPrices : kBytePrices;
    engine.typing.AnyCharacter = c.utf8;
    headless.bells = 0;
    commandTyping(kCtrlE, c.typed);
    EXPECT_EQ(text[1], c.result) << c.name;
    EXPECT_EQ(note(), c.note) << c.name;
    EXPECT_EQ(headless.bells, c.bells) << c.name;
  }

  // Ctrl-L in a byte text finds none of what a UTF-8 text's search left.
  open({"x"});
  text[1] = kPrices;
  engine.typing.AnyCharacter = true;
  commandTyping(kCtrlE, U"7€\r€\ra");
  ASSERT_EQ(engine.search.LastReplacement, Line(U"€"));
  text[1] = kBytePrices;
  engine.typing.AnyCharacter = false;
  at(1, 1);
  command(kCtrlL);
  EXPECT_EQ(note(), "Not found");
  headless.bells = 0;
  commandTyping(kCtrlE, U"E\r\r");
  EXPECT_EQ(text[1], kBytePrices) << "the replacement offered holds € and is refused";
  EXPECT_EQ(headless.bells, 1);
}

TEST_F(ReplaceTest, AllReplacementsOfOneCommandAreOneUndoStep) {
  const Lines before = {"red green", "green red", "red"};
  open(before);
  at(2, 3);
  const size_t undos = engine.undo.UndoCount();
  replace("red", "blue", "a");
  const Lines after = {"blue green", "green blue", "blue"};
  ASSERT_EQ(lines(), after);
  EXPECT_EQ(engine.undo.UndoCount(), undos + 1);
  command(kCtrlZ);
  EXPECT_EQ(lines(), before);
  EXPECT_EQ(state.CurLine, 2) << "the cursor goes back to where Ctrl-E was pressed";
  EXPECT_EQ(state.CurCol, 3);
  command(kCtrlR);
  EXPECT_EQ(lines(), after);
}

TEST_F(ReplaceTest, WordWrapTakesTheChangedParagraphInAgain) {
  open({"one two three four five six seven"}, WindowOptions{.margin = 20});
  const Lines wrapped = lines();
  ASSERT_GT(wrapped.size(), 1u);
  replace("o", "oooo", "a");
  for (const std::string& line : lines()) {
    EXPECT_LE(line.find_last_not_of(' ') + 1, 21u) << "'" << line << "' ends at the margin";
  }
  std::string joined;
  for (const std::string& line : lines()) joined += line;
  EXPECT_TRUE(joined.starts_with("oooone twoooo three foooour five six seven")) << joined;
}

}  // namespace
}  // namespace vorn::editor
