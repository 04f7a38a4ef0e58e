// Cost of loading and saving a text of the larger limits (500 lines, 24000
// bytes): the whole file is read, counted and split, or written to a temporary
// file that is flushed to disk and renamed over the old one. The flush
// dominates the save; the load should stay far below a frame. A UTF-8 text
// adds the decision and the decoding of its characters.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console_state.h"
#include "files/load_text.h"
#include "files/save_text.h"
#include "pc/headless_platform.h"

namespace {

constexpr int kLines = 500;
constexpr int kLineLength = 46;  // 500 lines of 46 bytes and CR LF: 24000 bytes

struct TempDir {
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

std::string fileBytes() {
  std::string bytes;
  for (int i = 0; i < kLines; ++i)
    bytes += std::string(kLineLength, static_cast<char>('a' + i % 26)) + "\r\n";
  return bytes;
}

// The same text with every other character an "é": 35500 bytes on disk.
std::string utf8FileBytes() {
  std::string bytes;
  for (int i = 0; i < kLines; ++i) {
    for (int c = 0; c < kLineLength / 2; ++c) bytes += "é" + std::string(1, static_cast<char>('a' + i % 26));
    bytes += "\r\n";
  }
  return bytes;
}

// Loads `bytes` from a file as the program does: read, then split into lines,
// with the choice between a byte and a UTF-8 text made first when `decide`.
void loadFile(benchmark::State& state, const std::string& bytes, bool decide,
              vorn::files::TextEncoding expected) {
  vorn::pc::HeadlessPlatform headless;
  vorn::console::BindMachine(headless.machine);
  TempDir dir;
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path);
  std::ofstream("T.TXT", std::ios::binary) << bytes;
  for (auto _ : state) {
    vorn::files::LoadBuffer buffer;
    if (vorn::files::ReadWholeFile("T.TXT", buffer) != kLines) state.SkipWithError("the file did not load");
    if (decide && vorn::files::DecodeLoadBuffer(buffer, vorn::files::TextEncoding::Bytes) != expected)
      state.SkipWithError("the file is not the kind of text expected");
    vorn::editor::TextLines text(kLines);
    vorn::files::SplitLines(text, buffer);
    benchmark::DoNotOptimize(text[kLines].data());
  }
  std::filesystem::current_path(previous);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void LoadLargestText(benchmark::State& state) {
  loadFile(state, fileBytes(), false, vorn::files::TextEncoding::Bytes);
}
BENCHMARK(LoadLargestText);

void LoadLargestUtf8Text(benchmark::State& state) {
  loadFile(state, utf8FileBytes(), true, vorn::files::TextEncoding::Utf8);
}
BENCHMARK(LoadLargestUtf8Text);

// The same bytes as the UTF-8 text loaded as a byte text: the decision, which
// finds them valid, is left out and each byte becomes its CP437 character.
void LoadLargestUtf8TextAsBytes(benchmark::State& state) {
  loadFile(state, utf8FileBytes(), false, vorn::files::TextEncoding::Bytes);
}
BENCHMARK(LoadLargestUtf8TextAsBytes);

// The file image alone, without the disk: bytes as held, or converted to UTF-8.
void TextImageOfLargestText(benchmark::State& state) {
  const auto encoding = static_cast<vorn::files::TextEncoding>(state.range(0));
  vorn::editor::TextLines text(kLines);
  for (int i = 1; i <= kLines; ++i) {
    for (int c = 0; c < kLineLength / 2; ++c) text[i] += vorn::console::Line("\x82x");
  }
  for (auto _ : state) benchmark::DoNotOptimize(vorn::files::TextImage(text, 0, encoding).data());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kLines * (kLineLength + 2));
}
BENCHMARK(TextImageOfLargestText)
    ->Arg(static_cast<int>(vorn::files::TextEncoding::Bytes))
    ->Arg(static_cast<int>(vorn::files::TextEncoding::Utf8));

void SaveLargestText(benchmark::State& state) {
  vorn::pc::HeadlessPlatform headless;
  vorn::console::BindMachine(headless.machine);
  TempDir dir;
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path);
  vorn::editor::TextLines text(kLines);
  for (int i = 1; i <= kLines; ++i) text[i] = std::string(kLineLength, 'x');
  for (auto _ : state) vorn::files::WriteTextFile("T.TXT", text);
  std::filesystem::current_path(previous);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kLines * (kLineLength + 2));
}
BENCHMARK(SaveLargestText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
