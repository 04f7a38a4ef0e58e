// Job control as a shell does it: the program started by a bash with job
// control on, stopped from outside and brought back, and started in the
// background and then brought to the foreground.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

class JobControl : public ShellSession {
 protected:
  void SetUp() override {
    ShellSession::SetUp();
    if (!HasFatalFailure()) write("notes.txt", "first line\r\nsecond line\r\n");
  }

  // A bash with job control runs `script`, in which VORN stands for the program.
  LaunchOptions shell(std::string script) const {
    const std::string vorn = std::string("'") + std::getenv("VORN_BINARY") + "'";
    for (size_t at = script.find("VORN"); at != std::string::npos; at = script.find("VORN", at + vorn.size()))
      script.replace(at, 4, vorn);
    LaunchOptions options = launch({"--norc", "--noprofile", "-mc", script});
    options.program = "/bin/bash";
    return options;
  }

  // The program's process: the shell's only child.
  static pid_t ChildOf(pid_t shell) {
    std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children");
    pid_t child = -1;
    children >> child;
    return child;
  }

  // Waits for the text, then stops the program from outside; the shell sees
  // the stop (status 128 + SIGTSTP) on the terminal as the program left it.
  static void stopFromOutside(TerminalSession& t) {
    ASSERT_TRUE(t.waitForText("second line")) << t.screenText();
    const pid_t vorn = ChildOf(t.pid());
    ASSERT_GT(vorn, 0);
    ASSERT_EQ(kill(vorn, SIGTSTP), 0);
    ASSERT_TRUE(t.waitForText("stopped 148")) << t.screenText();
  }

  // The program runs, is stopped, and comes back with the shell's `fg` after a line is typed.
  static constexpr const char* kStopThenForeground =
      "VORN notes.txt; echo stopped $?; read go; fg; echo ended $?";
};

TEST_F(JobControl, AStopFromOutsideGivesTheTerminalBackAndTheContinueTakesItAgain) {
  TerminalSession t(shell(kStopThenForeground));
  stopFromOutside(t);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(t.cookedMode());
  EXPECT_FALSE(t.altScreen());
  EXPECT_EQ(t.mouseMode(), 0);
  EXPECT_TRUE(t.cursor().visible);

  const size_t before = t.output().size();
  t.type("\r");  // the shell's `fg`
  ASSERT_TRUE(t.waitUntil([&] { return t.altScreen() && t.contains("second line"); })) << t.screenText();
  EXPECT_FALSE(t.cookedMode());
  EXPECT_EQ(t.mouseMode(), 3);
  EXPECT_NE(t.output().find("\x1b[2J", before), std::string::npos) << "a full repaint";
  // It works on as before.
  t.type(keys::kEnd);
  t.type("!");
  ASSERT_TRUE(t.waitForText("first line!")) << t.screenText();
  t.type(keys::kF10);
  ASSERT_TRUE(t.waitForText("ended 0")) << t.screenText();
  ASSERT_TRUE(t.waitForExit());
}

// A window-size change while stopped reaches only the shell in the
// foreground: the continue takes the new size all the same.
TEST_F(JobControl, TheContinueTakesTheSizeTheTerminalGotWhileStopped) {
  TerminalSession t(shell(kStopThenForeground));
  stopFromOutside(t);
  if (HasFatalFailure()) return;
  t.resize(15, 60);
  t.type("\r");  // the shell's `fg`
  ASSERT_TRUE(t.waitUntil([&] { return t.altScreen() && t.contains("second line"); })) << t.screenText();
  // The status line sits on the terminal's last row, the title on its first.
  EXPECT_TRUE(t.waitForRow(15, "ESC=Exit")) << t.screenText();
  EXPECT_NE(t.row(1).find("Vorn"), std::string::npos) << t.screenText();
  EXPECT_LE(t.cursor().row, 15);
  EXPECT_LE(t.cursor().col, 60);
  t.type(keys::kF10);
  ASSERT_TRUE(t.waitForText("ended 0")) << t.screenText();
  ASSERT_TRUE(t.waitForExit());
}

// The program keeps left and right margins, a scroll region and a tab stop
// of its own in the terminal from frame to frame; a stop and the end give the
// terminal back without them. The shell's lines after each then scroll across
// the whole width and height: each shows whole, under the one before it, and
// its tabs go to every eighth column.
TEST_F(JobControl, AStopAndTheEndLeaveNoMarginsScrollRegionOrTabStops) {
  std::string text;
  // Lines unlike each other, so that the window's scrolls are the terminal's.
  for (int i = 10; i < 50; ++i) {
    text += "line " + std::to_string(i) + " of";
    for (int k = 1; k <= 6; ++k) text += " w" + std::to_string((i * 7919 + k * 104729) % 65521);
    text += "\r\n";
  }
  write("long.txt", text);
  const std::string lines = "for i in $(seq 10 39); do printf 'row%s-%074d\\n' $i 0; done";
  TerminalSession t(shell("VORN long.txt; s=$?; " + lines +
                          "; printf 'stop\\t%s\\n' $s; read go; fg; s=$?; " + lines +
                          "; printf 'end\\t%s\\n' $s; read done"));
  ASSERT_TRUE(t.waitForText("line 10 of")) << t.screenText();
  // Scrolls of the window a line at a time, then a character typed inside a line.
  for (int i = 0; i < 17; ++i) t.type(keys::kDown);
  for (int line = 28; line <= 40; ++line) {
    t.type(keys::kDown);
    ASSERT_TRUE(t.waitForText("line " + std::to_string(line) + " of")) << t.screenText();
  }
  t.type(std::string(keys::kHome) + std::string(keys::kRight) + "x");
  ASSERT_TRUE(t.waitForText("lxine 40 of")) << t.screenText();
  const std::regex margins("\x1b\\[[0-9]+;[0-9]+s"), region("\x1b\\[[0-9]+;[0-9]+r");
  auto setSince = [&](size_t from, const std::regex& what) {
    return std::regex_search(t.output().begin() + static_cast<ptrdiff_t>(from), t.output().end(), what);
  };
  ASSERT_TRUE(setSince(0, margins) && setSince(0, region)) << "the terminal answers that it has margins";
  // The lines fill the terminal's rows and columns, the last of them above
  // the shell's word (the cursor waits on the row below).
  auto expectWholeLines = [&](const std::string& word) {
    const int wordRow = t.rows() - 1;
    ASSERT_TRUE(t.waitForRow(wordRow, word)) << t.screenText();
    for (int row = 1; row < wordRow; ++row) {
      EXPECT_EQ(t.row(row), "row" + std::to_string(39 - (wordRow - 1 - row)) + "-" + std::string(74, '0'))
          << t.screenText();
    }
  };

  const pid_t vorn = ChildOf(t.pid());
  ASSERT_GT(vorn, 0);
  ASSERT_EQ(kill(vorn, SIGTSTP), 0);
  expectWholeLines("stop    148");

  const size_t resumed = t.output().size();
  t.type("\r");  // the shell's `fg`
  ASSERT_TRUE(t.waitUntil([&] { return t.altScreen() && t.contains("lxine 40 of"); })) << t.screenText();
  for (int i = 0; i < 17; ++i) t.type(keys::kUp);
  for (int line = 22; line >= 15; --line) {
    t.type(keys::kUp);
    ASSERT_TRUE(t.waitForText("line " + std::to_string(line) + " of")) << t.screenText();
  }
  t.type(std::string(keys::kHome) + "y");
  ASSERT_TRUE(t.waitForText("yline 15 of")) << t.screenText();
  ASSERT_TRUE(setSince(resumed, margins) && setSince(resumed, region));
  t.type(keys::kF10);
  expectWholeLines("end     0");
  t.type("\r");
  ASSERT_TRUE(t.waitForExit());
}

TEST_F(JobControl, AStartInTheBackgroundWaitsUntilTheForeground) {
  TerminalSession t(shell("VORN notes.txt & read go; fg; echo ended $?"));
  // In the background the program leaves the terminal alone.
  t.pump(500);
  EXPECT_TRUE(t.cookedMode());
  EXPECT_FALSE(t.altScreen());
  EXPECT_EQ(t.output().find('\x1b'), std::string::npos) << t.output();

  t.type("\r");  // the shell's `fg`
  ASSERT_TRUE(t.waitForText("second line")) << t.screenText();
  EXPECT_TRUE(t.altScreen());
  EXPECT_FALSE(t.cookedMode());
  t.type(keys::kF10);
  ASSERT_TRUE(t.waitForText("ended 0")) << t.screenText();
  ASSERT_TRUE(t.waitForExit());
}

}  // namespace
}  // namespace vorn::e2e
