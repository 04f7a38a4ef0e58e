#include "term/job_control.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "term/terminal_mode.h"

namespace vorn::term {

namespace {

// A shell that cannot stop the program (SIGTTIN ignored, or no job control
// to continue it) must not make it spin: it looks again after this.
constexpr long kForegroundRetryNanoseconds = 100'000'000;

void onStop(int) {
  const int saved = errno;
  SuspendTerminal();
  // The handler was reset on entry: raising again stops the process. Where
  // the kernel does not stop it (a process group no shell watches), the
  // program goes on at once, as after a continue.
  raise(SIGTSTP);
  InstallStopHandler();
  NoteContinued();
  errno = saved;
}

}  // namespace

namespace {

bool inBackground(int fd) {
  const pid_t foreground = tcgetpgrp(fd);
  return foreground >= 0 && foreground != getpgrp();
}

}  // namespace

void WaitForForeground(int fd) {
  while (inBackground(fd)) {
    kill(0, SIGTTIN);  // stops the group until the shell continues it
    if (!inBackground(fd)) return;
    const timespec pause{0, kForegroundRetryNanoseconds};
    nanosleep(&pause, nullptr);
  }
}

void InstallStopHandler() {
  struct sigaction action {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigaction(SIGTSTP, &action, nullptr);
}

StopHeld::StopHeld() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, &previous_);
}

// A stop that came meanwhile is handled here.
StopHeld::~StopHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace vorn::term
