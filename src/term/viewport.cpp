#include "term/viewport.h"

#include <algorithm>

namespace vorn::term {

namespace {

constexpr int kMinPinnedRows = 3;  // a title row, a status row and one row between

// A run of screen rows or columns, 0-based, both ends included.
struct Span {
  int first = 0, last = 0;
};

// The first index that a window of `shown` indices over `range` starts at:
// `previous` when that still shows what must be seen, else moved as little as
// it can be. The box comes first, where it fits; the cursor (outside the range:
// none) when it can be seen with it.
int follow(int previous, Span range, int shown, int cursor, std::optional<Span> box) {
  int low = range.first, high = std::max(range.last - shown + 1, range.first);
  auto narrow = [&](int from, int to) {
    const int newLow = std::max(low, from), newHigh = std::min(high, to);
    if (newLow > newHigh) return;
    low = newLow;
    high = newHigh;
  };
  if (box) {
    const int top = std::max(box->first, range.first), bottom = std::min(box->last, range.last);
    if (top <= bottom && bottom - top + 1 <= shown) narrow(bottom - shown + 1, top);
  }
  if (cursor >= range.first && cursor <= range.last) narrow(cursor - shown + 1, cursor);
  return std::clamp(previous, low, high);
}

}  // namespace

CellPosition Viewport::screenCellOf(CellPosition terminal) const {
  return {screenRow(terminal.row), terminal.col + colOffsetOf(terminal.row)};
}

std::optional<CellPosition> Viewport::terminalCellOf(CellPosition screen) const {
  int row = 0;
  if (pinned && screen.row == 0) {
    row = 0;
  } else if (pinned && screen.row == screenRows - 1) {
    row = rows - 1;
  } else {
    row = screen.row - rowOffset;
    const int firstBandRow = pinned ? 1 : 0, lastBandRow = pinned ? rows - 2 : rows - 1;
    if (row < firstBandRow || row > lastBandRow) return std::nullopt;
  }
  const int col = screen.col - colOffsetOf(row);
  if (col < 0 || col >= cols) return std::nullopt;
  return CellPosition{row, col};
}

Viewport ViewportFor(const Viewport& previous, int screenRows, const pc::Cursor& cursor,
                     const std::optional<pc::ScreenArea>& box, TerminalSize size, int screenCols) {
  const bool fresh =
      previous.size != size || previous.screenRows != screenRows || previous.screenCols != screenCols;
  const Viewport before = fresh ? Viewport{} : previous;
  Viewport v;
  v.size = size;
  v.screenRows = screenRows;
  v.screenCols = screenCols;
  v.rows = std::min(size.rows, screenRows);
  v.cols = std::min(size.cols, screenCols);
  v.pinned = size.rows < screenRows && size.rows >= kMinPinnedRows;

  const int cursorRow = cursor.row - 1, cursorCol = cursor.col - 1;
  const Span band = v.pinned ? Span{1, screenRows - 2} : Span{0, screenRows - 1};
  std::optional<Span> boxRows, boxCols;
  if (box) {
    boxRows = Span{box->top - 1, box->bottom - 1};
    // The box's columns matter to the band only where the band holds some of its rows.
    if (boxRows->first <= band.last && boxRows->last >= band.first)
      boxCols = Span{box->left - 1, box->right - 1};
  }

  const int bandRows = v.pinned ? v.rows - 2 : v.rows;
  const int firstBandRow = v.pinned ? 1 : 0;
  v.rowOffset = follow(before.rowOffset + firstBandRow, band, bandRows, cursorRow, boxRows) - firstBandRow;

  const Span columns{0, screenCols - 1};
  const bool cursorInBand = cursorRow >= band.first && cursorRow <= band.last;
  v.colOffset = follow(before.colOffset, columns, v.cols, cursorInBand ? cursorCol : -1, boxCols);
  if (v.pinned) {
    // A pinned row shows its start, or follows the cursor while it is on it.
    auto pinnedOffset = [&](int screenRow, int previousOffset) {
      return cursorRow == screenRow ? follow(previousOffset, columns, v.cols, cursorCol, std::nullopt) : 0;
    };
    v.topColOffset = pinnedOffset(0, before.topColOffset);
    v.bottomColOffset = pinnedOffset(screenRows - 1, before.bottomColOffset);
  }
  return v;
}

std::optional<pc::ScreenArea> OpenBox(const pc::VideoMemory& video) {
  if (video.savedAreas.empty()) return std::nullopt;
  const pc::ScreenArea& latest = video.savedAreas.back();
  const bool wholeScreen =
      latest.top <= 1 && latest.left <= 1 && latest.bottom >= video.rows && latest.right >= video.columns;
  if (wholeScreen) return std::nullopt;
  return latest;
}

}  // namespace vorn::term
