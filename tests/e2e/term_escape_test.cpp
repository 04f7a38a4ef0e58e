// A lone Escape reaches the editor, also when the editor asks for other input
// (the mouse) before it looks at the key again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/harness.h"

namespace vorn::e2e {
namespace {

TEST(EscapeKey, LoneEscapeOpensTheExitBoxAndNoLeavesTheTextOpen) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vorn-escape-test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "notes.txt", std::ios::binary) << "Hello\r\n";

  LaunchOptions options;
  options.args = {"notes.txt"};
  options.cwd = dir.string();
  TerminalSession vorn(options);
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
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vorn::e2e
