#pragma once
// How many columns a terminal gives a Unicode character.

namespace vorn::pc {

enum class CharacterWidth {
  Zero,         // combining marks, joiners, variation selectors, format characters
  One,          // shows in one column as itself
  Two,          // East Asian wide and fullwidth characters, most emoji
  Unprintable,  // control characters, unassigned code points: never written to a terminal
};

// The width of a character as terminals take it (the C library's UTF-8 tables).
CharacterWidth WidthOf(char32_t character);

}  // namespace vorn::pc
