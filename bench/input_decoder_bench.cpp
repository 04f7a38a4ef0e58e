// Cost of decoding what the terminal sends: typed text, the cursor and
// function keys of xterm's CSI forms, and the same keys in kitty's CSI u form,
// each fed as one read of many keys.

#include <benchmark/benchmark.h>

#include <string>

#include "term/input_decoder.h"

namespace {

constexpr int kRepeats = 200;

std::string repeated(const std::string& piece) {
  std::string bytes;
  for (int i = 0; i < kRepeats; ++i) bytes += piece;
  return bytes;
}

void decode(benchmark::State& s, const std::string& bytes) {
  vorn::term::InputDecoder decoder;
  for (auto _ : s) benchmark::DoNotOptimize(decoder.feed(bytes));
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_DecodeTypedText(benchmark::State& s) { decode(s, repeated("Some typed words, (1+2)=3; ")); }
BENCHMARK(BM_DecodeTypedText);

void BM_DecodeCursorAndFunctionKeys(benchmark::State& s) {
  decode(s, repeated("\x1b[A\x1b[1;2B\x1b[1;5C\x1b[5~\x1b[3;2~\x1b[15~\x1bOP\x1b[Z"));
}
BENCHMARK(BM_DecodeCursorAndFunctionKeys);

void BM_DecodeKittyKeys(benchmark::State& s) {
  decode(s, repeated("\x1b[97;5u\x1b[49;2u\x1b[9;5u\x1b[13u\x1b[27u\x1b[57417;5u\x1b[91;5u\x1b[45;3u"));
}
BENCHMARK(BM_DecodeKittyKeys);

}  // namespace

BENCHMARK_MAIN();
