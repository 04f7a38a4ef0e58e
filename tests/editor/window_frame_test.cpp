// The frame of the window: ruler, handles, arrows, tracks, thumbs, indicators
// and the strips restored when the window shrinks or moves.

#include "editor/engine_fixture.h"

namespace vorn::editor::testing {
namespace {

// One expected screen cell: its place on the screen, not in the text, with its character and
// colour attribute.
struct CellCase {
  const char* name;
  int row, col;
  uint8_t ch;
  int attr;
};

void ExpectCells(const pc::VideoMemory& video, std::initializer_list<CellCase> cases) {
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(video.at(c.row, c.col).ch, c.ch) << "row " << c.row << " col " << c.col;
    EXPECT_EQ(video.at(c.row, c.col).attr, c.attr) << "row " << c.row << " col " << c.col;
  }
}

// The text area covers rows 4 to 21 and columns 6 to 77, and the frame lies one cell outside it,
// on rows 3 and 22 and columns 5 and 78. Ruler column n is therefore at screen column 5 + n:
// column 72 is at 77.
TEST_F(EngineTest, FrameOfA72By18WindowCellByCell) {
  setLines({"first line", "second"});
  start();
  const int window = engine.colors.Window;
  const int info = engine.colors.InfoWindow;
  const int textAttr = engine.colors.WindowText;
  ExpectCells(headless.machine.video, {
                                          {"top-left handle", 3, 5, 4, kFrameInverse},
                                          {"ruler column 1", 3, 6, 0xC2, kFrameInverse},
                                          {"ruler column 5", 3, 10, 0xC5, kFrameInverse},
                                          {"ruler column 10", 3, 15, '1', kFrameInverse},
                                          {"ruler column 15", 3, 20, 0xC5, kFrameInverse},
                                          {"ruler column 20", 3, 25, '2', kFrameInverse},
                                          {"ruler column 72", 3, 77, 0xC2, kFrameInverse},
                                          {"top-right corner", 3, 78, 0xBF, window},
                                          {"left side, first row", 4, 5, 0xB3, window},
                                          {"left side, last row", 21, 5, 0xB3, window},
                                          {"text", 4, 6, 'f', textAttr},
                                          {"text padding", 4, 16, ' ', textAttr},
                                          {"text of an empty line", 6, 6, ' ', textAttr},
                                          {"up arrow", 4, 78, 24, kFrameInverse},
                                          {"vertical thumb at the top of its track", 5, 78, 8, window},
                                          {"vertical track", 6, 78, 0xB0, window},
                                          {"vertical track end", 20, 78, 0xB0, window},
                                          {"down arrow", 21, 78, 25, kFrameInverse},
                                          {"bottom-left corner", 22, 5, 0xC0, window},
                                          {"line number", 22, 9, '1', info},
                                          {"line number padding", 22, 6, ' ', info},
                                          {"separator", 22, 10, ':', info},
                                          {"column number", 22, 13, '1', info},
                                          {"column number padding", 22, 11, ' ', info},
                                          {"left arrow", 22, 14, 27, window},
                                          {"horizontal thumb at the left of its track", 22, 15, 8, window},
                                          {"horizontal track", 22, 16, 0xB0, window},
                                          {"horizontal track end", 22, 76, 0xB0, window},
                                          {"right arrow", 22, 77, 26, window},
                                          {"bottom-right handle", 22, 78, 4, kFrameInverse},
                                      });
  // One cell beyond the frame on each of the four sides; the background pattern must still be
  // there after drawing.
  EXPECT_TRUE(showsPattern(2, 5));
  EXPECT_TRUE(showsPattern(23, 78));
  EXPECT_TRUE(showsPattern(10, 4));
  EXPECT_TRUE(showsPattern(10, 79));
}

TEST_F(EngineTest, RulerShowsTheMarginMarkersAndFollowsTheFirstColumn) {
  state.RightMargin = 65;
  text[1] = "para\x14";
  start();
  // The left marker stands over text column 1 and the right one over column 65, at screen column 6
  // + 64. They replace the ruler's own characters there, while the digit over column 10 stays.
  EXPECT_EQ(cell(3, 6).ch, 16);
  EXPECT_EQ(cell(3, 6 + 64).ch, 17);
  EXPECT_EQ(cell(3, 15).ch, '1');
  // MarkedRuler is indexed by text column. Tens are shown by their last digit only: 200 / 10 = 20,
  // which gives '0'.
  EXPECT_EQ(engine.frame.MarkedRuler[200], '0');  // text column 200

  // Scrolled to column 101 without a margin the ruler starts at text column 101.
  state.RightMargin = 0;
  // The cursor column moves along with the first column so that the cursor stays inside the
  // window.
  state.LeftCol = 101;
  state.CurCol = 101;
  start();
  // Ten cells for text columns 101 to 110: the longer tick over 105 and '1' over 110, the last
  // digit of 11.
  EXPECT_EQ(screenText(3, 6, 15),
            "\xC2\xC2\xC2\xC2\xC5\xC2\xC2\xC2\xC2"
            "1");
  EXPECT_EQ(cell(3, 6 + 69).ch, '7');  // text column 170
}

// The character the ruler shows over a text column.
char RulerCharOver(int col) {
  // Column 230 gives 23 % 10 = 3 and column 300 gives 30 % 10 = 0.
  if (col % 10 == 0) return static_cast<char>('0' + col / 10 % 10);
  return col % 10 == 5 ? '\xC5' : '\xC2';
}

TEST_F(EngineTest, TheRulerGoesOnPastColumn260ForLongLines) {
  text[1] = std::string(300, 'x');
  start();
  pass(Extended(pc::kScanEnd));
  ASSERT_EQ(state.CurCol, 301);
  // End puts the cursor one past the 300 characters, at 301. The window scrolls just far enough to
  // show it in its last column: 301 - 72 + 1 = 230.
  ASSERT_EQ(state.LeftCol, 230);
  for (int col = state.LeftCol; col < state.LeftCol + state.WinCols; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(cell(3, state.WinLeft + col - state.LeftCol).ch, static_cast<uint8_t>(RulerCharOver(col)));
  }
  // These two digits are written out so that the check does not rest on RulerCharOver alone.
  EXPECT_EQ(cell(3, state.WinLeft + 300 - state.LeftCol).ch, '0');
  EXPECT_EQ(cell(3, state.WinLeft + 290 - state.LeftCol).ch, '9');
}

struct IndicatorCase {
  const char* name;
  int lineCount;  // lines holding text
  int16_t curLine, curCol, rightMargin;
  // Eight cells: four for the line, the separator and three for the column, as long as both
  // numbers fit their fields.
  const char* numbers;  // the bottom edge's cells from WinLeft: line, separator, column
  // Screen positions: the vertical track runs over rows 5 to 20, the horizontal one over columns
  // 15 to 76.
  int vThumbRow, hThumbCol;
};

TEST_F(EngineTest, IndicatorsAndThumbs) {
  const IndicatorCase cases[] = {
      {"line 7 right-aligned", 40, 7, 1, 0, "   7:  1", 5 + 15 * 7 / 40, 15},
      {"last text line: thumb at the track's bottom", 40, 40, 1, 0, "  40:  1", 20, 15},
      {"beyond the last text line: thumb stays at the bottom", 40, 55, 1, 0, "  55:  1", 20, 15},
      {"fewer lines than rows: thumb at the top", 10, 10, 1, 0, "  10:  1", 5, 15},
      {"column 256 shown in full, thumb at the end", 40, 1, 256, 0, "   1:256", 5, 76},
      {"column 7", 40, 1, 7, 0, "   1:  7", 5, 15 + 62 * 7 / 256},
      {"margin 65 scales the track", 40, 1, 33, 65, "   1: 33", 5, 15 + 62 * 33 / 66},
      {"margin 65 reaches the end at 66", 40, 1, 66, 65, "   1: 66", 5, 76},
      {"column 999 fills its field", 40, 1, 999, 0, "   1:999", 5, 76},
      {"line 9999 fills its field", 40, 9999, 1, 0, "9999:  1", 20, 15},
      // A number wider than its field takes the cells the other leaves blank.
      {"column 1000 beside a short line", 40, 1, 1000, 0, "  1:1000", 5, 76},
      {"column 6990 beside line 999", 40, 999, 6990, 0, "999:6990", 20, 76},
      {"line 10000 beside a short column", 40, 10000, 1, 0, "10000: 1", 20, 15},
      {"line 32767 beside column 99", 40, 32767, 99, 0, "32767:99", 20, 15 + 62 * 99 / 256},
      // Where the two do not fit together: a cut mark, then the last digits.
      {"line 10000 beside column 100", 40, 10000, 100, 0,
       "\xAE"
       "000:100",
       20, 15 + 62 * 100 / 256},
      {"column 6990 beside line 1000", 40, 1000, 6990, 0,
       "1000:\xAE"
       "90",
       20, 76},
      {"both too wide", 40, 12345, 1234, 0,
       "\xAE"
       "345:\xAE"
       "34",
       20, 76},
  };
  for (const IndicatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The array must reach the cursor's line, up to 32767 here. The type is given to std::max
    // because the int16_t line and the int 100 would not deduce to one type.
    text = TextLines(std::max<int>(100, c.curLine));
    for (int n = 1; n <= c.lineCount; ++n) text[n] = std::string(70, 'x') + "\x14";
    state = EditState{};
    // GoogleTest calls SetUp once per test, not per case, so it is called by hand on the fresh
    // state. The cursor and margin are set after it so that it cannot overwrite them.
    SetUp();
    state.CurLine = c.curLine;
    state.CurCol = c.curCol;
    state.RightMargin = c.rightMargin;
    start();
    EXPECT_EQ(screenText(22, 6, 13), c.numbers);
    EXPECT_EQ(cell(22, 14).ch, 27) << "the left arrow stays";
    // Checks the whole track, so a thumb drawn twice or a gap fails as well as a thumb in the
    // wrong place.
    for (int row = 5; row <= 20; ++row) {
      EXPECT_EQ(cell(row, 78).ch, row == c.vThumbRow ? 8 : 0xB0) << "row " << row;
    }
    for (int col = 15; col <= 76; ++col) {
      EXPECT_EQ(cell(22, col).ch, col == c.hThumbCol ? 8 : 0xB0) << "col " << col;
    }
  }
}

// The separator moves as a number grows past its field and back, leaving no digit behind.
TEST_F(EngineTest, TheNumbersShareTheirCellsAsTheCursorMoves) {
  text = TextLines(10050);
  for (int n = 1; n <= 10010; ++n) text[n] = "x";
  // Long enough for End to reach column 121, whose three digits no longer fit beside the five of
  // 10000.
  text[10000] = std::string(120, 'y');
  state = EditState{};
  SetUp();
  state.CurLine = 9999;
  state.CurCol = 1;
  start();
  const struct {
    uint8_t scan;
    const char* numbers;
  } steps[] = {
      {pc::kScanDown, "10000: 1"},
      {pc::kScanEnd,
       "\xAE"
       "000:121"},
      {pc::kScanHome, "10000: 1"},
      {pc::kScanUp, "9999:  1"},
  };
  for (const auto& step : steps) {
    pass(Extended(step.scan));
    EXPECT_EQ(screenText(22, 6, 13), step.numbers) << step.numbers;
  }
}

TEST_F(EngineTest, ThumbMovesWithTheCursorLeavingOneThumbOnTheTrack) {
  numberLines(40);
  start();
  for (int i = 0; i < 30; ++i) pass(Extended(pc::kScanDown));
  ASSERT_EQ(state.CurLine, 31);
  int thumbs = 0;
  for (int row = 5; row <= 20; ++row) thumbs += cell(row, 78).ch == 8 ? 1 : 0;
  EXPECT_EQ(thumbs, 1);
  // 15 * 31 / 40 = 11, so the thumb stands on row 16.
  EXPECT_EQ(cell(5 + 15 * 31 / 40, 78).ch, 8);
  EXPECT_EQ(screenText(22, 6, 9), "  31");
}

TEST_F(EngineTest, ShrinkingRestoresTheFreedStripsFromTheSavedScreen) {
  numberLines(30);
  start();
  // Two rows and one column less move the bottom edge from row 22 to 20 and the right edge from
  // column 78 to 77. That frees rows 21 and 22 and column 78, where the screen from before the
  // window must reappear.
  state.WinRows = 16;
  state.WinCols = 71;
  action = kActionReflowSetUp;
  engine.EditText(text, key, action, state);
  for (int col = 5; col <= 78; ++col) {
    EXPECT_TRUE(showsPattern(21, col)) << "col " << col;
    EXPECT_TRUE(showsPattern(22, col)) << "col " << col;
  }
  for (int row = 3; row <= 20; ++row) EXPECT_TRUE(showsPattern(row, 78)) << "row " << row;
  EXPECT_EQ(cell(20, 5).ch, 0xC0);  // the new bottom edge
  EXPECT_EQ(cell(3, 77).ch, 0xBF);  // the new right edge
  EXPECT_EQ(cell(20, 77).ch, 4);

  // Growing back covers the strips again and restores nothing around the window.
  state.WinRows = 18;
  state.WinCols = 72;
  action = kActionReflowSetUp;
  engine.EditText(text, key, action, state);
  EXPECT_EQ(cell(22, 5).ch, 0xC0);
  EXPECT_EQ(cell(3, 78).ch, 0xBF);
  // Row 23 and column 79 lie just outside the full-size frame, so neither drawing nor restoring
  // may touch them.
  for (int col = 5; col <= 78; ++col) EXPECT_TRUE(showsPattern(23, col)) << "col " << col;
  for (int row = 3; row <= 22; ++row) EXPECT_TRUE(showsPattern(row, 79)) << "row " << row;
}

TEST_F(EngineTest, ShrinkingPullsTheCursorIntoTheWindow) {
  numberLines(30);
  // The last cell of the 72 by 18 window. After shrinking to 40 by 10 the cursor must stand on the
  // last cell that is left.
  state.CurLine = 18;
  state.CurCol = 72;
  start();
  state.WinRows = 10;
  state.WinCols = 40;
  action = kActionReflowSetUp;
  engine.EditText(text, key, action, state);
  EXPECT_EQ(state.CurLine, 10);
  EXPECT_EQ(state.CurCol, 40);
}

TEST_F(EngineTest, MovingRightRestoresTheLeftColumns) {
  // Narrower than usual to leave room for the move: the right edge goes from column 66 to 69,
  // where 72 columns would put it at 81.
  state.WinCols = 60;
  start();
  state.WinLeft = static_cast<int16_t>(state.WinLeft + 3);
  action = kActionReflowSetUp;
  engine.EditText(text, key, action, state);
  // The left edge moves from column 5 to 8, which frees columns 5 to 7 over the full height of the
  // frame.
  for (int row = 3; row <= 22; ++row) {
    for (int col = 5; col <= 7; ++col) EXPECT_TRUE(showsPattern(row, col)) << row << "," << col;
  }
  EXPECT_EQ(cell(3, 8).ch, 4);
  EXPECT_EQ(cell(22, 8).ch, 0xC0);
}

TEST_F(EngineTest, SmallestWindowKeepsItsThumbsOnOneCellTracks) {
  numberLines(40);
  state.WinRows = 3;
  // The numbers take eight cells of the bottom edge, which leaves three of the eleven: two arrows
  // and one track cell. The three rows likewise leave one track cell between the arrows on the
  // right edge.
  state.WinCols = 11;
  state.CurLine = 3;
  state.CurCol = 11;
  start();
  // Rows 4..6, columns 6..16: one track cell each, at (5, 17) and (7, 15).
  EXPECT_EQ(cell(4, 17).ch, 24);
  EXPECT_EQ(cell(5, 17).ch, 8);
  EXPECT_EQ(cell(6, 17).ch, 25);
  EXPECT_EQ(cell(7, 14).ch, 27);
  EXPECT_EQ(cell(7, 15).ch, 8);
  EXPECT_EQ(cell(7, 16).ch, 26);
}

}  // namespace
}  // namespace vorn::editor::testing
