// The text area: one-step scrolls that move the screen and draw one strip,
// the cursor kept in view, the cursor shapes and the full redraw.

#include "editor/engine_fixture.h"

namespace vorn::editor::testing {
namespace {

constexpr int kTop = 4, kLeft = 6, kBottom = 21, kRight = 77;  // text area of the default window
constexpr uint8_t kMarkAttr = 0x4E;

// A line whose character at column c is 'a' + (c - 1) mod 26.
std::string Alphabet(int length) {
  std::string line;
  for (int i = 0; i < length; ++i) line.push_back(static_cast<char>('a' + i % 26));
  return line;
}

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
  plantMarker(10, 30);
  pass(Extended(pc::kScanDown));
  EXPECT_EQ(state.CurLine, 19);
  EXPECT_EQ(state.TopLine, 2);
  EXPECT_TRUE(markerAt(9, 30));
  EXPECT_EQ(screenText(kTop, kLeft, kLeft + 6), "line 2 ");
  EXPECT_EQ(screenText(kBottom, kLeft, kLeft + 7), "line 19 ");
  EXPECT_EQ(cell(kBottom, kLeft).attr, engine.colors.WindowText);
}

TEST_F(DisplayTest, AHeldArrowWithTheSameKeyWaitingMovesTwo) {
  numberLines(40);
  state.CurLine = 18;
  start();
  plantMarker(10, 30);
  headless.extendedKey(pc::kScanDown);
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

TEST_F(DisplayTest, RightAtTheRightEdgeScrollsLeftAndDrawsTheNewColumn) {
  for (int n = 1; n <= 18; ++n) text[n] = Alphabet(100);
  state.CurCol = 72;
  start();
  plantMarker(10, 30);
  pass(Extended(pc::kScanRight));
  EXPECT_EQ(state.LeftCol, 2);
  EXPECT_EQ(state.CurCol, 73);
  EXPECT_TRUE(markerAt(10, 29));
  for (int row = kTop; row <= kBottom; ++row) EXPECT_EQ(cell(row, kRight).ch, 'a' + 72 % 26) << row;
  EXPECT_EQ(cell(kTop, kLeft).ch, 'b');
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
  for (int row = kTop; row <= kBottom; ++row) EXPECT_EQ(cell(row, kLeft).ch, 'i') << row;
}

TEST_F(DisplayTest, RightStopsAtColumn255) {
  state.CurCol = 255;
  start();
  ASSERT_EQ(state.LeftCol, 184);
  pass(Extended(pc::kScanRight));
  EXPECT_EQ(state.CurCol, 255);
  EXPECT_EQ(state.LeftCol, 184);
}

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

struct ShapeCase {
  const char* name;
  int typingMode, endLine;
  int wantStart, wantEnd;
};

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
    engine.TypingMode = c.typingMode;
    state.CursorEndLine = static_cast<int16_t>(c.endLine);
    start();
    EXPECT_EQ(headless.machine.cursor.startLine & 0x1F, c.wantStart);
    EXPECT_EQ(headless.machine.cursor.endLine, c.wantEnd);
  }
}

TEST_F(DisplayTest, AHighlightLeftOnTheScreenIsErasedByAFullRedraw) {
  numberLines(40);
  start();
  headless.machine.video.at(kTop, kLeft).attr = kMarkAttr;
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
  engine.MarkingActive = true;
  pass();
  EXPECT_EQ(cell(kTop, kLeft).attr, kMarkAttr);
  EXPECT_EQ(state.HighlightShown, -1);
}

}  // namespace
}  // namespace vorn::editor::testing
