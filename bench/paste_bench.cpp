// Cost of a paste from the terminal into one line: the whole program runs on
// the headless machine and takes a paste of the given length, with no line
// break in it, into the first line of a short text. A paste costs in
// proportion to its length when the time per byte stays the same.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/console_state.h"
#include "pc/headless_platform.h"
#include "sample_text.h"
#include "shell/program.h"

namespace {

using vorn::pc::HeadlessPlatform;

constexpr int kTextLines = 20;

// The program polls on when no key comes; the script's end ends the run.
struct PastingPlatform : HeadlessPlatform {
  void pollInput(vorn::pc::Machine& m) override {
    if (pending() == 0) throw vorn::pc::ScriptExhausted();
    HeadlessPlatform::pollInput(m);
  }
};

void PasteIntoOneLine(int bytes) {
  PastingPlatform platform;
  std::string pasted(static_cast<size_t>(bytes), ' ');
  for (size_t i = 0; i < pasted.size(); ++i) pasted[i] = static_cast<char>('a' + i % 26);
  platform.paste(pasted);
  vorn::console::BindMachine(platform.machine);
  try {
    vorn::shell::RunProgram({"F.TXT"});
  } catch (const vorn::pc::ScriptExhausted&) {
  } catch (const vorn::pc::ProgramEnded&) {
  }
}

void BM_PasteIntoOneLine(benchmark::State& s) {
  const int bytes = static_cast<int>(s.range(0));
  for (auto _ : s) PasteIntoOneLine(bytes);
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * bytes);
}
BENCHMARK(BM_PasteIntoOneLine)
    ->Arg(1 << 10)
    ->Arg(1 << 12)
    ->Arg(1 << 14)
    ->Arg(1 << 16)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorn-paste-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const std::filesystem::path dir = pattern;
  const std::filesystem::path previous = std::filesystem::current_path();
  vorn::bench::WriteSampleText(dir / "F.TXT", kTextLines, [](int) { return 4; });
  std::filesystem::current_path(dir);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
