#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_state.h"
#include "pc/headless_platform.h"
#include "shell/program.h"

namespace vorn::shell {
namespace {

std::vector<int> settingsCalls;  // the mouse flags the setting-file step was given
void recordSettings(int haveMouse) { settingsCalls.push_back(haveMouse); }

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::BindMachine(headless.machine);
    settingsCalls.clear();
  }
  pc::HeadlessPlatform headless;
  ShellState state;
};

TEST_F(StartUpTest, AdapterChoosesBlinkCursorAndLargerHeight) {
  struct Case {
    const char* name;
    int adapter;
    std::string tail;
    bool blink;
    int cursorEndLine;
    int maxRows;
  };
  const Case cases[] = {
      {"VGA colour", 7, "", false, 7, 50},
      {"VGA monochrome", 6, "", false, 7, 50},
      {"EGA colour", 5, "", false, 7, 43},
      {"EGA monochrome", 4, "", false, 7, 43},
      {"CGA", 3, "", false, 7, 25},
      {"Hercules", 2, "", true, 12, 25},
      {"MDA", 1, "", true, 12, 25},
      {"/43 on a VGA", 7, "/43", false, 7, 43},
      {"/50 on a CGA", 3, "/50 a.txt", false, 7, 50},
  };
  for (const Case& c : cases) {
    headless.machine.adapter.code = c.adapter;
    headless.machine.adapter.blink = true;
    console::BindMachine(headless.machine);
    state = ShellState();
    StartUp(state, c.tail, recordSettings);
    EXPECT_EQ(headless.machine.adapter.blink, c.blink) << c.name;
    EXPECT_EQ(state.Edit.CursorEndLine, c.cursorEndLine) << c.name;
    EXPECT_EQ(state.MaxRows, c.maxRows) << c.name;
    EXPECT_EQ(state.ScreenRows, 25) << c.name;
  }
}

TEST_F(StartUpTest, MouseAndSettingFiles) {
  struct Case {
    const char* name;
    bool installed;
    int haveMouse;
    bool pointerShown;
  };
  const Case cases[] = {
      {"mouse driver", true, -1, true},
      {"no mouse driver", false, 0, false},
  };
  for (const Case& c : cases) {
    pc::HeadlessPlatform platform;
    platform.machine.mouse.installed = c.installed;
    console::BindMachine(platform.machine);
    settingsCalls.clear();
    state = ShellState();
    StartUp(state, "/w=60 notes.txt", recordSettings);
    EXPECT_EQ(state.HaveMouse, c.haveMouse) << c.name;
    EXPECT_EQ(platform.machine.mouse.visible(), c.pointerShown) << c.name;
    EXPECT_EQ(settingsCalls, std::vector<int>{c.haveMouse}) << c.name;
    EXPECT_EQ(state.FileName, "NOTES.TXT") << c.name;
    EXPECT_EQ(state.WindowWidth, 60) << c.name;
  }
}

TEST(InfoSwitches, HelpAndVersion) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool handled;
  };
  const Case cases[] = {
      {"version", {"--version"}, true},    {"help after a switch", {"/!", "--help"}, true},
      {"file name", {"notes.txt"}, false}, {"no arguments", {}, false},
      {"single dash", {"-help"}, false},
  };
  for (const Case& c : cases) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    const std::optional<int> status = HandleInfoSwitches(c.args, out);
    std::fclose(out);
    const std::string printed(text, size);
    std::free(text);
    EXPECT_EQ(status.has_value(), c.handled) << c.name;
    if (!c.handled) {
      EXPECT_EQ(printed, "") << c.name;
      continue;
    }
    EXPECT_EQ(*status, 0) << c.name;
    if (c.args.back() == "--version") {
      EXPECT_EQ(printed, "vorn 0.1.0\n");
    }
  }
}

TEST(InfoSwitches, HelpFitsOneScreen) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  HandleInfoSwitches({"--help"}, out);
  std::fclose(out);
  const std::string printed(text, size);
  std::free(text);
  int lines = 0;
  size_t start = 0;
  for (size_t end = printed.find('\n'); end != std::string::npos; end = printed.find('\n', start)) {
    EXPECT_LE(end - start, 79u) << printed.substr(start, end - start);
    ++lines;
    start = end + 1;
  }
  EXPECT_LE(lines, 23);
  for (const char* word : {"/!", "/50", "/43", "/W=", "/U", "F10", "KT0.CFG", "*.KBS", "*.MSS"}) {
    EXPECT_NE(printed.find(word), std::string::npos) << word;
  }
}

TEST(RunProgram, OpensTheNamedFileWithTheSwitchesApplied) {
  pc::HeadlessPlatform headless;
  console::BindMachine(headless.machine);
  headless.type("x");   // after the message about the missing directory
  headless.key(27, 1);  // Escape at the prompt: no text was opened
  try {
    RunProgram({"/!", "no-such-dir/notes.txt"});
    FAIL() << "RunProgram returned";
  } catch (const pc::ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  EXPECT_EQ(headless.pending(), 0u);
}

}  // namespace
}  // namespace vorn::shell
