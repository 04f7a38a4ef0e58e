// Block marking with Shift and the cursor keys (the mouse starts it too), its
// highlight, and the block pre-processing that ends a marking with a capture,
// a delete or a cancel, captures the line for Ctrl-Y and pastes on Shift-Ins.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/strings.h"
#include "editor/engine.h"
#include "pc/keyboard.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr char kCtrlY = 25;
constexpr char kCtrlV = 22;

// The keypad digits that Shift gives with Num Lock off, as the cursor keys they
// stand for: 1 End, 2 Down, 3 PgDn, 4 Left, 6 Right, 7 Home, 8 Up, 9 PgUp.
uint8_t keypadCursorScan(char digit) {
  switch (digit) {
    case '1':
      return pc::kScanEnd;
    case '2':
      return pc::kScanDown;
    case '3':
      return pc::kScanPgDn;
    case '4':
      return pc::kScanLeft;
    case '6':
      return pc::kScanRight;
    case '7':
      return pc::kScanHome;
    case '8':
      return pc::kScanUp;
    case '9':
      return pc::kScanPgUp;
    default:
      return 0;
  }
}

bool isMovementScan(uint8_t scan) {
  constexpr std::array<uint8_t, 10> kMovementScans = {
      pc::kScanCtrlLeft, pc::kScanCtrlRight, pc::kScanEnd,  pc::kScanDown, pc::kScanPgDn,
      pc::kScanLeft,     pc::kScanRight,     pc::kScanHome, pc::kScanUp,   pc::kScanPgUp,
  };
  for (const uint8_t s : kMovementScans) {
    if (s == scan) return true;
  }
  return false;
}

bool isForwardScan(uint8_t scan) {
  return scan == pc::kScanRight || scan == pc::kScanEnd || scan == pc::kScanDown || scan == pc::kScanPgDn ||
         scan == pc::kScanCtrlRight;
}

bool isExtended(const std::string& k, uint8_t scan) { return k == ExtendedKey(scan); }

}  // namespace

void Engine::setMarkAnchor() {
  const EditState& s = st();
  marking.AnchorLine = s.CurLine;
  marking.AnchorCol = s.CurCol;
  marking.AnchorTopLine = s.TopLine;
  marking.AnchorLeftCol = s.LeftCol;
}

void Engine::startMarking() {
  marking.MarkActive = true;
  marking.FirstMovePending = true;
  st().HighlightShown = -1;
  marking.shown.valid = false;
  // Until the first movement the block is the anchor's own cell.
  marking.MarkTop = marking.MarkBottom = marking.AnchorLine;
  marking.MarkLeft = marking.MarkRight = marking.AnchorCol;
}

void Engine::computeMarkBounds() {
  const EditState& s = st();
  MarkingState& m = marking;
  m.MarkTop = SmallerInt(s.CurLine, m.AnchorLine);
  m.MarkBottom = LargerInt(s.CurLine, m.AnchorLine);
  if (m.MarkColumnMode || m.MarkTop == m.MarkBottom) {
    // Right of the anchor the block ends just before the cursor; at or left of
    // it, it takes the anchor column in: never less than one column.
    m.MarkLeft = SmallerInt(s.CurCol, m.AnchorCol);
    m.MarkRight = LargerInt(s.CurCol - 1, m.AnchorCol);
  } else if (m.AnchorLine > m.MarkTop) {
    m.MarkLeft = s.CurCol;
    m.MarkRight = m.AnchorCol;
  } else {
    m.MarkLeft = m.AnchorCol;
    m.MarkRight = s.CurCol - 1;  // 0 in column 1: nothing of the last line
  }
}

Engine::ColumnSpan Engine::markedColumns(int line) const {
  const MarkingState& m = marking;
  constexpr int kFirst = std::numeric_limits<int>::min(), kLast = std::numeric_limits<int>::max();
  if (line < m.MarkTop || line > m.MarkBottom) return {kLast, kFirst};
  if (m.MarkColumnMode || m.MarkTop == m.MarkBottom) return {m.MarkLeft, m.MarkRight};
  if (line == m.MarkTop) return {m.MarkLeft, kLast};
  if (line == m.MarkBottom) return {kFirst, m.MarkRight};
  return {kFirst, kLast};
}

bool Engine::inMarkedBlock(int line, int col) const {
  const ColumnSpan span = markedColumns(line);
  return col >= span.first && col <= span.last;
}

ShownHighlight::Span Engine::markedWindowColumns(int line) const {
  const int cols = st_->WinCols, leftCol = st_->LeftCol;
  const ColumnSpan marked = markedColumns(line);
  if (marked.first > marked.last) return {cols, cols};
  const int from = static_cast<int>(std::clamp<int64_t>(int64_t{marked.first} - leftCol, 0, cols));
  return {from, static_cast<int>(std::clamp<int64_t>(int64_t{marked.last} - leftCol + 1, from, cols))};
}

void Engine::paintHighlightRow(int screenRow, ShownHighlight::Span span,
                               const ShownHighlight::Layout& layout) {
  std::vector<pc::Cell>& cells = marking.shown.row;
  cells.resize(static_cast<size_t>(layout.cols));
  ReadBox(screenRow, layout.left, screenRow, layout.left + layout.cols - 1, cells.data());
  const std::array<std::array<int, 3>, 3> parts = {{{0, span.from, layout.plain},
                                                    {span.from, span.to, layout.tagged},
                                                    {span.to, layout.cols, layout.plain}}};
  for (const auto& [first, end, goal] : parts) {
    // Runs of cells whose attribute is not yet the one they want.
    int j = first;
    while (j < end) {
      while (j < end && cells[static_cast<size_t>(j)].attr == goal) ++j;
      const int runStart = j;
      while (j < end && cells[static_cast<size_t>(j)].attr != goal) ++j;
      if (j > runStart) SetBoxColor(screenRow, layout.left + runStart, screenRow, layout.left + j - 1, goal);
    }
  }
}

void Engine::repaintSpanChange(int screenRow, ShownHighlight::Span was, ShownHighlight::Span now,
                               const ShownHighlight::Layout& layout) {
  if (layout.tagged == layout.plain) return;
  auto paint = [&](int from, int to, int attr) {
    if (from < to) SetBoxColor(screenRow, layout.left + from, screenRow, layout.left + to - 1, attr);
  };
  // The columns one span holds and the other lacks: left of it and right of it.
  paint(now.from, std::min(now.to, was.from), layout.tagged);
  paint(std::max(now.from, was.to), now.to, layout.tagged);
  paint(was.from, std::min(was.to, now.from), layout.plain);
  paint(std::max(was.from, now.to), was.to, layout.plain);
}

// The highlight update of the pass. Only the cells whose attribute is not yet the one the
// block gives them are repainted: the cells that entered or left the block,
// and any that a scroll or a redraw of the text left behind. Rows that no one
// wrote since the last update and whose marked columns stay are as it left them.
void Engine::updateHighlight() {
  EditState& s = st();
  if (marking.FirstMovePending) {
    marking.MarkColumnMode = s.CurLine == marking.AnchorLine;
    marking.FirstMovePending = false;
  }
  computeMarkBounds();

  ShownHighlight& shown = marking.shown;
  const int rows = SmallerInt(s.WinRows, text().capacity() - s.TopLine + 1);
  if (rows <= 0 || s.WinCols <= 0) {
    shown.valid = false;
    return;
  }
  const ShownHighlight::Layout layout{.top = s.WinTop,
                                      .left = s.WinLeft,
                                      .rows = rows,
                                      .cols = s.WinCols,
                                      .topLine = s.TopLine,
                                      .leftCol = s.LeftCol,
                                      .tagged = colors.TaggedItem,
                                      .plain = s.TextColor & 0xFF};
  const bool sameLayout = shown.valid && shown.layout == layout;
  shown.spans.resize(static_cast<size_t>(rows));
  // The rows written since the last update, found before this one writes any.
  const int bottom = s.WinTop + rows - 1, right = s.WinLeft + s.WinCols - 1;
  shown.written.assign(static_cast<size_t>(rows), !sameLayout);
  if (sameLayout) {
    for (int r = NextRowWrittenSince(s.WinTop, s.WinLeft, bottom, right, shown.painted); r <= bottom;
         r = NextRowWrittenSince(r + 1, s.WinLeft, bottom, right, shown.painted))
      shown.written[static_cast<size_t>(r - s.WinTop)] = true;
  }
  HideMouse();
  for (int i = 0; i < rows; ++i) {
    // The row's window columns in the block; those before and after it are plain.
    const ShownHighlight::Span span = markedWindowColumns(s.TopLine + i);
    ShownHighlight::Span& last = shown.spans[static_cast<size_t>(i)];
    const bool written = shown.written[static_cast<size_t>(i)];
    if (last == span && !written) continue;
    if (written) {
      paintHighlightRow(s.WinTop + i, span, layout);
    } else {
      repaintSpanChange(s.WinTop + i, last, span, layout);
    }
    last = span;
  }
  ShowMouse();
  shown.layout = layout;
  shown.painted = MarkScreenWrites();
  shown.valid = true;
}

bool Engine::isMarkingMovement(const std::string& k) {
  const bool digit = k.size() == 1 && keypadCursorScan(k[0]) != 0;
  const bool movement = k.size() == 2 && k[0] == '\0' && isMovementScan(static_cast<uint8_t>(k[1]));
  return (digit || movement) && ShiftPressed() != 0;
}

// A find's match is shown as a marked block but is none: the first key other
// than F1 or a mouse movement takes its highlight away and then acts as with
// no block, so the paste buffer keeps what was captured last. Escape only
// takes the highlight away, as it cancels a marking.
bool Engine::endFoundMatch(std::string& k) {
  if (k.empty() || isExtended(k, pc::kScanF1) || k == KeyMouseMoved) return true;
  marking.FoundMatch = false;
  marking.MarkActive = false;
  if (k == KeyMouseMarkClick) k = KeyMouseMoved;  // a click with no block to capture
  if (k.size() == 1 && k[0] == kKeyEscape) {
    k = KeyRefresh;
    return true;
  }
  return false;
}

// A Shift move makes a find's match an ordinary marking that grows the way the
// move goes: the match is marked from its last character back to the cursor on
// its first, so a move forwards first turns it round, from its first character
// to the cursor just after it.
void Engine::extendFoundMatch(uint8_t scan) {
  marking.FoundMatch = false;
  if (!isForwardScan(scan)) return;
  EditState& s = st();
  const int lastCol = marking.AnchorCol;
  marking.AnchorCol = s.CurCol;
  s.CurCol = toField(lastCol + 1);
}

// A key during a marking, or Ctrl-Y: any key but F1 and a mouse movement
// captures the marked block and ends the marking (Del and Shift-. delete it
// too); Escape only cancels it.
void Engine::keyDuringMarking(std::string& k) {
  const bool escape = k.size() == 1 && k[0] == kKeyEscape;
  const bool f1 = isExtended(k, pc::kScanF1);
  if (!k.empty() && !escape && !f1 && k != KeyMouseMoved) {
    const bool deletes = isExtended(k, pc::kScanDel) || (k == "." && ShiftPressed() != 0);
    captureBlock();
    if (!k.empty() && deletes) deleteBlock();
  } else if (escape) {
    k = KeyRefresh;
  }
  if (!k.empty() && !f1 && k != KeyMouseMoved) marking.MarkActive = false;
}

// The block pre-processing of the pass, in this order: a Shift movement marks; a
// find's match ends; Ctrl-Y or any key during a marking captures (Del deletes
// too, Escape cancels); Shift-Ins with no marking pastes.
void Engine::preprocessBlock() {
  if (!canEdit()) return;
  std::string& k = key();
  if (isMarkingMovement(k)) {
    if (!markingActive()) {
      setMarkAnchor();
      startMarking();
    }
    if (k.size() == 1) k = ExtendedKey(keypadCursorScan(k[0]));
    if (marking.FoundMatch) extendFoundMatch(static_cast<uint8_t>(k[1]));
    return;
  }

  if (marking.FoundMatch && endFoundMatch(k)) return;

  const bool ctrlY = k.size() == 1 && k[0] == kCtrlY;
  if (ctrlY || markingActive()) {
    if (ctrlY) markCursorLine();
    keyDuringMarking(k);
    return;
  }

  // Ctrl-V pastes as Shift-Ins does (a terminal may keep Shift-Ins for its own paste);
  // after Ctrl-P it is typed.
  const bool ctrlV = k.size() == 1 && k[0] == kCtrlV && typing.LowestTypable != 0;
  if (ctrlV || ((k == "0" || isExtended(k, pc::kScanIns)) && ShiftPressed() != 0)) {
    pasteBlock();
    k = KeyRefresh;
  }
}

}  // namespace vorn::editor
