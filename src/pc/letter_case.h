#pragma once
// The case of Unicode letters, for searches that ignore it.

namespace vorn::pc {

// The small letter of a capital (or title-case) letter; any other character
// as it is.
char32_t SmallLetterOf(char32_t character);

// The one form that every case of a letter shares, so that two characters
// are the same letter in any case exactly when their folded forms are equal:
// "É" and "é" fold to "é", "Σ", "σ" and the final "ς" to "σ", "K" and the
// Kelvin sign to "k". Other characters stay.
char32_t FoldedCase(char32_t character);

}  // namespace vorn::pc
