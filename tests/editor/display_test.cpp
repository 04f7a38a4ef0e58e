// The text area: one-step scrolls that move the screen and draw one strip,
// the cursor kept in view, the cursor shapes and the full redraw.

#include <iterator>

#include "editor/engine_fixture.h"
#include "support/random_runs.h"

namespace vorn::editor::testing {
namespace {

// That makes 18 rows and 72 columns, the numbers behind the expected TopLine and LeftCol values
// below.
constexpr int kTop = 4, kLeft = 6, kBottom = 21, kRight = 77;  // text area of the default window
// Has to differ from engine.colors.WindowText, or a repainted cell could not be told from an
// untouched one.
constexpr uint8_t kMarkAttr = 0x4E;

// A line whose character at column c is 'a' + (c - 1) mod 26.
std::string Alphabet(int length) {
  std::string line;
  for (int i = 0; i < length; ++i) line.push_back(static_cast<char>('a' + i % 26));
  return line;
}

// Tells a scroll from a redraw by changing cells behind the engine's back. Text compared with the
// screen would look the same either way, but a planted cell moves along with a scroll and vanishes
// when its row is drawn afresh.
class DisplayTest : public EngineTest {
 protected:
  // A cell the engine would never draw, to see whether the screen moved or was redrawn.
  void plantMarker(int row, int col) { headless.machine.video.at(row, col) = {'#', kMarkAttr}; }
  bool markerAt(int row, int col) const { return cell(row, col) == pc::Cell{'#', kMarkAttr}; }
};

TEST_F(DisplayTest, DownOnTheLastRowScrollsByOneAndDrawsOnlyTheNewRow) {
  numberLines(40);
  state.CurLine = 18;
  start();
  // Planted after start(), which draws the window and would wipe it out.
  plantMarker(10, 30);
  pass(Extended(pc::kScanDown));
  EXPECT_EQ(state.CurLine, 19);
  EXPECT_EQ(state.TopLine, 2);
  EXPECT_TRUE(markerAt(9, 30));
  EXPECT_EQ(screenText(kTop, kLeft, kLeft + 6), "line 2 ");
  EXPECT_EQ(screenText(kBottom, kLeft, kLeft + 7), "line 19 ");
  EXPECT_EQ(cell(kBottom, kLeft).attr, engine.colors.WindowText);
}

// The arrow looks at the waiting key and, if it is the same one, takes it and does both steps in
// one pass. Hence 18 becomes 20, TopLine becomes 3 and the marker rises two rows, from 10 to 8.
TEST_F(DisplayTest, AHeldArrowWithTheSameKeyWaitingMovesTwo) {
  numberLines(40);
  state.CurLine = 18;
  start();
  plantMarker(10, 30);
  headless.extendedKey(pc::kScanDown);
  // An empty result means that no key is left over: the waiting one was used up by the move.
  EXPECT_EQ(pass(Extended(pc::kScanDown)), "");
  EXPECT_EQ(state.CurLine, 20);
  EXPECT_EQ(state.TopLine, 3);
  EXPECT_TRUE(markerAt(8, 30));
  EXPECT_EQ(screenText(kBottom - 1, kLeft, kLeft + 7), "line 19 ");
  EXPECT_EQ(screenText(kBottom, kLeft, kLeft + 7), "line 20 ");
}

TEST_F(DisplayTest, AnotherWaitingKeyIsNotTakenByTheArrow) {
  numberLines(40);
  start();
  headless.extendedKey(pc::kScanUp);
  // pass() hands back the key that was not used. Had the arrow swallowed it, a key typed ahead
  // would be lost.
  EXPECT_EQ(pass(Extended(pc::kScanDown)), Extended(pc::kScanUp));
  EXPECT_EQ(state.CurLine, 2);
}

TEST_F(DisplayTest, DownStopsAtTheArraysLastLine) {
  numberLines(100);
  state.TopLine = 83;
  state.CurLine = 100;
  start();
  pass(Extended(pc::kScanDown));
  EXPECT_EQ(state.CurLine, 100);
  EXPECT_EQ(state.TopLine, 83);
  EXPECT_EQ(screenText(kBottom, kLeft, kLeft + 7), "line 100");
}

TEST_F(DisplayTest, UpOnTheTopRowScrollsDownAndPaintsTheNewRowInTextColour) {
  numberLines(40);
  state.TopLine = 10;
  state.CurLine = 10;
  start();
  plantMarker(10, 30);
  // This cell is pushed down by the scroll, and the row that takes its place must be in the text
  // colour rather than keep the attribute left there.
  headless.machine.video.at(kTop, kLeft).attr = kMarkAttr;
  pass(Extended(pc::kScanUp));
  EXPECT_EQ(state.TopLine, 9);
  EXPECT_TRUE(markerAt(11, 30));
  EXPECT_EQ(screenText(kTop, kLeft, kLeft + 6), "line 9 ");
  EXPECT_EQ(cell(kTop, kLeft).attr, engine.colors.WindowText);
}

TEST_F(DisplayTest, UpOnLineOneChangesNothing) {
  numberLines(40);
  start();
  pass(Extended(pc::kScanUp));
  EXPECT_EQ(state.CurLine, 1);
  EXPECT_EQ(state.TopLine, 1);
}

// Column 72 is the last one in view, so the step to 73 shifts the view to columns 2 to 73 and the
// marker one cell to the left.
TEST_F(DisplayTest, RightAtTheRightEdgeScrollsLeftAndDrawsTheNewColumn) {
  for (int n = 1; n <= 18; ++n) text[n] = Alphabet(100);
  state.CurCol = 72;
  start();
  plantMarker(10, 30);
  pass(Extended(pc::kScanRight));
  EXPECT_EQ(state.LeftCol, 2);
  EXPECT_EQ(state.CurCol, 73);
  EXPECT_TRUE(markerAt(10, 29));
  // The new strip shows column 73, which is 'a' + 72 mod 26 = 'u'.
  for (int row = kTop; row <= kBottom; ++row) EXPECT_EQ(cell(row, kRight).ch, 'a' + 72 % 26) << row;
  EXPECT_EQ(cell(kTop, kLeft).ch, 'b');
  // From column 2 on, the '1' for column 10 falls in the ninth cell. The literal is split before
  // it because a hex escape takes every hex digit that follows, so "\xC21" would be read as a
  // single escape.
  EXPECT_EQ(screenText(3, kLeft, kLeft + 9),
            "\xC2\xC2\xC2\xC5\xC2\xC2\xC2\xC2"
            "1\xC2");  // the ruler follows
}

TEST_F(DisplayTest, LeftAtTheLeftEdgeScrollsRightAndDrawsTheNewColumn) {
  for (int n = 1; n <= 18; ++n) text[n] = Alphabet(100);
  state.LeftCol = 10;
  state.CurCol = 10;
  start();
  plantMarker(10, 30);
  pass(Extended(pc::kScanLeft));
  EXPECT_EQ(state.LeftCol, 9);
  EXPECT_TRUE(markerAt(10, 31));
  // The strip that comes in is column 9, the ninth letter.
  for (int row = kTop; row <= kBottom; ++row) EXPECT_EQ(cell(row, kLeft).ch, 'i') << row;
}

struct StripCase {
  const char* name;
  int16_t topLine, curLine, leftCol, curCol;
  uint8_t scan;
  int row, col;            // a cell of the strip that comes into view
  int movedRow, movedCol;  // where the cell that stood there before moves to
  bool keepsAttr;          // the new strip keeps the cells' attributes, else it is in TextColor
};

// Only the strip that came into view is drawn: its characters are the text's,
// its attributes stay as the screen had them, except after a scroll up.
TEST_F(DisplayTest, TheNewStripKeepsTheScreensAttributesExceptAfterUp) {
  // clang-format off
  const StripCase cases[] = {
      {"down on the bottom row", 1, 18, 1, 1, pc::kScanDown, kBottom, kLeft + 3, kBottom - 1, kLeft + 3, true},
      {"right at the right edge", 1, 1, 1, 72, pc::kScanRight, kTop + 5, kRight, kTop + 5, kRight - 1, true},
      {"left at the left edge", 1, 1, 10, 10, pc::kScanLeft, kTop + 5, kLeft, kTop + 5, kLeft + 1, true},
      {"up on the top row", 10, 10, 1, 1, pc::kScanUp, kTop, kLeft + 3, kTop + 1, kLeft + 3, false},
  };
  // clang-format on
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.name);
    text = TextLines(100);
    // The leading capital changes from line to line and pushes the alphabet one column to the
    // right, so column 73 holds 't' here and not 'u'.
    for (int n = 1; n <= 40; ++n) text[n] = std::string(1, static_cast<char>('A' + n % 26)) + Alphabet(99);
    state = EditState{};
    SetUp();
    state.TopLine = c.topLine;
    state.CurLine = c.curLine;
    state.LeftCol = c.leftCol;
    state.CurCol = c.curCol;
    start();
    // Changes the attribute alone and leaves the character. After the key, this attribute should
    // be found on the moved cell, and also on the strip itself where the scroll keeps attributes.
    headless.machine.video.at(c.row, c.col).attr = kMarkAttr;
    pass(Extended(c.scan));
    const int line = state.TopLine + c.row - kTop;
    const int column = state.LeftCol + c.col - kLeft;
    EXPECT_EQ(cell(c.row, c.col).ch, static_cast<uint8_t>(text[line][static_cast<size_t>(column - 1)]));
    EXPECT_EQ(cell(c.row, c.col).attr, c.keepsAttr ? kMarkAttr : engine.colors.WindowText);
    EXPECT_EQ(cell(c.movedRow, c.movedCol).attr, kMarkAttr);
  }
}

// A view that ends at column 255 starts at 255 - 72 + 1 = 184, so the key must change neither
// value.
TEST_F(DisplayTest, RightStopsAtColumn255) {
  state.CurCol = 255;
  start();
  ASSERT_EQ(state.LeftCol, 184);
  pass(Extended(pc::kScanRight));
  EXPECT_EQ(state.CurCol, 255);
  EXPECT_EQ(state.LeftCol, 184);
}

// The line end at column 81 lies left of the view, which has to come back far enough to show it.
// It ends up at the right edge: 81 - 72 + 1 = 10, so the first cell shows column 10, 'j'.
TEST_F(DisplayTest, EndOnAShortLineWhileScrolledFarRight) {
  text[1] = Alphabet(80);
  state.LeftCol = 150;
  state.CurCol = 200;
  start();
  pass(Extended(pc::kScanEnd));
  EXPECT_EQ(state.CurCol, 81);
  EXPECT_EQ(state.LeftCol, 10);
  EXPECT_EQ(cell(kTop, kLeft).ch, 'j');
  EXPECT_EQ(cell(kTop, kRight).ch, ' ');  // column 81, where the cursor is
}

TEST_F(DisplayTest, HomeOnAnUnindentedLineWhileScrolledFarRight) {
  text[1] = "plain";
  state.LeftCol = 150;
  state.CurCol = 200;
  start();
  pass(Extended(pc::kScanHome));
  EXPECT_EQ(state.CurCol, 1);
  EXPECT_EQ(state.LeftCol, 1);
  EXPECT_EQ(screenText(kTop, kLeft, kLeft + 5), "plain ");
}

// Without a frame the text starts one row higher and one column further left, covering rows 3 to
// 20 and columns 5 to 76. The cells around it, where a framed window has its ruler and indicators,
// must keep the background pattern, also after a key has changed the line number.
TEST_F(DisplayTest, AWindowWithoutAFrameShowsOnlyText) {
  numberLines(40);
  state.Framed = 0;
  start();
  EXPECT_EQ(state.WinTop, 3);
  EXPECT_EQ(state.WinLeft, 5);
  EXPECT_EQ(screenText(3, 5, 11), "line 1 ");
  pass(Extended(pc::kScanDown));
  for (int col = 4; col <= 80; ++col) {
    EXPECT_TRUE(showsPattern(2, col)) << col;
    EXPECT_TRUE(showsPattern(21, col)) << col;
  }
  EXPECT_TRUE(showsPattern(10, 4));
  EXPECT_TRUE(showsPattern(10, 77));
}

// A typingMode of -1 is insert and 1 is overwrite; endLine is the last scan line of the character
// cell on that adapter.
struct ShapeCase {
  const char* name;
  int typingMode, endLine;
  int wantStart, wantEnd;
};

// Overwrite starts one scan line above the end, so 7 gives 6 to 7. Insert gives a taller block
// that starts at 3 for an end line of 7, at 6 for 12 and at 0 for 5.
TEST_F(DisplayTest, CursorShapeFollowsTheTypingMode) {
  const ShapeCase cases[] = {
      {"insert, colour adapter", -1, 7, 3, 7},
      {"insert, monochrome adapter", -1, 12, 6, 12},
      {"insert, 43-row EGA fills the cell", -1, 5, 0, 5},
      {"overwrite: two-line underline", 1, 7, 6, 7},
      {"overwrite, monochrome", 1, 12, 11, 12},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.typing.Mode = c.typingMode;
    state.CursorEndLine = static_cast<int16_t>(c.endLine);
    start();
    // The low five bits of a PC cursor start value are the scan line; the bits above them control
    // how the cursor is displayed and are not checked here.
    EXPECT_EQ(headless.machine.cursor.startLine & 0x1F, c.wantStart);
    EXPECT_EQ(headless.machine.cursor.endLine, c.wantEnd);
  }
}

TEST_F(DisplayTest, AHighlightLeftOnTheScreenIsErasedByAFullRedraw) {
  numberLines(40);
  start();
  headless.machine.video.at(kTop, kLeft).attr = kMarkAttr;
  // Together with the changed attribute this imitates a highlight that no marking owns any more.
  // The pass must then repaint the window and reset the flag, or it would repaint again on the
  // next one.
  state.HighlightShown = -1;
  pass();
  EXPECT_EQ(cell(kTop, kLeft).attr, engine.colors.WindowText);
  EXPECT_EQ(state.HighlightShown, 0);
}

TEST_F(DisplayTest, NoRedrawWhileAMarkingKeepsItsHighlight) {
  numberLines(40);
  start();
  headless.machine.video.at(kTop, kLeft).attr = kMarkAttr;
  state.HighlightShown = -1;
  // The one difference from the test above: while a marking is active the highlight belongs to it,
  // so both the cell and the flag have to stay.
  engine.marking.MarkActive = true;
  pass();
  EXPECT_EQ(cell(kTop, kLeft).attr, kMarkAttr);
  EXPECT_EQ(state.HighlightShown, -1);
}

}  // namespace
}  // namespace vorn::editor::testing

namespace vorn::editor::testing {
namespace {

// After any run of movement keys the window shows exactly the text at the
// view, the cursor is inside it, and the indicators and the ruler agree.
class ScreenFollowsTheTextTest : public EngineTest {
 protected:
  void fillText(RandomChoices& random, int maxLength, const std::string& lineEnd) {
    const std::string alphabet = "abcdefghij klmno+pq.r(s)t-u";
    for (int n = 1; n <= 90; ++n) {
      const int length = random.below(maxLength + 1);
      std::string line;
      for (int i = 0; i < length; ++i)
        line.push_back(alphabet[static_cast<size_t>(random.below(static_cast<int>(alphabet.size())))]);
      if (random.oneIn(5)) line.clear();
      text[n] = line + lineEnd;
    }
  }

  // Checks the screen against the state, not against a predicted position, so it holds after any
  // key. The asserts leave just this function when they fail; the caller has to ask for the
  // failure itself.
  void expectConsistent(int step) {
    SCOPED_TRACE("after key " + std::to_string(step));
    const EditState& s = state;
    ASSERT_GE(s.CurLine, s.TopLine);
    ASSERT_LT(s.CurLine, s.TopLine + s.WinRows);
    ASSERT_GE(s.CurCol, s.LeftCol);
    ASSERT_LT(s.CurCol, s.LeftCol + s.WinCols);
    // The window may show lines past the text but none past the array, which also keeps the reads
    // below within it.
    ASSERT_LE(s.TopLine + s.WinRows - 1, text.capacity());
    for (int i = 0; i < s.WinRows; ++i) {
      const std::string line = text[s.TopLine + i].cp437();
      std::string want;
      for (int j = 0; j < s.WinCols; ++j) {
        // Column 1 is index 0, and cells past the end of the line must be blank, so leftovers of a
        // longer line are caught.
        const size_t at = static_cast<size_t>(s.LeftCol + j - 1);
        want.push_back(at < line.size() ? line[at] : ' ');
      }
      ASSERT_EQ(screenText(s.WinTop + i, s.WinLeft, s.WinLeft + s.WinCols - 1), want) << "row " << i;
    }
    const std::string lineNo = std::to_string(s.CurLine);
    ASSERT_EQ(
        screenText(s.WinTop + s.WinRows, s.WinLeft + 4 - static_cast<int>(lineNo.size()), s.WinLeft + 3),
        lineNo);
    const std::string colNo = std::to_string(s.CurCol).substr(0, 3);
    ASSERT_EQ(screenText(s.WinTop + s.WinRows, s.WinLeft + 8 - static_cast<int>(colNo.size()), s.WinLeft + 7),
              colNo);
    // MarkedRuler is indexed by column number, so the second cell of the row matches index LeftCol
    // + 1. The first cell is left out on both sides.
    ASSERT_EQ(screenText(s.WinTop - 1, s.WinLeft, s.WinLeft + s.WinCols - 1).substr(1),
              engine.frame.MarkedRuler.substr(static_cast<size_t>(s.LeftCol) + 1,
                                              static_cast<size_t>(s.WinCols) - 1));
  }

  void pressRandomKeys(RandomChoices& random, int count) {
    const uint8_t keys[] = {pc::kScanUp,   pc::kScanDown,
                            pc::kScanLeft, pc::kScanRight,
                            pc::kScanHome, pc::kScanEnd,
                            pc::kScanPgUp, pc::kScanPgDn,
                            115,           116,
                            117,           118,
                            119,           132};
    const uint8_t arrows[] = {pc::kScanUp, pc::kScanDown, pc::kScanLeft, pc::kScanRight};
    for (int step = 0; step < count; ++step) {
      // Mostly arrows, held down now and then so that the same arrow waits.
      const bool arrow = !random.oneIn(3);
      const uint8_t scan = arrow ? random.among(arrows) : random.among(keys);
      // Queues the same arrow before the pass, so the run also covers moves of two lines or
      // columns in one go.
      if (arrow && random.oneIn(4)) headless.extendedKey(scan);
      // A key handed back is played too, so nothing is left waiting when the screen is compared or
      // when the next step begins.
      std::string next = pass(Extended(scan));
      while (!next.empty()) next = pass(next);  // a waiting key not taken by the arrow
      expectConsistent(step);
      // Stops at the first bad step, whose number is in the trace; going on would bury it under
      // thousands of follow-up failures.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
};

// Lines of up to 256 characters reach past column 255, where Right stops, so the keys also meet
// that limit. The fixed seed makes a failing run repeatable.
TEST_F(ScreenFollowsTheTextTest, WithoutWordWrap) {
  RandomChoices random(1234);
  fillText(random, 256, "");
  start();
  pressRandomKeys(random, 3000);
}

// At most 58 characters plus the mark make 59, so each line fits inside the margin.
TEST_F(ScreenFollowsTheTextTest, WithAMarginOf60) {
  RandomChoices random(99);
  fillText(random, 58, "\x14");
  state.RightMargin = 60;
  start();
  pressRandomKeys(random, 3000);
}

// The 11 columns from 69 on end at column 79, which leaves the last screen column for the frame.
// With 3 rows and 11 columns, nearly every move has to scroll.
TEST_F(ScreenFollowsTheTextTest, InASmallWindowAtTheScreensEdge) {
  RandomChoices random(7);
  fillText(random, 256, "");
  state.WinRows = 3;
  state.WinCols = 11;
  start(20, 68);
  ASSERT_EQ(state.WinLeft, 69);
  pressRandomKeys(random, 3000);
}

}  // namespace
}  // namespace vorn::editor::testing
