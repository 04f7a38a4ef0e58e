// A lone Escape reaches the editor, also when the editor asks for other input
// (the mouse) before it looks at the key again.

#include <gtest/gtest.h>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

using EscapeKey = ShellSession;

TEST_F(EscapeKey, LoneEscapeOpensTheExitBoxAndNoLeavesTheTextOpen) {
  write("notes.txt", "Hello\r\n");
  TerminalSession& vorn = start({"notes.txt"});
  ASSERT_TRUE(vorn.waitForText("Hello")) << vorn.screenText();

  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitForText("EXIT (Y/N)")) << vorn.screenText();
  vorn.type("n");
  ASSERT_TRUE(vorn.waitUntil([&] { return !vorn.contains("EXIT (Y/N)"); })) << vorn.screenText();
  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitForText("EXIT (Y/N)")) << vorn.screenText();
  vorn.type("y");
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(vorn.exitStatus(), 0);
}

}  // namespace
}  // namespace vorn::e2e
