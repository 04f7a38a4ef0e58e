#include "term/glyph_output.h"

#include <algorithm>
#include <array>

#include "pc/cp437.h"

namespace vorn::term {

namespace {

// One CP437 byte and what is sent for it. The flag decides how ch is read: 'a' with true (0xB1) is
// the checkerboard, 'a' with false (0x83) the plain letter.
struct Override {
  uint8_t code;
  char ch;
  bool lineDrawing;
};

// The bytes that are not ASCII already: the DEC glyph where the set has it or
// one like it (double lines as single ones, all shades as its checkerboard),
// else the nearest ASCII character.
constexpr Override kOverrides[] = {
    {0x00, ' ', false},
    {0x01, 'o', false},
    {0x02, 'o', false},
    {0x03, 'v', false},
    {0x04, '`', true},
    {0x05, '*', false},
    {0x06, '*', false},
    {0x07, '~', true},
    {0x08, '#', false},
    {0x09, 'o', false},
    {0x0A, '#', false},
    {0x0B, 'm', false},
    {0x0C, 'f', false},
    {0x0D, 'd', false},
    {0x0E, 'd', false},
    {0x0F, '*', false},
    {0x10, '>', false},
    {0x11, '<', false},
    {0x12, '|', false},
    {0x13, '!', false},
    {0x14, 'P', false},
    {0x15, 'S', false},
    {0x16, '_', false},
    {0x17, '|', false},
    {0x18, '^', false},
    {0x19, 'v', false},
    {0x1A, '>', false},
    {0x1B, '<', false},
    {0x1C, 'm', true},
    {0x1D, '-', false},
    {0x1E, '^', false},
    {0x1F, 'v', false},
    {0x7F, '^', false},
    // Letters with accents and other marks: the plain letter.
    {0x80, 'C', false},
    {0x81, 'u', false},
    {0x82, 'e', false},
    {0x83, 'a', false},
    {0x84, 'a', false},
    {0x85, 'a', false},
    {0x86, 'a', false},
    {0x87, 'c', false},
    {0x88, 'e', false},
    {0x89, 'e', false},
    {0x8A, 'e', false},
    {0x8B, 'i', false},
    {0x8C, 'i', false},
    {0x8D, 'i', false},
    {0x8E, 'A', false},
    {0x8F, 'A', false},
    {0x90, 'E', false},
    {0x91, 'a', false},
    {0x92, 'A', false},
    {0x93, 'o', false},
    {0x94, 'o', false},
    {0x95, 'o', false},
    {0x96, 'u', false},
    {0x97, 'u', false},
    {0x98, 'y', false},
    {0x99, 'O', false},
    {0x9A, 'U', false},
    {0x9B, 'c', false},
    {0x9C, '}', true},
    {0x9D, 'Y', false},
    {0x9E, 'P', false},
    {0x9F, 'f', false},
    {0xA0, 'a', false},
    {0xA1, 'i', false},
    {0xA2, 'o', false},
    {0xA3, 'u', false},
    {0xA4, 'n', false},
    {0xA5, 'N', false},
    {0xA6, 'a', false},
    {0xA7, 'o', false},
    {0xA8, '?', false},
    {0xA9, '-', false},
    {0xAA, '-', false},
    {0xAB, '/', false},
    {0xAC, '/', false},
    {0xAD, '!', false},
    {0xAE, '<', false},
    {0xAF, '>', false},
    // Shades, lines and corners.
    {0xB0, 'a', true},
    {0xB1, 'a', true},
    {0xB2, 'a', true},
    {0xB3, 'x', true},
    {0xB4, 'u', true},
    {0xB5, 'u', true},
    {0xB6, 'u', true},
    {0xB7, 'k', true},
    {0xB8, 'k', true},
    {0xB9, 'u', true},
    {0xBA, 'x', true},
    {0xBB, 'k', true},
    {0xBC, 'j', true},
    {0xBD, 'j', true},
    {0xBE, 'j', true},
    {0xBF, 'k', true},
    {0xC0, 'm', true},
    {0xC1, 'v', true},
    {0xC2, 'w', true},
    {0xC3, 't', true},
    {0xC4, 'q', true},
    {0xC5, 'n', true},
    {0xC6, 't', true},
    {0xC7, 't', true},
    {0xC8, 'm', true},
    {0xC9, 'l', true},
    {0xCA, 'v', true},
    {0xCB, 'w', true},
    {0xCC, 't', true},
    {0xCD, 'q', true},
    {0xCE, 'n', true},
    {0xCF, 'v', true},
    {0xD0, 'v', true},
    {0xD1, 'w', true},
    {0xD2, 'w', true},
    {0xD3, 'm', true},
    {0xD4, 'm', true},
    {0xD5, 'l', true},
    {0xD6, 'l', true},
    {0xD7, 'n', true},
    {0xD8, 'n', true},
    {0xD9, 'j', true},
    {0xDA, 'l', true},
    // Blocks.
    {0xDB, '#', false},
    {0xDC, '#', false},
    {0xDD, '#', false},
    {0xDE, '#', false},
    {0xDF, '#', false},
    // Greek letters and mathematical signs.
    {0xE0, 'a', false},
    {0xE1, 'B', false},
    {0xE2, 'G', false},
    {0xE3, '{', true},
    {0xE4, 'S', false},
    {0xE5, 's', false},
    {0xE6, 'u', false},
    {0xE7, 't', false},
    {0xE8, 'O', false},
    {0xE9, 'O', false},
    {0xEA, 'O', false},
    {0xEB, 'd', false},
    {0xEC, '8', false},
    {0xED, 'o', false},
    {0xEE, 'e', false},
    {0xEF, 'n', false},
    {0xF0, '=', false},
    {0xF1, 'g', true},
    {0xF2, 'z', true},
    {0xF3, 'y', true},
    {0xF4, '(', false},
    {0xF5, ')', false},
    {0xF6, '/', false},
    {0xF7, '~', false},
    {0xF8, 'f', true},
    {0xF9, '~', true},
    {0xFA, '~', true},
    {0xFB, 'v', false},
    {0xFC, 'n', false},
    {0xFD, '2', false},
    {0xFE, '#', false},
    {0xFF, ' ', false},
};

const std::array<NarrowGlyph, 256>& narrowTable() {
  static const std::array<NarrowGlyph, 256> table = [] {
    // Entries start as a blank in the ASCII set, so a code that neither loop filled would show as
    // a space.
    std::array<NarrowGlyph, 256> t{};
    // Printable ASCII stands for itself: 0x41 gives {'A', false}. The loop stops before 0x7F, a
    // control character in ASCII, which takes its '^' from the overrides.
    for (int code = 0x20; code < 0x7F; ++code) t[code] = {static_cast<char>(code), false};
    for (const Override& o : kOverrides) t[o.code] = {o.ch, o.lineDrawing};
    return t;
  }();
  return table;
}

}  // namespace

// A uint8_t cannot index past the 256 entries, so no range check is needed. For example, 0xCD
// gives {'q', true}, which putNarrow sends on G1.
NarrowGlyph NarrowGlyphOf(uint8_t code) { return narrowTable()[code]; }

const std::array<Utf8Glyph, 256> kUtf8Glyphs = [] {
  std::array<Utf8Glyph, 256> glyphs;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    const std::string_view utf8 = pc::GlyphOf(static_cast<uint8_t>(code));
    Utf8Glyph& g = glyphs[code];
    // The copy does not check for room: a glyph must fit in 4 bytes, the most UTF-8 needs for one
    // code point. A horizontal line (U+2500) takes 3, so size becomes 3 and view() leaves out the
    // unused fourth byte.
    std::copy(utf8.begin(), utf8.end(), g.bytes.begin());
    g.size = static_cast<uint8_t>(utf8.size());
  }
  return glyphs;
}();

void GlyphOutput::reset(std::string& out) {
  // With UTF-8, put and putOther do not reach putNarrow, so no shift was sent and none has to be
  // undone.
  if (utf8_) return;
  // Sent even when shifted_ is already false, so a terminal that no longer matches the record is
  // put right too.
  out += seq::kShiftIn;
  // Must change along with the shift: left true, the next line character would go out without a
  // shift to G1 and show as a letter, such as 'q'.
  shifted_ = false;
}

}  // namespace vorn::term
