#pragma once
// How the characters of the cells reach the terminal: as UTF-8 glyphs, or,
// where the locale is not UTF-8, as 7-bit text: ASCII, with the line and box
// characters taken from the DEC special graphics set.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/character_width.h"
#include "pc/cp437.h"
#include "pc/utf8.h"
#include "term/sequences.h"

namespace vorn::term {

// The 7-bit stand-in for a CP437 byte: a character of ASCII, or of the DEC
// special graphics set (where 'q' is a horizontal line, 'x' a vertical one).
struct NarrowGlyph {
  char ch = ' ';
  bool lineDrawing = false;
  friend bool operator==(const NarrowGlyph&, const NarrowGlyph&) = default;
};
NarrowGlyph NarrowGlyphOf(uint8_t code);

// A CP437 code's glyph in UTF-8, kept with its length: the painter sends one
// for every cell it writes and weighs.
struct Utf8Glyph {
  std::array<char, 4> bytes{};
  uint8_t size = 0;
  std::string_view view() const { return {bytes.data(), size}; }
};
extern const std::array<Utf8Glyph, 256> kUtf8Glyphs;

class GlyphOutput {
 public:
  explicit GlyphOutput(bool utf8) : utf8_(utf8) {}

  // Appends what shows the CP437 byte, shifting between the sets as needed
  // (the DEC set is G1, designated when the terminal was taken over), to a
  // string or to anything else that takes characters and runs of them.
  template <typename Text>
  void put(Text& out, uint8_t code) {
    if (utf8_) {
      out += kUtf8Glyphs[code].view();
      return;
    }
    putNarrow(out, NarrowGlyphOf(code));
  }
  // The same for a character that CP437 lacks: as itself where it takes one
  // column; else its stand-in, one column wide, so nothing after it moves.
  // Without UTF-8 every such character shows as kNarrowStandIn.
  template <typename Text>
  void putOther(Text& out, char32_t character) {
    if (!utf8_) {
      putNarrow(out, {kNarrowStandIn, false});
      return;
    }
    switch (pc::WidthOf(character)) {
      case pc::CharacterWidth::One:
        pc::AppendUtf8(out, character);
        break;
      case pc::CharacterWidth::Two:
        pc::AppendUtf8(out, kWideStandIn);
        break;
      case pc::CharacterWidth::Zero:
        pc::AppendUtf8(out, kZeroWidthStandIn);
        break;
      case pc::CharacterWidth::Unprintable:
        pc::AppendUtf8(out, kUnprintableStandIn);
        break;
    }
  }
  bool utf8() const { return utf8_; }
  // After a full repaint: the terminal is put back on G0, whatever it was on.
  void reset(std::string& out);
  friend bool operator==(const GlyphOutput&, const GlyphOutput&) = default;

 private:
  template <typename Text>
  void putNarrow(Text& out, NarrowGlyph glyph) {
    // A blank shows the same in both sets: no shift for it.
    if (glyph.ch != ' ' && glyph.lineDrawing != shifted_) {
      out += glyph.lineDrawing ? seq::kShiftOut : seq::kShiftIn;
      shifted_ = glyph.lineDrawing;
    }
    out += glyph.ch;
  }

  static constexpr char32_t kWideStandIn = U'\u00A4';         // ¤ for a character two columns wide
  static constexpr char32_t kZeroWidthStandIn = U'\u00A6';    // ¦ for a mark, joiner or format character
  static constexpr char32_t kUnprintableStandIn = U'\uFFFD';  // the replacement character for the rest
  static constexpr char kNarrowStandIn = '?';

  bool utf8_;
  bool shifted_ = false;  // the terminal is on G1
};

}  // namespace vorn::term
