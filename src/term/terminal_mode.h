#pragma once
// The terminal's modes: raw input, the alternate screen and the mouse and
// keyboard protocols, and their restoring on every way out, signals included.

#include <string_view>

namespace vorn::term {

// What the signal handlers report; read and cleared by the platform's poll loop.
struct SignalFlags {
  int endSignal = 0;       // SIGTERM, SIGHUP, SIGINT or SIGQUIT arrived
  bool resized = false;    // SIGWINCH
  bool continued = false;  // SIGCONT: the modes may have been changed while stopped
};

// Saves the terminal's settings and switches input to raw mode. False (and
// nothing changed) when that fails.
bool EnterRawMode(int inFd, int outFd);
// Raw mode again, after the program was stopped and continued.
void ReapplyRawMode();
// The bytes that undo what the program switched on; written by every way out.
void SetRestoreSequence(std::string_view bytes);
// Writes the restore sequence and puts the saved settings back. Async-signal-safe;
// does nothing the second time.
void RestoreTerminal();
// The same for a stop: the terminal is the user's while the program is
// stopped, and ReapplyRawMode takes it back on continuing. Async-signal-safe.
void SuspendTerminal();
// Notes a continue for the poll loop, as SIGCONT does. Async-signal-safe.
void NoteContinued();
// A continue was noted that the poll loop has not taken yet: the terminal may
// still be as the user had it.
bool ContinueNoted();
// Installs the handlers: faults run the emergency save, restore and die by the
// same signal; SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH and SIGCONT are
// noted for the poll loop; another signal to end more than a second after the
// first restores and ends at once.
void InstallSignalHandlers();
// A descriptor that becomes readable when a signal was noted, so that a
// sleeping poll wakes up.
int SignalWakeFd();
// Takes the noted signals, clearing them. No system call: the wake descriptor
// is emptied by DrainSignalWake, once a poll found it readable.
SignalFlags TakeSignals();
void DrainSignalWake();

}  // namespace vorn::term
