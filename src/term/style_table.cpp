#include "term/style_table.h"

#include <algorithm>

#include "term/sequences.h"

namespace vorn::term {

namespace {

uint8_t foreground(uint8_t attr) { return attr & 0x0F; }

}  // namespace

void StyleTable::rebuild(const pc::VideoAdapter& adapter) {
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
      s.fg = colorNumber(ColorParameters(EgaToRgb(adapter.palette[foreground(a)]), depth_, false));
      const Rgb backgroundColor = EgaToRgb(adapter.palette[background]);
      s.bg = colorNumber(ColorParameters(backgroundColor, depth_, true));
      s.blink = s.blink || BackgroundNeedsBlink(backgroundColor, depth_);
      if (swapsColors()) {
        Style& r = reversed_[attr];
        r = s;
        r.fg = colorNumber(ColorParameters(backgroundColor, depth_, false));
        r.bg = colorNumber(ColorParameters(EgaToRgb(adapter.palette[foreground(a)]), depth_, true));
        r.reverse = true;
      }
    }
  }
  // Blanks show only the background and the flags that show on a blank:
  // a blank looks as that of the first attribute that shows them alike, or
  // as the terminal's own blank where they are the terminal's own.
  for (int attr = 0; attr < 256; ++attr) {
    const Style& s = styles_[attr];
    int same = 0;
    while (!(styles_[same].bg == s.bg && styles_[same].blink == s.blink &&
             styles_[same].underline == s.underline && styles_[same].reverse == s.reverse))
      ++same;
    const bool own = s.bg == 0 && !s.blink && !s.underline && !s.reverse;
    blankLook_[attr] = own ? kOutsideCell : ' ' | static_cast<uint32_t>(same) << 8;
  }
}

// The number of a colour's SGR parameters; the terminal's own colour (none) is 0.
uint16_t StyleTable::colorNumber(const std::string& parameters) {
  const auto known = std::find(colors_.begin(), colors_.end(), parameters);
  if (known != colors_.end()) return static_cast<uint16_t>(known - colors_.begin());
  colors_.push_back(parameters);
  return static_cast<uint16_t>(colors_.size() - 1);
}

// Flags are switched off one by one, colours sent only when they change; a
// blank keeps the foreground (or, under reverse video, the background).
void StyleTable::switchStyle(std::string& out, Pen& pen, uint32_t look, bool mayReverse) const {
  pen.blankLook = IsBlank(look) ? look : cellLook(static_cast<uint16_t>(' ' | (look & 0xFF00)));
  if (pen.styleKnown && showsInStyle(look, pen.style)) return;
  const StyleChange change = changeTo(pen, look, mayReverse);
  appendChange(out, pen, change);
  pen.style = change.style;
  pen.styleKnown = true;
}

size_t StyleTable::countSwitch(Pen& pen, uint32_t look, bool mayReverse) const {
  pen.blankLook = IsBlank(look) ? look : cellLook(static_cast<uint16_t>(' ' | (look & 0xFF00)));
  if (pen.styleKnown && showsInStyle(look, pen.style)) return 0;
  const StyleChange change = changeTo(pen, look, mayReverse);
  pen.style = change.style;
  pen.styleKnown = true;
  return seq::kCsi.size() + change.size + 1;
}

size_t StyleTable::switchCost(const Pen& pen, uint32_t look, bool mayReverse) const {
  if (pen.styleKnown && showsInStyle(look, pen.style)) return 0;
  return seq::kCsi.size() + changeTo(pen, look, mayReverse).size + 1;
}

StyleTable::StyleChange StyleTable::changeTo(const Pen& pen, uint32_t look, bool mayReverse) const {
  Style style = styleOf(look);
  if (pen.styleKnown && IsBlank(look)) {
    style.fg = pen.style.fg;
    style.bold = pen.style.bold;
  }
  StyleChange change = styleChange(pen, style);
  if (mayReverse && swapsColors() && look != kOutsideCell) {
    Style swapped = reversed_[AttrOfLook(look)];
    if (pen.styleKnown && IsBlank(look)) {
      swapped.bg = pen.style.bg;
      swapped.bold = pen.style.bold;
    }
    const StyleChange swappedChange = styleChange(pen, swapped);
    if (swappedChange.size < change.size) change = swappedChange;
  }
  return change;
}

namespace {

// The SGR parameters of a pen's change, in the order they are sent: "0"
// where the pen's state is not known, each flag that changes, the
// foreground and the background colour where they change. `param` gets the
// flag's parameter, or the colour's number in the style table.
template <typename Param>
void forEachParameter(const Pen& pen, const Style& style, Param param) {
  const Style have = pen.styleKnown ? pen.style : Style{};
  if (!pen.styleKnown) param("0", 0);
  auto flag = [&](bool want, bool had, const char* on, const char* off) {
    if (want != had) param(want ? on : off, 0);
  };
  flag(style.bold, have.bold, "1", "22");
  flag(style.underline, have.underline, "4", "24");
  flag(style.blink, have.blink, "5", "25");
  flag(style.reverse, have.reverse, "7", "27");
  if (style.fg != have.fg) param(style.fg == 0 ? "39" : nullptr, style.fg);
  if (style.bg != have.bg) param(style.bg == 0 ? "49" : nullptr, style.bg);
}

}  // namespace

// The SGR parameters that take the pen from its state to a style, separated by ';'.
StyleTable::StyleChange StyleTable::styleChange(const Pen& pen, const Style& style) const {
  StyleChange change{style, 0};
  int count = 0;
  forEachParameter(pen, style, [&](const char* flag, uint16_t color) {
    change.size += flag != nullptr ? std::char_traits<char>::length(flag) : colors_[color].size();
    ++count;
  });
  if (count > 1) change.size += static_cast<size_t>(count - 1);
  return change;
}

void StyleTable::appendChange(std::string& out, const Pen& pen, const StyleChange& change) const {
  out += seq::kCsi;
  bool first = true;
  forEachParameter(pen, change.style, [&](const char* flag, uint16_t color) {
    if (!first) out += ';';
    first = false;
    if (flag != nullptr) {
      out += flag;
    } else {
      out += colors_[color];
    }
  });
  out += seq::kSelectGraphics;
}

}  // namespace vorn::term
