// The harness itself, on small shell commands, so that a fault in it does not
// show up as a fault of the editor.
#include <gtest/gtest.h>

#include <csignal>

#include "e2e/harness.h"

namespace vorn::e2e {
namespace {

LaunchOptions Shell(const std::string& command) {
  LaunchOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", command};
  return options;
}

TEST(Harness, ReadsTextColoursAndCursorThroughTheScreenModel) {
  TerminalSession session(Shell("printf '\\033[3;5H\\033[1;31;44mhi\\033[0m\\342\\230\\272'; sleep 5"));
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForRow(3, "hi")) << session.screenText();
  EXPECT_EQ(session.row(3).substr(0, 10), "    hi\u263a ");
  const CellView h = session.cell(3, 5);
  EXPECT_EQ(h.text, "h");
  EXPECT_TRUE(h.bold);
  EXPECT_FALSE(h.defaultFg);
  EXPECT_TRUE(session.cell(3, 8).defaultFg);
  EXPECT_EQ(session.cursor().row, 3);
  EXPECT_EQ(session.cursor().col, 8);
}

TEST(Harness, SendsTypedBytesAndCollectsTheExitStatus) {
  TerminalSession session(Shell("read line; echo \"got:$line\"; exit 3"));
  ASSERT_TRUE(session.started());
  session.type("abc\r");
  ASSERT_TRUE(session.waitForText("got:abc")) << session.screenText();
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitStatus(), 3);
  EXPECT_TRUE(session.cookedMode());
}

TEST(Harness, ReportsTheSignalThatEndedTheProgram) {
  TerminalSession session(Shell("echo ready; exec sleep 30"));
  ASSERT_TRUE(session.waitForText("ready"));
  session.signal(SIGKILL);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.termSignal(), SIGKILL);
  EXPECT_EQ(session.exitStatus(), -1);
}

TEST(Harness, TracksAlternateScreenAndMouseModes) {
  TerminalSession session(Shell("printf '\\033[?1049h\\033[?1003h\\033[?25lon'; sleep 5"));
  ASSERT_TRUE(session.waitForText("on"));
  EXPECT_TRUE(session.altScreen());
  EXPECT_EQ(session.mouseMode(), 3);
  EXPECT_FALSE(session.cursor().visible);
}

// A program that answers every byte it reads with output (an echo, or an
// editor redrawing a line) must not stall a test that types much at once.
TEST(Harness, TypingMuchWhileTheProgramWritesMuchDoesNotStall) {
  TerminalSession session(Shell("stty raw -echo; echo ready; exec cat"));
  ASSERT_TRUE(session.waitForText("ready"));
  constexpr size_t kTyped = 256 * 1024;
  session.type(std::string(kTyped, 'x'));
  EXPECT_TRUE(session.waitUntil([&] { return session.output().size() >= kTyped; }))
      << session.output().size();
}

TEST(Harness, ResizeReachesTheProgram) {
  TerminalSession session(Shell("trap 'echo resized' WINCH; echo ready; while :; do sleep 0.05; done"));
  ASSERT_TRUE(session.waitForText("ready"));
  session.resize(30, 100);
  EXPECT_TRUE(session.waitForText("resized")) << session.screenText();
  EXPECT_EQ(session.rows(), 30);
}

}  // namespace
}  // namespace vorn::e2e
