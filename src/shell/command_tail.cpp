#include "shell/command_tail.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <utility>

#include "console/dos_files.h"
#include "console/strings.h"

namespace vorn::shell {

namespace {

constexpr std::string_view kTailEnds("\r\0", 2);  // carriage return or zero byte
constexpr int kLargeScreenRows = 50;
constexpr int kEgaScreenRows = 43;
constexpr int kRowsSwitchLength = 3;
constexpr int kWidthDigitsOffset = 3;  // the number follows "/W="
constexpr int kWidthDigits = 2;
constexpr int kWideWidthDigits = 3;    // a screen wider than 80 columns takes three
constexpr int kWidthSwitchLength = 5;  // "/W=" and two digits
constexpr int kWindowFrameColumns = 2;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string upperCased(std::string_view text) {
  std::string upper(text);
  console::UpperCase(upper);
  return upper;
}

bool isSwitchArgument(std::string_view arg) {
  static constexpr std::array<std::string_view, 6> kSwitches = {"/!", "/50", "/43", "/U", "/D", "/L"};
  const std::string upper = upperCased(arg);
  for (std::string_view sw : kSwitches) {
    if (upper == sw) return true;
  }
  return upper.starts_with("/W=");
}

// The tail in upper case, where the switches are searched, and as the user
// spelled it; every blanking and trimming is done to both alike.
struct TwoSpellings {
  // Both strings have the same length and blanks in the same places, so a position found in one
  // holds for the other.
  std::string upper;
  std::string spelled;

  // Overwrites up to `count` characters from 1-based `position` with blanks.
  void blankOut(int position, int count) {
    for (int i = 0; i < count; ++i) {
      const size_t at = static_cast<size_t>(position - 1) + static_cast<size_t>(i);
      if (at >= upper.size()) break;
      upper[at] = ' ';
      spelled[at] = ' ';
    }
  }
  void trim() {
    upper = std::string(console::TrimBoth(upper));
    spelled = std::string(console::TrimBoth(spelled));
  }
};

std::string cutAndUnindent(std::string_view tail) {
  std::string cut(tail.substr(0, tail.find_first_of(kTailEnds)));
  cut.erase(0, static_cast<size_t>(console::LeadingBlanks(cut)));
  return cut;
}

// "+" and decimal digits: a line number, however large.
bool isStartLineArgument(std::string_view arg) {
  return arg.size() >= 2 && arg[0] == '+' &&
         std::all_of(arg.begin() + 1, arg.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int TakeStartLine(std::vector<std::string>& args) {
  for (auto arg = args.begin(); arg != args.end() && *arg != kEndOfOptions; ++arg) {
    if (!isStartLineArgument(*arg)) continue;
    int line = 0;
    // A number past the largest int names a line past any text's end.
    if (std::from_chars(arg->data() + 1, arg->data() + arg->size(), line).ec != std::errc()) line = INT_MAX;
    args.erase(arg);
    return line;
  }
  return 0;
}

std::string BuildCommandTail(const std::vector<std::string>& args) {
  std::string tail;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (!optionsEnded && arg == kEndOfOptions) {
      optionsEnded = true;
      continue;
    }
    if (!tail.empty()) tail += ' ';
    if (isSwitchArgument(arg)) {
      tail += arg;
      continue;
    }
    for (char c : console::DosNameFromHost(arg)) tail += c == '/' ? '\\' : c;
  }
  return tail;
}

void ReadDefaultSwitches(std::string_view defaults, ShellState& state) {
  std::vector<std::string> words;
  for (size_t at = 0; at < defaults.size();) {
    const size_t end = std::min(defaults.find(' ', at), defaults.size());
    if (end > at) words.emplace_back(defaults.substr(at, end - at));
    at = end + 1;
  }
  ReadCommandTail(BuildCommandTail(words), state);
  state.FileName.clear();
}

std::string PrepareCommandTail(std::string_view tail) { return upperCased(cutAndUnindent(tail)); }

void ReadCommandTail(std::string_view tail, ShellState& state) {
  TwoSpellings name{PrepareCommandTail(tail), cutAndUnindent(tail)};

  // Without a limits switch the limits stay as they were: the classic ones, or the defaults of $VORN.
  if (const int at = console::FindText(1, name.upper, "/!")) {
    state.LineLimit = kLargeLineLimit;
    state.ByteLimit = kLargeByteLimit;
    name.blankOut(at, 2);
    name.trim();
  }
  if (const int at = console::FindText(1, name.upper, "/L")) {
    state.LineLimit = files::kHugeLineLimit;
    state.ByteLimit = files::kHugeByteLimit;
    name.blankOut(at, 2);
    name.trim();
  }

  // The later search wins: "/43" takes effect over "/50", which stays in the text.
  int rows = 0;
  int rowsAt = 0;
  if (const int at = console::FindText(1, name.upper, "/50")) {
    rows = kLargeScreenRows;
    rowsAt = at;
  }
  if (const int at = console::FindText(1, name.upper, "/43")) {
    rows = kEgaScreenRows;
    rowsAt = at;
  }
  if (rowsAt != 0) {
    state.MaxRows = rows;
    name.blankOut(rowsAt, kRowsSwitchLength);
    name.trim();
    state.RowsSwitch = 1;
  }

  // A screen wider than 80 columns takes windows up to its width less the frame.
  const int widest = std::max(kMaxWindowWidth, state.ScreenColumns - kWindowFrameColumns);
  // Without a /W= of the tail's own, the width of $VORN's stays.
  int width = state.WindowWidthGiven ? state.WindowWidth : kDefaultWindowWidth;
  if (const int at = console::FindText(1, name.upper, "/W=")) {
    const auto third = static_cast<size_t>(at - 1) + kWidthDigitsOffset + kWidthDigits;
    const bool wide = widest > kMaxWindowWidth && third < name.upper.size() && isDigit(name.upper[third]);
    const int digits = wide ? kWideWidthDigits : kWidthDigits;
    width = console::TextToInt(console::MidPart(name.upper, at + kWidthDigitsOffset, digits));
    if (width < kMinWindowWidth || width > widest) {
      width = kDefaultWindowWidth;
      state.WindowWidthGiven = false;
    } else {
      state.WindowWidthGiven = true;
    }
    name.blankOut(at, kWidthSwitchLength + digits - kWidthDigits);
  }
  state.WindowWidth = width;

  if (const int at = console::FindText(1, name.upper, "/U")) {
    state.UnixText = -1;
    name.blankOut(at, 2);
  }
  if (const int at = console::FindText(1, name.upper, "/D")) {
    state.DosText = -1;
    name.blankOut(at, 2);
  }

  name.trim();
  // The name as the user spelled it; the tail's backslashes were the arguments' slashes.
  state.FileName = std::move(name.spelled);
  std::replace(state.FileName.begin(), state.FileName.end(), '\\', '/');
}

}  // namespace vorn::shell
