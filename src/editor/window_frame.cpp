// The window: restoring what an earlier window covered, the frame with its
// handles, arrows and tracks, the text rows, and the indicators and thumbs.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/strings.h"
#include "editor/engine.h"
#include "editor/frame_geometry.h"

namespace vorn::editor {

using namespace console;

namespace {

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
constexpr char kDigitsCut = '\xAE';  // «, before the last digits of a number too wide for its field

// The view points at the character passed in, which must outlive the view's use.
std::string_view one(const char& c) { return {&c, 1}; }

// A number's decimal digits, made without a string of their own.
class Digits {
 public:
  explicit Digits(int n)
      : size_(std::to_chars(text_.data(), text_.data() + text_.size(), n).ptr - text_.data()) {}
  std::string_view view() const { return {text_.data(), static_cast<size_t>(size_)}; }
  int count() const { return static_cast<int>(size_); }

 private:
  std::array<char, 12> text_{};  // a sign and ten digits at most
  std::ptrdiff_t size_;
};

// The number right-aligned in `width` characters. A longer one shows the cut
// mark and its last digits, which still change as the cursor moves: its first
// digits alone would read as a smaller number.
std::string rightAligned(const Digits& number, int width) {
  const std::string_view digits = number.view();
  const size_t w = static_cast<size_t>(width);
  std::string field;
  if (digits.size() > w) {
    field.push_back(kDigitsCut);
    field.append(digits.substr(digits.size() - (w - 1)));
  } else {
    field.assign(w - digits.size(), ' ');
    field.append(digits);
  }
  return field;
}

// The line and column fields of the bottom edge, the separator between them.
// Each has its own cells; a number wider than its field takes the cells the
// other number leaves blank, the separator moving with it, so that it shows
// whole wherever the two fit together.
struct IndicatorFields {
  std::string line, col;
};
IndicatorFields indicatorFields(int line, int col) {
  constexpr int kBoth = kLineNoWidth + kColNoWidth;  // the cells either number may take
  int lineCells = kLineNoWidth;
  const Digits lineNumber(line), colNumber(col);
  const int lineDigits = lineNumber.count(), colDigits = colNumber.count();
  if (lineDigits + colDigits <= kBoth) {
    if (lineDigits > kLineNoWidth) lineCells = lineDigits;
    if (colDigits > kColNoWidth) lineCells = kBoth - colDigits;
  }
  return {rightAligned(lineNumber, lineCells), rightAligned(colNumber, kBoth - lineCells)};
}

}  // namespace

void Engine::restoreStrip(int top, int left, int bottom, int right) {
  const size_t first =
      static_cast<size_t>(top - 1) * static_cast<size_t>(screen.Width) + static_cast<size_t>(left - 1);
  if (top < 1 || left < 1 || bottom > screen.Height || first >= screen.Saved.size()) return;
  PutBox(top, left, bottom, right, screen.Width, screen.Saved.data() + first);
}

void Engine::fillRowBuffer(const Line& line) {
  const int width = std::max<int>(st().WinCols, 0);
  frame.RowBuffer.assign(static_cast<size_t>(width), ' ');
  const size_t from = static_cast<size_t>(std::max<int>(st().LeftCol, 1) - 1);
  if (from < line.size()) line.copy(frame.RowBuffer.data(), static_cast<size_t>(width), from);
}

void Engine::drawWindow() {
  EditState& s = st();
  const int f = s.Framed != 0 ? 1 : 0;
  const int top = s.WinTop - f, left = s.WinLeft - f;
  const int bottom = s.WinTop + s.WinRows - 1 + f, right = s.WinLeft + s.WinCols - 1 + f;

  if (frame.LastBottom > bottom) restoreStrip(bottom + 1, frame.LastLeft, frame.LastBottom, frame.LastRight);
  if (frame.LastRight > right) restoreStrip(frame.LastTop, right + 1, frame.LastBottom, frame.LastRight);
  if (frame.LastTop < top) restoreStrip(frame.LastTop, frame.LastLeft, top - 1, frame.LastRight);
  if (frame.LastLeft < left) restoreStrip(frame.LastTop, frame.LastLeft, frame.LastBottom, left - 1);
  frame.LastTop = top;
  frame.LastLeft = left;
  frame.LastBottom = bottom;
  frame.LastRight = right;

  frame.RowBuffer.assign(static_cast<size_t>(std::max<int>(s.WinCols, 0)), ' ');

  const int r = s.WinTop, c = s.WinLeft, h = s.WinRows, w = s.WinCols;
  if (f != 0) {
    const int window = colors.Window;
    const int textAttr = s.TextColor & 0xFF;
    HideMouse();
    PrintAt(one(kHandle), r - 1, c - 1, frame.Inverse);
    PrintAt(rulerSlice(), r - 1, c, frame.Inverse);
    PrintAt(one(kTopRight), r - 1, c + w, window);
    for (int i = 0; i < h; ++i) {
      const int line = s.TopLine + i;
      fillRowBuffer(line >= 1 && line <= text().capacity() ? text()[line] : Line());
      PrintAt(one(kSide), r + i, c - 1, window);
      PrintAt(frame.RowBuffer, r + i, c, textAttr);
      if (i == h - 1) {
        PrintAt(one(kDownArrow), r + i, c + w, frame.Inverse);
      } else if (i == 0) {
        PrintAt(one(kUpArrow), r + i, c + w, frame.Inverse);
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
    PrintAt(one(kHandle), r + h, c + w, frame.Inverse);
    ShowMouse();
    frame.ShownLineNo = 0;
    frame.ShownColNo = 0;
  } else {
    frame.RedrawText = true;
  }

  s.CurLine = toField(SmallerInt(s.CurLine, s.TopLine + h - 1));
  s.CurCol = toField(SmallerInt(s.CurCol, s.LeftCol + w - 1));
  frame.VThumb = 0;
  frame.HThumb = 0;
}

void Engine::showIndicatorNumbers() {
  const EditState& s = st();
  const IndicatorFields fields = indicatorFields(s.CurLine, s.CurCol);
  frame.LineNoField = fields.line;
  frame.ColNoField = fields.col;
  const int row = s.WinTop + s.WinRows, col = s.WinLeft;
  const int separator = col + static_cast<int>(fields.line.size());
  PrintAt(fields.line, row, col, colors.InfoWindow);
  PrintAt(one(kSeparator), row, separator, colors.InfoWindow);
  PrintAt(fields.col, row, separator + 1, colors.InfoWindow);
}

void Engine::showLineIndicator() {
  const EditState& s = st();
  const int r = s.WinTop, c = s.WinLeft, h = s.WinRows, w = s.WinCols;
  DisableCursor();
  showIndicatorNumbers();
  int v = 0;
  if (s.LineCount >= h && s.LineCount > 0)
    v = SmallerInt((h - kVTrackSpare) * s.CurLine / s.LineCount, h - kVTrackSpare);
  PrintAt(one(kTrack), r + 1 + frame.VThumb, c + w, colors.Window);
  PrintAt(one(kThumb), r + 1 + v, c + w, colors.Window);
  frame.VThumb = v;
}

void Engine::showColumnIndicator() {
  const EditState& s = st();
  const int r = s.WinTop, c = s.WinLeft, h = s.WinRows, w = s.WinCols;
  DisableCursor();
  showIndicatorNumbers();
  const int scale = s.RightMargin != 0 ? s.RightMargin + 1 : kNoMarginThumbScale;
  const int hOffset = SmallerInt((w - kHTrackSpare) * s.CurCol / scale, w - kHTrackSpare - 1);
  PrintAt(one(kTrack), r + h, c + kHTrackOffset + frame.HThumb, colors.Window);
  PrintAt(one(kThumb), r + h, c + kHTrackOffset + hOffset, colors.Window);
  frame.HThumb = hOffset;
}

}  // namespace vorn::editor
