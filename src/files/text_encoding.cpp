#include "files/text_encoding.h"

#include "console/console_state.h"
#include "pc/cp437.h"
#include "pc/utf8.h"

namespace vorn::files {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr uint8_t kFirstNonAscii = 0x80;

}  // namespace

TextEncoding EncodingOf(std::string_view fileBytes, TextEncoding asciiOnly) {
  switch (pc::ClassifyUtf8(fileBytes)) {
    case pc::Utf8Content::Ascii:
      return asciiOnly;
    case pc::Utf8Content::WithinCp437:
    case pc::Utf8Content::BeyondCp437:
      return fileBytes.starts_with(kByteOrderMark) ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
    case pc::Utf8Content::NotUtf8:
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
  line.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const auto b = static_cast<uint8_t>(bytes[at]);
    if (b < kFirstNonAscii) {
      line.push_back(b);
      ++at;
      continue;
    }
    const pc::Utf8Sequence sequence = pc::DecodeUtf8Sequence(bytes.substr(at));
    // The file was found valid; a stray byte all the same is kept as its CP437 character.
    const bool valid = sequence.kind == pc::Utf8Sequence::Kind::Character;
    line.push_back(valid ? sequence.codePoint : pc::CharacterOfByte(b));
    at += valid ? sequence.length : 1;
  }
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
