// Word wrap with a margin of 10: breaking, pulling up and reflowing paragraphs.

#include <string>
#include <vector>

#include "editing_fixture.h"

namespace vorn::editor {
namespace {

using Lines = std::vector<std::string>;

// As a string the mark can be joined to literals with +. It counts as a character of its line:
// "aaaa bbbb" + kM is ten long.
const std::string kM(1, kMark);

class WordWrap : public EditingFixture {
 protected:
  // The margin is set here whatever the options say, so a case passes only the capacity or rows it
  // cares about.
  void openWrapped(const Lines& lines, WindowOptions options = {}) {
    options.margin = 10;
    open(lines, options);
    insert();
  }
};

// What the set-up's reflow makes of a text opened with a margin.
struct ReflowCase {
  const char* name;
  Lines before;
  Lines after;
};

// clang-format off
const ReflowCase kReflowCases[] = {
    {"a short paragraph stays", {"aaaa bbbb" + kM}, {"aaaa bbbb" + kM}},
    {"a long line breaks at the last blank", {"aaaa bbbb cccc" + kM}, {"aaaa bbbb ", "cccc" + kM}},
    {"a word longer than the margin is cut to 9", {"abcdefghijklmno" + kM}, {"abcdefghi", "jklmno" + kM}},
    {"blanks past the margin stay; the next line still breaks", {"abcdefgh     ", "aaaa bbbb cccc"}, {"abcdefgh     ", "aaaa bbbb ", "cccc"}},
    {"short lines of a paragraph are filled", {"aaaa ", "bbbb ", "cccc" + kM}, {"aaaa bbbb ", "cccc" + kM}},
    {"the mark ends a paragraph", {"aa" + kM, "bbbb" + kM}, {"aa" + kM, "bbbb" + kM}},
    {"a line starting with a blank starts a paragraph", {"aa ", " bbbb"}, {"aa ", " bbbb"}},
    {"an empty line starts a paragraph", {"aa ", "", "bbbb"}, {"aa ", "", "bbbb"}},
    {"the mark alone is an empty paragraph", {"aa ", kM, "bb"}, {"aa ", kM, "bb"}},
    {"the text after a mark moves on", {"aa" + kM + "bbbb cccc dd"}, {"aa" + kM, "bbbb cccc ", "dd"}},
    {"a break runs down the paragraph", {"aaaa bbbb cccc ", "dddd eeee ", "ff" + kM}, {"aaaa bbbb ", "cccc dddd ", "eeee ff" + kM}},
};
// clang-format on

TEST_F(WordWrap, SetUpReflowsTheText) {
  // A break falls behind a blank, which stays at the end of the upper line: "aaaa bbbb cccc" gives
  // "aaaa bbbb ", ten characters, and "cccc". In every case the lines strung together are the same
  // before and after, so reflow neither adds nor drops a character.
  for (const ReflowCase& c : kReflowCases) {
    SCOPED_TRACE(c.name);
    openWrapped(c.before);
    EXPECT_EQ(lines(), c.after);
    // The count has to follow the breaks and joins: a text opened with one line may have two now,
    // one opened with three may have two.
    EXPECT_EQ(state.LineCount, static_cast<int>(c.after.size()));
    EXPECT_EQ(state.ErrorCode, 0);
    EXPECT_EQ(state.CurLine, 1);
    EXPECT_EQ(state.CurCol, 1);
  }
}

TEST_F(WordWrap, TheEleventhCharacterBreaksTheLineAndTheCursorFollows) {
  openWrapped({});
  // Ten characters just fill the margin, so nothing breaks yet.
  type("hello bana");
  EXPECT_EQ(lines(), (Lines{"hello bana"}));
  type("n");
  EXPECT_EQ(lines(), (Lines{"hello ", "banan"}));
  EXPECT_EQ(state.CurLine, 2);
  EXPECT_EQ(state.CurCol, 6);
  EXPECT_EQ(state.LineCount, 2);
  type("a");
  EXPECT_EQ(lines(), (Lines{"hello ", "banana"}));
  EXPECT_EQ(state.CurCol, 7);
  EXPECT_EQ(shownRow(2).substr(0, 7), "banana ");
}

TEST_F(WordWrap, TypingInsideAFullLinePushesTheLastWordDown) {
  openWrapped({"aaaa bbbb ", "cccc" + kM, "next"});
  at(1, 3);
  type("x");  // the line's trailing blank may stand in column 11
  EXPECT_EQ(lines(), (Lines{"aaxaa bbbb ", "cccc" + kM, "next"}));
  type("y");
  // Now "bbbb" ends in column 11, so the break falls behind the blank in column 7. "bbbb " goes in
  // front of "cccc" and its mark, ten characters together, and "next" is not touched.
  EXPECT_EQ(lines(), (Lines{"aaxyaa ", "bbbb cccc" + kM, "next"}));
  EXPECT_EQ(state.CurLine, 1);  // the cursor was not in the moved word
  EXPECT_EQ(state.CurCol, 5);
}

TEST_F(WordWrap, EnterEndsAParagraphWithTheMark) {
  openWrapped({"aaaa bbbb ", "cccc" + kM});
  at(1, 6);
  press(kEnter);
  EXPECT_EQ(lines(), (Lines{"aaaa " + kM, "bbbb cccc" + kM}));
  EXPECT_EQ(state.CurLine, 2);
  EXPECT_EQ(state.CurCol, 1);
}

TEST_F(WordWrap, BackspaceAtTheSecondLineJoinsAndBreaksAgain) {
  openWrapped({"aaaa bbbb cccc dddd ee" + kM});
  ASSERT_EQ(lines(), (Lines{"aaaa bbbb ", "cccc dddd ", "ee" + kM}));
  at(2, 1);
  press(kBackspace);
  // The joined line breaks at the same blank: the words flow back and the cursor follows them.
  EXPECT_EQ(lines(), (Lines{"aaaa bbbb ", "cccc dddd ", "ee" + kM}));
  EXPECT_EQ(state.CurLine, 2);
  EXPECT_EQ(state.CurCol, 1);
}

TEST_F(WordWrap, DeletingWordsPullsUpAndRemovesTheEmptiedLine) {
  openWrapped({"aaaa bbbb cccc dddd ee" + kM, "next"});
  ASSERT_EQ(lines(), (Lines{"aaaa bbbb ", "cccc dddd ", "ee" + kM, "next"}));
  at(1, 1);
  for (int i = 0; i < 5; ++i) press(kDel);
  EXPECT_EQ(lines(), (Lines{"bbbb cccc ", "dddd ee" + kM, "next"}));
  EXPECT_EQ(state.LineCount, 3);
}

TEST_F(WordWrap, PullUpStopsAtTheMark) {
  openWrapped({"aaaa" + kM, "bb"});
  at(1, 4);
  press(kBackspace);
  // "bb" would fit behind "aaa", but the mark keeps the next paragraph out.
  EXPECT_EQ(lines(), (Lines{"aaa" + kM, "bb"}));
  at(1, 4);
  press(kDel);  // removes the mark: the paragraphs are one now
  EXPECT_EQ(lines(), (Lines{"aaabb"}));
}

TEST_F(WordWrap, TabStopsBeyondTheMarginAreRefused) {
  openWrapped({"abcdefgh"});
  // Column 9 is just behind the text and is itself a stop; stops are four columns apart.
  at(1, 9);
  press(kTab);  // the next stop, 13, is past the margin
  EXPECT_EQ(state.CurCol, 9);
  at(1, 2);
  press(kTab);  // stop 5: the line breaks at the inserted blanks
  EXPECT_EQ(lines(), (Lines{"a   ", "bcdefgh"}));
  EXPECT_EQ(state.CurLine, 1);
  EXPECT_EQ(state.CurCol, 5);
}

TEST_F(WordWrap, ABreakNeedingALineOfAFullArrayStopsAndKeepsEveryLine) {
  const WindowOptions small{.capacity = 5, .rows = 3};
  // Five lines fill the capacity of five, and each ends with the mark, so no paragraph can take in
  // words from the one above.
  const Lines full{"aaaa bbbb" + kM, "c" + kM, "d" + kM, "e" + kM, "f" + kM};
  openWrapped(full, small);
  ASSERT_EQ(lines(), full);
  at(1, 10);
  type("x");  // the mark in column 11 has nothing after it to move
  EXPECT_EQ(state.ErrorCode, 0);
  // Now "y" is in column 11 and "bbbbxy" would need a line of its own. None is free, so the error
  // is set and the typed character stays in the overlong line.
  type("y");
  EXPECT_EQ(state.ErrorCode, 2);
  EXPECT_EQ(lines(), (Lines{"aaaa bbbbxy" + kM, "c" + kM, "d" + kM, "e" + kM, "f" + kM}));
  EXPECT_EQ(state.LineCount, 5);
}

TEST_F(WordWrap, ABreakAtTheArraysLastLineStops) {
  const WindowOptions small{.capacity = 5, .rows = 3};
  openWrapped({"a" + kM, "b" + kM, "c" + kM, "d" + kM, "eeee ffff"}, small);
  at(5, 10);
  // The first "g" fills column 10; the second needs a break into a sixth line, which the array
  // does not have.
  type("gg");
  EXPECT_EQ(state.ErrorCode, 2);
  EXPECT_EQ(text[5], "eeee ffffgg");
  EXPECT_EQ(state.CurLine, 5);
}

TEST_F(WordWrap, ReflowOfWrappedTextChangesNothing) {
  openWrapped({});
  const std::string words = "the quick brown fox jumps over the lazy dog and then runs away";
  type(words);
  press(kEnter);
  type("  second paragraph starts indented and goes on for a while");
  // The cursor is put inside the text, so a set-up that sent it back to the start would be
  // noticed.
  at(3, 4);
  const Lines typed = lines();
  const EditState before = state;
  call("", 2);  // set-up with a full reflow
  EXPECT_EQ(lines(), typed);
  EXPECT_EQ(state.CurLine, before.CurLine);
  EXPECT_EQ(state.CurCol, before.CurCol);
  EXPECT_EQ(state.TopLine, before.TopLine);
  EXPECT_EQ(state.LeftCol, before.LeftCol);
  // The limit is 11, not 10, because a trailing blank or the mark may stand one column past the
  // margin.
  for (const std::string& line : typed) EXPECT_LE(static_cast<int>(line.size()), 11) << line;
}

TEST_F(WordWrap, ReflowKeepsTheCursorAndTheView) {
  const Lines longText(40, "aaaa bbbb cccc dddd");
  openWrapped(longText, {.rows = 5});
  at(30, 7);
  const int16_t topLine = state.TopLine;
  call("", 2);
  EXPECT_EQ(state.CurLine, 30);
  EXPECT_EQ(state.CurCol, 7);
  EXPECT_EQ(state.TopLine, topLine);
}

TEST_F(WordWrap, AParagraphSetUpReflowsOnlyTheCursorsParagraph) {
  openWrapped({"aaaa" + kM, "bbbb" + kM});
  // The lines are written straight into the array, past the editor, so neither paragraph is
  // wrapped when the set-up is called.
  text[1] = "aaaa bbbb cccc" + kM;
  text[2] = "dddd eeee ffff" + kM;
  state.CurLine = 2;
  call("", 4);
  EXPECT_EQ(lines(), (Lines{"aaaa bbbb cccc" + kM, "dddd eeee ", "ffff" + kM}));
  EXPECT_EQ(state.LineCount, 3);
  call("", 2);
  EXPECT_EQ(lines(), (Lines{"aaaa bbbb ", "cccc" + kM, "dddd eeee ", "ffff" + kM}));
}

// A join whose break carries the cursor to a column that is a multiple of the window's width.
struct JoinViewCase {
  const char* name;
  int line, col;
  std::string key;
};

const JoinViewCase kJoinViewCases[] = {
    {"Backspace at the start of the second line", 2, 1, kBackspace},
    {"Del at the end of the first line", 1, 16, kDel},
};

TEST_F(WordWrap, AJoinThatBreaksKeepsTheCursorInTheWindow) {
  for (const JoinViewCase& c : kJoinViewCases) {
    SCOPED_TRACE(c.name);
    // This uses open itself, since openWrapped would force the margin to 10. The joined line has
    // 15 + 20 = 35 characters, over the margin of 30, and breaks behind its only blank, in column
    // 5. The cursor goes from column 16 to 16 - 5 = 11, the window's width.
    open({"aaaa bbbbbbbbbb", std::string(20, 'c')}, {.margin = 30, .cols = 11});
    insert();
    at(c.line, c.col);
    // This is the single cell left of the window's second row, part of the frame.
    const std::string frameBefore =
        headless.machine.video.text(state.WinTop + 1, state.WinLeft - 1, state.WinLeft - 1);
    press(c.key);
    ASSERT_EQ(lines(), (Lines{"aaaa ", "bbbbbbbbbb" + std::string(20, 'c')}));
    EXPECT_EQ(state.CurLine, 2);
    EXPECT_EQ(state.CurCol, 11);
    EXPECT_LE(state.LeftCol, state.CurCol);
    // The columns in view run from LeftCol to LeftCol + WinCols - 1, so equality would already be
    // outside.
    EXPECT_LT(state.CurCol, state.LeftCol + state.WinCols);
    type("x");  // drawn in the window, not over its frame
    EXPECT_EQ(headless.machine.video.text(state.WinTop + 1, state.WinLeft - 1, state.WinLeft - 1),
              frameBefore);
  }
}

}  // namespace
}  // namespace vorn::editor
