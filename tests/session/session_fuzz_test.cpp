// The session fuzzer: seeded random keys, mouse presses, drags and releases
// anywhere on the screen but the status line, pastes, colour schemes
// (Alt+digits, with their files rewritten between), F2, F1 and Escape, run
// through the shell on the headless machine. After every event the state a
// user relies on is checked; at the end, undo all the way back must give the
// text the run began with, and a save the bytes the text holds.
//
// The budget: VORN_SESSION_RUNS runs (default 12) of VORN_SESSION_EVENTS events
// (default 1500), seeds from VORN_SESSION_SEED on (default 1). Each run prints
// its seed first; VORN_SESSION_SEED=that VORN_SESSION_RUNS=1 replays it, and
// VORN_SESSION_TRACE=1 prints each event and, at a failure, the screen.
// VORN_SESSION_EVENTS_WHILE_HELD=0 keeps keys and redraws from coming while a
// button is held.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "console/dos_files.h"
#include "files/input_settings.h"
#include "files/save_text.h"
#include "pc/keyboard.h"
#include "session_events.h"
#include "session_platform.h"
#include "shell/shell_driver.h"
#include "shell/start_up.h"
#include "stepped_program.h"
#include "support/random_runs.h"
#include "support/temp_dir.h"

namespace vorn::session {
namespace {

uint32_t FromEnvironment(const char* name, uint32_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

int LastNonEmpty(const editor::TextLines& text) {
  int last = text.capacity();
  while (last > 0 && text[last].empty()) --last;
  return last;
}

std::vector<console::Line> LinesOf(const editor::TextLines& text) {
  const int last = LastNonEmpty(text);
  std::vector<console::Line> lines;
  for (int i = 1; i <= last; ++i) lines.push_back(text[i]);
  return lines;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One run: a fresh directory, machine and shell.
class Session {
 public:
  Session(uint32_t seed, bool eventsWhileHeld) : random_(seed), events_(random_, platform_) {
    events_.eventsWhileHeld = eventsWhileHeld;
    trace_ = FromEnvironment("VORN_SESSION_TRACE", 0) != 0;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(temp_.path());
    console::BindMachine(platform_.machine);
    console::SetDosErrorNumber(0);
  }
  ~Session() { std::filesystem::current_path(previous_); }

  void run(int events) {
    const SessionStart start = MakeStart(random_);
    for (const auto& [name, bytes] : start.files) std::ofstream(name, std::ios::binary) << bytes;
    shell::StartUp(shell_.s, start.commandTail, files::ApplyInputSettings);
    SteppedProgram program(platform_, [this] { shell::RunShell(shell_); });
    ASSERT_EQ(program.endedBecause(), "") << "at the start";
    ASSERT_EQ(LinesOf(shell_.s.Text), start.lines) << "the text as loaded";

    RunSteps(random_, events, [&](int step) {
      const std::string what = "event " + std::to_string(step) + ": " + events_.next(shell_.s);
      program.step();
      if (trace_) std::fprintf(stderr, "%s\n", what.c_str());
      ASSERT_EQ(program.endedBecause(), "") << what;
      checkState(what);
      if (!events_.buttonHeld()) checkScreen(what);
      if (::testing::Test::HasFailure() && trace_) {
        for (int r = 1; r <= shell_.s.ScreenRows; ++r)
          std::fprintf(stderr, "%2d|%s|\n", r, platform_.machine.video.text(r).c_str());
      }
    });
    if (::testing::Test::HasFailure()) return;
    events_.releaseButtons(shell_.s);
    program.step();

    // Undo all the way back.
    const editor::UndoHistory& history = shell_.engine.undo;
    for (size_t undos = history.UndoCount() + 10; history.UndoCount() > 0 && undos > 0; --undos) {
      events_.ctrlKey('Z');
      program.step();
    }
    ASSERT_EQ(program.endedBecause(), "") << "the undos";
    EXPECT_EQ(history.UndoCount(), 0u) << "the undos";
    EXPECT_EQ(LinesOf(shell_.s.Text), start.lines) << "undo all the way back";
    checkState("the undos");
    checkScreen("the undos");

    // A change and a save: the file holds what the text holds.
    events_.typeCharacter('s');
    platform_.extendedKey(kScanF9);
    events_.idle();
    program.step();
    ASSERT_EQ(program.endedBecause(), "") << "the save";
    EXPECT_EQ(console::DosErrorNumber(), 0) << "the save";
    const std::vector<uint8_t> image = files::TextImage(shell_.s.Text, shell_.s.TextUnix, shell_.s.Encoding);
    EXPECT_EQ(ReadFile(start.fileName), std::string(image.begin(), image.end())) << "the save";
  }

 private:
  static constexpr uint8_t kScanF9 = pc::kScanF1 + 8;

  // The window, the cursor and the view as a user relies on them.
  void checkState(const std::string& what) {
    const editor::EditState& e = shell_.s.Edit;
    const editor::TextLines& text = shell_.s.Text;
    ASSERT_GE(e.CurLine, 1) << what;
    ASSERT_LE(e.CurLine, text.capacity()) << what;
    ASSERT_GE(e.CurCol, 1) << what;
    ASSERT_GE(e.TopLine, 1) << what;
    // The view: the cursor within it, which also keeps its first line within the text.
    ASSERT_LE(e.TopLine, e.CurLine) << what;
    ASSERT_LT(e.CurLine, e.TopLine + e.WinRows) << what;
    ASSERT_GE(e.LeftCol, 1) << what;
    ASSERT_LE(e.LeftCol, e.CurCol) << what;
    ASSERT_LT(e.CurCol, e.LeftCol + e.WinCols) << what;
    ASSERT_EQ(e.LineCount, LastNonEmpty(text)) << what;
    // The window and its frame lie on the screen, between the title and the status line.
    ASSERT_GE(e.WinRows, 1) << what;
    ASSERT_GE(e.WinCols, 1) << what;
    ASSERT_GE(e.WinTop - 1, 2) << what;
    ASSERT_LE(e.WinTop + e.WinRows, shell_.s.ScreenRows - 1) << what;
    ASSERT_GE(e.WinLeft - 1, 1) << what;
    ASSERT_LE(e.WinLeft + e.WinCols, pc::kScreenColumns) << what;
  }

  // The window's cells hold the text at the view. Rows past the line
  // capacity (a window taller than what is left of the text) show no line
  // and are left as they were.
  void checkScreen(const std::string& what) {
    const editor::EditState& e = shell_.s.Edit;
    const int rows = std::min<int>(e.WinRows, shell_.s.Text.capacity() - e.TopLine + 1);
    for (int row = 0; row < rows && !::testing::Test::HasFatalFailure(); ++row) {
      const int lineNumber = e.TopLine + row;
      const std::string line = shell_.s.Text[lineNumber].cp437();
      std::string wanted = line.size() >= static_cast<size_t>(e.LeftCol)
                               ? line.substr(static_cast<size_t>(e.LeftCol - 1))
                               : "";
      wanted.resize(static_cast<size_t>(e.WinCols), ' ');
      ASSERT_EQ(platform_.machine.video.text(e.WinTop + row, e.WinLeft, e.WinLeft + e.WinCols - 1), wanted)
          << what << ", window row " << row + 1 << " (line " << lineNumber << " of "
          << shell_.s.Text.capacity() << ")";
    }
  }

  bool trace_ = false;  // each event on stderr, and the screen at a failure
  TempDir temp_;
  std::filesystem::path previous_;
  RandomChoices random_;
  SessionPlatform platform_;
  EventMaker events_;
  shell::Shell shell_;
};

// Runs `runs` sessions of `events` events from seed `first` on, up to the first failure.
void RunSessions(uint32_t first, uint32_t runs, int events, bool eventsWhileHeld) {
  for (uint32_t seed = first; seed < first + runs; ++seed) {
    std::fprintf(stderr, "session seed %u, %d events\n", seed, events);
    SCOPED_TRACE("session seed " + std::to_string(seed));
    auto session = std::make_unique<Session>(seed, eventsWhileHeld);
    session->run(events);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(SessionFuzz, RandomSessionsKeepTheTextTheViewAndTheScreenSound) {
  RunSessions(FromEnvironment("VORN_SESSION_SEED", 1), FromEnvironment("VORN_SESSION_RUNS", 12),
              static_cast<int>(FromEnvironment("VORN_SESSION_EVENTS", 1500)),
              FromEnvironment("VORN_SESSION_EVENTS_WHILE_HELD", 1) != 0);
}

// Found by the long campaign: a marking drag whose pointer goes past the
// window's right side, with the view past column 255 on a long line, stepped
// the cursor to 255, out of view (event 4938 of this seed, no keys while a
// button is held).
TEST(SessionFuzz, AMarkingDragLeavesTheCursorInViewPastColumn255) { RunSessions(1000614, 1, 5000, false); }

// Found by the long campaign, keys crossing a drag: with a thumb held, a key
// moved the cursor and the view, and the next step along the track (the
// pointer carried there by a wheel report) set the cursor away from the view
// the key had left: line 7 under a view from line 79 (event 1043 of the first
// seed), column 87 in a view from column 1 (event 2560 of the second).
TEST(SessionFuzz, KeysAndTheWheelAcrossADragLeaveTheCursorInView) {
  RunSessions(2000216, 1, 1100, true);
  RunSessions(2000181, 1, 2600, true);
}

}  // namespace
}  // namespace vorn::session
