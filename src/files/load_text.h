#pragma once
// Loading a text file: the whole file into one block, then cut into lines.

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/dos_errors.h"
#include "console/dos_files.h"
#include "editor/text_lines.h"
#include "files/text_encoding.h"

namespace vorn::files {

inline constexpr int kMemoryReserve = 1280;  // bytes of string space kept free

// How lines end: carriage return (with the line feed after it dropped), and
// with Unix text also a lone line feed.
struct LineEnds {
  int unixText = 0;  // non-zero: a line feed alone ends a line too
};

// The file's bytes, padded with one zero byte to whole 16-bit words.
struct LoadBuffer {
  std::vector<uint8_t> bytes;
  int32_t length = 0;        // the bytes of the text in the block, the padding not counted
  int64_t fileLength = 0;    // the length of the file that was opened, also when it was not read
  LineEnds ends;             // how the file's lines end: Unix text when asked, or when it has LF and no CR
  bool endsAnyLine = false;  // the file holds a carriage return or a line feed
  console::FileStamp stamp;  // the file that was opened, as it was when it was read
  int readOnly = 0;          // -1 when the file may be read but not written
  TextEncoding encoding = TextEncoding::Bytes;  // what the bytes stand for, once decided
  void release() {
    bytes = {};
    length = 0;
  }
};

inline constexpr int64_t kNoByteLimit = INT64_MAX;

// Reads the whole file into `buffer` and returns its limit count (0 when the
// bytes were not read); leaves the DOS error state at 0 or an error number.
// A file longer than `byteLimit` is not read: error 100.
int ReadWholeFile(std::string_view name, LoadBuffer& buffer, LineEnds ends = {},
                  int64_t byteLimit = kNoByteLimit);

// Decides how the buffer's file bytes stand for the text (a file of ASCII
// only takes `asciiOnly`), for the split, and returns it.
TextEncoding DecodeLoadBuffer(LoadBuffer& buffer, TextEncoding asciiOnly);

// The length of the longest line of a block of bytes, its line end not counted.
int32_t LongestLine(const uint8_t* bytes, int32_t count, LineEnds ends = {});

// The number of lines a block of file bytes counts against the line limit.
int LimitCount(const uint8_t* bytes, int32_t count, LineEnds ends = {});

// Fills lines 1..n from the buffer, with its line ends or, when `ends` asks
// for it, Unix text, each line the characters its bytes stand for; error 100
// when they do not fit.
void SplitLines(editor::TextLines& lines, const LoadBuffer& buffer, LineEnds ends = {});

}  // namespace vorn::files
