// A terminal larger than 80 x 25: the screen takes its size, the wallpaper
// covers it, the window keeps the default's margins, and size changes keep
// the text, the frame and the status line.

#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"
#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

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
    EXPECT_TRUE(vorn.waitForRow(size.rows, "ESC=Exit")) << vorn.screenText();
    return vorn;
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

  int undrawn = 0;
  for (int r = 1; r <= size.rows; ++r) {
    for (int c = 1; c <= size.cols; ++c) undrawn += vorn.cell(r, c).defaultBg ? 1 : 0;
  }
  EXPECT_EQ(undrawn, 0) << "every cell is the screen's";

  EXPECT_NE(vorn.row(1).find("Vorn - The Pell Trevasc Editor"), std::string::npos);
  EXPECT_EQ(vorn.cell(size.rows, size.cols).text, "▒") << "the status line's end mark at the far corner";
  EXPECT_EQ(vorn.row(size.rows).substr(0, 12), "ESC=Exit ▒");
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
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.row(size.rows - 4).find("│" + last + " ") == 4; }))
      << vorn.screenText();
  EXPECT_EQ(vorn.row(4).find("│line 2 "), 4u) << "scrolled by one line";
  quit(vorn);
}

TEST_P(LargeScreen, TheMouseResizesTheWindowToTheWholeScreen) {
  const Size size = GetParam();
  TerminalSession& vorn = startAt(size);
  ASSERT_TRUE(vorn.waitForRow(4, "│line 1")) << vorn.screenText();
  auto drag = [&](int fromRow, int fromCol, int toRow, int toCol) {
    vorn.mousePress(fromRow, fromCol);
    ASSERT_TRUE(vorn.waitForInputRead());
    vorn.pump(20);
    vorn.mouseMove(toRow, toCol, true);
    ASSERT_TRUE(vorn.waitForInputRead());
    vorn.pump(20);
    vorn.mouseRelease(toRow, toCol);
    ASSERT_TRUE(vorn.waitForInputRead());
  };
  drag(size.rows - 3, size.cols - 2, size.rows - 1, size.cols);
  drag(3, 5, 2, 1);
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(2, 1).text == "♦"; })) << vorn.screenText();
  expectFrame(vorn, 2, 1, size.rows - 1, size.cols);
  EXPECT_EQ(vorn.row(3).find("│line 1 "), 0u) << vorn.screenText();
  EXPECT_EQ(vorn.row(size.rows - 2).find("│line " + std::to_string(size.rows - 4) + " "), 0u)
      << vorn.screenText();
  quit(vorn);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeScreen, ::testing::Values(Size{40, 120}, Size{60, 200}),
                         [](const ::testing::TestParamInfo<Size>& param) {
                           return std::to_string(param.param.cols) + "x" + std::to_string(param.param.rows);
                         });

using LargeScreenResize = LargeScreen;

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
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(3, 198).text == "┐"; })) << vorn.screenText();
  expectFrame(vorn, 3, 5, 57, 198);
  EXPECT_EQ(vorn.row(4).find("│Hello line 1 "), 4u) << vorn.screenText();
  EXPECT_EQ(vorn.cell(60, 200).text, "▒");
  vorn.type("!");
  ASSERT_TRUE(vorn.waitForRow(4, "│Hello !line 1")) << vorn.screenText();
  quit(vorn);
}

TEST_F(LargeScreenResize, ABoxOpenDuringTheResizeStaysWhole) {
  TerminalSession& vorn = startAt({60, 200});
  ASSERT_TRUE(vorn.waitForRow(4, "│line 1")) << vorn.screenText();
  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitForText("EXIT (Y/N)")) << vorn.screenText();
  vorn.resize(24, 80);
  ASSERT_TRUE(vorn.waitForInputRead());
  vorn.pump(100);
  EXPECT_TRUE(vorn.contains("EXIT (Y/N)")) << vorn.screenText();
  vorn.resize(40, 120);
  ASSERT_TRUE(vorn.waitForInputRead());
  vorn.pump(100);
  EXPECT_TRUE(vorn.contains("EXIT (Y/N)")) << vorn.screenText();
  vorn.type("n");
  ASSERT_TRUE(vorn.waitForRow(40, "ESC=Exit")) << vorn.screenText();
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(3, 118).text == "┐"; })) << vorn.screenText();
  EXPECT_FALSE(vorn.contains("EXIT (Y/N)")) << vorn.screenText();
  quit(vorn);
}

}  // namespace
}  // namespace vorn::e2e
