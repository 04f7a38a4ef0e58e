// The mouse and the help box in the real program, through SGR mouse reports.

#include <gtest/gtest.h>

#include <string>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

// The window of a 25-row screen: text rows 4..21, columns 6..77; frame rows 3
// and 22, columns 5 and 78.
constexpr int kFrameBottom = 22, kFrameRight = 78;
constexpr const char* kHandle = "\u2666";  // ♦, the corner handles

class MouseInTheProgram : public ShellSession {
 protected:
  TerminalSession& startWithLines(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "line " + std::to_string(n) + "\r\n";
    write("notes.txt", text);
    TerminalSession& vorn = start({"notes.txt"});
    EXPECT_TRUE(vorn.waitForRow(4, "line 1 ")) << vorn.screenText();
    return vorn;
  }
  // The line and column indicators on the bottom edge, as "   7: 15".
  static std::string columnIndicator(int col) {
    const std::string column = std::to_string(col);
    return ":" + std::string(3 - column.size(), ' ') + column;
  }
  static bool showsPosition(TerminalSession& vorn, int line, int col) {
    std::string want = std::to_string(line);
    want = std::string(4 - want.size(), ' ') + want + columnIndicator(col);
    return vorn.row(kFrameBottom).find(want) != std::string::npos;
  }
  // Releases the left button and waits until the program has seen the button
  // up; false on timeout. A key typed after the release shows it: the pass
  // that reads a key asks for the button's state after it. The key, Right,
  // takes the cursor to `cursorCol`.
  static bool releaseSeen(TerminalSession& vorn, int row, int col, int cursorCol) {
    vorn.mouseRelease(row, col);
    vorn.type(keys::kRight);
    return vorn.waitUntil(
        [&] { return vorn.row(kFrameBottom).find(columnIndicator(cursorCol)) != std::string::npos; });
  }
};

TEST_F(MouseInTheProgram, AClickPlacesTheCursor) {
  TerminalSession& vorn = startWithLines(30);
  vorn.click(10, 20);
  ASSERT_TRUE(vorn.waitUntil([&] { return showsPosition(vorn, 7, 15); })) << vorn.row(kFrameBottom);
  EXPECT_EQ(vorn.cursor().row, 10);
  EXPECT_EQ(vorn.cursor().col, 20);
  quit(vorn);
}

TEST_F(MouseInTheProgram, ADragMarksABlockAndDelDeletesIt) {
  TerminalSession& vorn = startWithLines(30);
  const CellView plain = vorn.cell(5, 10);
  vorn.mousePress(4, 6);
  vorn.mouseMove(6, 6, true);
  ASSERT_TRUE(vorn.waitUntil([&] { return !(vorn.cell(5, 10).bg == plain.bg); })) << "the block shows marked";
  EXPECT_TRUE(vorn.cell(6, 10).bg == plain.bg) << "nothing of the line the mouse is on";
  vorn.mouseRelease(6, 6);
  vorn.type(keys::kDelete);
  ASSERT_TRUE(vorn.waitForRow(4, "line 3 ")) << vorn.screenText();
  EXPECT_TRUE(vorn.waitUntil([&] { return vorn.cell(4, 10).bg == plain.bg; })) << "no highlight is left";
  EXPECT_NE(vorn.row(5).find("line 4 "), std::string::npos) << vorn.screenText();
  quit(vorn);
}

TEST_F(MouseInTheProgram, TheLowerRightHandleMakesTheWindowSmaller) {
  TerminalSession& vorn = startWithLines(30);
  vorn.mousePress(kFrameBottom, kFrameRight);
  vorn.mouseMove(15, 40, true);
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(15, 40).text == kHandle; })) << vorn.screenText();
  vorn.mouseRelease(15, 40);
  EXPECT_EQ(vorn.row(20).find("line"), std::string::npos) << "the rows below show the background again";
  EXPECT_NE(vorn.row(14).find("line 11"), std::string::npos) << vorn.screenText();
  quit(vorn);
}

TEST_F(MouseInTheProgram, TheTopLeftHandleResizesAndTheLeftSideMovesTheWindow) {
  TerminalSession& vorn = startWithLines(30);
  vorn.mousePress(3, 5);
  vorn.mouseMove(6, 10, true);
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(6, 10).text == kHandle; })) << vorn.screenText();
  vorn.mouseRelease(6, 10);
  EXPECT_EQ(vorn.row(4).find("line"), std::string::npos) << vorn.screenText();
  EXPECT_EQ(vorn.cell(7, 10).text, "\u2502") << "the left side in column 10: " << vorn.row(7);
  EXPECT_EQ(vorn.cell(7, 11).text, "l");
  EXPECT_EQ(vorn.cell(7, kFrameRight).text, "\u2191") << "the right edge stayed";
  // The left side, now in column 10, moves the whole window: down first, inside the
  // window, which the pointer is kept in until the program has seen the press.
  vorn.mousePress(10, 10);
  vorn.mouseMove(12, 10, true);
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(8, 10).text == kHandle; })) << vorn.screenText();
  vorn.mouseMove(12, 8, true);
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(8, 8).text == kHandle; })) << vorn.screenText();
  vorn.mouseRelease(12, 8);
  EXPECT_NE(vorn.cell(6, 10).text, kHandle);
  EXPECT_NE(vorn.row(9).find("line 1 "), std::string::npos) << vorn.screenText();
  quit(vorn);
}

TEST_F(MouseInTheProgram, HoldingTheDownArrowScrollsTheText) {
  TerminalSession& vorn = startWithLines(60);
  vorn.mousePress(21, kFrameRight);
  // One line at once, then one every 0.05 s after a pause: only a held button that keeps the
  // program ticking gets this far.
  ASSERT_TRUE(vorn.waitForRow(4, "line 12 ")) << vorn.screenText();
  ASSERT_TRUE(releaseSeen(vorn, 21, kFrameRight, 2)) << vorn.screenText();
  const std::string top = vorn.row(4);
  vorn.pump(300);
  EXPECT_EQ(vorn.row(4), top) << "the release stops it";
  quit(vorn);
}

// A touchpad tap: the press and its release in one read step once, as a slower click does.
TEST_F(MouseInTheProgram, AQuickClickOnTheDownArrowScrollsOneLine) {
  TerminalSession& vorn = startWithLines(60);
  vorn.type(SgrMouse(0, 21, kFrameRight, 'M') + SgrMouse(0, 21, kFrameRight, 'm'));
  ASSERT_TRUE(vorn.waitForRow(4, "line 2 ")) << vorn.screenText();
  vorn.pump(500);
  EXPECT_NE(vorn.row(4).find("line 2 "), std::string::npos) << "one step only: " << vorn.row(4);
  quit(vorn);
}

TEST_F(MouseInTheProgram, TheWheelScrollsTheViewAndKeepsTheCursorInIt) {
  TerminalSession& vorn = startWithLines(60);
  vorn.wheel(10, 20, false);
  ASSERT_TRUE(vorn.waitForRow(4, "line 4 ")) << vorn.screenText();
  EXPECT_TRUE(vorn.waitUntil([&] { return showsPosition(vorn, 4, 1); })) << vorn.row(kFrameBottom);
  vorn.wheel(10, 20, false);
  vorn.wheel(10, 20, false);
  ASSERT_TRUE(vorn.waitForRow(4, "line 10 ")) << vorn.screenText();
  vorn.wheel(10, 20, true);
  ASSERT_TRUE(vorn.waitForRow(4, "line 7 ")) << vorn.screenText();
  EXPECT_TRUE(showsPosition(vorn, 10, 1)) << "the cursor line stayed, in view";
  quit(vorn);
}

TEST_F(MouseInTheProgram, ThePointerShowsOnlyOnceTheMouseReportedAndHidesWhileTyping) {
  TerminalSession& vorn = startWithLines(30);
  const CellView plain = vorn.cell(10, 30);
  EXPECT_EQ(vorn.cell(13, 41).bg, vorn.cell(13, 42).bg) << "no pointer in the middle before the mouse moved";
  vorn.mouseMove(10, 30);
  ASSERT_TRUE(vorn.waitUntil([&] { return !(vorn.cell(10, 30).bg == plain.bg); }))
      << "the pointer inverts its cell";
  vorn.type(keys::kRight);
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cell(10, 30).bg == plain.bg; })) << "typing hides it";
  vorn.mouseMove(11, 30);
  ASSERT_TRUE(vorn.waitUntil([&] { return !(vorn.cell(11, 30).bg == plain.bg); })) << "moving shows it again";
  quit(vorn);
}

TEST_F(MouseInTheProgram, F1PagesThroughTheFiveHelpPagesAndCloses) {
  TerminalSession& vorn = startWithLines(30);
  const std::string before = vorn.screenText();
  vorn.type(keys::kF1);
  ASSERT_TRUE(vorn.waitForText("Move cursor to start/end of line")) << vorn.screenText();
  EXPECT_TRUE(vorn.contains("\u2561 Help \u255e"));
  const char* pages[] = {"Use the Shift-Cursor keys to begin a block operation.",
                         "To mark a block with the mouse, simply position the",
                         "The text may be scrolled either by sliding the scroll",
                         "Find the next / the previous match", "Move cursor to start/end of line"};
  for (const char* page : pages) {
    vorn.type(keys::kDown);
    ASSERT_TRUE(vorn.waitForText(page)) << vorn.screenText();
  }
  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitUntil([&] { return !vorn.contains("Help"); })) << vorn.screenText();
  EXPECT_EQ(vorn.screenText(), before) << "the screen under the box is back";
  EXPECT_FALSE(vorn.contains("EXIT")) << "the Escape closed the box only";
  quit(vorn);
}

// A key with Ctrl and a right press in one read: the press is Escape with its
// own modifiers, so the exit box asks and the changed text stays.
struct KeyWithPress {
  const char* name;
  std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const KeyWithPress& c) { return out << c.name; }

const std::string kRightPress = SgrMouse(2, 10, 10, 'M');

class KeyAndRightPressInOneRead : public MouseInTheProgram,
                                  public ::testing::WithParamInterface<KeyWithPress> {};

TEST_P(KeyAndRightPressInOneRead, ShowTheExitBoxAndKeepTheText) {
  TerminalSession& vorn = startWithLines(30);
  vorn.type("x");
  ASSERT_TRUE(vorn.waitForRow(4, "xline 1 ")) << vorn.screenText();
  vorn.type(GetParam().bytes);
  ASSERT_TRUE(vorn.waitForText("EXIT (Y/N)")) << vorn.screenText();
  vorn.type(SgrMouse(2, 10, 10, 'm') + "n");
  ASSERT_TRUE(vorn.waitUntil([&] { return !vorn.contains("EXIT (Y/N)"); })) << vorn.screenText();
  EXPECT_NE(vorn.row(4).find("xline 1 "), std::string::npos) << vorn.screenText();
  EXPECT_FALSE(vorn.waitForExit(100)) << "still running";
  quit(vorn);
}

INSTANTIATE_TEST_SUITE_P(EachOrder, KeyAndRightPressInOneRead,
                         ::testing::Values(KeyWithPress{"CtrlNThenPress", "\x0e" + kRightPress},
                                           KeyWithPress{"PressThenCtrlRight", kRightPress + "\x1b[1;5C"},
                                           KeyWithPress{"CtrlRightThenPress", "\x1b[1;5C" + kRightPress},
                                           KeyWithPress{"PressThenCtrlN", kRightPress + "\x0e"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vorn::e2e
