#pragma once
// The real terminal behind the PC machine: shows video memory, feeds the
// keyboard buffer and the mouse driver, keeps time, and restores the terminal
// on every way out.

#include <unistd.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "pc/machine.h"
#include "term/input_decoder.h"
#include "term/input_queue.h"
#include "term/renderer.h"
#include "term/terminal_kind.h"

namespace vorn::term {

// The host call that takes the platform's output to the terminal. A test
// replaces it to make a signal come in the middle of a frame.
struct TerminalWriteCalls {
  ssize_t (*write)(int fd, const void* bytes, size_t count) = ::write;
};
TerminalWriteCalls& TerminalWrites();

// What the environment says of the terminal (TERM, COLORTERM, NO_COLOR and
// the locale), read once.
struct TerminalEnvironment {
  ColorDepth depth = ColorDepth::Ansi16;
  TerminalKind kind;
  bool utf8 = true;                  // the locale is UTF-8
  bool eraseFillsBackground = true;  // erases take the current background
  bool addressesCursor = true;       // TERM names a terminal that can place the cursor
  static TerminalEnvironment ofProcess();
};

class TerminalPlatform : public pc::Platform {
 public:
  TerminalPlatform();
  // On other descriptors than standard input and output: a test feeds the
  // input through a pipe.
  TerminalPlatform(int inFd, int outFd);
  // With the environment given rather than read.
  TerminalPlatform(int inFd, int outFd, const TerminalEnvironment& env);
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  pc::Machine machine;

  // Takes over the terminal on standard input and output. On failure (not a
  // terminal) the terminal is left as it was and `error` says why.
  bool start(std::string& error);

  void pollInput(pc::Machine& m) override;
  void pollKeys(pc::Machine& m) override;
  void waitForKey(pc::Machine& m) override;
  void clearKeys(pc::Machine& m) override;
  uint32_t ticks() override;
  double secondsSinceMidnight() override;
  void waitTicks(pc::Machine& m, int ticks) override;
  void bell() override;
  void setTypematic(int delay, int rate) override;
  pc::MemoryMeasures memory() override;
  void setEmergencySave(pc::EmergencySave save) override;
  void noteOnExit(const char* note) override { exitNote_ = note; }
  [[noreturn]] void endProgram(pc::Machine& m, int status) override;

 private:
  using Clock = std::chrono::steady_clock;

  void askCapabilities();
  void useCapabilities();
  void setRestoreSequence();
  // Acts on the signals taken; true when the screen is to be drawn anew (a continue, a size change).
  bool handleSignals();
  [[noreturn]] void endBySignal(int sig);
  void render(pc::Machine& m);
  void releaseHeld(int timeoutMs);
  // Waits up to timeoutMs (-1: no limit) for input and decodes it into the queue.
  void readInput(int timeoutMs);
  void queue(std::vector<InputEvent> events);
  // Mouse positions in `events` are screen cells, as queue() made them.
  void deliver(pc::Machine& m, const std::vector<InputEvent>& events);
  void deliverQueued(pc::Machine& m);
  void noteTakenKeys(pc::Machine& m);
  int flushTimeoutMs() const;
  int msUntilFlush() const;
  void flushUnfinished();
  static void forgetPassedTimedStep(pc::Machine& m, double now);
  int idleTimeoutMs(const pc::Machine& m, double now) const;
  // `drawn`: the screen was drawn a moment ago and nothing reached the machine since.
  void pollFor(pc::Machine& m, int timeoutMs, bool drawn = false);
  void deferDrawing(bool defer);
  void writeOut(const std::string& bytes);
  void querySize();

  int inFd_, outFd_;
  bool addressesCursor_;
  bool active_ = false;
  TerminalModes modes_;            // the sequences that take the terminal over and give it back
  std::string keyboardRestore_;    // the keyboard protocol switched on, off again
  bool restoresTabStops_ = false;  // the way out sets the tab stops back
  Renderer renderer_;
  InputDecoder decoder_;
  InputQueue input_;  // decoded, on its way to the keyboard buffer and the mouse driver
  TerminalSize size_;
  Clock::time_point start_;
  Clock::time_point lastInput_;       // when the last bytes came in
  Clock::time_point foundNothingAt_;  // when a look for input that did not wait found none
  // Since the previous key query: input came, a key was taken or the screen changed.
  bool busy_ = true;
  bool tookInput_ = false;  // since the previous key query, input reached the machine or a key was taken
  // The program is acting on what came: the queries draw nothing until the
  // next key query, or until it has gone undrawn since deferredSince_ for long.
  bool drawDeferred_ = false;
  Clock::time_point deferredSince_;
  bool hungUp_ = false;             // the terminal went away
  bool ending_ = false;             // the emergency save runs; signals wait
  const char* exitNote_ = nullptr;  // written on stderr after the terminal is restored at the end
  bool kittyKeyboard_ = false;
  bool modifyOtherKeys_ = false;
  bool answered_ = false;  // the device attributes came back
  // The pointer shows once the terminal reported where it is, and hides while
  // keys are typed until the mouse reports again.
  bool pointerPlaced_ = false;
  pc::MemoryMeasures memory_;  // the last memory measure, and when it was taken
  std::optional<Clock::time_point> memoryTakenAt_;
  // The shift state that came with each key in the keyboard buffer, oldest
  // first. The program takes keys from the front (or clears them all), so the
  // entries beyond the buffer's length belong to keys it has taken.
  std::deque<pc::ShiftState> keyShifts_;
};

}  // namespace vorn::term
