/*
 * Stores a character in a cell as its CP437 code or, lacking one, as a wide code point, and reads
 * rows back as raw codes or UTF-8.
 */
#include "pc/video.h"

#include "pc/cp437.h"
#include "pc/utf8.h"

namespace vorn::pc {

void Cell::setHighCharacter(char32_t character) {
  if (const std::optional<uint8_t> code = Cp437Of(character)) {
    ch = *code;
    // character() prefers a nonzero wide, so a stale one would hide the new code.
    wide = 0;
  } else {
    ch = kCodeOfOtherCharacter;
    wide = character;
  }
}

char32_t Cell::character() const { return wide != 0 ? wide : UnicodeOf(ch); }

std::string VideoMemory::text(int row, int first, int last) const {
  std::string out;
  if (last == 0) last = columns;
  for (int col = first; col <= last; ++col) out += static_cast<char>(at(row, col).ch);
  return out;
}

std::string VideoMemory::utf8Text(int row, int first, int last) const {
  std::string out;
  if (last == 0) last = columns;
  for (int col = first; col <= last; ++col) AppendUtf8(out, at(row, col).character());
  return out;
}

}  // namespace vorn::pc
