#include "term/terminal_platform.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>

#include "term/colors.h"
#include "term/system_info.h"
#include "term/terminal_mode.h"

namespace vorn::term {

namespace {

constexpr int kInFd = STDIN_FILENO;
constexpr int kOutFd = STDOUT_FILENO;
constexpr int kEscapeTimeoutMs = 25;   // a lone ESC is Escape after this
constexpr int kPasteTimeoutMs = 1000;  // a paste whose end marker never comes ends after this silence
constexpr int kIdleAfterMs = 20;       // no input for this long: a poll may sleep
constexpr int kHeldButtonPollMs = 4;   // sleep at most this while a button is held (auto-repeat)
constexpr int kQueryTimeoutMs = 500;   // the longest wait for the terminal's answers at start
constexpr int kReadChunk = 4096;
constexpr int kDefaultRows = 24, kDefaultCols = 80;
constexpr int kAdapterColor = 7, kAdapterMonochrome = 6;

// Alternate screen, mouse reports with motion in SGR form, bracketed paste.
constexpr std::string_view kStartModes = "\x1b[?1049h\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h\x1b[?2004h";
// Kitty keyboard flags, modifyOtherKeys, the mode of left and right margins,
// then the device attributes every terminal answers, so the answers end.
constexpr std::string_view kCapabilityQueries = "\x1b[?u\x1b[?4m\x1b[?69$p\x1b[c";

constexpr std::string_view kKittyOn = "\x1b[>1u", kKittyOff = "\x1b[<u";
constexpr std::string_view kModifyOtherKeysOn = "\x1b[>4;2m", kModifyOtherKeysOff = "\x1b[>4m";
// The full scroll region and no left and right margins first (a terminal
// without them ignores the mode); the main screen restores the cursor.
constexpr std::string_view kEndModes =
    "\x1b[r\x1b[?69l\x1b[?2004l\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[0 "
    "q\x1b[?25h\x1b[?1049l";
constexpr char kBel = '\a';

int MsSince(std::chrono::steady_clock::time_point t) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
}

ColorDepth EnvironmentColorDepth() {
  return DetectColorDepth(std::getenv("TERM"), std::getenv("COLORTERM"), std::getenv("NO_COLOR"));
}

}  // namespace

TerminalPlatform::TerminalPlatform()
    : renderer_(EnvironmentColorDepth(), EraseFillsBackground(std::getenv("TERM"))),
      start_(Clock::now()),
      lastInput_(Clock::now()) {
  machine.platform = this;
  machine.adapter.code =
      EnvironmentColorDepth() == ColorDepth::Monochrome ? kAdapterMonochrome : kAdapterColor;
}

TerminalPlatform::~TerminalPlatform() {
  if (active_) RestoreTerminal();
}

bool TerminalPlatform::start(std::string& error) {
  if (!isatty(kInFd) || !isatty(kOutFd)) {
    error = "standard input and output must be a terminal";
    return false;
  }
  SetRestoreSequence(kEndModes);
  InstallSignalHandlers();
  if (!EnterRawMode(kInFd, kOutFd)) {
    error = "cannot switch the terminal to raw mode";
    return false;
  }
  active_ = true;
  querySize();
  writeOut(std::string(kStartModes));
  askCapabilities();
  lastInput_ = Clock::now();
  return true;
}

// Switches on the better keyboard protocols only where the terminal answered for them.
void TerminalPlatform::askCapabilities() {
  writeOut(std::string(kCapabilityQueries));
  const auto asked = Clock::now();
  while (!answered_ && !hungUp_ && MsSince(asked) < kQueryTimeoutMs) {
    readInput(machine, kQueryTimeoutMs - MsSince(asked));
  }
  std::string restore;
  if (kittyKeyboard_) {
    writeOut(std::string(kKittyOn));
    restore += kKittyOff;
  } else if (modifyOtherKeys_) {
    writeOut(std::string(kModifyOtherKeysOn));
    restore += kModifyOtherKeysOff;
  }
  SetRestoreSequence(restore + std::string(kEndModes));
}

void TerminalPlatform::querySize() {
  winsize ws{};
  if (ioctl(kOutFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    size_ = {ws.ws_row, ws.ws_col};
  } else {
    size_ = {kDefaultRows, kDefaultCols};
  }
}

void TerminalPlatform::writeOut(const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0 && !hungUp_) {
    const ssize_t n = write(kOutFd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      hungUp_ = true;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void TerminalPlatform::endBySignal(int sig) {
  ending_ = true;
  if (emergencySave_) emergencySave_();
  RestoreTerminal();
  active_ = false;
  std::exit(128 + sig);
}

void TerminalPlatform::handleSignals() {
  if (ending_) return;
  const SignalFlags flags = TakeSignals();
  if (flags.endSignal != 0) endBySignal(flags.endSignal);
  if (hungUp_) endBySignal(SIGHUP);
  if (flags.continued) {
    ReapplyRawMode();
    writeOut(std::string(kStartModes));
    if (kittyKeyboard_) {
      writeOut(std::string(kKittyOn));
    } else if (modifyOtherKeys_) {
      writeOut(std::string(kModifyOtherKeysOn));
    }
    renderer_.invalidate();
  }
  if (flags.resized) {
    querySize();
    renderer_.invalidate();
  }
}

void TerminalPlatform::render(pc::Machine& m) {
  const std::string bytes = renderer_.render(m, size_);
  if (!bytes.empty()) writeOut(bytes);
}

// What the renderer held back while the program was busy goes out before a sleep.
void TerminalPlatform::releaseHeld(int timeoutMs) {
  if (timeoutMs == 0) return;
  const std::string bytes = renderer_.releaseHeld();
  if (!bytes.empty()) writeOut(bytes);
}

void TerminalPlatform::deliver(pc::Machine& m, const std::vector<InputEvent>& events) {
  noteTakenKeys(m);
  const Viewport& view = renderer_.viewport();
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::Key:
        m.keyboard.push(e.key);
        keyShifts_.push_back(e.shift);
        break;
      case InputEvent::Kind::MousePress:
      case InputEvent::Kind::MouseRelease:
      case InputEvent::Kind::MouseMove: {
        m.keyboard.shift = e.shift;
        m.mouse.moveTo((e.col - 1 + view.colOffset) * pc::kCellPixels,
                       (e.row - 1 + view.rowOffset) * pc::kCellPixels);
        if (e.kind == InputEvent::Kind::MousePress) m.mouse.press(e.button);
        if (e.kind == InputEvent::Kind::MouseRelease) m.mouse.release(e.button);
        break;
      }
      case InputEvent::Kind::Reply:
        if (e.reply == Reply::KittyKeyboard) kittyKeyboard_ = true;
        if (e.reply == Reply::ModifyOtherKeys) modifyOtherKeys_ = true;
        if (e.reply == Reply::LeftRightMargins) renderer_.setLeftRightMargins(true);
        if (e.reply == Reply::DeviceAttributes) answered_ = true;
        break;
    }
  }
}

// The shift state answers for the key the program took last, also when the
// keys after it, typed ahead, came with another: the program asks for the
// state after reading the key, with other queries in between.
void TerminalPlatform::noteTakenKeys(pc::Machine& m) {
  bool taken = false;
  while (keyShifts_.size() > m.keyboard.keys.size()) {
    m.keyboard.shift = keyShifts_.front();
    keyShifts_.pop_front();
    taken = true;
  }
  if (taken) lastKeyTaken_ = Clock::now();
}

void TerminalPlatform::readInput(pc::Machine& m, int timeoutMs) {
  pollfd fds[2] = {{kInFd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
  if (ready <= 0) return;
  if (fds[0].revents & POLLIN) {
    char buffer[kReadChunk];
    const ssize_t n = read(kInFd, buffer, sizeof buffer);
    if (n > 0) {
      lastInput_ = Clock::now();
      deliver(m, decoder_.feed(std::string_view(buffer, static_cast<size_t>(n))));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      hungUp_ = true;
    }
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    hungUp_ = true;
  }
}

// How long the decoder may wait for the rest of what it holds; -1 when it holds nothing.
int TerminalPlatform::flushTimeoutMs() const {
  if (decoder_.pending()) return kEscapeTimeoutMs;
  return decoder_.pasting() ? kPasteTimeoutMs : -1;
}

void TerminalPlatform::flushUnfinished(pc::Machine& m) {
  if (flushTimeoutMs() < 0 || MsSince(lastInput_) < flushTimeoutMs()) return;
  const std::vector<InputEvent> events = decoder_.flush();
  // A key the flush gives (a lone Escape) is fresh input: the queries that
  // follow it must not sleep before the program has acted on it.
  if (!events.empty()) lastInput_ = Clock::now();
  deliver(m, events);
}

// How long an input query may sleep: not at all while input is recent or a
// key waits, a few ms while a button is held, else until input comes; never
// past the moment the decoder gives up waiting for the rest of a sequence.
int TerminalPlatform::idleTimeoutMs(const pc::Machine& m) const {
  int timeout = -1;
  // A key taken since the last poll is still being acted on: the program may
  // ask for input again before it returns the key to its caller.
  if (!m.keyboard.keys.empty() || MsSince(lastInput_) < kIdleAfterMs ||
      MsSince(lastKeyTaken_) < kIdleAfterMs) {
    timeout = 0;
  } else if (m.mouse.buttons != 0) {
    timeout = kHeldButtonPollMs;
  }
  if (flushTimeoutMs() >= 0) {
    const int untilFlush = std::max(flushTimeoutMs() - MsSince(lastInput_), 0);
    timeout = timeout < 0 ? untilFlush : std::min(timeout, untilFlush);
  }
  return timeout;
}

void TerminalPlatform::pollInput(pc::Machine& m) {
  handleSignals();
  noteTakenKeys(m);
  render(m);
  const int timeout = idleTimeoutMs(m);
  releaseHeld(timeout);
  readInput(m, timeout);
  flushUnfinished(m);
  handleSignals();
}

void TerminalPlatform::waitForKey(pc::Machine& m) {
  while (true) {
    handleSignals();
    noteTakenKeys(m);
    render(m);
    if (!m.keyboard.keys.empty()) return;
    const int timeout = flushTimeoutMs() >= 0 ? std::max(flushTimeoutMs() - MsSince(lastInput_), 0) : -1;
    releaseHeld(timeout);
    readInput(m, timeout);
    flushUnfinished(m);
  }
}

uint32_t TerminalPlatform::ticks() {
  handleSignals();
  render(machine);
  const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  return static_cast<uint32_t>(seconds * pc::kTicksPerSecond);
}

double TerminalPlatform::secondsSinceMidnight() {
  handleSignals();
  render(machine);
  return LocalSecondsSinceMidnight();
}

void TerminalPlatform::waitTicks(pc::Machine& m, int count) {
  handleSignals();
  render(m);
  if (count <= 0) return;
  releaseHeld(count);
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(count / pc::kTicksPerSecond));
  const Clock::time_point inputBefore = lastInput_;
  while (Clock::now() < until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    readInput(m, static_cast<int>(std::max<int64_t>(left, 1)));
    flushUnfinished(m);
    handleSignals();
  }
  // What came during the wait (a click, a key) is news to the program only
  // now: the queries that follow must not sleep before it has seen it.
  if (lastInput_ != inputBefore) lastInput_ = Clock::now();
}

void TerminalPlatform::bell() { writeOut(std::string(1, kBel)); }

void TerminalPlatform::setTypematic(int delay, int rate) { SetConsoleTypematic(kInFd, delay, rate); }

pc::MemoryMeasures TerminalPlatform::memory() { return AvailableMemory(); }

void TerminalPlatform::endProgram(pc::Machine& m, int status) {
  render(m);
  releaseHeld(-1);
  RestoreTerminal();
  active_ = false;
  std::exit(status);
}

}  // namespace vorn::term
