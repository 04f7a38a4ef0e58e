// CPU cost of the editor's own polling loop on a real pseudo-terminal: the
// program runs as a user starts it (a 100-line file open) while it is typed
// at, while a key repeats, while the mouse moves over it, while the down
// arrow icon is held and while the wheel turns. Each stretch
// prints the CPU time beside the wall time, and for keys the time from the
// key's write to the first byte of the frame that shows it.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "shell/program.h"
#include "term/terminal_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 25, kCols = 80;
constexpr int kTextLines = 100;
constexpr double kStretchSeconds = 5.0;
constexpr double kTypingInterval = 1.0 / 30;  // 30 keys a second
constexpr double kRepeatInterval = 0.030;     // a held key's repeat
constexpr double kMotionInterval = 1.0 / 60;  // 60 mouse reports a second
constexpr double kWheelInterval = 0.1;        // 10 wheel notches a second
constexpr int kFrameWaitMs = 1000;            // a key whose frame takes longer counts as lost
constexpr double kStartSeconds = 1.5;         // start-up and the first frame
constexpr int kMotionFirstRow = 5, kMotionRows = 15, kMotionFirstCol = 10, kMotionCols = 60;

double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  long long nanoseconds = 0;
  stat >> nanoseconds;
  return double(nanoseconds) / 1e9;
}

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Reads and discards output until `until`; true when some came.
bool DrainUntil(int master, Clock::time_point until) {
  bool any = false;
  char buffer[8192];
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return any;
    pollfd pfd{master, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left)) <= 0) continue;
    if (read(master, buffer, sizeof buffer) <= 0) return any;
    any = true;
  }
}

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

struct Editor {
  pid_t pid = -1;
  int master = -1;
};

Editor StartEditor(const std::filesystem::path& dir) {
  Editor e;
  winsize ws{};
  ws.ws_row = kRows;
  ws.ws_col = kCols;
  e.pid = forkpty(&e.master, nullptr, nullptr, &ws);
  if (e.pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    if (chdir(dir.c_str()) != 0) _exit(1);
    static vorn::term::TerminalPlatform platform;
    std::string error;
    if (!platform.start(error)) _exit(1);
    vorn::console::BindMachine(platform.machine);
    vorn::shell::RunProgram({"TEXT.TXT"});
    _exit(0);
  }
  return e;
}

struct Stretch {
  double cpu = 0, wall = 0;
  std::vector<double> latencies;  // seconds from a key's write to its frame's first byte
  int lost = 0;                   // keys whose frame did not come
};

// Sends one input every `interval` seconds for the stretch; with `measure`,
// waits after each for the first byte of output and notes how long it took.
Stretch Run(const Editor& e, double interval, bool measure, const std::function<std::string(int)>& input) {
  Stretch s;
  const double cpuBefore = ProcessCpuSeconds(e.pid);
  const auto start = Clock::now();
  for (int n = 0; SecondsSince(start) < kStretchSeconds; ++n) {
    const auto due =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(n * interval));
    DrainUntil(e.master, due);
    const auto written = Clock::now();
    WriteAll(e.master, input(n));
    if (!measure) continue;
    pollfd pfd{e.master, POLLIN, 0};
    if (poll(&pfd, 1, kFrameWaitMs) > 0) {
      s.latencies.push_back(SecondsSince(written));
    } else {
      ++s.lost;
    }
  }
  DrainUntil(e.master, Clock::now() + std::chrono::milliseconds(100));
  s.wall = SecondsSince(start);
  s.cpu = ProcessCpuSeconds(e.pid) - cpuBefore;
  return s;
}

void Print(const char* name, Stretch s) {
  std::printf("%-26s CPU %.3f s in %.2f s wall (%5.2f%% of a core)", name, s.cpu, s.wall,
              100 * s.cpu / s.wall);
  if (!s.latencies.empty()) {
    std::sort(s.latencies.begin(), s.latencies.end());
    const double median = s.latencies[s.latencies.size() / 2];
    std::printf(" | key to frame: median %.2f ms, max %.2f ms, %d lost", 1000 * median,
                1000 * s.latencies.back(), s.lost);
  }
  std::printf("\n");
}

}  // namespace

int main() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vorn-poll-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream text(dir / "TEXT.TXT", std::ios::binary);
    for (int n = 1; n <= kTextLines; ++n) text << "line " << n << " of the text that the editor shows\r\n";
  }
  const Editor e = StartEditor(dir);
  if (e.pid < 0) {
    std::printf("no pseudo-terminal\n");
    return 1;
  }
  DrainUntil(e.master, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(kStartSeconds)));
  const double idleBefore = ProcessCpuSeconds(e.pid);
  const auto idleStart = Clock::now();
  DrainUntil(e.master, Clock::now() + std::chrono::seconds(2));
  Stretch idle;
  idle.cpu = ProcessCpuSeconds(e.pid) - idleBefore;
  idle.wall = SecondsSince(idleStart);
  Print("idle", idle);

  const std::string words = "some words typed ";
  Print("typing 30 keys/s", Run(e, kTypingInterval, true, [&](int n) {
          // Back to the line's start now and then, so the line never fills.
          return n % 40 == 39 ? std::string("\x1b[H") : std::string(1, words[n % words.size()]);
        }));
  Print("key repeat every 30 ms", Run(e, kRepeatInterval, true, [](int n) {
          return std::string(n / 20 % 2 == 0 ? "\x1b[B" : "\x1b[A");  // down, then up again
        }));
  Print("mouse motion 60/s", Run(e, kMotionInterval, false, [](int n) {
          const int row = kMotionFirstRow + n / kMotionCols % kMotionRows;
          const int col = kMotionFirstCol + n % kMotionCols;
          return "\x1b[<35;" + std::to_string(col) + ";" + std::to_string(row) + "M";
        }));

  // The down arrow icon held: one line at once, then one every 0.05 s after a
  // 0.3 s pause, timed by the time of day while the program polls.
  Print("down arrow held",
        Run(e, 2 * kStretchSeconds, false, [](int) { return std::string("\x1b[<0;78;21M"); }));
  WriteAll(e.master, "\x1b[<0;78;21m");
  Print("wheel 10 notches/s", Run(e, kWheelInterval, false, [](int n) {
          return std::string(n / 20 % 2 == 0 ? "\x1b[<64;40;10M" : "\x1b[<65;40;10M");
        }));

  kill(e.pid, SIGKILL);
  waitpid(e.pid, nullptr, 0);
  close(e.master);
  std::filesystem::remove_all(dir);
}
