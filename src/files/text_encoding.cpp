/*
 * Decides from a file's bytes how its text is held, and converts between the held and the written
 * form by that decision. The load and the save must use the same encoding, or characters from 80h
 * up can change in the file.
 */
#include "files/text_encoding.h"

#include "console/console_state.h"
#include "pc/cp437.h"

namespace vorn::files {
namespace {

constexpr int kHighestAscii = 0x7F;
constexpr int kHighestCode = 0xFF;

}  // namespace

TextEncoding EncodingOf(std::string_view fileBytes, TextEncoding asciiOnly) {
  switch (pc::ClassifyUtf8(fileBytes)) {
    case pc::Utf8Content::Ascii:
      return asciiOnly;
    case pc::Utf8Content::WithinCp437:
      return TextEncoding::Utf8;
    case pc::Utf8Content::BeyondCp437:
      // Held unconverted, so that a save gives back the characters CP437 has no byte for.
      return TextEncoding::Utf8Bytes;
    case pc::Utf8Content::NotUtf8:
      break;
  }
  return TextEncoding::Bytes;
}

TextEncoding NewTextEncoding() {
  return console::Machine().hostUtf8 ? TextEncoding::Utf8 : TextEncoding::Bytes;
}

std::string HeldBytes(std::string_view fileBytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    if (auto held = pc::Cp437FromUtf8(fileBytes)) return *std::move(held);
  }
  return std::string(fileBytes);
}

std::string FileBytes(std::string_view held, TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? pc::Utf8FromCp437(held) : std::string(held);
}

int64_t FileLength(std::string_view held, TextEncoding encoding) {
  // Under Utf8 a held 82h counts as two bytes, C3 A9.
  return encoding == TextEncoding::Utf8 ? pc::Utf8LengthOf(held) : static_cast<int64_t>(held.size());
}

int HighestTypable(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8Bytes ? kHighestAscii : kHighestCode;
}

}  // namespace vorn::files
