#pragma once
// How a text stands in its file: the decision made when the file loads, and
// the conversions of the load and the save between the file's bytes and the
// text's characters.

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/text_line.h"

namespace vorn::files {

enum class TextEncoding {
  Bytes,        // the file's bytes, each one a CP437 character (a DOS text, a binary file)
  Utf8,         // valid UTF-8: each character as its UTF-8
  Utf8WithBom,  // the same after a byte order mark, which the file keeps
};

// The encoding a file's bytes load as: valid UTF-8 is a UTF-8 text whatever
// its characters; a file of ASCII only takes `asciiOnly`, the encoding a new
// text would have; anything else is a byte text.
TextEncoding EncodingOf(std::string_view fileBytes, TextEncoding asciiOnly);

// The encoding of a new text: UTF-8 on a UTF-8 host, else bytes.
TextEncoding NewTextEncoding();

bool IsUtf8(TextEncoding encoding);

// The bytes of the file before its first line: the byte order mark, or none.
std::string_view FilePrefix(TextEncoding encoding);

// The characters that a line's bytes in the file stand for (bytes that
// EncodingOf found to be of that encoding).
console::Line LineOfFileBytes(std::string_view bytes, TextEncoding encoding);

// Appends the bytes a line of the text is written as: its characters as
// UTF-8 in a UTF-8 text, else each as its byte.
void AppendFileBytes(std::vector<uint8_t>& image, const console::Line& line, TextEncoding encoding);

// The number of bytes AppendFileBytes appends.
int64_t FileLength(const console::Line& line, TextEncoding encoding);

}  // namespace vorn::files
