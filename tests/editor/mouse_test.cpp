// The left button in the window: presses, drags, timed repeats, the release
// and the wheel, with scripted mouse events and the test clock.

#include "editor/engine_fixture.h"

namespace vorn::editor::testing {
namespace {

// The default window: text rows 4..21, columns 6..77; frame rows 3 and 22,
// columns 5 and 78.
constexpr int kTextTop = 4, kTextLeft = 6, kFrameBottom = 22, kFrameRight = 78;
// Plays scripted mouse events against the engine under a clock the tests set, and checks the
// cursor, the view, the window's place, the drag mode and the area the pointer is confined to.
// Each event is queued and then taken by one pass, whose returned key tells whether something
// moved. A press chooses a drag mode and a confinement; later passes act on it by pointer moves or
// by elapsed time, until the release clears it. Time stands still unless a test sets it, so timed
// steps can be checked to the hundredth of a second. MouseMarkingTest also hands each returned key
// back, which the marking of blocks needs.
const std::string kPgUp = Extended(pc::kScanPgUp), kPgDn = Extended(pc::kScanPgDn);

// A rectangle of screen cells, 1-based, with all four edges included. It serves for the window's
// frame as well as for the pointer's confinement, so the two can be compared directly.
struct Box {
  int top, left, bottom, right;
  friend bool operator==(const Box&, const Box&) = default;
};

// GoogleTest prints a Box through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.top << "," << b.left << ")-(" << b.bottom << "," << b.right << ")";
}

class MouseTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    int present = 0;
    console::MouseReset(present);
    numberLines(60);
    // A fixed time of day to start from, so that no test depends on the real clock.
    setTime(1000);
  }
  // The shell's set-up call, then the shell's confinement to the window and its frame.
  void startWindow() {
    start();
    // Has to follow the set-up call, since the limits are worked out from the window's place and
    // size in state.
    confineToWindow();
  }
  void confineToWindow() {
    if (state.Framed != 0) {
      // With a frame the range is one cell wider on each side. The default window has text on rows
      // 4 to 21 and columns 6 to 77, which gives 3 to 22 and 5 to 78.
      console::MouseRange(state.WinTop - 1, state.WinLeft - 1, state.WinTop + state.WinRows,
                          state.WinLeft + state.WinCols);
    } else {
      console::MouseRange(state.WinTop, state.WinLeft, state.WinTop + state.WinRows - 1,
                          state.WinLeft + state.WinCols - 1);
    }
  }
  // The time of day, to the hundredth of a second.
  void setTime(double seconds) {
    headless.tickCount = 0;
    // The added thousandth keeps a time such as 1000.06, which binary floating point may hold
    // slightly low, from being cut to 1000.05.
    headless.midnightOffset = seconds + 0.001;
  }
  // One pass for each scripted event; each returns the event read.
  std::string press(int row, int col) {
    headless.mousePress(0, row, col);
    return pass();
  }
  std::string moveTo(int row, int col) {
    headless.mouseMove(row, col);
    return pass();
  }
  std::string release() {
    const pc::MouseDriver& m = headless.machine.mouse;
    // The button is let go where the driver says the pointer is, so the release brings no move
    // with it. The place asked for last may differ, because the confinement can have stopped the
    // pointer short.
    headless.mouseRelease(0, m.y / pc::kCellPixels + 1, m.x / pc::kCellPixels + 1);
    return pass();
  }
  // A pass at a given time with the button held still.
  std::string holdAt(double seconds) {
    setTime(seconds);
    return pass();
  }
  Box confinement() const {
    // The driver keeps its limits in pixels from 0; dividing by the cell size and adding 1 gives
    // rows and columns.
    const pc::MouseDriver& m = headless.machine.mouse;
    return {m.minY / pc::kCellPixels + 1, m.minX / pc::kCellPixels + 1, m.maxY / pc::kCellPixels + 1,
            m.maxX / pc::kCellPixels + 1};
  }
  Box frame() const {
    return {state.WinTop - 1, state.WinLeft - 1, state.WinTop + state.WinRows, state.WinLeft + state.WinCols};
  }
};

// ---------------------------------------------------------------- the press

TEST_F(MouseTest, WhereAPressLandsChoosesTheDragAndItsConfinement) {
  // A resize may use rows 2 to 24. Moving the window by its left side has limits that depend on
  // the press: from (10, 5) the frame can go one row up, two down, four columns left and two
  // right, which gives rows 9 to 12 and columns 1 to 7.
  const Box window{3, 5, 22, 78}, screen{2, 1, 24, 80};
  struct Case {
    const char* name;
    int row, col;
    Drag mode;
    Box confined;
  };
  const Case cases[] = {
      {"text", 10, 20, Drag::Text, window},
      {"up arrow", kTextTop, kFrameRight, Drag::Arrow, {4, 78, 4, 78}},
      {"down arrow", 21, kFrameRight, Drag::Arrow, {21, 78, 21, 78}},
      {"vertical thumb", 5, kFrameRight, Drag::VThumb, {5, 78, 20, 78}},
      {"vertical track", 12, kFrameRight, Drag::None, window},
      {"left side", 10, 5, Drag::Move, {9, 1, 12, 7}},
      {"left arrow", kFrameBottom, 14, Drag::Arrow, {22, 14, 22, 14}},
      {"right arrow", kFrameBottom, 77, Drag::Arrow, {22, 77, 22, 77}},
      {"horizontal thumb", kFrameBottom, 15, Drag::HThumb, {22, 15, 22, 76}},
      {"horizontal track", kFrameBottom, 50, Drag::None, window},
      {"line number", kFrameBottom, 8, Drag::None, window},
      {"lower-right handle", kFrameBottom, kFrameRight, Drag::LowerRight, screen},
      {"top-left handle", 3, 5, Drag::UpperLeft, screen},
      {"bottom-left corner", kFrameBottom, 5, Drag::None, window},
      {"top-right corner", 3, kFrameRight, Drag::None, window},
      {"ruler without a margin", 3, 30, Drag::None, window},
  };
  for (const Case& c : cases) {
    state.CurLine = state.CurCol = 1;  // both thumbs at the start of their tracks
    startWindow();
    const std::string k = press(c.row, c.col);
    EXPECT_EQ(engine.mouse.DragMode, c.mode) << c.name;
    EXPECT_EQ(confinement(), c.confined) << c.name;
    EXPECT_TRUE(engine.mouse.PressActive) << c.name;
    EXPECT_EQ(state.MouseRow, c.row) << c.name;
    EXPECT_EQ(state.MouseCol, c.col) << c.name;
    // The press just chooses the mode; the first step of an arrow or a track comes with the next
    // pass.
    EXPECT_EQ(state.TopLine, 1) << c.name << ": a press never scrolls";
    EXPECT_EQ(state.LeftCol, 1) << c.name;
    EXPECT_EQ(k, c.mode == Drag::Text ? engine.KeyMouseMoved : "") << c.name;
    // Ends the drag, so that the next case starts with a new press and a fresh confinement.
    release();
  }
}

// The margin's icon stands on the top frame above the margin column while the
// view shows that column; the rest of the top frame has no role.
TEST_F(MouseTest, OnTheTopFrameOnlyTheMarginIconShownDragsTheMargin) {
  // Margin column n stands at screen column 6 + n - 1: margin 40 is at 45 and margin 72 at 77, the
  // last column of the view. Margin 73 would fall on the corner at 78, where no icon is shown.
  const Box window{3, 5, 22, 78}, ruler{3, kTextLeft, 3, 77};
  struct Case {
    const char* name;
    int margin, col;
    Drag mode;
    Box confined;
  };
  const Case cases[] = {
      {"the icon", 40, kTextLeft + 39, Drag::Margin, ruler},
      {"beside the icon", 40, kTextLeft + 40, Drag::None, window},
      {"the icon in the view's last column", 72, 77, Drag::Margin, ruler},
      {"a margin past the view, above the corner", 73, kFrameRight, Drag::None, window},
  };
  for (const Case& c : cases) {
    state.CurLine = state.CurCol = 1;
    state.RightMargin = static_cast<int16_t>(c.margin);
    startWindow();
    press(3, c.col);
    EXPECT_EQ(engine.mouse.DragMode, c.mode) << c.name;
    EXPECT_EQ(confinement(), c.confined) << c.name;
    release();
  }
}

TEST_F(MouseTest, APressOnACellWithoutARoleKeepsTheModeOfTheLastPress) {
  startWindow();
  headless.mousePress(0, 10, 20);
  headless.mouseRelease(0, 10, 20);
  // The table above gives this cell Drag::None, but there a release had cleared the mode before.
  // Here no pass ran between the presses, so the Text mode of the first one is still set.
  headless.mousePress(0, 12, kFrameRight);  // a second press before any pass saw the release
  pass();
  pass();
  EXPECT_EQ(engine.mouse.DragMode, Drag::Text);
  EXPECT_EQ(state.LeftPresses, 1);
}

TEST_F(MouseTest, AClickInTheTextPlacesTheCursor) {
  startWindow();
  EXPECT_EQ(press(10, 20), engine.KeyMouseMoved);
  // Row 10 is the seventh text row, 10 - 4 + 1, and column 20 the fifteenth text column, 20 - 6 +
  // 1.
  EXPECT_EQ(state.CurLine, 7);
  EXPECT_EQ(state.CurCol, 15);
  EXPECT_EQ(release(), "");
  EXPECT_FALSE(engine.markingActive()) << "nothing is marked without a move";
  EXPECT_EQ(state.CurLine, 7);
  // The hardware cursor and the line indicator are checked after one more pass, which brings the
  // screen up to the new state.
  pass();
  EXPECT_EQ(headless.machine.cursor.row, 10);
  EXPECT_EQ(headless.machine.cursor.col, 20);
  EXPECT_EQ(screenText(kFrameBottom, kTextLeft, kTextLeft + 7), "   7: 15");
}

TEST_F(MouseTest, ATallScreenCountsEightPixelRowsATextRow) {
  headless.machine.video.rows = 50;
  state.WinRows = 44;
  startWindow();
  EXPECT_EQ(engine.screen.MouseRowPixels, 8) << "seven only under DOS 10, which the console never reports";
  press(40, 20);
  EXPECT_EQ(state.MouseRow, 40);
  EXPECT_EQ(state.MouseCol, 20);
  EXPECT_EQ(state.CurLine, 37);
}

TEST_F(MouseTest, AClickOnAScrolledViewCountsFromTheFirstLineAndColumnShown) {
  state.TopLine = 20;
  state.LeftCol = 30;
  state.CurLine = 20;
  state.CurCol = 30;
  startWindow();
  press(kTextTop, kTextLeft + 3);
  // The first text row is the top line, 20, and three cells into the text is column 30 + 3 = 33.
  EXPECT_EQ(state.CurLine, 20);
  EXPECT_EQ(state.CurCol, 33);
}

TEST_F(MouseTest, AKeyReadWithADragMoveIsLost) {
  startWindow();
  press(10, 20);
  // The key and the move are both waiting when one pass runs. It reports the move, and the letter
  // reaches neither the line of the press nor the line dragged to.
  headless.type("x");
  headless.mouseMove(11, 20);
  EXPECT_EQ(pass(), engine.KeyMouseMoved);
  EXPECT_EQ(text[7], "line 7");
  EXPECT_EQ(text[8], "line 8");
}

// ---------------------------------------------------------------- marking with the mouse

// The caller's part: every key the engine returns is handed back in the next call.
class MouseMarkingTest : public MouseTest {
 protected:
  // The key returned by the last call, which the next drive() hands in. A test that loops over
  // cases clears it so that none leaks into the next case.
  std::string returned;
  std::string drive() { return returned = pass(returned); }
  std::string dragTo(int row, int col) {
    headless.mouseMove(row, col);
    drive();
    // The first pass reads the move and returns a key; this second one gets that key back. The
    // clock does not advance between them, so at the frame the two passes cause one scroll step.
    return drive();  // the highlight follows in the next pass
  }
  std::string pressAt(int row, int col) {
    headless.mousePress(0, row, col);
    return drive();
  }
  std::string releaseHere() {
    const pc::MouseDriver& m = headless.machine.mouse;
    headless.mouseRelease(0, m.y / pc::kCellPixels + 1, m.x / pc::kCellPixels + 1);
    return drive();
  }
  // Reads the highlight from the cell's colour on the screen, not from the marking's fields, so it
  // fails when the drawing lags behind the state.
  bool tagged(int row, int col) const { return cell(row, col).attr == engine.colors.TaggedItem; }
};

TEST_F(MouseMarkingTest, TheFirstDragDirectionChoosesColumnOrSentenceMode) {
  struct Case {
    const char* name;
    int firstRow, firstCol;  // the first cell the mouse moves to from (10, 20)
    bool columnMode;
  };
  const Case cases[] = {
      {"sideways first: a column", 10, 25, true},
      {"down first: a sentence", 12, 20, false},
      {"up first: a sentence", 8, 20, false},
  };
  for (const Case& c : cases) {
    startWindow();
    returned.clear();
    pressAt(10, 20);
    EXPECT_FALSE(engine.markingActive()) << c.name << ": a press alone marks nothing";
    dragTo(c.firstRow, c.firstCol);
    ASSERT_TRUE(engine.markingActive()) << c.name;
    // The second drag is the same in each case, down and to the right, so the mode can only come
    // from the direction taken first.
    dragTo(13, 25);
    EXPECT_EQ(engine.marking.MarkColumnMode, c.columnMode) << c.name;
    EXPECT_EQ(engine.marking.AnchorLine, 7) << c.name << ": anchored at the press";
    EXPECT_EQ(engine.marking.AnchorCol, 15) << c.name;
    EXPECT_EQ(engine.marking.MarkTop, 7) << c.name;
    EXPECT_EQ(engine.marking.MarkBottom, 10) << c.name;
    EXPECT_TRUE(tagged(12, 22)) << c.name << ": inside either block";
    // Row 12 is a middle line of the block. A stream block covers it to the window's edge, while
    // the column block ends near column 25.
    EXPECT_EQ(tagged(12, 30), !c.columnMode) << c.name << ": right of the column, inside the stream";
    releaseHere();
    EXPECT_TRUE(engine.markingActive()) << c.name << ": the release keeps the marking";
    // Ends the marking, so that the next case does not start with a click that captures a block.
    headless.key(27, pc::kScanEscape);
    drive();
    drive();
  }
}

TEST_F(MouseMarkingTest, AClickWhileMarkedCapturesTheBlockAndPlacesTheCursor) {
  startWindow();
  pressAt(10, 20);
  dragTo(10, 24);
  releaseHere();
  EXPECT_EQ(pressAt(15, 30), engine.KeyMouseMarkClick);
  EXPECT_FALSE(engine.markingActive()) << "the click ended the marking";
  EXPECT_EQ(state.BlockStartLine, 7);
  EXPECT_EQ(state.BlockStartCol, 15);
  EXPECT_EQ(state.BlockEndLine, 7);
  // The pointer went to text column 19, and the block ends one before it: columns 15 to 18.
  EXPECT_EQ(state.BlockEndCol, 18) << "the block as last highlighted";
  EXPECT_EQ(state.BlockColumnMode, -1);
  EXPECT_EQ(state.CurLine, 12);
  EXPECT_EQ(state.CurCol, 25);
  releaseHere();
  drive();
  EXPECT_FALSE(tagged(10, 20)) << "the highlight is gone";
}

TEST_F(MouseMarkingTest, ADragAfterTheCapturingClickMarksFromTheClick) {
  startWindow();
  pressAt(10, 20);
  dragTo(12, 24);
  releaseHere();
  EXPECT_EQ(pressAt(15, 30), engine.KeyMouseMarkClick);
  EXPECT_EQ(state.BlockStartLine, 7) << "the old block was captured";
  EXPECT_EQ(state.BlockEndLine, 9);
  dragTo(15, 35);
  ASSERT_TRUE(engine.markingActive());
  EXPECT_EQ(engine.marking.MarkTop, 12);
  EXPECT_EQ(engine.marking.MarkBottom, 12);
  EXPECT_EQ(engine.marking.MarkLeft, 25) << "from the click";
  // The drag goes from text column 25 to 30, and again the column under the pointer is left out.
  EXPECT_EQ(engine.marking.MarkRight, 29);
  EXPECT_FALSE(tagged(10, 20)) << "nothing of the old place";
}

TEST_F(MouseMarkingTest, DraggingBelowTheFrameScrollsAndExtendsTheMarking) {
  startWindow();
  setTime(9000);
  pressAt(10, 20);
  dragTo(kFrameBottom, 20);
  // The first scroll step comes with the move itself, without any time passing.
  EXPECT_EQ(state.TopLine, 2);
  for (int i = 1; i <= 5; ++i) {
    // A step comes due when more than 0.05 seconds have passed, so 0.06 gives one step per pass:
    // five of them take the top line from 2 to 7, and the cursor to 7 + 17 = 24.
    setTime(9000 + i * 0.06);
    drive();
  }
  drive();
  EXPECT_EQ(state.TopLine, 7);
  EXPECT_EQ(state.CurLine, 24);
  EXPECT_EQ(engine.marking.MarkBottom, 24);
  EXPECT_EQ(engine.marking.MarkTop, 7);
  EXPECT_FALSE(engine.marking.MarkColumnMode);
  EXPECT_TRUE(tagged(kTextTop, 30)) << "the lines scrolled in are marked";
  EXPECT_TRUE(tagged(21, 10));
  // On past the text, up to the line capacity.
  for (int i = 6; i <= 130; ++i) {
    setTime(9000 + i * 0.06);
    drive();
  }
  EXPECT_EQ(state.CurLine, 100);
  EXPECT_EQ(engine.marking.MarkBottom, 100);
}

TEST_F(MouseMarkingTest, ADragThenDelDeletesTheBlock) {
  startWindow();
  pressAt(kTextTop, kTextLeft);
  dragTo(kTextTop + 2, kTextLeft);
  releaseHere();
  headless.extendedKey(pc::kScanDel);
  drive();
  drive();
  EXPECT_EQ(text[1], "line 3");
  EXPECT_EQ(text[2], "line 4");
  EXPECT_EQ(state.Modified, -1);
}

// The window's last rows may lie past the line capacity: after the vertical
// thumb went to the end of a full text, or when the window grew taller at the
// end of the capacity. A click or a drag there stops on the last line.
TEST_F(MouseMarkingTest, TheCursorStaysWithinTheLineCapacity) {
  struct Case {
    const char* name;
    int lines;               // of the text of 100
    bool taller;             // the window grows by two rows, else the thumb goes to the end
    int lastRow, line99Row;  // the window's last text row, and the row of line 99
    int lastRowShowsLine;    // the line number the last row stands for
  };
  const Case cases[] = {
      {"the thumb at the end of a full text", 100, false, 21, 19, 101},
      {"a window made taller at the end of the capacity", 60, true, 23, 20, 102},
  };
  for (const Case& c : cases) {
    text = TextLines(100);
    numberLines(c.lines);
    // The case before may have changed the size and the view, so both are put back before the
    // set-up.
    state.WinRows = 18;
    state.TopLine = state.CurLine = 1;
    returned.clear();
    startWindow();
    if (c.taller) {
      headless.mouseWheel(40, 10, 20);
      drive();
      pressAt(kFrameBottom, kFrameRight);
      dragTo(kFrameBottom + 2, kFrameRight);
    } else {
      pressAt(5, kFrameRight);
      dragTo(20, kFrameRight);
    }
    releaseHere();
    ASSERT_EQ(state.TopLine + state.WinRows - 1, c.lastRowShowsLine) << c.name;
    pressAt(c.lastRow, 20);
    EXPECT_EQ(state.CurLine, 100) << c.name << ": a click";
    releaseHere();
    pressAt(c.line99Row, 20);
    dragTo(c.lastRow, 20);
    EXPECT_EQ(state.CurLine, 100) << c.name << ": a drag";
    EXPECT_EQ(engine.marking.MarkBottom, 100) << c.name;
    releaseHere();
    headless.extendedKey(pc::kScanDel);
    drive();
    drive();
    EXPECT_FALSE(engine.markingActive()) << c.name;
    EXPECT_EQ(text[98], c.lines == 100 ? "line 98" : "") << c.name << ": the lines above stay";
    EXPECT_LE(state.LineCount, 100) << c.name;
  }
}

// ---------------------------------------------------------------- dragging in the text

TEST_F(MouseTest, DraggingMovesTheCursorInsideTheWindow) {
  startWindow();
  press(10, 20);
  EXPECT_EQ(moveTo(12, 30), engine.KeyMouseMoved);
  EXPECT_EQ(state.CurLine, 9);
  EXPECT_EQ(state.CurCol, 25);
  EXPECT_EQ(pass(), "") << "no move, nothing to report";
  EXPECT_EQ(moveTo(3, 5), engine.KeyMouseMoved) << "on the frame corner";
  EXPECT_EQ(state.CurCol, 1) << "the cursor stays in the window";
  EXPECT_EQ(state.TopLine, 1) << "line 1 is at the top already";
}

TEST_F(MouseTest, HoldingOnTheBottomFrameScrollsEveryFiftiethOfASecond) {
  startWindow();
  press(10, 20);
  setTime(1000.00);
  EXPECT_EQ(moveTo(kFrameBottom, 20), engine.KeyMouseMoved);
  EXPECT_EQ(state.TopLine, 2) << "the first step comes at once";
  EXPECT_EQ(state.CurLine, 19);
  // Steps are due after more than 0.05 seconds, counted in hundredths, so the next one falls at
  // 0.06.
  EXPECT_NEAR(headless.machine.nextTimedStep, 1000.06, 0.002)
      << "the machine is told when the next step comes due";
  struct Step {
    double time;
    int topLine;
  };
  // The step at 1000.06 restarts the wait: 1000.10 is too early and 1000.12 is due. The long gap
  // up to 1000.50 still gives one step, as missed ones are not made up.
  const Step steps[] = {{1000.00, 2}, {1000.04, 2}, {1000.06, 3}, {1000.10, 3}, {1000.12, 4}, {1000.50, 5}};
  for (const Step& step : steps) {
    holdAt(step.time);
    EXPECT_EQ(state.TopLine, step.topLine) << step.time;
    EXPECT_EQ(state.CurLine, step.topLine + 17) << step.time;
  }
  // Past the last text line, up to the line capacity.
  for (int i = 1; i <= 120; ++i) holdAt(1001 + i * 0.06);
  EXPECT_EQ(state.CurLine, 100);
  // The last line of the capacity, 100, is then on the bottom row: 100 - 18 + 1 = 83. The text has
  // 60 lines, so the top row is blank.
  EXPECT_EQ(state.TopLine, 83);
  EXPECT_EQ(screenText(kTextTop, kTextLeft, kTextLeft + 5), "      ");
}

TEST_F(MouseTest, AutoScrollFollowsEachFrameSide) {
  struct Case {
    const char* name;
    int startLine, startCol;  // TopLine and LeftCol before
    int row, col;             // where the mouse rests
    int topLine, leftCol;     // after one step
  };
  const Case cases[] = {
      {"top", 10, 1, 3, 20, 9, 1},
      {"bottom", 10, 1, kFrameBottom, 20, 11, 1},
      {"right", 1, 1, 10, kFrameRight, 1, 2},
      {"left", 1, 30, 10, 5, 1, 29},
      {"top left corner scrolls only up", 10, 30, 3, 5, 9, 30},
  };
  double time = 2000;
  for (const Case& c : cases) {
    state.TopLine = state.CurLine = static_cast<int16_t>(c.startLine);
    state.LeftCol = state.CurCol = static_cast<int16_t>(c.startCol);
    startWindow();
    press(10, 20);
    // A new time for each case, far past the last step, so that the step checked here is not held
    // back by the one before.
    setTime(time += 10);
    moveTo(c.row, c.col);
    EXPECT_EQ(state.TopLine, c.topLine) << c.name;
    EXPECT_EQ(state.LeftCol, c.leftCol) << c.name;
    release();
  }
}

// ---------------------------------------------------------------- arrows and tracks

TEST_F(MouseTest, TheDownArrowStepsAtOncePausesThenRepeats) {
  startWindow();
  setTime(3000.00);
  press(21, kFrameRight);
  EXPECT_EQ(state.TopLine, 1);
  struct Step {
    double time;
    int topLine;
    const char* why;
  };
  // The first step is followed by a pause of 0.30 seconds, so 3000.29 is too early and 3000.31 is
  // due. After that the wait is 0.05 seconds, counted from the last step: 3000.35 is 0.04 after it
  // and 3000.37 is 0.06.
  const Step steps[] = {
      {3000.00, 2, "at once"},      {3000.10, 2, "pause"},    {3000.29, 2, "pause"},
      {3000.31, 3, "first repeat"}, {3000.35, 3, "too soon"}, {3000.37, 4, "every 0.05 s"},
      {3000.43, 5, "again"},
  };
  for (const Step& step : steps) {
    holdAt(step.time);
    EXPECT_EQ(state.TopLine, step.topLine) << step.time << " " << step.why;
    if (step.time == 3000.00) {
      EXPECT_NEAR(headless.machine.nextTimedStep, 3000.31, 0.002) << "after the pause";
    }
  }
  EXPECT_EQ(engine.mouse.DragMode, Drag::None) << "an arrow repeats as a track does after its first step";
  EXPECT_NEAR(headless.machine.nextTimedStep, 3000.43 + 0.05 + 0.01, 0.002)
      << "the machine is told when the next step comes due";
  EXPECT_GE(state.CurLine, state.TopLine) << "the cursor stays in the window";
  // It scrolls until the last line of the capacity is on the bottom row.
  for (int i = 1; i <= 100; ++i) holdAt(3001 + i * 0.06);
  EXPECT_EQ(state.TopLine, 83);
  EXPECT_EQ(holdAt(3010), "") << "at the end of its range it does nothing";
}

TEST_F(MouseTest, TheUpArrowStopsAtTheFirstLine) {
  state.TopLine = state.CurLine = 3;
  state.CurLine = 20;
  startWindow();
  setTime(3000);
  press(kTextTop, kFrameRight);
  EXPECT_EQ(holdAt(3000), engine.KeyMouseMoved);
  EXPECT_EQ(state.TopLine, 2);
  EXPECT_EQ(state.CurLine, 19) << "the cursor moves up with the bottom row";
  EXPECT_EQ(holdAt(3000.31), engine.KeyMouseMoved);
  EXPECT_EQ(state.TopLine, 1);
  EXPECT_EQ(holdAt(3000.40), "");
  EXPECT_EQ(state.TopLine, 1);
}

TEST_F(MouseTest, TheVerticalTrackSendsPgUpOrPgDn) {
  struct Case {
    const char* name;
    int curLine;
    int row;
    std::string key;
  };
  // With CurLine 40 of 60 the thumb is at offset 10, row 15.
  const Case cases[] = {
      {"above the thumb", 40, 8, kPgUp},
      {"below the thumb", 40, 18, kPgDn},
      {"on the thumb it drags and does not page", 40, 15, ""},
  };
  double time = 4000;
  for (const Case& c : cases) {
    state.CurLine = static_cast<int16_t>(c.curLine);
    state.TopLine = 30;
    startWindow();
    // The rows of the cases are chosen around this place of the thumb, offset 10 from the track's
    // first cell on row 5. If it moved, a press on row 15 would test something else.
    ASSERT_EQ(engine.frame.VThumb, 10);
    time += 10;
    setTime(time);
    press(c.row, kFrameRight);
    EXPECT_EQ(holdAt(time), c.key) << c.name << ": at once";
    EXPECT_EQ(holdAt(time + 0.03), "") << c.name;
    // Unlike an arrow, a track has no longer pause after its first step: the second key comes
    // after 0.06 seconds.
    EXPECT_EQ(holdAt(time + 0.06), c.key) << c.name << ": every 0.05 s";
    release();
  }
}

TEST_F(MouseTest, HeldOnTheVerticalTrackTheCaughtPgDnKeysPageTheText) {
  startWindow();
  setTime(4000);
  press(18, kFrameRight);
  std::string k = holdAt(4000);
  ASSERT_EQ(k, kPgDn);
  pass(k);  // the caller hands the key back; the cursor keys page
  EXPECT_GT(state.TopLine, 1);
}

TEST_F(MouseTest, TheHorizontalTrackPagesByTheWindowWidthTo256LessIt) {
  startWindow();
  setTime(5000);
  press(kFrameBottom, 76);  // the track's last cell: right of the thumb wherever it goes
  struct Step {
    double time;
    int leftCol;
  };
  // A page is 72 columns: 1, 73, 145. The next would be 217 but stops at 256 - 72 = 184, and the
  // pass after that changes nothing.
  const Step steps[] = {{5000.00, 73}, {5000.02, 73}, {5000.06, 145}, {5000.12, 184}, {5000.18, 184}};
  for (const Step& step : steps) {
    holdAt(step.time);
    EXPECT_EQ(state.LeftCol, step.leftCol) << step.time;
    EXPECT_GE(state.CurCol, state.LeftCol) << step.time;
    EXPECT_LT(state.CurCol, state.LeftCol + state.WinCols) << step.time;
  }
  release();
  // Left of the thumb, the line and column numbers included, pages back.
  pass();
  setTime(5001);
  press(kFrameBottom, 8);
  holdAt(5001);
  // One page back from the limit: 184 - 72 = 112.
  EXPECT_EQ(state.LeftCol, 112);
}

TEST_F(MouseTest, TheSideArrowsStepOneColumnWithinTheirRange) {
  startWindow();
  setTime(6000);
  press(kFrameBottom, 14);
  EXPECT_EQ(holdAt(6000), "") << "the left arrow at column 1 does nothing";
  release();
  setTime(6001);
  press(kFrameBottom, 77);
  EXPECT_EQ(holdAt(6001), engine.KeyMouseMoved);
  EXPECT_EQ(state.LeftCol, 2);
  EXPECT_EQ(state.CurCol, 2) << "the cursor stays in the window";
  release();
  // Set directly to one column before the limit, which saves 181 single steps.
  state.LeftCol = 183;
  setTime(6002);
  press(kFrameBottom, 77);
  holdAt(6002);
  EXPECT_EQ(state.LeftCol, 184);
  // One second later the repeat is long due, so the unchanged column shows the limit and not the
  // pause.
  holdAt(6003);
  EXPECT_EQ(state.LeftCol, 184) << "stops at 256 - WinCols";
}

// ---------------------------------------------------------------- thumbs

TEST_F(MouseTest, TheVerticalThumbMovesTheCursorInProportion) {
  startWindow();
  press(5, kFrameRight);
  EXPECT_EQ(moveTo(12, kFrameRight), engine.KeyMouseMoved);
  // The numbers fit four lines to each row of the track: row 12 is seven below its first cell, 1 +
  // 7 * 4 = 29, and row 8 gives 1 + 3 * 4 = 13. Going down, the view starts at the cursor's line;
  // going up, it would start at 13 - 17 and so stays at 1.
  EXPECT_EQ(state.CurLine, 29);
  EXPECT_EQ(state.TopLine, 29);
  moveTo(8, kFrameRight);
  EXPECT_EQ(state.CurLine, 13);
  EXPECT_EQ(state.TopLine, 1);
  moveTo(20, kFrameRight);
  EXPECT_EQ(state.CurLine, 60);
  // The bottom row may stand for one line past the text: 44 + 17 = 61.
  EXPECT_EQ(state.TopLine, 44) << "the last text line stays above the bottom row";
}

TEST_F(MouseTest, TheVerticalThumbNeedsMoreLinesThanRows) {
  // Emptied first, because the fixture has already filled 60 lines and ten new ones would leave
  // the rest in place.
  text = TextLines(100);
  numberLines(10);
  startWindow();
  press(5, kFrameRight);
  EXPECT_EQ(engine.mouse.DragMode, Drag::None);
}

TEST_F(MouseTest, TheHorizontalThumbMovesTheColumnInProportion) {
  startWindow();
  press(kFrameBottom, 15);
  EXPECT_EQ(moveTo(kFrameBottom, 46), engine.KeyMouseMoved);
  // Column 46 is 31 cells from the start of a track of 62, half of it, which gives 1 + 256 / 2 =
  // 129.
  EXPECT_EQ(state.CurCol, 129);
  EXPECT_EQ(state.LeftCol, 129);
  moveTo(kFrameBottom, 20);
  EXPECT_EQ(state.CurCol, 21);
  EXPECT_EQ(state.LeftCol, 1);
}

// A confinement wider than the track, as one set before a redraw leaves it.
TEST_F(MouseTest, AThumbLetPastItsTrackKeepsTheCursorInTheText) {
  struct Case {
    const char* name;
    int pressRow, pressCol, row, col;
    int line, column;  // the cursor after the move
  };
  const Case cases[] = {
      {"vertical, above the track", 5, kFrameRight, 1, kFrameRight, 1, 1},
      {"vertical, below the track", 5, kFrameRight, 25, kFrameRight, 60, 1},
      {"horizontal, left of the track", kFrameBottom, 15, kFrameBottom, 1, 1, 1},
      {"horizontal, right of the track", kFrameBottom, 15, kFrameBottom, 80, 1, 256},
  };
  for (const Case& c : cases) {
    state.CurLine = state.CurCol = state.TopLine = state.LeftCol = 1;
    startWindow();
    press(c.pressRow, c.pressCol);
    // Widened after the press, since the press itself confines the pointer to the track.
    console::MouseRange(1, 1, 25, 80);
    moveTo(c.row, c.col);
    EXPECT_EQ(state.CurLine, c.line) << c.name;
    EXPECT_EQ(state.CurCol, c.column) << c.name;
    EXPECT_GE(state.TopLine, 1) << c.name;
    EXPECT_GE(state.LeftCol, 1) << c.name;
    release();
  }
}

// A key that moves the cursor while a thumb is held leaves the view where
// the key put it; the thumb's next step moves the view to the cursor it sets,
// whichever way the pointer went.
TEST_F(MouseTest, AThumbStepAfterAKeyBringsTheViewToTheCursor) {
  struct Case {
    const char* name;
    int pressRow, pressCol;
    int firstRow, firstCol;  // a step before the key, or the pressed cell again
    uint8_t scan;            // the key, with the button held
    int row, col;            // the step after it
    int line, column, topLine, leftCol;
  };
  const Case cases[] = {
      {"vertical, down after Ctrl+PgDn", 5, kFrameRight, 5, kFrameRight, pc::kScanCtrlPgDn, 8, kFrameRight,
       13, 8, 13, 1},
      {"vertical, up after Ctrl+PgUp", 5, kFrameRight, 20, kFrameRight, pc::kScanCtrlPgUp, 12, kFrameRight,
       29, 1, 12, 1},
      {"horizontal, right after End", kFrameBottom, 15, kFrameBottom, 15, pc::kScanEnd, kFrameBottom, 20, 1,
       21, 1, 1},
      {"horizontal, left after Home", kFrameBottom, 15, kFrameBottom, 46, pc::kScanHome, kFrameBottom, 40, 1,
       104, 1, 33},
  };
  // A long first line, so that End takes the cursor and the view far to the right and the thumb's
  // next step has to bring them back.
  text[1] = std::string(200, 'x');
  for (const Case& c : cases) {
    state.CurLine = state.CurCol = state.TopLine = state.LeftCol = 1;
    startWindow();
    press(c.pressRow, c.pressCol);
    moveTo(c.firstRow, c.firstCol);
    // The key arrives in a pass of its own, with the button still down and the pointer at rest.
    pass(Extended(c.scan));
    EXPECT_EQ(moveTo(c.row, c.col), engine.KeyMouseMoved) << c.name;
    EXPECT_EQ(state.CurLine, c.line) << c.name;
    EXPECT_EQ(state.CurCol, c.column) << c.name;
    EXPECT_EQ(state.TopLine, c.topLine) << c.name;
    EXPECT_EQ(state.LeftCol, c.leftCol) << c.name;
    release();
  }
}

// The shell draws the screen anew (a scheme, the other screen height) while
// the button is held: the window's set-up ends the drag, and the button does
// nothing more until it is released and pressed again.
TEST_F(MouseTest, ASetUpEndsADragInProgress) {
  struct Case {
    const char* name;
    int pressRow, pressCol;
  };
  const Case cases[] = {
      {"vertical thumb", 5, kFrameRight},
      {"horizontal thumb", kFrameBottom, 15},
      {"lower-right handle", kFrameBottom, kFrameRight},
      {"text", 10, 20},
  };
  for (const Case& c : cases) {
    state.CurLine = state.CurCol = state.TopLine = state.LeftCol = 1;
    startWindow();
    press(c.pressRow, c.pressCol);
    const EditState before = state;
    // The second set-up comes without a release, so the driver still reports the button as down
    // during the moves that follow.
    startWindow();
    EXPECT_EQ(engine.mouse.DragMode, Drag::None) << c.name;
    // With the drag still alive, these two moves would set the cursor, shift a thumb or resize the
    // window, depending on the case.
    EXPECT_EQ(moveTo(kFrameBottom - 1, kFrameRight - 1), "") << c.name;
    EXPECT_EQ(moveTo(3, 5), "") << c.name;
    EXPECT_EQ(state.CurLine, before.CurLine) << c.name;
    EXPECT_EQ(state.CurCol, before.CurCol) << c.name;
    EXPECT_EQ(frame(), (Box{3, 5, 22, 78})) << c.name;
    release();
    press(10, 20);
    EXPECT_EQ(engine.mouse.DragMode, Drag::Text) << c.name << ": the next press acts";
    release();
  }
}

// ---------------------------------------------------------------- the window's size and place

TEST_F(MouseTest, TheLowerRightHandleResizesAndPushesTheWindowLeftAndUp) {
  startWindow();
  press(kFrameBottom, kFrameRight);
  EXPECT_EQ(moveTo(15, 40), engine.KeyMouseMoved);
  EXPECT_EQ(frame(), (Box{3, 5, 15, 40}));
  // The frame's right edge is on column 40 and its left on 5, with 34 text columns between them;
  // rows 3 and 15 leave 11.
  EXPECT_EQ(state.WinCols, 34);
  EXPECT_EQ(state.WinRows, 11);
  EXPECT_TRUE(showsPattern(20, 60)) << "the freed cells show the screen again";
  EXPECT_TRUE(showsPattern(10, 60));
  EXPECT_EQ(cell(15, 40).ch, 4) << "the handle moved with the mouse";
  moveTo(15, 10);
  EXPECT_EQ(state.WinCols, 11) << "no narrower than 11 columns";
  EXPECT_EQ(state.WinLeft, 2) << "the window is pushed left instead";
  moveTo(5, 3);
  EXPECT_EQ(state.WinLeft, 2) << "but no further than column 2";
  EXPECT_EQ(state.WinRows, 3) << "no lower than 3 rows";
  // The top frame is then on row 2, just below the reserved row.
  EXPECT_EQ(state.WinTop, 3) << "pushed up as far as the reserved row allows";
  EXPECT_EQ(release(), "");
  EXPECT_EQ(confinement(), frame()) << "the release confines the pointer to the new window";
}

TEST_F(MouseTest, TheTopLeftHandleResizesKeepingTheOtherCorner) {
  startWindow();
  press(3, 5);
  moveTo(10, 20);
  EXPECT_EQ(frame(), (Box{10, 20, 22, 78}));
  EXPECT_TRUE(showsPattern(5, 10));
  moveTo(3, 75);
  EXPECT_EQ(state.WinLeft, 69);
  EXPECT_EQ(state.WinCols, 11);
  // The left frame edge on 75 would leave too few columns before 78, so the window starts at 69
  // and its frame ends at 69 + 11 = 80.
  EXPECT_EQ(frame().right, 80) << "at least 11 columns: the right edge moves out";
  moveTo(24, 30);
  EXPECT_EQ(state.WinTop, 21);
  EXPECT_EQ(state.WinRows, 3);
  EXPECT_EQ(frame().bottom, 24);
}

TEST_F(MouseTest, TheLeftSideMovesTheWholeWindow) {
  startWindow();
  press(10, 5);
  EXPECT_EQ(moveTo(12, 3), engine.KeyMouseMoved);
  // The window moves by the same distance as the pointer, two rows down and two columns left, and
  // keeps its size.
  EXPECT_EQ(frame(), (Box{5, 3, 24, 76}));
  EXPECT_TRUE(showsPattern(3, 40)) << "the rows left above show the screen again";
  EXPECT_TRUE(showsPattern(10, 78));
  EXPECT_EQ(cell(5, 3).ch, 4) << "the top-left handle where the frame went";
  moveTo(25, 1);  // kept inside by the confinement
  EXPECT_EQ(frame(), (Box{5, 1, 24, 74}));
  // The confinement set by the press stops the pointer at (9, 7), one up and two right of where it
  // started, and the frame has moved by as much.
  moveTo(1, 20);
  EXPECT_EQ(frame(), (Box{2, 7, 21, 80})) << "up to the reserved top row and column 80";
}

// ---------------------------------------------------------------- the margin icon

TEST_F(MouseTest, TheMarginIconMovesTheMarginAndReflowsTheText) {
  text = TextLines(100);
  // The last character ends the paragraph, so the reflow has one paragraph to work on.
  setLines({"one two three four five six seven eight nine ten\x14"});
  state.RightMargin = 30;
  startWindow();
  ASSERT_EQ(cell(3, 35).ch, 17) << "the icon over column 30";
  press(3, 35);
  EXPECT_EQ(engine.mouse.DragMode, Drag::Margin);
  EXPECT_EQ(confinement(), (Box{3, 6, 3, 77}));
  EXPECT_EQ(moveTo(3, 20), engine.KeyMouseMoved);
  // Screen column 20 is text column 15, and that is the new margin. The line keeps "one two three
  // " because "four" would end at column 18.
  EXPECT_EQ(state.RightMargin, 15);
  EXPECT_EQ(state.Modified, -1);
  EXPECT_EQ(text[1], "one two three ");
  EXPECT_EQ(cell(3, 20).ch, 17);
  EXPECT_EQ(cell(3, 35).ch, '3') << "the old mark is gone";
  EXPECT_NE(cell(3, 6).ch, 16) << "the ruler is rebuilt with the right margin mark only";
  moveTo(3, 8);
  // Column 8 on the screen would be margin 3, which is raised to the least allowed.
  EXPECT_EQ(state.RightMargin, 10) << "no margin left of column 10";
  EXPECT_LE(state.CurCol, 10);
  for (int n = 1; n <= state.LineCount; ++n) EXPECT_LE(text[n].size(), 12u) << n;
}

// ---------------------------------------------------------------- frameless, release, midnight

TEST_F(MouseTest, AFramelessWindowReactsInItsTextOnly) {
  state.Framed = 0;
  startWindow();
  // Without a frame the text takes rows 3 to 20 and columns 5 to 76, and the range has no extra
  // cell around it.
  EXPECT_EQ(confinement(), (Box{3, 5, 20, 76}));
  EXPECT_EQ(press(3, 5), engine.KeyMouseMoved);
  EXPECT_EQ(confinement(), (Box{3, 5, 20, 76}));
  setTime(7000);
  moveTo(20, 40);
  // A second has passed with the pointer on the last row, long enough for a scroll step if this
  // row had one.
  holdAt(7001);
  EXPECT_EQ(state.TopLine, 1) << "no auto-scroll on the last row";
  EXPECT_EQ(state.CurLine, 18);
  release();
  // A press where a frame would be selects nothing and repeats nothing.
  console::MouseRange(1, 1, 25, 80);
  press(21, 77);
  EXPECT_EQ(engine.mouse.DragMode, Drag::None);
  EXPECT_EQ(holdAt(7002), "");
}

TEST_F(MouseTest, TheReleaseEndsTheDragAndConfinesToTheWindow) {
  startWindow();
  press(kFrameBottom, kFrameRight);
  EXPECT_EQ(confinement(), (Box{2, 1, 24, 80}));
  EXPECT_EQ(release(), "");
  EXPECT_EQ(engine.mouse.DragMode, Drag::None);
  EXPECT_FALSE(engine.mouse.PressActive);
  EXPECT_EQ(confinement(), (Box{3, 5, 22, 78}));
  // A wider range is set by hand after the release. The next pass must leave it alone, which shows
  // that the confinement is tied to the release and not repeated while the button is up.
  console::MouseRange(1, 1, 25, 80);
  pass();
  EXPECT_EQ(confinement(), (Box{1, 1, 25, 80})) << "a release happens once";
}

TEST_F(MouseTest, ARepeatAcrossMidnightGoesOn) {
  startWindow();
  setTime(86399.95);
  press(21, kFrameRight);
  holdAt(86399.95);
  EXPECT_EQ(state.TopLine, 2);
  // Just 0.07 seconds have really passed, less than the pause after the first step; the step comes
  // because the clock reads less than before. From here the usual wait of 0.05 seconds counts
  // again.
  holdAt(0.02);
  EXPECT_EQ(state.TopLine, 3) << "a clock that went back passed midnight: the step is due";
  holdAt(0.04);
  EXPECT_EQ(state.TopLine, 3);
  holdAt(0.08);
  EXPECT_EQ(state.TopLine, 4);
}

// ---------------------------------------------------------------- the wheel

TEST_F(MouseTest, AWheelNotchScrollsTheViewThreeRows) {
  state.CurLine = 2;
  startWindow();
  headless.mouseWheel(1, 10, 20);
  const std::string k = pass();
  EXPECT_EQ(k, engine.KeyMouseMoved);
  EXPECT_EQ(state.TopLine, 4);
  EXPECT_EQ(state.CurLine, 4) << "the cursor stays in the window";
  // The view in state has already moved; the rows and the indicator are drawn in the pass that
  // gets the key back.
  pass(k);
  EXPECT_EQ(screenText(kTextTop, kTextLeft, kTextLeft + 5), "line 4");
  EXPECT_EQ(screenText(kFrameBottom, kTextLeft, kTextLeft + 3), "   4")
      << "the line indicator shows a line in view";
  headless.mouseWheel(2, 10, 20);
  pass();
  EXPECT_EQ(state.TopLine, 10);
  headless.mouseWheel(-1, 10, 20);
  pass();
  EXPECT_EQ(state.TopLine, 7);
  EXPECT_EQ(state.CurLine, 10);
  // Fifteen rows up from 7 would pass the start, so the view stops at 1 and still reports a move.
  headless.mouseWheel(-5, 10, 20);
  EXPECT_EQ(pass(), engine.KeyMouseMoved);
  EXPECT_EQ(state.TopLine, 1);
  headless.mouseWheel(-1, 10, 20);
  EXPECT_EQ(pass(), "") << "nothing above line 1";
  // 120 rows down from 1 is cut off at 100 - 18 + 1 = 83.
  headless.mouseWheel(40, 10, 20);
  pass();
  EXPECT_EQ(state.TopLine, 83) << "down to the last slot of the capacity";
}

TEST_F(MouseTest, AWheelNotchWithAKeyWaitsForTheNextPass) {
  startWindow();
  headless.type("x");
  headless.mouseWheel(1, 10, 20);
  EXPECT_EQ(pass(), "x") << "the key is not lost";
  EXPECT_EQ(state.TopLine, 1);
  // This pass does both: it types the letter handed back and then scrolls by the notch that had
  // waited.
  EXPECT_EQ(pass("x"), engine.KeyMouseMoved);
  EXPECT_EQ(state.TopLine, 4);
  EXPECT_EQ(text[1], "xline 1");
}

}  // namespace
}  // namespace vorn::editor::testing
