#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace vorn::e2e {

namespace {

// The longest single wait in most loops, so that they soon look again at the deadline, the
// condition or the program's end.
constexpr int kPollSliceMs = 10;
constexpr int kQuietMs = 20;       // output paused this long: the frame is complete
constexpr int kSettleCapMs = 250;  // a program that never pauses is looked at after this
constexpr int kExecFailed = 127;
constexpr int kAnswerWaitMs = 100;  // how long an answer to a query waits for room in the pty

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as a wait without limit. A rest of less
// than a millisecond counts as 0, that is, as expired.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Writes to the non-blocking pty, waiting a little while it is full; gives up
// when the program has stopped reading.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd pfd{fd, POLLOUT, 0};
      if (poll(&pfd, 1, kAnswerWaitMs) <= 0) return;
      continue;
    }
    if (n <= 0) return;
    // A write may take only part of the bytes; the rest goes out on the next round.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

// The column goes before the row in this sequence, the reverse of the parameters. A left press at
// row 3, column 5 is ESC [ < 0 ; 5 ; 3 M; a final 'm' means release.
std::string SgrMouse(int code, int row, int col, char final) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" + std::to_string(row) + final;
}

namespace keys {
std::string Alt(char c) { return std::string("\x1b") + c; }
// Keeps the low five bits, so 'c' and 'C' both give 3.
std::string Ctrl(char letter) { return std::string(1, static_cast<char>(letter & 0x1F)); }
std::string Paste(std::string_view text) { return "\x1b[200~" + std::string(text) + "\x1b[201~"; }
}  // namespace keys

TerminalSession::TerminalSession(const LaunchOptions& options) : screen_(options.rows, options.cols) {
  // Answers the terminal gives (device attributes and the like) go back to the program.
  if (options.answerQueries) {
    screen_.onAnswer([this](std::string_view answer) {
      if (master_ >= 0 && !exited_) WriteAll(master_, answer);
    });
  }

  std::string program = options.program;
  if (program.empty()) {
    const char* fromEnv = std::getenv("VORN_BINARY");
    program = fromEnv ? fromEnv : "vorn";
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Typing must never block: the program may be waiting for its output to be read.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);

  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  const pid_t pid = fork();
  if (pid < 0) return;
  if (pid == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    dup2(slave_, STDERR_FILENO);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(kExecFailed);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
    // The screen model reads UTF-8, whatever locale the tests run in.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    setenv("LANG", "C.UTF-8", 1);
    // The user's own colour schemes stay out of the tests.
    setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    for (const auto& name : options.unset) unsetenv(name.c_str());
    std::vector<char*> raw;
    for (auto& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    execv(program.c_str(), raw.data());
    _exit(kExecFailed);
  }
  pid_ = pid;
}

TerminalSession::~TerminalSession() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void TerminalSession::feed(const char* bytes, size_t len) {
  output_.append(bytes, len);
  screen_.feed(std::string_view(bytes, len));
}

// True only when bytes arrived; a timeout, an error and the end of output all give false. The end
// of the program is noticed through reap instead, since the slave side held open here keeps the
// pty from hanging up.
bool TerminalSession::readOnce(int timeoutMs) {
  if (master_ < 0) return false;
  pollfd pfd{master_, POLLIN, 0};
  if (poll(&pfd, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  feed(buffer, static_cast<size_t>(n));
  return true;
}

void TerminalSession::reap(bool block) {
  // A process can be waited for only once. After that its number may be given to another process,
  // which is why signal and the destructor test exited_ as well.
  if (pid_ <= 0 || exited_) return;
  int status = 0;
  if (waitpid(pid_, &status, block ? 0 : WNOHANG) == pid_) {
    exited_ = true;
    status_ = status;
  }
}

// Reads the program's output while typing, so that a program which answers
// what it reads with output never waits on a test that waits on it. A program
// that stops reading for this long (or ends) gets the rest of the bytes never.
void TerminalSession::type(std::string_view bytes) {
  auto giveUp = Clock::now() + std::chrono::milliseconds(kDefaultTimeoutMs);
  while (master_ >= 0 && !bytes.empty() && MsLeft(giveUp) > 0) {
    pollfd pfd{master_, POLLIN | POLLOUT, 0};
    if (poll(&pfd, 1, kPollSliceMs) < 0 && errno != EINTR) return;
    if (pfd.revents & POLLIN) readOnce(0);
    if (pfd.revents & POLLOUT) {
      const ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<size_t>(n));
        // Each successful write renews the deadline, so it limits a standstill and not the whole
        // time a long text takes.
        giveUp = Clock::now() + std::chrono::milliseconds(kDefaultTimeoutMs);
      }
      if (n < 0 && errno != EINTR && errno != EAGAIN) return;
    } else if (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) {
      return;
    }
    reap(false);
    if (exited_) return;
  }
}

void TerminalSession::mousePress(int row, int col, Button button, int modifiers) {
  type(SgrMouse(static_cast<int>(button) | modifiers, row, col, 'M'));
}

void TerminalSession::mouseRelease(int row, int col, Button button, int modifiers) {
  type(SgrMouse(static_cast<int>(button) | modifiers, row, col, 'm'));
}

void TerminalSession::mouseMove(int row, int col, bool leftHeld) {
  // 32 marks motion and 3 stands for no button: moving with the left button held sends 32, without
  // it 35.
  constexpr int kMotion = 32, kNoButton = 3;
  type(SgrMouse(kMotion | (leftHeld ? 0 : kNoButton), row, col, 'M'));
}

void TerminalSession::click(int row, int col, Button button) {
  mousePress(row, col, button);
  mouseRelease(row, col, button);
}

void TerminalSession::wheel(int row, int col, bool up) {
  constexpr int kWheelUp = 64, kWheelDown = 65;
  type(SgrMouse(up ? kWheelUp : kWheelDown, row, col, 'M'));
}

void TerminalSession::resize(int rows, int cols) {
  screen_.resize(rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &size);
}

void TerminalSession::signal(int sig) {
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

// Reads for the whole time, whatever arrives; the waits below return as soon as their condition
// holds.
void TerminalSession::pump(int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (MsLeft(deadline) > 0) readOnce(std::min(MsLeft(deadline), kPollSliceMs));
}

// A frame can reach the pty in pieces, so the first sight of what a test waits
// for may come before the rest of that frame; reading on until the output
// pauses lets the rest arrive.
void TerminalSession::settle() {
  const auto cap = Clock::now() + std::chrono::milliseconds(kSettleCapMs);
  while (MsLeft(cap) > 0 && readOnce(std::min(MsLeft(cap), kQuietMs))) {
  }
}

bool TerminalSession::waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    while (readOnce(0)) {
    }
    // The condition must hold again after settling, because the rest of the frame may have
    // overwritten what was seen. It is tested before the deadline, so even a timeout of 0 gives it
    // one look.
    if (condition()) {
      settle();
      if (condition()) return true;
    }
    if (MsLeft(deadline) == 0) return false;
    readOnce(std::min(MsLeft(deadline), kPollSliceMs));
  }
}

bool TerminalSession::waitForText(std::string_view text, int timeoutMs) {
  return waitUntil([&] { return contains(text); }, timeoutMs);
}

bool TerminalSession::waitForRow(int rowNumber, std::string_view text, int timeoutMs) {
  return waitUntil([&] { return row(rowNumber).find(text) != std::string::npos; }, timeoutMs);
}

// The bytes typed wait in the pty's input queue until the program reads them.
bool TerminalSession::waitForInputRead(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    int unread = 0;
    if (slave_ < 0 || ioctl(slave_, FIONREAD, &unread) != 0) return false;
    if (unread == 0) return true;
    if (MsLeft(deadline) == 0) return false;
    // Reading here lets a program that is blocked on its own output get back to its input.
    readOnce(std::min(MsLeft(deadline), kPollSliceMs));
  }
}

bool TerminalSession::waitForExit(int timeoutMs) {
  if (pid_ <= 0) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!exited_) {
    // Output is drained before each look at the process, since a program blocked on a full pty
    // could not end.
    while (readOnce(0)) {
    }
    reap(false);
    if (exited_ || MsLeft(deadline) == 0) break;
    readOnce(std::min(MsLeft(deadline), kPollSliceMs));
  }
  // What the program wrote last (the restoring sequence) may still be on its
  // way through the pty when its end is seen.
  settle();
  return exited_;
}

std::string TerminalSession::row(int rowNumber) const {
  std::string out;
  for (int col = 1; col <= cols(); ++col) out += cell(rowNumber, col).text;
  return out;
}

std::string TerminalSession::screenText() const {
  std::string out;
  for (int r = 1; r <= rows(); ++r) {
    if (r > 1) out += '\n';
    out += row(r);
  }
  return out;
}

// Rows are joined by newlines, so a text that wraps from one row to the next is not found.
bool TerminalSession::contains(std::string_view text) const {
  return screenText().find(text) != std::string::npos;
}

CellView TerminalSession::cell(int rowNumber, int col) const {
  CellView view;
  if (rowNumber < 1 || rowNumber > rows() || col < 1 || col > cols()) return view;
  VTermScreenCell raw = screen_.raw(rowNumber, col);
  view.text = screen_.text(rowNumber, col);
  view.defaultFg = VTERM_COLOR_IS_DEFAULT_FG(&raw.fg);
  view.defaultBg = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg);
  raw.fg = screen_.rgb(raw.fg);
  raw.bg = screen_.rgb(raw.bg);
  view.fg = {raw.fg.rgb.red, raw.fg.rgb.green, raw.fg.rgb.blue};
  view.bg = {raw.bg.rgb.red, raw.bg.rgb.green, raw.bg.rgb.blue};
  // The colours as they show: swapped under reverse video.
  if (raw.attrs.reverse) std::swap(view.fg, view.bg);
  view.bold = raw.attrs.bold;
  view.underline = raw.attrs.underline != 0;
  view.blink = raw.attrs.blink;
  view.reverse = raw.attrs.reverse;
  return view;
}

CursorView TerminalSession::cursor() const {
  const VTermPos pos = screen_.cursor();
  return {pos.row + 1, pos.col + 1, screen_.cursorVisible(), screen_.cursorShape()};
}

termios TerminalSession::ttyModes() const {
  termios modes{};
  // The slave side is the program's own terminal, so this shows the modes the program has set.
  tcgetattr(slave_, &modes);
  return modes;
}

void TerminalSession::setTtyModes(const termios& modes) { tcsetattr(slave_, TCSANOW, &modes); }

bool TerminalSession::cookedMode() const {
  const termios modes = ttyModes();
  // All three flags are needed: echo, line editing and signal keys, as a shell expects to find
  // them after a program ends.
  return (modes.c_lflag & ECHO) && (modes.c_lflag & ICANON) && (modes.c_lflag & ISIG);
}

// Has a meaning only once the program has been reaped; a program ended by a signal gives -1 here
// and its signal number in termSignal.
int TerminalSession::exitStatus() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

int TerminalSession::termSignal() const { return WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }

int RunRedirected(const std::string& arguments, std::string& error) {
  const auto errorFile =
      std::filesystem::temp_directory_path() / ("vorn-stderr-" + std::to_string(::getpid()));
  const std::string command =
      "'" + std::string(std::getenv("VORN_BINARY")) + "' " + arguments + " 2>'" + errorFile.string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(errorFile);
  error.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(errorFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vorn::e2e
