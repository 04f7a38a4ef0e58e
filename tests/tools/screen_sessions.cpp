// Records editing sessions for replay in a real terminal: the whole program
// runs on the headless machine with a script of keys and mouse moves, every
// frame goes through the renderer, and each session's bytes are written with
// what the terminal should show after each frame, taken from video memory
// through the renderer's viewport and colours. The same bytes are fed to
// libvterm on the way, which must show the same.
//
// Usage: screen_sessions DIR. Writes DIR/NAME.bytes (the frames one after the
// other) and DIR/NAME.screens:
//   session ROWS COLS DEPTH MARGINS   DEPTH: 24bit, 256 or 16
//   colour EGA VALUE                  64 lines: rrggbb, or the colour's index
//   frame END CURSORROW CURSORCOL ROWS COLS
//       the frame's last byte offset + 1; the cursor 0-based, -1 -1 when hidden;
//       the terminal's size, which the terminal takes before the frame's bytes
//   ROWS lines of glyphs, then ROWS lines of foregrounds and ROWS of backgrounds:
//   two hex digits of an EGA colour a cell, "--" where it does not matter
//   (the foreground of a blank), "..": the terminal's own colour.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "console/console_state.h"
#include "margin_rules.h"
#include "pc/cp437.h"
#include "pc/headless_platform.h"
#include "sample_text.h"
#include "shell/program.h"
#include "support/temp_dir.h"
#include "support/vterm_view.h"
#include "term/colors.h"
#include "term/renderer.h"

namespace {

using vorn::pc::HeadlessPlatform;
using vorn::pc::ShiftState;
using vorn::term::CellPosition;
using vorn::term::ColorDepth;
using vorn::term::Renderer;
using vorn::term::TerminalSize;

constexpr int kIdlePolls = 3;  // polls without input after each event: the program renders and waits
constexpr int kTextLines = 90;

struct Screen {
  std::vector<std::string> glyphs;  // per cell
  std::vector<int> fg, bg;          // EGA colour, -1 does not matter, -2 the terminal's own
};

// The character a terminal shows for one of the DEC special graphics set.
std::string DecGraphic(char ch) {
  static const char* const kGraphics[] = {"◆", "▒", "␉", "␌", "␍", "␊", "°", "±", "␤", "␋", "┘",
                                          "┐", "┌", "└", "┼", "⎺", "⎻", "─", "⎼", "⎽", "├", "┤",
                                          "┴", "┬", "│", "≤", "≥", "π", "≠", "£", "·"};
  if (ch < '`' || ch > '~') return std::string(1, ch);
  return kGraphics[ch - '`'];
}

// What the terminal should show: each terminal cell the screen cell the
// viewport puts there, beyond the screen a blank in the terminal's colours.
Screen Expected(const vorn::pc::Machine& m, const vorn::term::Viewport& v, TerminalSize size, bool utf8) {
  Screen s;
  for (int row = 0; row < size.rows; ++row) {
    for (int col = 0; col < size.cols; ++col) {
      if (row >= v.rows || col >= v.cols) {
        s.glyphs.emplace_back(" ");
        s.fg.push_back(-1);
        s.bg.push_back(-2);
        continue;
      }
      const CellPosition at = v.screenCellOf({row, col});
      const vorn::pc::Cell& cell = m.video.at(at.row + 1, at.col + 1);
      const vorn::term::NarrowGlyph narrow = vorn::term::NarrowGlyphOf(cell.ch);
      s.glyphs.emplace_back(utf8                 ? std::string(vorn::pc::GlyphOf(cell.ch))
                            : narrow.lineDrawing ? DecGraphic(narrow.ch)
                                                 : std::string(1, narrow.ch));
      const bool blank = cell.ch == ' ' || cell.ch == 0 || s.glyphs.back() == " ";
      s.fg.push_back(blank ? -1 : m.adapter.palette[cell.attr & 0x0F]);
      s.bg.push_back(m.adapter.palette[m.adapter.blink ? (cell.attr >> 4) & 0x07 : cell.attr >> 4]);
    }
  }
  return s;
}

std::string ColourValue(uint8_t ega, ColorDepth depth) {
  const vorn::term::Rgb rgb = vorn::term::EgaToRgb(ega);
  char out[16];
  if (depth == ColorDepth::TrueColor) {
    std::snprintf(out, sizeof out, "%02x%02x%02x", rgb.r, rgb.g, rgb.b);
    return out;
  }
  const std::string parameters = vorn::term::ColorParameters(rgb, depth, false);
  if (depth == ColorDepth::Indexed256) return parameters.substr(parameters.rfind(';') + 1);
  const int sgr = std::stoi(parameters);
  return std::to_string(sgr >= 90 ? sgr - 90 + 8 : sgr - 30);
}

// libvterm's cell against the expected one; empty when they agree.
std::string Disagreement(const vorn::VtermView& view, const Screen& s, ColorDepth depth) {
  for (int row = 0; row < view.rows(); ++row) {
    for (int col = 0; col < view.cols(); ++col) {
      const size_t i = static_cast<size_t>(row * view.cols() + col);
      const std::string at = " at " + std::to_string(row + 1) + "," + std::to_string(col + 1);
      if (view.text(row + 1, col + 1) != s.glyphs[i]) return "glyph" + at;
      const VTermScreenCell cell = view.shown(row + 1, col + 1);
      auto same = [&](VTermColor c, int ega) {
        if (ega == -1) return true;
        if (ega == -2) return VTERM_COLOR_IS_DEFAULT_BG(&c) || VTERM_COLOR_IS_DEFAULT_FG(&c);
        if (depth != ColorDepth::TrueColor) {
          return VTERM_COLOR_IS_INDEXED(&c) && std::to_string(c.indexed.idx) == ColourValue(ega, depth);
        }
        const VTermColor rgb = view.rgb(c);
        const vorn::term::Rgb want = vorn::term::EgaToRgb(static_cast<uint8_t>(ega));
        return rgb.rgb.red == want.r && rgb.rgb.green == want.g && rgb.rgb.blue == want.b;
      };
      if (!same(cell.fg, s.fg[i])) return "foreground" + at;
      if (!same(cell.bg, s.bg[i])) return "background" + at;
    }
  }
  return {};
}

struct Session {
  std::string name;
  TerminalSize size;
  ColorDepth depth;
  bool margins;
  bool utf8;  // else 7-bit text with the DEC line-drawing set
};

// The headless machine with the renderer behind it, rendering before every
// input query as the terminal platform does, and writing down each frame.
class RecordingPlatform : public HeadlessPlatform {
 public:
  RecordingPlatform(const Session& s, std::ofstream& bytes, std::ofstream& screens)
      : session_(s),
        renderer_(s.depth, true, {false, s.utf8}),
        start_(vorn::term::ModesFor({false, s.utf8}).start),
        view_(s.size.rows, s.size.cols),
        rules_(s.size.cols),
        bytes_(bytes),
        screens_(screens) {
    renderer_.setLeftRightMargins(s.margins);
  }

  // The terminal's window takes a new size once the events scripted so far are delivered.
  void resizeTo(TerminalSize size) { resizes_.push_back({pending(), size}); }
  void start() { scripted_ = pending(); }

  void pollInput(vorn::pc::Machine& m) override {
    render(m);
    if (pending() == 0) throw vorn::pc::ScriptExhausted();
    emit(m, renderer_.releaseHeld());
    HeadlessPlatform::pollInput(m);
  }
  void waitForKey(vorn::pc::Machine& m) override {
    render(m);
    emit(m, renderer_.releaseHeld());
    HeadlessPlatform::waitForKey(m);
  }

  int frames = 0;
  std::string libvtermDiffers;  // the first frame where libvterm shows something else

 private:
  // As the terminal platform does on a size change: the renderer repaints.
  void takeResizes() {
    while (!resizes_.empty() && scripted_ - pending() >= resizes_.front().first) {
      size_ = resizes_.front().second;
      resizes_.erase(resizes_.begin());
      view_.resize(size_.rows, size_.cols);
      rules_.resize(size_.cols);
      renderer_.invalidate();
    }
  }
  void render(vorn::pc::Machine& m) {
    takeResizes();
    emit(m, renderer_.render(m, size_));
  }
  void emit(const vorn::pc::Machine& m, std::string out) {
    if (out.empty()) return;
    out = std::exchange(start_, "") + out;
    written_ += out.size();
    bytes_ << out;
    ++frames;
    const Screen s = Expected(m, renderer_.viewport(), size_, session_.utf8);
    std::optional<CellPosition> cursor;
    if (!m.cursor.hidden())
      cursor = renderer_.viewport().terminalCellOf({m.cursor.row - 1, m.cursor.col - 1});
    screens_ << "frame " << written_ << ' ' << (cursor ? cursor->row : -1) << ' '
             << (cursor ? cursor->col : -1) << ' ' << size_.rows << ' ' << size_.cols << '\n';
    const int cols = size_.cols;
    for (int row = 0; row < size_.rows; ++row) {
      for (int col = 0; col < cols; ++col) screens_ << s.glyphs[static_cast<size_t>(row * cols + col)];
      screens_ << '\n';
    }
    for (const std::vector<int>* colours : {&s.fg, &s.bg}) {
      for (int row = 0; row < size_.rows; ++row) {
        for (int col = 0; col < cols; ++col) {
          const int c = (*colours)[static_cast<size_t>(row * cols + col)];
          char hex[4];
          std::snprintf(hex, sizeof hex, "%02x", c);
          screens_ << (c == -1 ? "--" : c == -2 ? ".." : hex);
        }
        screens_ << '\n';
      }
    }
    const std::string broken = rules_.feed(view_, out);
    if (libvtermDiffers.empty() && !broken.empty()) libvtermDiffers = std::to_string(frames) + ": " + broken;
    std::string differs = Disagreement(view_, s, session_.depth);
    if (differs.empty() && cursor && (view_.cursor().row != cursor->row || view_.cursor().col != cursor->col))
      differs = "the cursor";
    if (libvtermDiffers.empty() && !differs.empty())
      libvtermDiffers = std::to_string(frames) + ": " + differs;
  }

  const Session& session_;
  Renderer renderer_;
  std::string start_;  // what takes the terminal over, sent before the first frame
  vorn::VtermView view_;
  vorn::term::MarginRules rules_;
  std::ofstream& bytes_;
  std::ofstream& screens_;
  size_t written_ = 0;
  TerminalSize size_ = session_.size;
  std::vector<std::pair<size_t, TerminalSize>> resizes_;  // after how many events, the size
  size_t scripted_ = 0;                                   // events in the whole script
};

// Script steps, each followed by idle polls.
void Keys(HeadlessPlatform& p, uint8_t ch, uint8_t scan, int times = 1, ShiftState shift = {}) {
  for (int i = 0; i < times; ++i) {
    p.key(ch, scan, shift);
    for (int k = 0; k < kIdlePolls; ++k) p.advance(0);
  }
}
void Extended(HeadlessPlatform& p, uint8_t scan, int times = 1) { Keys(p, 0, scan, times); }
void Type(HeadlessPlatform& p, const std::string& text) {
  for (char c : text) Keys(p, static_cast<uint8_t>(c), vorn::pc::ScanCodeOf(static_cast<uint8_t>(c)));
}
// A drag with the left button from one cell to another, a cell at a time along the way.
void Drag(HeadlessPlatform& p, int row, int col, int toRow, int toCol) {
  p.mouseMove(row, col);
  p.mousePress(0, row, col);
  p.advance(0);
  while (row != toRow || col != toCol) {
    row += (toRow > row) - (toRow < row);
    col += (toCol > col) - (toCol < col);
    p.mouseMove(row, col);
    p.advance(0);
  }
  p.mouseRelease(0, row, col);
  for (int k = 0; k < kIdlePolls; ++k) p.advance(0);
}

constexpr uint8_t kCtrlY = 25, kScanY = 21, kCtrlN = 14, kScanN = 49;

void TypingScript(RecordingPlatform& p, TerminalSize) {
  using namespace vorn::pc;
  Extended(p, kScanDown, 4);  // line 5 runs far past the window
  Extended(p, kScanRight, 50);
  Type(p, "typing into a long line pushes the rest along");
  Extended(p, kScanDel, 25);
  Keys(p, 8, kScanBackspace, 12);
  Extended(p, kScanEnd);
  Extended(p, kScanHome);
  Extended(p, kScanDown, 5);
  Extended(p, kScanRight, 20);
  Keys(p, 13, kScanEnter);  // the line splits: the rows below move down
  Type(p, "new");
  Keys(p, 8, kScanBackspace, 4);  // and join again
  Extended(p, kScanCtrlRight, 6);
  Type(p, "words");
  Extended(p, kScanEnd);
  Type(p, " at the end");
}

void ScrollingScript(RecordingPlatform& p, TerminalSize) {
  using namespace vorn::pc;
  Extended(p, kScanDown, 40);
  Extended(p, kScanUp, 30);
  Extended(p, kScanPgDn, 3);
  Extended(p, kScanPgUp, 2);
  Keys(p, kCtrlY, kScanY, 6);
  Keys(p, kCtrlN, kScanN, 3);
  Type(p, "fresh");
  Extended(p, kScanCtrlEnd);
  Extended(p, kScanDown, 12);
  Extended(p, kScanCtrlPgDn);
  Extended(p, kScanUp, 25);
  Extended(p, kScanCtrlPgUp);
}

void BoxesScript(RecordingPlatform& p, TerminalSize) {
  using namespace vorn::pc;
  Extended(p, kScanDown, 6);
  Extended(p, kScanF1);  // the help
  Extended(p, kScanPgDn);
  Extended(p, kScanEscape);
  Type(p, "abc");
  for (uint8_t alt : {1, 2, 3, 4, 5, 0}) Extended(p, alt == 0 ? kScanAlt0 : kScanAlt1 + alt - 1);
  Extended(p, kScanDown, 20);
  Keys(p, 27, kScanEscape);  // the exit box, and away again
  Keys(p, 27, kScanEscape);
  Extended(p, kScanF1);
  Extended(p, kScanEscape);
  Extended(p, kScanAlt1 + 2);
  Extended(p, kScanUp, 10);
}

// The window's lower-right handle at 25 rows, and its top-left one.
constexpr int kFrameBottom = 22, kFrameRight = 78;

void WindowScript(RecordingPlatform& p, TerminalSize) {
  using namespace vorn::pc;
  Drag(p, kFrameBottom, kFrameRight, 16, 50);
  Extended(p, kScanDown, 4);
  Extended(p, kScanRight, 30);
  Type(p, "narrow window");
  Extended(p, kScanDel, 8);
  Extended(p, kScanDown, 20);
  Keys(p, kCtrlY, kScanY, 3);
  Drag(p, 3, 5, 7, 14);  // the top-left handle
  Type(p, "moved");
  Extended(p, kScanUp, 12);
  Drag(p, 10, 14, 12, 22);  // the left side moves the whole window
  Type(p, "again");
  Extended(p, kScanPgDn);
  Keys(p, 8, kScanBackspace, 5);
  Extended(p, kScanAlt1 + 1);
  Drag(p, 16, 58, 20, 70);
  Extended(p, kScanDown, 10);
}

// The terminal's window changes size while the margins are in use: narrower
// than the screen, larger than it, and back.
void ResizingScript(RecordingPlatform& p, TerminalSize size) {
  using namespace vorn::pc;
  Drag(p, kFrameBottom, kFrameRight, 18, 60);
  Extended(p, kScanDown, 4);
  Extended(p, kScanRight, 20);
  Type(p, "before");
  p.resizeTo({size.rows - 2, size.cols - 9});
  Type(p, "narrower");
  Extended(p, kScanDel, 4);
  Extended(p, kScanDown, 16);
  p.resizeTo({size.rows + 4, size.cols + 20});
  Type(p, "larger");
  Extended(p, kScanUp, 8);
  Keys(p, kCtrlY, kScanY, 2);
  Drag(p, 3, 5, 6, 9);
  p.resizeTo(size);
  Type(p, "back");
  Keys(p, 8, kScanBackspace, 3);
  Extended(p, kScanDown, 12);
}

std::string DepthName(ColorDepth depth) {
  return depth == ColorDepth::TrueColor ? "24bit" : depth == ColorDepth::Indexed256 ? "256" : "16";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(out);
  const vorn::TempDir temp;
  if (temp.path().empty()) return 1;
  const std::filesystem::path work = temp.path();
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(work);

  const std::pair<const char*, void (*)(RecordingPlatform&, TerminalSize)> scripts[] = {
      {"typing", TypingScript},
      {"scrolling", ScrollingScript},
      {"boxes", BoxesScript},
      {"window", WindowScript},
      {"resizing", ResizingScript}};
  int failures = 0;
  for (const auto& [scriptName, script] : scripts) {
    for (TerminalSize size : {TerminalSize{25, 80}, TerminalSize{20, 60}}) {
      for (const auto& [depth, utf8] :
           {std::pair{ColorDepth::TrueColor, true}, std::pair{ColorDepth::Indexed256, true},
            std::pair{ColorDepth::Ansi16, true}, std::pair{ColorDepth::Ansi16, false}}) {
        for (bool margins : {false, true}) {
          const std::string name = std::string(scriptName) + "-" + std::to_string(size.cols) + "x" +
                                   std::to_string(size.rows) + "-" + DepthName(depth) +
                                   (utf8 ? "" : "-7bit") + (margins ? "-lr" : "");
          const Session session{name, size, depth, margins, utf8};
          std::filesystem::remove(work / "F.TXT");
          vorn::bench::WriteSampleText(work / "F.TXT", kTextLines, [](int i) {
            return i % 5 == 0 ? 24 : i % 3 == 0 ? 2 : 6;  // some lines run far past the window
          });
          std::ofstream bytes(out / (name + ".bytes"), std::ios::binary);
          std::ofstream screens(out / (name + ".screens"), std::ios::binary);
          screens << "session " << size.rows << ' ' << size.cols << ' ' << DepthName(depth) << ' '
                  << (margins ? 1 : 0) << '\n';
          for (int ega = 0; ega < 64; ++ega)
            screens << "colour " << ega << ' ' << ColourValue(static_cast<uint8_t>(ega), depth) << '\n';
          RecordingPlatform platform(session, bytes, screens);
          script(platform, size);
          platform.start();
          vorn::console::BindMachine(platform.machine);
          try {
            vorn::shell::RunProgram({"F.TXT"});
          } catch (const vorn::pc::ScriptExhausted&) {
          } catch (const vorn::pc::ProgramEnded&) {
          }
          std::printf("%-28s %4d frames  libvterm: %s\n", name.c_str(), platform.frames,
                      platform.libvtermDiffers.empty() ? "same" : platform.libvtermDiffers.c_str());
          failures += !platform.libvtermDiffers.empty();
        }
      }
    }
  }
  std::filesystem::current_path(previous);
  return failures == 0 ? 0 : 1;
}
