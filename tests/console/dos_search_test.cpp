/*
 * Checks the calls that find files by name or pattern: counting, existence, size, the spelling
 * found and the listing into slots. Specifications go in as DOS paths and are matched without
 * regard to case against the directory the fixture fills. Directories and FIFOs are mixed in to
 * show that just regular files are found. Error numbers are read after the call they belong to,
 * since each lookup sets its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/dos_files.h"
#include "support/temp_dir.h"

namespace vorn::console {
namespace {

// The directory "folder.kbs" fits *.KBS too, so a count of 2 instead of 3 shows that it was left
// out; likewise *.* gives 4, not 5.
class DosSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    dir.write("k1r20.kbs", "");
    dir.write("SLOW.KBS", "1234567");
    dir.write("notes.txt", "hello");
    dir.write("a-long-host-name.mss", "");
    dir.makeDir("folder.kbs");
  }
  TempDir dir;
};

// A pattern without a match is no error here: the count is 0 and so is the number. A count of 0
// with a number set means that the search itself could not be made.
TEST_F(DosSearchTest, CountsAndExistence) {
  struct Case {
    const char* name;
    std::string spec;
    int count;
    int error;
  };
  const Case cases[] = {
      {"extension pattern, any case, no directories", dir.dos("*.KBS"), 2, 0},
      {"lower-case pattern", dir.dos("*.kbs"), 2, 0},
      {"question marks", dir.dos("K?R2?.KBS"), 1, 0},
      {"exact name in another case", dir.dos("NOTES.TXT"), 1, 0},
      {"everything with a dot", dir.dos("*.*"), 4, 0},
      {"no match", dir.dos("*.CFG"), 0, 0},
      {"missing directory", dir.dos("nodir\\*.KBS"), 0, 76},
      {"name too long", std::string(256, 'A'), 0, 64},
      {"drive letter", "C:*.KBS", 0, 77},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileCount(c.spec), c.count) << c.name;
    EXPECT_EQ(DosErrorNumber(), c.error) << c.name;
    EXPECT_EQ(FileExists(c.spec), c.count > 0 ? -1 : 0) << c.name;
    EXPECT_EQ(DosErrorNumber(), c.error) << c.name;
  }
}

// A missing file gives -1 because 0 is the size of an empty one; the number then tells a missing
// file (53) from a missing directory (76).
TEST_F(DosSearchTest, FileSize) {
  EXPECT_EQ(FileSize(dir.dos("slow.kbs")), 7);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(FileSize(dir.dos("none.txt")), -1);
  EXPECT_EQ(DosErrorNumber(), 53);
  EXPECT_EQ(FileSize(dir.dos("nodir\\none.txt")), -1);
  EXPECT_EQ(DosErrorNumber(), 76);
}

// The twins need a case-sensitive file system. For "kt3.cfg" the byte order would pick "KT3.CFG",
// K (0x4B) coming before k (0x6B), so the result shows that the exact spelling is tried first. For
// KT2 the exact spelling is a FIFO, and the search goes on to its regular twin.
TEST_F(DosSearchTest, FoundFileNameIsTheRegularFileAnOpenReaches) {
  ASSERT_TRUE(dir.makeFifo("KT2.CFG"));
  dir.write("kt2.cfg", "");
  dir.write("KT3.CFG", "");
  dir.write("kt3.cfg", "");
  ASSERT_TRUE(dir.makeFifo("kt4.cfg"));
  dir.makeDir("KT5.CFG");
  struct Case {
    const char* name;
    std::string spec;
    std::string found;
  };
  const Case cases[] = {
      {"a FIFO of the exact spelling is passed over", "KT2.CFG", "kt2.cfg"},
      {"the exact spelling before a case twin", "kt3.cfg", "kt3.cfg"},
      {"a FIFO alone is no file", "KT4.CFG", ""},
      {"a directory is no file", "KT5.CFG", ""},
      {"no such file", "KT6.CFG", ""},
  };
  for (const Case& c : cases) {
    const std::string found = FoundFileName(dir.dos(c.spec));
    EXPECT_EQ(found, c.found.empty() ? "" : dir.dos(c.found)) << c.name;
    EXPECT_EQ(FileExists(dir.dos(c.spec)), c.found.empty() ? 0 : -1) << c.name;
  }
}

// Twelve characters of a slot are written and the rest stays, as the "--" of the 14-character slot
// shows; a slot of 11 is left untouched. Two matches for one slot fill it and then give 83. K1R20
// comes first although "SLOW.KBS" precedes "k1r20.kbs" in the host's byte order. Unlike FileCount,
// no match is error 53 here.
TEST_F(DosSearchTest, ListFileNamesFillsTwelveCharacterSlots) {
  struct Case {
    const char* name;
    std::string spec;
    std::vector<std::string> slots;
    std::vector<std::string> expected;
    int error;
  };
  // clang-format off
  const Case cases[] = {
      {"upper case, blank padded", dir.dos("*.kbs"), {std::string(12, ' '), std::string(14, '-')}, {"K1R20.KBS   ", "SLOW.KBS    --"}, 0},
      {"out of slots", dir.dos("*.KBS"), {std::string(12, ' ')}, {"K1R20.KBS   "}, 83},
      {"slot too short", dir.dos("*.KBS"), {std::string(11, ' ')}, {std::string(11, ' ')}, 83},
      {"long host names are cut to twelve", dir.dos("*.MSS"), {std::string(12, ' ')}, {"A-LONG-HOST-"}, 0},
      {"no match writes nothing", dir.dos("*.CFG"), {std::string(12, ' ')}, {std::string(12, ' ')}, 53},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Copied because the names are written in place and the table is const.
    std::vector<std::string> slots = c.slots;
    ListFileNames(c.spec, slots);
    EXPECT_EQ(slots, c.expected) << c.name;
    EXPECT_EQ(DosErrorNumber(), c.error) << c.name;
  }
}

}  // namespace
}  // namespace vorn::console
