// Cost of block marking: time and video-memory cells written for a pass that
// extends the marking inside the window and one that scrolls the window, the
// time of capturing a large column block and that of a flowing paste.

#include <benchmark/benchmark.h>

#include <string>

#include "console/keyboard_mouse.h"
#include "engine_harness.h"

namespace {

using vorn::console::ExtendedKey;
namespace pc = vorn::pc;

constexpr int kCapacity = 500;
constexpr int kSampledPasses = 200;
constexpr int kWrappedLines = 300, kMargin = 60;

struct Bench : EngineHarness {
  Bench(int line, int col) : EngineHarness(kCapacity) {
    for (int n = 1; n <= kCapacity; ++n) text[n] = "line " + std::to_string(n) + std::string(200, '.');
    engine.colors.TaggedItem = 0x4B;
    state.CurLine = static_cast<int16_t>(line);
    state.CurCol = static_cast<int16_t>(col);
    start();
  }
  // A key typed with Shift, read by one pass and handled by the next.
  void shifted(uint8_t scan) {
    headless.extendedKey(scan, {.shift = true});
    pass(key);
    pass(key);
  }
};

// A text of short paragraphs wrapped at a margin of 60.
struct WrappedBench : EngineHarness {
  WrappedBench() : EngineHarness(kCapacity) {
    for (int n = 1; n <= kWrappedLines; ++n)
      text[n] = "some words of a paragraph, typed " + std::to_string(n);
    state.RightMargin = kMargin;
    start();
  }
  void shifted(uint8_t scan) {
    headless.extendedKey(scan, {.shift = true});
    pass(key);
    pass(key);
  }
};

// Cells whose character or attribute differ after one step, averaged over a sample.
template <typename Step>
double CellsWrittenPerStep(Bench& b, Step step) {
  long changed = 0;
  for (int i = 0; i < kSampledPasses; ++i) {
    const pc::VideoMemory before = b.headless.machine.video;
    step(b, i);
    for (size_t c = 0; c < before.cells.size(); ++c)
      changed += before.cells[c] == b.headless.machine.video.cells[c] ? 0 : 1;
  }
  return static_cast<double>(changed) / kSampledPasses;
}

// A column block of ten lines: one column in and out at its right edge.
void WidenAndNarrow(Bench& b, long i) { b.shifted(i % 2 == 0 ? pc::kScanRight : pc::kScanLeft); }

// A sentence block growing down from the window's bottom row, so every step scrolls.
void GrowDownScrolling(Bench& b, long) {
  if (b.state.CurLine >= kCapacity - 1) {
    b.shifted(pc::kScanCtrlPgUp);  // not a marking key: the block is captured and a new one starts
    b.state.TopLine = 1;
    b.state.CurLine = static_cast<int16_t>(b.state.WinRows);
  }
  b.shifted(pc::kScanDown);
}

template <void (*Step)(Bench&, long)>
void BM_Marking(benchmark::State& st) {
  Bench b(Step == WidenAndNarrow ? 5 : 18, 20);
  if (Step == WidenAndNarrow) {
    b.shifted(pc::kScanRight);
    for (int n = 0; n < 9; ++n) b.shifted(pc::kScanDown);
  } else {
    b.shifted(pc::kScanDown);
  }
  const double cells = CellsWrittenPerStep(b, Step);
  long i = 0;
  for (auto _ : st) Step(b, i++);
  st.counters["cells_per_step"] = cells;
}

BENCHMARK(BM_Marking<WidenAndNarrow>)->Name("marking_step_inside_window");
BENCHMARK(BM_Marking<GrowDownScrolling>)->Name("marking_step_scrolling");

// Capturing a column block of 400 lines and 150 columns (60000 bytes) with a
// key that ends the marking.
void BM_CaptureColumnBlock(benchmark::State& st) {
  Bench b(1, 1);
  for (auto _ : st) {
    st.PauseTiming();
    b.state.CurLine = b.state.TopLine = b.state.CurCol = b.state.LeftCol = 1;
    b.shifted(pc::kScanRight);
    b.engine.marking.MarkColumnMode = true;
    b.state.CurLine = 400;
    b.state.CurCol = 151;
    b.state.TopLine = static_cast<int16_t>(400 - b.state.WinRows + 1);
    b.state.LeftCol = static_cast<int16_t>(151 - b.state.WinCols + 1);
    b.pass(b.engine.KeyMouseMoved);  // the highlight follows the cursor, as after a drag
    st.ResumeTiming();
    b.headless.extendedKey(60);  // F2, which only captures
    b.pass("");
  }
  st.counters["bytes"] = static_cast<double>(b.engine.paste.ColumnRows.size());
}

BENCHMARK(BM_CaptureColumnBlock)->Name("capture_column_block_60000_bytes");

// Pasting a sentence block of 40 lines with word wrap into a paragraph: the
// block is spliced in at the cursor and the text reflowed from there on.
void BM_PasteFlowingBlock(benchmark::State& st) {
  WrappedBench b;
  b.state.CurLine = 10;
  b.state.CurCol = 5;
  b.shifted(pc::kScanRight);
  for (int n = 0; n < 40; ++n) b.shifted(pc::kScanDown);
  b.headless.extendedKey(60);  // F2, which only captures
  b.pass("");
  b.state.CurLine = 100;
  b.state.CurCol = 12;
  b.state.TopLine = 90;
  const vorn::editor::TextLines text = b.text;
  const vorn::editor::EditState state = b.state;
  for (auto _ : st) {
    st.PauseTiming();
    b.text = text;
    b.state = state;
    st.ResumeTiming();
    b.shifted(pc::kScanIns);
  }
  st.counters["lines_before"] = state.LineCount;
  st.counters["lines_after"] = b.state.LineCount;
}

BENCHMARK(BM_PasteFlowingBlock)->Name("paste_flowing_block_40_lines");

}  // namespace

BENCHMARK_MAIN();
