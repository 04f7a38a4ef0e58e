#pragma once
// How a text, held as CP437 bytes, stands in its file: the decision made when
// the file loads, and the conversions of the load and the save.

#include <string>
#include <string_view>
#include <vector>

#include "console/text_line.h"

namespace vorn::files {

enum class TextEncoding {
  Bytes,      // the file's bytes as they are (a DOS text, a binary file)
  Utf8,       // characters from 80h up are written as their UTF-8
  Utf8Bytes,  // the bytes as they are, UTF-8 with characters CP437 lacks: only ASCII may be typed
};

// The encoding a file's bytes load as. UTF-8 whose characters beyond ASCII
// all lie in CP437's upper half is a UTF-8 text; a file of ASCII only takes
// `asciiOnly`, the encoding a new text would have.
TextEncoding EncodingOf(std::string_view fileBytes, TextEncoding asciiOnly);

// The encoding of a new text: UTF-8 on a UTF-8 host, else bytes.
TextEncoding NewTextEncoding();

// The text as held: a UTF-8 text's characters become their CP437 bytes. Only
// for bytes that EncodingOf found to be a UTF-8 text.
std::string HeldBytes(std::string_view fileBytes, TextEncoding encoding);

// Appends the bytes a line of the text is written as: its characters as
// UTF-8 in a UTF-8 text, else each as its byte.
void AppendFileBytes(std::vector<uint8_t>& image, const console::Line& line, TextEncoding encoding);

// The number of bytes AppendFileBytes appends.
int64_t FileLength(const console::Line& line, TextEncoding encoding);

// The highest character code that may be typed into such a text.
int HighestTypable(TextEncoding encoding);

}  // namespace vorn::files
