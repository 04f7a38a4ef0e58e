// The editing screen as the user sees it: title, wallpaper, status line, the
// framed text, the file-name prompt, the height switch and the colour schemes.

#include <gtest/gtest.h>

#include <string>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

// Checks the screen's fixed layout cell by cell and row by row, and how keys change it: leaving,
// switching the height, loading a colour scheme. The tests start the editor through the shared
// fixture, wait for the status line as the sign that the screen is drawn, and only then compare
// rows or cells.
const std::string kStatus = "ESC=Exit ▒ F1=Hlp ▒ F2=50 ▒ F3=Load ▒ F9=Save ▒ F10=Save/Exit ▒ notes.txt";

TEST_F(ShellSession, EditingScreen) {
  write("notes.txt", "first line\r\nsecond line\r\n");
  TerminalSession& vorn = start({"notes.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  // rfind with position 0 can match only at the very start, so a result of 0 means that the row
  // begins with this text.
  EXPECT_EQ(vorn.row(1).rfind("kt■ Vorn - The Pell Trevasc Editor ■", 0), 0u) << vorn.row(1);
  // The pattern "kt " is three columns wide, so a shift of one turns it into " kt" and the next
  // shift into "t k".
  EXPECT_EQ(vorn.row(2).rfind(" kt", 0), 0u) << "the pattern moves one column each row: " << vorn.row(2);
  EXPECT_EQ(vorn.row(3).rfind("t k", 0), 0u) << vorn.row(3);
  EXPECT_EQ(vorn.row(25).rfind(kStatus, 0), 0u) << vorn.row(25);
  // The sign ▒ takes three bytes in UTF-8, so with the space before it the last four bytes are
  // compared.
  EXPECT_EQ(vorn.row(25).substr(vorn.row(25).size() - 4), " ▒") << "▒ in column 80";
  EXPECT_TRUE(vorn.contains("first line")) << vorn.screenText();
  EXPECT_TRUE(vorn.contains("second line"));
  EXPECT_NE(vorn.row(4).find("│first line"), std::string::npos) << "the text is framed: " << vorn.row(4);
  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitForText("EXIT (Y/N)")) << vorn.screenText();
  vorn.type("y");
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(vorn.exitStatus(), 0);
}

TEST_F(ShellSession, NoNameAsksForOne) {
  TerminalSession& vorn = start({});
  ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): ")) << vorn.screenText();
  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(vorn.exitStatus(), 0);
}

// A 50-row terminal starts with a screen of its 50 rows; F2 switches to 25 and back.
TEST_F(ShellSession, F2SwitchesToFiftyRowsAndBack) {
  write("notes.txt", "x\r\n");
  LaunchOptions options = launch({"notes.txt"});
  options.rows = 50;
  TerminalSession& vorn = startWith(options);
  ASSERT_TRUE(vorn.waitForRow(50, "ESC=Exit ▒ F1=Hlp ▒ F2=25 ▒")) << vorn.screenText();
  vorn.type(keys::kF2);
  ASSERT_TRUE(vorn.waitForRow(25, "ESC=Exit ▒ F1=Hlp ▒ F2=50 ▒")) << vorn.screenText();
  vorn.type(keys::kF2);
  ASSERT_TRUE(vorn.waitForRow(50, "ESC=Exit ▒ F1=Hlp ▒ F2=25 ▒")) << vorn.screenText();
  quit(vorn);
}

TEST_F(ShellSession, AltDigitLoadsTheScheme) {
  write("notes.txt", "x\r\n");
  write("KT3.CFG", "BACKGROUND_COLOR 15,4\r\n");
  TerminalSession& vorn = start({"notes.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  // The cell at row 2, column 2 lies on the wallpaper; its colour is taken before the key, to have
  // something to compare with.
  const CellView before = vorn.cell(2, 2);
  vorn.type(keys::Alt('3'));
  ASSERT_TRUE(vorn.waitUntil([&] { return !(vorn.cell(2, 2).bg == before.bg); }))
      << "the wallpaper changes colour";
  const CellView after = vorn.cell(2, 2);
  EXPECT_GT(after.bg.r, after.bg.g) << "a red background";
  EXPECT_TRUE(vorn.contains("F10=Save/Exit"));
  quit(vorn);
}

}  // namespace
}  // namespace vorn::e2e
