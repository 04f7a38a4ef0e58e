#pragma once
// One cell of the PC's text screen: a character and its attribute.

#include <cstdint>

namespace vorn::pc {

// The code that a cell holding a character CP437 lacks shows to those who
// read its CP437 code.
inline constexpr uint8_t kCodeOfOtherCharacter = '?';

// Character and attribute of one cell. The character is a CP437 code, as the
// adapter stores it, or a Unicode character that CP437 lacks. Packed, so that
// cells compare as the bytes they are, with nothing between their fields.
struct [[gnu::packed]] Cell {
  uint8_t ch = ' ';   // the CP437 code; kCodeOfOtherCharacter for a character CP437 lacks
  uint8_t attr = 7;   // background * 16 + foreground
  char32_t wide = 0;  // the character CP437 lacks, or 0 when `ch` is the character

  // Puts a Unicode character in the cell: as its CP437 code where CP437 has it
  // (characters below 80h as themselves, the control codes as their pictures).
  void setCharacter(char32_t character) {
    if (character < kFirstHighCharacter) {  // most text: written without a look-up
      ch = static_cast<uint8_t>(character);
      wide = 0;
    } else {
      setHighCharacter(character);
    }
  }
  // The character as Unicode: the CP437 code's glyph, or the other character.
  char32_t character() const;
  friend bool operator==(const Cell&, const Cell&) = default;

 private:
  static constexpr char32_t kFirstHighCharacter = 0x80;  // below it, characters are their own CP437 codes
  void setHighCharacter(char32_t character);
};

}  // namespace vorn::pc
