#pragma once
// Loading a text file: the whole file into one block, then cut into lines.

#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/text_lines.h"

namespace vorn::files {

inline constexpr int kMemoryReserve = 1280;  // bytes of string space kept free
inline constexpr int kErrorOutOfStringSpace = 14;
inline constexpr int kErrorNoMemoryBlock = 7;
inline constexpr int kErrorEmptyFile = 62;
inline constexpr int kErrorFileTooLarge = 100;

// How lines end: carriage return (with the line feed after it dropped), and
// with Unix text also a lone line feed.
struct LineEnds {
  int unixText = 0;  // non-zero: a line feed alone ends a line too
};

// The file's bytes, padded with one zero byte to whole 16-bit words.
struct LoadBuffer {
  std::vector<uint8_t> bytes;
  LineEnds ends;  // how the file's lines end: Unix text when asked, or when it has LF and no CR
  void release() { bytes = {}; }
};

inline constexpr int64_t kNoByteLimit = INT64_MAX;

// Reads the whole file into `buffer` and returns its limit count (0 when the
// bytes were not read); leaves the DOS error state at 0 or an error number.
// A file longer than `byteLimit` is not read: error 100.
int ReadWholeFile(std::string_view name, LoadBuffer& buffer, LineEnds ends = {},
                  int64_t byteLimit = kNoByteLimit);

// The number of lines a block of file bytes counts against the line limit.
int LimitCount(const uint8_t* bytes, int32_t count, LineEnds ends = {});

// Fills lines 1..n from the buffer, with its line ends or, when `ends` asks
// for it, Unix text; error 100 when they do not fit.
void SplitLines(editor::TextLines& lines, const LoadBuffer& buffer, LineEnds ends = {});

}  // namespace vorn::files
