// Cost of typing: a character typed and taken back inside a line, the same at
// the start of a paragraph that fills the array (word wrap cascades through
// it), and a full reflow of a text of 500 lines.

#include <benchmark/benchmark.h>

#include <string>

#include "engine_harness.h"

namespace {

constexpr int kCapacity = 500;
constexpr int kMargin = 60;
constexpr int kParagraphLines = 450;  // room is left for the paragraph to grow
const std::string kBackspace = "\b";

struct Bench : EngineHarness {
  // One paragraph of wrapped lines when margin is set, else plain lines.
  explicit Bench(int margin) : EngineHarness(kCapacity) {
    for (int n = 1; n <= kParagraphLines; ++n)
      text[n] = "some words of a paragraph, typed " + std::to_string(n);
    state.RightMargin = static_cast<int16_t>(margin);
    start();  // the set-up wraps the text at the margin
  }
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
