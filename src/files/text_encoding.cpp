/*
 * Chooses the encoding of a file from its bytes and converts line by line between file bytes and
 * characters. EncodingOf judges the whole file once; LineOfFileBytes then hands over its bytes as
 * valid UTF-8 with no check of its own, so it must get the encoding found for those same bytes.
 */
#include "files/text_encoding.h"

#include "console/console_state.h"
#include "pc/cp437.h"
#include "pc/utf8.h"

namespace vorn::files {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TextEncoding EncodingOf(std::string_view fileBytes, TextEncoding asciiOnly) {
  switch (pc::CheckUtf8(fileBytes)) {
    case pc::Utf8Validity::Ascii:
      return asciiOnly;
    case pc::Utf8Validity::Valid:
      // The mark is itself valid UTF-8 beyond ASCII, so a file of nothing but the mark also ends
      // up here.
      return fileBytes.starts_with(kByteOrderMark) ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
    case pc::Utf8Validity::Invalid:
      break;
  }
  return TextEncoding::Bytes;
}

TextEncoding NewTextEncoding() {
  return console::Machine().hostUtf8 ? TextEncoding::Utf8 : TextEncoding::Bytes;
}

bool IsUtf8(TextEncoding encoding) { return encoding != TextEncoding::Bytes; }

std::string_view FilePrefix(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8WithBom ? kByteOrderMark : std::string_view();
}

console::Line LineOfFileBytes(std::string_view bytes, TextEncoding encoding) {
  if (!IsUtf8(encoding)) return console::Line(bytes);
  console::Line line;
  // Each character takes at least one byte, so this is room enough.
  line.reserve(bytes.size());
  pc::AppendValidUtf8(line, bytes);
  return line;
}

void AppendFileBytes(std::vector<uint8_t>& image, const console::Line& line, TextEncoding encoding) {
  if (IsUtf8(encoding)) {
    char bytes[4];
    for (const char32_t c : line) {
      const int n = pc::EncodeUtf8(c, bytes);
      image.insert(image.end(), bytes, bytes + n);
    }
  } else {
    // Exactly one byte goes out per character, also for one that CP437 lacks, which is why
    // FileLength can return the line's size.
    for (const char32_t c : line) image.push_back(pc::ByteOfCharacter(c));
  }
}

int64_t FileLength(const console::Line& line, TextEncoding encoding) {
  if (!IsUtf8(encoding)) return static_cast<int64_t>(line.size());
  int64_t length = 0;
  for (const char32_t c : line) length += pc::Utf8Length(c);
  return length;
}

}  // namespace vorn::files
