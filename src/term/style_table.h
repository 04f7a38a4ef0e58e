#pragma once
// The style table: how each attribute shows on this terminal (the SGR colours
// and flags for its colour depth, the adapter's palette and blink), which
// cells look alike, and the shortest SGR that takes the pen to a look. A pure
// class: it writes only to the strings it is given.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/video.h"
#include "term/colors.h"
#include "term/terminal_model.h"

namespace vorn::term {

class StyleTable {
 public:
  explicit StyleTable(ColorDepth depth) : depth_(depth) {}

  // The styles for the adapter's palette and blink.
  void rebuild(const pc::VideoAdapter& adapter);
  // A cell as it looks: blanks that look alike are one value, and a blank in
  // the terminal's own colours is the same as the terminal beyond the screen.
  uint32_t cellLook(uint16_t value) const;
  const Style& styleOf(uint32_t look) const;
  // Whether a cell shows right when written in a style.
  bool showsInStyle(uint32_t look, const Style& style) const;
  // Colours swapped by reverse video may stand for a style (at this depth).
  bool swapsColors() const;
  // Takes the pen to a look, sending only what differs; `mayReverse`: its
  // colours may be sent swapped under reverse video where that is shorter.
  void switchStyle(std::string& out, Pen& pen, uint32_t look, bool mayReverse = true) const;
  // The bytes switchStyle would send: 0 where the look shows in the pen's style.
  size_t switchCost(const Pen& pen, uint32_t look, bool mayReverse = true) const;
  // Takes the pen to a look as switchStyle does, sending nothing: the bytes it would send.
  size_t countSwitch(Pen& pen, uint32_t look, bool mayReverse = true) const;

 private:
  // The SGR parameters that take a pen to a style: which are sent, and their
  // length with the separators, known before their bytes are put together.
  struct StyleChange {
    Style style;  // the pen's after it
    size_t size = 0;
  };

  uint16_t colorNumber(const std::string& parameters);
  // The change switchStyle sends to take the pen to a look that does not show in its style.
  StyleChange changeTo(const Pen& pen, uint32_t look, bool mayReverse) const;
  StyleChange styleChange(const Pen& pen, const Style& style) const;
  void appendChange(std::string& out, const Pen& pen, const StyleChange& change) const;

  static constexpr Style kDefaultStyle{};
  ColorDepth depth_;
  std::vector<std::string> colors_{""};    // SGR parameters of each colour a style names, once each
  std::array<Style, 256> styles_;          // per attribute, for the current palette and blink
  std::array<Style, 256> reversed_;        // the same with the colours swapped under reverse video
  std::array<uint32_t, 256> blankLook_{};  // per attribute, the look of its blank
};

// What the renderer asks of every cell it weighs, so kept where it inlines.

inline uint32_t StyleTable::cellLook(uint16_t value) const {
  const auto ch = static_cast<uint8_t>(value & 0xFF);
  return ch != ' ' && ch != 0 ? value : blankLook_[value >> 8];
}

inline const Style& StyleTable::styleOf(uint32_t look) const {
  return look == kOutsideCell ? kDefaultStyle : styles_[AttrOfLook(look)];
}

// A blank needs only the background and the flags that show on it. In
// colour, a style may also be its colours swapped under reverse video.
inline bool StyleTable::showsInStyle(uint32_t look, const Style& style) const {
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
inline bool StyleTable::swapsColors() const {
  return depth_ == ColorDepth::TrueColor || depth_ == ColorDepth::Indexed256;
}

}  // namespace vorn::term
