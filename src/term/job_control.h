#pragma once
// Job control: a program started in the background waits to be in the
// foreground before it touches the terminal, and a stop from outside
// (SIGTSTP) gives the terminal back to the user first.

#include <csignal>

namespace vorn::term {

// Returns once the process group is the terminal's foreground group,
// stopped (SIGTTIN) until the shell brings it there.
void WaitForForeground(int fd);

// SIGTSTP restores the terminal, then stops the program; the continue that
// follows takes raw mode again and repaints (the poll loop's continue).
void InstallStopHandler();

// While one lives a stop waits: what is written meanwhile goes out whole
// before the terminal is given back.
class StopHeld {
 public:
  StopHeld();
  ~StopHeld();
  StopHeld(const StopHeld&) = delete;
  StopHeld& operator=(const StopHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace vorn::term
