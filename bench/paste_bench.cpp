// Cost of a paste into one line: the CPU time the whole program spends on a
// bracketed paste of a given length, with no line break in it, into the first
// line of a text of a given size, once on a real pseudo-terminal (the terminal
// layer included) and once on the headless machine (the shell and the engine
// alone). A paste costs in proportion to its length when the time per pasted
// byte stays the same as the paste grows.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console_state.h"
#include "pc/headless_platform.h"
#include "sample_text.h"
#include "shell/program.h"
#include "term/terminal_platform.h"

namespace {

using vorn::pc::HeadlessPlatform;

constexpr int kLineWords = 8;              // about 50 bytes a line
constexpr double kQuietSeconds = 0.3;      // no output and no CPU for this long: the paste is taken
constexpr double kIdleCpuSeconds = 0.001;  // CPU in one look that still counts as none
constexpr double kLongestWaitSeconds = 60;

std::string Pasted(int bytes) {
  std::string text(static_cast<size_t>(bytes), ' ');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

// CPU time of a process from the scheduler's account, in seconds.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  long long nanoseconds = 0;
  stat >> nanoseconds;
  return double(nanoseconds) / 1e9;
}

// Reads and discards the child's output until it has written nothing and
// used no CPU for `quiet` seconds (a paste is drawn only at its end, so the
// output alone can be quiet while the paste is being taken), or until
// `longest` seconds have passed.
void DrainUntilIdle(int master, pid_t pid, double quiet, double longest) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration<double>(longest);
  auto lastActive = Clock::now();
  double cpu = ProcessCpuSeconds(pid);
  char buffer[4096];
  while (Clock::now() < until && Clock::now() - lastActive < std::chrono::duration<double>(quiet)) {
    pollfd pfd{master, POLLIN, 0};
    if (poll(&pfd, 1, 20) > 0) {
      if (read(master, buffer, sizeof buffer) <= 0) return;
      lastActive = Clock::now();
    }
    const double now = ProcessCpuSeconds(pid);
    if (now - cpu > kIdleCpuSeconds) lastActive = Clock::now();
    cpu = now;
  }
}

// Writes everything, reading the child's output meanwhile so that neither side blocks.
void WriteAll(int master, const std::string& bytes) {
  size_t at = 0;
  char buffer[4096];
  while (at < bytes.size()) {
    pollfd pfd{master, POLLIN | POLLOUT, 0};
    if (poll(&pfd, 1, 100) <= 0) continue;
    if ((pfd.revents & POLLIN) != 0 && read(master, buffer, sizeof buffer) <= 0) return;
    if ((pfd.revents & POLLOUT) != 0) {
      const ssize_t n = write(master, bytes.data() + at, std::min<size_t>(bytes.size() - at, 4096));
      if (n > 0) at += static_cast<size_t>(n);
    }
  }
}

// CPU seconds of the program on a pseudo-terminal for the paste; negative when it could not run.
double OnTerminal(int bytes) {
  int master = -1;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return -1;
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    static vorn::term::TerminalPlatform platform;
    std::string error;
    if (!platform.start(error)) _exit(1);
    vorn::console::BindMachine(platform.machine);
    vorn::shell::RunProgram({"/!", "F.TXT"});
    _exit(0);
  }
  DrainUntilIdle(master, pid, 1.0, kLongestWaitSeconds);  // start-up and the first frame
  const double before = ProcessCpuSeconds(pid);
  WriteAll(master, "\x1b[200~" + Pasted(bytes) + "\x1b[201~");
  DrainUntilIdle(master, pid, kQuietSeconds, kLongestWaitSeconds);
  const double used = ProcessCpuSeconds(pid) - before;
  const bool ran = before > 0 && kill(pid, 0) == 0;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  return ran ? used : -1;
}

// The program polls on when no key comes; the script's end ends the run.
struct PastingPlatform : HeadlessPlatform {
  void pollInput(vorn::pc::Machine& m) override {
    if (pending() == 0) throw vorn::pc::ScriptExhausted();
    HeadlessPlatform::pollInput(m);
  }
};

double ProcessCpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU seconds of the program on the headless machine for the paste (and its start-up).
double OnHeadlessMachine(int bytes) {
  PastingPlatform platform;
  platform.paste(Pasted(bytes));
  vorn::console::BindMachine(platform.machine);
  const double before = ProcessCpuNow();
  try {
    vorn::shell::RunProgram({"/!", "F.TXT"});
  } catch (const vorn::pc::ScriptExhausted&) {
  } catch (const vorn::pc::ProgramEnded&) {
  }
  return ProcessCpuNow() - before;
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorn-paste-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const std::filesystem::path dir = pattern;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);

  std::printf("CPU per paste into one line (us per pasted byte in brackets)\n");
  std::printf("%-8s %-6s %22s %22s\n", "bytes", "lines", "pseudo-terminal", "headless machine");
  for (const int lines : {20, 400}) {
    vorn::bench::WriteSampleText("F.TXT", lines, [](int) { return kLineWords; });
    for (const int bytes : {1 << 12, 1 << 14, 1 << 16}) {
      const double terminal = OnTerminal(bytes);
      const double headless = OnHeadlessMachine(bytes);
      std::printf("%-8d %-6d %12.3f s (%5.2f) %12.3f s (%5.2f)\n", bytes, lines, terminal,
                  terminal * 1e6 / bytes, headless, headless * 1e6 / bytes);
    }
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
