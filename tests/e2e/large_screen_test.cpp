// A terminal larger than 80 x 25: the screen takes its size, the wallpaper
// covers it, the window keeps the default's margins, and size changes keep
// the text, the frame and the status line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "e2e/harness.h"
#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

// Runs the editor in terminals larger than 80 x 25 and compares the drawn cells with positions
// worked out from the terminal's size. startAt writes a numbered text, launches the program on it
// and returns once the status line is drawn; the tests then send keys, mouse steps or size
// changes. The program draws in its own time, so a test waits for a sign of the new screen before
// it checks single cells. Rows and columns count from 1.
constexpr int kLargestScreenRows = 127;

struct Size {
  int rows, cols;
};

std::string numberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// The wallpaper's character at a cell: "kt " runs through the screen's cells
// row after row.
std::string wallpaperAt(int row, int col, int cols) {
  // Counting runs on across row ends, so a row need not start with "k": with 200 columns, row 2
  // column 1 has index 200, and 200 % 3 = 2 gives the blank. With 120 columns, a multiple of 3,
  // rows do start with "k".
  const int index = (row - 1) * cols + (col - 1);
  const char c = std::string_view("kt ")[static_cast<size_t>(index % 3)];
  return std::string(1, c);
}

class LargeScreen : public ShellSession, public ::testing::WithParamInterface<Size> {
 protected:
  TerminalSession& startAt(Size size) {
    write("notes.txt", numberedLines(100));
    LaunchOptions options = launch({"notes.txt"});
    options.rows = size.rows;
    options.cols = size.cols;
    TerminalSession& vorn = startWith(options);
    // The status line is on the screen's last row, not the terminal's: 130 rows still wait on row
    // 127. An ASSERT can't stand here, since it needs a function that returns void.
    EXPECT_TRUE(vorn.waitForRow(std::min(size.rows, kLargestScreenRows), "ESC=Exit")) << vorn.screenText();
    return vorn;
  }
  // The left button held from one cell to another, each step seen.
  static void drag(TerminalSession& vorn, int fromRow, int fromCol, int toRow, int toCol) {
    // Waiting for the read and pumping after the press and after the move keeps the steps from
    // reaching the program in one read. A failed ASSERT leaves just this helper; the calling test
    // goes on.
    vorn.mousePress(fromRow, fromCol);
    ASSERT_TRUE(vorn.waitForInputRead());
    vorn.pump(20);
    vorn.mouseMove(toRow, toCol, true);
    ASSERT_TRUE(vorn.waitForInputRead());
    vorn.pump(20);
    vorn.mouseRelease(toRow, toCol);
    ASSERT_TRUE(vorn.waitForInputRead());
  }
  // The frame's corners: handles top left and bottom right, corners else.
  static void expectFrame(TerminalSession& vorn, int top, int left, int bottom, int right) {
    EXPECT_EQ(vorn.cell(top, left).text, "♦") << vorn.screenText();
    EXPECT_EQ(vorn.cell(top, right).text, "┐") << vorn.screenText();
    EXPECT_EQ(vorn.cell(bottom, left).text, "└") << vorn.screenText();
    EXPECT_EQ(vorn.cell(bottom, right).text, "♦") << vorn.screenText();
  }
};

TEST_P(LargeScreen, FillsTheTerminalWithTheWindowAtTheDefaultMargins) {
  const Size size = GetParam();
  TerminalSession& vorn = startAt(size);
  ASSERT_TRUE(vorn.waitForRow(4, "│line 1")) << vorn.screenText();

  // Counting first gives one failure with a total instead of up to 12000 separate ones at 60 x
  // 200.
  int undrawn = 0;
  for (int r = 1; r <= size.rows; ++r) {
    for (int c = 1; c <= size.cols; ++c) undrawn += vorn.cell(r, c).defaultBg ? 1 : 0;
  }
  EXPECT_EQ(undrawn, 0) << "every cell is the screen's";

  EXPECT_NE(vorn.row(1).find("Vorn - The Pell Trevasc Editor"), std::string::npos);
  EXPECT_EQ(vorn.cell(size.rows, size.cols).text, "▒") << "the status line's end mark at the far corner";
  // The length is in bytes: nine for "ESC=Exit " and three for the UTF-8 "▒".
  EXPECT_EQ(vorn.row(size.rows).substr(0, 12), "ESC=Exit ▒");
  // Three neighbouring columns take in the pattern's full period, so a wallpaper shifted by one or
  // two cells fails. Rows 2 and size.rows - 1 lie just outside the frame.
  for (int c = size.cols - 2; c <= size.cols; ++c) {
    EXPECT_EQ(vorn.cell(size.rows - 1, c).text, wallpaperAt(size.rows - 1, c, size.cols)) << "column " << c;
    EXPECT_EQ(vorn.cell(2, c).text, wallpaperAt(2, c, size.cols)) << "column " << c;
  }
  // 72 x 18 in 80 x 25: the frame 2 rows from the top, 3 from the bottom, 4
  // columns from the left and 2 from the right.
  expectFrame(vorn, 3, 5, size.rows - 3, size.cols - 2);

  vorn.type("Hello ");
  ASSERT_TRUE(vorn.waitForRow(4, "│Hello line 1")) << vorn.screenText();
  const int textRows = size.rows - 7;
  for (int i = 0; i < textRows; ++i) vorn.type(keys::kDown);
  const std::string last = "line " + std::to_string(textRows + 1);
  // Four one-byte wallpaper cells precede the frame, so byte offset 4 is column 5. The blank after
  // the number keeps a longer number from matching.
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.row(size.rows - 4).find("│" + last + " ") == 4; }))
      << vorn.screenText();
  EXPECT_EQ(vorn.row(4).find("│line 2 "), 4u) << "scrolled by one line";
  quit(vorn);
}

TEST_P(LargeScreen, TheMouseResizesTheWindowToTheWholeScreen) {
  const Size size = GetParam();
  TerminalSession& vorn = startAt(size);
  ASSERT_TRUE(vorn.waitForRow(4, "│line 1")) << vorn.screenText();
  // The lower right handle goes first, while the top left one is still at row 3, column 5, where
  // the second drag takes hold. Row 1 and the last row stay outside the frame.
  drag(vorn, size.rows - 3, size.cols - 2, size.rows - 1, size.cols);
  drag(vorn, 3, 5, 2, 1);
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(2, 1).text == "♦"; })) << vorn.screenText();
  expectFrame(vorn, 2, 1, size.rows - 1, size.cols);
  EXPECT_EQ(vorn.row(3).find("│line 1 "), 0u) << vorn.screenText();
  EXPECT_EQ(vorn.row(size.rows - 2).find("│line " + std::to_string(size.rows - 4) + " "), 0u)
      << vorn.screenText();
  quit(vorn);
}

TEST_P(LargeScreen, TheMouseMovesTheWindowToTheFarCorner) {
  const Size size = GetParam();
  TerminalSession& vorn = startAt(size);
  ASSERT_TRUE(vorn.waitForRow(4, "│line 1")) << vorn.screenText();
  drag(vorn, size.rows - 3, size.cols - 2, 20, 40);  // 16 rows of 34 columns
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(20, 40).text == "♦"; })) << vorn.screenText();
  drag(vorn, 10, 5, size.rows, size.cols);  // by the left side, as far as the frame stays on the screen
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(size.rows - 1, size.cols).text == "♦"; }))
      << vorn.screenText();
  // The move keeps the frame's 18 rows and 36 columns. At 40 x 120 it ends up with its top left at
  // 22, 85 and its bottom right at 39, 120.
  expectFrame(vorn, size.rows - 18, size.cols - 35, size.rows - 1, size.cols);
  quit(vorn);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeScreen, ::testing::Values(Size{40, 120}, Size{60, 200}),
                         [](const ::testing::TestParamInfo<Size>& param) {
                           // Names put columns first, unlike Size: Size{40, 120} becomes "120x40".
                           return std::to_string(param.param.cols) + "x" + std::to_string(param.param.rows);
                         });

using LargeScreenResize = LargeScreen;

// Past 255 columns and 127 rows the screen stops; the rest of the terminal is blank.
TEST_F(LargeScreenResize, ATerminalPastTheBoundShowsTheLargestScreen) {
  TerminalSession& vorn = startAt({130, 260});
  ASSERT_TRUE(vorn.waitForRow(127, "ESC=Exit")) << vorn.screenText();
  EXPECT_EQ(vorn.cell(127, 255).text, "▒") << "the status line ends in the screen's last column";
  EXPECT_FALSE(vorn.cell(126, 255).defaultBg) << "the wallpaper reaches the screen's far corner";
  for (const auto& [row, col] :
       {std::pair{1, 256}, std::pair{127, 260}, std::pair{128, 1}, std::pair{130, 260}}) {
    EXPECT_TRUE(vorn.cell(row, col).defaultBg) << row << "," << col << ": past the screen";
    EXPECT_EQ(vorn.cell(row, col).text, " ") << row << "," << col;
  }
  // The margins count from the 127 x 255 screen, not from the terminal: 127 - 3 = 124 and 255 - 2
  // = 253.
  expectFrame(vorn, 3, 5, 124, 253);
  quit(vorn);
}

TEST_F(LargeScreenResize, ToTheSmallTerminalAndBackKeepsTextFrameAndStatusLine) {
  TerminalSession& vorn = startAt({60, 200});
  ASSERT_TRUE(vorn.waitForRow(4, "│line 1")) << vorn.screenText();
  vorn.type("Hello ");
  ASSERT_TRUE(vorn.waitForRow(4, "│Hello line 1")) << vorn.screenText();

  vorn.resize(24, 80);
  ASSERT_TRUE(vorn.waitForRow(24, "ESC=Exit")) << vorn.screenText();
  EXPECT_NE(vorn.row(1).find("Vorn - The Pell Trevasc Editor"), std::string::npos) << vorn.screenText();
  EXPECT_EQ(vorn.row(24).substr(vorn.row(24).size() - 3), "▒") << "the status line's end in the last column";
  EXPECT_EQ(vorn.cell(3, 5).text, "♦") << vorn.screenText();
  EXPECT_EQ(vorn.cell(3, 78).text, "┐") << "today's 72-column window" << vorn.screenText();
  EXPECT_EQ(vorn.row(4).find("│Hello line 1 "), 4u) << vorn.screenText();

  vorn.resize(60, 200);
  ASSERT_TRUE(vorn.waitForRow(60, "ESC=Exit")) << vorn.screenText();
  // The status line can't vouch for the window, so the right corner is awaited as well, in column
  // 200 - 2 = 198.
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(3, 198).text == "┐"; })) << vorn.screenText();
  expectFrame(vorn, 3, 5, 57, 198);
  EXPECT_EQ(vorn.row(4).find("│Hello line 1 "), 4u) << vorn.screenText();
  EXPECT_EQ(vorn.cell(60, 200).text, "▒");
  // The cursor was left after "Hello "; the "!" landing there shows that its place in the text
  // outlived both size changes.
  vorn.type("!");
  ASSERT_TRUE(vorn.waitForRow(4, "│Hello !line 1")) << vorn.screenText();
  quit(vorn);
}

// A box stays whole through the size changes; the screen follows once it closes.
TEST_F(LargeScreenResize, ABoxOpenDuringTheResizeStaysWhole) {
  struct Box {
    const char* name;
    std::string open;
    std::string shows;  // its first and last rows' text
    std::string bottom;
    std::string close;
  };
  const Box boxes[] = {
      {"the exit box", std::string(keys::kEscape), "┌──────────┐", "EXIT (Y/N)", "n"},
      {"the help", std::string(keys::kF1), "Help", "Press Escape to exit help", std::string(keys::kEscape)},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.name);
    TerminalSession& vorn = startAt({60, 200});
    ASSERT_TRUE(vorn.waitForRow(4, "│line 1")) << vorn.screenText();
    vorn.type(box.open);
    ASSERT_TRUE(vorn.waitForText(box.bottom)) << vorn.screenText();
    for (const Size size : {Size{24, 80}, Size{40, 120}}) {
      vorn.resize(size.rows, size.cols);
      // The box's text was on the screen before the resize, so waiting for it could succeed on the
      // old picture. The pump gives the program time to redraw.
      ASSERT_TRUE(vorn.waitForInputRead());
      vorn.pump(100);
      EXPECT_TRUE(vorn.contains(box.shows)) << vorn.screenText();
      EXPECT_TRUE(vorn.contains(box.bottom)) << vorn.screenText();
    }
    vorn.type(box.close);
    ASSERT_TRUE(vorn.waitForRow(40, "ESC=Exit")) << vorn.screenText();
    // Column 118 is 120 - 2: once the box closes, the window fits the last of the two sizes.
    ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(3, 118).text == "┐"; })) << vorn.screenText();
    EXPECT_FALSE(vorn.contains(box.bottom)) << vorn.screenText();
    EXPECT_EQ(vorn.row(4).find("│line 1 "), 4u) << vorn.screenText();
    quit(vorn);
  }
}

}  // namespace
}  // namespace vorn::e2e
