// Terminal output and idle cost: bytes the renderer writes for typical edits,
// and the CPU time of an idle program on a real pseudo-terminal.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "term/renderer.h"
#include "term/terminal_platform.h"

namespace {

using vorn::pc::Machine;
using vorn::term::ColorDepth;
using vorn::term::Renderer;
using vorn::term::TerminalSize;

constexpr TerminalSize kSize{25, 80};
constexpr int kTop = 3, kBottom = 22, kLeft = 5, kRight = 76;  // the editor window's frame
constexpr int kTextColumns = kRight - kLeft - 1;
constexpr double kIdleSeconds = 5.0;

void Fill(Machine& m, int row, int first, int last, uint8_t ch, uint8_t attr) {
  for (int col = first; col <= last; ++col) m.video.at(row, col) = {ch, attr};
}

// Lines of different lengths and words, as a text has them.
std::string TextLine(int line) {
  static const char* const kWords[] = {"the", "quick", "brown", "fox",  "jumps",  "over",
                                       "a",   "lazy",  "dog,",  "and",  "then",   "runs",
                                       "far", "away.", "Every", "line", "differs"};
  constexpr int kWordCount = sizeof kWords / sizeof kWords[0];
  std::string text;
  const int words = 4 + line * 7 % 9;
  for (int w = 0; w < words; ++w) text += std::string(kWords[(line * 5 + w * 3) % kWordCount]) + " ";
  text.resize(kTextColumns, ' ');
  return text;
}

// An editor-like screen: wallpaper, title, a framed window of text, status line.
void DrawEditor(Machine& m, int firstLine) {
  for (int row = 1; row <= 25; ++row) Fill(m, row, 1, 80, 0xB1, 0x83);
  Fill(m, 1, 1, 80, ' ', 0x8F);
  Fill(m, 25, 1, 80, ' ', 0x8F);
  for (int row = kTop; row <= kBottom; ++row) {
    const bool edge = row == kTop || row == kBottom;
    Fill(m, row, kLeft, kRight, edge ? 0xCD : ' ', 0x8B);
    m.video.at(row, kLeft).ch = edge ? (row == kTop ? 0xC9 : 0xC8) : 0xBA;
    m.video.at(row, kRight).ch = edge ? (row == kTop ? 0xBB : 0xBC) : 0xBA;
    if (!edge) {
      const std::string text = TextLine(firstLine + row - kTop - 1);
      for (int i = 0; i < kTextColumns; ++i)
        m.video.at(row, kLeft + 1 + i) = {static_cast<uint8_t>(text[i]), 0x8F};
    }
  }
}

size_t Frame(Renderer& r, Machine& m) { return r.render(m, kSize).size(); }

void RendererFigures(ColorDepth depth, const char* name) {
  Machine m;
  Renderer renderer(depth);
  DrawEditor(m, 1);
  m.cursor = {kTop + 1, kLeft + 1, 6, 7};
  const size_t first = Frame(renderer, m);

  // Typing at the end of a line: one new cell, the cursor one further.
  const int row = kTop + 2;
  int col = kLeft + 50;
  m.cursor = {row, col, 6, 7};
  Frame(renderer, m);
  constexpr int kTyped = 10;
  size_t atEnd = 0;
  for (int i = 0; i < kTyped; ++i) {
    m.video.at(row, col).ch = 'x';
    m.cursor.col = ++col;
    atEnd += Frame(renderer, m);
  }

  // Typing in the middle: the rest of the line moves right by one.
  const int middleRow = kTop + 4;
  col = kLeft + 10;
  size_t middle = 0;
  for (int i = 0; i < kTyped; ++i) {
    for (int c = kRight - 1; c > col; --c) m.video.at(middleRow, c).ch = m.video.at(middleRow, c - 1).ch;
    m.video.at(middleRow, col).ch = 'y';
    m.cursor = {middleRow, ++col, 6, 7};
    middle += Frame(renderer, m);
  }

  // A cursor step that scrolls the window: every text row changes.
  constexpr int kSteps = 10;
  size_t scroll = 0;
  m.cursor = {kBottom - 1, kLeft + 1, 6, 7};
  for (int step = 1; step <= kSteps; ++step) {
    DrawEditor(m, 1 + step);
    scroll += Frame(renderer, m);
  }
  std::printf(
      "%-12s first frame %6zu bytes | typed at line end %5.1f | typed mid-line %6.1f | scroll step %7.1f\n",
      name, first, atEnd / double(kTyped), middle / double(kTyped), scroll / double(kSteps));
}

// CPU time of a process in nanoseconds precision, from the scheduler's account.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  long long nanoseconds = 0;
  stat >> nanoseconds;
  return double(nanoseconds) / 1e9;
}

// Reads and discards the child's output for `seconds`.
void Drain(int master, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  char buffer[4096];
  while (std::chrono::steady_clock::now() < until) {
    pollfd pfd{master, POLLIN, 0};
    if (poll(&pfd, 1, 50) > 0 && read(master, buffer, sizeof buffer) <= 0) return;
  }
}

void IdleFigure() {
  int master = -1;
  winsize ws{};
  ws.ws_row = kSize.rows;
  ws.ws_col = kSize.cols;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) {
    std::printf("idle: no pseudo-terminal\n");
    return;
  }
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    static vorn::term::TerminalPlatform platform;
    std::string error;
    if (!platform.start(error)) _exit(1);
    DrawEditor(platform.machine, 1);
    while (true) {
      platform.pollKeys(platform.machine);
      platform.machine.keyboard.keys.clear();
    }
  }
  Drain(master, 1.0);  // start-up and the first frame
  const double before = ProcessCpuSeconds(pid);
  Drain(master, kIdleSeconds);
  const double used = ProcessCpuSeconds(pid) - before;
  if (before <= 0 || kill(pid, 0) != 0) {
    std::printf("idle: the idle program did not run\n");
    return;
  }
  kill(pid, SIGTERM);
  Drain(master, 0.2);
  waitpid(pid, nullptr, 0);
  close(master);
  std::printf("idle: %.6f CPU seconds in %.0f s (%.4f%% of a core; start-up and first frame %.6f s)\n", used,
              kIdleSeconds, 100.0 * used / kIdleSeconds, before);
}

}  // namespace

int main() {
  RendererFigures(ColorDepth::TrueColor, "24-bit");
  RendererFigures(ColorDepth::Indexed256, "256 colours");
  RendererFigures(ColorDepth::Ansi16, "16 colours");
  RendererFigures(ColorDepth::Monochrome, "monochrome");
  IdleFigure();
}
