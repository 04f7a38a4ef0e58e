/*
 * Decodes and checks UTF-8. One strict decoder judges a single sequence, and the validity check
 * uses it for whatever its quick paths for ASCII and two-byte characters do not settle. The
 * conversion to characters checks nothing itself and relies on input already found valid.
 */
#include "pc/utf8.h"

#include <cstdint>
#include <cstring>

namespace vorn::pc {

// Needs at least one byte. E2 82 AC starts with 2 from the lead, then gives 82h and finally 20ACh.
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
    // Stray continuation bytes land here, as do C0 and C1, which could only start overlong forms,
    // and F5 up, which lie beyond 10FFFFh.
    return {Kind::Invalid, 1, 0};
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Kind::Unfinished, i, 0};
    const auto b = static_cast<uint8_t>(bytes[i]);
    // The length stops before the offending byte, so that it can be read afresh: E2 41 is invalid
    // with length 1.
    if ((b & 0xC0) != 0x80) return {Kind::Invalid, i, 0};
    cp = cp << 6 | (b & 0x3F);
  }
  // Rejects what the lead byte alone cannot: E0 80 80 is overlong, ED A0 80 a surrogate, F4 90 80
  // 80 too large.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {Kind::Invalid, length, 0};
  return {Kind::Character, length, cp};
}

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080;  // the top bit of each of eight bytes

// The bytes from `at` on that are below 80h, eight at a time where they can be.
size_t asciiRun(std::string_view bytes, size_t at) {
  while (at + 8 <= bytes.size()) {
    uint64_t word;
    // Copying avoids an unaligned read, and byte order does not matter to the mask.
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if ((word & kHighBits) != 0) break;
    at += 8;
  }
  while (at < bytes.size() && static_cast<uint8_t>(bytes[at]) < 0x80) ++at;
  // The result is a position in `bytes`, not a count.
  return at;
}

}  // namespace

Utf8Validity CheckUtf8(std::string_view bytes) {
  Utf8Validity found = Utf8Validity::Ascii;
  for (size_t at = asciiRun(bytes, 0); at < bytes.size(); at = asciiRun(bytes, at)) {
    // Two bytes, the most common kind beyond ASCII, are checked here at once.
    const auto lead = static_cast<uint8_t>(bytes[at]);
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < bytes.size() &&
        (static_cast<uint8_t>(bytes[at + 1]) & 0xC0) == 0x80) {
      found = Utf8Validity::Valid;
      at += 2;
      continue;
    }
    const Utf8Sequence sequence = DecodeUtf8Sequence(bytes.substr(at));
    // A sequence cut off by the end of the text counts as invalid too.
    if (sequence.kind != Utf8Sequence::Kind::Character) return Utf8Validity::Invalid;
    found = Utf8Validity::Valid;
    at += sequence.length;
  }
  return found;
}

void AppendValidUtf8(std::u32string& out, std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<uint8_t>(bytes[at]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++at;
      continue;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // The mask keeps the lead's payload: 1Fh, 0Fh or 07h for two, three or four bytes.
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length && at + i < bytes.size(); ++i) c = c << 6 | (bytes[at + i] & 0x3F);
    out.push_back(c);
    at += length;
  }
}

}  // namespace vorn::pc
