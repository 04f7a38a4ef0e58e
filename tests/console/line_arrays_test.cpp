/*
 * Checks how lines of text move between string arrays and byte buffers. The array routines rotate
 * strings in place and measure how many bytes the text needs with a CR LF pair after each line.
 * That size allocates the buffer which StoreLines fills and which GetLine and FetchLines read
 * back. Other checks walk and count lines in raw bytes, cut fixed-width records and examine the
 * help text. Several buffers are prefilled with 0xEE, so that a write past the expected end shows.
 */
#include "console/line_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn::console {
namespace {

using Lines = std::vector<std::string>;

// The string's own length sets the size, so embedded zeros survive, and a char above 7Fh becomes
// the same byte value even where char is signed.
std::vector<uint8_t> bytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(LineArrays, Rotations) {
  struct Case {
    const char* name;
    Lines lines;
    bool down;
    // The highest index that moves, so n + 1 strings take part: up by two sends A from index 0 to
    // index 2. Down puts the spare at index 0 and hands back the string from index n, which is B
    // when n is 1. Zero moves nothing, not even the spare.
    int n;
    Lines expected;
    std::string spareAfter;
  };
  const Case cases[] = {
      {"up by two", {"A", "B", "C"}, false, 2, {"B", "C", "A"}, "S"},
      {"up by one", {"A", "B", "C"}, false, 1, {"B", "A", "C"}, "S"},
      {"up by zero", {"A", "B", "C"}, false, 0, {"A", "B", "C"}, "S"},
      {"up by a negative count", {"A", "B", "C"}, false, -1, {"A", "B", "C"}, "S"},
      {"down by two", {"A", "B", "C"}, true, 2, {"S", "A", "B"}, "C"},
      {"down by one", {"A", "B", "C"}, true, 1, {"S", "A", "C"}, "B"},
      {"down by zero", {"A", "B", "C"}, true, 0, {"A", "B", "C"}, "S"},
  };
  for (const Case& c : cases) {
    Lines lines = c.lines;
    std::string spare = "S";
    if (c.down) {
      RotateLinesDown(lines.data(), spare, c.n);
    } else {
      RotateLinesUp(lines.data(), c.n);
    }
    EXPECT_EQ(lines, c.expected) << c.name;
    EXPECT_EQ(spare, c.spareAfter) << c.name;
  }
}

TEST(LineArrays, RotationsMoveStringsWithoutCopying) {
  // A thousand characters do not fit inside the string object, so they lie on the heap. A move
  // hands over that same pointer, where a copy would allocate another.
  Lines lines = {std::string(1000, 'a'), "b", "c"};
  const char* storage = lines[0].data();
  RotateLinesUp(lines.data(), 2);
  EXPECT_EQ(lines[2].data(), storage);
}

TEST(LineArrays, LastNonEmptyAndTextBytes) {
  const Lines text = {"A", "", "B", "", ""};
  // The pointer is to the last string of the range, and the count reaches backwards from it. The
  // result is a position counted from one, with 0 when no string in the range has text.
  EXPECT_EQ(LastNonEmpty(&text[4], 5), 3);
  EXPECT_EQ(LastNonEmpty(&text[2], 3), 3);
  EXPECT_EQ(LastNonEmpty(&text[4], 2), 0);
  EXPECT_EQ(LastNonEmpty(&text[4], 0), 0);
  const Lines blank(5);
  EXPECT_EQ(LastNonEmpty(&blank[4], 5), 0);

  const Lines two = {"AB", ""};
  EXPECT_EQ(TextBytes(two.data(), 2), 6);
  EXPECT_EQ(TextBytes(two.data(), 0), 0);
}

TEST(LineBuffers, StoreFetchAndMeasureCrLfLines) {
  const Lines lines = {"AB", "C", ""};
  // The text takes 4 + 3 + 2 bytes, and the one byte added is a guard that StoreLines must leave
  // alone.
  std::vector<uint8_t> buffer(TextBytes(lines.data(), 3) + 1, 0xEE);
  StoreLines(lines.data(), buffer.data(), 3);
  EXPECT_EQ(buffer, bytesOf(std::string("AB\r\nC\r\n\r\n\xEE")));

  const int32_t count = TextBytes(lines.data(), 3);
  EXPECT_EQ(LineLengthAt(buffer.data(), count, 1), 2);
  EXPECT_EQ(LineLengthAt(buffer.data(), count, 2), 1);
  EXPECT_EQ(LineLengthAt(buffer.data(), count, 3), 0);
  EXPECT_EQ(LineLengthAt(buffer.data(), count, 0), 0);

  std::string dest(1, ' ');
  GetLine(dest, buffer.data(), 2);
  EXPECT_EQ(dest, "C");
  std::string untouched = "xy";
  GetLine(untouched, buffer.data(), 0);
  EXPECT_EQ(untouched, "xy");

  Lines fetched = {std::string(2, ' '), std::string(1, ' '), ""};
  FetchLines(fetched.data(), buffer.data(), 3);
  EXPECT_EQ(fetched, lines);
}

TEST(LineBuffers, NextLineLengthWalksAFileImage) {
  const std::vector<uint8_t> image = bytesOf("AB\r\nC");
  int32_t offset = 0;
  EXPECT_EQ(NextLineLength(image.data(), offset, 4), 2);
  EXPECT_EQ(offset, 4);
  EXPECT_EQ(NextLineLength(image.data(), offset, 4), 1);
  // The final line has no line end, yet the offset still moves beyond 4, the index of the last
  // byte.
  EXPECT_EQ(offset, 6);

  const std::vector<uint8_t> empties = bytesOf("\r\n\r\nX");
  offset = 0;
  EXPECT_EQ(NextLineLength(empties.data(), offset, 4), 0);
  EXPECT_EQ(NextLineLength(empties.data(), offset, 4), 0);
  EXPECT_EQ(NextLineLength(empties.data(), offset, 4), 1);
  EXPECT_EQ(offset, 6);
}

TEST(LineBuffers, CountLinesAndLastDataOffset) {
  struct Case {
    const char* name;
    // The byte after the range matters when the range ends in CR LF: before a zero no further line
    // is counted, before Z one more is.
    std::string bytes;  // the range, then at least one byte after it
    int32_t count;
    int lines;
  };
  const Case cases[] = {
      {"two lines", std::string("A\r\nB\0", 5), 4, 2},
      {"final line end before a zero byte", std::string("A\r\n\0", 4), 3, 1},
      {"final line end before other data", "A\r\nZ", 3, 2},
      {"range ends in CR", std::string("A\r\0", 3), 2, 1},
      {"empty lines count", std::string("\r\n\r\n\0", 5), 4, 2},
      {"nothing", std::string("\0", 1), 0, 0},
      {"the count a lone end-of-file mark leaves", std::string("\x1A\0", 2), -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountLines(bytesOf(c.bytes).data(), c.count), c.lines) << c.name;
  }

  struct DataCase {
    const char* name;
    std::string bytes;
    // Zero-based, so AB followed by zeros gives 1. An end-of-file mark is left out as well, which
    // makes a lone mark give -1, while a range of zeros gives 0.
    int32_t offset;
  };
  const DataCase dataCases[] = {
      {"trailing zeros", std::string("AB\0\0", 4), 1}, {"end-of-file mark", std::string("AB\x1A\0", 4), 1},
      {"all zero", std::string(4, '\0'), 0},           {"no zeros", "ABC", 2},
      {"only the mark", std::string("\x1A\0", 2), -1},
  };
  for (const DataCase& c : dataCases) {
    EXPECT_EQ(LastDataOffset(bytesOf(c.bytes).data(), static_cast<int32_t>(c.bytes.size())), c.offset)
        << c.name;
  }
}

TEST(LineBuffers, FixedWidthRecords) {
  const Lines lines = {"ABCDE", "AB", ""};
  std::vector<uint8_t> buffer(10, 0xEE);
  // Takes three columns from column 2 of each line and pads short lines with blanks, giving BCD, B
  // and two blanks, then three blanks. The tenth byte is the guard.
  CopyLineWindow(lines.data(), 3, 2, 3, buffer.data());
  EXPECT_EQ(buffer, bytesOf("BCDB     \xEE"));

  std::string record(3, ' ');
  GetRecord(record, 2, buffer.data());
  EXPECT_EQ(record, "B  ");
  GetRecord(record, 1, buffer.data());
  EXPECT_EQ(record, "BCD");
}

TEST(HelpText, FortyTwoRecordsOfFiftySevenCharacters) {
  std::vector<uint8_t> buffer(kHelpTextBytes + 16, 0xEE);
  HelpText(buffer.data());
  EXPECT_EQ(kHelpTextBytes, 2394);
  EXPECT_EQ(std::count(buffer.begin() + kHelpTextBytes, buffer.end(), 0xEE), 16) << "nothing past the text";
  // Records count from one and follow each other without separators, so record 2 is bytes 57 to
  // 113.
  auto record = [&](int n) { return std::string(buffer.begin() + (n - 1) * 57, buffer.begin() + n * 57); };
  EXPECT_EQ(record(2), "\xBA Home/End        - Move cursor to start/end of line    \xBA");
  EXPECT_EQ(record(24), "\xBA moved up or down, marking is in \"sentence\" mode.  To  \xBA");
  EXPECT_EQ(record(1).substr(22, 10), "\xCD\xCD\xB5 Help \xC6");
  EXPECT_EQ(record(1).front(), '\xC9');
  EXPECT_EQ(record(10).back(), '\xBC');
  for (int n : {9, 18, 26, 34, 42}) EXPECT_EQ(record(n).back(), '\x12') << "page indicator at record " << n;
}

}  // namespace
}  // namespace vorn::console
