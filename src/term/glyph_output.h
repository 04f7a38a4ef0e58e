#pragma once
// How the characters of the cells reach the terminal: as UTF-8 glyphs, or,
// where the locale is not UTF-8, as 7-bit text: ASCII, with the line and box
// characters taken from the DEC special graphics set.

#include <cstdint>
#include <string>

#include "pc/cp437.h"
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

class GlyphOutput {
 public:
  explicit GlyphOutput(bool utf8) : utf8_(utf8) {}

  // Appends what shows the CP437 byte, shifting between the sets as needed
  // (the DEC set is G1, designated when the terminal was taken over), to a
  // string or to anything else that takes characters and runs of them.
  template <typename Text>
  void put(Text& out, uint8_t code) {
    if (utf8_) {
      out += pc::GlyphOf(code);
      return;
    }
    const NarrowGlyph glyph = NarrowGlyphOf(code);
    // A blank shows the same in both sets: no shift for it.
    if (glyph.ch != ' ' && glyph.lineDrawing != shifted_) {
      out += glyph.lineDrawing ? seq::kShiftOut : seq::kShiftIn;
      shifted_ = glyph.lineDrawing;
    }
    out += glyph.ch;
  }
  // After a full repaint: the terminal is put back on G0, whatever it was on.
  void reset(std::string& out);
  friend bool operator==(const GlyphOutput&, const GlyphOutput&) = default;

 private:
  bool utf8_;
  bool shifted_ = false;  // the terminal is on G1
};

}  // namespace vorn::term
