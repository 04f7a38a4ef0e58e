// The movement keys: words, line ends, pages and the ends of the text.

#include "editor/engine_fixture.h"

namespace vorn::editor::testing {
namespace {

constexpr char kMark = '\x14';  // paragraph mark, so that word-wrap set-ups leave the lines as they are

// Lines and columns count from 1, and a rightMargin of 0 leaves word wrap off. A wanted column may
// lie one past the text: "foo bar" has 7 characters, so its line end is column 8.
struct MoveCase {
  const char* name;
  std::vector<std::string> lines;
  int16_t rightMargin;
  int16_t line, col;
  uint8_t scan;
  int16_t wantLine, wantCol;
};

// Plays one key press against a text and state built for that case alone, so one test can walk a
// whole table. run() leaves the engine's marking flags as the caller set them, which the column
// mode test relies on.
class CursorKeysTest : public EngineTest {
 protected:
  // The order matters: text and state are replaced first, SetUp() then prepares the new state, and
  // the case's margin and cursor go in after that so the set-up cannot overwrite them. start()
  // must come last before the key, as it opens the window on those values.
  void run(const MoveCase& c) {
    text = TextLines(100);
    int n = 1;
    for (const std::string& line : c.lines) text[n++] = line;
    state = EditState{};
    SetUp();
    state.RightMargin = c.rightMargin;
    state.CurLine = c.line;
    state.CurCol = c.col;
    start();
    pass(Extended(c.scan));
  }
};

// Blanks and delimiters such as '+' both separate words, so in "a+b" the move from column 1 lands
// on column 3. Home toggles: from column 8 it goes to the indentation at 5, from 5 to 1, and from
// 1 back to 5. With a margin of 60, Left at column 1 goes to column 60 of the line above, not to
// the end of its text.
TEST_F(CursorKeysTest, WordAndLineMoves) {
  // clang-format off
  const MoveCase cases[] = {
      {"word right to the next word", {"foo bar"}, 0, 1, 1, pc::kScanCtrlRight, 1, 5},
      {"word right past the end of the last text line", {"foo bar"}, 0, 1, 5, pc::kScanCtrlRight, 1, 8},
      {"word right to the next line's first word", {"foo bar", "baz"}, 0, 1, 5, pc::kScanCtrlRight, 2, 1},
      {"word right over empty lines and indentation", {"foo", "", "  bar"}, 0, 1, 1, pc::kScanCtrlRight, 3, 3},
      {"plus sign delimits words", {"a+b"}, 0, 1, 1, pc::kScanCtrlRight, 1, 3},
      {"word left to the word's start", {"foo bar"}, 0, 1, 7, pc::kScanCtrlLeft, 1, 5},
      {"word left to the previous word", {"foo bar"}, 0, 1, 5, pc::kScanCtrlLeft, 1, 1},
      {"word left over an empty line", {"foo bar", "", "x"}, 0, 3, 1, pc::kScanCtrlLeft, 1, 5},
      {"word left on line 1 stays at column 1", {"  foo"}, 0, 1, 3, pc::kScanCtrlLeft, 1, 1},
      {"word right from a line's end into a line led by one delimiter", {"a+b", " lead word"}, 0, 1, 3, pc::kScanCtrlRight, 2, 2},
      {"word right from a delimiter to the word right after it", {"a+b", "next"}, 0, 1, 2, pc::kScanCtrlRight, 1, 3},
      {"word left from column 1 to a last word of one letter", {"a+b", "next"}, 0, 2, 1, pc::kScanCtrlLeft, 1, 3},
      {"word left from column 1 over trailing blanks", {"foo bar  ", "x"}, 0, 2, 1, pc::kScanCtrlLeft, 1, 5},
      {"home goes to the indentation", {"    text"}, 0, 1, 8, pc::kScanHome, 1, 5},
      {"home at the indentation goes to column 1", {"    text"}, 0, 1, 5, pc::kScanHome, 1, 1},
      {"home at column 1 goes to the indentation", {"    text"}, 0, 1, 1, pc::kScanHome, 1, 5},
      {"end goes past the last character", {"abc"}, 0, 1, 1, pc::kScanEnd, 1, 4},
      {"left at column 1 without word wrap", {"abc", "def"}, 0, 2, 1, pc::kScanLeft, 2, 1},
      {"left at column 1 with a margin", {std::string("abc") + kMark, std::string("def") + kMark}, 60, 2, 1, pc::kScanLeft, 1, 60},
      {"right past the margin", {std::string("abc") + kMark, std::string("def") + kMark}, 60, 1, 60, pc::kScanRight, 2, 1},
      {"right inside the margin", {std::string("abc") + kMark}, 60, 1, 59, pc::kScanRight, 1, 60},
  };
  // clang-format on
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    run(c);
    EXPECT_EQ(state.CurLine, c.wantLine);
    EXPECT_EQ(state.CurCol, c.wantCol);
  }
}

// Column mode survives a move within the line but is dropped as soon as the key changes CurLine,
// whichever key does it.
TEST_F(CursorKeysTest, MovesToAnotherLineEndTheColumnMode) {
  // clang-format off
  const MoveCase cases[] = {
      {"word right across lines", {"foo", "bar"}, 0, 1, 1, pc::kScanCtrlRight, 2, 1},
      {"word left across lines", {"foo", "bar"}, 0, 2, 1, pc::kScanCtrlLeft, 1, 1},
      {"left across lines", {std::string("abc") + kMark, std::string("d") + kMark}, 60, 2, 1, pc::kScanLeft, 1, 60},
  };
  // clang-format on
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, because the case before has just cleared it.
    engine.marking.MarkColumnMode = true;
    run(c);
    EXPECT_FALSE(engine.marking.MarkColumnMode);
  }
  // The counterpart: the cursor goes from column 1 to 5 on the same line, so the mode must stay.
  // This also shows that run() itself does not clear the flag, so the cases above prove that the
  // key did.
  engine.marking.MarkColumnMode = true;
  run({"word right inside the line", {"foo bar"}, 0, 1, 1, pc::kScanCtrlRight, 1, 5});
  EXPECT_TRUE(engine.marking.MarkColumnMode);
}

struct ViewCase {
  const char* name;
  int textLines;
  int16_t topLine, curLine;
  uint8_t scan;
  int16_t wantTop, wantLine, wantCol;
};

TEST_F(CursorKeysTest, PageAndTextKeys) {
  const ViewCase cases[] = {
      {"page up at the top does nothing", 60, 1, 5, pc::kScanPgUp, 1, 5, 1},
      {"page up by a window", 60, 30, 35, pc::kScanPgUp, 12, 17, 1},
      {"page up stops at line 1", 60, 10, 12, pc::kScanPgUp, 1, 3, 1},
      {"page down by a window", 60, 1, 3, pc::kScanPgDn, 19, 21, 1},
      {"page down stops at the array's last page", 60, 70, 75, pc::kScanPgDn, 83, 88, 1},
      {"page down on the last page", 60, 83, 90, pc::kScanPgDn, 83, 90, 1},
      {"start of text", 60, 30, 35, pc::kScanCtrlPgUp, 1, 1, 1},
      {"end of text from the top", 60, 1, 1, pc::kScanCtrlPgDn, 43, 60, 8},
      {"end of text with it inside the window", 40, 30, 31, pc::kScanCtrlPgDn, 30, 40, 8},
      {"end of text on the top row moves it to the bottom", 30, 30, 30, pc::kScanCtrlPgDn, 13, 30, 8},
      {"end of text on the array's last page does nothing", 60, 83, 84, pc::kScanCtrlPgDn, 83, 84, 1},
      {"end of an empty text does nothing", 0, 1, 4, pc::kScanCtrlPgDn, 1, 4, 1},
      {"top row of the window", 60, 10, 20, pc::kScanCtrlHome, 10, 10, 1},
      {"bottom row of the window", 60, 10, 12, pc::kScanCtrlEnd, 10, 27, 1},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    text = TextLines(100);
    numberLines(c.textLines);
    state = EditState{};
    SetUp();
    state.TopLine = c.topLine;
    state.CurLine = c.curLine;
    start();
    pass(Extended(c.scan));
    EXPECT_EQ(state.TopLine, c.wantTop);
    EXPECT_EQ(state.CurLine, c.wantLine);
    EXPECT_EQ(state.CurCol, c.wantCol);
    const std::string topRow = c.wantTop <= c.textLines ? "line " + std::to_string(c.wantTop) + " " : "";
    EXPECT_EQ(screenText(4, 6, 5 + static_cast<int>(topRow.size())), topRow);
  }
}

// The cursor goes one past the 100 characters, to column 101. With 72 columns in view, the
// smallest scroll that shows it makes LeftCol 101 - 72 + 1 = 30.
TEST_F(CursorKeysTest, EndOfTextScrollsSidewaysToTheLineEnd) {
  text[1] = "short";
  text[2] = std::string(100, 'w');
  state.LeftCol = 1;
  start();
  pass(Extended(pc::kScanCtrlPgDn));
  EXPECT_EQ(state.CurLine, 2);
  EXPECT_EQ(state.CurCol, 101);
  EXPECT_EQ(state.LeftCol, 30);
}

// A window made taller on the array's last page (a taller screen, a resize)
// shows rows past the last line; the bottom-row key stops at that line.
TEST_F(CursorKeysTest, BottomRowKeyStopsAtTheArraysLastLine) {
  numberLines(100);
  state.TopLine = 83;
  state.CurLine = 90;
  state.WinRows = 21;
  start();
  // Guards the premise: if start() had shrunk the window or moved the view, the bottom row would
  // be a real line and the test would prove nothing.
  ASSERT_EQ(state.TopLine + state.WinRows - 1, 103);
  pass(Extended(pc::kScanCtrlEnd));
  EXPECT_EQ(state.CurLine, 100);
  pass(Extended(pc::kScanEnd));
  // Typing shows that the cursor is on a line that can be edited: the character must reach both
  // the array and row 4 + (100 - 83) = 21 of the screen.
  pass("!");
  EXPECT_EQ(text[100], "line 100!");
  EXPECT_EQ(screenText(21, 6, 14), "line 100!");
}

TEST_F(CursorKeysTest, HoldingDownNeverPassesTheArraysEnd) {
  numberLines(100);
  state.TopLine = 80;
  state.CurLine = 95;
  start();
  // With the same key waiting, a press can move two lines, so the cursor goes 95, 97, 99 and then
  // has one line left. Five rounds are more than enough to push against the end, including that
  // odd step.
  for (int i = 0; i < 5; ++i) {
    headless.extendedKey(pc::kScanDown);
    pass(Extended(pc::kScanDown));
  }
  EXPECT_EQ(state.CurLine, 100);
  EXPECT_EQ(state.TopLine, 83);
  EXPECT_EQ(screenText(21, 6, 13), "line 100");
}

}  // namespace
}  // namespace vorn::editor::testing
