#pragma once
// The renderer: brings the terminal from what it shows to what video memory
// holds, writing only the cells that changed.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "term/colors.h"
#include "term/glyph_output.h"
#include "term/terminal_kind.h"
#include "term/viewport.h"

namespace vorn::term {

class Renderer {
 public:
  // `eraseFillsBackground`: the terminal erases in the current background
  // colour (most do; GNU screen by default does not), so runs of blanks may be erased.
  explicit Renderer(ColorDepth depth, bool eraseFillsBackground = true, TerminalKind kind = {})
      : depth_(depth), eraseFillsBackground_(eraseFillsBackground), kind_(kind), glyphs_(kind.utf8) {}

  // The bytes that make the terminal show the machine's screen; empty when
  // nothing changed since the last call.
  std::string render(const pc::Machine& machine, TerminalSize size);
  // The next render repaints everything (after a size change or a resume).
  void invalidate() { valid_ = false; }
  // Whether the mouse pointer may be drawn at all: the terminal has reported
  // where it is, and no key was typed since it last moved.
  void placePointer(bool placed) { pointerPlaced_ = placed; }
  const Viewport& viewport() const { return viewport_; }

 private:
  // How an attribute shows: SGR parameters of its colours and its flags.
  struct Style {
    std::string fg, bg;
    bool bold = false, underline = false, blink = false, reverse = false;
    friend bool operator==(const Style&, const Style&) = default;
  };
  // What the last frame was made from, to see at once that nothing changed.
  struct Source {
    std::array<pc::Cell, pc::kScreenColumns * pc::kMaxScreenRows> cells{};
    int modeRows = 0;
    bool blink = false;
    std::array<uint8_t, 16> palette{};
    int cursorRow = 0, cursorCol = 0;
    uint8_t cursorStart = 0, cursorEnd = 0;
    bool pointerShown = false;
    int pointerX = 0, pointerY = 0;
    uint16_t screenMask = 0, cursorMask = 0;
    std::optional<pc::ScreenArea> box;
    TerminalSize size;
    bool operator==(const Source&) const = default;
  };

  void rebuildStyles(const pc::VideoAdapter& adapter);
  void repaint(std::string& out, const pc::Machine& machine);
  void moveTo(std::string& out, int row, int col);
  void switchStyle(std::string& out, const Style& style);
  void placeCursor(std::string& out, const pc::Cursor& cursor);
  bool pointerShown(const pc::MouseDriver& mouse) const;
  uint16_t shownValue(const pc::Machine& machine, int screenRow, int screenCol) const;
  int blankRun(const pc::Machine& machine, int row, int col, uint16_t want) const;
  void forgetMovedRows(const Viewport& before);

  ColorDepth depth_;
  bool eraseFillsBackground_;
  TerminalKind kind_;
  GlyphOutput glyphs_;
  bool valid_ = false;  // the terminal shows what `source_` describes
  bool pointerPlaced_ = false;
  Source source_;
  Viewport viewport_;
  std::array<Style, 256> styles_;  // per attribute, for the current palette and blink
  std::vector<uint32_t> shown_;    // per terminal cell: character | attribute << 8
  Style style_;                    // the terminal's current SGR state
  bool styleKnown_ = false;
  int row_ = -1, col_ = -1;  // the terminal's cursor, -1 when unknown
  int cursorShown_ = -1;     // 1 shown, 0 hidden, -1 unknown
  int cursorShape_ = -1;     // 1 block, 0 underline, -1 not sent yet
};

}  // namespace vorn::term
