#pragma once
// UTF-8 read one sequence at a time, strictly: what a run of bytes starts with.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn::pc {

struct Utf8Sequence {
  enum class Kind {
    Character,   // a whole, valid sequence
    Invalid,     // a stray, broken, overlong, surrogate or out-of-range sequence
    Unfinished,  // the bytes end inside a sequence that is valid so far
  };
  Kind kind;
  // Character: the sequence's bytes. Invalid: the bytes of the broken sequence,
  // up to the first that does not continue it (at least one). Unfinished: all
  // the bytes.
  size_t length;
  char32_t codePoint;  // of a Character; 0 otherwise
};

// The sequence at the start of `bytes`, which are not empty.
Utf8Sequence DecodeUtf8Sequence(std::string_view bytes);

// What a run of bytes is as a whole.
enum class Utf8Validity {
  Ascii,    // bytes below 80h only
  Valid,    // valid UTF-8 with characters beyond ASCII
  Invalid,  // a stray, truncated, overlong, surrogate or out-of-range sequence somewhere
};
Utf8Validity CheckUtf8(std::string_view bytes);

// Appends the characters of bytes that CheckUtf8 found valid.
void AppendValidUtf8(std::u32string& out, std::string_view bytes);

// The number of bytes of a Unicode scalar value's UTF-8.
inline int Utf8Length(char32_t character) {
  return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

// Writes a Unicode scalar value's UTF-8 into `bytes` (room for four) and
// returns its length.
inline int EncodeUtf8(char32_t character, char* bytes) {
  if (character < 0x80) {
    bytes[0] = static_cast<char>(character);
    return 1;
  }
  if (character < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (character >> 6));
    bytes[1] = static_cast<char>(0x80 | (character & 0x3F));
    return 2;
  }
  if (character < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (character >> 12));
    bytes[1] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (character & 0x3F));
    return 3;
  }
  bytes[0] = static_cast<char>(0xF0 | (character >> 18));
  bytes[1] = static_cast<char>(0x80 | ((character >> 12) & 0x3F));
  bytes[2] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  bytes[3] = static_cast<char>(0x80 | (character & 0x3F));
  return 4;
}

// Appends a Unicode scalar value's UTF-8 to a string, or to anything else that
// takes characters.
template <typename Text>
void AppendUtf8(Text& out, char32_t character) {
  char bytes[4];
  const int n = EncodeUtf8(character, bytes);
  for (int i = 0; i < n; ++i) out += bytes[i];
}

}  // namespace vorn::pc
