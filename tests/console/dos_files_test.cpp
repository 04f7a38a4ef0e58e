/*
 * Runs the DOS-style file calls on real files in a temporary directory and reads most results from
 * DosErrorNumber(), asked right after the call, because the next call may replace the number. The
 * fixture lays out a writable file, a read-only one, a directory, a FIFO and a socket; tests add
 * what else they need. Handles from the fixture's open() are collected and closed in TearDown,
 * while a test that calls FileOpen itself also closes the handle. The last test needs no files and
 * checks how the error number is set, read and cleared.
 */
#include "console/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vorn::console {
namespace {

// GoogleTest builds a new fixture object for each TEST_F and runs SetUp again, so a file truncated
// or rewritten in one test has its first contents again in the next.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    dir.write("notes.txt", "hello");
    // Mode 0444 has no write bit, but root may open such a file for writing anyway. Error 75 "also
    // for root" therefore needs a look at the permission bits, not just a failing open.
    dir.write("locked.txt", "keep", 0444);
    dir.makeDir("sub");
    ASSERT_TRUE(dir.makeFifo("pipe"));
    socket = dir.makeSocket("sock");
    ASSERT_GE(socket, 0);
  }
  void TearDown() override {
    for (int handle : opened) ::close(handle);
    ::close(socket);
  }
  // The handle starts at -1, so a failed FileOpen gives the caller -1 whether it writes that value
  // or leaves its output alone. Successful handles are noted for TearDown, so callers must not
  // close them themselves.
  int open(const std::string& dosName) {
    int handle = -1;
    FileOpen(dosName, handle);
    if (handle >= 0) opened.push_back(handle);
    return handle;
  }
  TempDir dir;
  std::vector<int> opened;
  // If an assertion stops SetUp early, TearDown still runs; close(-1) then only returns EBADF.
  int socket = -1;
};

TEST_F(DosFilesTest, FileOpenReportsWhyItFailed) {
  struct Case {
    const char* name;
    std::string dosName;
    int error;
  };
  // The length 10 given with "no\0tes.txt" keeps the NUL inside the string; without it the name
  // would end at "no". The long path has 2048 + 1 + 2047 = 4096 bytes. Names of 65 and 255
  // characters pass as names here and fail with 53 only because no such file exists, although
  // ValidFileName stops at 64.
  const Case cases[] = {
      {"existing file", dir.dos("notes.txt"), 0},
      {"other case", dir.dos("NOTES.TXT"), 0},
      {"host separators", dir.host("notes.txt"), 0},
      {"read-only file, also for root", dir.dos("locked.txt"), 75},
      {"missing file", dir.dos("none.txt"), 53},
      {"missing directory", dir.dos("nodir\\a.txt"), 76},
      {"a file used as a directory", dir.dos("notes.txt\\a.txt"), 76},
      {"directory opened as a file", dir.dos("sub"), 75},
      {"a FIFO is no file, and opening it never waits", dir.dos("pipe"), 75},
      {"a socket", dir.dos("sock"), 75},
      {"a device that reads without end", "\\dev\\zero", 75},
      {"a device that takes every write", "\\dev\\null", 75},
      {"empty name", "", 64},
      {"65 characters is a name, but no file", std::string(65, 'A'), 53},
      {"a component of 255 bytes is a name", std::string(255, 'A'), 53},
      {"a component of 256 bytes", std::string(256, 'A'), 64},
      {"a path of 4096 bytes", std::string(2048, 'A') + "/" + std::string(2047, 'B'), 64},
      {"NUL byte", dir.dos(std::string("no\0tes.txt", 10)), 64},
      {"overlong component", dir.dos(std::string(300, 'n')), 64},
      {"drive letter", "C:\\NOTES.TXT", 77},
  };
  for (const Case& c : cases) {
    // A number no row expects is planted first, so a successful open has to set 0 itself and a
    // failed one cannot pass on what the row before left.
    SetDosErrorNumber(99);
    const int handle = open(c.dosName);
    EXPECT_EQ(DosErrorNumber(), c.error) << c.name;
    EXPECT_EQ(handle >= 0, c.error == 0) << c.name;
    if (c.error != 0) {
      EXPECT_EQ(handle, -1) << c.name;
    }
  }
}

TEST_F(DosFilesTest, OpenFileReadsAndWritesInPlace) {
  const int handle = open(dir.dos("NOTES.TXT"));
  // Handles 0 to 4 belong to the standard devices, which FileClose refuses, so a file's handle
  // starts at 5.
  ASSERT_GE(handle, 5);
  EXPECT_EQ(OpenFileLength(handle), 5);
  uint8_t bytes[2] = {};
  ReadBlock(handle, bytes, 2);
  EXPECT_EQ(DosErrorNumber(), 0);
  // The length is asked between the read and the write on purpose. The read moved the position to
  // 2, so "LL" lands on bytes 2 and 3 and "hello" becomes "heLLo"; a length call that left the
  // position at the end would give "helloLL".
  EXPECT_EQ(OpenFileLength(handle), 5);
  WriteBlock(handle, reinterpret_cast<const uint8_t*>("LL"), 2);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(dir.read("notes.txt"), "heLLo") << "length leaves the position where it was";
}

TEST_F(DosFilesTest, CreateEmptyFile) {
  dir.write("full.txt", "contents");
  struct Case {
    const char* name;
    std::string dosName;
    int error;
    // Empty in the rows that expect an error, which skips the check of the contents.
    std::string created;  // host name that must then exist and be empty
  };
  const Case cases[] = {
      {"truncates an existing file", dir.dos("full.txt"), 0, "full.txt"},
      {"finds the existing file in another case", dir.dos("FULL.TXT"), 0, "full.txt"},
      {"new file keeps its spelling", dir.dos("New.Txt"), 0, "New.Txt"},
      {"read-only file", dir.dos("locked.txt"), 75, ""},
      {"missing directory", dir.dos("nodir\\a.txt"), 76, ""},
      {"a directory", dir.dos("sub"), 75, ""},
      {"a FIFO, which a write-only open would wait on", dir.dos("pipe"), 75, ""},
      {"a device", "\\dev\\null", 75, ""},
      {"empty name", "", 64, ""},
      {"drive letter", "A:NEW.TXT", 77, ""},
  };
  for (const Case& c : cases) {
    // Filled again for each row, since the first row empties the file and the second must find
    // something to truncate.
    dir.write("full.txt", "contents");
    CreateEmptyFile(c.dosName);
    EXPECT_EQ(DosErrorNumber(), c.error) << c.name;
    if (!c.created.empty()) {
      EXPECT_EQ(dir.read(c.created), "") << c.name;
    }
  }
  EXPECT_FALSE(dir.exists("FULL.TXT")) << "no second file beside full.txt";
  EXPECT_EQ(dir.read("locked.txt"), "keep");
}

// FileOpen is called directly here because the test closes the handle itself. Had open() noted it,
// TearDown would close the same number again, by then perhaps another file's.
TEST_F(DosFilesTest, FileCloseLeavesStandardDevicesOpen) {
  for (int handle = 0; handle <= 4; ++handle) {
    FileClose(handle);
    EXPECT_EQ(DosErrorNumber(), 52) << "handle " << handle;
  }
  // Error 52 alone would not show that descriptor 2 survived; fcntl fails with -1 on a closed one.
  EXPECT_NE(::fcntl(2, F_GETFD), -1);
  int handle = -1;
  FileOpen(dir.dos("notes.txt"), handle);
  FileClose(handle);
  EXPECT_EQ(DosErrorNumber(), 0);
  FileClose(handle);
  EXPECT_EQ(DosErrorNumber(), 52) << "closed twice";
}

// Asking for 0 bytes is error 83, and a read that gets fewer bytes than asked is 62, even when it
// got some: 40 of 100 first, then 0 of 100.
TEST_F(DosFilesTest, ShortAndEmptyTransfers) {
  dir.write("forty.bin", std::string(40, 'x'));
  const int handle = open(dir.dos("forty.bin"));
  uint8_t buffer[100] = {};
  EXPECT_EQ(ReadBlock(handle, buffer, 0), 0);
  EXPECT_EQ(DosErrorNumber(), 83);
  EXPECT_EQ(ReadBlock(handle, buffer, 100), 40) << "the bytes the file held";
  EXPECT_EQ(DosErrorNumber(), 62);
  EXPECT_EQ(ReadBlock(handle, buffer, 100), 0) << "at the end";
  EXPECT_EQ(DosErrorNumber(), 62);
  // The 41st byte is still the zero the buffer began with, so a short read leaves the rest of the
  // buffer alone.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 41), std::string(40, 'x') + '\0');
  WriteBlock(handle, buffer, 0);
  EXPECT_EQ(DosErrorNumber(), 83);

  // Linux lets /dev/full be opened but fails each write with ENOSPC, which gives a full disk
  // without filling one.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);  // a device FileOpen refuses
  ASSERT_GE(full, 0);
  opened.push_back(full);
  WriteBlock(full, buffer, 10);
  EXPECT_EQ(DosErrorNumber(), 61);
}

// Error 0 means a whole line, 83 a buffer filled before the line end was seen, 62 nothing left.
// With 4 bytes, "ABCD\r\nE" gives "ABCD" with 83, then an empty line for the CR LF left over, then
// "E". With 3 bytes the CR of "AB\r\nC" is the last byte read, so the LF after it must be skipped,
// yet in "AB\rCD" the C in that place must be kept.
TEST_F(DosFilesTest, ReadLine) {
  struct Step {
    std::string line;
    int error;
  };
  struct Case {
    const char* name;
    std::string contents;
    size_t bufferSize;
    // Successive calls on one handle; a row may stop before the end of the file.
    std::vector<Step> steps;
  };
  // clang-format off
  const Case cases[] = {
      {"CR LF lines and a last line without", "A\r\nB", 10, {{"A", 0}, {"B", 0}, {"", 62}}},
      {"empty file", "", 10, {{"", 62}}},
      {"line longer than the buffer", std::string(20, 'L'), 10, {{std::string(10, 'L'), 83}, {std::string(10, 'L'), 83}, {"", 62}}},
      {"line exactly the buffer with its CR beyond", "ABCD\r\nE", 4, {{"ABCD", 83}, {"", 0}, {"E", 0}}},
      {"last line ends in the end-of-file mark", "AB\r\nCD\x1A", 10, {{"AB", 0}, {"CD", 0}, {"", 62}}},
      {"only the mark", "\x1A", 10, {{"", 0}, {"", 62}}},
      {"empty lines", "\r\n\r\nX\r\n", 10, {{"", 0}, {"", 0}, {"X", 0}, {"", 62}}},
      {"CR as the last byte read", "AB\r\nC", 3, {{"AB", 0}, {"C", 0}}},
      {"empty buffer", "A\r\n", 0, {{"", 83}}},
      {"lines ending in LF alone", "A\nBC\n\nD", 10, {{"A", 0}, {"BC", 0}, {"", 0}, {"D", 0}, {"", 62}}},
      {"lines ending in CR alone lose nothing", "A\rBC\r\rD", 10, {{"A", 0}, {"BC", 0}, {"", 0}, {"D", 0}}},
      {"LF CR is two line ends", "A\n\rB", 10, {{"A", 0}, {"", 0}, {"B", 0}}},
      {"lone CR as the last byte read", "AB\rCD", 3, {{"AB", 0}, {"CD", 0}, {"", 62}}},
      {"CR LF split across two reads", "AB\r\nCD\r\n", 3, {{"AB", 0}, {"CD", 0}, {"", 62}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    dir.write("lines.txt", c.contents);
    const int handle = open(dir.dos("lines.txt"));
    std::string buffer(c.bufferSize, ' ');
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // The view points into the buffer, which the next call overwrites, so it is compared within
      // the same round.
      const std::string_view line = ReadLine(handle, buffer);
      EXPECT_EQ(line, c.steps[i].line) << c.name << ", line " << i + 1;
      EXPECT_EQ(DosErrorNumber(), c.steps[i].error) << c.name << ", line " << i + 1;
      // An empty view may point anywhere, so only lines with text are held to the buffer's
      // address.
      if (!line.empty()) {
        EXPECT_EQ(line.data(), buffer.data()) << c.name << ": the line is the buffer's storage";
      }
    }
  }
}

// -1 is the handle a failed FileOpen leaves, so a caller that goes on with it gets 52 and no data.
// The length is -1 as well, since 0 would look like an empty file.
TEST_F(DosFilesTest, FailuresOnBadHandles) {
  uint8_t buffer[4] = {};
  ReadBlock(-1, buffer, 4);
  EXPECT_EQ(DosErrorNumber(), 52);
  EXPECT_EQ(OpenFileLength(-1), -1);
  EXPECT_EQ(DosErrorNumber(), 52);
  std::string lineBuffer(8, ' ');
  EXPECT_EQ(ReadLine(-1, lineBuffer), "");
  EXPECT_EQ(DosErrorNumber(), 52);
}

// DosFailed only reports: after it returns -1 the number is still 14. DosVersion and FileExists
// reset it to 0, and a missing file is an answer for FileExists, not an error.
TEST(DosErrorState, OperationsClearIt) {
  SetDosErrorNumber(14);
  EXPECT_EQ(DosFailed(), -1);
  EXPECT_EQ(DosErrorNumber(), 14);
  EXPECT_EQ(DosVersion(), 622);
  EXPECT_EQ(DosFailed(), 0);
  SetDosErrorNumber(100);
  FileExists("NO-SUCH.FIL");
  EXPECT_EQ(DosErrorNumber(), 0);
}

}  // namespace
}  // namespace vorn::console
