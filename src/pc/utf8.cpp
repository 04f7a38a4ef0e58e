/*
 * Classifies the sequence at the start of a byte string by its lead byte, then gathers six bits
 * from each continuation byte and checks the range of the result.
 */
#include "pc/utf8.h"

#include <cstdint>

namespace vorn::pc {

Utf8Sequence DecodeUtf8Sequence(std::string_view bytes) {
  using Kind = Utf8Sequence::Kind;
  const auto lead = static_cast<uint8_t>(bytes[0]);
  if (lead < 0x80) return {Kind::Character, 1, lead};
  size_t length = 0;
  char32_t minimum = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, cp = lead & 0x07;
  } else {
    return {Kind::Invalid, 1, 0};
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Kind::Unfinished, i, 0};
    const auto b = static_cast<uint8_t>(bytes[i]);
    // The offending byte is not counted, so a caller that skips `length` bytes meets it next as a
    // possible lead.
    if ((b & 0xC0) != 0x80) return {Kind::Invalid, i, 0};
    cp = cp << 6 | (b & 0x3F);
  }
  // E0 80 80 fits the byte pattern but gives 0, below 0x800, and is refused as overlong.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {Kind::Invalid, length, 0};
  return {Kind::Character, length, cp};
}

}  // namespace vorn::pc
