#pragma once
// The renderer: brings the terminal from what it shows to what video memory
// holds with few bytes. It lets the terminal move what only moved (scroll
// regions, insert and delete character), then writes the cells that still
// differ.

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "term/cell_grid.h"
#include "term/colors.h"
#include "term/cursor_motion.h"
#include "term/glyph_output.h"
#include "term/screen_moves.h"
#include "term/terminal_kind.h"
#include "term/viewport.h"

namespace vorn::term {

class Renderer {
 public:
  // `eraseFillsBackground`: the terminal erases in the current background
  // colour (most do; GNU screen by default does not), so runs of blanks may be erased.
  explicit Renderer(ColorDepth depth, bool eraseFillsBackground = true, TerminalKind kind = {})
      : depth_(depth), eraseFillsBackground_(eraseFillsBackground), kind_(kind) {}

  // The bytes that make the terminal show the machine's screen; empty when
  // nothing changed since the last call.
  std::string render(const pc::Machine& machine, TerminalSize size);
  // The next render repaints everything (after a size change or a resume).
  void invalidate() { valid_ = false; }
  // Whether the mouse pointer may be drawn at all: the terminal has reported
  // where it is, and no key was typed since it last moved.
  void placePointer(bool placed) { pointerPlaced_ = placed; }
  // A cursor the program hid stays on the terminal until the program goes
  // idle (it is mostly shown again by then): the bytes that hide it, empty
  // when nothing waits. Called before sleeping for input.
  std::string releaseHeld();
  // The last render found the screen or the cursor changed, even where it
  // wrote nothing yet.
  bool sawChange() const { return sawChange_; }
  const Viewport& viewport() const { return viewport_; }
  // The terminal answered that it has left and right margins (DECLRMM), so
  // scrolls and inserts may keep to the columns that moved.
  void setLeftRightMargins(bool on) { leftRightMargins_ = on; }

 private:
  // How an attribute shows: SGR parameters of its colours (as numbers in
  // `colors_`, 0 for the terminal's own colour) and its flags.
  struct Style {
    uint16_t fg = 0, bg = 0;
    bool bold = false, underline = false, blink = false, reverse = false;
    friend bool operator==(const Style&, const Style&) = default;
  };
  // Video memory's cells, compared as the bytes they are.
  struct SourceCells {
    std::array<pc::Cell, pc::kScreenColumns * pc::kMaxScreenRows> cells{};
    bool operator==(const SourceCells& other) const {
      static_assert(sizeof(pc::Cell) == 6, "a cell is its code, attribute and character, nothing between");
      return std::memcmp(cells.data(), other.cells.data(), sizeof cells) == 0;
    }
  };
  // What the last frame was made from, to see at once that nothing changed.
  struct Source {
    SourceCells cells;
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
  // What the renderer knows of the terminal. A copy is drawn on to measure
  // one way of drawing against another.
  // The terminal's current SGR state.
  struct Pen {
    Style style;
    bool styleKnown = false;
    uint32_t blankLook = kUnknownCell;  // the blank an erase leaves in the current style
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  struct Terminal : Pen {
    CellGrid cells;
    CursorSpot cursor;
    ScrollRegion region;       // with the left and right margins, kept from frame to frame
    bool marginsMode = false;  // DECLRMM is on
    GlyphOutput glyphs{true};  // the character set the terminal is on
    friend bool operator==(const Terminal&, const Terminal&) = default;
  };
  // A way of writing the whole screen weighed in this frame: the terminal
  // before and after it, and its bytes.
  struct PaintedScreen {
    Terminal before;
    std::string bytes;
    Terminal after;
  };
  // Whether a row's cells, as they were, write any in a style.
  struct InStyleRow {
    bool known = false;
    Style style;
    std::vector<uint32_t> cells;
    bool writes = false;
  };
  // One way of drawing being weighed: the terminal it leaves and its bytes.
  struct Trial {
    Terminal terminal;
    std::string bytes;
  };

  void rebuildStyles(const pc::VideoAdapter& adapter);
  uint32_t cellLook(uint16_t value) const;
  uint32_t otherCharacterLook(char32_t character, uint8_t attr, bool blink) const;
  const Style& styleOf(uint32_t look) const;
  bool showsInStyle(uint32_t look, const Style& style) const;
  uint32_t eraseFill(const Terminal& t) const;
  void buildWanted(const pc::Machine& machine);
  bool pointerShown(const pc::MouseDriver& mouse) const;
  void repaint(std::string& out);

  void moveTo(std::string& out, Terminal& t, int row, int col) const;
  bool narrowMargins(const Terminal& t) const;
  void setMargins(std::string& out, Terminal& t, int left, int right) const;
  void switchStyle(std::string& out, Pen& t, uint32_t look, bool mayReverse = true) const;
  uint16_t colorNumber(const std::string& parameters);
  std::string StyleChange(const Pen& t, const Style& style) const;
  bool swapsColors() const;
  void paintInStyle(std::string& out, Terminal& t, int first, int last, bool untilOther,
                    int firstCol = 0) const;
  bool blankGoesWithOther(const Terminal& t, int row, int col) const;
  bool writesInStyle(const Terminal& t, int row);
  void paintByStyle(std::string& out, Terminal& t, int first, int last) const;
  bool paintByRow(std::string& out, Terminal& t, int first, int last, size_t limit) const;
  void paintRows(std::string& out, Terminal& t, int first, int last);
  size_t leastPaintCost(const Terminal& t, int first, int last) const;
  bool beatsWriting(size_t cost, int first, int last);
  size_t finishCost(const Terminal& t) const;
  void moveBand(std::string& out, Terminal& t, const VerticalMove& move) const;
  void shiftRow(std::string& out, Terminal& t, int row, const RowShift& shift) const;
  void paintBesideBand(std::string& out, Terminal& t, const VerticalMove& move) const;
  bool tryVerticalMove(std::string& out);
  std::vector<RowShift> rowShiftsToTry(const RowShift& found, int row) const;
  void tryRowShift(std::string& out, int row);
  void placeCursor(std::string& out, const pc::Cursor& cursor);

  ColorDepth depth_;
  bool eraseFillsBackground_;
  TerminalKind kind_;
  bool leftRightMargins_ = false;
  bool pointerPlaced_ = false;
  bool valid_ = false;  // the terminal shows what the shown source describes
  // What the last frame was made from, and what this one is made from: they
  // change places when a frame is drawn, so that neither is copied.
  std::array<Source, 2> sources_;
  int shownSource_ = 0;
  const Source& source() const { return sources_[static_cast<size_t>(shownSource_)]; }
  Source& nextSource() { return sources_[static_cast<size_t>(1 - shownSource_)]; }
  Viewport viewport_;
  std::vector<std::string> colors_{""};   // SGR parameters of each colour a style names, once each
  std::array<Style, 256> styles_;         // per attribute, for the current palette and blink
  std::array<Style, 256> reversed_;       // the same with the colours swapped under reverse video
  std::array<uint8_t, 256> blankAttr_{};  // per attribute, the first one whose blank looks the same
  CellGrid wanted_;                       // per terminal cell, the look it should have
  Terminal term_;
  std::array<PaintedScreen, 4> paintedScreens_;  // this frame's latest, by turns
  size_t paintedCount_ = 0, paintedNext_ = 0;
  std::array<Trial, 2> paintTrials_;     // the ways paintRows weighs
  std::vector<InStyleRow> inStyleRows_;  // this frame's, by row
  CursorSpot cursorTarget_;              // where the hardware cursor goes, {-1, -1} when hidden
  int cursorShown_ = -1;                 // 1 shown, 0 hidden, -1 unknown
  bool sawChange_ = false;
  bool hideOwed_ = false;  // the cursor was hidden since the last frame; the terminal still shows it
  int cursorShape_ = -1;   // 1 block, 0 underline, -1 not sent yet
};

}  // namespace vorn::term
