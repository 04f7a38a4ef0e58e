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
  Style style = styleOf(look);
  if (pen.styleKnown && IsBlank(look)) {
    style.fg = pen.style.fg;
    style.bold = pen.style.bold;
  }
  std::string params = styleChange(pen, style);
  if (mayReverse && swapsColors() && look != kOutsideCell) {
    Style swapped = reversed_[AttrOfLook(look)];
    if (pen.styleKnown && IsBlank(look)) {
      swapped.bg = pen.style.bg;
      swapped.bold = pen.style.bold;
    }
    std::string swappedParams = styleChange(pen, swapped);
    if (swappedParams.size() < params.size()) {
      params = std::move(swappedParams);
      style = swapped;
    }
  }
  out += seq::kCsi;
  out += params;
  out += seq::kSelectGraphics;
  pen.style = style;
  pen.styleKnown = true;
}

// The SGR parameters that take the pen from its state to a style.
std::string StyleTable::styleChange(const Pen& pen, const Style& style) const {
  Style have = pen.styleKnown ? pen.style : Style{};
  std::string params;
  auto add = [&](const std::string& p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  if (!pen.styleKnown) add("0");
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

}  // namespace vorn::term
