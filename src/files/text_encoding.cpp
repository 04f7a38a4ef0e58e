#include "files/text_encoding.h"

#include "console/console_state.h"
#include "pc/cp437.h"
#include "pc/utf8.h"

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

void AppendFileBytes(std::vector<uint8_t>& image, const console::Line& line, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    char bytes[4];
    for (const char32_t c : line) {
      const int n = pc::EncodeUtf8(c, bytes);
      image.insert(image.end(), bytes, bytes + n);
    }
  } else {
    for (const char32_t c : line) image.push_back(pc::ByteOfCharacter(c));
  }
}

int64_t FileLength(const console::Line& line, TextEncoding encoding) {
  if (encoding != TextEncoding::Utf8) return static_cast<int64_t>(line.size());
  int64_t length = 0;
  for (const char32_t c : line) length += pc::Utf8Length(c);
  return length;
}

int HighestTypable(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8Bytes ? kHighestAscii : kHighestCode;
}

}  // namespace vorn::files
