// The window: restoring what an earlier window covered, the frame with its
// handles, arrows and tracks, the text rows, and the indicators and thumbs.

#include <algorithm>

#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/strings.h"
#include "editor/engine.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr int kSavedStride = 80;      // cells per row of the saved screen
constexpr char kHandle = 4;           // ♦
constexpr char kTopRight = '\xBF';    // ┐
constexpr char kSide = '\xB3';        // │
constexpr char kBottomLeft = '\xC0';  // └
constexpr char kTrack = '\xB0';       // ░
constexpr char kThumb = 8;            // ◘
constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
constexpr char kRightArrow = 26;
constexpr char kLeftArrow = 27;
constexpr char kSeparator = ':';
constexpr int kLineNoWidth = 4;
constexpr int kColNoWidth = 3;
constexpr int kColNoOffset = 5;  // column field from WinLeft
constexpr int kSeparatorOffset = 4;
constexpr int kLeftArrowOffset = 8;
constexpr int kHTrackOffset = 9;  // first horizontal track cell from WinLeft
// With 78 columns the track has 68 cells, at offsets 9 to 76; the right arrow follows at 77 and
// the corner handle at 78.
constexpr int kHTrackSpare = 10;  // cells of the bottom edge that are not track
// Taken from the rows, this gives the thumb's largest offset, not the cell count: 20 rows have 18
// track cells between the arrows, offsets 0 to 17.
constexpr int kVTrackSpare = 3;
constexpr int kNoMarginScale = 256;

// The view points at the character passed in, which must outlive the view's use.
std::string_view one(const char& c) { return {&c, 1}; }

// The number right-aligned in `width` characters; a longer one keeps its first digits.
std::string rightAligned(int n, int width) {
  std::string digits = std::to_string(n);
  if (static_cast<int>(digits.size()) >= width) return digits.substr(0, static_cast<size_t>(width));
  return std::string(static_cast<size_t>(width) - digits.size(), ' ') + digits;
}

}  // namespace

// Corners are 1-based and inclusive. Row 3, column 5 starts at cell 2 * 80 + 4 = 164. A start
// outside the saved screen, or an empty one, restores nothing.
void Engine::restoreStrip(int top, int left, int bottom, int right) {
  const size_t first = static_cast<size_t>((top - 1) * kSavedStride + (left - 1));
  if (top < 1 || left < 1 || bottom > ScreenHeight || first >= SavedScreen.size()) return;
  PutBox(top, left, bottom, right, kSavedStride, SavedScreen.data() + first);
}

// Leaves in RowBuffer the part of the line the window shows, blank past the line's end. LeftCol 11
// starts at index 10.
void Engine::fillRowBuffer(const std::string& line) {
  const int width = std::max<int>(st().WinCols, 0);
  RowBuffer.assign(static_cast<size_t>(width), ' ');
  const size_t from = static_cast<size_t>(std::max<int>(st().LeftCol, 1) - 1);
  if (from < line.size()) line.copy(RowBuffer.data(), static_cast<size_t>(width), from);
}

void Engine::drawWindow() {
  EditState& s = st();
  const int f = s.Framed != 0 ? 1 : 0;
  const int top = s.WinTop - f, left = s.WinLeft - f;
  const int bottom = s.WinTop + s.WinRows - 1 + f, right = s.WinLeft + s.WinCols - 1 + f;

  // Uncovers what the last frame held beyond the new one on each side, so it must run before the
  // LastFrame fields are overwritten. If the bottom edge moves from row 22 to 18, rows 19 to 22
  // come back.
  if (LastFrameBottom > bottom) restoreStrip(bottom + 1, LastFrameLeft, LastFrameBottom, LastFrameRight);
  if (LastFrameRight > right) restoreStrip(LastFrameTop, right + 1, LastFrameBottom, LastFrameRight);
  if (LastFrameTop < top) restoreStrip(LastFrameTop, LastFrameLeft, top - 1, LastFrameRight);
  if (LastFrameLeft < left) restoreStrip(LastFrameTop, LastFrameLeft, LastFrameBottom, left - 1);
  LastFrameTop = top;
  LastFrameLeft = left;
  LastFrameBottom = bottom;
  LastFrameRight = right;

  RowBuffer.assign(static_cast<size_t>(std::max<int>(s.WinCols, 0)), ' ');

  const int r = s.WinTop, c = s.WinLeft, h = s.WinRows, w = s.WinCols;
  if (f != 0) {
    const int window = colors.Window;
    const int textAttr = s.TextColor & 0xFF;
    HideMouse();
    PrintAt(one(kHandle), r - 1, c - 1, FrameInverse);
    PrintAt(rulerSlice(), r - 1, c, FrameInverse);
    PrintAt(one(kTopRight), r - 1, c + w, window);
    for (int i = 0; i < h; ++i) {
      const int line = s.TopLine + i;
      fillRowBuffer(line >= 1 && line <= text().capacity() ? text()[line] : std::string());
      PrintAt(one(kSide), r + i, c - 1, window);
      PrintAt(RowBuffer, r + i, c, textAttr);
      // Tested before the first row, so a window of one row shows the down arrow.
      if (i == h - 1) {
        PrintAt(one(kDownArrow), r + i, c + w, FrameInverse);
      } else if (i == 0) {
        PrintAt(one(kUpArrow), r + i, c + w, FrameInverse);
      } else {
        PrintAt(one(kTrack), r + i, c + w, window);
      }
    }
    PrintAt(one(kBottomLeft), r + h, c - 1, window);
    PrintAt(one(kSeparator), r + h, c + kSeparatorOffset, colors.InfoWindow);
    std::string arrows(1, kLeftArrow);
    arrows.append(static_cast<size_t>(std::max(w - kHTrackSpare, 0)), kTrack);
    arrows.push_back(kRightArrow);
    PrintAt(arrows, r + h, c + kLeftArrowOffset, window);
    PrintAt(one(kHandle), r + h, c + w, FrameInverse);
    ShowMouse();
    // The number fields were not painted above; 0 matches no 1-based line or column, so neither
    // number counts as shown.
    ShownLineNo = 0;
    ShownColNo = 0;
  } else {
    RedrawText = true;
  }

  s.CurLine = static_cast<int16_t>(SmallerInt(s.CurLine, s.TopLine + h - 1));
  s.CurCol = static_cast<int16_t>(SmallerInt(s.CurCol, s.LeftCol + w - 1));
  // The tracks were just drawn without thumbs, so the remembered offsets go back to the first
  // track cell.
  VThumb = 0;
  HThumb = 0;
}

void Engine::showLineIndicator() {
  const EditState& s = st();
  const int r = s.WinTop, c = s.WinLeft, h = s.WinRows, w = s.WinCols;
  DisableCursor();
  LineNoField = rightAligned(s.CurLine, kLineNoWidth);
  PrintAt(LineNoField, r + h, c, colors.InfoWindow);
  int v = 0;
  if (s.LineCount >= h && s.LineCount > 0)
    v = SmallerInt((h - kVTrackSpare) * s.CurLine / s.LineCount, h - kVTrackSpare);
  // The old thumb is wiped first; in the other order an unmoved thumb would erase itself.
  PrintAt(one(kTrack), r + 1 + VThumb, c + w, colors.Window);
  PrintAt(one(kThumb), r + 1 + v, c + w, colors.Window);
  VThumb = v;
}

void Engine::showColumnIndicator() {
  const EditState& s = st();
  const int r = s.WinTop, c = s.WinLeft, h = s.WinRows, w = s.WinCols;
  DisableCursor();
  ColNoField = rightAligned(s.CurCol, kColNoWidth);
  PrintAt(ColNoField, r + h, c + kColNoOffset, colors.InfoWindow);
  // The track spans the columns up to one past the margin, or 256 without one. With 78 columns and
  // margin 70, column 35 gives 68 * 35 / 71 = 33, and column 71 gives 68, capped to 67, the last
  // track cell.
  const int scale = s.RightMargin != 0 ? s.RightMargin + 1 : kNoMarginScale;
  const int hOffset = SmallerInt((w - kHTrackSpare) * s.CurCol / scale, w - kHTrackSpare - 1);
  PrintAt(one(kTrack), r + h, c + kHTrackOffset + HThumb, colors.Window);
  PrintAt(one(kThumb), r + h, c + kHTrackOffset + hOffset, colors.Window);
  HThumb = hOffset;
}

}  // namespace vorn::editor
