// CPU time the renderer takes for the program's own screens: the whole
// program runs once on the headless machine with a script of keys on a text
// with a long line, the screens it shows while the measured keys are handled
// are kept, and the benchmark renders them over and over at 80x25 through the
// real renderer; --size=COLSxROWS renders them at another size (the window
// then takes the screen's size less the default's margins). Each script comes back to the screen it starts
// on, so the frames go round, or they are rendered forth and back; one iteration renders them all.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "pc/headless_platform.h"
#include "sample_text.h"
#include "shell/program.h"
#include "term/renderer.h"

namespace {

using vorn::pc::HeadlessPlatform;
using vorn::pc::Machine;
using vorn::term::ColorDepth;
using vorn::term::Renderer;
using vorn::term::TerminalSize;

TerminalSize gSize{25, 80};
constexpr int kRowsOutsideWindow = 7;  // title, wallpaper, frame and status rows around the text
constexpr int kTextLines = 100;
constexpr int kLongLine = 5;           // the line typed in
constexpr int kLongLineColumns = 200;  // its length, beyond the window: a typed key moves the rest of the row
constexpr int kPollsAfterKey = 20;     // idle polls after each key: the program is idle when the next comes
// At this width the horizontal thumb moves every fourth column: a key typed
// at the first column stays beside it, one at the second moves it.
constexpr int kThumbStillColumn = 22, kThumbMovingColumn = 24;
constexpr int kPastWindowEdge = 80;  // cursor steps to the right that scroll the window sideways
constexpr int kKeys = 16;            // keys typed or scrolled by in a row

// Keeps the screens the program shows while the measured keys are handled:
// at each input query the machine as the renderer sees it, where it differs
// from the one kept last.
class RecordingPlatform : public HeadlessPlatform {
 public:
  RecordingPlatform() { machine.video.display = {gSize.rows, gSize.cols}; }
  void press(uint8_t ch, uint8_t scan, int times, bool measured) {
    for (int i = 0; i < times; ++i) {
      key(ch, scan);
      for (int poll = 0; poll < kPollsAfterKey; ++poll) advance(0);
      measured_.insert(measured_.end(), kPollsAfterKey + 1, measured);
      keys_ += measured ? 1 : 0;
    }
  }
  int keys() const { return keys_; }
  std::vector<Machine> frames;

  void pollInput(Machine& m) override {
    keep(m);
    if (pending() == 0) throw vorn::pc::ScriptExhausted();
    HeadlessPlatform::pollInput(m);
  }
  void waitForKey(Machine& m) override {
    keep(m);
    HeadlessPlatform::waitForKey(m);
  }

 private:
  static bool SameScreen(const Machine& a, const Machine& b) {
    return a.video.cells == b.video.cells && a.cursor.row == b.cursor.row && a.cursor.col == b.cursor.col &&
           a.cursor.startLine == b.cursor.startLine && a.cursor.endLine == b.cursor.endLine;
  }
  void keep(const Machine& m) {
    const size_t delivered = measured_.size() - pending();
    if (delivered == 0 || !measured_[delivered - 1]) return;
    if (!frames.empty() && SameScreen(frames.back(), m)) return;
    frames.push_back(m);
    frames.back().platform = nullptr;
  }

  std::vector<bool> measured_;  // per scripted event
  int keys_ = 0;
};

struct Recording {
  std::vector<Machine> frames;
  int keys = 0;
};

// The frames, then the same back to the second: the script comes back to
// where it started only that way.
Recording ForthAndBack(Recording r) {
  if (r.frames.size() < 3) return r;
  for (size_t i = r.frames.size() - 1; i-- > 1;) r.frames.push_back(r.frames[i]);
  r.keys *= 2;
  return r;
}

Recording Record(void (*script)(RecordingPlatform&)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorn-render-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  const std::filesystem::path dir = pattern;
  const std::filesystem::path previous = std::filesystem::current_path();
  vorn::bench::WriteSampleText(dir / "F.TXT", kTextLines,
                               [](int i) { return i == kLongLine ? kLongLineColumns / 6 : 8; });
  std::filesystem::current_path(dir);
  RecordingPlatform p;
  script(p);
  vorn::console::BindMachine(p.machine);
  try {
    vorn::shell::RunProgram({"F.TXT"});
  } catch (const vorn::pc::ScriptExhausted&) {
  } catch (const vorn::pc::ProgramEnded&) {
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
  return {std::move(p.frames), p.keys()};
}

void RenderFrames(benchmark::State& s, const Recording& r) {
  if (r.frames.empty()) {
    s.SkipWithError("the script showed no screens");
    return;
  }
  Renderer renderer(ColorDepth::TrueColor);
  size_t bytes = 0;
  for (const Machine& m : r.frames) renderer.render(m, gSize);
  for (auto _ : s) {
    for (const Machine& m : r.frames) bytes += renderer.render(m, gSize).size();
  }
  s.counters["frames"] = static_cast<double>(r.frames.size());
  s.counters["bytes_per_key"] =
      benchmark::Counter(static_cast<double>(bytes) / r.keys, benchmark::Counter::kAvgIterations);
  s.counters["time_per_key"] =
      benchmark::Counter(r.keys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A key typed in the long line and taken back, with the cursor there and the
// text already changed (the title shows it once).
void TypeAt(RecordingPlatform& p, int column) {
  using namespace vorn::pc;
  p.press(0, kScanDown, kLongLine - 1, false);
  p.press(0, kScanRight, column - 1, false);
  p.press('q', ScanCodeOf('q'), 1, false);
  p.press('\b', kScanBackspace, 1, false);
  p.press('q', ScanCodeOf('q'), 1, true);
  p.press('\b', kScanBackspace, 1, true);
}

void TypeInLongLine(RecordingPlatform& p) { TypeAt(p, kThumbStillColumn); }
void TypeMovingThumb(RecordingPlatform& p) { TypeAt(p, kThumbMovingColumn); }

// Keys typed at the window's right edge: each scrolls the text a column sideways.
void TypeAtWindowEdge(RecordingPlatform& p) {
  using namespace vorn::pc;
  p.press(0, kScanDown, kLongLine - 1, false);
  p.press(0, kScanRight, kPastWindowEdge, false);
  p.press('q', ScanCodeOf('q'), kKeys, true);
}

// Cursor steps past the window's bottom, then past its top, each scrolling
// the text by a line; the steps between are not measured.
void ScrollByLine(RecordingPlatform& p) {
  using namespace vorn::pc;
  const int windowRows = gSize.rows - kRowsOutsideWindow;  // text rows of the window the file opens in
  p.press(0, kScanDown, windowRows - 1, false);
  p.press(0, kScanDown, kKeys, true);
  p.press(0, kScanUp, windowRows - 1, false);
  p.press(0, kScanUp, kKeys, true);
}

template <void (*script)(RecordingPlatform&), bool forthAndBack = false>
void BM_Render(benchmark::State& s) {
  static const Recording r = forthAndBack ? ForthAndBack(Record(script)) : Record(script);
  RenderFrames(s, r);
}
BENCHMARK(BM_Render<TypeInLongLine>)->Name("type_in_long_line");
BENCHMARK(BM_Render<TypeMovingThumb>)->Name("type_moving_thumb");
BENCHMARK(BM_Render<TypeAtWindowEdge, true>)->Name("type_at_window_edge");
BENCHMARK(BM_Render<ScrollByLine>)->Name("scroll_by_line");

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::sscanf(argv[i], "--size=%dx%d", &gSize.cols, &gSize.rows) == 2) {
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
