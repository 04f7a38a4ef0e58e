/*
 * Creates files whose names carry keyboard and mouse settings and checks what ReadInputSettings
 * makes of them; the contents play no part. K1R20.KBS means delay 1 and rate 20, and M004X016.MSS
 * would mean ratios 4 and 16. The last test goes through ApplyInputSettings and looks at what the
 * headless platform received.
 */
#include "files/input_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir_fixture.h"

namespace vorn::files {
namespace {

class InputSettingsTest : public TempDirFixture {};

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
  // A bad keyboard name, a duplicate of either kind or a missing keyboard file leaves both
  // settings off. A mouse ratio of 0 or 256, or a missing mouse, costs just the mouse part. Delay
  // 4 and rate 31 lie just outside their ranges.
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
    // Leftover files would count as duplicates and switch the settings off.
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
    for (const std::string& f : c.files) writeFile(f, "any contents");
    const InputSettings s = ReadInputSettings(c.haveMouse);
    EXPECT_EQ(s.keyboard, c.keyboard) << c.name;
    // The numbers are compared only if the setting is expected to be on.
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
  // Had this or the directory below been counted, there would be more than one keyboard file and
  // no setting at all.
  makeFifo("K2R10.KBS");
  std::filesystem::create_directory(dir / "K3R10.KBS");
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
  // The platform records the delay first and then the rate.
  EXPECT_EQ(headless.typematic, (std::vector<int>{1, 20}));
}

}  // namespace
}  // namespace vorn::files
