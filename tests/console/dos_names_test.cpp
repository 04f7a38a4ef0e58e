/*
 * Checks how DOS file specifications are judged, taken apart and turned into host paths. The tests
 * of ValidFileName and SplitFileSpec work on text alone, while the HostPath test needs real
 * entries on disk, because the host's own spelling wins over the one asked for. The split writes
 * into strings the caller has sized and reports lengths apart from them, so its tests look at
 * both.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/dos_files.h"
#include "support/temp_dir.h"

namespace vorn::console {
namespace {

// -1 means valid, 0 not. The rows allow a drive letter, single backslashes between components and
// one dot, in the last component only; bytes above 0x7F pass, as does a trailing dot. A bare drive
// or root is refused because no file name follows. The rule is stricter than FileOpen's, which
// also takes "/" and names over 64 characters.
TEST(ValidFileName, DosPathSyntax) {
  struct Case {
    const char* name;
    int valid;
  };
  const Case cases[] = {
      {"C:\\DIR\\FILE.TXT", -1},
      {"\\FILE", -1},
      {"A:FILE", -1},
      {"FILE.", -1},
      {"NOTES.TXT", -1},
      {"DIR\\SUB\\F", -1},
      {"\x82T\xE9.TXT", -1},
      {"C:", 0},
      {"C:\\", 0},
      {".\\FILE", 0},
      {"FILE.TXT.BAK", 0},
      {"C:\\DIR.X\\FILE", 0},
      {"A\\\\B", 0},
      {"1:FILE", 0},
      {"AB:C", 0},
      {"A B", 0},
      {"A\tB", 0},
      {"\\.FILE", 0},
      {"C:.FILE", 0},
      {"A/B", 0},
      {"A\"B", 0},
      {"WILD*.TXT", 0},
      {"WHAT?", 0},
      {"A+B", 0},
      {"A,B", 0},
      {"A;B", 0},
      {"A=B", 0},
      {"A|B", 0},
      {"<A>", 0},
      {"[A]", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidFileName(c.name), c.valid) << '"' << c.name << '"';
  EXPECT_EQ(ValidFileName(std::string(64, 'A')), -1);
  EXPECT_EQ(ValidFileName(std::string(65, 'A')), 0);
  // The length 3 carries the NUL into the string; built from the literal alone it would be just
  // "A".
  EXPECT_EQ(ValidFileName(std::string("A\0B", 3)), 0);
}

// "C:\DIR\FILE.TXT" gives drive C, path "\DIR" without its closing backslash, and name "FILE.TXT".
// The root is the exception: "C:\FILE.TXT" keeps the path "\", which tells it from "C:FILE", whose
// path is empty.
TEST(SplitFileSpec, DrivePathAndName) {
  struct Case {
    const char* spec;
    int hasDrive;
    char drive;
    std::string path;
    std::string name;
  };
  const Case cases[] = {
      {"C:\\DIR\\FILE.TXT", 1, 'C', "\\DIR", "FILE.TXT"},
      {"C:\\FILE.TXT", 1, 'C', "\\", "FILE.TXT"},
      {"DIR\\FILE", 0, ' ', "DIR", "FILE"},
      {"C:FILE", 1, 'C', "", "FILE"},
      {"\\FILE", 0, ' ', "\\", "FILE"},
      {"\\A\\B\\C.D", 0, ' ', "\\A\\B", "C.D"},
      {"FILE.TXT", 0, ' ', "", "FILE.TXT"},
      {"", 0, ' ', "", ""},
  };
  for (const Case& c : cases) {
    std::string drive(64, ' ');
    std::string path(64, ' ');
    std::string name(64, ' ');
    // 9 is a value no row expects, so an output the call forgets to set shows up.
    int hasDrive = 9;
    int pathLen = 9;
    int nameLen = 9;
    SplitFileSpec(c.spec, drive, hasDrive, path, pathLen, name, nameLen);
    EXPECT_EQ(hasDrive, c.hasDrive) << c.spec;
    EXPECT_EQ(drive[0], c.drive) << c.spec;
    // The target is 64 characters long whatever was found, so only the reported length says where
    // the path ends.
    EXPECT_EQ(path.substr(0, static_cast<size_t>(pathLen)), c.path) << c.spec;
    EXPECT_EQ(name.substr(0, static_cast<size_t>(nameLen)), c.name) << c.spec;
    EXPECT_EQ(name.size(), 64u) << c.spec << ": lengths stay";
  }
}

// Text is cut to the target, but the lengths are those of the full parts: 4 for "\DIR" in a target
// of 2, 8 for "FILE.TXT" in one of 3. A caller must therefore limit the length to the target's
// size before using it as an index. The empty drive string has no room even for the letter.
TEST(SplitFileSpec, ShortTargetsGetWhatFits) {
  std::string drive;
  std::string path(2, ' ');
  std::string name(3, ' ');
  int hasDrive = 0, pathLen = 0, nameLen = 0;
  SplitFileSpec("C:\\DIR\\FILE.TXT", drive, hasDrive, path, pathLen, name, nameLen);
  EXPECT_EQ(path, "\\D");
  EXPECT_EQ(name, "FIL");
  EXPECT_EQ(pathLen, 4);
  EXPECT_EQ(nameLen, 8);
}

TEST(HostPath, MatchesComponentsWithoutRegardToCase) {
  TempDir dir;
  dir.makeDir("Docs/old");
  // Two names that differ only in case need a case-sensitive file system. They separate the exact
  // match from the case-blind one, where "Notes.txt" wins because N (0x4E) sorts before n (0x6E).
  dir.write("Docs/Notes.txt", "a");
  dir.write("Docs/notes.TXT", "b");
  dir.write("Docs/readme", "c");
  struct Case {
    const char* name;
    std::string dosName;
    // Matters only for a last component that matches nothing: "NEW\A.TXT" with Lower becomes
    // "NEW/a.txt", the unknown directory keeping its case.
    NewNameCase newCase;
    std::string host;
  };
  // clang-format off
  const Case cases[] = {
      {"exact spelling first", dir.dos("Docs\\notes.TXT"), NewNameCase::AsGiven, dir.host("Docs/notes.TXT")},
      {"case-blind directory and file", dir.dos("DOCS\\README"), NewNameCase::Lower, dir.host("Docs/readme")},
      {"several case matches: the first in byte order", dir.dos("DOCS\\NOTES.TXT"), NewNameCase::AsGiven, dir.host("Docs/Notes.txt")},
      {"new file as given", dir.dos("DOCS\\Draft.Txt"), NewNameCase::AsGiven, dir.host("Docs/Draft.Txt")},
      {"new file in lower case", dir.dos("DOCS\\DRAFT.TXT"), NewNameCase::Lower, dir.host("Docs/draft.txt")},
      {"new directory keeps its case", dir.dos("NEW\\A.TXT"), NewNameCase::Lower, dir.host("NEW/a.txt")},
      {"host separators and doubled ones", dir.host("docs//OLD"), NewNameCase::AsGiven, dir.host("Docs/old")},
      {"root", "\\", NewNameCase::AsGiven, "/"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.dosName, c.newCase), c.host) << c.name;
}

}  // namespace
}  // namespace vorn::console
