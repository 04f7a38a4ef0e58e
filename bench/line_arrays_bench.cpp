// Cost of moving lines in a line array: a rotation exchanges whole strings, so
// removing or inserting a line costs the same whatever the lines hold. The
// argument is the length of every line; the times should not grow with it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/line_arrays.h"

namespace {

constexpr int kLines = 500;  // the larger line capacity

void RotateWholeText(benchmark::State& state) {
  std::vector<std::string> lines(kLines + 1, std::string(static_cast<size_t>(state.range(0)), 'x'));
  std::string spare(static_cast<size_t>(state.range(0)), 'y');
  for (auto _ : state) {
    vorn::console::RotateLinesUp(lines.data(), kLines - 1);
    vorn::console::RotateLinesDown(lines.data(), spare, kLines - 1);
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(RotateWholeText)->Arg(0)->Arg(80)->Arg(255)->Arg(4096);

void StoreAndCountLines(benchmark::State& state) {
  std::vector<std::string> lines(kLines, std::string(static_cast<size_t>(state.range(0)), 'x'));
  std::vector<uint8_t> buffer(static_cast<size_t>(vorn::console::TextBytes(lines.data(), kLines)) + 1, 0);
  for (auto _ : state) {
    vorn::console::StoreLines(lines.data(), buffer.data(), kLines);
    benchmark::DoNotOptimize(
        vorn::console::CountLines(buffer.data(), static_cast<int32_t>(buffer.size() - 1)));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(StoreAndCountLines)->Arg(10)->Arg(48);

}  // namespace

BENCHMARK_MAIN();
