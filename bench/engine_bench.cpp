// Cost of one engine pass: time, and video-memory cells written, for an idle
// pass, a cursor step inside the window and a cursor step that scrolls.

#include <benchmark/benchmark.h>

#include <string>

#include "console/keyboard_mouse.h"
#include "engine_harness.h"

namespace {

constexpr int kCapacity = 500;
constexpr int kSampledPasses = 200;

struct Bench : EngineHarness {
  explicit Bench(int startLine) : EngineHarness(kCapacity) {
    for (int n = 1; n <= kCapacity; ++n)
      text[n] = "line " + std::to_string(n) + " of a text long enough to fill";
    engine.colors.Window = 0x8F;
    engine.colors.InfoWindow = 0xBC;
    state.CurLine = static_cast<int16_t>(startLine);
    start();
  }
};

// Cells whose character or attribute differ after one pass, averaged over a sample.
template <typename Step>
double CellsWrittenPerPass(Bench& b, Step step) {
  long changed = 0;
  for (int i = 0; i < kSampledPasses; ++i) {
    const vorn::pc::VideoMemory before = b.headless.machine.video;
    step(b, i);
    for (size_t c = 0; c < before.cells.size(); ++c)
      changed += before.cells[c] == b.headless.machine.video.cells[c] ? 0 : 1;
  }
  return static_cast<double>(changed) / kSampledPasses;
}

void IdleStep(Bench& b, long) { b.pass(""); }

// Down and Up in turn, in the middle of the window: no scroll.
void StepInside(Bench& b, long i) {
  b.pass(vorn::console::ExtendedKey(i % 2 == 0 ? vorn::pc::kScanDown : vorn::pc::kScanUp));
}

// Down on the window's last row; back to the start of the text near the array's end.
void StepScrolling(Bench& b, long) {
  if (b.state.CurLine >= kCapacity - 1) {
    b.state.TopLine = 1;
    b.state.CurLine = static_cast<int16_t>(b.state.WinRows);
  }
  b.pass(vorn::console::ExtendedKey(vorn::pc::kScanDown));
}

template <void (*Step)(Bench&, long)>
void BM_Pass(benchmark::State& st) {
  // The window's bottom row, or its middle for the steps that stay inside.
  Bench b(Step == StepInside ? 9 : 18);
  const double cells = CellsWrittenPerPass(b, Step);
  long i = 0;
  for (auto _ : st) Step(b, i++);
  st.counters["cells_per_pass"] = cells;
}

BENCHMARK(BM_Pass<IdleStep>)->Name("idle_pass");
BENCHMARK(BM_Pass<StepInside>)->Name("cursor_step_inside_window");
BENCHMARK(BM_Pass<StepScrolling>)->Name("cursor_step_scrolling");

}  // namespace

BENCHMARK_MAIN();
