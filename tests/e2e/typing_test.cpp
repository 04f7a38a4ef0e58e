// Typing in the real program: keys from the terminal change the text on the
// screen and in the saved file.

#include <gtest/gtest.h>

#include <string>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

class TypingInTheProgram : public ShellSession {
 protected:
  void SetUp() override {
    ShellSession::SetUp();
    if (!HasFatalFailure()) write("notes.txt", "abc\r\n    indented\r\n");
  }
};

TEST_F(TypingInTheProgram, KeysEditTheTextAndF10SavesIt) {
  TerminalSession& vorn = start({"notes.txt"});
  ASSERT_TRUE(vorn.waitForText("indented")) << vorn.screenText();

  vorn.type(keys::kEnd);
  vorn.type(" def");
  ASSERT_TRUE(vorn.waitForText("abc def")) << vorn.screenText();
  vorn.type(keys::kDown);
  vorn.type(keys::kEnd);
  vorn.type(keys::kEnter);  // the new line repeats the indentation
  vorn.type("more");
  ASSERT_TRUE(vorn.waitForText("    more")) << vorn.screenText();
  vorn.type(keys::kUp);
  vorn.type(keys::kUp);
  vorn.type(keys::Ctrl('y'));  // the first line goes
  ASSERT_TRUE(vorn.waitForRow(4, "    indented")) << vorn.screenText();
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(vorn.exitStatus(), 0);
  EXPECT_EQ(read("notes.txt"), "    indented\r\n    more\r\n");
}

// Ctrl-Y holds its highlight for a tick; a key that came meanwhile is acted on
// at once, not when the next input arrives.
TEST_F(TypingInTheProgram, AKeyTypedDuringCtrlYsPauseIsActedOn) {
  TerminalSession& vorn = start({"notes.txt"});
  ASSERT_TRUE(vorn.waitForText("indented")) << vorn.screenText();
  vorn.type(keys::Ctrl('y') + std::string(keys::kF10));
  ASSERT_TRUE(vorn.waitForExit(2000)) << vorn.screenText();
  EXPECT_EQ(read("notes.txt"), "    indented\r\n");
}

// After a key that redraws the text the cursor shows again on its cell,
// without waiting for the next key.
TEST_F(TypingInTheProgram, TheCursorShowsAfterAKeyThatRedrawsTheText) {
  const std::string redrawingKeys[] = {keys::Ctrl('y'), std::string(keys::kEnter), keys::Ctrl('n')};
  for (const std::string& key : redrawingKeys) {
    SCOPED_TRACE(testing::PrintToString(key));
    TerminalSession vorn(launch({"notes.txt"}));  // one program at a time
    ASSERT_TRUE(vorn.waitForText("indented")) << vorn.screenText();
    ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cursor().visible; })) << vorn.screenText();
    const int abcRow = vorn.cursor().row;  // the cursor starts on the first line, "abc"
    ASSERT_NE(vorn.row(abcRow).find("abc"), std::string::npos) << vorn.screenText();
    vorn.type(key);
    ASSERT_TRUE(vorn.waitUntil([&] { return vorn.row(abcRow).find("abc") == std::string::npos; }))
        << vorn.screenText();
    EXPECT_TRUE(vorn.waitUntil([&] { return vorn.cursor().visible; }, 2000)) << vorn.screenText();
  }
}

}  // namespace
}  // namespace vorn::e2e
