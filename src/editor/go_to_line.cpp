// Go to line (Ctrl-G), and the line a text opens at (+N on the command line).

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "console/error_beep.h"
#include "console/strings.h"
#include "editor/engine.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr std::string_view kGoToPrompt = "Go to line: ";
constexpr int kNumberCells = 6;

// The number in the field: digits after an optional sign; nothing for any other text.
std::optional<int64_t> lineNumberIn(std::string_view typed) {
  if (typed.starts_with('+')) typed.remove_prefix(1);
  int64_t n = 0;
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), n);
  if (error != std::errc() || end != typed.data() + typed.size()) return std::nullopt;
  return n;
}

}  // namespace

void Engine::goToLineKey() {
  const std::optional<Line> typed =
      AskLine({.prompt = kGoToPrompt, .offered = {}, .width = kNumberCells, .numeric = true});
  if (!typed) return;
  const std::string digits = typed->cp437();  // a number's characters are all ASCII
  const std::string_view number = TrimBoth(digits);
  if (number.empty()) return;
  if (const std::optional<int64_t> line = lineNumberIn(number)) {
    goToLine(*line);
  } else {
    ErrorBeep();
  }
}

void Engine::goToLine(int64_t line) {
  EditState& s = st();
  s.CurLine = toField(static_cast<int>(std::clamp<int64_t>(line, 1, LargerInt(s.LineCount, 1))));
  s.CurCol = 1;
  placeViewOn(s.CurLine, 1, 1);
}

}  // namespace vorn::editor
