// Keys typed before a question never answer it, whatever shift state each
// came with.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/harness.h"

namespace vorn::e2e {
namespace {

TEST(TypeAhead, KeysTypedBeforeAnErrorMessageDoNotAnswerIt) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vorn-type-ahead-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "long.txt", std::ios::binary);
    for (int i = 1; i <= 101; ++i) out << "line " << i << "\r\n";
  }
  LaunchOptions options;
  options.args = {"long.txt"};
  options.cwd = dir.string();
  options.answerQueries = false;
  TerminalSession vorn(options);
  // While the program waits for the terminal's answers at start, keys come:
  // a plain one and a shifted one, in one read.
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.output().find("\x1b[c") != std::string::npos; }));
  vorn.type("aB");
  vorn.type("\x1b[?62c");
  ASSERT_TRUE(vorn.waitForRow(2, "File too large.  Press any key...")) << vorn.screenText();
  vorn.pump(300);
  EXPECT_TRUE(vorn.contains("File too large.  Press any key...")) << vorn.screenText();
  EXPECT_FALSE(vorn.contains("Filename(Esc to quit)")) << vorn.screenText();
  vorn.type("x");
  EXPECT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): ")) << vorn.screenText();
  vorn.type(keys::kEscape);
  EXPECT_TRUE(vorn.waitForExit());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vorn::e2e
