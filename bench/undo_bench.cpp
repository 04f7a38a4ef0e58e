// Cost of keeping the undo history on a full text of 500 lines: the history
// alone finding and keeping a one-line change; passes that type a character
// and take it back; Ctrl-N and Ctrl-Y, which move every line below; one Ctrl-Z
// with its Ctrl-R; and a pass that changes nothing, which still compares the
// whole text with its copy.

#include <benchmark/benchmark.h>

#include <string>

#include "engine_harness.h"

namespace {

constexpr int kCapacity = 500;
const std::string kBackspace = "\b";
const std::string kCtrlN = "\x0E";
const std::string kCtrlY = "\x19";
const std::string kCtrlZ = "\x1A";
const std::string kCtrlR = "\x12";

struct Bench : EngineHarness {
  Bench() : EngineHarness(kCapacity) {
    for (int n = 1; n <= kCapacity; ++n) text[n] = "a full line of text, number " + std::to_string(n);
    start();
    state.CurLine = 2;
    state.CurCol = 10;
  }
};

// A character typed and taken back: two changes a round, each kept by the pass that made it.
void BM_TypeAndRecordOnFullText(benchmark::State& s) {
  Bench b;
  for (auto _ : s) {
    b.pass("x");
    b.pass(kBackspace);
  }
  s.counters["kept changes"] = static_cast<double>(b.engine.undo.UndoCount());
  s.counters["history bytes"] = static_cast<double>(b.engine.undo.Bytes());
}
BENCHMARK(BM_TypeAndRecordOnFullText);

// The history alone: finding and keeping a change of one line in the middle of 500 full lines.
void BM_RecordOneLineChange(benchmark::State& s) {
  vorn::editor::TextLines text(kCapacity);
  for (int n = 1; n <= kCapacity; ++n) text[n] = "a full line of text, number " + std::to_string(n);
  vorn::editor::UndoHistory history;
  history.Forget(text, {});
  bool flip = false;
  for (auto _ : s) {
    text[kCapacity / 2] = (flip = !flip) ? "a changed line" : "a line changed again";
    history.Record(text, {}, vorn::editor::ChangeCause::OtherKey);
    history.KeepWithin(vorn::editor::UndoHistory::kMaxBytes);
  }
  s.counters["kept changes"] = static_cast<double>(history.UndoCount());
}
BENCHMARK(BM_RecordOneLineChange);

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
