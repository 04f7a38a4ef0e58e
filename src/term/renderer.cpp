#include "term/renderer.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <map>
#include <string_view>
#include <vector>

#include "pc/character_width.h"

namespace vorn::term {

namespace {

constexpr int kMaxRewriteGap = 4;  // unchanged cells rewritten rather than jumped over, at most
constexpr int kMinMoveGain = 8;    // cells a scroll must put right to be worth trying
constexpr int kMaxMoves = 2;       // scrolls tried in one frame
constexpr int kMaxRowShift = 8;    // cells inserted or deleted in one row, at most
constexpr int kMinShiftGain = 4;   // cells an insert or delete must put right to be worth trying
constexpr int kBlockMinLines = 3;  // a cursor of this many scan lines shows as a block
constexpr uint8_t kCursorLineMask = 0x1F;

// Full-screen scroll region (which also homes the cursor), default colours,
// cleared screen, and autowrap on: a glyph after the last column goes on at
// the next row's start.
const char kClearScreen[] = "\x1b[r\x1b[0m\x1b[2J\x1b[?7h";
const char kMarginsModeOn[] = "\x1b[?69h";
const char kMarginsModeOff[] = "\x1b[?69l";  // also sets the margins to the full width
const char kFullMargins[] = "\x1b[s";        // DECSLRM without parameters, while DECLRMM is on

uint8_t Foreground(uint8_t attr) { return attr & 0x0F; }

std::string Csi(int n, char final) { return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final; }

uint8_t CodeOfLook(uint32_t look) { return look == kOutsideCell ? ' ' : look & 0xFF; }

// Appends the glyph that shows a look.
template <typename Text>
void PutGlyph(GlyphOutput& glyphs, Text& out, uint32_t look) {
  if (look != kOutsideCell && IsOtherCharacter(look)) {
    glyphs.putOther(out, OtherCharacterOf(look));
  } else {
    glyphs.put(out, CodeOfLook(look));
  }
}

// The attribute that a character which is not one column wide shows in,
// beside its stand-in: the cell's colours swapped, never blinking.
uint8_t StandInAttr(uint8_t attr, bool blink) {
  const auto swapped = static_cast<uint8_t>((attr & 0x0F) << 4 | attr >> 4);
  return blink ? swapped & 0x7F : swapped;
}

// The bytes of one glyph, put together before the move to its cell is sent.
class GlyphBytes {
 public:
  void operator+=(char c) { bytes_[size_++] = c; }
  void operator+=(std::string_view s) {
    for (const char c : s) bytes_[size_++] = c;
  }
  char operator[](size_t i) const { return bytes_[i]; }
  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  std::array<char, 8> bytes_{};  // a UTF-8 glyph, or a shift and a character
  size_t size_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- looks

void Renderer::rebuildStyles(const pc::VideoAdapter& adapter) {
  const bool monochrome = depth_ == ColorDepth::Monochrome;
  for (int attr = 0; attr < 256; ++attr) {
    Style& s = styles_[attr];
    s = Style{};
    const auto a = static_cast<uint8_t>(attr);
    const uint8_t background = adapter.blink ? (a >> 4) & 0x07 : a >> 4;
    s.blink = adapter.blink && (a & 0x80) != 0;
    if (monochrome) {
      s.bold = (a & 0x08) != 0;
      s.underline = (a & 0x07) == 1 && background == 0;
      s.reverse = (background & 0x07) == 7 && (a & 0x07) == 0;
    } else {
      s.fg = colorNumber(ColorParameters(EgaToRgb(adapter.palette[Foreground(a)]), depth_, false));
      const Rgb backgroundColor = EgaToRgb(adapter.palette[background]);
      s.bg = colorNumber(ColorParameters(backgroundColor, depth_, true));
      s.blink = s.blink || BackgroundNeedsBlink(backgroundColor, depth_);
      if (swapsColors()) {
        Style& r = reversed_[attr];
        r = s;
        r.fg = colorNumber(ColorParameters(backgroundColor, depth_, false));
        r.bg = colorNumber(ColorParameters(EgaToRgb(adapter.palette[Foreground(a)]), depth_, true));
        r.reverse = true;
      }
    }
  }
  // Blanks show only the background and the flags that show on a blank.
  for (int attr = 0; attr < 256; ++attr) {
    const Style& s = styles_[attr];
    int same = 0;
    while (!(styles_[same].bg == s.bg && styles_[same].blink == s.blink &&
             styles_[same].underline == s.underline && styles_[same].reverse == s.reverse))
      ++same;
    blankAttr_[attr] = static_cast<uint8_t>(same);
  }
}

// The number of a colour's SGR parameters; the terminal's own colour (none) is 0.
uint16_t Renderer::colorNumber(const std::string& parameters) {
  const auto known = std::find(colors_.begin(), colors_.end(), parameters);
  if (known != colors_.end()) return static_cast<uint16_t>(known - colors_.begin());
  colors_.push_back(parameters);
  return static_cast<uint16_t>(colors_.size() - 1);
}

// A cell as it looks: blanks that look alike are one value, and a blank in
// the terminal's own colours is the same as the terminal beyond the screen.
uint32_t Renderer::cellLook(uint16_t value) const {
  const uint8_t ch = value & 0xFF;
  if (ch != ' ' && ch != 0) return value;
  const uint8_t attr = blankAttr_[value >> 8];
  const Style& s = styles_[attr];
  if (s.bg == 0 && !s.blink && !s.underline && !s.reverse) return kOutsideCell;
  return ' ' | static_cast<uint32_t>(attr) << 8;
}

// A character CP437 lacks: as itself where it takes one column, else as its
// stand-in in the stand-in's colours.
uint32_t Renderer::otherCharacterLook(char32_t character, uint8_t attr, bool blink) const {
  const bool standIn = kind_.utf8 && pc::WidthOf(character) != pc::CharacterWidth::One;
  return LookOfOtherCharacter(character, standIn ? StandInAttr(attr, blink) : attr);
}

const Renderer::Style& Renderer::styleOf(uint32_t look) const {
  static const Style kDefault;
  return look == kOutsideCell ? kDefault : styles_[AttrOfLook(look)];
}

// Whether a cell shows right when written in a style: a blank needs only the
// background and the flags that show on it.
// In colour, a style may also be its colours swapped under reverse video.
bool Renderer::showsInStyle(uint32_t look, const Style& style) const {
  const Style& s = styleOf(look);
  if (style.reverse && swapsColors() && look != kOutsideCell) {
    const Style& r = reversed_[AttrOfLook(look)];
    if (!IsBlank(look)) return r == style;
    return r.fg == style.fg && r.blink == style.blink && r.underline == style.underline;
  }
  if (!IsBlank(look)) return s == style;
  return s.bg == style.bg && s.blink == style.blink && s.underline == style.underline &&
         s.reverse == style.reverse;
}

// Colours swapped by reverse video show the same only where both are colours
// of their own (not the terminal's defaults) and need no blink.
bool Renderer::swapsColors() const {
  return depth_ == ColorDepth::TrueColor || depth_ == ColorDepth::Indexed256;
}

// What an erase or a scroll leaves in a cell in the terminal's current style.
// Terminals erase without underline and reverse; a coloured background only
// where the terminal erases in it.
uint32_t Renderer::eraseFill(const Terminal& t) const {
  if (!t.styleKnown || t.style.underline || t.style.reverse) return kUnknownCell;
  if (t.blankLook == kOutsideCell) return kOutsideCell;
  return eraseFillsBackground_ ? t.blankLook : kUnknownCell;
}

bool Renderer::pointerShown(const pc::MouseDriver& mouse) const {
  return pointerPlaced_ && mouse.installed && mouse.visible();
}

// Every terminal cell's look in terminal coordinates; beyond the part of the
// screen shown, the terminal's own blank.
void Renderer::buildWanted(const pc::Machine& machine) {
  wanted_.assign(source().size.rows, source().size.cols, kOutsideCell);
  // The mouse pointer shows in its cell as the driver's masks make it.
  const pc::MouseDriver& mouse = machine.mouse;
  const bool pointer = pointerShown(mouse);
  const int pointerRow = mouse.y / pc::kCellPixels, pointerCol = mouse.x / pc::kCellPixels;
  for (int row = 0; row < viewport_.rows; ++row) {
    const int screenRow = viewport_.screenRow(row), colOffset = viewport_.colOffsetOf(row);
    const pc::Cell* cells = machine.video.cells.data() + screenRow * pc::kScreenColumns + colOffset;
    uint32_t* looks = wanted_.cells.data() + static_cast<size_t>(row) * wanted_.cols;
    for (int col = 0; col < viewport_.cols; ++col) {
      const pc::Cell& cell = cells[col];
      looks[col] = cell.wide == 0 ? cellLook(static_cast<uint16_t>(cell.ch | cell.attr << 8))
                                  : otherCharacterLook(cell.wide, cell.attr, machine.adapter.blink);
    }
    const int col = pointerCol - colOffset;
    if (pointer && screenRow == pointerRow && col >= 0 && col < viewport_.cols) {
      const pc::Cell& cell = cells[col];
      const auto value =
          static_cast<uint16_t>(((cell.ch | cell.attr << 8) & mouse.screenMask) ^ mouse.cursorMask);
      // A character CP437 lacks stays where the pointer leaves the code as it was.
      looks[col] =
          cell.wide != 0 && (value & 0xFF) == cell.ch
              ? otherCharacterLook(cell.wide, static_cast<uint8_t>(value >> 8), machine.adapter.blink)
              : cellLook(value);
    }
  }
}

// ---------------------------------------------------------------- drawing

void Renderer::repaint(std::string& out) {
  // Margins kept from before (a size change leaves them) go first.
  if (term_.marginsMode) out += kMarginsModeOff;
  out += kClearScreen;
  term_ = Terminal{};
  term_.glyphs = GlyphOutput(kind_.utf8);
  term_.glyphs.reset(out);
  term_.cells.assign(source().size.rows, source().size.cols, kOutsideCell);
  term_.cursor = {0, 0};
  term_.styleKnown = true;
  term_.blankLook = kOutsideCell;
  term_.region = {0, source().size.rows - 1};
  cursorShown_ = -1;
  cursorShape_ = -1;
  hideOwed_ = false;
}

void Renderer::moveTo(std::string& out, Terminal& t, int row, int col) const {
  if (t.cursor.row != row || t.cursor.col != col) out += CursorMotion(t.cursor, row, col, t.region);
  t.cursor = {row, col};
}

bool Renderer::narrowMargins(const Terminal& t) const {
  return t.region.left > 0 || t.region.right < wanted_.cols - 1;
}

// Sets the left and right margins, and DECLRMM first where it is off (a
// terminal may bring back the margins it had before, so they are always set
// after it). Setting them homes the cursor. They stay until something else
// needs other ones.
void Renderer::setMargins(std::string& out, Terminal& t, int left, int right) const {
  const bool full = left == 0 && right >= wanted_.cols - 1;
  if (full && !narrowMargins(t)) return;
  if (!full && t.marginsMode && t.region.left == left && t.region.right == right) return;
  if (!t.marginsMode) {
    out += kMarginsModeOn;
    t.marginsMode = true;
  }
  if (full) {
    out += kFullMargins;
    t.region.left = 0;
    t.region.right = INT_MAX;
  } else {
    out += "\x1b[" + std::to_string(left + 1) + ";" + std::to_string(right + 1) + "s";
    t.region.left = left;
    t.region.right = right;
  }
  t.cursor = {0, 0};
}

// Sends only what differs from the terminal's state: flags switched off one
// by one, colours only when they change; a blank keeps the foreground (or,
// under reverse video, the background). In colour the colours swapped under
// reverse video are sent where that is shorter.
void Renderer::switchStyle(std::string& out, Pen& t, uint32_t look, bool mayReverse) const {
  t.blankLook = IsBlank(look) ? look : cellLook(static_cast<uint16_t>(' ' | (look & 0xFF00)));
  if (t.styleKnown && showsInStyle(look, t.style)) return;
  Style style = styleOf(look);
  if (t.styleKnown && IsBlank(look)) {
    style.fg = t.style.fg;
    style.bold = t.style.bold;
  }
  std::string params = StyleChange(t, style);
  if (mayReverse && swapsColors() && look != kOutsideCell) {
    Style swapped = reversed_[AttrOfLook(look)];
    if (t.styleKnown && IsBlank(look)) {
      swapped.bg = t.style.bg;
      swapped.bold = t.style.bold;
    }
    std::string swappedParams = StyleChange(t, swapped);
    if (swappedParams.size() < params.size()) {
      params = std::move(swappedParams);
      style = swapped;
    }
  }
  out += "\x1b[" + params + "m";
  t.style = style;
  t.styleKnown = true;
}

// The SGR parameters that take the terminal from its state to a style.
std::string Renderer::StyleChange(const Pen& t, const Style& style) const {
  Style have = t.styleKnown ? t.style : Style{};
  std::string params;
  auto add = [&](const std::string& p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  if (!t.styleKnown) add("0");
  auto flag = [&](bool want, bool had, const char* on, const char* off) {
    if (want != had) add(want ? on : off);
  };
  flag(style.bold, have.bold, "1", "22");
  flag(style.underline, have.underline, "4", "24");
  flag(style.blink, have.blink, "5", "25");
  flag(style.reverse, have.reverse, "7", "27");
  if (style.fg != have.fg) add(style.fg == 0 ? "39" : colors_[style.fg]);
  if (style.bg != have.bg) add(style.bg == 0 ? "49" : colors_[style.bg]);
  return params;
}

// Writes the cells of rows first..last that differ and show in the current
// style; with `untilOther`, only up to the first that needs another. The
// first row's cells before `firstCol` are right already.
void Renderer::paintInStyle(std::string& out, Terminal& t, int first, int last, bool untilOther,
                            int firstCol) const {
  const int cols = wanted_.cols;
  // A wrap is trusted only after glyphs alone (not an SGR) since the last column.
  t.cursor.wrapPending = false;
  // Whether a look shows in the style, which stays the same here: found once
  // for the characters of each attribute, once for its blank.
  std::array<int8_t, 512> styleFits;
  styleFits.fill(-1);
  int8_t outsideFits = -1;
  auto shows = [&](uint32_t look) {
    int8_t& fit =
        look == kOutsideCell ? outsideFits : styleFits[(IsBlank(look) ? 256 : 0) + AttrOfLook(look)];
    if (fit < 0) fit = showsInStyle(look, t.style) ? 1 : 0;
    return fit == 1;
  };
  // Within margins a glyph in the right margin's column leaves the cursor
  // there in some terminals and after it in others, and the next one wraps in
  // some: no run of glyphs or erase goes on past that column, and no wrap is
  // trusted.
  const bool narrow = narrowMargins(t);
  const int margin = narrow ? t.region.right : cols - 1;
  for (int row = first; row <= last; ++row) {
    if (SameRow(t.cells, wanted_, row)) continue;
    const uint32_t* wantRow = wanted_.row(row);
    const uint32_t* haveRow = t.cells.row(row);
    for (int col = row == first ? firstCol : 0; col < cols; ++col) {
      const uint32_t want = wantRow[col];
      if (haveRow[col] == want) continue;
      if (!shows(want)) {
        if (untilOther) return;
        continue;
      }
      if (!untilOther && IsBlank(want) && blankGoesWithOther(t, row, col)) continue;
      // A short run of unchanged cells that show in the current style may cost
      // less rewritten than jumped over.
      if (t.cursor.row == row && t.cursor.col >= 0 && col > t.cursor.col &&
          col - t.cursor.col <= kMaxRewriteGap && !(t.cursor.col <= margin && margin < col)) {
        std::string gap;
        GlyphOutput glyphs = t.glyphs;
        bool fits = true;
        for (int c = t.cursor.col; c < col && fits; ++c) {
          const uint32_t have = t.cells.at(row, c);
          fits = have != kUnknownCell && have == wanted_.at(row, c) && shows(have);
          if (fits) PutGlyph(glyphs, gap, have);
        }
        if (fits && gap.size() < CursorMotion(t.cursor, row, col, t.region).size()) {
          out += gap;
          t.glyphs = glyphs;
          t.cursor.col = col;
        }
      }
      // A glyph after the last column wraps to the next row's start, unless
      // the row is the scroll region's bottom; the terminal waits to wrap
      // only while nothing but glyphs comes.
      GlyphBytes glyph;
      GlyphOutput glyphs = t.glyphs;
      PutGlyph(glyphs, glyph, want);
      const bool wraps = !narrow && t.cursor.wrapPending && col == 0 && row == t.cursor.row + 1 &&
                         t.cursor.row != t.region.bottom && static_cast<unsigned char>(glyph[0]) >= 0x20;
      if (wraps) t.cursor = {row, col};
      moveTo(out, t, row, col);
      if (!wraps && IsBlank(want) && eraseFill(t) == want) {
        const int end = col <= margin ? margin + 1 : cols;
        int run = 1;
        while (col + run < end && wanted_.at(row, col + run) == want) ++run;
        // Erasing leaves the cursor where it is; to the line's end it needs no count.
        const std::string erase = col + run == cols ? std::string("\x1b[K") : Csi(run, 'X');
        if (erase.size() < static_cast<size_t>(run)) {
          out += erase;
          std::fill_n(t.cells.cells.begin() + static_cast<ptrdiff_t>(row) * cols + col, run, want);
          col += run - 1;
          continue;
        }
      }
      out += glyph.view();
      t.glyphs = glyphs;
      t.cells.at(row, col) = want;
      // After the last column the terminal waits to wrap; its column is not to be trusted.
      if (col == margin || col + 1 == cols) {
        t.cursor = {row, -1, !narrow && col + 1 == cols};
      } else {
        t.cursor = {row, col + 1};
      }
    }
  }
}

// A blank among changed characters of another style that it shows in is
// written with them, in one run, rather than on its own.
bool Renderer::blankGoesWithOther(const Terminal& t, int row, int col) const {
  for (const int step : {-1, 1}) {
    for (int c = col + step; c >= 0 && c < wanted_.cols && t.cells.at(row, c) != wanted_.at(row, c);
         c += step) {
      const uint32_t next = wanted_.at(row, c);
      if (IsBlank(next)) continue;
      return !showsInStyle(next, t.style) && showsInStyle(wanted_.at(row, col), styleOf(next));
    }
  }
  return false;
}

// Whether writing a row's cells in the terminal's style writes any: a cell
// differs, shows in the style and is no blank that waits for another style.
// Rows are weighed again and again in a frame while few of them change: the
// answer is kept with the row it was found for.
bool Renderer::writesInStyle(const Terminal& t, int row) {
  if (SameRow(t.cells, wanted_, row)) return false;
  InStyleRow& kept = inStyleRows_[static_cast<size_t>(row)];
  const uint32_t* cells = t.cells.row(row);
  if (kept.known && kept.style == t.style && std::equal(kept.cells.begin(), kept.cells.end(), cells))
    return kept.writes;
  kept.known = true;
  kept.style = t.style;
  kept.cells.assign(cells, cells + wanted_.cols);
  kept.writes = false;
  for (int col = 0; col < wanted_.cols && !kept.writes; ++col) {
    const uint32_t want = wanted_.at(row, col);
    kept.writes = cells[col] != want && showsInStyle(want, t.style) &&
                  !(IsBlank(want) && blankGoesWithOther(t, row, col));
  }
  return kept.writes;
}

// Writes the cells of rows first..last that differ, one style after another
// so that each colour is sent once: the current one first, then each time the
// one that costs the fewest bytes to switch to. Where that puts no cell right
// (its blanks wait for a neighbour's style), the rest go in the order their
// first cells come.
void Renderer::paintByStyle(std::string& out, Terminal& t, int first, int last) const {
  if (t.styleKnown) paintInStyle(out, t, first, last, false);
  std::string bytes;
  // The cells that differ are counted as the looks they need are gathered; a
  // pass that puts none of them right is the last.
  for (int left = -1;;) {
    // The cheapest switch; among equal ones, the lowest look. A character's
    // switch costs the same as any other's of its attribute: only the lowest
    // of each attribute is weighed.
    std::array<uint32_t, 256> lowestCharacter;
    lowestCharacter.fill(kUnknownCell);
    std::array<bool, 256> blank{};
    bool outside = false;
    int now = 0;
    for (int row = first; row <= last; ++row) {
      if (SameRow(t.cells, wanted_, row)) continue;
      for (int col = 0; col < wanted_.cols; ++col) {
        const uint32_t want = wanted_.at(row, col);
        if (t.cells.at(row, col) == want) continue;
        ++now;
        if (want == kOutsideCell) {
          outside = true;
        } else if (IsBlank(want)) {
          blank[AttrOfLook(want)] = true;
        } else {
          uint32_t& lowest = lowestCharacter[AttrOfLook(want)];
          lowest = std::min(lowest, want);
        }
      }
    }
    if (now == 0 || now == left) break;
    left = now;
    uint32_t next = kUnknownCell;
    size_t nextCost = SIZE_MAX;
    auto weigh = [&](uint32_t look) {
      Pen pen = t;
      bytes.clear();
      switchStyle(bytes, pen, look);
      if (bytes.size() < nextCost || (bytes.size() == nextCost && look < next)) {
        next = look;
        nextCost = bytes.size();
      }
    };
    if (outside) weigh(kOutsideCell);
    for (int attr = 0; attr < 256; ++attr) {
      if (blank[attr]) weigh(' ' | static_cast<uint32_t>(attr) << 8);
      if (lowestCharacter[attr] != kUnknownCell) weigh(lowestCharacter[attr]);
    }
    switchStyle(out, t, next);
    paintInStyle(out, t, first, last, false);
  }
  for (int row = first; row <= last; ++row) {
    if (SameRow(t.cells, wanted_, row)) continue;
    for (int col = 0; col < wanted_.cols; ++col) {
      if (t.cells.at(row, col) == wanted_.at(row, col)) continue;
      switchStyle(out, t, wanted_.at(row, col));
      paintInStyle(out, t, row, last, false);
    }
  }
}

// Writes the cells of rows first..last that differ in the order they come;
// false where it stopped, at a row's start, because its bytes had come to `limit`.
bool Renderer::paintByRow(std::string& out, Terminal& t, int first, int last, size_t limit) const {
  for (int row = first; row <= last; ++row) {
    if (SameRow(t.cells, wanted_, row)) continue;
    if (out.size() >= limit) return false;
    for (int col = 0; col < wanted_.cols; ++col) {
      if (t.cells.at(row, col) == wanted_.at(row, col)) continue;
      if (!t.styleKnown || !showsInStyle(wanted_.at(row, col), t.style))
        switchStyle(out, t, wanted_.at(row, col));
      // What comes before the column was written or right already.
      paintInStyle(out, t, row, row, true, col);
    }
  }
  return true;
}

// Writes the cells of rows first..last that differ, in the order that costs
// fewer bytes.
void Renderer::paintRows(std::string& out, Terminal& t, int first, int last) {
  // The ways of drawing weighed in a frame often come to the same screen
  // before its cells are written: the whole screen's writing is done once.
  const bool whole = first == 0 && last == wanted_.rows - 1;
  if (whole) {
    for (size_t i = 0; i < paintedCount_; ++i) {
      const PaintedScreen& p = paintedScreens_[i];
      if (p.before == t) {
        out += p.bytes;
        t = p.after;
        return;
      }
    }
  }
  // The two ways are drawn on copies kept from call to call, so that their
  // cells need no new memory.
  // The second stops once it costs more than the first: it cannot win then.
  Trial& byStyle = paintTrials_[0];
  Trial& byRow = paintTrials_[1];
  byStyle.terminal = t;
  byStyle.bytes.clear();
  paintByStyle(byStyle.bytes, byStyle.terminal, first, last);
  const size_t styleCost = byStyle.bytes.size() + finishCost(byStyle.terminal);
  byRow.terminal = t;
  byRow.bytes.clear();
  const bool rows = paintByRow(byRow.bytes, byRow.terminal, first, last, styleCost) &&
                    byRow.bytes.size() + finishCost(byRow.terminal) < styleCost;
  const Trial& chosen = rows ? byRow : byStyle;
  if (whole) {
    PaintedScreen& p = paintedScreens_[paintedNext_];
    p.before = t;
    p.bytes = chosen.bytes;
    p.after = chosen.terminal;
    paintedNext_ = (paintedNext_ + 1) % paintedScreens_.size();
    paintedCount_ = std::min(paintedCount_ + 1, paintedScreens_.size());
  }
  out += chosen.bytes;
  t = chosen.terminal;
}

// The fewest bytes any way of writing rows first..last can take: a byte for
// each character that differs (blanks may go in runs by an erase).
size_t Renderer::leastPaintCost(const Terminal& t, int first, int last) const {
  size_t n = 0;
  for (int row = first; row <= last; ++row) {
    if (SameRow(t.cells, wanted_, row)) continue;
    for (int col = 0; col < wanted_.cols; ++col) {
      const uint32_t want = wanted_.at(row, col);
      n += t.cells.at(row, col) != want && !IsBlank(want) ? 1 : 0;
    }
  }
  return n;
}

// The bytes still to come after a way of drawing: the cursor's last move.
size_t Renderer::finishCost(const Terminal& t) const {
  if (cursorTarget_.row < 0) return 0;
  return CursorMotion(t.cursor, cursorTarget_.row, cursorTarget_.col, t.region).size();
}

void Renderer::moveBand(std::string& out, Terminal& t, const VerticalMove& move) const {
  const int rows = wanted_.rows, cols = wanted_.cols, d = std::abs(move.shift);
  const bool narrow = move.left > 0 || move.right < cols - 1;
  setMargins(out, t, move.left, move.right);
  if (t.region.top != move.top || t.region.bottom != move.bottom) {
    // Setting the region homes the cursor.
    out += move.top == 0 && move.bottom == rows - 1
               ? std::string("\x1b[r")
               : "\x1b[" + std::to_string(move.top + 1) + ";" + std::to_string(move.bottom + 1) + "r";
    t.region.top = move.top;
    t.region.bottom = move.bottom;
    t.cursor = {0, 0};
  }
  // The uncovered lines take the background of the blank they need most.
  std::map<uint32_t, int> blanks;
  const int first = move.shift > 0 ? move.bottom - d + 1 : move.top;
  for (int r = std::max(first, move.top); r < std::min(first + d, move.bottom + 1); ++r) {
    for (int c = move.left; c <= move.right; ++c) {
      if (IsBlank(wanted_.at(r, c))) ++blanks[wanted_.at(r, c)];
    }
  }
  const auto most = std::max_element(blanks.begin(), blanks.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most != blanks.end()) {
    Terminal trial = t;
    std::string ignored;
    // Terminals erase without reverse video: the colours go unswapped.
    switchStyle(ignored, trial, most->first, false);
    if (eraseFill(trial) == most->first) switchStyle(out, t, most->first, false);
  }
  // Across the whole width the cursor may be in any column; within margins
  // it must be inside them.
  const int col = !narrow && t.cursor.col >= 0 ? t.cursor.col : move.left;
  if (move.shift > 0) {
    moveTo(out, t, move.bottom, col);
    out.append(static_cast<size_t>(d), '\n');
  } else {
    moveTo(out, t, move.top, col);
    for (int i = 0; i < d; ++i) out += "\x1bM";
  }
  ApplyVerticalMove(t.cells, move, eraseFill(t));
}

// With left and right margins a shift is one insert or delete, with the
// right margin at its right edge (the left one stays where the margins were,
// so that the same margins serve scrolls of the same window). Without them a
// shift that stops before the row's last column is two: the cells that
// would be pushed past its right edge are deleted there first and the insert
// pushes the rest back (or the delete comes first and an insert at the right
// edge puts the rest back), so nothing beyond the edge is lost.
void Renderer::shiftRow(std::string& out, Terminal& t, int row, const RowShift& shift) const {
  // Terminals insert and delete only inside the scroll region and the margins.
  if (row < t.region.top || row > t.region.bottom) {
    out += "\x1b[r";
    t.region.top = 0;
    t.region.bottom = wanted_.rows - 1;
    t.cursor = {0, 0};
  }
  const int k = std::abs(shift.count);
  if (leftRightMargins_) {
    setMargins(out, t, narrowMargins(t) && t.region.left <= shift.col ? t.region.left : 0, shift.right);
    moveTo(out, t, row, shift.col);
    out += Csi(k, shift.count > 0 ? '@' : 'P');
    ApplyRowShift(t.cells, row, shift, eraseFill(t));
    return;
  }
  const bool narrow = shift.right < wanted_.cols - 1;
  const int edge = shift.right - k + 1;
  if (narrow && shift.count > 0) {
    moveTo(out, t, row, edge);
    out += Csi(k, 'P');
  }
  moveTo(out, t, row, shift.col);
  out += Csi(k, shift.count > 0 ? '@' : 'P');
  if (narrow && shift.count < 0) {
    moveTo(out, t, row, edge);
    out += Csi(k, '@');
  }
  ApplyRowShift(t.cells, row, shift, eraseFill(t));
}

// Writes, before a move, the cells of the rows outside its band that show in
// the current style, so that the style is not sent again after the move.
void Renderer::paintBesideBand(std::string& out, Terminal& t, const VerticalMove& move) const {
  if (!t.styleKnown) return;
  if (move.top > 0) paintInStyle(out, t, 0, move.top - 1, false);
  if (move.bottom + 1 < wanted_.rows) paintInStyle(out, t, move.bottom + 1, wanted_.rows - 1, false);
}

// Whether a way of drawing that costs `cost` costs less than writing the
// cells of rows first..last as they are. That writing is weighed only where
// the cost is no less than the least it can take.
bool Renderer::beatsWriting(size_t cost, int first, int last) {
  if (cost < leastPaintCost(term_, first, last)) return true;
  Terminal plain = term_;
  std::string plainBytes;
  paintRows(plainBytes, plain, first, last);
  return cost < plainBytes.size() + finishCost(plain);
}

// Scrolls a band when that and the repairs after it cost less than writing
// the cells, with the rows beside it written first where that costs less.
bool Renderer::tryVerticalMove(std::string& out) {
  int differing = 0;
  for (size_t i = 0; i < wanted_.cells.size(); ++i)
    differing += wanted_.cells[i] != term_.cells.cells[i] ? 1 : 0;
  if (differing < kMinMoveGain) return false;
  const VerticalMove found = FindVerticalMove(term_.cells, wanted_, leftRightMargins_);
  if (found.gain < kMinMoveGain) return false;
  // Within margins, the ones the terminal has may cost less than setting
  // others, and wider ones may serve the next frames too; the first tried
  // wins where they cost the same.
  std::vector<VerticalMove> moves;
  if (narrowMargins(term_)) {
    moves.push_back(
        FindVerticalMoveWithin(term_.cells, wanted_, found.shift, term_.region.left, term_.region.right));
  }
  if (found.left > 0 || found.right < wanted_.cols - 1)
    moves.push_back(WidenVerticalMove(term_.cells, wanted_, found));
  moves.push_back(found);
  std::erase_if(moves, [](const VerticalMove& m) { return m.gain < kMinMoveGain; });
  size_t bestCost = SIZE_MAX;
  const VerticalMove* best = nullptr;
  bool bestBesideFirst = false;
  for (const VerticalMove& move : moves) {
    for (const bool besideFirst : {false, true}) {
      Terminal trial = term_;
      std::string bytes;
      if (besideFirst) paintBesideBand(bytes, trial, move);
      moveBand(bytes, trial, move);
      paintRows(bytes, trial, 0, wanted_.rows - 1);
      const size_t cost = bytes.size() + finishCost(trial);
      if (cost < bestCost) {
        bestCost = cost;
        best = &move;
        bestBesideFirst = besideFirst;
      }
    }
  }
  if (best == nullptr || !beatsWriting(bestCost, 0, wanted_.rows - 1)) return false;
  if (bestBesideFirst) paintBesideBand(out, term_, *best);
  moveBand(out, term_, *best);
  return true;
}

// With left and right margins the right margin is the shift's right edge:
// the margins the terminal has where the shift fits in them, and the widest
// edge that puts as many cells right (the window's, rather than where the
// text of the line ends), so that the next shift in the window finds its
// margins set. The first tried wins where they cost the same.
std::vector<RowShift> Renderer::rowShiftsToTry(const RowShift& found, int row) const {
  std::vector<RowShift> shifts;
  if (leftRightMargins_) {
    const int k = std::abs(found.count);
    if (narrowMargins(term_) && term_.region.left <= found.col && found.col + k <= term_.region.right &&
        term_.region.right != found.right) {
      shifts.push_back(RowShiftTo(term_.cells, wanted_, row, found, term_.region.right));
    }
    int widest = found.right;
    for (int right = found.right + 1; right < wanted_.cols; ++right) {
      if (RowShiftTo(term_.cells, wanted_, row, found, right).gain >= found.gain) widest = right;
    }
    if (widest != found.right) shifts.push_back(RowShiftTo(term_.cells, wanted_, row, found, widest));
  }
  shifts.push_back(found);
  return shifts;
}

// Inserts or deletes characters in a row when that and the repairs cost less;
// then the other rows' cells in the current style are written first where
// that costs less (the cursor then comes to the row once).
void Renderer::tryRowShift(std::string& out, int row) {
  const RowShift found = FindRowShift(term_.cells, wanted_, row, kMaxRowShift);
  if (found.gain < kMinShiftGain) return;
  size_t bestCost = SIZE_MAX;
  std::optional<RowShift> best;
  for (const RowShift& shift : rowShiftsToTry(found, row)) {
    Terminal shifted = term_;
    std::string shiftedBytes;
    shiftRow(shiftedBytes, shifted, row, shift);
    paintRows(shiftedBytes, shifted, row, row);
    const size_t cost = shiftedBytes.size() + finishCost(shifted);
    if (cost < bestCost) {
      bestCost = cost;
      best = shift;
    }
  }
  if (!best || !beatsWriting(bestCost, row, row)) return;
  const RowShift shift = *best;
  const int last = wanted_.rows - 1;
  auto paintOthers = [&](std::string& bytes, Terminal& t) {
    if (row > 0) paintInStyle(bytes, t, 0, row - 1, false);
    if (row < last) paintInStyle(bytes, t, row + 1, last, false);
  };
  bool othersWrite = false;
  for (int other = 0; other <= last && !othersWrite && term_.styleKnown; ++other)
    othersWrite = other != row && writesInStyle(term_, other);
  if (othersWrite) {
    Terminal othersFirst = term_;
    std::string othersFirstBytes;
    paintOthers(othersFirstBytes, othersFirst);
    assert(!othersFirstBytes.empty());
    Terminal othersAfter = term_;
    std::string othersAfterBytes;
    shiftRow(othersAfterBytes, othersAfter, row, shift);
    paintRows(othersAfterBytes, othersAfter, 0, last);
    shiftRow(othersFirstBytes, othersFirst, row, shift);
    paintRows(othersFirstBytes, othersFirst, 0, last);
    if (othersFirstBytes.size() + finishCost(othersFirst) < othersAfterBytes.size() + finishCost(othersAfter))
      paintOthers(out, term_);
  }
  shiftRow(out, term_, row, shift);
}

void Renderer::placeCursor(std::string& out, const pc::Cursor& cursor) {
  const bool show = cursorTarget_.row >= 0 && !cursor.hidden();
  if (show) {
    moveTo(out, term_, cursorTarget_.row, cursorTarget_.col);
    const int lines = (cursor.endLine & kCursorLineMask) - (cursor.startLine & kCursorLineMask) + 1;
    const bool block = lines >= kBlockMinLines || lines <= 0;
    if (static_cast<int>(block) != cursorShape_) {
      out += CursorShapeSequence(kind_, block);
      cursorShape_ = block;
    }
  }
  if (show) {
    if (cursorShown_ != 1) out += "\x1b[?25h";
    cursorShown_ = 1;
    hideOwed_ = false;
  } else if (cursorShown_ == 1) {
    // The program hides the cursor while it draws and shows it again after:
    // the hide waits until the program goes idle, and a cursor shown again
    // by then costs no hide and show.
    hideOwed_ = true;
  } else if (cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
    hideOwed_ = false;
  }
}

std::string Renderer::releaseHeld() {
  if (!hideOwed_) return {};
  hideOwed_ = false;
  cursorShown_ = 0;
  return "\x1b[?25l";
}

std::string Renderer::render(const pc::Machine& machine, TerminalSize size) {
  // Made in a copy kept from frame to frame, so that its cells are not made anew.
  Source& now = nextSource();
  now.cells.cells = machine.video.cells;
  now.modeRows = std::clamp(machine.video.rows, 1, pc::kMaxScreenRows);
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
  sawChange_ = !valid_ || now != source();
  if (!sawChange_) return {};

  std::string out;
  const bool looksChanged = !valid_ || now.size != source().size || now.modeRows != source().modeRows ||
                            now.blink != source().blink || now.palette != source().palette;
  shownSource_ = 1 - shownSource_;
  viewport_ = ViewportFor(viewport_, now.modeRows, machine.cursor, now.box, now.size);
  if (looksChanged) {
    rebuildStyles(machine.adapter);
    repaint(out);
  }
  buildWanted(machine);
  paintedCount_ = 0;
  paintedNext_ = 0;
  inStyleRows_.resize(static_cast<size_t>(wanted_.rows));
  for (InStyleRow& kept : inStyleRows_) kept.known = false;
  const std::optional<CellPosition> at =
      viewport_.terminalCellOf({machine.cursor.row - 1, machine.cursor.col - 1});
  cursorTarget_ = at ? CursorSpot{at->row, at->col} : CursorSpot{};

  for (int i = 0; i < kMaxMoves && tryVerticalMove(out); ++i) {
  }
  for (int row = 0; row < wanted_.rows; ++row) tryRowShift(out, row);
  paintRows(out, term_, 0, wanted_.rows - 1);
  placeCursor(out, machine.cursor);
  valid_ = true;
  return out;
}

}  // namespace vorn::term
