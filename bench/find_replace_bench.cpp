// Cost of a search beside one typed key, on the largest text the load
// limits allow (/!: 500 lines of 24000 bytes with their line ends) and, for
// how it grows, on 32000 such lines: Ctrl-L through the whole text (the one
// match sits on the last line, so every search goes round it all), the
// search alone, and a character typed and taken back.

#include <benchmark/benchmark.h>

#include <string>

#include "editor/text_search.h"
#include "engine_harness.h"

namespace {

constexpr int kLargeLoadLines = 500;  // /! allows 500 lines and 24000 bytes
constexpr int kLineChars = 46;        // 46 characters and CR LF: 48 bytes a line
const std::string kCtrlL = "\x0C";
const std::string kBackspace = "\b";

// Line n: words, its number at the end, 46 characters.
std::string lineOf(int n) {
  std::string line = "a fox, the fox; quick fox and lazy fox " + std::to_string(n);
  line.resize(kLineChars, '.');
  return line;
}

struct Bench : EngineHarness {
  explicit Bench(int lines) : EngineHarness(lines) {
    for (int n = 1; n <= lines; ++n) text[n] = lineOf(n);
    text[lines].replace(0, 6, vorn::console::Line("needle"));
    start();
  }
};

void BM_FindAgainRoundTheWholeText(benchmark::State& s) {
  Bench b(static_cast<int>(s.range(0)));
  b.engine.search.LastSearch = "needle";
  for (auto _ : s) b.pass(kCtrlL);
  s.counters["line"] = b.state.CurLine;
}
BENCHMARK(BM_FindAgainRoundTheWholeText)->Arg(kLargeLoadLines)->Arg(32000);

// The search alone, without the pass around it.
void BM_FindNextAlone(benchmark::State& s) {
  Bench b(static_cast<int>(s.range(0)));
  const vorn::editor::SearchPattern pattern("needle");
  for (auto _ : s) {
    benchmark::DoNotOptimize(vorn::editor::FindNext(b.text, b.state.LineCount, {1, 1}, pattern));
  }
}
BENCHMARK(BM_FindNextAlone)->Arg(kLargeLoadLines)->Arg(32000);

// One key for comparison: a character typed into a line and taken back.
void BM_TypeOneKeyAndBack(benchmark::State& s) {
  Bench b(static_cast<int>(s.range(0)));
  b.state.CurLine = 5;
  b.state.CurCol = 10;
  for (auto _ : s) {
    b.pass("x");
    b.pass(kBackspace);
  }
}
BENCHMARK(BM_TypeOneKeyAndBack)->Arg(kLargeLoadLines)->Arg(32000);

}  // namespace

BENCHMARK_MAIN();
