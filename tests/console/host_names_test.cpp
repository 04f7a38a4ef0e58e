// Names on a UTF-8 host are its UTF-8, matched without regard to the case of A-Z.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_state.h"
#include "console/dos_files.h"
#include "pc/headless_platform.h"
#include "support/temp_dir.h"

namespace vorn::console {
namespace {

// Binds a headless machine whose host uses UTF-8 names. Each test has its own machine, so SetUp
// must bind again. "latin\xE9.txt" is a name whose byte E9 starts a UTF-8 sequence that the dot
// breaks off.
class HostNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    BindMachine(headless.machine);
    // Set after the binding, and one test clears it later without binding again: the flag counts
    // at the time of a call.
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

// Case folding covers A-Z in both directions: "CAFé.TXT" finds "café.txt", but É (C3 89) does not
// match é (C3 A9), and NewNameCase::Lower turns the new name into "cafÉ.txt" with its É kept.
TEST_F(HostNames, NamesAreMatchedAsUtf8) {
  struct Case {
    const char* name;
    std::string dosName;
    NewNameCase newCase;
    std::string host;
  };
  // clang-format off
  const Case cases[] = {
      {"existing file, upper-cased ASCII", dir.dos("CAFé.TXT"), NewNameCase::Lower, dir.host("café.txt")},
      {"directory and file", dir.dos("DéJà\\ÜnïCODE.TXT"), NewNameCase::AsGiven, dir.host("Déjà/Ünïcode.txt")},
      {"new file in lower case", dir.dos("DéJà\\ÜBER.TXT"), NewNameCase::Lower, dir.host("Déjà/Über.txt")},
      {"box drawing", dir.dos("──.TXT"), NewNameCase::Lower, dir.host("──.txt")},
      {"a character CP437 lacks", dir.dos("5€.TXT"), NewNameCase::Lower, dir.host("5€.txt")},
      // DOS upper-cases a-z only, so é and É are different letters.
      {"no case twin beyond ASCII", dir.dos("CAFÉ.TXT"), NewNameCase::Lower, dir.host("cafÉ.txt")},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.dosName, c.newCase), c.host) << c.name;
}

TEST_F(HostNames, FileServicesFindTheUtf8Names) {
  EXPECT_EQ(FileSize(dir.dos("CAFé.TXT")), 5);
  const std::string found = FoundFileName(dir.dos("CAFé.TXT"));
  EXPECT_EQ(found, dir.dos("café.txt")) << "the host's spelling";
  int opened = -1;
  FileOpen(found, opened);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(OpenFileLength(opened), 5);
  FileClose(opened);
  // é takes two bytes in UTF-8, so a ? that stood for one byte would find nothing here.
  EXPECT_EQ(FileCount(dir.dos("CAF?.TXT")), 1) << "? is one character, not one byte";
  EXPECT_EQ(FileCount(dir.dos("5?.TXT")), 1) << "? is one character, not one byte";
  // Names that are no UTF-8 are not seen by searches.
  EXPECT_EQ(FileCount(dir.dos("*.TXT")), 2);
  // Only "café.txt" fits the pattern, so the second slot must keep its blanks.
  std::vector<std::string> slots(3, std::string(12, ' '));
  ListFileNames(dir.dos("c*.*"), slots);
  // The slot is measured in bytes, unlike the ? above: "CAFé.TXT" has 8 characters but 9 bytes,
  // which leaves room for 3 blanks.
  EXPECT_EQ(slots[0], "CAFé.TXT   ") << "twelve bytes";
  EXPECT_EQ(slots[1], std::string(12, ' '));
  int handle = -1;
  // "déjà" reaches "Déjà" because the two differ just in the ASCII letter d.
  FileOpen(dir.dos("déjà\\Ünïcode.txt"), handle);
  EXPECT_EQ(DosErrorNumber(), 0);
  FileClose(handle);
}

// With the flag off a name is plain bytes: 0xE9 and 0x82 pass through unchanged while the ASCII
// letters around them are still matched or lowered. The count rises from 2 to 3, as
// "latin\xE9.txt" is now seen.
TEST_F(HostNames, AByteHostKeepsTheBytes) {
  headless.machine.hostUtf8 = false;
  EXPECT_EQ(HostPath(dir.dos("LATIN\xE9.TXT")), dir.host("latin\xE9.txt"));
  EXPECT_EQ(HostPath(dir.dos("CAF\x82.TXT"), NewNameCase::Lower), dir.host("caf\x82.txt"));
  EXPECT_EQ(FileCount(dir.dos("*.TXT")), 3);
  EXPECT_EQ(DosNameFromHost("caf\xC3\xA9"), "caf\xC3\xA9");
}

// The byte that is no UTF-8 becomes ?, a character no valid name may hold, so ValidHostName turns
// the result down instead of letting it reach a different file.
TEST_F(HostNames, CommandLineNamesKeepTheirCharacters) {
  struct Case {
    const char* name;
    std::string host, dos;
  };
  const Case cases[] = {
      {"ASCII", "notes.txt", "notes.txt"},           {"accents", "café.txt", "café.txt"},
      {"box drawing and Greek", "─α.txt", "─α.txt"}, {"a character CP437 lacks", "5€.txt", "5€.txt"},
      {"no UTF-8", "latin\xE9.txt", "latin?.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(DosNameFromHost(c.host), c.dos) << c.name;
  EXPECT_EQ(ValidHostName(DosNameFromHost("latin\xE9.txt")), 0) << "refused as no name a file could have";
  // Six groups of 8 with their 6 backslashes make 54 characters, and the last name adds 10: 64,
  // the most allowed, in 118 bytes.
  EXPECT_EQ(ValidFileName("ÄÄÄÄÄÄÄÄ\\ÄÄÄÄÄÄÄÄ\\ÄÄÄÄÄÄÄÄ\\ÄÄÄÄÄÄÄÄ\\ÄÄÄÄÄÄÄÄ\\ÄÄÄÄÄÄÄÄ\\ÄÄÄÄÄÄ.TXT"), -1)
      << "64 characters, more bytes";
}

TEST_F(HostNames, NamesAsCharacters) {
  EXPECT_EQ(NameCharacters("café€.txt"), U"café€.txt");
  EXPECT_EQ(NameFromCharacters(U"café€.txt"), "café€.txt");
  // One bad sequence is enough for the CP437 reading, where E9 is Θ; the name is neither refused
  // nor cut.
  EXPECT_EQ(NameCharacters("latin\xE9.txt"), U"latinΘ.txt") << "bytes that are no UTF-8 as CP437";
  headless.machine.hostUtf8 = false;
  // The flag decides the bytes of the same text: "café" is four bytes here, with 0x82 for é, but
  // five on a UTF-8 host.
  EXPECT_EQ(NameCharacters("caf\x82"), U"café");
  EXPECT_EQ(NameFromCharacters(U"café"), "caf\x82");
}

}  // namespace
}  // namespace vorn::console
