/*
 * Fills, frames, saves, restores and scrolls rectangles of character cells, and finds rows written
 * since a mark. Corners are 1-based and inclusive. Fills, saves and puts go through forShownCells,
 * which clips the box and hands each visible cell to a callback, while frames test cells one by
 * one in putChar. Buffers are laid out for the unclipped box, so a box hanging off the screen
 * still lines up with its buffer. Saving records the area in the shared savedAreas list, and
 * restoring with the same corners removes it.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "console/console_state.h"
#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/screen_cells.h"

namespace vorn::console {
namespace {

// ---------------------------------------------------------------- frames

struct FrameGlyphs {
  uint8_t horizontal, vertical, upperLeft, upperRight, lowerLeft, lowerRight;
};

// Styles 1-4: single, double, double horizontal with single vertical, and the reverse.
constexpr std::array<FrameGlyphs, 4> kFrameStyles = {{
    {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
    {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
    {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},
    {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},
}};

// Any other style value draws the whole outline with that character.
FrameGlyphs frameGlyphs(int style) {
  const int value = style & kByteMask;
  if (value >= 1 && value <= static_cast<int>(kFrameStyles.size())) return kFrameStyles[value - 1];
  const auto ch = static_cast<uint8_t>(value);
  return {ch, ch, ch, ch, ch, ch};
}

// Positions off the screen are skipped, so a frame hanging over the edge shows just its visible
// part.
void putChar(int row, int col, uint8_t ch, int attr) {
  if (pc::Cell* cell = ScreenCell(row, col)) WriteChar(*cell, ch, attr);
}

// One frame edge: a corner, the horizontals, the other corner.
void drawEdge(int row, int ulCol, int lrCol, uint8_t left, uint8_t horizontal, uint8_t right, int attr) {
  putChar(row, ulCol, left, attr);
  for (int col = ulCol + 1; col < lrCol; ++col) putChar(row, col, horizontal, attr);
  // Written last, so in a box one column wide this corner replaces the left one.
  putChar(row, lrCol, right, attr);
}

// ---------------------------------------------------------------- scrolls

// A box cut to the screen, so that a scroll moves only cells that exist.
struct ClippedBox {
  int top, left, bottom, right;
  bool empty() const { return bottom < top || right < left; }
  int height() const { return bottom - top + 1; }
  int width() const { return right - left + 1; }
};

// A box wholly off the screen comes out with crossed bounds, which empty() reports, so callers
// test that first. With 80 columns, columns 70 to 90 become 70 to 80 and width() gives 11.
ClippedBox clipToScreen(const pc::VideoMemory& video, int ulRow, int ulCol, int lrRow, int lrCol) {
  return {std::max(ulRow, 1), std::max(ulCol, 1), std::min(lrRow, video.rows),
          std::min(lrCol, video.columns)};
}

void blankCells(pc::Cell* first, int count) {
  for (pc::Cell* cell = first; cell != first + count; ++cell) WriteChar(*cell, kBlankChar, kKeepAttr);
}

// The box's cells in one row, as consecutive cells: to be written, or read.
pc::Cell* boxRow(pc::VideoMemory& video, const ClippedBox& box, int row) {
  return video.rowCells(row, box.left, box.width());
}
const pc::Cell* boxRow(const pc::VideoMemory& video, const ClippedBox& box, int row) {
  return &video.at(row, box.left);
}

// Calls visit(cell, i, j) for each cell of the box that the screen shows, i
// and j its row and column counted from the box's top-left corner; the cells
// are written unless `video` is const.
template <typename Memory, typename Visit>
void forShownCells(Memory& video, int ulRow, int ulCol, int lrRow, int lrCol, Visit visit) {
  const ClippedBox box = clipToScreen(video, ulRow, ulCol, lrRow, lrCol);
  if (box.empty()) return;
  for (int row = box.top; row <= box.bottom; ++row) {
    auto* cells = boxRow(video, box, row);
    // Offsets count from the corner passed in, not the clipped one: with ulRow -1, screen row 1 is
    // visited with i equal to 2.
    for (int col = box.left; col <= box.right; ++col) visit(cells[col - box.left], row - ulRow, col - ulCol);
  }
}

// Offset of the cell in row i, column j of a buffer with `stride` cells a row.
ptrdiff_t bufferIndex(int i, int j, int stride) { return ptrdiff_t{i} * stride + j; }

// ---------------------------------------------------------------- saved areas
// An area saved again counts once, so saves that are never put back (the
// engine's copy of the whole screen, made at every redraw) do not pile up.

void noteSaved(const pc::ScreenArea& area) {
  std::vector<pc::ScreenArea>& saved = ScreenMemory().savedAreas;
  // Dropping the equal entry first moves a repeated area to the end, keeping the list ordered by
  // latest save.
  std::erase(saved, area);
  saved.push_back(area);
}

void notePutBack(const pc::ScreenArea& area) {
  std::vector<pc::ScreenArea>& saved = ScreenMemory().savedAreas;
  const auto latest = std::find(saved.rbegin(), saved.rend(), area);
  // base() of a reverse iterator points one element further on, so stepping once more first lands
  // on the element found.
  if (latest != saved.rend()) saved.erase(std::next(latest).base());
}

}  // namespace

// ---------------------------------------------------------------- fills

void ClearBox(int ulRow, int ulCol, int lrRow, int lrCol, int attr) {
  const int a = attr & kByteMask;
  forShownCells(ScreenMemory(), ulRow, ulCol, lrRow, lrCol,
                [a](pc::Cell& cell, int, int) { WriteChar(cell, kBlankChar, a); });
}

void SetBoxColor(int ulRow, int ulCol, int lrRow, int lrCol, int attr) {
  HideMouse();
  const auto a = static_cast<uint8_t>(attr);
  forShownCells(ScreenMemory(), ulRow, ulCol, lrRow, lrCol, [a](pc::Cell& cell, int, int) { cell.attr = a; });
  ShowMouse();
}

void DrawFrame(int ulRow, int ulCol, int lrRow, int lrCol, int style, int attr) {
  const FrameGlyphs g = frameGlyphs(style);
  const int a = attr & kByteMask;
  drawEdge(ulRow, ulCol, lrCol, g.upperLeft, g.horizontal, g.upperRight, a);
  for (int row = ulRow + 1; row < lrRow; ++row) {
    putChar(row, ulCol, g.vertical, a);
    putChar(row, lrCol, g.vertical, a);
  }
  drawEdge(lrRow, ulCol, lrCol, g.lowerLeft, g.horizontal, g.lowerRight, a);
}

// ---------------------------------------------------------------- saved cells

namespace {

// These overloads let the templates below serve two buffer types: CellValue packs character and
// attribute into 16 bits, while pc::Cell keeps the whole cell.
pc::Cell cellOfSaved(CellValue value) { return FromCellValue(value); }
pc::Cell cellOfSaved(const pc::Cell& cell) { return cell; }
void saveCell(const pc::Cell& cell, CellValue& saved) { saved = ToCellValue(cell); }
void saveCell(const pc::Cell& cell, pc::Cell& saved) { saved = cell; }

// The buffer needs room for the whole unclipped box, though entries for cells off the screen stay
// unwritten. On 80 columns, a box over columns 79 to 82 has width 4: its second row starts at
// entry 4, and entries 2 and 3 are not touched.
template <typename Saved>
void saveBox(int ulRow, int ulCol, int lrRow, int lrCol, Saved* buffer) {
  noteSaved({ulRow, ulCol, lrRow, lrCol});
  HideMouse();
  const int width = lrCol - ulCol + 1;
  forShownCells(
      std::as_const(ScreenMemory()), ulRow, ulCol, lrRow, lrCol,
      [=](const pc::Cell& cell, int i, int j) { saveCell(cell, buffer[bufferIndex(i, j, width)]); });
  ShowMouse();
}

// The stride is the buffer's row length, not the box's, so a box can be filled from part of a
// wider buffer. savedAreas is left alone here.
template <typename Saved>
void putBox(int ulRow, int ulCol, int lrRow, int lrCol, int stride, const Saved* buffer) {
  HideMouse();
  forShownCells(ScreenMemory(), ulRow, ulCol, lrRow, lrCol,
                [=](pc::Cell& cell, int i, int j) { cell = cellOfSaved(buffer[bufferIndex(i, j, stride)]); });
  ShowMouse();
}

// Needs the corners given to saveBox: they set the buffer's row length and identify the entry to
// remove from savedAreas.
template <typename Saved>
void restoreBox(int ulRow, int ulCol, int lrRow, int lrCol, const Saved* buffer) {
  const int width = lrCol - ulCol + 1;
  putBox(ulRow, ulCol, lrRow, lrCol, width, buffer);
  notePutBack({ulRow, ulCol, lrRow, lrCol});
}

}  // namespace

void SaveBox(int ulRow, int ulCol, int lrRow, int lrCol, CellValue* buffer) {
  saveBox(ulRow, ulCol, lrRow, lrCol, buffer);
}

void RestoreBox(int ulRow, int ulCol, int lrRow, int lrCol, const CellValue* buffer) {
  restoreBox(ulRow, ulCol, lrRow, lrCol, buffer);
}

void PutBox(int ulRow, int ulCol, int lrRow, int lrCol, int stride, const CellValue* buffer) {
  putBox(ulRow, ulCol, lrRow, lrCol, stride, buffer);
}

void SaveBox(int ulRow, int ulCol, int lrRow, int lrCol, pc::Cell* buffer) {
  saveBox(ulRow, ulCol, lrRow, lrCol, buffer);
}

void RestoreBox(int ulRow, int ulCol, int lrRow, int lrCol, const pc::Cell* buffer) {
  restoreBox(ulRow, ulCol, lrRow, lrCol, buffer);
}

void PutBox(int ulRow, int ulCol, int lrRow, int lrCol, int stride, const pc::Cell* buffer) {
  putBox(ulRow, ulCol, lrRow, lrCol, stride, buffer);
}

// Uses the buffer layout of saveBox, but records no saved area and does not hide the mouse.
void ReadBox(int ulRow, int ulCol, int lrRow, int lrCol, pc::Cell* buffer) {
  const pc::VideoMemory& video = ScreenMemory();
  const ClippedBox box = clipToScreen(video, ulRow, ulCol, lrRow, lrCol);
  if (box.empty()) return;
  const int width = lrCol - ulCol + 1;
  for (int row = box.top; row <= box.bottom; ++row) {
    // Starts past the entries cut off on the left: with ulCol -1 and box.left 1, a row begins at
    // its entry 2.
    std::copy_n(boxRow(video, box, row), box.width(),
                buffer + bufferIndex(row - ulRow, box.left - ulCol, width));
  }
}

ScreenWriteMark MarkScreenWrites() {
  const pc::VideoMemory& video = ScreenMemory();
  return {video.cells.identity(), video.cells.writes(), video.columns};
}

// Returns the first row from fromRow on with a cell written after the mark in the given columns,
// or lrRow + 1 when there is none. Passing the returned row plus 1 as the next fromRow walks the
// changed rows.
int NextRowWrittenSince(int fromRow, int ulCol, int lrRow, int lrCol, const ScreenWriteMark& mark) {
  const pc::VideoMemory& video = ScreenMemory();
  const ClippedBox box = clipToScreen(video, fromRow, ulCol, lrRow, lrCol);
  if (box.empty()) return lrRow + 1;
  // Write counts from other memory, or from rows of another length, cannot be compared, so the
  // first visible row is reported.
  if (mark.memory != video.cells.identity() || mark.columns != video.columns) return box.top;
  const auto width = static_cast<size_t>(box.width());
  const size_t end = video.indexOf(box.bottom, box.right) + 1;
  // The written cells are found in one pass; a row they fall in counts when
  // some of them lie in the box's columns.
  for (size_t at = video.indexOf(box.top, box.left);;) {
    at = video.cells.nextWrittenSince(at, end, mark.writes);
    if (at >= end) return lrRow + 1;
    // From 0-based cell index to 1-based row: with 80 columns, cell 165 gives 165 / 80 + 1 = 3.
    const int row = static_cast<int>(at / static_cast<size_t>(video.columns)) + 1;
    // The scan runs through memory without regard to columns, so the cell found may lie beside the
    // box; the row's own part is tested separately.
    if (video.cells.writtenSince(video.indexOf(row, box.left), width, mark.writes)) return row;
    if (row >= box.bottom) return lrRow + 1;
    at = video.indexOf(row + 1, box.left);
  }
}

int BoxCellCount(int ulRow, int ulCol, int lrRow, int lrCol) {
  return (lrRow - ulRow + 1) * (lrCol - ulCol + 1);
}

// ---------------------------------------------------------------- scrolls
// There is one display page, so the page argument names it whatever its value.
// Vacated cells get a blank character and keep their attributes.

void ScrollUp(int ulRow, int ulCol, int lrRow, int lrCol, int count, int /*page*/) {
  pc::VideoMemory& video = ScreenMemory();
  const ClippedBox box = clipToScreen(video, ulRow, ulCol, lrRow, lrCol);
  if (box.empty()) return;
  // Only the low byte of count is used, so 256 scrolls nothing; a count past the height is cut to
  // it, which blanks the whole box.
  const int n = std::min(count & kByteMask, box.height());
  if (n == 0) return;
  const int width = box.width();
  // Top to bottom, so a source row is read before it is overwritten. In rows 5 to 10 with n 2,
  // rows 5 to 8 take rows 7 to 10, then 9 and 10 are blanked.
  for (int row = box.top; row <= box.bottom - n; ++row) {
    const pc::Cell* from = boxRow(std::as_const(video), box, row + n);
    std::copy(from, from + width, boxRow(video, box, row));
  }
  for (int row = box.bottom - n + 1; row <= box.bottom; ++row) blankCells(boxRow(video, box, row), width);
}

void ScrollDown(int ulRow, int ulCol, int lrRow, int lrCol, int count, int /*page*/) {
  pc::VideoMemory& video = ScreenMemory();
  const ClippedBox box = clipToScreen(video, ulRow, ulCol, lrRow, lrCol);
  if (box.empty()) return;
  const int n = std::min(count & kByteMask, box.height());
  if (n == 0) return;
  const int width = box.width();
  // Bottom to top, because the source rows lie above their targets; the other order would copy
  // rows already replaced.
  for (int row = box.bottom; row >= box.top + n; --row) {
    const pc::Cell* from = boxRow(std::as_const(video), box, row - n);
    std::copy(from, from + width, boxRow(video, box, row));
  }
  for (int row = box.top; row < box.top + n; ++row) blankCells(boxRow(video, box, row), width);
}

void ScrollLeft(int ulRow, int ulCol, int lrRow, int lrCol, int count, int /*page*/) {
  pc::VideoMemory& video = ScreenMemory();
  const ClippedBox box = clipToScreen(video, ulRow, ulCol, lrRow, lrCol);
  if (box.empty()) return;
  const int n = std::min(count & kByteMask, box.width());
  if (n == 0) return;
  const int kept = box.width() - n;
  for (int row = box.top; row <= box.bottom; ++row) {
    pc::Cell* cells = boxRow(video, box, row);
    std::copy(cells + n, cells + n + kept, cells);
    blankCells(cells + kept, n);
  }
}

void ScrollRight(int ulRow, int ulCol, int lrRow, int lrCol, int count, int /*page*/) {
  pc::VideoMemory& video = ScreenMemory();
  const ClippedBox box = clipToScreen(video, ulRow, ulCol, lrRow, lrCol);
  if (box.empty()) return;
  const int n = std::min(count & kByteMask, box.width());
  if (n == 0) return;
  const int kept = box.width() - n;
  for (int row = box.top; row <= box.bottom; ++row) {
    pc::Cell* cells = boxRow(video, box, row);
    // The target overlaps the source further right, so copying starts from the last cell; a
    // forward copy would read overwritten cells.
    std::copy_backward(cells, cells + kept, cells + kept + n);
    blankCells(cells, n);
  }
}

}  // namespace vorn::console
