#include "shell/command_tail.h"

#include <array>

#include "console/strings.h"

namespace vorn::shell {

namespace {

constexpr std::string_view kTailEnds("\r\0", 2);  // carriage return or zero byte
constexpr int kLargeScreenRows = 50;
constexpr int kEgaScreenRows = 43;
constexpr int kRowsSwitchLength = 3;
constexpr int kWidthDigitsOffset = 3;  // the number follows "/W="
constexpr int kWidthDigits = 2;
constexpr int kWidthSwitchLength = 5;  // "/W=" and two digits

std::string upperCased(std::string_view text) {
  std::string upper(text);
  console::UpperCase(upper);
  return upper;
}

bool isSwitchArgument(std::string_view arg) {
  static constexpr std::array<std::string_view, 4> kSwitches = {"/!", "/50", "/43", "/U"};
  const std::string upper = upperCased(arg);
  for (std::string_view sw : kSwitches) {
    if (upper == sw) return true;
  }
  return upper.starts_with("/W=");
}

// Overwrites up to `count` characters from 1-based `position` with blanks.
void blankOut(std::string& text, int position, int count) {
  for (int i = 0; i < count; ++i) {
    const size_t at = static_cast<size_t>(position - 1 + i);
    if (at >= text.size()) break;
    text[at] = ' ';
  }
}

void trim(std::string& text) { text = std::string(console::TrimBoth(text)); }

}  // namespace

std::string BuildCommandTail(const std::vector<std::string>& args) {
  std::string tail;
  for (const std::string& arg : args) {
    if (!tail.empty()) tail += ' ';
    if (isSwitchArgument(arg)) {
      tail += arg;
      continue;
    }
    for (char c : arg) tail += c == '/' ? '\\' : c;
  }
  return tail;
}

std::string PrepareCommandTail(std::string_view tail) {
  const size_t end = tail.find_first_of(kTailEnds);
  std::string prepared(tail.substr(0, end));
  prepared.erase(0, static_cast<size_t>(console::LeadingBlanks(prepared)));
  console::UpperCase(prepared);
  return prepared;
}

void TakeSwitches(std::string_view preparedTail, ShellState& state) {
  std::string& name = state.FileName;
  name = std::string(preparedTail);

  if (const int at = console::FindText(1, name, "/!")) {
    state.LineLimit = kLargeLineLimit;
    state.ByteLimit = kLargeByteLimit;
    blankOut(name, at, 2);
    trim(name);
  } else {
    state.LineLimit = kNormalLineLimit;
    state.ByteLimit = kNormalByteLimit;
  }

  // The later search wins: "/43" takes effect over "/50", which stays in the text.
  int rows = 0;
  int rowsAt = 0;
  if (const int at = console::FindText(1, name, "/50")) {
    rows = kLargeScreenRows;
    rowsAt = at;
  }
  if (const int at = console::FindText(1, name, "/43")) {
    rows = kEgaScreenRows;
    rowsAt = at;
  }
  if (rowsAt != 0) {
    state.MaxRows = rows;
    blankOut(name, rowsAt, kRowsSwitchLength);
    trim(name);
    state.RowsSwitch = 1;
  }

  int width = kDefaultWindowWidth;
  if (const int at = console::FindText(1, name, "/W=")) {
    width = console::TextToInt(console::MidPart(name, at + kWidthDigitsOffset, kWidthDigits));
    if (width < kMinWindowWidth || width > kMaxWindowWidth) width = kDefaultWindowWidth;
    blankOut(name, at, kWidthSwitchLength);
  }
  state.WindowWidth = width;

  if (const int at = console::FindText(1, name, "/U")) {
    state.UnixText = -1;
    blankOut(name, at, 2);
  }

  trim(name);
}

}  // namespace vorn::shell
