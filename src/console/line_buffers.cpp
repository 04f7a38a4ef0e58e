// Line buffers: CR LF lines and fixed-width records in byte buffers. The
// callers size every string beforehand, so nothing here allocates.

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/line_arrays.h"

namespace vorn::console {

namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kEndOfFileMark = 0x1A;
constexpr int kLineEndBytes = 2;  // CR and the byte after it
constexpr char kBlank = ' ';

// Offset of the first CR at or after `from`; the buffer holds one (callers' promise).
int32_t nextCarriageReturn(const uint8_t* buffer, int32_t from) {
  const uint8_t* at = buffer + from;
  while (*at != kCarriageReturn) ++at;
  return static_cast<int32_t>(at - buffer);
}

void copyBytes(std::string& dest, const uint8_t* from) { std::copy_n(from, dest.size(), dest.begin()); }

}  // namespace

void StoreLines(const std::string* firstLine, uint8_t* buffer, int n) {
  for (int i = 0; i < n; ++i) {
    buffer = std::copy(firstLine[i].begin(), firstLine[i].end(), buffer);
    *buffer++ = kCarriageReturn;
    *buffer++ = kLineFeed;
  }
}

void FetchLines(std::string* firstLine, const uint8_t* buffer, int n) {
  for (int i = 0; i < n; ++i) {
    copyBytes(firstLine[i], buffer);
    buffer += firstLine[i].size() + kLineEndBytes;
  }
}

void GetLine(std::string& dest, const uint8_t* buffer, int n) {
  if (n == 0) return;
  int32_t offset = 0;
  for (int line = 1; line < n; ++line) offset = nextCarriageReturn(buffer, offset) + kLineEndBytes;
  copyBytes(dest, buffer + offset);
}

int LineLengthAt(const uint8_t* buffer, int32_t byteCount, int n) {
  if (n == 0) return 0;
  const uint8_t* end = buffer + byteCount;
  int32_t lineStart = 0;
  for (int line = 1;; ++line) {
    const uint8_t* cr = std::find(buffer + lineStart, end, kCarriageReturn);
    if (line == n) return static_cast<int>(cr - (buffer + lineStart));
    if (cr == end) return 0;  // the buffer holds fewer lines
    lineStart = static_cast<int32_t>(cr - buffer) + kLineEndBytes;
    if (lineStart > byteCount) return 0;
  }
}

int NextLineLength(const uint8_t* buffer, int32_t& offset, int32_t endOffset) {
  const int32_t remaining = std::max<int32_t>(endOffset - offset + 1, 0);
  const uint8_t* start = buffer + offset;
  const uint8_t* cr = std::find(start, start + remaining, kCarriageReturn);
  if (cr == start + remaining) {
    offset = endOffset + kLineEndBytes;
    return remaining;
  }
  const int32_t length = static_cast<int32_t>(cr - start);
  offset += length + kLineEndBytes;
  return length;
}

int CountLines(const uint8_t* buffer, int32_t count) {
  // A negative count is what LastDataOffset gives for a lone end-of-file mark: no data.
  if (count <= 0) return 0;
  int lines = 1;
  const uint8_t* end = buffer + count;
  for (const uint8_t* cr = std::find(buffer, end, kCarriageReturn); cr != end;
       cr = std::find(cr + 1, end, kCarriageReturn)) {
    const int32_t left = static_cast<int32_t>(end - (cr + 1));
    if (left == 0) break;
    // A final CR LF followed by the buffer's zero byte ends the last line, starting none.
    if (left == 1 && cr[1] == kLineFeed && *end == 0) break;
    ++lines;
  }
  return lines;
}

int32_t LastDataOffset(const uint8_t* buffer, int32_t count) {
  int32_t k = count - 1;
  while (k >= 0 && buffer[k] == 0) --k;
  if (k < 0) return 0;
  return buffer[k] == kEndOfFileMark ? k - 1 : k;
}

void GetRecord(std::string& dest, int n, const uint8_t* buffer) {
  copyBytes(dest, buffer + static_cast<size_t>(n - 1) * dest.size());
}

namespace {

template <typename Text, typename Unit>
void copyLineWindow(const Text* firstLine, int rows, int firstChar, int width, Unit* buffer) {
  for (int row = 0; row < rows; ++row) {
    const Text& line = firstLine[row];
    for (int i = 0; i < width; ++i) {
      const int position = firstChar + i;  // 1-based
      const bool inLine = position >= 1 && static_cast<size_t>(position) <= line.size();
      *buffer++ = inLine ? static_cast<Unit>(line[static_cast<size_t>(position - 1)]) : Unit{kBlank};
    }
  }
}

}  // namespace

void CopyLineWindow(const std::string* firstLine, int rows, int firstChar, int width, uint8_t* buffer) {
  copyLineWindow(firstLine, rows, firstChar, width, buffer);
}

void CopyLineWindow(const Line* firstLine, int rows, int firstChar, int width, char32_t* buffer) {
  copyLineWindow(firstLine, rows, firstChar, width, buffer);
}

}  // namespace vorn::console
