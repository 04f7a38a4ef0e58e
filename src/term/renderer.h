#pragma once
// The renderer: brings the terminal from what it shows to what video memory
// holds, in few bytes.
//
// The cost model. What a frame costs is the bytes it sends: over ssh or a slow
// line every byte is time, and a terminal redraws what it is sent. So each
// way of drawing a frame is drawn on a copy of the terminal model (the cells
// it shows, its pen, cursor, scroll region and margins) and measured in bytes,
// up to and including the move that puts the cursor where the program wants
// it; the cheapest is sent. The CPU these trials take is held down by trying
// only what can pay:
// - Nothing is done when video memory, the cursor, the pointer, the palette
//   and the size are what the last frame was made from.
// - Only what changed is compared: the looks are made again only for the
//   cells of video memory that changed, and the model of the terminal marks
//   every row written (in the frame sent or in a trial, put back with it)
//   and every row whose wanted cells changed, so that each search and each
//   way of writing looks at the marked rows only, and in a row found to
//   differ at the columns from its first differing cell to its last.
// - A band scroll (scroll region, LF or RI, within left and right margins
//   where the terminal has DECSLRM) is tried only when at least 8 cells
//   differ and the scroll puts at least 8 right, at most twice a frame; with
//   the margins the terminal has, widened ones and the ones found, each with
//   the cells beside the band that show in the current style written before it.
// - A row's cells shift by ICH or DCH (up to 8 cells, putting at least 4
//   right), with the margins set so that the next shift in the window finds
//   them set. Where at least 3 rows shift alike (the window's view moving
//   sideways) their shifts go down the columns, the cursor stepping by LF:
//   the deletes at one edge, then the inserts at the other (one of them
//   within margins), or within margins at once by one column delete or
//   insert (DECDC, DECIC) over their rows, weighed against the scrolls and
//   row-by-row shifts.
// - A move is taken only when it and the repairs after it cost less than
//   writing the cells as they are; that writing is weighed only when the
//   move costs no less than its lower bound (a byte per changed character).
// - The cells are written in two orders, by style (each colour sent once)
//   and by row (stopped once it costs as much as the first); runs of blanks
//   are erased where the terminal erases in the current background, short
//   gaps of unchanged cells are rewritten rather than jumped over, and the
//   cursor takes the shortest of CR, LF, BS, HT, the relative moves, CHA,
//   VPA and CUP. One tab stop is kept (the terminal's own cleared) at the
//   column where most rows' last run of one style starts: the wallpaper right
//   of a window, which a scroll across the whole width leaves to be written
//   again in every row, is then a tab away from the left one.
// - A cursor the program hides while it draws stays until it goes idle, so a
//   cursor shown again by then costs no hide and show.
// The parts: the terminal model (terminal_model.h), the style table
// (style_table.h), the cell painter (cell_painter.h) and the move planner
// (move_planner.h); this class builds the wanted frame, repaints after a
// size or palette change and places the cursor.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "term/cell_painter.h"
#include "term/colors.h"
#include "term/cursor_motion.h"
#include "term/style_table.h"
#include "term/terminal_kind.h"
#include "term/terminal_model.h"
#include "term/viewport.h"

namespace vorn::term {

class Renderer {
 public:
  // `eraseFillsBackground`: the terminal erases in the current background
  // colour (most do; GNU screen by default does not), so runs of blanks may be erased.
  explicit Renderer(ColorDepth depth, bool eraseFillsBackground = true, TerminalKind kind = {})
      : kind_(kind), styles_(depth), painter_(styles_, eraseFillsBackground) {}
  // The painter holds the style table by reference.
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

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
  // The renderer has changed the terminal's tab stops: they are to be set
  // back on the way out.
  bool changedTabStops() const { return changedTabStops_; }

 private:
  // What the last frame was made from, to see at once that nothing changed:
  // the cells of video memory that the mode shows, and all else that shows.
  struct SourceState {
    int modeRows = 0;
    int modeColumns = 0;
    bool blink = false;
    std::array<uint8_t, 16> palette{};
    int cursorRow = 0, cursorCol = 0;
    uint8_t cursorStart = 0, cursorEnd = 0;
    bool pointerShown = false;
    int pointerX = 0, pointerY = 0;
    uint16_t screenMask = 0, cursorMask = 0;
    std::optional<pc::ScreenArea> box;
    TerminalSize size;
    bool operator==(const SourceState&) const = default;
  };
  struct Source : SourceState {
    std::vector<pc::Cell> cells;
    uint64_t memory = 0;  // the identity of the video memory they were copied from
    uint64_t writes = 0;  // its write count when they were last brought up to date
  };
  struct CellRun;
  static CellRun changedRun(const pc::Cell* now, const pc::Cell* before, size_t count);
  bool takeChangedRows(const pc::VideoMemory& video, size_t shown);
  uint32_t otherCharacterLook(char32_t character, uint8_t attr, bool blink) const;
  void buildWanted(const pc::Machine& machine, bool changedRowsOnly);
  bool pointerShown(const pc::MouseDriver& mouse) const;
  void repaint(std::string& out);
  void placeCursor(std::string& out, const pc::Cursor& cursor);

  TerminalKind kind_;
  bool leftRightMargins_ = false;
  bool pointerPlaced_ = false;
  bool valid_ = false;  // the terminal shows what the shown source describes
  // What the terminal shows was made from; its cells are brought up to date
  // row by row.
  Source source_;
  std::vector<uint8_t> rowChanged_;  // by row of video memory: its cells changed in this frame
  // By row of video memory changed in this frame, the cells first..end-1
  // from the first that changed to the last; the others are as they were.
  struct CellRun {
    int first = 0, end = 0;
  };
  std::vector<CellRun> changedCells_;
  std::vector<int> lastRunStarts_;  // by row of the wanted frame, where its last run of one style starts
  std::optional<int> tabColumn_;    // the column found from them for a tab stop, until one changes
  Viewport viewport_;
  StyleTable styles_;
  CellPainter painter_;  // holds the wanted frame
  Terminal term_;
  CursorSpot cursorTarget_;  // where the hardware cursor goes, {-1, -1} when hidden
  int cursorShown_ = -1;     // 1 shown, 0 hidden, -1 unknown
  bool sawChange_ = false;
  bool changedTabStops_ = false;
  bool hideOwed_ = false;  // the cursor was hidden since the last frame; the terminal still shows it
  int cursorShape_ = -1;   // 1 block, 0 underline, -1 not sent yet
};

}  // namespace vorn::term
