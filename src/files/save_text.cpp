/*
 * Builds the complete file image of a text in memory, hands it over to replace the file, and words
 * the error numbers of a failed save. WriteTextFile measures the image before building it, so a
 * lack of memory is reported while the old file is still untouched. imageLength and TextImage must
 * count the same prefix, lines and line ends, or the memory test no longer fits what is written.
 */
#include "files/save_text.h"

#include "console/console_state.h"
#include "console/dos_errors.h"
#include "console/file_replace.h"
#include "console/strings.h"
#include "files/load_text.h"

namespace vorn::files {
namespace {

// The last line that is not empty; 0 for an empty text.
int lastSavedLine(const editor::TextLines& lines) {
  // Searches down from the capacity, so empty lines inside the text are kept and only those after
  // it are dropped: "a", "", "b" and then empty lines give 3.
  int last = lines.capacity();
  while (last > 0 && lines[last].empty()) --last;
  return last;
}

int64_t lineEndLength(int unixText) { return unixText != 0 ? 1 : 2; }

int64_t imageLength(const editor::TextLines& lines, int unixText, TextEncoding encoding) {
  // An empty text still counts its prefix: 3 bytes with a byte order mark, else 0.
  auto total = static_cast<int64_t>(FilePrefix(encoding).size());
  for (int i = 1, last = lastSavedLine(lines); i <= last; ++i) {
    total += FileLength(lines[i], encoding) + lineEndLength(unixText);
  }
  return total;
}

}  // namespace

std::vector<uint8_t> TextImage(const editor::TextLines& lines, int unixText, TextEncoding encoding) {
  std::vector<uint8_t> image;
  image.reserve(static_cast<size_t>(imageLength(lines, unixText, encoding)));
  const std::string_view prefix = FilePrefix(encoding);
  image.insert(image.end(), prefix.begin(), prefix.end());
  for (int i = 1, last = lastSavedLine(lines); i <= last; ++i) {
    AppendFileBytes(image, lines[i], encoding);
    if (unixText == 0) image.push_back('\r');
    image.push_back('\n');
  }
  return image;
}

void WriteTextFile(std::string_view name, const editor::TextLines& lines, int unixText, TextEncoding encoding,
                   console::NewNameCase createCase) {
  const int64_t total = imageLength(lines, unixText, encoding);
  // Rounded up to 16-bit words: "ab" and "c" with CR LF make 7 bytes, so 4 words, and 8 bytes must
  // be free beyond the reserve.
  const int64_t words = (total + 1) / 2;
  // An image of 0 bytes skips the memory test and still replaces the file.
  if (total > 0 && console::Machine().platform->memory().largestFreeBlock - kMemoryReserve < 2 * words) {
    console::SetDosErrorNumber(console::kErrorNoMemoryBlock);
    return;
  }
  const std::vector<uint8_t> image = TextImage(lines, unixText, encoding);
  console::ReplaceFile(name, image.data(), static_cast<int64_t>(image.size()), createCase);
}

std::string SaveErrorMessage(int errorNumber) {
  switch (errorNumber) {
    case console::kErrorNoMemoryBlock:
      return "Insufficient memory";
    case console::kErrorDiskFull:
      return "Disk full";
    case console::kErrorBadFileName:
      return "Invalid file name";
    case console::kErrorWriteProtected:
      return "Disk write-protected";
    case console::kErrorWriteFault:
      return "Write fault";
    case console::kErrorAccessDenied:
      return "Access denied";
    case console::kErrorPathNotFound:
      return "Invalid drive or path";
    case console::kErrorInvalidDrive:
      return "Invalid Drive";
    case console::kErrorTooManyOpenFiles:
      return "Too many open files";
    default:
      return "Error " + console::IntToText(errorNumber);
  }
}

}  // namespace vorn::files
