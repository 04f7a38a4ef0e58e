// Cost of typing: a character typed and taken back inside a line, the same at
// the start of a paragraph that fills the array (word wrap cascades through
// it), and a full reflow of a text of 500 lines.

#include <benchmark/benchmark.h>

#include <string>

#include "console/console_state.h"
#include "console/screen.h"
#include "editor/engine.h"
#include "pc/headless_platform.h"

namespace {

using vorn::editor::EditState;
using vorn::editor::Engine;
using vorn::editor::TextLines;

constexpr int kCapacity = 500;
constexpr int kMargin = 60;
constexpr int kParagraphLines = 450;  // room is left for the paragraph to grow
const std::string kBackspace = "\b";

struct Bench {
  vorn::pc::HeadlessPlatform headless;
  TextLines text{kCapacity};
  EditState state;
  Engine engine;
  std::string key;
  int action = vorn::editor::kActionSetUp;

  // One paragraph of wrapped lines when margin is set, else plain lines.
  explicit Bench(int margin) {
    vorn::console::BindMachine(headless.machine);
    for (int n = 1; n <= kParagraphLines; ++n)
      text[n] = "some words of a paragraph, typed " + std::to_string(n);
    state.WinRows = 18;
    state.WinCols = 72;
    state.RightMargin = static_cast<int16_t>(margin);
    state.TabWidth = 4;
    state.TextColor = 0x8B;
    state.Framed = -1;
    state.CursorEndLine = 7;
    vorn::console::LocateCursor(3, 5);
    engine.EditText(text, key, action, state);  // the set-up wraps the text at the margin
  }

  void call(const std::string& k, int a) {
    key = k;
    action = a;
    engine.EditText(text, key, action, state);
  }
  void pass(const std::string& k) { call(k, vorn::editor::kActionPass); }
};

void BM_TypeInsideLine(benchmark::State& s) {
  Bench b(0);
  b.state.CurLine = 5;
  b.state.CurCol = 10;
  for (auto _ : s) {
    b.pass("x");
    b.pass(kBackspace);
  }
}
BENCHMARK(BM_TypeInsideLine);

void BM_TypeAtParagraphStart(benchmark::State& s) {
  Bench b(kMargin);
  b.state.CurLine = 1;
  b.state.CurCol = 1;
  for (auto _ : s) {
    b.pass("x");
    b.pass(kBackspace);
  }
  s.counters["lines"] = b.state.LineCount;
}
BENCHMARK(BM_TypeAtParagraphStart);

void BM_ReflowWholeText(benchmark::State& s) {
  Bench b(kMargin);
  for (auto _ : s) b.call("", vorn::editor::kActionReflowSetUp);
  s.counters["lines"] = b.state.LineCount;
}
BENCHMARK(BM_ReflowWholeText);

}  // namespace

BENCHMARK_MAIN();
