// A small program on the real terminal platform for the terminal's own
// end-to-end tests: it shows the last key (row 2, with the shift state asked
// for after reading it), the mouse (row 3) and the key before (row 4), labels the other
// rows, and ends, crashes or aborts on request.
//
//   term_probe [--cursor=ROW] [--slow-save]
//   (--slow-save: the emergency save takes half a second, as on a slow disk)
//   keys: q ends with status 0, s raises SIGSEGV, a aborts, w works forever
//   without asking for input, t waits ten clock ticks (row 1 says when),
//   r schedules a timed step a third of a second ahead (row 1 says when it
//   came), f fills the labelled rows and a stop (SIGTSTP) comes in the middle
//   of the write of the frame that shows them, z stops, then ends without
//   taking the continue (the last frame after the stop). Row 3 also says when the loop's key queries have
//   returned twenty times while a mouse button was held (not each time: a changed screen would itself keep
//   the loop awake).

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "term/terminal_platform.h"

namespace {

using vorn::pc::Machine;

constexpr int kWaitKeyTicks = 10;     // the wait of key t, about half a second
constexpr int kPollsBeforeShift = 3;  // polls between reading a key and asking for its shift state
constexpr std::chrono::milliseconds kSlowSave{500};  // the emergency save with --slow-save
constexpr double kTimedStepSeconds = 0.3;            // how far ahead key r schedules its step

void Put(Machine& m, int row, const std::string& text, uint8_t attr = 0x07) {
  for (int col = 1; col <= vorn::pc::kScreenColumns; ++col) {
    const size_t i = static_cast<size_t>(col - 1);
    m.video.at(row, col) = {static_cast<uint8_t>(i < text.size() ? text[i] : ' '), attr};
  }
}

void LabelRows(Machine& m) {
  for (int row = 5; row <= m.video.rows; ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "row %02d", row);
    Put(m, row, label);
  }
}

constexpr int kHeldWakesShown = 20;

void ShowMouse(Machine& m, int heldWakes) {
  char text[96];
  std::snprintf(text, sizeof text, "mouse x=%d y=%d buttons=%d presses=%d,%d,%d%s", m.mouse.x, m.mouse.y,
                m.mouse.buttons, m.mouse.presses[0], m.mouse.presses[1], m.mouse.presses[2],
                heldWakes >= kHeldWakesShown ? " held woke 20" : "");
  Put(m, 3, text);
}

bool gSlowSave = false;

// The emergency save leaves a file to show that it ran, and says so for stderr.
const char* MarkEmergencySave() {
  if (gSlowSave) {
    const timespec pause{0, kSlowSave.count() * 1000000L};
    nanosleep(&pause, nullptr);
  }
  const int fd = open("emergency-saved", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t n = write(fd, "saved\n", 6);
    close(fd);
  }
  return "probe: emergency save ran\n";
}

// The next frame's write stops halfway: the first half goes out, then the
// stop comes, as if it had come during the write.
bool gStopInNextWrite = false;
ssize_t WriteStoppingHalfway(int fd, const void* bytes, size_t count) {
  if (!gStopInNextWrite || count < 2) return write(fd, bytes, count);
  gStopInNextWrite = false;
  const ssize_t n = write(fd, bytes, count / 2);
  std::raise(SIGTSTP);
  return n;
}

void FillRows(Machine& m) {
  for (int row = 5; row <= m.video.rows; ++row)
    Put(m, row, std::string(60, static_cast<char>('A' + row % 26)));
}

}  // namespace

int main(int argc, char** argv) {
  static vorn::term::TerminalPlatform platform;
  Machine& m = platform.machine;
  bool slowSave = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--cursor=", 0) == 0) m.cursor.row = std::atoi(arg.c_str() + 9);
    if (arg == "--slow-save") slowSave = true;
  }
  std::string error;
  if (!platform.start(error)) {
    std::fprintf(stderr, "term_probe: %s\n", error.c_str());
    return 1;
  }
  gSlowSave = slowSave;
  vorn::term::TerminalWrites().write = WriteStoppingHalfway;
  platform.setEmergencySave(MarkEmergencySave);
  Put(m, 1, "probe ready");
  Put(m, 2, "key none");
  LabelRows(m);
  int heldWakes = 0;
  double timedStep = -1;  // when the step of key r is due
  while (true) {
    platform.pollKeys(m);
    if (m.mouse.buttons != 0) ++heldWakes;
    ShowMouse(m, heldWakes);
    if (timedStep >= 0 && platform.secondsSinceMidnight() >= timedStep) {
      timedStep = -1;
      Put(m, 1, "probe timed step came");
    }
    if (m.keyboard.keys.empty()) continue;
    const vorn::pc::BiosKey key = m.keyboard.keys.front();
    m.keyboard.keys.pop_front();
    // The shift state as ShiftPressed reads it after a key: through the polls
    // that follow (the editor asks about both mouse buttons first).
    for (int poll = 0; poll < kPollsBeforeShift; ++poll) platform.pollInput(m);
    const vorn::pc::ShiftState& s = m.keyboard.shift;
    char text[64];
    std::snprintf(text, sizeof text, "key ch=%d scan=%d %s%s%s", key.ch, key.scan, s.shift ? "S" : "-",
                  s.ctrl ? "C" : "-", s.alt ? "A" : "-");
    Put(m, 4, "prev " + m.video.text(2).substr(4));
    Put(m, 2, text);
    if (key.ch == 'q') platform.endProgram(m, 0);
    if (key.ch == 'f') {
      FillRows(m);
      gStopInNextWrite = true;
    }
    if (key.ch == 'z') {
      std::raise(SIGTSTP);
      platform.endProgram(m, 0);
    }
    if (key.ch == 's') std::raise(SIGSEGV);
    if (key.ch == 'a') std::abort();
    if (key.ch == 't') {
      platform.pollInput(m);  // shows the key first, as a program acting on it would
      Put(m, 1, "probe waiting");
      platform.waitTicks(m, kWaitKeyTicks);
      Put(m, 1, "probe waited");
    }
    if (key.ch == 'r') {
      timedStep = platform.secondsSinceMidnight() + kTimedStepSeconds;
      m.nextTimedStep = timedStep;
      Put(m, 1, "probe timed step set");
    }
    if (key.ch == 'w') {
      platform.pollInput(m);  // shows the key first
      std::atomic<unsigned> work = 0;
      while (true) work.fetch_add(1, std::memory_order_relaxed);
    }
  }
}
