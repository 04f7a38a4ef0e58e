#include "term/terminal_platform.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>

#include "pc/write_all.h"
#include "term/colors.h"
#include "term/cursor_addressing.h"
#include "term/emergency_exit.h"
#include "term/job_control.h"
#include "term/sequences.h"
#include "term/system_info.h"
#include "term/terminal_kind.h"
#include "term/terminal_mode.h"

namespace vorn::term {

namespace {

constexpr int kEscapeTimeoutMs = 25;   // a lone ESC is Escape after this
constexpr int kPasteTimeoutMs = 1000;  // a paste whose end marker never comes ends after this silence
// While a mouse button is held and no timed step is scheduled, an idle query
// wakes this often, so a repeat timed by the time of day comes on time.
constexpr int kHeldButtonWakeMs = 10;
constexpr double kTimedStepSlackSeconds = 0.001;  // wake this much after a timed step's moment
constexpr double kLongestTimedStepSeconds = 5;    // a step scheduled further ahead is taken as passed
constexpr int kReadChunk = 65536;
constexpr std::chrono::milliseconds kMemoryMeasureLife{250};
constexpr std::chrono::milliseconds kLookAgainAfter{1};    // between looks for input that does not wait
constexpr std::chrono::milliseconds kLongestDeferral{20};  // the longest a busy program goes undrawn
constexpr int64_t kMemoryAlwaysMeasured = 64 << 20;  // below this much free, memory is measured on every ask
constexpr int kDefaultRows = 24, kDefaultCols = 80;
constexpr int kMaxTabRestoreCols = 512;  // the way out sets tab stops in this many columns at most
constexpr int kAdapterColor = 7, kAdapterMonochrome = 6;

int msSince(std::chrono::steady_clock::time_point t) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
}

}  // namespace

TerminalEnvironment TerminalEnvironment::ofProcess() {
  const char* term = std::getenv("TERM");
  TerminalEnvironment env;
  env.utf8 = LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  env.kind = DetectTerminalKind(term, env.utf8);
  env.depth = DetectColorDepth(term, std::getenv("COLORTERM"), std::getenv("NO_COLOR"));
  env.eraseFillsBackground = EraseFillsBackground(term);
  env.addressesCursor = AddressesCursor(term);
  return env;
}

TerminalPlatform::TerminalPlatform() : TerminalPlatform(STDIN_FILENO, STDOUT_FILENO) {}

TerminalPlatform::TerminalPlatform(int inFd, int outFd)
    : TerminalPlatform(inFd, outFd, TerminalEnvironment::ofProcess()) {}

TerminalPlatform::TerminalPlatform(int inFd, int outFd, const TerminalEnvironment& env)
    : inFd_(inFd),
      outFd_(outFd),
      addressesCursor_(env.addressesCursor),
      modes_(ModesFor(env.kind)),
      renderer_(env.depth, env.eraseFillsBackground, env.kind),
      decoder_(env.utf8 ? TypedText::Utf8 : TypedText::Utf8OrLatin1),
      start_(Clock::now()),
      lastInput_(Clock::now()) {
  machine.platform = this;
  machine.hostUtf8 = env.utf8;
  machine.adapter.code = env.depth == ColorDepth::Monochrome ? kAdapterMonochrome : kAdapterColor;
}

TerminalPlatform::~TerminalPlatform() {
  if (active_) RestoreTerminal();
}

bool TerminalPlatform::start(std::string& error) {
  if (!isatty(inFd_) || !isatty(outFd_)) {
    error = "standard input and output must be a terminal";
    return false;
  }
  if (!addressesCursor_) {
    error = "the terminal cannot place the cursor (TERM is dumb or not set)";
    return false;
  }
  // Before the handlers: a program told to end while it waits just ends.
  WaitForForeground(inFd_);
  SetRestoreSequence(modes_.end);
  InstallSignalHandlers();
  InstallStopHandler();
  if (!EnterRawMode(inFd_, outFd_)) {
    error = "cannot switch the terminal to raw mode";
    return false;
  }
  active_ = true;
  querySize();
  writeOut(modes_.start);
  askCapabilities();
  lastInput_ = Clock::now();
  return true;
}

// The answers come with the input whenever the terminal sends them; the
// first frame does not wait for them.
void TerminalPlatform::askCapabilities() { writeOut(modes_.queries); }

// Switches on the better keyboard protocols only where the terminal answered
// for them, once the answer that every terminal gives has ended the answers.
void TerminalPlatform::useCapabilities() {
  if (kittyKeyboard_) {
    writeOut(std::string(seq::kKittyKeyboardOn));
    keyboardRestore_ = seq::kKittyKeyboardOff;
  } else if (modifyOtherKeys_) {
    writeOut(std::string(seq::kModifyOtherKeysOn));
    keyboardRestore_ = seq::kModifyOtherKeysOff;
  }
  setRestoreSequence();
}

// What every way out writes: the tab stops every eight columns again where
// the renderer changed them (before the main screen comes back, which puts
// the cursor back), the keyboard protocol off, then the modes' end.
void TerminalPlatform::setRestoreSequence() {
  const std::string tabs = restoresTabStops_
                               ? seq::EveryEighthColumnTabs(std::min(size_.cols, kMaxTabRestoreCols))
                               : std::string();
  SetRestoreSequence(tabs + keyboardRestore_ + modes_.end);
}

void TerminalPlatform::querySize() {
  winsize ws{};
  int result;
  do {
    result = ioctl(outFd_, TIOCGWINSZ, &ws);
  } while (result != 0 && errno == EINTR);
  if (result == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    size_ = {ws.ws_row, ws.ws_col};
  } else {
    size_ = {kDefaultRows, kDefaultCols};
  }
  // The program takes a larger screen when it sees the display grow.
  machine.video.display = {std::max(size_.rows, 1), std::max(size_.cols, 1)};
}

TerminalWriteCalls& TerminalWrites() {
  static TerminalWriteCalls calls;
  return calls;
}

// A stop waits until the bytes are out, so that none of them follows the
// terminal onto the user's screen. After a stop nothing goes out until the
// continue is taken: its repaint sends the whole screen again.
void TerminalPlatform::writeOut(const std::string& bytes) {
  const StopHeld held;
  if (ContinueNoted()) return;
  if (!hungUp_ && pc::WriteAll(outFd_, bytes.data(), bytes.size(), TerminalWrites().write) != bytes.size())
    hungUp_ = true;
}

void TerminalPlatform::setEmergencySave(pc::EmergencySave save) { SetEmergencySave(save); }

void TerminalPlatform::endBySignal(int sig) {
  ending_ = true;
  const char* note = RunEmergencySave();
  RestoreTerminal();
  active_ = false;
  ReportEmergencySave(note);
  std::exit(128 + sig);
}

bool TerminalPlatform::handleSignals() {
  if (ending_) return false;
  const SignalFlags flags = TakeSignals();
  if (flags.endSignal != 0) endBySignal(flags.endSignal);
  if (hungUp_) endBySignal(SIGHUP);
  if (flags.continued) {
    ReapplyRawMode();
    writeOut(modes_.start);
    if (kittyKeyboard_) {
      writeOut(std::string(seq::kKittyKeyboardOn));
    } else if (modifyOtherKeys_) {
      writeOut(std::string(seq::kModifyOtherKeysOn));
    }
    renderer_.invalidate();
  }
  // A size change while stopped went to the shell in the foreground, not here.
  if (flags.resized || flags.continued) {
    querySize();
    if (restoresTabStops_) setRestoreSequence();
    renderer_.invalidate();
    return true;
  }
  return false;
}

// While keys wait in the keyboard buffer (a paste, type-ahead) the program is
// still taking what came: the screen is drawn once they are taken.
void TerminalPlatform::render(pc::Machine& m) {
  if (!m.keyboard.keys.empty()) return;
  renderer_.placePointer(pointerPlaced_);
  const std::string bytes = renderer_.render(m, size_);
  // A change the renderer holds back (a hidden cursor) is news all the same.
  if (!renderer_.sawChange()) return;
  // The way out sets the tab stops back before any frame has changed them.
  if (renderer_.changedTabStops() && !restoresTabStops_) {
    restoresTabStops_ = true;
    setRestoreSequence();
  }
  busy_ = true;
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
  if (!events.empty()) busy_ = tookInput_ = true;
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::Key:
        m.keyboard.push(e.key);
        keyShifts_.push_back(e.shift);
        pointerPlaced_ = false;
        break;
      case InputEvent::Kind::MousePress:
      case InputEvent::Kind::MouseRelease:
      case InputEvent::Kind::MouseMove:
      case InputEvent::Kind::MouseWheel: {
        m.keyboard.shift = e.shift;
        pointerPlaced_ = true;
        m.mouse.moveTo((e.col - 1) * pc::kCellPixels, (e.row - 1) * pc::kCellPixels);
        if (e.kind == InputEvent::Kind::MousePress) m.mouse.press(e.button, e.shift);
        if (e.kind == InputEvent::Kind::MouseRelease) m.mouse.release(e.button);
        m.mouse.wheel += e.notches;
        break;
      }
      case InputEvent::Kind::Reply:
        if (e.reply == Reply::KittyKeyboard) kittyKeyboard_ = true;
        if (e.reply == Reply::ModifyOtherKeys) modifyOtherKeys_ = true;
        if (e.reply == Reply::LeftRightMargins) renderer_.setLeftRightMargins(true);
        if (e.reply == Reply::DeviceAttributes && !answered_) {
          answered_ = true;
          useCapabilities();
        }
        break;
    }
  }
}

// A mouse position goes into the queue as the screen cell that the terminal
// showed there, so that a click the queue holds stays on the cell it was
// made on, however the view moves before the program takes it.
void TerminalPlatform::queue(std::vector<InputEvent> events) {
  const Viewport& view = renderer_.viewport();
  for (InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::Key || e.kind == InputEvent::Kind::Reply) continue;
    const CellPosition cell = view.screenCellOf({e.row - 1, e.col - 1});
    e.row = cell.row + 1;
    e.col = cell.col + 1;
  }
  input_.add(events);
}

void TerminalPlatform::deliverQueued(pc::Machine& m) { deliver(m, input_.take(m.mouse)); }

// The shift state answers for the key the program took last, also when the
// keys after it, typed ahead, came with another: the program asks for the
// state after reading the key, with other queries in between.
void TerminalPlatform::noteTakenKeys(pc::Machine& m) {
  while (keyShifts_.size() > m.keyboard.keys.size()) {
    m.keyboard.shift = keyShifts_.front();
    keyShifts_.pop_front();
    busy_ = tookInput_ = true;
  }
}

void TerminalPlatform::readInput(int timeoutMs) {
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
  if (ready == 0 && timeoutMs == 0) foundNothingAt_ = Clock::now();
  if (ready <= 0) return;
  if (fds[1].revents & POLLIN) DrainSignalWake();
  if (fds[0].revents & POLLIN) {
    char buffer[kReadChunk];
    const ssize_t n = read(inFd_, buffer, sizeof buffer);
    if (n > 0) {
      lastInput_ = Clock::now();
      queue(decoder_.feed(std::string_view(buffer, static_cast<size_t>(n))));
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

// How long until the decoder gives up waiting for the rest of what it holds
// (0: now); -1 when it holds nothing.
int TerminalPlatform::msUntilFlush() const {
  if (flushTimeoutMs() < 0) return -1;
  return std::max(flushTimeoutMs() - msSince(lastInput_), 0);
}

void TerminalPlatform::flushUnfinished() {
  if (flushTimeoutMs() < 0 || msSince(lastInput_) < flushTimeoutMs()) return;
  queue(decoder_.flush());
}

// A timed step whose moment has passed, or that lies further ahead than any
// step is scheduled, is over: an idle query no longer wakes for it.
void TerminalPlatform::forgetPassedTimedStep(pc::Machine& m, double now) {
  if (m.nextTimedStep < 0) return;
  const double left = m.nextTimedStep - now;
  if (left <= 0 || left > kLongestTimedStepSeconds) m.nextTimedStep = -1;
}

// The longest an idle query may sleep (-1: until input or a signal comes):
// never past the moment the decoder gives up waiting for the rest of a
// sequence, nor past the program's next timed step, nor, while a mouse
// button is held without a step scheduled, more than a few milliseconds.
int TerminalPlatform::idleTimeoutMs(const pc::Machine& m, double now) const {
  int timeout = -1;
  auto limit = [&timeout](int ms) { timeout = timeout < 0 ? ms : std::min(timeout, ms); };
  if (msUntilFlush() >= 0) limit(msUntilFlush());
  if (m.nextTimedStep >= 0) {
    const double left = m.nextTimedStep - now;
    if (left > 0 && left <= kLongestTimedStepSeconds)
      limit(static_cast<int>(std::ceil((left + kTimedStepSlackSeconds) * 1000)));
  }
  if (m.mouse.buttons != 0 && m.nextTimedStep < 0) limit(kHeldButtonWakeMs);
  return timeout;
}

// Shows what changed and takes what the terminal sent; sleeps up to
// timeoutMs for it when nothing is there yet.
void TerminalPlatform::pollFor(pc::Machine& m, int timeoutMs, bool drawn) {
  const bool drawAnew = handleSignals();
  noteTakenKeys(m);
  if (!drawDeferred_ && (!drawn || drawAnew)) render(m);
  releaseHeld(timeoutMs);
  // The program asks many times in one pass (a key, the buttons, the shift
  // state): a look that found nothing a moment ago is not made again.
  if (timeoutMs != 0 || Clock::now() - foundNothingAt_ >= kLookAgainAfter) readInput(timeoutMs);
  flushUnfinished();
  deliverQueued(m);
  handleSignals();
}

void TerminalPlatform::pollInput(pc::Machine& m) { pollFor(m, 0); }

void TerminalPlatform::pollKeys(pc::Machine& m) {
  handleSignals();
  deliverQueued(m);  // what the program's mouse requests since the last query let go
  deferDrawing(tookInput_);
  tookInput_ = false;
  if (!drawDeferred_) render(m);
  // Something happened since the previous key query: the program is still
  // acting on it, so this query must not sleep.
  const bool heldRound = input_.takeHeldRound();
  const bool idle = !busy_ && !heldRound && m.keyboard.keys.empty();
  busy_ = false;
  // A program gone round its loop without asking the mouse does not watch
  // it: what waits for it goes in now, and the query does not sleep.
  bool delivered = false;
  if (idle) {
    const std::vector<InputEvent> waiting = input_.takeAll();
    delivered = !waiting.empty();
    deliver(m, waiting);
  }
  int timeout = 0;
  if (idle && !busy_) {
    const double now = LocalSecondsSinceMidnight();
    forgetPassedTimedStep(m, now);
    timeout = idleTimeoutMs(m, now);
  }
  pollFor(m, timeout, !delivered);
  input_.keyQuery(m.mouse);
}

// While the program acts on input it took since the previous key query, it
// is not drawn: the key query after that draws all it did at once, and the
// mouse and shift queries in between draw nothing. A program that keeps
// taking input (a drag) is drawn every so often all the same.
void TerminalPlatform::deferDrawing(bool defer) {
  const Clock::time_point now = Clock::now();
  if (!defer || !drawDeferred_) deferredSince_ = now;
  drawDeferred_ = defer && now - deferredSince_ < kLongestDeferral;
  if (!drawDeferred_) deferredSince_ = now;
}

void TerminalPlatform::waitForKey(pc::Machine& m) {
  drawDeferred_ = false;
  while (true) {
    handleSignals();
    // Waiting for a key, the program does not watch the mouse: nothing waits for it.
    deliver(m, input_.takeAll());
    render(m);
    if (!m.keyboard.keys.empty()) return;
    const int timeout = msUntilFlush();
    releaseHeld(timeout);
    readInput(timeout);
    flushUnfinished();
  }
}

void TerminalPlatform::clearKeys(pc::Machine& m) {
  m.keyboard.keys.clear();
  input_.dropKeys();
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
  drawDeferred_ = false;
  handleSignals();
  render(m);
  if (count <= 0) return;
  const auto wait =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(count / pc::kTicksPerSecond));
  releaseHeld(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
  const auto until = Clock::now() + wait;
  while (Clock::now() < until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    int timeout = static_cast<int>(std::max<int64_t>(left, 1));
    // A lone ESC read meanwhile is Escape when its time is up, not Alt with the key after it.
    if (msUntilFlush() >= 0) timeout = std::min(timeout, msUntilFlush());
    readInput(timeout);
    flushUnfinished();
    deliverQueued(m);
    handleSignals();
  }
}

void TerminalPlatform::bell() { writeOut(std::string(1, seq::kBell)); }

void TerminalPlatform::setTypematic(int delay, int rate) { SetConsoleTypematic(inFd_, delay, rate); }

// The measure reads /proc: it is taken again only a few times a second, and
// every time while memory runs short, where the answer decides what the
// program may do.
pc::MemoryMeasures TerminalPlatform::memory() {
  const Clock::time_point now = Clock::now();
  if (!memoryTakenAt_ || now - *memoryTakenAt_ >= kMemoryMeasureLife ||
      std::min(memory_.freeStringSpace, memory_.largestFreeBlock) < kMemoryAlwaysMeasured) {
    memory_ = AvailableMemory();
    memoryTakenAt_ = now;
  }
  return memory_;
}

void TerminalPlatform::endProgram(pc::Machine& m, int status) {
  render(m);
  releaseHeld(-1);
  RestoreTerminal();
  active_ = false;
  if (exitNote_ != nullptr) ReportEmergencySave(exitNote_);
  std::exit(status);
}

}  // namespace vorn::term
