/*
 * Checks how the bytes of a text file become numbered lines. ReadWholeFile fills a LoadBuffer and
 * returns the line count for the limit, and SplitLines then spreads the buffer over the elements
 * of a TextLines, which start at 1. Failures show in the DOS error number. The last test replaces
 * the host's read call, so that a file yields fewer bytes than its length promises.
 */
#include "files/load_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/dos_host.h"
#include "support/replaced_call.h"
#include "temp_dir_fixture.h"

namespace vorn::files {
namespace {

using Lines = std::vector<std::string>;

class LoadText : public TempDirFixture {
 protected:
  // Loads the file as the file prompt does; returns the limit count.
  int load(const std::string& bytes, Lines& lines, int capacity = 100, int unixText = 0) {
    writeFile("T.TXT", bytes);
    LoadBuffer buffer;
    const int count = ReadWholeFile("T.TXT", buffer, LineEnds{unixText});
    editor::TextLines text(capacity);
    // Splitting is left out after a failed read, so the error number a test sees is the read's
    // own.
    if (console::DosFailed() == 0) SplitLines(text, buffer, LineEnds{unixText});
    lines.clear();
    // The elements are copied up to the capacity and empty ones are then trimmed from the end, so
    // a text of empty lines compares equal to an empty list; the returned count tells the two
    // apart.
    for (int i = 1; i <= text.capacity(); ++i) lines.push_back(text[i].cp437());
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return count;
  }
};

TEST_F(LoadText, LinesAndLimitCount) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string bytes;
    int unixText;
    Lines lines;  // up to the last non-empty one
    int count;
  };
  // With the flag at 0 a single CR keeps line feeds inside lines: "a", LF, "b", CR, "c" is two
  // lines, while the same text without the CR would be split at its LF. A final 1Ah adds to the
  // count but leaves no line, so "abc", CR LF, 1Ah counts 2.
  const Case cases[] = {
      {"CR LF", "abc\r\ndef\r\n", 0, {"abc", "def"}, 2},
      {"no final line end", "abc\r\ndef", 0, {"abc", "def"}, 2},
      {"lone line feeds stay in a line of a file with CRs", "a\nb\r\nc\n", 0, {"a\nb", "c\n"}, 2},
      {"line feeds and no CR: Unix text by itself", "a\nb\n", 0, {"a", "b"}, 2},
      {"Unix text by itself: LF LF is an empty line", "a\n\nb", 0, {"a", "", "b"}, 3},
      {"one lone CR makes a file CR text", "a\nb\rc", 0, {"a\nb", "c"}, 2},
      {"Unix text: line feeds end lines", "a\nb\n", -1, {"a", "b"}, 2},
      {"Unix text: CR LF still one line end", "a\r\nb", -1, {"a", "b"}, 2},
      {"CR LF CR LF: two empty lines", "\r\n\r\n", 0, {}, 2},
      {"one byte", "x", 0, {"x"}, 1},
      {"a lone 1Ah", "\x1a", 0, {}, 1},
      {"trailing zero bytes dropped", "ab\r\ncd\0\0\0"s, 0, {"ab", "cd"}, 2},
      {"zero bytes inside stay", "a\0b"s, 0, {"a\0b"s}, 1},
      {"final 1Ah dropped but counted", "abc\r\n\x1a", 0, {"abc"}, 2},
      {"lone CR ends a line and loses nothing", "ab\rcd", 0, {"ab", "cd"}, 2},
      {"lone CR at the end", "abc\r", 0, {"abc"}, 1},
      {"tab and control characters kept", "\t\x01\x1b[2J\x7f", 0, {"\t\x01\x1b[2J\x7f"}, 1},
      {"line of three blanks", "   \r\n", 0, {"   "}, 1},
      {"empty line between", "a\r\n\r\nb\r\n", 0, {"a", "", "b"}, 3},
  };
  for (const Case& c : cases) {
    Lines lines;
    EXPECT_EQ(load(c.bytes, lines, 100, c.unixText), c.count) << c.name;
    EXPECT_EQ(console::DosErrorNumber(), 0) << c.name;
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

TEST_F(LoadText, TwoEmptyLinesAreKeptAsLines) {
  writeFile("T.TXT", "\r\n\r\n");
  LoadBuffer buffer;
  ReadWholeFile("T.TXT", buffer);
  // There are exactly as many elements as lines: one line too many would leave error 100, as in
  // TooManyLinesLeaveTheArray.
  editor::TextLines text(2);
  SplitLines(text, buffer);
  EXPECT_EQ(console::DosErrorNumber(), 0) << "two lines fit into two elements";
}

TEST_F(LoadText, ErrorsOfTheRead) {
  struct Case {
    const char* name;
    bool create;
    std::string bytes;
    int64_t freeStringSpace, largestFreeBlock;
    int error;
  };
  // A reserve of 1280 bytes is held back, so 100 bytes need 1380 of string space. The buffer is
  // padded to whole words: 101 bytes take 102 and need a free block of 1382.
  const Case cases[] = {
      {"missing file", false, "", 1 << 30, 1 << 30, 53},
      {"empty file", true, "", 1 << 30, 1 << 30, 62},
      {"longer than the string space less the reserve", true, std::string(100, 'a'), 1379, 1 << 30, 14},
      {"just fits the string space", true, std::string(100, 'a'), 1380, 1 << 30, 0},
      {"no block for the buffer", true, std::string(101, 'a'), 1 << 30, 1381, 7},
      {"block for the padded buffer", true, std::string(101, 'a'), 1 << 30, 1382, 0},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir / "T.TXT");
    if (c.create) writeFile("T.TXT", c.bytes);
    headless.memoryMeasures = {c.freeStringSpace, c.largestFreeBlock};
    LoadBuffer buffer;
    const int count = ReadWholeFile("T.TXT", buffer);
    EXPECT_EQ(console::DosErrorNumber(), c.error) << c.name;
    EXPECT_EQ(count, c.error == 0 ? 1 : 0) << c.name;
  }
}

TEST_F(LoadText, TooManyLinesLeaveTheArray) {
  writeFile("T.TXT", "a\r\nb\r\nc\r\n");
  LoadBuffer buffer;
  EXPECT_EQ(ReadWholeFile("T.TXT", buffer), 3);
  editor::TextLines text(2);
  // SplitLines must find that three lines do not fit two elements before it stores the first one;
  // otherwise this mark would be overwritten.
  text[1] = "keep";
  SplitLines(text, buffer);
  EXPECT_EQ(console::DosErrorNumber(), 100);
  EXPECT_EQ(text[1], "keep");
}

TEST_F(LoadText, BinaryFileLoadsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) {
    // CR is left out because it would end the line; the other 255 values, zero, LF and 1Ah among
    // them, must come back unchanged.
    if (i != '\r') bytes.push_back(static_cast<char>(i));
  }
  Lines lines;
  EXPECT_EQ(load(bytes + "\r\n", lines), 1) << "with its CR LF the file is no Unix text";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], bytes);
}

// The file's reads end after this many bytes, whatever its length says (a
// file cut short while it is read, or one that reports more than it holds).
off_t gBytesHeld = 0;
ssize_t readsTheBytesHeld(int fd, void* bytes, size_t count) {
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  // The comparison keeps a position past the end from wrapping round to a huge size. With 5 bytes
  // held, position 0 leaves 5 and position 5 leaves 0, which the caller sees as end of file.
  const size_t left = at < gBytesHeld ? static_cast<size_t>(gBytesHeld - at) : 0;
  return ::read(fd, bytes, std::min(count, left));
}

class FileShorterThanItsLength : public LoadText {
 protected:
  const ReplacedCall<decltype(console::dos::HostReadCalls::read)> read{console::dos::HostReads().read,
                                                                       readsTheBytesHeld};
};

TEST_F(FileShorterThanItsLength, LoadsTheBytesItHolds) {
  const std::string longLine(70000, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    off_t held;
    int error;
    Lines lines;
    int count;
  };
  // In the third row the 4 bytes held are "a", LF, "b", LF. The CR lies beyond them, so the text
  // is split as Unix text.
  const Case cases[] = {
      {"ends inside the second line", "abc\r\ndef\r\n", 5, 0, {"abc"}, 1},
      {"ends inside a line", "abc\r\ndef\r\n", 7, 0, {"abc", "de"}, 2},
      {"Unix text by the bytes it holds", "a\nb\nc\r\n", 4, 0, {"a", "b"}, 2},
      {"ends inside the second block read", longLine, 66000, 0, {longLine.substr(0, 66000)}, 1},
      {"ends with the first block read", longLine, 65535, 0, {longLine.substr(0, 65535)}, 1},
      {"holds no byte: the empty text", "abc\r\n", 0, 62, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("T.TXT", c.bytes);
    gBytesHeld = c.held;
    LoadBuffer buffer;
    EXPECT_EQ(ReadWholeFile("T.TXT", buffer), c.count);
    EXPECT_EQ(console::DosErrorNumber(), c.error);
    EXPECT_EQ(buffer.fileLength, static_cast<int64_t>(c.bytes.size())) << "the length it reported";
    if (c.error != 0) continue;
    EXPECT_EQ(buffer.length, c.held);
    // An odd count is rounded up: 5 bytes held give 6, and 65535 give 65536.
    EXPECT_EQ(buffer.bytes.size(), static_cast<size_t>((c.held + 1) / 2 * 2)) << "whole words";
    editor::TextLines text(100);
    SplitLines(text, buffer);
    Lines lines;
    // Stopping at the first empty element is enough, as no row expects an empty line.
    for (int i = 1; i <= text.capacity() && !text[i].empty(); ++i) lines.push_back(text[i].cp437());
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
}  // namespace vorn::files
