/*
 * Checks that keyboard and mouse settings are taken from the names of files and not from what the
 * files hold. A test fills the fixture's temporary directory, calls ReadInputSettings with the
 * mouse flag (-1 or 0) and compares the result field by field; one test goes through
 * ApplyInputSettings instead and looks at what reached the headless platform. The cases of a table
 * share the directory, so a case has to clear it before it writes its own files.
 */
#include "files/input_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir_fixture.h"

namespace vorn::files {
namespace {

class InputSettingsTest : public TempDirFixture {};

// The digits in a name are the values: K0R30.KBS gives delay 0 and rate 30, M004X004.MSS the
// ratios 4 and 4. A mouse file without a keyboard file sets nothing, and two mouse files cancel
// the keyboard setting too, while a ratio of 0 or 256 costs just the mouse.
TEST_F(InputSettingsTest, NamesDecoded) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    int haveMouse;
    bool keyboard;
    int delay, rate;
    bool mouse;
    int horizontal, vertical;
  };
  const Case cases[] = {
      {"keyboard only", {"K0R30.KBS"}, -1, true, 0, 30, false, 0, 0},
      {"mouse file alone sets nothing", {"M008X016.MSS"}, -1, false, 0, 0, false, 0, 0},
      {"both with a mouse", {"K1R20.KBS", "M004X004.MSS"}, -1, true, 1, 20, true, 4, 4},
      {"both without a mouse", {"K1R20.KBS", "M004X004.MSS"}, 0, true, 1, 20, false, 0, 0},
      {"two keyboard files", {"K1R20.KBS", "K2R10.KBS"}, -1, false, 0, 0, false, 0, 0},
      {"two mouse files", {"K1R20.KBS", "M004X004.MSS", "M005X005.MSS"}, -1, false, 0, 0, false, 0, 0},
      {"rate 31", {"K1R31.KBS"}, -1, false, 0, 0, false, 0, 0},
      {"delay 4", {"K4R20.KBS"}, -1, false, 0, 0, false, 0, 0},
      {"letter as delay gives 0", {"KXR20.KBS"}, -1, true, 0, 20, false, 0, 0},
      {"mouse ratio 0", {"K1R20.KBS", "M000X016.MSS"}, -1, true, 1, 20, false, 0, 0},
      {"mouse ratio 256", {"K1R20.KBS", "M008X256.MSS"}, -1, true, 1, 20, false, 0, 0},
      {"lower-case names found", {"k2r05.kbs", "m010x020.mss"}, -1, true, 2, 5, true, 10, 20},
      {"no files", {}, -1, false, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    // A keyboard file left from the case before would count as a second one and turn the setting
    // off.
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
    for (const std::string& f : c.files) writeFile(f, "any contents");
    const InputSettings s = ReadInputSettings(c.haveMouse);
    EXPECT_EQ(s.keyboard, c.keyboard) << c.name;
    // Delay and rate are compared just where a setting is expected; the zeros in the other rows
    // are fillers.
    if (c.keyboard) {
      EXPECT_EQ(s.delay, c.delay) << c.name;
      EXPECT_EQ(s.rate, c.rate) << c.name;
    }
    EXPECT_EQ(s.mouse, c.mouse) << c.name;
    if (c.mouse) {
      EXPECT_EQ(s.horizontal, c.horizontal) << c.name;
      EXPECT_EQ(s.vertical, c.vertical) << c.name;
    }
  }
}

TEST_F(InputSettingsTest, OnlyRegularFilesCount) {
  writeFile("K1R20.KBS", "");
  makeFifo("K2R10.KBS");
  std::filesystem::create_directory(dir / "K3R10.KBS");
  // The good keyboard file above matters here: without it the mouse would be off whatever the FIFO
  // counted as.
  makeFifo("M004X004.MSS");
  const InputSettings s = ReadInputSettings(-1);
  EXPECT_TRUE(s.keyboard) << "the FIFO and the directory are no second keyboard file";
  EXPECT_EQ(s.delay, 1);
  EXPECT_EQ(s.rate, 20);
  EXPECT_FALSE(s.mouse) << "a FIFO is no mouse file";
}

TEST_F(InputSettingsTest, KeyboardSettingReachesThePlatform) {
  writeFile("K1R20.KBS", "");
  ApplyInputSettings(-1);
  // The pair is the delay, then the rate, as in K1R20.
  EXPECT_EQ(headless.typematic, (std::vector<int>{1, 20}));
}

// Each kind of setting file is taken from the first place that has one: the
// current directory, else the user's folder, else the shipped one.
TEST_F(InputSettingsTest, CurrentDirectoryThenTheUsersThenTheShippedFolder) {
  struct Case {
    const char* name;
    std::vector<std::string> here, user, shipped;
    bool keyboard;
    int rate;
    bool mouse;
    int horizontal;
  };
  // The last row takes the mouse's 4 from the current directory and the rate 10 from the user's
  // folder, whose M009X009.MSS loses to the nearer mouse file.
  const Case cases[] = {
      {"the current directory's over the user's", {"K1R20.KBS"}, {"K1R10.KBS"}, {}, true, 20, false, 0},
      {"the user's when the current directory has none",
       {},
       {"k1r10.kbs"},
       {"K1R05.KBS"},
       true,
       10,
       false,
       0},
      {"the shipped one alone", {}, {}, {"K1R05.KBS"}, true, 5, false, 0},
      {"two in the user's folder count as for the current directory",
       {},
       {"K1R10.KBS", "K1R11.KBS"},
       {},
       false,
       0,
       false,
       0},
      {"each kind on its own", {"K1R20.KBS"}, {"M004X004.MSS"}, {}, true, 20, true, 4},
      {"another kind here hides nothing there",
       {"M004X004.MSS"},
       {"K1R10.KBS", "M009X009.MSS"},
       {},
       true,
       10,
       true,
       4},
  };
  for (const Case& c : cases) {
    // This has to be remove_all, since user and data are directories that may hold files, and
    // remove fails on those.
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    std::filesystem::create_directories(dir / "user");
    std::filesystem::create_directories(dir / "data");
    for (const std::string& f : c.here) writeFile(f, "");
    for (const std::string& f : c.user) writeFile("user/" + f, "");
    for (const std::string& f : c.shipped) writeFile("data/" + f, "");
    const InputSettings s = ReadInputSettings(-1);
    EXPECT_EQ(s.keyboard, c.keyboard) << c.name;
    if (c.keyboard) {
      EXPECT_EQ(s.rate, c.rate) << c.name;
    }
    EXPECT_EQ(s.mouse, c.mouse) << c.name;
    if (c.mouse) {
      EXPECT_EQ(s.horizontal, c.horizontal) << c.name;
    }
  }
}

}  // namespace
}  // namespace vorn::files
