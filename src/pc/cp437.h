#pragma once
// Code page 437: the glyph of every byte, the byte of a Unicode character, and
// text converted between CP437 bytes and UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::pc {

// The UTF-8 glyph that shows a CP437 byte. 0 shows as a blank, the control
// codes as the PC's pictures, so no byte of a cell reaches the terminal raw.
std::string_view GlyphOf(uint8_t code);

// The Unicode character of a CP437 byte's glyph (0 shows as a blank).
char32_t UnicodeOf(uint8_t code);

// The CP437 byte of a Unicode character, or nothing when CP437 lacks it. The
// pictures of the control codes are not theirs: typing one gives no control key.
std::optional<uint8_t> Cp437Of(char32_t codePoint);

// The character a byte of a text stands for: bytes below 80h as themselves
// (control codes included), the others as their CP437 glyphs.
inline char32_t CharacterOfByte(uint8_t byte) { return byte < 0x80 ? byte : UnicodeOf(byte); }

// The byte a character of a text is written as where it has one: the
// inverse of CharacterOfByte. Other characters give kByteOfOtherCharacter.
inline constexpr uint8_t kByteOfOtherCharacter = '?';
uint8_t ByteOfCharacter(char32_t character);
// Whether CharacterOfByte gives the character for some byte.
bool HasByte(char32_t character);

// What a run of bytes is when read as UTF-8, from the best finding to the worst.
enum class Utf8Content {
  Ascii,        // bytes below 80h only
  WithinCp437,  // valid UTF-8, every character from 80h up one of CP437's upper half
  BeyondCp437,  // valid UTF-8 with a character that CP437's upper half lacks
  NotUtf8,      // a stray, truncated, overlong, surrogate or out-of-range sequence
};
Utf8Content ClassifyUtf8(std::string_view bytes);

// UTF-8 of content Ascii or WithinCp437 as CP437 bytes: each character from
// 80h up becomes its byte, bytes below 80h stay as they are. Nothing for
// other content.
std::optional<std::string> Cp437FromUtf8(std::string_view utf8);

// UTF-8 as CP437 bytes where it can be: each character that CP437's upper
// half lacks, and each byte that starts no valid sequence, becomes `stand_in`.
std::string Cp437FromUtf8Replacing(std::string_view utf8, char standIn);

// CP437 bytes as UTF-8: bytes below 80h as they are, the others as their
// characters. The exact inverse of Cp437FromUtf8.
std::string Utf8FromCp437(std::string_view cp437);

// The length of Utf8FromCp437(cp437), without making it.
int64_t Utf8LengthOf(std::string_view cp437);

}  // namespace vorn::pc
