// --help and --version answer on the terminal as plain text and leave it as it was.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace vorn::e2e {
namespace {

// Each case gets a pseudo-terminal of its own and no key is typed, so the program has to end by
// itself; status, screen text and terminal modes are read only after that.
TEST(StartupInfo, VersionAndHelpPrintAndEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string shown;
  };
  const Case cases[] = {
      {"version", {"--version"}, "vorn " VORN_VERSION},
      {"help", {"--help"}, "Usage: vorn [switches] [file]"},
      {"help wins over a file name", {"notes.txt", "--help"}, "/W=nn"},
  };
  for (const Case& c : cases) {
    LaunchOptions options;
    options.args = c.args;
    TerminalSession vorn(options);
    ASSERT_TRUE(vorn.waitForExit()) << c.name << "\n" << vorn.screenText();
    EXPECT_EQ(vorn.exitStatus(), 0) << c.name;
    EXPECT_TRUE(vorn.contains(c.shown)) << c.name << "\n" << vorn.screenText();
    // Read after the exit, these two tell the state in which the terminal is left.
    EXPECT_FALSE(vorn.altScreen()) << c.name;
    EXPECT_TRUE(vorn.cookedMode()) << c.name;
  }
}

// The redirections are part of each argument string. Writes to /dev/full fail for want of space,
// which brings about the write error that must end in status 1.
TEST(StartupInfo, FailedWritesAndUnknownOptionsEndWithTheirStatus) {
  struct Case {
    const char* arguments;
    int status;
    std::string errorStart;
  };
  // clang-format off
  const Case cases[] = {
      {"--version >/dev/full", 1, "vorn: cannot write: "},
      {"-h >/dev/full", 1, "vorn: cannot write: "},
      {"-V >/dev/null", 0, ""},
      {"--frobnicate notes.txt </dev/null >/dev/null", 2, "vorn: unknown option --frobnicate\nUsage: vorn [switches] [file]\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string error;
    EXPECT_EQ(RunRedirected(c.arguments, error), c.status);
    // Only the start is compared, so a case can leave out what follows, such as the reason after
    // "cannot write: ".
    EXPECT_EQ(error.substr(0, c.errorStart.size()), c.errorStart);
    // An empty prefix matches whatever was written, so a case that expects silence needs the whole
    // error text compared.
    if (c.errorStart.empty()) {
      EXPECT_EQ(error, "");
    }
  }
}

// A terminal that cannot place the cursor is refused before anything is sent to it.
TEST(StartupInfo, ATerminalWithoutCursorAddressingIsRefused) {
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(term);
    LaunchOptions options;
    options.env = {{"TERM", term}};
    TerminalSession vorn(options);
    ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
    EXPECT_EQ(vorn.exitStatus(), 1);
    EXPECT_TRUE(vorn.contains("vorn: ")) << vorn.screenText();
    // One ESC byte anywhere in the output would mean that a control sequence went out before the
    // refusal.
    EXPECT_EQ(vorn.output().find('\x1b'), std::string::npos);
    EXPECT_TRUE(vorn.cookedMode());
    EXPECT_FALSE(vorn.altScreen());
  }
}

}  // namespace
}  // namespace vorn::e2e
