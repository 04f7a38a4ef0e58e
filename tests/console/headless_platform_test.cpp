/*
 * Checks two rules of the scripted platform: a poll delivers one event, and a wait that outlasts
 * the script throws.
 */
#include "pc/headless_platform.h"

#include <gtest/gtest.h>

namespace vorn::pc {
namespace {

TEST(HeadlessPlatform, DeliversOneScriptedEventPerPoll) {
  HeadlessPlatform headless;
  headless.type("ab");
  headless.pollInput(headless.machine);
  ASSERT_EQ(headless.machine.keyboard.keys.size(), 1u);
  EXPECT_EQ(headless.machine.keyboard.keys.front(), (BiosKey{'a', 30}));
  headless.pollInput(headless.machine);
  EXPECT_EQ(headless.machine.keyboard.keys.back(), (BiosKey{'b', 48}));
}

TEST(HeadlessPlatform, WaitingForAKeyThatNeverComesThrows) {
  HeadlessPlatform headless;
  // Ticks bring no key, so the wait runs past them and then has nothing left.
  headless.advance(3);
  EXPECT_THROW(headless.waitForKey(headless.machine), ScriptExhausted);
  EXPECT_EQ(headless.tickCount, 3u);
}

}  // namespace
}  // namespace vorn::pc
