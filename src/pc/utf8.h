#pragma once
// UTF-8 read one sequence at a time, strictly: what a run of bytes starts with.

#include <cstddef>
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

// The number of bytes of a Unicode scalar value's UTF-8.
inline int Utf8Length(char32_t character) {
  return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

// Appends a Unicode scalar value's UTF-8 to a string, or to anything else that
// takes characters.
template <typename Text>
void AppendUtf8(Text& out, char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

}  // namespace vorn::pc
