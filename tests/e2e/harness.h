#pragma once
// End-to-end harness: runs a program in a pseudo-terminal and reads its screen
// through libvterm, as a user's terminal would show it.
//
// How to use it:
//
//   vorn::e2e::LaunchOptions options;
//   options.args = {"NOTES.TXT"};          // arguments after the program name
//   options.cwd = dir;                     // working directory ("" keeps the test's)
//   options.rows = 25;                     // terminal size
//   vorn::e2e::TerminalSession vorn(options);  // program: $VORN_BINARY unless options.program
//   ASSERT_TRUE(vorn.waitForText("F1=Help"));   // waits up to 5 s by default
//   vorn.type("hello");                    // bytes exactly as a terminal sends them
//   vorn.type(vorn::e2e::keys::kF10);      // named keys below
//   vorn.click(5, 10);                     // mouse press and release at row 5, column 10
//   EXPECT_EQ(vorn.row(3).substr(0, 5), "hello");  // rows are UTF-8, 1-based
//   ASSERT_TRUE(vorn.waitForExit());
//   EXPECT_EQ(vorn.exitStatus(), 0);
//
// The screen only changes while the session reads the program's output: call
// a wait helper (or pump) after typing before looking at the screen. A wait
// helper returns once its condition holds and the output has paused, so the
// rest of the frame that brought it is there too. Every wait helper returns
// false on timeout, so a test can ASSERT on it and print screenText() to show
// what was there instead.
//
// The screen holds Unicode: CP437 bytes show as their glyphs (0xC9 as "╔",
// 0xB1 as "▒"). A test that needs a fresh directory makes one under
// std::filesystem::temp_directory_path().

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/vterm_view.h"

namespace vorn::e2e {

inline constexpr int kDefaultTimeoutMs = 5000;

// Byte sequences of keys, as xterm sends them.
namespace keys {
inline constexpr std::string_view kEscape = "\x1b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kShiftTab = "\x1b[Z";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kInsert = "\x1b[2~";
inline constexpr std::string_view kDelete = "\x1b[3~";
inline constexpr std::string_view kPageUp = "\x1b[5~";
inline constexpr std::string_view kPageDown = "\x1b[6~";
inline constexpr std::string_view kShiftUp = "\x1b[1;2A";
inline constexpr std::string_view kShiftDown = "\x1b[1;2B";
inline constexpr std::string_view kShiftRight = "\x1b[1;2C";
inline constexpr std::string_view kShiftLeft = "\x1b[1;2D";
inline constexpr std::string_view kCtrlRight = "\x1b[1;5C";
inline constexpr std::string_view kCtrlLeft = "\x1b[1;5D";
inline constexpr std::string_view kCtrlHome = "\x1b[1;5H";
inline constexpr std::string_view kCtrlEnd = "\x1b[1;5F";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF3 = "\x1bOR";
inline constexpr std::string_view kF4 = "\x1bOS";
inline constexpr std::string_view kF5 = "\x1b[15~";
inline constexpr std::string_view kF6 = "\x1b[17~";
inline constexpr std::string_view kF7 = "\x1b[18~";
inline constexpr std::string_view kF8 = "\x1b[19~";
inline constexpr std::string_view kF9 = "\x1b[20~";
inline constexpr std::string_view kF10 = "\x1b[21~";
// Alt with a character: ESC followed by it.
std::string Alt(char c);
// Ctrl with a letter: its control code.
std::string Ctrl(char letter);
// Text pasted with bracketed paste.
std::string Paste(std::string_view text);
}  // namespace keys

// Mouse buttons as the SGR reports number them.
enum class Button { Left = 0, Middle = 1, Right = 2 };

// An SGR mouse report at a cell: `code` is the button with the modifier bits
// (4 Shift, 8 Alt, 16 Ctrl); `final` is 'M' for a press or motion, 'm' for a
// release. For writing several reports and keys in one piece, as one read.
std::string SgrMouse(int code, int row, int col, char final);

// Runs the program (VORN_BINARY) through the shell with `arguments`, which may
// hold redirections; returns its exit status (-1 when a signal ended it), and
// what it wrote on standard error in `error`.
int RunRedirected(const std::string& arguments, std::string& error);

struct LaunchOptions {
  std::string program;            // path of the program; empty: $VORN_BINARY
  std::vector<std::string> args;  // arguments after the program name
  std::string cwd;                // working directory; empty: the test's own
  int rows = 25;
  int cols = 80;
  // The child's environment is the test's with TERM=xterm-256color,
  // LANG=C.UTF-8, XDG_CONFIG_HOME=/nonexistent (no user's setting files) and
  // COLORTERM, NO_COLOR, LC_ALL, LC_CTYPE removed; then `env`
  // sets and `unset` removes names.
  std::vector<std::pair<std::string, std::string>> env;
  std::vector<std::string> unset;
  // The screen model answers the program's queries (device attributes and the
  // like). Off, a test types the answers itself, as a terminal with other
  // features would give them.
  bool answerQueries = true;
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One cell as the terminal shows it.
struct CellView {
  std::string text;  // UTF-8 of the character, " " for an empty cell
  Rgb fg, bg;        // resolved colours
  bool defaultFg = false, defaultBg = false;
  bool bold = false, underline = false, blink = false, reverse = false;
};

struct CursorView {
  int row = 1, col = 1;  // 1-based
  bool visible = true;
  int shape = 1;  // 1 block, 2 underline, 3 bar (libvterm's numbering)
};

class TerminalSession {
 public:
  explicit TerminalSession(const LaunchOptions& options);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // False when the pty or the child could not be made.
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Input, as the terminal would send it.
  void type(std::string_view bytes);
  void mousePress(int row, int col, Button button = Button::Left, int modifiers = 0);
  void mouseRelease(int row, int col, Button button = Button::Left, int modifiers = 0);
  void mouseMove(int row, int col, bool leftHeld = false);
  void click(int row, int col, Button button = Button::Left);
  void wheel(int row, int col, bool up);
  // New window size: the pty and the screen model both change; the program gets SIGWINCH.
  void resize(int rows, int cols);
  void signal(int sig);

  // Reads the program's output for about `ms` milliseconds.
  void pump(int ms);
  // Reads output until the condition holds; false on timeout.
  bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kDefaultTimeoutMs);
  bool waitForText(std::string_view text, int timeoutMs = kDefaultTimeoutMs);
  bool waitForRow(int row, std::string_view text, int timeoutMs = kDefaultTimeoutMs);
  // Waits until the program has read every byte typed so far; false on timeout.
  bool waitForInputRead(int timeoutMs = kDefaultTimeoutMs);
  // Waits for the program to end and collects its status.
  bool waitForExit(int timeoutMs = kDefaultTimeoutMs);

  // The screen.
  int rows() const { return screen_.rows(); }
  int cols() const { return screen_.cols(); }
  std::string row(int row) const;  // UTF-8, full width
  std::string screenText() const;  // all rows joined with newlines
  bool contains(std::string_view text) const;
  CellView cell(int row, int col) const;
  CursorView cursor() const;
  bool altScreen() const { return screen_.altScreen(); }
  int mouseMode() const { return screen_.mouseMode(); }  // 0 off, 1 click, 2 drag, 3 motion
  // Everything the program wrote, for looking at sequences themselves.
  const std::string& output() const { return output_; }

  // The pty's line discipline settings, readable also after the program ended.
  termios ttyModes() const;
  // Changes them, as a shell does while the program is stopped.
  void setTtyModes(const termios& modes);
  bool cookedMode() const;  // echo, canonical input and signal keys on

  // Exit status after waitForExit.
  bool exited() const { return exited_; }
  int exitStatus() const;  // the exit code, or -1 when the program died by a signal
  int termSignal() const;  // the signal that ended it, or 0

 private:
  void feed(const char* bytes, size_t len);
  bool readOnce(int timeoutMs);
  void settle();
  void reap(bool block);

  int master_ = -1;
  int slave_ = -1;  // kept open so the pty's settings outlive the program
  pid_t pid_ = -1;
  VtermView screen_;
  std::string output_;
  bool exited_ = false;
  int status_ = 0;
};

}  // namespace vorn::e2e
