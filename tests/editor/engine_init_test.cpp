// The engine call's initialisation, set-up clamps and close sequence.

#include <cstring>

#include "editor/engine_fixture.h"

namespace vorn::editor::testing {
namespace {

// Runs the engine's set-up and close calls on a patterned headless screen and checks what they
// leave in the edit state, the key and action arguments and video memory. Set-up reads the console
// cursor and the requested sizes, then writes the corrected values back into the same EditState. A
// second set-up therefore starts from the first one's results, and a table loop has to assign its
// inputs again for each case.
struct GeometryCase {
  const char* name;
  int cursorRow, cursorCol;
  int framed, rows, cols;
  int wantTop, wantLeft, wantRows, wantCols;
};

// A frame takes one cell on each side, so a cursor at row 3, column 5 puts the text at 4, 6. The
// text may then reach row 24 and column 79, leaving 21 rows and 74 columns. Without a frame it
// runs to row 25 and column 80: 23 rows and 76 columns from 3, 5.
TEST_F(EngineTest, WindowGeometryComesFromTheCursorAndTheRoomLeft) {
  const GeometryCase cases[] = {
      {"framed 72x18 at row 3 column 5", 3, 5, -1, 18, 72, 4, 6, 18, 72},
      {"78 columns shrink to the room", 3, 5, -1, 18, 78, 4, 6, 18, 74},
      {"one row grows to three", 3, 5, -1, 1, 72, 4, 6, 3, 72},
      {"five columns grow to eleven", 3, 5, -1, 18, 5, 4, 6, 18, 11},
      {"too many rows shrink to the screen", 3, 5, -1, 40, 72, 4, 6, 21, 72},
      {"the room wins over the row minimum", 23, 5, -1, 1, 72, 24, 6, 1, 72},
      {"the room wins over the column minimum", 3, 75, -1, 18, 5, 4, 76, 18, 4},
      {"no frame: the cursor is the first text cell", 3, 5, 0, 30, 80, 3, 5, 23, 76},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine fresh;
    fresh.colors = DefaultColors();
    engine = fresh;
    state.Framed = static_cast<int16_t>(c.framed);
    state.WinRows = static_cast<int16_t>(c.rows);
    state.WinCols = static_cast<int16_t>(c.cols);
    start(c.cursorRow, c.cursorCol);
    EXPECT_EQ(state.WinTop, c.wantTop);
    EXPECT_EQ(state.WinLeft, c.wantLeft);
    EXPECT_EQ(state.WinRows, c.wantRows);
    EXPECT_EQ(state.WinCols, c.wantCols);
    // Set-up moves the action on to a pass, so a caller can call again with the same variable.
    EXPECT_EQ(action, kActionPass);
    EXPECT_EQ(key, "");
  }
}

struct ClampCase {
  const char* name;
  int16_t tabWidth, rightMargin;
  int16_t wantTabWidth, wantRightMargin;
  const char* wantParagraphMark;
};

// A right margin of 0 stays 0 and leaves the paragraph mark empty; the non-zero margins are held
// to 10..255 and set the mark to character 20.
TEST_F(EngineTest, TabWidthAndRightMarginAreClamped) {
  const ClampCase cases[] = {
      {"tab 0 becomes 1", 0, 0, 1, 0, ""},
      {"negative tab becomes 1", -3, 0, 1, 0, ""},
      {"tab 4 stays", 4, 0, 4, 0, ""},
      {"margin 5 becomes 10", 4, 5, 4, 10, "\x14"},
      {"margin 300 becomes 255", 4, 300, 4, 255, "\x14"},
      {"margin 65 stays", 4, 65, 4, 65, "\x14"},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.name);
    state.TabWidth = c.tabWidth;
    state.RightMargin = c.rightMargin;
    start();
    EXPECT_EQ(state.TabWidth, c.wantTabWidth);
    EXPECT_EQ(state.RightMargin, c.wantRightMargin);
    EXPECT_EQ(engine.typing.ParagraphMark, c.wantParagraphMark);
  }
}

TEST_F(EngineTest, ZeroOrNegativePositionsBecomeOne) {
  setLines({"one", "two"});
  state.LeftCol = 0;
  state.CurCol = -4;
  state.TopLine = 0;
  state.CurLine = 0;
  state.ErrorCode = 2;
  start();
  EXPECT_EQ(state.LeftCol, 1);
  EXPECT_EQ(state.CurCol, 1);
  EXPECT_EQ(state.TopLine, 1);
  EXPECT_EQ(state.CurLine, 1);
  EXPECT_EQ(state.ErrorCode, 0);
  EXPECT_EQ(state.LineCount, 2);
}

// The view moves just far enough to hold the cursor: 50 - 18 + 1 = 33 for the top line, 100 - 72 +
// 1 = 29 for the left column. The 28 dots put "here" at column 29, so it lands in the window's
// first cells.
TEST_F(EngineTest, CursorOutsideTheGivenViewIsBroughtIntoIt) {
  numberLines(60);
  text[33] = std::string(28, '.') + "here";
  state.TopLine = 1;
  state.LeftCol = 1;
  state.CurLine = 50;
  state.CurCol = 100;
  start();
  EXPECT_EQ(state.TopLine, 33);
  EXPECT_EQ(state.LeftCol, 29);
  EXPECT_EQ(screenText(4, 6, 9), "here");
}

TEST_F(EngineTest, TypingModeStartsAsInsertAndSurvivesASecondSetUp) {
  start();
  EXPECT_EQ(state.InsertMode, -1);
  engine.typing.Mode = 1;  // as Ins leaves it
  start();
  EXPECT_EQ(engine.typing.Mode, 1);
  EXPECT_EQ(state.InsertMode, 1);
}

TEST_F(EngineTest, CloseRestoresTheScreenOfTheLastInitialisation) {
  numberLines(40);
  const pc::VideoMemory before = headless.machine.video;
  start();
  pass(Extended(pc::kScanPgDn));
  pass(Extended(pc::kScanDown));
  // Without a changed screen, the comparison after the close would prove nothing.
  ASSERT_NE(headless.machine.video.cells, before.cells);

  // A non-empty key shows that closing leaves it alone.
  key = "x";
  action = kActionClose;
  engine.EditText(text, key, action, state);
  EXPECT_EQ(headless.machine.video.cells, before.cells);
  EXPECT_EQ(action, kActionSetUp);
  EXPECT_EQ(key, "x");
  EXPECT_EQ(headless.machine.cursor.startLine, 6);
  EXPECT_EQ(headless.machine.cursor.endLine, 7);
}

TEST_F(EngineTest, ASecondSetUpSavesTheScreenOfThatMoment) {
  start();
  // The shell repaints (here: one cell) and sets the engine up again.
  console::PrintAt("Z", 1, 1, 0x4E);
  // This copy still holds the first window, so the close must bring back that window and the Z,
  // not the bare pattern.
  const pc::VideoMemory repainted = headless.machine.video;
  start();
  key.clear();
  action = kActionClose;
  engine.EditText(text, key, action, state);
  EXPECT_EQ(cell(1, 1), (pc::Cell{'Z', 0x4E}));
  EXPECT_EQ(headless.machine.video.cells, repainted.cells);
}

}  // namespace
}  // namespace vorn::editor::testing
