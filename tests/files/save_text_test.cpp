#include "files/save_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/load_text.h"
#include "temp_dir_fixture.h"

namespace vorn::files {
namespace {

editor::TextLines textOf(const std::vector<std::string>& lines, int capacity = 100) {
  editor::TextLines text(capacity);
  for (size_t i = 0; i < lines.size(); ++i) text[static_cast<int>(i) + 1] = lines[i];
  return text;
}

class SaveText : public TempDirFixture {};

TEST_F(SaveText, FileImage) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int unixText;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty lines inside kept, after the last dropped", {"a", "", "b", "", ""}, 0, "a\r\n\r\nb\r\n"},
      {"all-empty text gives 0 bytes", {}, 0, ""},
      {"line of three blanks", {"   "}, 0, "   \r\n"},
      {"control characters and zero bytes unchanged", {"\t\0\x1a\x1b"s}, 0, "\t\0\x1a\x1b\r\n"s},
      {"Unix text ends lines with LF", {"a", "", "b"}, -1, "a\n\nb\n"},
  };
  for (const Case& c : cases) {
    writeFile("OUT.TXT", "old contents");
    WriteTextFile("OUT.TXT", textOf(c.lines), c.unixText);
    EXPECT_EQ(console::DosErrorNumber(), 0) << c.name;
    EXPECT_EQ(readFile("OUT.TXT"), c.bytes) << c.name;
  }
}

TEST_F(SaveText, LoadThenSaveNormalises) {
  using namespace std::string_literals;
  writeFile("IN.TXT", "one\r\ntwo\nstill two\r\nthree\x1a\0\0"s);
  LoadBuffer buffer;
  ReadWholeFile("IN.TXT", buffer);
  editor::TextLines text(100);
  SplitLines(text, buffer);
  WriteTextFile("IN.TXT", text);
  EXPECT_EQ(readFile("IN.TXT"), "one\r\ntwo\nstill two\r\nthree\r\n");
}

TEST_F(SaveText, NewFileIsCreated) {
  WriteTextFile("NEW.TXT", textOf({"x"}));
  EXPECT_EQ(console::DosErrorNumber(), 0);
  EXPECT_EQ(readFile("NEW.TXT"), "x\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"NEW.TXT"}) << "no temporary file is left behind";
}

TEST_F(SaveText, ReplacingKeepsPermissionBits) {
  writeFile("P.TXT", "old");
  ::chmod((dir / "P.TXT").c_str(), 0640);
  WriteTextFile("P.TXT", textOf({"new"}));
  EXPECT_EQ(console::DosErrorNumber(), 0);
  EXPECT_EQ(readFile("P.TXT"), "new\r\n");
  EXPECT_EQ(mode("P.TXT"), 0640u);
  EXPECT_EQ(entries(), std::vector<std::string>{"P.TXT"});
}

TEST_F(SaveText, FailuresLeaveTheOldFile) {
  struct Case {
    const char* name;
    std::string target;
    int64_t largestFreeBlock;
    int error;
  };
  std::filesystem::create_directory(dir / "SUB");
  writeFile("RO.TXT", "read-only contents");
  ::chmod((dir / "RO.TXT").c_str(), 0444);
  writeFile("BIG.TXT", "old big");
  const Case cases[] = {
      {"read-only file refused", "RO.TXT", 1 << 30, 87}, {"no memory for the image", "BIG.TXT", 1280 + 3, 7},
      {"a directory is no file", "SUB", 1 << 30, 75},    {"missing directory", "NODIR\\X.TXT", 1 << 30, 76},
      {"drive letter", "C:X.TXT", 1 << 30, 77},          {"bad name", "A B.TXT", 1 << 30, 64},
  };
  for (const Case& c : cases) {
    headless.memoryMeasures.largestFreeBlock = c.largestFreeBlock;
    WriteTextFile(c.target, textOf({"new text"}));
    EXPECT_EQ(console::DosErrorNumber(), c.error) << c.name;
  }
  EXPECT_EQ(readFile("RO.TXT"), "read-only contents");
  EXPECT_EQ(readFile("BIG.TXT"), "old big");
  EXPECT_EQ(entries(), (std::vector<std::string>{"BIG.TXT", "RO.TXT", "SUB"}));
}

TEST_F(SaveText, FailedWriteInAReadOnlyDirectoryKeepsTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into any directory";
  writeFile("F.TXT", "keep me");
  ::chmod(dir.c_str(), 0555);
  WriteTextFile("F.TXT", textOf({"new"}));
  EXPECT_NE(console::DosErrorNumber(), 0);
  ::chmod(dir.c_str(), 0755);
  EXPECT_EQ(readFile("F.TXT"), "keep me");
}

}  // namespace
}  // namespace vorn::files
