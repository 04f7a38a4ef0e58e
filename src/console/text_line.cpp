/*
 * Converts a line between its one-unit-per-character form and bytes in CP437 or UTF-8, and
 * compares it with CP437 text. Comparisons turn each byte into its character, so no converted copy
 * of the line is built, and the vector comparison and stream output rest on the single-line
 * functions.
 */
#include "console/text_line.h"

#include <algorithm>
#include <ostream>

#include "pc/cp437.h"
#include "pc/utf8.h"

namespace vorn::console {

Line::Line(std::string_view cp437) {
  resize(cp437.size());
  std::transform(cp437.begin(), cp437.end(), begin(),
                 [](char c) { return pc::CharacterOfByte(static_cast<uint8_t>(c)); });
}

std::string Line::cp437() const {
  std::string bytes(size(), '\0');
  std::transform(begin(), end(), bytes.begin(),
                 [](char32_t c) { return static_cast<char>(pc::ByteOfCharacter(c)); });
  return bytes;
}

std::string Line::utf8() const {
  std::string bytes;
  bytes.reserve(size());
  for (const char32_t c : *this) pc::AppendUtf8(bytes, c);
  return bytes;
}

// Unequal lengths compare unequal. A character CP437 lacks matches no byte, not even the one
// cp437() writes for it.
bool operator==(const Line& line, std::string_view cp437) {
  return std::equal(line.begin(), line.end(), cp437.begin(), cp437.end(),
                    [](char32_t c, char b) { return c == pc::CharacterOfByte(static_cast<uint8_t>(b)); });
}

bool operator==(const std::vector<Line>& lines, const std::vector<std::string>& cp437) {
  return std::equal(lines.begin(), lines.end(), cp437.begin(), cp437.end(),
                    [](const Line& a, const std::string& b) { return a == b; });
}

std::ostream& operator<<(std::ostream& out, const Line& line) { return out << line.utf8(); }

}  // namespace vorn::console
