// Find, find again, replace and go to line in the real program, with the
// keys as a terminal sends them; +N on the command line.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

// The window's first text row and column on the default screen.
constexpr int kTextRow = 4;
constexpr int kTextCol = 6;
constexpr std::string_view kShiftInsert = "\x1b[2;2~";

std::string NumberedLines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += "line " + std::to_string(n) + "\r\n";
  return text;
}

class FindInTheProgram : public ShellSession {
 protected:
  TerminalSession& edit(const std::string& contents, const std::string& firstLine,
                        std::vector<std::string> args = {}, int rows = 25) {
    write("notes.txt", contents);
    args.push_back("notes.txt");
    LaunchOptions options = launch(args);
    options.rows = rows;
    TerminalSession& vorn = startWith(options);
    EXPECT_TRUE(vorn.waitForText(firstLine)) << vorn.screenText();
    return vorn;
  }
  // The cursor shown on screen row `row`, column `col`.
  static bool cursorAt(const TerminalSession& vorn, int row, int col) {
    const CursorView c = vorn.cursor();
    return c.visible && c.row == row && c.col == col;
  }
  static std::string where(const TerminalSession& vorn) {
    const CursorView c = vorn.cursor();
    return "cursor at " + std::to_string(c.row) + "," + std::to_string(c.col) + "\n" + vorn.screenText();
  }
  // The last row starts with `text`.
  static bool lastRowStarts(const TerminalSession& vorn, const std::string& text) {
    return vorn.row(vorn.rows()).rfind(text, 0) == 0;
  }
};

TEST_F(FindInTheProgram, FindMarksTheMatchAndFindAgainWrapsRound) {
  TerminalSession& vorn = edit("alpha beta\r\ngamma\r\ndelta beta\r\n", "alpha beta");
  const CellView plain = vorn.cell(kTextRow, kTextCol);
  vorn.type(keys::Ctrl('f'));
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts(vorn, "Find: "); })) << where(vorn);
  vorn.type("beta\r");
  ASSERT_TRUE(vorn.waitUntil([&] { return cursorAt(vorn, kTextRow, kTextCol + 6); })) << where(vorn);
  ASSERT_TRUE(vorn.waitUntil([&] { return !(vorn.cell(kTextRow, kTextCol + 6).bg == plain.bg); }))
      << "the match is marked\n"
      << where(vorn);
  EXPECT_FALSE(vorn.cell(kTextRow, kTextCol + 9).bg == plain.bg);
  EXPECT_EQ(vorn.cell(kTextRow, kTextCol + 10).bg, plain.bg);
  EXPECT_TRUE(lastRowStarts(vorn, "ESC=Exit")) << "the status line is back\n" << where(vorn);

  vorn.type(keys::Ctrl('l'));
  ASSERT_TRUE(vorn.waitUntil([&] { return cursorAt(vorn, kTextRow + 2, kTextCol + 6); })) << where(vorn);
  vorn.type(keys::Ctrl('l'));
  ASSERT_TRUE(vorn.waitUntil([&] { return cursorAt(vorn, kTextRow, kTextCol + 6); })) << where(vorn);
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts(vorn, "Search wrapped"); })) << where(vorn);
  vorn.type(keys::kDelete);  // acts as with no block: one character goes
  ASSERT_TRUE(vorn.waitForRow(kTextRow, "\u2502alpha eta ")) << where(vorn);
  EXPECT_TRUE(lastRowStarts(vorn, "ESC=Exit")) << where(vorn);
  EXPECT_EQ(vorn.cell(kTextRow, kTextCol + 6).bg, plain.bg) << "the match's highlight is gone\n"
                                                            << where(vorn);
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << where(vorn);
  EXPECT_EQ(read("notes.txt"), "alpha eta\r\ngamma\r\ndelta beta\r\n");
}

// A search leaves the paste buffer as it was: the line copied before it is
// what Shift-Ins pastes after it.
TEST_F(FindInTheProgram, ASearchLeavesThePasteBufferAsItWas) {
  TerminalSession& vorn = edit("copied line\r\nfind the word\r\nlast\r\n", "copied line");
  vorn.type(keys::kShiftDown);  // the first line with its line end
  ASSERT_TRUE(vorn.waitUntil([&] { return cursorAt(vorn, kTextRow + 1, kTextCol); })) << where(vorn);
  vorn.type(keys::kUp);  // captures it
  ASSERT_TRUE(vorn.waitUntil([&] { return cursorAt(vorn, kTextRow, kTextCol); })) << where(vorn);
  vorn.type(keys::Ctrl('f'));
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts(vorn, "Find: "); })) << where(vorn);
  vorn.type("word\r");
  ASSERT_TRUE(vorn.waitUntil([&] { return cursorAt(vorn, kTextRow + 1, kTextCol + 9); })) << where(vorn);
  vorn.type(std::string(keys::kDown) + std::string(keys::kHome));
  ASSERT_TRUE(vorn.waitUntil([&] { return cursorAt(vorn, kTextRow + 2, kTextCol); })) << where(vorn);
  vorn.type(kShiftInsert);
  ASSERT_TRUE(vorn.waitForRow(kTextRow + 2, "\u2502copied line ")) << where(vorn);
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << where(vorn);
  // The block's last line, of which nothing was marked, comes back as an empty line.
  EXPECT_EQ(read("notes.txt"), "copied line\r\nfind the word\r\ncopied line\r\n\r\nlast\r\n");
}

TEST_F(FindInTheProgram, ReplaceAllIsTakenBackByOneUndo) {
  TerminalSession& vorn = edit("cat and cat\r\ndog\r\ncat\r\n", "cat and cat");
  vorn.type(keys::Ctrl('e'));
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts(vorn, "Find: "); })) << where(vorn);
  vorn.type("cat\r");
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts(vorn, "Replace with: "); })) << where(vorn);
  vorn.type("cow\r");
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts(vorn, "Replace? (Y/N/A/Esc)"); })) << where(vorn);
  vorn.type("a");
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts(vorn, "3 replaced"); })) << where(vorn);
  ASSERT_TRUE(vorn.waitForRow(kTextRow, "\u2502cow and cow ")) << where(vorn);
  EXPECT_NE(vorn.row(kTextRow + 2).find("\u2502cow "), std::string::npos) << where(vorn);

  vorn.type(keys::Ctrl('z'));
  ASSERT_TRUE(vorn.waitForRow(kTextRow, "\u2502cat and cat ")) << where(vorn);
  ASSERT_TRUE(vorn.waitForRow(kTextRow + 2, "\u2502cat ")) << where(vorn);
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << where(vorn);
  EXPECT_EQ(read("notes.txt"), "cat and cat\r\ndog\r\ncat\r\n");
}

TEST_F(FindInTheProgram, GoToLineAndPlusNOnTheCommandLine) {
  TerminalSession& vorn = edit(NumberedLines(100), "line 40", {"+40"});
  EXPECT_TRUE(vorn.waitUntil([&] {
    const CursorView c = vorn.cursor();
    return c.visible && c.col == kTextCol && vorn.row(c.row).find("\u2502line 40 ") != std::string::npos;
  })) << where(vorn);

  vorn.type(keys::Ctrl('g'));
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts(vorn, "Go to line: "); })) << where(vorn);
  vorn.type("7\r");
  ASSERT_TRUE(vorn.waitUntil([&] {
    const CursorView c = vorn.cursor();
    return c.visible && c.col == kTextCol && vorn.row(c.row).find("\u2502line 7 ") != std::string::npos;
  })) << where(vorn);
  quit(vorn);
}

// In a terminal of 24 rows the question stands on its last row, where the status line is.
TEST_F(FindInTheProgram, TheQuestionIsPinnedToASmallTerminalsLastRow) {
  TerminalSession& vorn = edit(NumberedLines(30), "line 1", {}, 24);
  vorn.type(keys::Ctrl('f'));
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts(vorn, "Find: "); })) << where(vorn);
  vorn.type("line 30\r");
  ASSERT_TRUE(vorn.waitUntil([&] {
    const CursorView c = vorn.cursor();
    return c.visible && c.col == kTextCol && vorn.row(c.row).find("\u2502line 30 ") != std::string::npos;
  })) << where(vorn);
  EXPECT_TRUE(lastRowStarts(vorn, "ESC=Exit")) << where(vorn);
  vorn.type(keys::kLeft);  // the match's marking ends, so that Escape asks to exit
  quit(vorn);
}

}  // namespace
}  // namespace vorn::e2e
