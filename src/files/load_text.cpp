#include "files/load_text.h"

#include <algorithm>
#include <string>

#include "console/console_state.h"
#include "console/dos_files.h"

namespace vorn::files {
namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kEndOfFileMark = 0x1A;
constexpr int32_t kLargestRead = 0xFFFF;  // one block read takes a 16-bit count

// Where the line end at `pos` finishes (one past it), or -1 when no line ends there.
int32_t lineEndAt(const uint8_t* bytes, int32_t count, int32_t pos, LineEnds ends) {
  if (bytes[pos] == kCarriageReturn) {
    return (pos + 1 < count && bytes[pos + 1] == kLineFeed) ? pos + 2 : pos + 1;
  }
  if (ends.unixText != 0 && bytes[pos] == kLineFeed) return pos + 1;
  return -1;
}

// The data the split sees: up to the last non-zero byte, less a final 1Ah.
int32_t dataLength(const std::vector<uint8_t>& bytes) {
  int32_t d = static_cast<int32_t>(bytes.size());
  while (d > 0 && bytes[static_cast<size_t>(d - 1)] == 0) --d;
  if (d > 0 && bytes[static_cast<size_t>(d - 1)] == kEndOfFileMark) --d;
  return d;
}

// Reads up to length bytes and returns the bytes read. A file that ends
// sooner (it shrank while it was read, or holds fewer bytes than it reports)
// gives the bytes it holds; only a file that gave none ends with kErrorEndOfFile.
int32_t readAll(int handle, uint8_t* into, int32_t length) {
  int32_t done = 0;
  while (done < length) {
    const int32_t part = length - done < kLargestRead ? length - done : kLargestRead;
    done += console::ReadBlock(handle, into + done, static_cast<uint16_t>(part));
    if (console::DosFailed()) break;
  }
  if (done > 0 && console::DosErrorNumber() == console::kErrorEndOfFile) console::SetDosErrorNumber(0);
  return done;
}

bool holds(const uint8_t* bytes, int32_t count, uint8_t byte) {
  return std::find(bytes, bytes + count, byte) != bytes + count;
}

}  // namespace

int32_t LongestLine(const uint8_t* bytes, int32_t count, LineEnds ends) {
  int32_t longest = 0;
  int32_t start = 0;
  for (int32_t pos = 0; pos < count; ++pos) {
    const int32_t next = lineEndAt(bytes, count, pos, ends);
    if (next < 0) continue;
    longest = std::max(longest, pos - start);
    start = next;
    pos = next - 1;
  }
  return std::max(longest, count - start);
}

int LimitCount(const uint8_t* bytes, int32_t count, LineEnds ends) {
  int lines = 1;
  for (int32_t pos = 0; pos < count; ++pos) {
    const int32_t next = lineEndAt(bytes, count, pos, ends);
    if (next < 0) continue;
    if (next < count) ++lines;
    pos = next - 1;
  }
  return lines;
}

int ReadWholeFile(std::string_view name, LoadBuffer& buffer, LineEnds ends, int64_t byteLimit) {
  int result = 0;
  int handle = 0;
  console::FileOpenForReading(name, handle);
  buffer.ends = ends;
  if (console::DosFailed()) return 0;
  int error = 0;
  // The length of the file that is open, so the limit tests what is read.
  const int64_t length = console::OpenFileLength(handle);
  buffer.fileLength = length;
  const pc::MemoryMeasures memory = console::Machine().platform->memory();
  const int64_t words = (length + 1) / 2;
  if (length > byteLimit) {
    error = console::kErrorFileTooLarge;
  } else if (length > memory.freeStringSpace - kMemoryReserve) {
    error = console::kErrorOutOfStringSpace;
  } else if (length < 1) {
    error = console::kErrorEndOfFile;
  } else if (memory.largestFreeBlock - kMemoryReserve < 2 * words) {
    error = console::kErrorNoMemoryBlock;
  } else {
    buffer.bytes.assign(static_cast<size_t>(2 * words), 0);
    const int32_t fileBytes = readAll(handle, buffer.bytes.data(), static_cast<int32_t>(length));
    error = console::DosErrorNumber();
    buffer.length = fileBytes;
    buffer.bytes.resize(size_t{2} * static_cast<size_t>((fileBytes + 1) / 2));
    const bool lineFeeds = holds(buffer.bytes.data(), fileBytes, kLineFeed);
    const bool carriageReturns = holds(buffer.bytes.data(), fileBytes, kCarriageReturn);
    // A file with line feeds and no carriage return at all is Unix text.
    if (lineFeeds && !carriageReturns) buffer.ends.unixText = -1;
    buffer.endsAnyLine = lineFeeds || carriageReturns;
    if (error == 0) result = LimitCount(buffer.bytes.data(), fileBytes, buffer.ends);
  }
  buffer.stamp = console::OpenFileStamp(handle);
  buffer.readOnly = console::FileReadOnly(name);
  console::FileClose(handle);
  if (!console::DosFailed()) console::SetDosErrorNumber(error);
  return result;
}

TextEncoding DecodeLoadBuffer(LoadBuffer& buffer, TextEncoding asciiOnly) {
  const std::string_view fileBytes(reinterpret_cast<const char*>(buffer.bytes.data()),
                                   static_cast<size_t>(buffer.length));
  buffer.encoding = EncodingOf(fileBytes, asciiOnly);
  return buffer.encoding;
}

void SplitLines(editor::TextLines& lines, const LoadBuffer& buffer, LineEnds ends) {
  console::SetDosErrorNumber(0);
  if (buffer.ends.unixText != 0) ends = buffer.ends;
  const int32_t d = dataLength(buffer.bytes);
  const uint8_t* bytes = buffer.bytes.data();
  // Line starts; a line end among the last data bytes ends the text, it starts no line.
  std::vector<std::pair<int32_t, int32_t>> found;  // start and length of each line
  int32_t start = std::min(static_cast<int32_t>(FilePrefix(buffer.encoding).size()), d);
  for (int32_t pos = 0; pos < d; ++pos) {
    const int32_t next = lineEndAt(bytes, d, pos, ends);
    if (next < 0) continue;
    found.emplace_back(start, pos - start);
    start = next;
    pos = next - 1;
  }
  if (start < d) found.emplace_back(start, d - start);
  if (static_cast<int>(found.size()) > lines.capacity()) {
    console::SetDosErrorNumber(console::kErrorFileTooLarge);
    return;
  }
  for (size_t i = 0; i < found.size(); ++i) {
    const auto [from, length] = found[i];
    lines[static_cast<int>(i) + 1] = LineOfFileBytes(
        std::string_view(reinterpret_cast<const char*>(bytes) + from, static_cast<size_t>(length)),
        buffer.encoding);
  }
}

}  // namespace vorn::files
