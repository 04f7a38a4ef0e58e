/*
 * Converts between CP437 codes, Unicode characters and UTF-8 strings. kUnicode is the one source:
 * buildTables derives from it the UTF-8 form of each glyph and the map back from characters to
 * codes. walkUtf8 reads UTF-8 for the classification and for both conversions to CP437. Codes
 * below 20h and 7Fh have two faces: asked for singly they give their pictures, while the string
 * conversions pass them through as plain bytes.
 */
#include "pc/cp437.h"

#include <algorithm>
#include <array>

#include "pc/utf8.h"

namespace vorn::pc {

namespace {

constexpr uint8_t kFirstHighCode = 0x80;  // the upper half of the code page

// Unicode of each CP437 byte; byte 0 shows as a blank.
constexpr std::array<char32_t, 256> kUnicode = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022', U'\u25D8',
    U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C', U'\u25BA', U'\u25C4',
    U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191', U'\u2193', U'\u2192',
    U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC', U' ',      U'!',      U'"',      U'#',
    U'$',      U'%',      U'&',      U'\'',     U'(',      U')',      U'*',      U'+',      U',',
    U'-',      U'.',      U'/',      U'0',      U'1',      U'2',      U'3',      U'4',      U'5',
    U'6',      U'7',      U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',
    U'?',      U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',      U'P',
    U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',      U'X',      U'Y',
    U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',      U'`',      U'a',      U'b',
    U'c',      U'd',      U'e',      U'f',      U'g',      U'h',      U'i',      U'j',      U'k',
    U'l',      U'm',      U'n',      U'o',      U'p',      U'q',      U'r',      U's',      U't',
    U'u',      U'v',      U'w',      U'x',      U'y',      U'z',      U'{',      U'|',      U'}',
    U'~',      U'\u2302', U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5',
    U'\u00E7', U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9', U'\u00FF',
    U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192', U'\u00E1', U'\u00ED',
    U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA', U'\u00BF', U'\u2310', U'\u00AC',
    U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB', U'\u2591', U'\u2592', U'\u2593', U'\u2502',
    U'\u2524', U'\u2561', U'\u2562', U'\u2556', U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D',
    U'\u255C', U'\u255B', U'\u2510', U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C',
    U'\u255E', U'\u255F', U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C',
    U'\u2567', U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580', U'\u03B1',
    U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4', U'\u03A6', U'\u0398',
    U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229', U'\u2261', U'\u00B1', U'\u2265',
    U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248', U'\u00B0', U'\u2219', U'\u00B7', U'\u221A',
    U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Lookups derived from kUnicode. Its highest character is U+266B, so a glyph takes at most 3 of
// the 4 bytes, and the length tells how many count.
struct Tables {
  std::array<std::array<char, 4>, 256> utf8{};  // each glyph's bytes
  std::array<uint8_t, 256> length{};
  // The code of each character below kTableEnd that has one, else 0.
  static constexpr char32_t kTableEnd = 0x25A1;  // past the last glyph that is not a control code's picture
  // Indexed by the character itself, one byte each. 0 can mean "no code" because code 0 is never
  // entered. The filling uses at(), so a new glyph past kTableEnd throws instead of writing
  // outside the array.
  std::array<uint8_t, kTableEnd> byCodePoint{};
};

const Tables& buildTables() {
  // Built on the first call and kept until the program ends, so references and views into it stay
  // valid.
  static const Tables tables = [] {
    Tables t;
    for (int code = 0; code < 256; ++code) {
      const char32_t cp = kUnicode[code];
      auto& out = t.utf8[code];
      uint8_t n = 0;
      if (cp < 0x80) {
        out[n++] = static_cast<char>(cp);
      } else if (cp < 0x800) {
        // Two bytes: U+00E9 becomes C3 A9.
        out[n++] = static_cast<char>(0xC0 | (cp >> 6));
        out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        // Three bytes: U+2591 becomes E2 96 91.
        out[n++] = static_cast<char>(0xE0 | (cp >> 12));
        out[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
      }
      t.length[code] = n;
      // Typed characters map back by glyph; the pictures of control codes do not,
      // so typing one never produces a control key.
      if (code >= 0x20 && code != 0x7F) t.byCodePoint.at(cp) = static_cast<uint8_t>(code);
    }
    return t;
  }();
  return tables;
}

// Reads `bytes` as UTF-8 and appends the CP437 form of what it can to
// `cp437` (when given). Without a stand-in the walk ends at the first invalid
// byte; with one, every character that CP437 lacks and every invalid byte is
// written as the stand-in.
Utf8Content walkUtf8(std::string_view bytes, std::string* cp437, std::optional<char> standIn = {}) {
  Utf8Content content = Utf8Content::Ascii;
  for (size_t at = 0; at < bytes.size();) {
    const auto b = static_cast<uint8_t>(bytes[at]);
    // ASCII, control codes included, is copied as it is and leaves the result unchanged.
    if (b < kFirstHighCode) {
      if (cp437 != nullptr) *cp437 += static_cast<char>(b);
      ++at;
      continue;
    }
    const Utf8Sequence sequence = DecodeUtf8Sequence(bytes.substr(at));
    const bool valid = sequence.kind == Utf8Sequence::Kind::Character;
    // Every character from 80h up that CP437 has is one of its upper half.
    const std::optional<uint8_t> code = valid ? Cp437Of(sequence.codePoint) : std::nullopt;
    const Utf8Content found = !valid ? Utf8Content::NotUtf8
                              : code ? Utf8Content::WithinCp437
                                     : Utf8Content::BeyondCp437;
    // Keeps the worst finding so far, which relies on Utf8Content listing its values from Ascii up
    // to NotUtf8.
    content = std::max(content, found);
    if (content == Utf8Content::NotUtf8 && !standIn) return content;
    // A byte that starts no valid sequence stands alone.
    at += valid ? sequence.length : 1;
    // When only classifying, the walk still goes on, since a later byte may be worse.
    if (cp437 == nullptr) continue;
    if (code) {
      *cp437 += static_cast<char>(*code);
    } else if (standIn) {
      *cp437 += *standIn;
    }
  }
  return content;
}

}  // namespace

// The view points into the static tables, not into a temporary.
std::string_view GlyphOf(uint8_t code) {
  const Tables& t = buildTables();
  return {t.utf8[code].data(), t.length[code]};
}

// Not reversible for each code: 0 and 20h both give a blank, and 01h gives U+263A, which Cp437Of
// does not map back.
char32_t UnicodeOf(uint8_t code) { return kUnicode[code]; }

std::optional<uint8_t> Cp437Of(char32_t codePoint) {
  const Tables& t = buildTables();
  // The range test must come first, as it guards the index. U+00B6 lies within the table but is
  // only the picture of code 14h, so it has no code.
  if (codePoint >= Tables::kTableEnd || t.byCodePoint[codePoint] == 0) return std::nullopt;
  return t.byCodePoint[codePoint];
}

uint8_t ByteOfCharacter(char32_t character) {
  if (character < kFirstHighCode) return static_cast<uint8_t>(character);
  return Cp437Of(character).value_or(kByteOfOtherCharacter);
}

bool HasByte(char32_t character) { return character < kFirstHighCode || Cp437Of(character).has_value(); }

Utf8Content ClassifyUtf8(std::string_view bytes) { return walkUtf8(bytes, nullptr); }

std::optional<std::string> Cp437FromUtf8(std::string_view utf8) {
  std::string cp437;
  // A character of one or more bytes becomes at most one code, so the result never outgrows its
  // source.
  cp437.reserve(utf8.size());
  const Utf8Content content = walkUtf8(utf8, &cp437);
  // The whole string is refused for one character that CP437 lacks or one invalid byte; the
  // partial result is dropped.
  if (content != Utf8Content::Ascii && content != Utf8Content::WithinCp437) return std::nullopt;
  return cp437;
}

std::string Cp437FromUtf8Replacing(std::string_view utf8, char standIn) {
  std::string cp437;
  cp437.reserve(utf8.size());
  walkUtf8(utf8, &cp437, standIn);
  return cp437;
}

std::string Utf8FromCp437(std::string_view cp437) {
  std::string utf8;
  // Utf8LengthOf splits at 80h just as the loop below does, so the reserved size is exact.
  utf8.reserve(static_cast<size_t>(Utf8LengthOf(cp437)));
  for (const char c : cp437) {
    const auto code = static_cast<uint8_t>(c);
    if (code < kFirstHighCode) {
      utf8 += c;
    } else {
      utf8 += GlyphOf(code);
    }
  }
  return utf8;
}

int64_t Utf8LengthOf(std::string_view cp437) {
  const Tables& t = buildTables();
  int64_t length = 0;
  for (const char c : cp437) {
    const auto code = static_cast<uint8_t>(c);
    // The length table holds 3 for the picture of 01h, but that code is written as one plain byte,
    // hence the test. The codes 41h and B0h count 1 + 3 = 4.
    length += code < kFirstHighCode ? 1 : t.length[code];
  }
  return length;
}

}  // namespace vorn::pc
