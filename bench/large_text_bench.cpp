// Large texts in the real program, beside vim and nano on the same file: the
// CPU time and the terminal bytes per key of typing and of scrolling at 100,
// 5000 and 32000 lines (Vorn with /L), and the time to load and to save the
// largest text. Each editor runs in a pseudo-terminal of 80 x 25; each key is
// sent once the screen has settled after the one before, as a user types.
//
//   large_text_bench [VORN_BINARY]   (default: the vorn beside this program's folder)
//
// An editor that is not installed is left out of the table.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeys = 1000;         // keys per measured run
constexpr int kSettleMs = 3;        // a screen is settled after this long without output
constexpr int kLoadSettleMs = 300;  // the first screen, after this long
constexpr int kScrollRun = 60;      // Down keys, then as many Up keys, and again
constexpr int kSaveTimeoutMs = 10000;

struct Editor {
  std::string name;
  std::vector<std::string> argv;  // the file's path is appended
  std::string beforeTyping;       // keys that put it into typing at the text's start
  std::string beforeSaving;       // keys that leave typing for the command that saves
  std::string save;               // keys that write the file
};

struct Session {
  pid_t pid = -1;
  int fd = -1;
};

// Reads what the editor writes until it has been quiet for `quietMs`; the bytes read.
size_t drain(int fd, int quietMs) {
  size_t total = 0;
  char buffer[65536];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, quietMs) <= 0) return total;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return total;
    total += static_cast<size_t>(n);
  }
}

void send(int fd, const std::string& keys) {
  size_t done = 0;
  while (done < keys.size()) {
    const ssize_t n = ::write(fd, keys.data() + done, keys.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

Session start(const Editor& editor, const std::string& file) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  Session s;
  s.pid = ::forkpty(&s.fd, nullptr, nullptr, &size);
  if (s.pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("VORN");
    std::vector<char*> args;
    for (const std::string& a : editor.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(const_cast<char*>(file.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  return s;
}

void stop(Session& s) {
  if (s.pid > 0) {
    ::kill(s.pid, SIGKILL);  // no emergency copies, no swap files
    ::waitpid(s.pid, nullptr, 0);
  }
  if (s.fd >= 0) ::close(s.fd);
  s = {};
}

// User and system CPU time of a running process, in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  // The command name may hold blanks: skip up to its closing parenthesis.
  std::getline(in, field, ')');
  unsigned long utime = 0, stime = 0;
  for (int i = 3; i <= 15; ++i) {
    in >> field;
    if (i == 14) utime = std::stoul(field);
    if (i == 15) stime = std::stoul(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct PerKey {
  double cpuMicros = 0;
  double bytes = 0;
};

// Sends each key and waits for the screen to settle; CPU and bytes per key.
PerKey measureKeys(Session& s, const std::vector<std::string>& keys) {
  const double cpuBefore = cpuSeconds(s.pid);
  size_t bytes = 0;
  for (const std::string& key : keys) {
    send(s.fd, key);
    bytes += drain(s.fd, kSettleMs);
  }
  const double cpu = cpuSeconds(s.pid) - cpuBefore;
  return {cpu * 1e6 / static_cast<double>(keys.size()),
          static_cast<double>(bytes) / static_cast<double>(keys.size())};
}

std::vector<std::string> typingKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys / 2; ++i) {
    keys.emplace_back("x");
    keys.emplace_back("\x7f");  // Backspace: the line stays as long as it was
  }
  return keys;
}

std::vector<std::string> scrollingKeys() {
  std::vector<std::string> keys;
  while (static_cast<int>(keys.size()) < kKeys) {
    for (int i = 0; i < kScrollRun; ++i) keys.emplace_back("\x1b[B");
    for (int i = 0; i < kScrollRun; ++i) keys.emplace_back("\x1b[A");
  }
  keys.resize(kKeys);
  return keys;
}

int64_t modifiedNanoseconds(const std::string& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return 0;
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

void writeText(const std::string& file, int lines) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 1; i <= lines; ++i)
    out << "line " << i << " of the text, with some words to show in the window\n";
}

bool installed(const std::string& program) {
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const std::string command = "command -v " + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string vorn = argc > 1 ? argv[1] : "";
  if (vorn.empty())
    vorn = (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "vorn").string();
  const std::vector<Editor> editors = {
      {"vorn /L", {vorn, "/L"}, "", "", "\x1b[20~"},
      {"vim", {"vim", "-u", "NONE", "-N", "-n", "-i", "NONE"}, "i", "\x1b", ":w\r"},
      {"nano", {"nano", "--ignorercfiles"}, "", "", "\x0f\r"},
  };
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vorn-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const int sizes[] = {100, 5000, 32000};

  std::printf("%-8s %6s | %12s %12s | %12s %12s\n", "editor", "lines", "type us/key", "type B/key",
              "scroll us/key", "scroll B/key");
  for (const Editor& editor : editors) {
    if (!installed(editor.argv[0])) {
      std::printf("%-8s not installed\n", editor.name.c_str());
      continue;
    }
    for (int lines : sizes) {
      const std::string file = (dir / ("text" + std::to_string(lines) + ".txt")).string();
      writeText(file, lines);
      Session s = start(editor, file);
      drain(s.fd, kLoadSettleMs);
      send(s.fd, editor.beforeTyping);
      drain(s.fd, kLoadSettleMs);
      const PerKey typing = measureKeys(s, typingKeys());
      const PerKey scrolling = measureKeys(s, scrollingKeys());
      stop(s);
      std::printf("%-8s %6d | %12.1f %12.1f | %12.1f %12.1f\n", editor.name.c_str(), lines, typing.cpuMicros,
                  typing.bytes, scrolling.cpuMicros, scrolling.bytes);
    }
  }

  std::printf("\n%-8s %6s | %12s %12s\n", "editor", "lines", "load ms", "save ms");
  for (const Editor& editor : editors) {
    if (!installed(editor.argv[0])) continue;
    const int lines = sizes[2];
    const std::string file = (dir / "largest.txt").string();
    writeText(file, lines);
    const auto launched = Clock::now();
    Session s = start(editor, file);
    // Loaded when the first screen is complete: the time of its last byte.
    Clock::time_point lastOutput = launched;
    while (drain(s.fd, kLoadSettleMs) > 0)
      lastOutput = Clock::now() - std::chrono::milliseconds(kLoadSettleMs);
    const double loadMs = std::chrono::duration<double, std::milli>(lastOutput - launched).count();
    send(s.fd, editor.beforeSaving);
    drain(s.fd, kLoadSettleMs);
    const int64_t before = modifiedNanoseconds(file);
    ::usleep(20000);  // a new modification time is told apart from the old one
    const auto saving = Clock::now();
    send(s.fd, editor.save);
    double saveMs = -1;
    while (millisSince(saving) < kSaveTimeoutMs) {
      drain(s.fd, 1);
      if (modifiedNanoseconds(file) != before) {
        saveMs = millisSince(saving);
        break;
      }
    }
    stop(s);
    std::printf("%-8s %6d | %12.1f %12.1f\n", editor.name.c_str(), lines, loadMs, saveMs);
  }
  std::filesystem::remove_all(dir);
}
