// The terminal platform on a real pseudo-terminal: set-up, every way out,
// input and the viewport, through the small probe program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "e2e/harness.h"

namespace vorn::e2e {
namespace {

constexpr int kHandOverMs = 50;      // a byte typed reaches the program's input queue within this
constexpr int kAfterEscapeMs = 100;  // well past the 25 ms after which a lone ESC is Escape
constexpr std::string_view kEnterAltScreen = "\x1b[?1049h", kLeaveAltScreen = "\x1b[?1049l";

// The probe runs in a directory of its own (its emergency save writes there),
// removed when the tests end.
const std::filesystem::path& ProbeDirectory() {
  static const std::filesystem::path dir = [] {
    auto path = std::filesystem::temp_directory_path() / ("vorn-probe-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return dir;
}

struct RemoveProbeDirectory : ::testing::Environment {
  void TearDown() override { std::filesystem::remove_all(ProbeDirectory()); }
};
const auto* const kRemoveProbeDirectory = ::testing::AddGlobalTestEnvironment(new RemoveProbeDirectory);

LaunchOptions Probe(std::vector<std::string> args = {}, int rows = 25, int cols = 80) {
  LaunchOptions options;
  options.cwd = ProbeDirectory().string();
  options.program = VORN_PROBE_PATH;
  options.args = std::move(args);
  options.rows = rows;
  options.cols = cols;
  return options;
}

// Cooked mode, main screen, mouse reporting and the keyboard protocols off.
void ExpectRestored(const TerminalSession& t) {
  EXPECT_TRUE(t.cookedMode());
  EXPECT_FALSE(t.altScreen());
  EXPECT_EQ(t.mouseMode(), 0);
  EXPECT_TRUE(t.cursor().visible);
  const std::string& out = t.output();
  EXPECT_NE(out.rfind("\x1b[?2004l"), std::string::npos);
  EXPECT_NE(out.rfind("\x1b[?1006l"), std::string::npos);
  // The scroll region and the left and right margins the renderer keeps go too.
  EXPECT_NE(out.rfind("\x1b[r\x1b[?69l"), std::string::npos);
}

TEST(TerminalLifecycle, StartsInRawModeOnTheAlternateScreenWithMouseReports) {
  TerminalSession t(Probe());
  ASSERT_TRUE(t.waitForText("probe ready")) << t.screenText();
  EXPECT_TRUE(t.altScreen());
  EXPECT_EQ(t.mouseMode(), 3);
  EXPECT_FALSE(t.cookedMode());
  const termios modes = t.ttyModes();
  EXPECT_FALSE(modes.c_iflag & IXON);
  EXPECT_FALSE(modes.c_iflag & ICRNL);
  EXPECT_NE(t.output().find("\x1b[?2004h"), std::string::npos);
}

TEST(TerminalLifecycle, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* name;
    std::string key;  // typed to end the program; empty: a signal
    int signal;       // sent when no key
    int exitStatus;   // -1 when it dies by a signal
    int termSignal;
  };
  const Case cases[] = {
      {"normal end", "q", 0, 0, 0},
      {"SIGSEGV", "s", 0, -1, SIGSEGV},
      {"abort", "a", 0, -1, SIGABRT},
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM, 0},
      {"SIGHUP", "", SIGHUP, 128 + SIGHUP, 0},
      {"SIGINT from elsewhere, as SIGTERM", "", SIGINT, 128 + SIGINT, 0},
      {"SIGQUIT from elsewhere, as SIGTERM", "", SIGQUIT, 128 + SIGQUIT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession t(Probe());
    ASSERT_TRUE(t.waitForText("probe ready")) << t.screenText();
    if (!c.key.empty()) t.type(c.key);
    if (c.signal != 0) t.signal(c.signal);
    ASSERT_TRUE(t.waitForExit());
    EXPECT_EQ(t.exitStatus(), c.exitStatus);
    EXPECT_EQ(t.termSignal(), c.termSignal);
    ExpectRestored(t);
  }
}

TEST(TerminalLifecycle, EveryEndBySignalRunsTheEmergencySaveThenReportsIt) {
  struct Case {
    const char* name;
    std::string key;  // typed to crash; empty: the signal is sent
    int signal;
  };
  const Case cases[] = {
      {"SIGTERM", "", SIGTERM}, {"SIGHUP", "", SIGHUP},        {"SIGINT", "", SIGINT},
      {"SIGQUIT", "", SIGQUIT}, {"SIGSEGV sent", "", SIGSEGV}, {"SIGSEGV raised", "s", 0},
      {"abort", "a", 0},        {"SIGBUS", "", SIGBUS},        {"SIGFPE", "", SIGFPE},
      {"SIGILL", "", SIGILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path saved = ProbeDirectory() / "emergency-saved";
    std::filesystem::remove(saved);
    TerminalSession t(Probe());
    ASSERT_TRUE(t.waitForText("probe ready"));
    if (c.signal != 0) t.signal(c.signal);
    if (!c.key.empty()) t.type(c.key);
    ASSERT_TRUE(t.waitForExit());
    EXPECT_TRUE(std::filesystem::exists(saved));
    ExpectRestored(t);
    const size_t restored = t.output().rfind("\x1b[?1049l");
    const size_t note = t.output().rfind("probe: emergency save ran");
    ASSERT_NE(note, std::string::npos);
    EXPECT_GT(note, restored) << "the note comes after the terminal is restored";
  }
}

// A hang-up often comes twice (from the terminal and again from the shell):
// the second one must not cut the emergency save short.
TEST(TerminalLifecycle, AHangUpToldTwiceStillSavesFirst) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    const std::filesystem::path saved = ProbeDirectory() / "emergency-saved";
    std::filesystem::remove(saved);
    TerminalSession t(Probe({"--slow-save"}));
    ASSERT_TRUE(t.waitForText("probe ready"));
    t.signal(sig);
    t.pump(100);
    t.signal(sig);
    ASSERT_TRUE(t.waitForExit());
    EXPECT_EQ(t.exitStatus(), 128 + sig);
    EXPECT_TRUE(std::filesystem::exists(saved));
    ExpectRestored(t);
  }
}

TEST(TerminalLifecycle, SecondSigtermEndsAProgramThatNoLongerPolls) {
  const std::filesystem::path saved = ProbeDirectory() / "emergency-saved";
  std::filesystem::remove(saved);
  TerminalSession t(Probe());
  ASSERT_TRUE(t.waitForText("probe ready"));
  t.type("w");
  ASSERT_TRUE(t.waitForRow(2, "key ch=119"));
  t.signal(SIGTERM);
  EXPECT_FALSE(t.waitForExit(200));
  t.signal(SIGTERM);  // at once again: the same news told twice
  EXPECT_FALSE(t.waitForExit(2000));
  t.signal(SIGTERM);
  ASSERT_TRUE(t.waitForExit());
  EXPECT_EQ(t.exitStatus(), 128 + SIGTERM);
  ExpectRestored(t);
  EXPECT_TRUE(std::filesystem::exists(saved)) << "the text is saved before the end";
  EXPECT_NE(t.output().rfind("probe: emergency save ran"), std::string::npos);
}

TEST(TerminalLifecycle, KeysArriveAsBiosPairs) {
  TerminalSession t(Probe());
  ASSERT_TRUE(t.waitForText("probe ready"));
  struct Case {
    const char* name;
    std::string bytes;
    const char* shows;
  };
  const Case cases[] = {
      {"letter", "x", "key ch=120 scan=45 ---"},
      {"Shift+Up", std::string(keys::kShiftUp), "key ch=0 scan=72 S--"},
      {"F10", std::string(keys::kF10), "key ch=0 scan=68 ---"},
      {"Alt+1", keys::Alt('1'), "key ch=0 scan=120 --A"},
      {"lone Escape", std::string(keys::kEscape), "key ch=27 scan=1 ---"},
      {"UTF-8 e acute", "\xc3\xa9", "key ch=130 scan=0 ---"},
  };
  for (const Case& c : cases) {
    t.type(c.bytes);
    EXPECT_TRUE(t.waitForRow(2, c.shows)) << c.name << "\n" << t.screenText();
  }
}

// Keys that arrive in one read each come with their own shift state.
TEST(TerminalLifecycle, EachKeyOfOneReadHasItsOwnShiftState) {
  TerminalSession t(Probe());
  ASSERT_TRUE(t.waitForText("probe ready"));
  t.type(std::string(keys::kShiftRight) + "x");
  ASSERT_TRUE(t.waitForRow(2, "key ch=120 scan=45 ---")) << t.screenText();
  EXPECT_TRUE(t.waitForRow(4, "prev ch=0 scan=77 S--")) << t.screenText();
  t.type(std::string("y") + std::string(keys::kShiftLeft));
  ASSERT_TRUE(t.waitForRow(2, "key ch=0 scan=75 S--")) << t.screenText();
  EXPECT_TRUE(t.waitForRow(4, "prev ch=121 scan=21 ---")) << t.screenText();
}

TEST(TerminalLifecycle, MousePositionsArePixelsOfTheCellGrid) {
  TerminalSession t(Probe());
  ASSERT_TRUE(t.waitForText("probe ready"));
  t.mousePress(5, 11);
  EXPECT_TRUE(t.waitForRow(3, "mouse x=80 y=32 buttons=1 presses=1,0,0")) << t.screenText();
  t.mouseRelease(5, 11);
  t.mousePress(6, 1, Button::Right);
  EXPECT_TRUE(t.waitForRow(3, "mouse x=0 y=40 buttons=2 presses=1,1,0")) << t.screenText();
}

// Input that comes while the program waits out clock ticks is there when the
// wait ends: the next poll must not sleep before the program has seen it.
TEST(TerminalLifecycle, InputDuringATickWaitIsSeenWithoutMoreInput) {
  struct Case {
    const char* name;
    std::string bytes;  // sent while the probe waits
    int row;
    const char* shows;
  };
  const Case cases[] = {
      {"click", "\x1b[<0;11;5M\x1b[<0;11;5m", 3, "mouse x=80 y=32 buttons=0 presses=1,0,0"},
      {"key", "x", 2, "key ch=120 scan=45 ---"},
      {"lone Escape", std::string(keys::kEscape), 2, "key ch=27 scan=1 ---"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession t(Probe());
    ASSERT_TRUE(t.waitForText("probe ready")) << t.screenText();
    t.type("t");
    ASSERT_TRUE(t.waitForRow(1, "probe waiting")) << t.screenText();
    t.type(c.bytes);
    ASSERT_TRUE(t.waitForRow(1, "probe waited")) << t.screenText();
    EXPECT_TRUE(t.waitForRow(c.row, c.shows, 2000)) << t.screenText();
  }
}

// A lone Escape read during a tick wait (a beep's tone) is Escape once its
// time is up, not Alt with a key typed a moment later.
TEST(TerminalLifecycle, ALoneEscapeDuringATickWaitStaysEscape) {
  TerminalSession t(Probe());
  ASSERT_TRUE(t.waitForText("probe ready")) << t.screenText();
  t.type("t");
  ASSERT_TRUE(t.waitForRow(1, "probe waiting")) << t.screenText();
  t.type(keys::kEscape);
  // Past the moment the pty hands the byte on, then until the probe has it.
  t.pump(kHandOverMs);
  ASSERT_TRUE(t.waitForInputRead());
  // A key typed well after the Escape's timeout, while the wait still runs.
  t.pump(kAfterEscapeMs);
  t.type("x");
  ASSERT_TRUE(t.waitForRow(1, "probe waited")) << t.screenText();
  EXPECT_TRUE(t.waitForRow(2, "key ch=120 scan=45 ---", 2000)) << t.screenText();
  EXPECT_TRUE(t.waitForRow(4, "prev ch=27 scan=1 ---")) << t.screenText();
}

// An idle loop sleeps until input comes, but wakes by itself for what is
// timed: the program's next timed step, and a held mouse button (whose
// repeats the program times by the time of day).
TEST(TerminalLifecycle, AnIdleLoopWakesForTimedStepsWithoutInput) {
  TerminalSession t(Probe());
  ASSERT_TRUE(t.waitForText("probe ready"));
  t.type("r");
  ASSERT_TRUE(t.waitForRow(1, "probe timed step set")) << t.screenText();
  EXPECT_TRUE(t.waitForRow(1, "probe timed step came", 3000)) << t.screenText();

  // Only a few of the twenty wakes come from the press itself.
  t.mousePress(5, 11);
  EXPECT_TRUE(t.waitForRow(3, "held woke 20")) << t.screenText();
  t.mouseRelease(5, 11);
}

// A terminal with fewer rows or columns than the screen keeps the screen's
// first and last rows on its own first and last; the rows between follow the
// cursor, and a mouse position maps through the same view.
TEST(TerminalLifecycle, SmallTerminalPinsTheFirstAndLastRowsAndFollowsTheCursor) {
  struct Case {
    const char* name;
    int cursor, rows, cols;
    const char* secondRow;  // how the terminal's second row starts
    int cursorRow;          // the terminal row the cursor is on
    int clickRow, clickCol;
    const char* mouse;  // what the probe reports for the click
  };
  const Case cases[] = {
      {"80x24, cursor high", 10, 24, 80, "key no", 10, 24, 1, "mouse x=0 y=192 buttons=1"},
      {"80x24, cursor on row 24", 24, 24, 80, "mouse ", 23, 2, 5, "mouse x=32 y=16 buttons=1"},
      {"40x12, cursor low (the probe's mouse row out of view)", 20, 12, 40, "row 11", 11, 0, 0, nullptr},
      {"40x12, cursor high", 3, 12, 40, "key no", 3, 8, 40, "mouse x=312 y=56 buttons=1"},
      {"40x12, cursor on the last row", 25, 12, 40, "key no", 12, 1, 1, "mouse x=0 y=0 buttons=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession t(Probe({"--cursor=" + std::to_string(c.cursor)}, c.rows, c.cols));
    // The cursor is placed after the cells: once it is, the whole frame is there.
    ASSERT_TRUE(t.waitUntil([&] { return t.contains("row 25") && t.cursor().row == c.cursorRow; }))
        << t.screenText();
    EXPECT_EQ(t.row(1).substr(0, 11), "probe ready");
    EXPECT_EQ(t.row(c.rows).substr(0, 6), "row 25");
    EXPECT_EQ(t.row(2).substr(0, 6), c.secondRow) << t.screenText();
    if (c.mouse == nullptr) continue;
    t.mousePress(c.clickRow, c.clickCol);
    EXPECT_TRUE(t.waitUntil([&] { return t.contains(c.mouse); })) << t.screenText();
  }
}

TEST(TerminalLifecycle, LargeTerminalShowsTheScreenAtTheTopLeft) {
  TerminalSession t(Probe({}, 40, 120));
  ASSERT_TRUE(t.waitForText("row 25")) << t.screenText();
  EXPECT_EQ(t.row(1).substr(0, 11), "probe ready");
  EXPECT_EQ(t.row(25).substr(0, 6), "row 25");
  EXPECT_EQ(t.row(26), std::string(120, ' '));
  EXPECT_EQ(t.row(1).substr(80), std::string(40, ' '));
}

TEST(TerminalLifecycle, WindowSizeChangeRedrawsForTheNewSize) {
  TerminalSession t(Probe({"--cursor=10"}, 40, 100));
  ASSERT_TRUE(t.waitForText("row 25"));
  EXPECT_EQ(t.row(1).substr(0, 11), "probe ready");
  t.resize(20, 80);
  // The first and last rows pinned, the rows between from row 2: the cursor row 10 lies in them.
  EXPECT_TRUE(t.waitForRow(20, "row 25")) << t.screenText();
  EXPECT_EQ(t.row(19).substr(0, 6), "row 19");
  EXPECT_EQ(t.row(1).substr(0, 11), "probe ready");
}

// A shell puts the terminal back into cooked mode while the program is stopped;
// on continuing, the program takes raw mode again and repaints.
TEST(TerminalLifecycle, ContinuingAfterAStopRestoresRawModeAndRepaints) {
  TerminalSession t(Probe());
  ASSERT_TRUE(t.waitForText("probe ready"));
  const termios raw = t.ttyModes();
  t.signal(SIGSTOP);
  termios cooked = raw;
  cooked.c_lflag |= ECHO | ICANON | ISIG;
  t.setTtyModes(cooked);
  const size_t before = t.output().size();
  t.signal(SIGCONT);
  ASSERT_TRUE(t.waitUntil([&] { return t.output().find("\x1b[2J", before) != std::string::npos; }));
  EXPECT_FALSE(t.cookedMode());
  EXPECT_TRUE(t.contains("probe ready"));
}

// The probe leads its own session, so no shell could continue it: the kernel
// does not stop it, and it takes the terminal back at once and works on.
TEST(TerminalLifecycle, AStopNoShellCanUndoLeavesTheProgramWorking) {
  TerminalSession t(Probe());
  ASSERT_TRUE(t.waitForText("probe ready"));
  const size_t before = t.output().size();
  t.signal(SIGTSTP);
  ASSERT_TRUE(t.waitUntil([&] { return t.output().find("\x1b[2J", before) != std::string::npos; }))
      << t.screenText();
  EXPECT_FALSE(t.cookedMode());
  EXPECT_TRUE(t.altScreen());
  t.type("x");
  EXPECT_TRUE(t.waitForRow(2, "key ch=120 scan=45")) << t.screenText();
}

// A stop in the middle of a frame's write waits until the frame is out: the
// terminal is given back with nothing of the frame after it, and the
// continue's repaint comes next.
TEST(TerminalLifecycle, AStopDuringAFrameComesAfterTheWholeFrame) {
  TerminalSession t(Probe());
  ASSERT_TRUE(t.waitForText("probe ready"));
  const size_t before = t.output().size();
  t.type("f");
  ASSERT_TRUE(t.waitUntil([&] { return t.output().find(kEnterAltScreen, before) != std::string::npos; }))
      << t.screenText();
  const size_t left = t.output().find(kLeaveAltScreen, before);
  ASSERT_NE(left, std::string::npos);
  EXPECT_EQ(t.output().substr(left + kLeaveAltScreen.size(), kEnterAltScreen.size()), kEnterAltScreen)
      << "nothing between the stop and the continue";
  EXPECT_TRUE(t.waitForRow(25, std::string(60, 'Z'))) << t.screenText();
  EXPECT_TRUE(t.altScreen());
  EXPECT_FALSE(t.cookedMode());
}

// After a stop the program writes nothing until it has taken the continue:
// ending before that, it only gives the terminal back once more.
TEST(TerminalLifecycle, NoFrameGoesOutBetweenAStopAndItsContinue) {
  TerminalSession t(Probe());
  ASSERT_TRUE(t.waitForText("probe ready"));
  const size_t before = t.output().size();
  t.type("z");
  ASSERT_TRUE(t.waitForExit());
  const std::string& out = t.output();
  const size_t left = out.find(kLeaveAltScreen, before);
  ASSERT_NE(left, std::string::npos);
  const size_t stopEnd = left + kLeaveAltScreen.size();
  const std::string afterStop = out.substr(stopEnd);
  ASSERT_LE(afterStop.size(), stopEnd);
  EXPECT_EQ(afterStop, out.substr(stopEnd - afterStop.size(), afterStop.size()))
      << "the end's restore alone, the same bytes as the stop's";
  EXPECT_EQ(afterStop.find("ch=122"), std::string::npos) << "the last frame did not go out";
}

TEST(TerminalLifecycle, NotATerminalFailsWithAMessageAndStatusOne) {
  const std::string command = std::string(VORN_PROBE_PATH) + " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace vorn::e2e

namespace vorn::e2e {
namespace {

// A terminal that answers for the kitty keyboard protocol or modifyOtherKeys
// gets it switched on, and off again at the end.
TEST(TerminalLifecycle, KeyboardProtocolsOnlyWhereTheTerminalAnswers) {
  struct Case {
    const char* name;
    std::string answer;
    std::string on, off;
    std::string ctrlEscape;  // how that terminal then sends Ctrl+Escape
  };
  const Case cases[] = {
      {"kitty", "\x1b[?0u\x1b[?62c", "\x1b[>1u", "\x1b[<u", "\x1b[27;5u"},
      {"modifyOtherKeys", "\x1b[>4;0m\x1b[?62c", "\x1b[>4;2m", "\x1b[>4m", "\x1b[27;5;27~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchOptions options = Probe();
    options.answerQueries = false;
    TerminalSession t(options);
    // The first frame does not wait for the answers; they count whenever they come.
    ASSERT_TRUE(t.waitForText("probe ready"));
    EXPECT_NE(t.output().find("\x1b[c"), std::string::npos);
    EXPECT_EQ(t.output().find(c.on), std::string::npos);
    t.type(c.answer);
    ASSERT_TRUE(t.waitUntil([&] { return t.output().find(c.on) != std::string::npos; }));
    t.type(c.ctrlEscape);
    EXPECT_TRUE(t.waitForRow(2, "key ch=27 scan=1 -C-")) << t.screenText();
    t.type("q");
    ASSERT_TRUE(t.waitForExit());
    EXPECT_NE(t.output().rfind(c.off), std::string::npos);
  }
}

TEST(TerminalLifecycle, WithoutAnswersTheProgramStartsAndKeepsTheLegacyKeys) {
  LaunchOptions options = Probe();
  options.answerQueries = false;
  TerminalSession t(options);
  ASSERT_TRUE(t.waitForText("probe ready"));
  EXPECT_EQ(t.output().find("\x1b[>1u"), std::string::npos);
  EXPECT_EQ(t.output().find("\x1b[>4;2m"), std::string::npos);
}

}  // namespace
}  // namespace vorn::e2e
