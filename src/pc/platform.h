#pragma once
// What the machine cannot hold as data: time, waiting for input, sound and the
// end of the program. The real terminal and the headless test machine each
// provide one.

#include <cstdint>
#include <functional>

namespace vorn::pc {

struct Machine;

inline constexpr double kTicksPerSecond = 18.2065;

// Memory the program can still have, as the BASIC-style measures the editor tests.
struct MemoryMeasures {
  int64_t freeStringSpace = 1 << 30;   // bytes of string space still free
  int64_t largestFreeBlock = 1 << 30;  // largest block that can still be allocated
};

// Writes a changed text somewhere safe. It may run inside a signal handler,
// so it makes only async-signal-safe calls; it returns the line to print on
// stderr once the terminal is restored, or nullptr when nothing needed saving.
using EmergencySave = const char* (*)();

class Platform {
 public:
  virtual ~Platform() = default;
  // Shows video memory if it changed (not while the latest key query found
  // the program still acting on what came), then moves input that has
  // arrived into the keyboard buffer and the mouse driver. Never waits: the
  // shift state and mouse queries call it.
  virtual void pollInput(Machine& machine) = 0;
  // The same for the queries that ask whether a key waits (ReadKeyString,
  // PeekKeyCode), which every polling loop of the program makes; this is
  // where an idle program sleeps. When this query finds no key and nothing
  // happened since the previous one (no input came, no key was taken, the
  // screen did not change), the program has gone once round its loop with
  // nothing to do: the query then waits for input, a signal, or the next
  // moment a running timed wait needs (a held mouse button, the machine's
  // nextTimedStep, the end of an unfinished key sequence). A query made
  // while the program acts on input it took since the previous one draws
  // nothing: the next draws all it did at once.
  virtual void pollKeys(Machine& machine) = 0;
  // Like pollInput, but returns only once a key is in the keyboard buffer.
  virtual void waitForKey(Machine& machine) = 0;
  // Drops the keys typed so far: those in the keyboard buffer and those the
  // platform still holds on their way to it.
  virtual void clearKeys(Machine& machine) = 0;
  // BIOS clock ticks since start, 18.2065 a second.
  virtual uint32_t ticks() = 0;
  // Time of day in seconds since local midnight.
  virtual double secondsSinceMidnight() = 0;
  // Waits the given number of ticks (shows the screen first).
  virtual void waitTicks(Machine& machine, int ticks) = 0;
  // One audible warning.
  virtual void bell() = 0;
  // Keyboard repeat delay (0-3) and rate (2-30), where the platform has them.
  virtual void setTypematic(int delay, int rate) = 0;
  virtual MemoryMeasures memory() = 0;
  // What to run when the program must end without its end sequence: the
  // terminal went away, it was told to end, or it crashed.
  virtual void setEmergencySave(EmergencySave save) = 0;
  // A line to write on stderr at the end, once the terminal is restored.
  virtual void noteOnExit(const char* note) = 0;
  // Ends the program with the given exit status, restoring what it changed.
  [[noreturn]] virtual void endProgram(Machine& machine, int status) = 0;
};

}  // namespace vorn::pc
