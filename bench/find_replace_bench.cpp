// Cost of find and replace beside one typed key, on the largest text the
// load limits allow (/!: 500 lines of 24000 bytes with their line ends) and,
// for how it grows, on 32000 such lines: Ctrl-L through the whole text (the
// one match sits on the last line, so every search goes round it all), the
// search alone, a replace of every word "fox" (2000 or 128000 of them,
// recorded as one undo step) and its Ctrl-Z, and a character typed and taken
// back.

#include <benchmark/benchmark.h>

#include <string>

#include "editor/text_search.h"
#include "engine_harness.h"

namespace {

constexpr int kLargeLoadLines = 500;  // /! allows 500 lines and 24000 bytes
constexpr int kLineChars = 46;        // 46 characters and CR LF: 48 bytes a line
const std::string kCtrlE = "\x05";
const std::string kCtrlL = "\x0C";
const std::string kCtrlZ = "\x1A";
const std::string kBackspace = "\b";

// Line n: four words "fox" among others, its number at the end, 46 characters.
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
  // A question's answer typed on the headless keyboard, Enter after it.
  void answer(const std::string& typed) {
    headless.type(typed);
    headless.key(13, vorn::pc::kScanEnter);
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

// Every "fox" becomes "cat" and back again: two replace commands a round.
void BM_ReplaceAllAndBack(benchmark::State& s) {
  Bench b(static_cast<int>(s.range(0)));
  for (auto _ : s) {
    for (const auto& [from, to] : {std::pair{"fox", "cat"}, std::pair{"cat", "fox"}}) {
      b.answer(from);
      b.answer(to);
      b.headless.type("a");
      b.pass(kCtrlE);
    }
  }
  if (b.text[1] != lineOf(1) || b.headless.pending() != 0) s.SkipWithError("the replacements did not run");
  s.counters["replaced a command"] = 4.0 * static_cast<double>(s.range(0));
}
BENCHMARK(BM_ReplaceAllAndBack)->Arg(kLargeLoadLines)->Arg(32000)->Unit(benchmark::kMillisecond);

// A replace of every "fox" taken back with Ctrl-Z and made again.
void BM_UndoReplaceAll(benchmark::State& s) {
  Bench b(static_cast<int>(s.range(0)));
  b.answer("fox");
  b.answer("cat");
  b.headless.type("a");
  b.pass(kCtrlE);
  if (b.text[1].find(U"cat") == std::u32string::npos) s.SkipWithError("the replacements did not run");
  const std::string kCtrlR = "\x12";
  for (auto _ : s) {
    b.pass(kCtrlZ);
    b.pass(kCtrlR);
  }
}
BENCHMARK(BM_UndoReplaceAll)->Arg(kLargeLoadLines)->Arg(32000)->Unit(benchmark::kMillisecond);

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
