// --help and --version answer on the terminal as plain text and leave it as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace vorn::e2e {
namespace {

TEST(StartupInfo, VersionAndHelpPrintAndEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string shown;
  };
  const Case cases[] = {
      {"version", {"--version"}, "vorn 0.1.0"},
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
    EXPECT_FALSE(vorn.altScreen()) << c.name;
    EXPECT_TRUE(vorn.cookedMode()) << c.name;
  }
}

}  // namespace
}  // namespace vorn::e2e
