// Find (Ctrl-F), find again (Ctrl-L) and find back (Ctrl-K) in the engine:
// the question, the match marked as a stream block, the view that shows it,
// and the notes on the status row.

#include <algorithm>
#include <string>
#include <vector>

#include "find_fixture.h"

namespace vorn::editor {
namespace {

using Lines = std::vector<std::string>;

// Drives text searches through whole engine passes and checks where the cursor lands, which
// columns are highlighted, what the view shows and what the status row says. A text is opened, a
// command key is queued together with its answers, and the passes run before the state is read.
// Positions are 1-based lines and columns, and a tagged run is a line with its first and last
// marked column. The last searched word stays in the engine between commands, so the order of
// searches within a test matters. A BlockStartLine of 0 means that no block has been captured yet,
// which tells a shown match from a captured one.
class FindTest : public FindFixture {};

TEST_F(FindTest, FindMarksTheMatchAndFindAgainGoesRoundOnce) {
  open({"alpha beta", "gamma beta"});
  drawStatusLine();
  const std::string statusLine = statusRow();
  find("beta");
  // The first look of the row that starts with the label is compared after trimming, so the bare
  // label proves that the field was empty.
  EXPECT_EQ(asked("Find:"), "Find:") << "a first search offers nothing";
  EXPECT_EQ(statusRow(), statusLine) << "the question put the row back";

  struct Step {
    char key;
    int line, col;
    const char* note;
  };
  const Step steps[] = {
      {kCtrlL, 2, 7, ""},
      {kCtrlK, 1, 7, ""},
      {kCtrlK, 2, 7, "Search wrapped"},
      {kCtrlL, 1, 7, "Search wrapped"},
  };
  EXPECT_EQ(state.CurLine, 1);
  EXPECT_EQ(state.CurCol, 7);
  EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{1, 7, 10}}));
  for (const Step& s : steps) {
    command(s.key);
    EXPECT_EQ(state.CurLine, s.line) << s.key;
    EXPECT_EQ(state.CurCol, s.col) << s.key;
    EXPECT_TRUE(engine.markingActive());
    EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{s.line, 7, 10}}));
    // Without a note the whole row must equal the saved status line. A comparison of note() with
    // an empty string would fail here, because note() then returns the text of the status line.
    if (*s.note == '\0') {
      EXPECT_EQ(statusRow(), statusLine) << "no note, the status line stays";
    } else {
      EXPECT_EQ(note(), s.note);
    }
  }
  EXPECT_EQ(state.BlockStartLine, 0) << "no search captured the match marked before it";
  strokes({Plain(pc::kScanRight)});
  EXPECT_EQ(statusRow(), statusLine) << "the next key takes the note away";
}

TEST_F(FindTest, TheQuestionOffersTheLastSearchSelected) {
  open({"one two", "two one", "three"});
  find("two");
  // The cases below build on this search: the word found here is what the first of them must be
  // offered.
  ASSERT_EQ(state.CurCol, 5);
  // Typing replaces what is offered; Home first keeps it and types in front of it.
  const struct {
    const char* name;
    std::vector<Stroke> keys;
    std::string offered;
    int line, col;
  } cases[] = {
      {"typing replaces it", Answer("three"), "Find: two", 3, 1},
      {"Enter takes it", {kEnterKey}, "Find: three", 3, 1},
      {"Home keeps it, Del then edits it", std::vector<Stroke>{Plain(pc::kScanHome), kDelKey, kEnterKey},
       "Find: three", 3, 2},
  };
  for (const auto& c : cases) {
    at(1, 1);
    command(kCtrlF, c.keys);
    EXPECT_EQ(asked("Find:"), c.offered) << c.name;
    EXPECT_EQ(state.CurLine, c.line) << c.name;
    EXPECT_EQ(state.CurCol, c.col) << c.name;
  }
  EXPECT_EQ(engine.search.LastSearch, "hree");
}

TEST_F(FindTest, CharactersCp437LacksAreFoundInAUtf8Text) {
  open({"x"});
  text[1] = Line(U"a—b €1 — €2");
  text[2] = Line(U"€—");
  // Set before the searches, which type the dash and the euro sign as character keys without a
  // CP437 byte.
  engine.typing.AnyCharacter = true;
  const struct {
    std::u32string typed;
    int line, col;
  } steps[] = {{U"€\r", 1, 5}, {U"\r", 1, 10}, {U"—\r", 2, 2}, {U"€—\r", 2, 1}, {U"—b\r", 1, 2}};
  for (const auto& s : steps) {
    commandTyping(kCtrlF, s.typed);
    EXPECT_EQ(state.CurLine, s.line) << Line(s.typed);
    EXPECT_EQ(state.CurCol, s.col) << Line(s.typed);
  }
  EXPECT_EQ(engine.search.LastSearch, Line(U"—b"));
}

TEST_F(FindTest, NotFoundAndEscapeLeaveCursorViewAndTextAsTheyWere) {
  Lines numbered;
  for (int n = 1; n <= 60; ++n) numbered.push_back("line " + std::to_string(n) + " of the text");
  const struct {
    const char* name;
    std::vector<Stroke> keys;
    std::string note;
    std::string lastSearch;
  } cases[] = {
      {"not found", Answer("nowhere"), "Not found", "nowhere"},
      {"Escape", {Char('l'), kEscapeKey}, "ESC=Exit F1=Hlp  the status line", "of"},
  };
  for (const auto& c : cases) {
    open(numbered);
    drawStatusLine();
    at(40, 1);
    // This search leaves "of" as the last search, so the cases can tell an abandoned question,
    // which keeps "of", from a failed one, which stores "nowhere".
    find("of");
    strokes({Plain(pc::kScanLeft)});  // the match's marking ends
    // Copied after the marking has ended, so the later checks measure the second command alone and
    // not the match of the first.
    const EditState before = state;
    command(kCtrlF, c.keys);
    EXPECT_EQ(note(), c.note) << c.name;
    EXPECT_EQ(state.CurLine, before.CurLine) << c.name;
    EXPECT_EQ(state.CurCol, before.CurCol) << c.name;
    EXPECT_EQ(state.TopLine, before.TopLine) << c.name;
    EXPECT_EQ(state.LeftCol, before.LeftCol) << c.name;
    EXPECT_FALSE(engine.markingActive()) << c.name;
    EXPECT_EQ(lines(), numbered) << c.name;
    EXPECT_EQ(engine.search.LastSearch, c.lastSearch) << c.name;
  }
}

TEST_F(FindTest, SmallLettersFindEitherCaseACapitalOnlyItself) {
  const struct {
    const char* wanted;
    int line;  // of the match; 1, where the cursor stays, when none
    std::string note;
  } cases[] = {{"beta", 2, ""}, {"Beta", 3, ""}, {"BETA", 4, ""}, {"bETa", 1, "Not found"}};
  // Each candidate starts at column 3, so the column check holds whether the cursor moved or
  // stayed, and the line tells which one was found. Letter by letter, "bETa" would accept "BETA"
  // through its small b and a; that it is not found shows that one capital makes the whole word
  // exact.
  for (const auto& c : cases) {
    open({"a alpha", "a beta", "a Beta", "a BETA"});
    at(1, 3);
    find(c.wanted);
    EXPECT_EQ(state.CurLine, c.line) << c.wanted;
    EXPECT_EQ(state.CurCol, 3) << c.wanted;
    EXPECT_EQ(note(), c.note) << c.wanted;
  }
}

// The view moves the least that shows the whole match; a line out of view
// comes to the window's middle.
TEST_F(FindTest, TheViewScrollsSoThatTheMatchIsInView) {
  const std::string wide = std::string(149, '.') + "needle" + std::string(45, '.');  // needle at 150..155
  const std::string endOfFull = std::string(252, '-') + "end";                       // 255 characters
  const struct {
    const char* name;
    Lines lines;
    WindowOptions window;
    std::string wanted;
    int line, col, topLine, leftCol;
  } cases[] = {
      {"beyond the right edge", {"x", wide}, {}, "needle", 2, 150, 1, 84},
      {"at the end of a 255-character line", {endOfFull}, {}, "end", 1, 253, 1, 184},
      {"wider than the window: its start",
       {"x", std::string(100, ' ') + std::string(30, 'w')},
       WindowOptions{.cols = 20},
       std::string(30, 'w'),
       2,
       101,
       1,
       101},
      {"far down", {}, {}, "row 80", 80, 1, 71, 1},
      {"in a small window", {}, WindowOptions{.rows = 5, .cols = 20}, "row 40 .", 40, 1, 38, 1},
  };
  for (const auto& c : cases) {
    Lines lines = c.lines;
    // An empty list stands for a text of 100 numbered rows, long enough for the cases that scroll
    // down.
    if (lines.empty()) {
      for (int n = 1; n <= 100; ++n) lines.push_back("row " + std::to_string(n) + " .");
    }
    open(lines, c.window);
    find(c.wanted);
    EXPECT_EQ(state.CurLine, c.line) << c.name;
    EXPECT_EQ(state.CurCol, c.col) << c.name;
    EXPECT_EQ(state.TopLine, c.topLine) << c.name;
    EXPECT_EQ(state.LeftCol, c.leftCol) << c.name;
    const int last = c.col + static_cast<int>(c.wanted.size()) - 1;
    // A match wider than the window is highlighted as far as the view reaches: columns 101 to 130
    // in a window of 20 columns are seen up to 120.
    const int shownLast = std::min(last, lastShownCol());
    EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{c.line, c.col, shownLast}})) << c.name;
    EXPECT_EQ(shownRow(c.line - state.TopLine + 1), expectedRow(c.line)) << c.name;
  }
}

// A find's match is shown as a block but is none: the next key takes the
// highlight away and acts as with no block, and the paste buffer keeps the
// block captured before the search.
TEST_F(FindTest, TheKeyAfterAFindActsAsWithNoBlockAndThePasteBufferStays) {
  const Stroke ctrlL{static_cast<uint8_t>(kCtrlL), 0, false};
  const struct {
    const char* name;
    Stroke key;
    std::string line;  // the match's line after the key
    int col;           // the cursor's column after it
    std::vector<TaggedRun> tagged;
  } cases[] = {
      {"Del deletes one character", kDelKey, "find the ord, word", 10, {}},
      {"a cursor key moves", Plain(pc::kScanRight), "find the word, word", 11, {}},
      {"a character is typed before the match", Char('x'), "find the xword, word", 11, {}},
      {"Shift-Ins pastes the block captured before", kShiftIns, "find the copyword, word", 10, {}},
      {"Escape takes the highlight away", kEscapeKey, "find the word, word", 10, {}},
      {"find again marks the next match", ctrlL, "find the word, word", 16, {{2, 16, 19}}},
  };
  for (const auto& c : cases) {
    open({"copy this", "find the word, word"});
    // Four Shift moves mark columns 1 to 4, and the plain Down captures them before it moves, so
    // the paste buffer holds "copy" when the search starts.
    strokes({ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight),
             ShiftMove(pc::kScanRight), Plain(pc::kScanDown)});
    ASSERT_EQ(state.BlockEndCol, 4) << c.name << ": \"copy\" captured";
    find("word");
    ASSERT_EQ(taggedRuns(), (std::vector<TaggedRun>{{2, 10, 13}})) << c.name;
    // The returned key is kept for the Escape case, where the engine must hand the shell something
    // other than the Escape it was given.
    const std::string returned = stroke(c.key);
    settle();
    EXPECT_EQ(text[2], c.line) << c.name;
    EXPECT_EQ(state.CurLine, 2) << c.name;
    EXPECT_EQ(state.CurCol, c.col) << c.name;
    EXPECT_EQ(taggedRuns(), c.tagged) << c.name;
    // Find again is the one case that leaves a highlight, and so the one that leaves marking
    // active.
    EXPECT_EQ(engine.markingActive(), !c.tagged.empty()) << c.name;
    EXPECT_EQ(state.BlockStartLine, 1) << c.name << ": the paste buffer holds what it held";
    EXPECT_EQ(state.BlockStartCol, 1) << c.name;
    EXPECT_EQ(state.BlockEndLine, 1) << c.name;
    EXPECT_EQ(state.BlockEndCol, 4) << c.name;
    if (c.key.ch == kEscapeKey.ch) {
      EXPECT_EQ(returned, Engine::KeyRefresh) << "the shell sees no Escape and asks no exit question";
    }
  }
}

// Extended with a Shift move, the match is an ordinary marking, which the next
// key captures. The anchor is on the match's last character.
TEST_F(FindTest, AShiftMoveMakesTheMatchAMarkingThatTheNextKeyCaptures) {
  open({"find the word here"});
  find("word");
  strokes({ShiftMove(pc::kScanLeft)});
  // The match covers columns 10 to 13. With the anchor on 13 and the cursor gone from 10 to 9, the
  // marking covers 9 to 13.
  EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{1, 9, 13}}));
  strokes({Plain(pc::kScanEnd)});
  EXPECT_FALSE(engine.markingActive());
  EXPECT_EQ(state.BlockStartLine, 1);
  EXPECT_EQ(state.BlockStartCol, 9);
  EXPECT_EQ(state.BlockEndCol, 13) << "the match and the blank before it were captured";
  // The line has 18 characters, so End puts the cursor on column 19, one past the last.
  EXPECT_EQ(state.CurCol, 19) << "then the key acted";
}

// A Shift move grows the match the way it goes: forwards from the match's
// first character, backwards from its last.
TEST_F(FindTest, AShiftMoveGrowsTheMatchTheWayItGoes) {
  struct Case {
    const char* name;
    uint8_t scan;
    std::vector<TaggedRun> tagged;
  };
  // clang-format off
  const Case cases[] = {
      {"Right",      pc::kScanRight,     {{1, 6, 10}}},
      {"End",        pc::kScanEnd,       {{1, 6, 13}}},
      {"Ctrl-Right", pc::kScanCtrlRight, {{1, 6, 10}}},
      {"Down",       pc::kScanDown,      {{1, 6, 72}, {2, 1, 9}}},
      {"Left",       pc::kScanLeft,      {{1, 5, 9}}},
      {"Home",       pc::kScanHome,      {{1, 1, 9}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open({"four five six", "seven eight"});
    find("five");
    ASSERT_EQ(taggedRuns(), (std::vector<TaggedRun>{{1, 6, 9}}));
    strokes({ShiftMove(c.scan)});
    EXPECT_EQ(taggedRuns(), c.tagged);
  }
}

// A click with a match shown captures nothing and puts the cursor where it
// clicked; a drag from there marks from the click.
TEST_F(FindTest, AClickAfterAFindCapturesNothing) {
  open({"find the word here", "second line"});
  int present = 0;
  console::MouseReset(present);
  find("word");
  const int row = state.WinTop + 1, col = state.WinLeft + 2;  // line 2, column 3
  headless.mousePress(0, row, col);
  call(key, 3);
  settle();
  EXPECT_EQ(state.CurLine, 2);
  EXPECT_EQ(state.CurCol, 3);
  EXPECT_FALSE(engine.markingActive());
  EXPECT_EQ(state.BlockStartLine, 0) << "nothing was captured";
  EXPECT_TRUE(nothingTagged());
  // No release was queued, so the button is still down and the move is a drag. It goes from column
  // 3 to column 6, and the column under the pointer is not part of the block.
  headless.mouseMove(row, col + 3);
  call(key, 3);
  settle();
  EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{2, 3, 5}})) << "marked from the click";
}

TEST_F(FindTest, ASearchWhileMarkingCapturesTheMarkedBlockFirst) {
  open({"abcdef", "xyz abc"});
  strokes({ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight)});
  ASSERT_TRUE(engine.markingActive());
  find("abc");
  EXPECT_EQ(state.BlockStartLine, 1);
  EXPECT_EQ(state.BlockStartCol, 1);
  EXPECT_EQ(state.BlockEndCol, 3) << "the marked columns went to the paste buffer";
  EXPECT_EQ(state.CurLine, 2);
  EXPECT_EQ(state.CurCol, 5);
  EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{2, 5, 7}}));
}

// A paste types into the question's field, and its line end does not answer it.
TEST_F(FindTest, APasteTypesIntoTheQuestionAndNeverAnswersIt) {
  open({"one", "two", "three"});
  headless.key(static_cast<uint8_t>(kCtrlF), 0);
  headless.paste("thr\r");
  headless.type("ee");
  headless.key(13, pc::kScanEnter);
  call(key, 3);
  settle();
  EXPECT_EQ(state.CurLine, 3);
  EXPECT_EQ(engine.search.LastSearch, "three");
}

TEST_F(FindTest, WordWrapFiftyRowsAndAResizedWindow) {
  const struct {
    const char* name;
    int screenRows;
    WindowOptions window;
  } cases[] = {
      {"word wrap", 25, WindowOptions{.margin = 20}},
      {"50 rows", 50, WindowOptions{.rows = 43}},
      {"a window resized small", 25, WindowOptions{.rows = 3, .cols = 11}},
  };
  Lines lines;
  for (int n = 1; n <= 30; ++n) lines.push_back("w" + std::to_string(n) + " a few words here");
  lines.push_back("the last one holds the target");
  for (const auto& c : cases) {
    headless.machine.video.rows = c.screenRows;
    open(lines, c.window);
    find("target");
    EXPECT_EQ(answered("Find:"), "Find: target") << c.name << ": asked on the screen's last row";
    // The text under the cursor is compared instead of a fixed position, because word wrap may
    // move the target to another line or column.
    EXPECT_EQ(text[state.CurLine].substr(static_cast<size_t>(state.CurCol - 1), 6), "target") << c.name;
    EXPECT_GE(state.CurLine, state.TopLine) << c.name;
    EXPECT_LT(state.CurLine, state.TopLine + state.WinRows) << c.name;
    EXPECT_GE(state.CurCol, state.LeftCol) << c.name;
    EXPECT_LT(state.CurCol, state.LeftCol + state.WinCols) << c.name;
  }
}

}  // namespace
}  // namespace vorn::editor
