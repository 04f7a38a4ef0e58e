/*
 * Checks on a headless machine, through its tick counter, how long Tone and WaitTicks wait, and
 * that Tone rings no bell.
 */
#include <gtest/gtest.h>

#include "console/console_state.h"
#include "console/strings.h"
#include "pc/headless_platform.h"

namespace vorn::console {
namespace {

class ToneTest : public ::testing::Test {
 protected:
  void SetUp() override { BindMachine(headless.machine); }
  pc::HeadlessPlatform headless;
};

TEST_F(ToneTest, WaitsItsTicksWithoutRinging) {
  struct Case {
    const char* name;
    int frequency;
    int ticks;
    uint32_t waited;
  };
  // 37 is the lowest frequency that waits; 20 returns at once despite its 5 ticks.
  const Case cases[] = {
      {"audible tone", 1000, 3, 3},           {"lowest audible frequency", 37, 2, 2},
      {"below 37 returns at once", 20, 5, 0}, {"no ticks", 1600, 0, 0},
      {"negative ticks", 1600, -3, 0},
  };
  for (const Case& c : cases) {
    headless.tickCount = 0;
    Tone(c.frequency, c.ticks);
    EXPECT_EQ(headless.tickCount, c.waited) << c.name;
  }
  // The loop resets only the tick counter, so this covers the bells of all the cases together.
  EXPECT_EQ(headless.bells, 0) << "the warning's one bell is rung by its caller";
}

TEST_F(ToneTest, WaitTicksIgnoresCountsBelowOne) {
  WaitTicks(0);
  WaitTicks(-3);
  EXPECT_EQ(headless.tickCount, 0u);
  WaitTicks(4);
  EXPECT_EQ(headless.tickCount, 4u);
}

}  // namespace
}  // namespace vorn::console
