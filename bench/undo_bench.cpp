// Cost of keeping the undo history: a pass that types a character into a full
// text of 500 lines (the history compares the whole text with its copy and
// keeps the changed line), the same with Ctrl-N and Ctrl-Y moving every line
// below, and one Ctrl-Z with its Ctrl-R.

#include <benchmark/benchmark.h>

#include <string>

#include "console/keyboard_mouse.h"
#include "engine_harness.h"

namespace {

constexpr int kCapacity = 500;
const std::string kBackspace = "\b";
const std::string kCtrlN = "\x0E";
const std::string kCtrlY = "\x19";
const std::string kCtrlZ = "\x1A";
const std::string kCtrlR = "\x12";
const std::string kLeft = vorn::console::ExtendedKey(75);

struct Bench : EngineHarness {
  Bench() : EngineHarness(kCapacity) {
    for (int n = 1; n <= kCapacity; ++n) text[n] = "a full line of text, number " + std::to_string(n);
    start();
    state.CurLine = 2;
    state.CurCol = 10;
  }
};

// A typed character ends each run, so that every pass keeps a change of its own.
void BM_TypeAndRecordOnFullText(benchmark::State& s) {
  Bench b;
  for (auto _ : s) {
    b.pass("x");
    b.pass(kLeft);
    b.pass(kBackspace);
  }
  s.counters["kept changes"] = static_cast<double>(b.engine.undo.UndoCount());
}
BENCHMARK(BM_TypeAndRecordOnFullText);

void BM_InsertAndDeleteLineOnFullText(benchmark::State& s) {
  Bench b;
  b.text[kCapacity] = "";  // room for the line Ctrl-N puts in
  b.pass("");
  for (auto _ : s) {
    b.pass(kCtrlN);
    b.pass(kCtrlY);
  }
  s.counters["history bytes"] = static_cast<double>(b.engine.undo.Bytes());
}
BENCHMARK(BM_InsertAndDeleteLineOnFullText);

void BM_UndoRedoOnFullText(benchmark::State& s) {
  Bench b;
  b.pass("x");
  for (auto _ : s) {
    b.pass(kCtrlZ);
    b.pass(kCtrlR);
  }
}
BENCHMARK(BM_UndoRedoOnFullText);

// The pass alone, with nothing changed: the comparison the history makes on every pass.
void BM_PassWithoutChange(benchmark::State& s) {
  Bench b;
  for (auto _ : s) b.pass("");
}
BENCHMARK(BM_PassWithoutChange);

}  // namespace

BENCHMARK_MAIN();
