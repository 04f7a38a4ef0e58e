#pragma once
// A fresh working directory for the editor and helpers to start and end it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/temp_dir.h"

namespace vorn::e2e {

class ShellSession : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.empty()); }
  void TearDown() override { session.reset(); }

  LaunchOptions launch(const std::vector<std::string>& args) const {
    LaunchOptions options;
    options.args = args;
    options.cwd = dir.string();
    return options;
  }
  TerminalSession& startWith(const LaunchOptions& options) {
    session = std::make_unique<TerminalSession>(options);
    EXPECT_TRUE(session->started());
    return *session;
  }
  TerminalSession& start(const std::vector<std::string>& args) { return startWith(launch(args)); }

  // Ends the program at once (Ctrl+Escape is not sent by every terminal, so through the exit box).
  void quit(TerminalSession& vorn) {
    vorn.type(keys::kEscape);
    ASSERT_TRUE(vorn.waitForText("EXIT (Y/N)")) << vorn.screenText();
    vorn.type("y");
    // An unchanged text ends at once, leaving the alternate screen; a changed one asks first.
    ASSERT_TRUE(vorn.waitUntil([&] { return !vorn.altScreen() || vorn.contains("Save File (Y/N)"); }))
        << vorn.screenText();
    if (vorn.altScreen()) vorn.type("n");
    ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out << bytes;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) { return std::filesystem::exists(dir / name); }

  TempDir temp;  // outlives the session that works in it
  std::filesystem::path dir = temp.path();
  std::unique_ptr<TerminalSession> session;
};

}  // namespace vorn::e2e
