/*
 * Checks that changed text is written to a new, private file beside the one it belongs to or, when
 * that place takes none, in the home directory. PlanEmergencyCopy comes first and is given the
 * text's path; WriteEmergencyCopy then writes the lines and returns the note for the user. HOME
 * points into the temporary directory during a test, so the fallback can be read back and the real
 * home stays out of it.
 */
#include "console/emergency_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace vorn::console {
namespace {

class EmergencyCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    const char* home = std::getenv("HOME");
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    savedHome = home != nullptr ? home : "";
    dir.makeDir("home");
    dir.makeDir("work");
    ::setenv("HOME", dir.host("home").c_str(), 1);
  }
  void TearDown() override { ::setenv("HOME", savedHome.c_str(), 1); }

  // EmergencyLines holds only a pointer to the lines and a view of the prefix; both outlive the
  // call, since even a temporary vector lasts to the end of the caller's full expression.
  std::string copy(const std::vector<std::string>& lines, bool unixLines = false, bool utf8 = false,
                   std::string_view prefix = {}) {
    return WriteEmergencyCopy(
        EmergencyLines{lines.data(), static_cast<int>(lines.size()), unixLines, utf8, nullptr, prefix});
  }
  mode_t modeOf(const std::string& name) {
    // Zeroed, so if stat finds no file the mode reads 0 and the comparison with 0600 fails.
    struct stat st {};
    ::stat(dir.host(name).c_str(), &st);
    return st.st_mode & 07777;
  }

  TempDir dir;
  std::string savedHome;
};

// Of "a", "", "b", "", "" the last line with text is "b", so three lines are written and the empty
// one between stays. Byte 0x82 is é in CP437: it becomes C3 A9 when utf8 is set and stays 0x82
// otherwise.
TEST_F(EmergencyCopyTest, TheTextAsItIsSavedBesideTheFile) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool unixLines, utf8;
    // In the rows the byte order mark is a literal of its own, because \xBF would otherwise take
    // the c, a and f after it as further hex digits.
    std::string bytes;
    std::string_view prefix = {};
  };
  // clang-format off
  const Case cases[] = {
      {"CR LF, up to the last line that is not empty", {"a", "", "b", "", ""}, false, false, "a\r\n\r\nb\r\n"},
      {"LF alone", {"a", "b"}, true, false, "a\nb\n"},
      {"bytes as they are", {"\x82\x01"}, false, false, "\x82\x01\r\n"},
      {"UTF-8 text", {"caf\x82"}, true, true, "caf\xC3\xA9\n"},
      {"a long text in many chunks", {std::string(10000, 'x'), "y"}, true, false, std::string(10000, 'x') + "\ny\n"},
      {"a byte order mark first", {"caf\x82"}, false, true, "\xEF\xBB\xBF" "caf\xC3\xA9\r\n", "\xEF\xBB\xBF"},
      {"a byte order mark alone for an empty text", {"", ""}, true, true, "\xEF\xBB\xBF", "\xEF\xBB\xBF"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The copy of the row before would make the next one take the name n.txt.save.1.
    std::filesystem::remove(dir.host("work/n.txt.save"));
    PlanEmergencyCopy(dir.host("work/n.txt"));
    // With a mask of 0 nothing is taken off the mode, so 0600 is what the copy itself asked for.
    // The mask belongs to the whole process and is put back straight after the call.
    const ::mode_t mask = ::umask(0);  // the copy is private whatever the umask allows
    const std::string note = copy(c.lines, c.unixLines, c.utf8, c.prefix);
    ::umask(mask);
    EXPECT_EQ(dir.read("work/n.txt.save"), c.bytes) << c.name;
    EXPECT_EQ(modeOf("work/n.txt.save"), 0600u) << c.name;
    EXPECT_EQ(note, "vorn: the changed text was saved in " + dir.host("work/n.txt.save") + "\n") << c.name;
  }
}

// The first name is taken by a file and ".1" by a link, so the text goes to ".2". The link's
// target does not exist: a check that follows links would call the name free, and a plain create
// would then make "victim".
TEST_F(EmergencyCopyTest, NeverOverAnotherFile) {
  dir.write("work/n.txt.save", "older");
  std::filesystem::create_symlink(dir.host("work/victim"), dir.host("work/n.txt.save.1"));  // dangling
  PlanEmergencyCopy(dir.host("work/n.txt"));
  const std::string note = copy({"text"});
  EXPECT_EQ(dir.read("work/n.txt.save"), "older");
  EXPECT_FALSE(dir.exists("work/victim")) << "a link is not followed";
  EXPECT_EQ(dir.read("work/n.txt.save.2"), "text\r\n");
  EXPECT_NE(note.find("n.txt.save.2"), std::string::npos) << note;
}

TEST_F(EmergencyCopyTest, WhereTheFileCannotHaveItTheCopyGoesHome) {
  struct Case {
    const char* name;
    std::string file;  // the text's file, in a place that takes no copy
  };
  const Case cases[] = {
      {"a vanished directory", dir.host("work/gone/n.txt")},
      {"a name whose directory is a file", dir.host("work/plain/n.txt")},
  };
  // Must exist before the loop: as a regular file it makes the path "work/plain/n.txt" fail for
  // another reason than the missing directory does.
  dir.write("work/plain", "a file");
  for (const Case& c : cases) {
    // Removed so that the second row gets the plain name again. The copy at home takes only the
    // file's last component, so both rows lead to the same one.
    std::filesystem::remove(dir.host("home/n.txt.save"));
    PlanEmergencyCopy(c.file);
    const std::string note = copy({"text"});
    EXPECT_EQ(dir.read("home/n.txt.save"), "text\r\n") << c.name;
    EXPECT_EQ(modeOf("home/n.txt.save"), 0600u) << c.name;
    EXPECT_EQ(note, "vorn: the changed text was saved in " + dir.host("home/n.txt.save") + "\n") << c.name;
  }
}

TEST_F(EmergencyCopyTest, WhenNoPlaceTakesItTheNoteSaysWhy) {
  ::setenv("HOME", dir.host("nohome").c_str(), 1);
  // HOME already names a missing directory here, before the plan is made. The note then lists both
  // places in the order they were tried, each with its reason.
  PlanEmergencyCopy(dir.host("gone/n.txt"));
  EXPECT_EQ(copy({"text"}), "vorn: the changed text could not be saved: " + dir.host("gone/n.txt.save") +
                                ": no such directory; " + dir.host("nohome/n.txt.save") +
                                ": no such directory\n");
}

}  // namespace
}  // namespace vorn::console
