// Undo and redo in the real program: Ctrl-Z and Ctrl-R from the terminal take
// changes back and make them again, and a save writes the text as it then is.

#include <gtest/gtest.h>

#include <string>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

class UndoInTheProgram : public ShellSession {
 protected:
  void SetUp() override {
    ShellSession::SetUp();
    if (!HasFatalFailure()) write("notes.txt", "abc\r\n    indented\r\n");
  }
};

TEST_F(UndoInTheProgram, TypeDeleteUndoTwiceRedoThenSave) {
  TerminalSession& vorn = start({"notes.txt"});
  ASSERT_TRUE(vorn.waitForText("indented")) << vorn.screenText();
  constexpr int kFirstTextRow = 4;
  auto firstRowHolds = [&](const std::string& text) {
    // The row from the window's first text column: the text, then blanks.
    return vorn.waitUntil(
        [&] { return vorn.row(kFirstTextRow).find("│" + text + "  ") != std::string::npos; });
  };

  vorn.type(keys::kEnd);
  vorn.type(" def");
  ASSERT_TRUE(firstRowHolds("abc def")) << vorn.screenText();
  vorn.type(keys::Ctrl('y'));
  ASSERT_TRUE(firstRowHolds("    indented")) << vorn.screenText();
  vorn.type(keys::Ctrl('z'));  // the line comes back
  ASSERT_TRUE(firstRowHolds("abc def")) << vorn.screenText();
  vorn.type(keys::Ctrl('z'));  // the typed word goes
  ASSERT_TRUE(firstRowHolds("abc")) << vorn.screenText();
  vorn.type(keys::Ctrl('r'));  // and comes back
  ASSERT_TRUE(firstRowHolds("abc def")) << vorn.screenText();
  vorn.type(keys::kF9);
  ASSERT_TRUE(vorn.waitUntil([&] { return read("notes.txt") == "abc def\r\n    indented\r\n"; }))
      << read("notes.txt");
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(vorn.exitStatus(), 0);
}

}  // namespace
}  // namespace vorn::e2e
