#include "term/renderer.h"

#include <algorithm>
#include <cstring>

#include "pc/character_width.h"
#include "term/move_planner.h"
#include "term/sequences.h"

namespace vorn::term {

namespace {

constexpr int kBlockMinLines = 3;  // a cursor of this many scan lines shows as a block
constexpr uint8_t kCursorLineMask = 0x1F;
constexpr int kMinTabRows = 3;  // rows whose last run starts at a column for a tab stop there to pay

// Full-screen scroll region (which also homes the cursor), default colours,
// cleared screen, and autowrap on: a glyph after the last column goes on at
// the next row's start.
const std::string kClearScreen = std::string(seq::kFullScrollRegion) + std::string(seq::kDefaultGraphics) +
                                 std::string(seq::kEraseScreen) + std::string(seq::kAutowrapOn);

// The attribute that a character which is not one column wide shows in,
// beside its stand-in: the cell's colours swapped, never blinking.
uint8_t standInAttr(uint8_t attr, bool blink) {
  const auto swapped = static_cast<uint8_t>((attr & 0x0F) << 4 | attr >> 4);
  return blink ? swapped & 0x7F : swapped;
}

// Where a row's last run of one style starts (the wallpaper right of a
// window: the cursor jumps there from the left one); 0 where it fills the
// row. The run's style is that of its last character; blanks go with any
// style they show in.
int lastRunStart(const uint32_t* looks, int cols, const StyleTable& styles) {
  int last = cols - 1;
  while (last > 0 && IsBlank(looks[last])) --last;
  const Style& style = styles.styleOf(looks[last]);
  int col = cols - 1;
  while (col > 0 && styles.showsInStyle(looks[col - 1], style)) --col;
  return col;
}

// The column where the most rows' last run starts, in at least kMinTabRows
// rows; -1 where none is.
int tabColumnOf(const std::vector<int>& runStarts, int cols) {
  std::vector<int> rowsStarting(static_cast<size_t>(cols), 0);
  for (const int col : runStarts) {
    if (col > 0) ++rowsStarting[static_cast<size_t>(col)];
  }
  const auto most = std::max_element(rowsStarting.begin(), rowsStarting.end());
  return *most >= kMinTabRows ? static_cast<int>(most - rowsStarting.begin()) : -1;
}

}  // namespace

// A character CP437 lacks: as itself where it takes one column, else as its
// stand-in in the stand-in's colours.
uint32_t Renderer::otherCharacterLook(char32_t character, uint8_t attr, bool blink) const {
  const bool standIn = kind_.utf8 && pc::WidthOf(character) != pc::CharacterWidth::One;
  return LookOfOtherCharacter(character, standIn ? standInAttr(attr, blink) : attr);
}

bool Renderer::pointerShown(const pc::MouseDriver& mouse) const {
  return pointerPlaced_ && mouse.installed && mouse.visible();
}

// Every terminal cell's look in terminal coordinates; beyond the part of the
// screen shown, the terminal's own blank. With `changedRowsOnly`, where the
// last frame had the same looks, viewport and pointer: only the cells that
// changed are made again.
void Renderer::buildWanted(const pc::Machine& machine, bool changedRowsOnly) {
  CellGrid& wanted = painter_.wanted();
  if (!changedRowsOnly) {
    wanted.assign(source_.size.rows, source_.size.cols, kOutsideCell);
    // A row of the terminal's own blanks is one run.
    lastRunStarts_.assign(static_cast<size_t>(wanted.rows), 0);
    tabColumn_.reset();
  }
  // The mouse pointer shows in its cell as the driver's masks make it.
  const pc::MouseDriver& mouse = machine.mouse;
  const bool pointer = pointerShown(mouse);
  const int pointerRow = mouse.y / pc::kCellPixels, pointerCol = mouse.x / pc::kCellPixels;
  for (int row = 0; row < viewport_.rows; ++row) {
    const int screenRow = viewport_.screenRow(row), colOffset = viewport_.colOffsetOf(row);
    const auto rowStart = static_cast<ptrdiff_t>(screenRow) * source_.modeColumns;
    if (changedRowsOnly && rowChanged_[static_cast<size_t>(screenRow)] == 0) continue;
    // The width is read once: the looks written could otherwise be it, for all the compiler knows.
    const int cols = viewport_.cols;
    int from = 0, to = cols;
    if (changedRowsOnly) {
      const CellRun& changed = changedCells_[static_cast<size_t>(screenRow)];
      from = std::max(0, changed.first - colOffset);
      to = std::min(cols, changed.end - colOffset);
      if (from >= to) continue;
    }
    const pc::Cell* cells = machine.video.cells.data() + rowStart + colOffset;
    uint32_t* looks = wanted.writeRow(row);
    for (int col = from; col < to; ++col) {
      const pc::Cell& cell = cells[col];
      looks[col] = cell.wide == 0 ? styles_.cellLook(static_cast<uint16_t>(cell.ch | cell.attr << 8))
                                  : otherCharacterLook(cell.wide, cell.attr, machine.adapter.blink);
    }
    const int col = pointerCol - colOffset;
    if (pointer && screenRow == pointerRow && col >= from && col < to) {
      const pc::Cell& cell = cells[col];
      const auto value =
          static_cast<uint16_t>(((cell.ch | cell.attr << 8) & mouse.screenMask) ^ mouse.cursorMask);
      // A character CP437 lacks stays where the pointer leaves the code as it was.
      looks[col] =
          cell.wide != 0 && (value & 0xFF) == cell.ch
              ? otherCharacterLook(cell.wide, static_cast<uint8_t>(value >> 8), machine.adapter.blink)
              : styles_.cellLook(value);
    }
    int& runStart = lastRunStarts_[static_cast<size_t>(row)];
    const int start = lastRunStart(looks, wanted.cols, styles_);
    if (start != runStart) tabColumn_.reset();
    runStart = start;
  }
}

void Renderer::repaint(std::string& out) {
  // Margins kept from before (a size change leaves them) go first.
  if (term_.marginsMode) out += seq::kMarginsModeOff;
  out += kClearScreen;
  term_ = Terminal{};
  term_.glyphs = GlyphOutput(kind_.utf8);
  term_.glyphs.reset(out);
  term_.cells.assign(source_.size.rows, source_.size.cols, kOutsideCell);
  term_.cursor = {0, 0};
  term_.styleKnown = true;
  term_.blankLook = kOutsideCell;
  term_.region = {0, source_.size.rows - 1};
  cursorShown_ = -1;
  cursorShape_ = -1;
  hideOwed_ = false;
}

void Renderer::placeCursor(std::string& out, const pc::Cursor& cursor) {
  const bool show = cursorTarget_.row >= 0 && !cursor.hidden();
  if (show) {
    painter_.moveTo(out, term_, cursorTarget_.row, cursorTarget_.col);
    const int lines = (cursor.endLine & kCursorLineMask) - (cursor.startLine & kCursorLineMask) + 1;
    const bool block = lines >= kBlockMinLines || lines <= 0;
    if (static_cast<int>(block) != cursorShape_) {
      out += CursorShapeSequence(kind_, block);
      cursorShape_ = block;
    }
  }
  if (show) {
    if (cursorShown_ != 1) out += seq::kShowCursor;
    cursorShown_ = 1;
    hideOwed_ = false;
  } else if (cursorShown_ == 1) {
    // The program hides the cursor while it draws and shows it again after:
    // the hide waits until the program goes idle, and a cursor shown again
    // by then costs no hide and show.
    hideOwed_ = true;
  } else if (cursorShown_ != 0) {
    out += seq::kHideCursor;
    cursorShown_ = 0;
    hideOwed_ = false;
  }
}

std::string Renderer::releaseHeld() {
  if (!hideOwed_) return {};
  hideOwed_ = false;
  cursorShown_ = 0;
  return std::string(seq::kHideCursor);
}

// The cells from the first to the last that differ between a row as it is
// and as it was, compared a block at a time first.
Renderer::CellRun Renderer::changedRun(const pc::Cell* now, const pc::Cell* before, size_t count) {
  constexpr size_t kBlock = 16;
  constexpr size_t kBlockBytes = kBlock * sizeof(pc::Cell);
  size_t first = 0;
  while (first + kBlock <= count && std::memcmp(now + first, before + first, kBlockBytes) == 0)
    first += kBlock;
  while (first < count && now[first] == before[first]) ++first;
  if (first == count) return {};
  size_t end = count;
  while (end - first > kBlock && std::memcmp(now + end - kBlock, before + end - kBlock, kBlockBytes) == 0)
    end -= kBlock;
  while (now[end - 1] == before[end - 1]) --end;
  return {static_cast<int>(first), static_cast<int>(end)};
}

// Brings the copy of the shown cells up to date and marks the rows whose cells
// changed; only rows written since the last look are compared. Whether any
// changed.
bool Renderer::takeChangedRows(const pc::VideoMemory& video, size_t shown) {
  const auto rowCells = static_cast<size_t>(std::clamp(video.columns, 1, pc::kMaxVideoColumns));
  const bool sameLayout = valid_ && source_.memory == video.cells.identity() &&
                          source_.modeColumns == static_cast<int>(rowCells) && source_.cells.size() == shown;
  const uint64_t seen = source_.writes;
  source_.memory = video.cells.identity();
  source_.writes = video.cells.writes();
  rowChanged_.assign(shown / rowCells, sameLayout ? 0 : 1);
  changedCells_.assign(rowChanged_.size(), {0, static_cast<int>(rowCells)});
  if (!sameLayout) {
    source_.cells.assign(video.cells.begin(), video.cells.begin() + static_cast<std::ptrdiff_t>(shown));
    return true;
  }
  // The cells are compared as the bytes they are.
  static_assert(sizeof(pc::Cell) == 6, "a cell is its code, attribute and character, nothing between");
  bool changed = false;
  for (size_t at = video.cells.nextWrittenSince(0, shown, seen); at < shown;) {
    const size_t row = at / rowCells;
    at = video.cells.nextWrittenSince((row + 1) * rowCells, shown, seen);
    const pc::Cell* from = video.cells.data() + row * rowCells;
    pc::Cell* to = source_.cells.data() + row * rowCells;
    const CellRun run = changedRun(from, to, rowCells);
    if (run.first == run.end) continue;
    std::copy_n(from + run.first, run.end - run.first, to + run.first);
    changedCells_[row] = run;
    rowChanged_[row] = 1;
    changed = true;
  }
  return changed;
}

std::string Renderer::render(const pc::Machine& machine, TerminalSize size) {
  SourceState now;
  now.modeRows = std::clamp(machine.video.rows, 1, pc::kMaxVideoRows);
  now.modeColumns = std::clamp(machine.video.columns, 1, pc::kMaxVideoColumns);
  const auto shown = static_cast<size_t>(now.modeRows) * static_cast<size_t>(now.modeColumns);
  now.blink = machine.adapter.blink;
  now.palette = machine.adapter.palette;
  now.cursorRow = machine.cursor.row;
  now.cursorCol = machine.cursor.col;
  now.cursorStart = machine.cursor.startLine;
  now.cursorEnd = machine.cursor.endLine;
  now.pointerShown = pointerShown(machine.mouse);
  now.pointerX = now.pointerShown ? machine.mouse.x : 0;
  now.pointerY = now.pointerShown ? machine.mouse.y : 0;
  now.screenMask = now.pointerShown ? machine.mouse.screenMask : 0;
  now.cursorMask = now.pointerShown ? machine.mouse.cursorMask : 0;
  now.box = OpenBox(machine.video);
  now.size = {std::max(size.rows, 1), std::max(size.cols, 1)};
  if (valid_ && now == source_ && source_.memory == machine.video.cells.identity() &&
      source_.writes == machine.video.cells.writes()) {
    sawChange_ = false;
    return {};
  }
  const bool cellsChanged = takeChangedRows(machine.video, shown);
  sawChange_ = !valid_ || now != source_ || cellsChanged;
  if (!sawChange_) return {};
  const SourceState before = source_;
  static_cast<SourceState&>(source_) = now;

  std::string out;
  const bool looksChanged = !valid_ || now.size != before.size || now.modeRows != before.modeRows ||
                            now.modeColumns != before.modeColumns || now.blink != before.blink ||
                            now.palette != before.palette;
  const bool pointerSame = now.pointerShown == before.pointerShown && now.pointerX == before.pointerX &&
                           now.pointerY == before.pointerY && now.screenMask == before.screenMask &&
                           now.cursorMask == before.cursorMask;
  const Viewport viewportBefore = viewport_;
  viewport_ = ViewportFor(viewport_, now.modeRows, machine.cursor, now.box, now.size, now.modeColumns);
  if (looksChanged) {
    styles_.rebuild(machine.adapter);
    repaint(out);
  }
  const bool wantedKept = !looksChanged && pointerSame && viewport_ == viewportBefore;
  buildWanted(machine, wantedKept);
  // The rows whose wanted cells were made again may differ from what the
  // terminal shows; all others are as the last frame left them.
  term_.cells.mark(painter_.wanted().marks());
  painter_.wanted().clearMarks();
  const std::optional<CellPosition> at =
      viewport_.terminalCellOf({machine.cursor.row - 1, machine.cursor.col - 1});
  cursorTarget_ = at ? CursorSpot{at->row, at->col} : CursorSpot{};
  painter_.startFrame(cursorTarget_);
  // The column is found again only where a row's last run starts elsewhere.
  if (!tabColumn_) tabColumn_ = tabColumnOf(lastRunStarts_, painter_.wanted().cols);
  painter_.setTabColumn(*tabColumn_);

  MovePlanner(painter_, term_, leftRightMargins_).moveWhatMoved(out);
  painter_.paintRows(out, term_, 0, painter_.wanted().rows - 1);
  placeCursor(out, machine.cursor);
  changedTabStops_ = changedTabStops_ || term_.tabStop != kTabStopsUnknown;
  valid_ = true;
  return out;
}

}  // namespace vorn::term
