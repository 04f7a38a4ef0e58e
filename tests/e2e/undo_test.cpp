// Undo and redo in the real program: Ctrl-Z and Ctrl-R from the terminal take
// changes back and make them again, and a save writes the text as it then is.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/harness.h"

namespace vorn::e2e {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class UndoInTheProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vorn-undo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "notes.txt", std::ios::binary) << "abc\r\n    indented\r\n";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(UndoInTheProgram, TypeDeleteUndoTwiceRedoThenSave) {
  LaunchOptions options;
  options.args = {"notes.txt"};
  options.cwd = dir.string();
  TerminalSession vorn(options);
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
  ASSERT_TRUE(vorn.waitUntil([&] { return readFile(dir / "notes.txt") == "abc def\r\n    indented\r\n"; }))
      << readFile(dir / "notes.txt");
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(vorn.exitStatus(), 0);
}

}  // namespace
}  // namespace vorn::e2e
