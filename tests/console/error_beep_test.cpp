/*
 * Plays the error beep on the headless platform and checks that it rings once and lasts three
 * ticks.
 */
#include "console/error_beep.h"

#include <gtest/gtest.h>

#include "console/console_state.h"
#include "pc/headless_platform.h"

namespace vorn::console {
namespace {

TEST(ErrorBeep, OneBellAndThreeTicksOfTones) {
  pc::HeadlessPlatform headless;
  BindMachine(headless.machine);
  ErrorBeep();
  EXPECT_EQ(headless.bells, 1);
  EXPECT_EQ(headless.tickCount, 3u);
}

}  // namespace
}  // namespace vorn::console
