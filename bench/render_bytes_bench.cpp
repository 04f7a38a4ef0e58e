// Bytes the renderer writes for the program's own screen changes: the whole
// program runs on the headless machine with a fixed script of keys on a
// 100-line text, and every frame goes through the real renderer at 80x25,
// or at the size given as COLSxROWS (render_bytes_bench 200x60). With
// --dump PHASE (a row's name, as "Enter/BS") the frames of that phase are
// written to stderr as text, ESC as \e, one frame a line, for each column.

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
using vorn::term::ColorDepth;
using vorn::term::Renderer;
using vorn::term::TerminalSize;

TerminalSize gSize{25, 80};
int gDumped = -1;                      // the phase whose frames are written to stderr
constexpr int kRowsOutsideWindow = 7;  // title, wallpaper, frame and status rows around the text
constexpr int kPollsAfterKey = 20;     // idle polls after each key: the program is idle when the next comes
constexpr int kTextLines = 100;
constexpr uint8_t kCtrlY = 25, kScanY = 21;

constexpr int kLongLine = 3;        // a line longer than the window is wide
constexpr int kLongLineWords = 40;  // about 240 characters

enum Phase {
  Unmeasured = -1,
  FirstFrame,
  Typed,
  Deleted,
  ScrollDown,
  ScrollUp,
  Page,
  CtrlY,
  SideScroll,
  EnterBackspace,
  Marking,
  kPhases
};
const char* const kPhaseNames[kPhases] = {"first frame", "typed char", "deleted char", "scroll down",
                                          "scroll up",   "page",       "Ctrl-Y",       "side scroll",
                                          "Enter/BS",    "Shift+Down"};

// The headless machine with the renderer behind it, as the terminal platform
// renders before every input query; bytes are counted for the phase of the
// key delivered last.
class RenderingPlatform : public HeadlessPlatform {
 public:
  RenderingPlatform(ColorDepth depth, bool margins) : renderer_(depth) {
    renderer_.setLeftRightMargins(margins);
    machine.video.display = {gSize.rows, gSize.cols};
  }

  void add(Phase phase, uint8_t ch, uint8_t scan, int times = 1, vorn::pc::ShiftState shift = {}) {
    for (int i = 0; i < times; ++i) {
      key(ch, scan, shift);
      phases_.push_back(phase);
      for (int p = 0; p < kPollsAfterKey; ++p) {
        advance(0);
        phases_.push_back(phase);
      }
      ++keys_[phase == Unmeasured ? 0 : phase];
    }
  }
  void extended(Phase phase, uint8_t scan, int times = 1, vorn::pc::ShiftState shift = {}) {
    add(phase, 0, scan, times, shift);
  }

  // The program polls on when no key comes; the script's end ends the run.
  void pollInput(vorn::pc::Machine& m) override {
    render(m);
    if (pending() == 0) throw vorn::pc::ScriptExhausted();
    // Before the next key the program was idle, and the terminal platform
    // released what the renderer held back.
    if (nextIsKey()) count(renderer_.releaseHeld().size());
    HeadlessPlatform::pollInput(m);
  }
  void waitForKey(vorn::pc::Machine& m) override {
    render(m);
    HeadlessPlatform::waitForKey(m);
  }

  double perKey(Phase phase) const {
    return phase == FirstFrame ? double(bytes_[phase]) : double(bytes_[phase]) / keys_[phase];
  }

 private:
  bool nextIsKey() const { return pending() % (kPollsAfterKey + 1) == 0; }
  Phase current() const {
    const size_t delivered = phases_.size() - pending();
    return delivered == 0 ? FirstFrame : phases_[delivered - 1];
  }
  void count(size_t n) {
    if (current() != Unmeasured) bytes_[current()] += n;
  }
  void render(vorn::pc::Machine& m) {
    const std::string bytes = renderer_.render(m, gSize);
    if (gDumped >= 0 && !bytes.empty() && current() == gDumped) Dump(bytes);
    count(bytes.size());
  }
  static void Dump(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
      const auto u = static_cast<unsigned char>(c);
      if (u == 0x1B) {
        text += "\\e";
      } else if (u < 0x20 || u == 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", u);
        text += code;
      } else {
        text += c;
      }
    }
    std::fprintf(stderr, "%s\n", text.c_str());
  }

  Renderer renderer_;
  std::vector<Phase> phases_;  // per scripted event
  size_t bytes_[kPhases] = {};
  int keys_[kPhases] = {};
};

void RunScript(RenderingPlatform& p) {
  using namespace vorn::pc;
  p.extended(Unmeasured, kScanDown, 4);
  p.extended(Unmeasured, kScanRight, 10);
  p.add(Typed, 'q', ScanCodeOf('q'), 15);
  p.extended(Deleted, kScanDel, 15);
  // To the window's last row, so that every measured step scrolls.
  const int windowRows = gSize.rows - kRowsOutsideWindow;
  p.extended(Unmeasured, kScanDown, windowRows - 4);
  p.extended(ScrollDown, kScanDown, 30);
  p.extended(Unmeasured, kScanUp, windowRows - 1);
  p.extended(ScrollUp, kScanUp, 20);
  p.extended(Page, kScanPgDn, 4);
  p.extended(Page, kScanPgUp, 2);
  p.add(CtrlY, kCtrlY, kScanY, 10);
  // Back to the top; a line split and joined again in the window's middle.
  p.extended(Unmeasured, kScanPgUp, 4);
  p.extended(Unmeasured, kScanDown, windowRows / 2);
  p.extended(Unmeasured, kScanRight, 12);
  for (int i = 0; i < 10; ++i) {
    p.add(EnterBackspace, '\r', kScanEnter);
    p.add(EnterBackspace, '\b', kScanBackspace);
  }
  // Lines marked one by one, then the mark dropped.
  p.extended(Unmeasured, kScanHome);
  p.extended(Marking, kScanDown, 6, {.shift = true});
  p.extended(Unmeasured, kScanLeft);
  // Along the long line past the window's right edge, the view moving sideways.
  p.extended(Unmeasured, kScanPgUp, 4);
  p.extended(Unmeasured, kScanDown, kLongLine - 1);
  p.extended(Unmeasured, kScanHome);
  p.extended(Unmeasured, kScanRight, gSize.cols);
  p.extended(SideScroll, kScanRight, 40);
  vorn::console::BindMachine(p.machine);
  try {
    vorn::shell::RunProgram({"F.TXT"});
  } catch (const ScriptExhausted&) {
  } catch (const ProgramEnded&) {
  }
}

std::vector<double> Figures(ColorDepth depth, bool margins) {
  RenderingPlatform platform(depth, margins);
  RunScript(platform);
  std::vector<double> figures;
  for (int phase = 0; phase < kPhases; ++phase) figures.push_back(platform.perKey(static_cast<Phase>(phase)));
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  if (arg < argc && std::sscanf(argv[arg], "%dx%d", &gSize.cols, &gSize.rows) == 2) ++arg;
  if (arg + 1 < argc && std::string(argv[arg]) == "--dump") {
    for (int phase = 0; phase < kPhases; ++phase)
      if (argv[arg + 1] == std::string(kPhaseNames[phase])) gDumped = phase;
    if (gDumped >= 0) arg += 2;
  }
  if (arg != argc) {
    std::fprintf(stderr, "usage: render_bytes_bench [COLSxROWS] [--dump PHASE]\n");
    return 2;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bytes-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const std::filesystem::path dir = pattern;
  const std::filesystem::path previous = std::filesystem::current_path();
  vorn::bench::WriteSampleText(dir / "F.TXT", kTextLines,
                               [](int line) { return line == kLongLine ? kLongLineWords : 8; });
  std::filesystem::current_path(dir);

  struct Column {
    const char* name;
    ColorDepth depth;
    bool margins;
  };
  const Column columns[] = {
      {"24-bit", ColorDepth::TrueColor, false}, {"24-bit LR", ColorDepth::TrueColor, true},
      {"256", ColorDepth::Indexed256, false},   {"256 LR", ColorDepth::Indexed256, true},
      {"16", ColorDepth::Ansi16, false},        {"16 LR", ColorDepth::Ansi16, true},
  };
  std::vector<std::vector<double>> table;
  for (const Column& c : columns) {
    if (gDumped >= 0) std::fprintf(stderr, "-- %s\n", c.name);
    table.push_back(Figures(c.depth, c.margins));
  }

  std::printf("bytes per key at %dx%d (LR: with left and right margins)\n%-14s", gSize.cols, gSize.rows, "");
  for (const Column& c : columns) std::printf("%11s", c.name);
  std::printf("\n");
  for (int phase = 0; phase < kPhases; ++phase) {
    std::printf("%-14s", kPhaseNames[phase]);
    for (const auto& figures : table) std::printf("%11.1f", figures[phase]);
    std::printf("\n");
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
