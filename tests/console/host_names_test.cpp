// Names on a UTF-8 host: DOS characters from 80h up are written as UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_state.h"
#include "console/dos_files.h"
#include "pc/headless_platform.h"
#include "support/temp_dir.h"

namespace vorn::console {
namespace {

class HostNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    BindMachine(headless.machine);
    headless.machine.hostUtf8 = true;
    dir.makeDir("Déjà");
    dir.write("café.txt", "12345");
    dir.write("Déjà/Ünïcode.txt", "");
    dir.write("5€.txt", "");
    dir.write("latin\xE9.txt", "");  // no UTF-8
  }
  pc::HeadlessPlatform headless;
  TempDir dir;
};

TEST_F(HostNames, Cp437CharactersAreWrittenAsUtf8) {
  struct Case {
    const char* name;
    std::string dosName;
    NewNameCase newCase;
    std::string host;
  };
  // clang-format off
  const Case cases[] = {
      {"existing file, upper-cased ASCII", dir.dos("CAF\x82.TXT"), NewNameCase::Lower, dir.host("café.txt")},
      {"directory and file", dir.dos("D\x82J\x85\\\x9An\x8B" "CODE.TXT"), NewNameCase::AsGiven, dir.host("Déjà/Ünïcode.txt")},
      {"new file in lower case", dir.dos("D\x82J\x85\\\x9A\x42\x45R.TXT"), NewNameCase::Lower, dir.host("Déjà/Über.txt")},
      {"box drawing", dir.dos("\xC4\xC4.TXT"), NewNameCase::Lower, dir.host("──.txt")},
      // DOS upper-cases a-z only, so é and É are different letters.
      {"no case twin beyond ASCII", dir.dos("CAF\x90.TXT"), NewNameCase::Lower, dir.host("cafÉ.txt")},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.dosName, c.newCase), c.host) << c.name;
}

TEST_F(HostNames, FileServicesFindTheUtf8Names) {
  EXPECT_EQ(FileSize(dir.dos("CAF\x82.TXT")), 5);
  const std::string found = FoundFileName(dir.dos("CAF\x82.TXT"));
  EXPECT_EQ(found, dir.dos("caf\x82.txt")) << "the host's spelling in DOS characters";
  int opened = -1;
  FileOpen(found, opened);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(OpenFileLength(opened), 5);
  FileClose(opened);
  EXPECT_EQ(FileCount(dir.dos("CAF?.TXT")), 1) << "? is one character, not one byte";
  // Names that CP437 cannot spell are not seen by searches.
  EXPECT_EQ(FileCount(dir.dos("*.TXT")), 1);
  std::vector<std::string> slots(3, std::string(12, ' '));
  ListFileNames(dir.dos("*.*"), slots);
  EXPECT_EQ(slots[0], "CAF\x82.TXT    ");
  EXPECT_EQ(slots[1], std::string(12, ' '));
  int handle = -1;
  FileOpen(dir.dos("d\x82j\x85\\\x9An\x8B"
                   "code.txt"),
           handle);
  EXPECT_EQ(DosErrorNumber(), 0);
  FileClose(handle);
}

TEST_F(HostNames, AByteHostKeepsTheBytes) {
  headless.machine.hostUtf8 = false;
  EXPECT_EQ(HostPath(dir.dos("LATIN\xE9.TXT")), dir.host("latin\xE9.txt"));
  EXPECT_EQ(HostPath(dir.dos("CAF\x82.TXT"), NewNameCase::Lower), dir.host("caf\x82.txt"));
  EXPECT_EQ(FileCount(dir.dos("*.TXT")), 3);
  EXPECT_EQ(DosNameFromHost("caf\xC3\xA9"), "caf\xC3\xA9");
}

TEST_F(HostNames, CommandLineNamesInDosCharacters) {
  struct Case {
    const char* name;
    std::string host, dos;
  };
  const Case cases[] = {
      {"ASCII", "notes.txt", "notes.txt"},
      {"accents", "café.txt", "caf\x82.txt"},
      {"box drawing and Greek", "─α.txt", "\xC4\xE0.txt"},
      {"a character CP437 lacks", "5€.txt", "5?.txt"},
      {"no UTF-8", "latin\xE9.txt", "latin?.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(DosNameFromHost(c.host), c.dos) << c.name;
  EXPECT_EQ(ValidFileName(DosNameFromHost("5€.txt")), 0) << "refused as an invalid name";
}

}  // namespace
}  // namespace vorn::console
