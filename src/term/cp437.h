#pragma once
// Code page 437: the glyph of every byte, and the byte of a Unicode character.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn::term {

// The UTF-8 glyph that shows a CP437 byte. 0 shows as a blank, the control
// codes as the PC's pictures, so no byte of a cell reaches the terminal raw.
std::string_view GlyphOf(uint8_t code);

// The CP437 byte of a Unicode character, or nothing when CP437 lacks it.
std::optional<uint8_t> Cp437Of(char32_t codePoint);

}  // namespace vorn::term
