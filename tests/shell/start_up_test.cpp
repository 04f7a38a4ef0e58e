/*
 * Checks how the shell starts: what StartUp derives from the adapter, the mouse and the command
 * tail, how HandleInfoSwitches answers options, and that RunProgram runs to its end on typed keys.
 * The start-up tests bind a headless machine first, then call StartUp and read the results from
 * both the machine and the ShellState. HandleInfoSwitches needs no machine: it gets two streams
 * and returns an exit status, or nullopt when the program should carry on. Most cases sit in
 * tables whose names label a failure.
 */
#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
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
    // The vector outlives each test, so calls recorded by an earlier one must be dropped here.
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
    // Blink starts on in each case, so the false expected for codes 3 to 7 can only come from
    // StartUp turning it off.
    headless.machine.adapter.blink = true;
    console::BindMachine(headless.machine);
    // A fresh state keeps one case's switch out of the next: the 43 rows from /43 must not linger
    // when /50 runs.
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
    // The braces build a one-element list, so this also proves the step ran exactly once: with a
    // driver the list must be {-1}.
    EXPECT_EQ(settingsCalls, std::vector<int>{c.haveMouse}) << c.name;
    EXPECT_EQ(state.FileName, "notes.txt") << c.name;
    EXPECT_EQ(state.WindowWidth, 60) << c.name;
  }
}

// What a stream received, through open_memstream.
struct CapturedStream {
  char* text = nullptr;
  size_t size = 0;
  // Must stay below text and size: members are initialised in declaration order, and the stream
  // keeps both addresses, so the object must not be copied or moved while open.
  std::FILE* file = open_memstream(&text, &size);
  // Call exactly once: closing the stream brings text and size up to date, and the buffer is then
  // freed.
  std::string take() {
    std::fclose(file);
    std::string taken(text, size);
    std::free(text);
    return taken;
  }
};

TEST(InfoSwitches, HelpVersionAndUnknownOptions) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::optional<int> status;
    std::string printed;  // the start of what goes to standard output
    std::string error;    // what goes to standard error
  };
  const std::string usage = "Usage: vorn [switches] [file]\n";
  const std::string usageError = usage + "Try 'vorn --help' for more information.\n";
  const Case cases[] = {
      {"version", {"--version"}, 0, "vorn " VORN_VERSION "\n", ""},
      {"short version", {"-V"}, 0, "vorn " VORN_VERSION "\n", ""},
      {"help after a switch", {"/!", "--help"}, 0, usage, ""},
      {"short help", {"-h"}, 0, usage, ""},
      {"file name", {"notes.txt"}, std::nullopt, "", ""},
      {"no arguments", {}, std::nullopt, "", ""},
      {"a lone dash is a name", {"-"}, std::nullopt, "", ""},
      {"single dash word", {"-help"}, 2, "", "vorn: unknown option -help\n" + usageError},
      {"unknown long option",
       {"notes.txt", "--colour"},
       2,
       "",
       "vorn: unknown option --colour\n" + usageError},
      {"the first option decides", {"-x", "--help"}, 2, "", "vorn: unknown option -x\n" + usageError},
      {"the end of options alone", {"--"}, std::nullopt, "", ""},
      {"a name after the end of options", {"--", "-notes.txt"}, std::nullopt, "", ""},
      {"no option after the end of options", {"--", "--help", "-x"}, std::nullopt, "", ""},
      {"options before the end of options", {"-V", "--", "-x"}, 0, "vorn " VORN_VERSION "\n", ""},
      {"an unknown option before the end", {"-x", "--"}, 2, "", "vorn: unknown option -x\n" + usageError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedStream out, err;
    const std::optional<int> status = HandleInfoSwitches(c.args, out.file, err.file);
    const std::string printed = out.take();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(printed.substr(0, c.printed.size()), c.printed);
    // An empty prefix matches any output, so silence needs its own check.
    if (c.printed.empty()) {
      EXPECT_EQ(printed, "");
    }
    EXPECT_EQ(err.take(), c.error);
  }
}

TEST(InfoSwitches, AFailedWriteEndsWithStatusOne) {
  for (const char* arg : {"--help", "--version"}) {
    SCOPED_TRACE(arg);
    std::FILE* full = std::fopen("/dev/full", "w");
    // Checked before err is opened, because a failed ASSERT returns at once and would leave that
    // stream unclosed.
    ASSERT_NE(full, nullptr);
    CapturedStream err;
    EXPECT_EQ(HandleInfoSwitches({arg}, full, err.file), 1);
    // The caller still owns the stream after HandleInfoSwitches, which must therefore not close
    // it.
    std::fclose(full);
    EXPECT_EQ(err.take(), "vorn: cannot write: No space left on device\n");
  }
}

TEST(InfoSwitches, HelpFitsOneScreen) {
  CapturedStream out, err;
  HandleInfoSwitches({"--help"}, out.file, err.file);
  const std::string printed = out.take();
  // Taken only to close the stream and free its buffer.
  err.take();
  int lines = 0;
  size_t start = 0;
  // Each pass measures one line without its newline: for "ab\ncd\n", end is 2 and start 0, then
  // end is 5 and start 3, giving length 2 twice.
  for (size_t end = printed.find('\n'); end != std::string::npos; end = printed.find('\n', start)) {
    EXPECT_LE(end - start, 79u) << printed.substr(start, end - start);
    ++lines;
    start = end + 1;
  }
  EXPECT_LE(lines, 23);
  for (const char* word : {"/!", "/50", "/43", "/W=", "/U", "/D", "F10", "KT0.CFG", "*.KBS", "*.MSS"}) {
    EXPECT_NE(printed.find(word), std::string::npos) << word;
  }
}

TEST(RunProgram, OpensTheNamedFileWithTheSwitchesApplied) {
  pc::HeadlessPlatform headless;
  console::BindMachine(headless.machine);
  headless.type("x");   // after the message about the missing directory
  headless.key(27, 1);  // Escape at the prompt: no text was opened
  // On the headless platform the program's end arrives as an exception carrying the exit status,
  // so a normal return is a failure.
  try {
    RunProgram({"/!", "no-such-dir/notes.txt"});
    FAIL() << "RunProgram returned";
  } catch (const pc::ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  // Both queued keys must have been read, which shows that the message and the prompt each came
  // up.
  EXPECT_EQ(headless.pending(), 0u);
}

}  // namespace
}  // namespace vorn::shell
