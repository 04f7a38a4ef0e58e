#include "term/terminal_mode.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "pc/write_all.h"
#include "term/emergency_exit.h"

namespace vorn::term {

namespace {

constexpr size_t kMaxRestoreBytes = 1024;
// A second signal to end ends the program at once only this many whole
// seconds (more than one second) after the first.
constexpr long kRepeatSeconds = 2;

// Everything a signal handler touches is a plain global set up beforehand.
int gInFd = -1;
int gOutFd = -1;
termios gSaved{};
termios gRaw{};
volatile sig_atomic_t gActive = 0;  // raw mode is on and not yet restored
char gRestore[kMaxRestoreBytes];
size_t gRestoreLength = 0;
int gWakePipe[2] = {-1, -1};
volatile sig_atomic_t gEndSignal = 0;
volatile long gEndSecond = 0;  // when the first signal to end came, in whole seconds
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gContinued = 0;

// The terminal calls, retried when a signal (a stop and continue) interrupts them.
int getModes(int fd, termios& modes) {
  int result;
  do {
    result = tcgetattr(fd, &modes);
  } while (result != 0 && errno == EINTR);
  return result;
}

int setModes(int fd, int when, const termios& modes) {
  int result;
  do {
    result = tcsetattr(fd, when, &modes);
  } while (result != 0 && errno == EINTR);
  return result;
}

void wake() {
  const int saved = errno;
  if (gWakePipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(gWakePipe[1], &byte, 1);
  }
  errno = saved;
}

void onFatalSignal(int sig) {
  // A crash inside the save comes back here and goes straight on to the end.
  const char* note = RunEmergencySave();
  RestoreTerminal();
  ReportEmergencySave(note);
  signal(sig, SIG_DFL);
  raise(sig);
}

long monotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec);
}

void onEndSignal(int sig) {
  if (gEndSignal != 0) {
    // A hang-up often comes twice at once (from the terminal, and from the
    // shell passing it on): that one must not cut the emergency save short.
    if (monotonicSeconds() - gEndSecond < kRepeatSeconds) return;
    // Told again later: the program did not come back to its poll loop, so
    // save and end here.
    const char* note = RunEmergencySave();
    RestoreTerminal();
    ReportEmergencySave(note);
    _exit(128 + sig);
  }
  gEndSignal = sig;
  gEndSecond = monotonicSeconds();
  wake();
}

void onResize(int) {
  gResized = 1;
  wake();
}

void onContinue(int) { NoteContinued(); }

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

}  // namespace

bool EnterRawMode(int inFd, int outFd) {
  if (getModes(inFd, gSaved) != 0) return false;
  gRaw = gSaved;
  gRaw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  gRaw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  gRaw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  gRaw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  gRaw.c_cflag |= CS8;
  gRaw.c_cc[VMIN] = 1;
  gRaw.c_cc[VTIME] = 0;
  if (setModes(inFd, TCSAFLUSH, gRaw) != 0) return false;
  gInFd = inFd;
  gOutFd = outFd;
  gActive = 1;
  return true;
}

void ReapplyRawMode() {
  if (gActive) setModes(gInFd, TCSANOW, gRaw);
}

void SetRestoreSequence(std::string_view bytes) {
  gRestoreLength = std::min(bytes.size(), kMaxRestoreBytes);
  std::memcpy(gRestore, bytes.data(), gRestoreLength);
}

void RestoreTerminal() {
  if (!gActive) return;
  gActive = 0;
  pc::WriteAll(gOutFd, gRestore, gRestoreLength);
  // Input that came after the last read (mouse reports, keys) is dropped
  // rather than handed to the shell.
  setModes(gInFd, TCSAFLUSH, gSaved);
}

void SuspendTerminal() {
  if (!gActive) return;
  const int saved = errno;
  pc::WriteAll(gOutFd, gRestore, gRestoreLength);
  setModes(gInFd, TCSAFLUSH, gSaved);
  errno = saved;
}

void NoteContinued() {
  gContinued = 1;
  wake();
}

bool ContinueNoted() { return gContinued != 0; }

void InstallSignalHandlers() {
  if (gWakePipe[0] < 0 && pipe2(gWakePipe, O_NONBLOCK | O_CLOEXEC) != 0) gWakePipe[0] = gWakePipe[1] = -1;
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) install(sig, onFatalSignal, SA_NODEFER);
  // The keyboard's signals can only come from elsewhere (the keys send none in raw mode).
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) install(sig, onEndSignal, 0);
  install(SIGWINCH, onResize, 0);
  install(SIGCONT, onContinue, 0);
  // A terminal that went away must not kill the program before its text is saved.
  install(SIGPIPE, SIG_IGN, 0);
  // A save beyond the file size limit fails as a full disk does and is
  // reported; the signal would end the program and lose the text.
  install(SIGXFSZ, SIG_IGN, 0);
}

int SignalWakeFd() { return gWakePipe[0]; }

void DrainSignalWake() {
  char drain[64];
  while (gWakePipe[0] >= 0 && read(gWakePipe[0], drain, sizeof drain) > 0) {
  }
}

SignalFlags TakeSignals() {
  SignalFlags flags;
  flags.endSignal = gEndSignal;
  flags.resized = gResized != 0;
  flags.continued = gContinued != 0;
  gResized = 0;
  gContinued = 0;
  return flags;
}

}  // namespace vorn::term
