#pragma once
// A headless machine bound to the console services, working in a fresh
// temporary directory that is the current one during the test. The user's
// and the shipped setting directories are its folders "user" and "data".

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "console/dos_files.h"
#include "console/setting_files.h"
#include "editor/edit_state.h"
#include "files/text_file.h"
#include "pc/headless_platform.h"
#include "support/temp_dir.h"

namespace vorn::files {

// A text and its file as the shell holds them, with the engine's record and
// the screen's height that the file-name prompt also takes.
struct OpenState : TextFile {
  editor::EditState Edit;
  int ScreenRows = 25;
};

class TempDirFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    console::BindMachine(headless.machine);
    console::SetDosErrorNumber(0);
    // A test may set up again for its next case: a fresh directory, and back to the first one's parent at the
    // end.
    if (!temp) previous = std::filesystem::current_path();
    temp.emplace();
    ASSERT_FALSE(temp->path().empty());
    dir = temp->path();
    std::filesystem::current_path(dir);
    savedDirs = console::SettingDirs();
    console::SettingDirs() = {(dir / "user").string(), (dir / "data").string()};
  }
  void TearDown() override {
    console::SettingDirs() = savedDirs;
    std::filesystem::current_path(previous);
    temp.reset();
  }

  void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out << bytes;
  }
  std::string readFile(const std::string& name) {
    // A missing file reads as an empty string, so an empty result does not prove that the file
    // exists.
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) { return std::filesystem::exists(dir / name); }
  void makeFifo(const std::string& name) { ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0) << name; }
  std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      names.push_back(e.path().filename().string());
    // Directory order is unspecified. Sorting goes by byte value, so capitals come before small
    // letters: T.TXT before made.txt.
    std::sort(names.begin(), names.end());
    return names;
  }
  mode_t mode(const std::string& name) {
    struct stat st {};
    ::stat((dir / name).c_str(), &st);
    return st.st_mode & 07777;
  }

  pc::HeadlessPlatform headless;
  std::optional<TempDir> temp;
  std::filesystem::path dir;
  std::filesystem::path previous;
  console::SettingDirectories savedDirs;
};

}  // namespace vorn::files
