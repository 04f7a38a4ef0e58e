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

}  // namespace vorn::pc
