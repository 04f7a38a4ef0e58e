// Cost of a typed key, engine pass and rendering, in a byte text and in a
// UTF-8 text of the same length: lines of CP437's own characters (é, ½, ░)
// against lines of characters CP437 lacks (€, —, “”, Cyrillic, Greek, Czech),
// a character typed and taken back inside a line. Reports the CPU time per
// key and the bytes the terminal gets per key.

#include <benchmark/benchmark.h>

#include <string>

#include "console/keyboard_mouse.h"
#include "console/text_line.h"
#include "engine_harness.h"
#include "term/renderer.h"

namespace {

constexpr int kCapacity = 100;
constexpr int kLines = 60;
constexpr vorn::term::TerminalSize kSize{25, 80};
const std::string kBackspace = "\b";

// 40 characters a line, each kind: the same length in the text's units.
const std::u32string kByteLine =
    U"Caf\u00E9 \u00BD \u2591\u2592 d\u00E9j\u00E0 vu, na\u00EFve \u00E7a \u00FC\u00F1 line ";
const std::u32string kUtf8Line =
    U"Caf\u00E9 \u20AC5 \u2014 \u201Cok\u201D \u0416\u0438\u0437\u043D\u044C \u03BB\u03CC\u03B3 \u0159\u017E "
    U"line ";

struct Bench : EngineHarness {
  Bench(const std::u32string& line, bool utf8) : EngineHarness(kCapacity) {
    for (int n = 1; n <= kLines; ++n) text[n] = vorn::console::Line(line + std::u32string(1, U'0' + n % 10));
    engine.typing.AnyCharacter = utf8;
    start();
    state.CurLine = 5;
    state.CurCol = 10;
    renderer.render(headless.machine, kSize);
  }
  size_t key(const std::string& k) {
    pass(k);
    return renderer.render(headless.machine, kSize).size();
  }
  vorn::term::Renderer renderer{vorn::term::ColorDepth::TrueColor};
};

void TypeAndTakeBack(benchmark::State& s, const std::u32string& line, bool utf8, const std::string& typed) {
  Bench b(line, utf8);
  size_t bytes = 0;
  for (auto _ : s) {
    bytes += b.key(typed);
    bytes += b.key(kBackspace);
  }
  s.counters["bytes_per_key"] =
      benchmark::Counter(static_cast<double>(bytes) / 2, benchmark::Counter::kAvgIterations);
  s.counters["time_per_key"] =
      benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ByteText(benchmark::State& s) { TypeAndTakeBack(s, kByteLine, false, "x"); }
BENCHMARK(BM_ByteText)->Name("byte_text_typing_x");

void BM_Utf8Text(benchmark::State& s) { TypeAndTakeBack(s, kUtf8Line, true, "x"); }
BENCHMARK(BM_Utf8Text)->Name("utf8_text_typing_x");

void BM_Utf8TextOther(benchmark::State& s) {
  TypeAndTakeBack(s, kUtf8Line, true, vorn::console::CharacterKey(U'\u20AC'));
}
BENCHMARK(BM_Utf8TextOther)->Name("utf8_text_typing_euro");

}  // namespace

BENCHMARK_MAIN();
