#pragma once
// Saving the text: every line up to the last non-empty one, each with its line end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/dos_files.h"
#include "editor/text_lines.h"
#include "files/text_encoding.h"

namespace vorn::files {

// The file image of lines 1..n, n the last non-empty line, each written as
// `encoding` says; CR LF after each line, or LF alone with Unix text.
std::vector<uint8_t> TextImage(const editor::TextLines& lines, int unixText,
                               TextEncoding encoding = TextEncoding::Bytes);

// Replaces the file's contents by the text's image; the old file survives a
// failure. Leaves the DOS error state at 0 or the failing step's number.
void WriteTextFile(std::string_view name, const editor::TextLines& lines, int unixText = 0,
                   TextEncoding encoding = TextEncoding::Bytes,
                   console::NewNameCase createCase = console::NewNameCase::AsGiven);

// What a failed save reports: the message of its error number.
std::string SaveErrorMessage(int errorNumber);

}  // namespace vorn::files
