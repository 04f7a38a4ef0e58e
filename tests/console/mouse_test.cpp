/*
 * Checks the console's mouse functions against the simulated driver of a headless machine. Tests
 * prepare the driver's fields directly or queue input through the headless platform, call the
 * console function, then compare both its answers and the driver's state. Queued input becomes
 * visible only as MouseState is called, so tests that queue presses or wheel turns poll it before
 * they read counts. Pointer positions are in pixels at eight to a cell, while boxes and queued
 * events use rows and columns from 1.
 */
#include <gtest/gtest.h>

#include "console/console_state.h"
#include "console/keyboard_mouse.h"
#include "pc/headless_platform.h"

namespace vorn::console {
namespace {

// Gives each test its own machine. Most tests call reset() before anything else, since MouseReset
// is what records that a driver is present.
class Mouse : public ::testing::Test {
 protected:
  void SetUp() override { BindMachine(headless.machine); }
  pc::MouseDriver& driver() { return headless.machine.mouse; }
  void reset() {
    int present = 0;
    MouseReset(present);
  }
  pc::HeadlessPlatform headless;
};

TEST_F(Mouse, WithoutADriverEverythingIsHarmless) {
  // The driver's fields get values that would be noticed if they leaked through, and the output
  // variables start at values other than the expected answer. A zero therefore proves that the
  // function wrote it.
  driver().installed = false;
  driver().x = 100;
  driver().buttons = 1;
  driver().presses[0] = 3;
  driver().wheel = 2;
  int present = 99;
  MouseReset(present);
  EXPECT_EQ(present, 0);
  EXPECT_FALSE(Console().MousePresent);
  const int visibility = driver().visibility;
  ShowMouse();
  HideMouse();
  HideMouse();
  EXPECT_EQ(driver().visibility, visibility);
  int x = -1, y = -1, buttons = -1;
  MouseState(x, y, buttons);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(MouseWheel(), 0);
  int status = -1, count = -1;
  MousePresses(1, status, count, x, y);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(driver().presses[0], 3) << "the driver was not asked";
  MouseRange(2, 2, 5, 5);
  // A range that reached the driver would have set (5 - 1) * 8 = 32, so 639 shows that the old
  // limit stayed.
  EXPECT_EQ(driver().maxX, 639);
  int ax = 0, bx = 7, cx = 8, dx = 9;
  // With no driver, the reset request answers 0 in ax and -1 in bx and leaves the other two values
  // alone.
  MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(ax, 0);
  EXPECT_EQ(bx, -1);
  EXPECT_EQ(cx, 8);
  EXPECT_EQ(dx, 9);
}

TEST_F(Mouse, ResetFindsTheDriverAndHidesThePointer) {
  driver().visibility = 0;
  driver().presses[1] = 4;
  int present = 0;
  MouseReset(present);
  EXPECT_EQ(present, -1);
  EXPECT_TRUE(Console().MousePresent);
  EXPECT_FALSE(driver().visible());
  EXPECT_EQ(driver().presses[1], 0);
}

// Hides add up, but shows do not go beyond the shown state. After three shows one hide is enough
// to remove the pointer, while two hides need two shows to bring it back.
TEST_F(Mouse, ShowAndHideCount) {
  reset();
  ShowMouse();
  EXPECT_TRUE(driver().visible());
  ShowMouse();
  ShowMouse();
  HideMouse();
  EXPECT_FALSE(driver().visible()) << "showing a shown pointer counts for nothing";
  ShowMouse();
  HideMouse();
  HideMouse();
  ShowMouse();
  EXPECT_FALSE(driver().visible());
  ShowMouse();
  EXPECT_TRUE(driver().visible());
}

TEST_F(Mouse, StateAndPressCounts) {
  reset();
  headless.mousePress(0, 3, 4);
  headless.mouseRelease(0, 3, 4);
  headless.mousePress(0, 5, 6);
  headless.mousePress(1, 7, 8);
  int x = 0, y = 0, buttons = 0;
  // One call for each of the four queued events. The last is at row 7, column 8, so x is (8 - 1) *
  // 8 = 56 and y is (7 - 1) * 8 = 48. The left button was pressed again and not released, so bits
  // 1 and 2 together give 3.
  for (int i = 0; i < 4; ++i) MouseState(x, y, buttons);
  EXPECT_EQ(x, 7 * 8);
  EXPECT_EQ(y, 6 * 8);
  EXPECT_EQ(buttons, 3);

  int status = 0, count = 0;
  MousePresses(1, status, count, x, y);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(x, 5 * 8) << "where the last press happened";
  EXPECT_EQ(y, 4 * 8);
  MousePresses(1, status, count, x, y);
  EXPECT_EQ(count, 0) << "each request resets the count";
  MousePresses(2, status, count, x, y);
  EXPECT_EQ(count, 1) << "button 2 is the right button";
  EXPECT_EQ(x, 7 * 8);
  MousePresses(4, status, count, x, y);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(status, 3);
}

TEST_F(Mouse, WheelNotchesAddUpUntilTheNextRequest) {
  reset();
  headless.mouseWheel(1, 3, 4);
  headless.mouseWheel(1, 3, 4);
  headless.mouseWheel(-3, 5, 6);
  int x = 0, y = 0, buttons = 0;
  // The three turns add up to 1 + 1 - 3 = -1.
  for (int i = 0; i < 3; ++i) MouseState(x, y, buttons);
  EXPECT_EQ(x, 5 * 8) << "the wheel reports where the pointer is";
  EXPECT_EQ(MouseWheel(), -1);
  EXPECT_EQ(MouseWheel(), 0) << "each request resets the count";
  headless.mouseWheel(2, 3, 4);
  // Polling first moves the notches into the count, so the reset has something to clear.
  MouseState(x, y, buttons);
  reset();
  EXPECT_EQ(MouseWheel(), 0) << "a reset forgets the notches";
}

TEST_F(Mouse, MouseRangeConfinesThePointerToTheBoxCells) {
  struct Case {
    const char* name;
    int ulRow, ulCol, lrRow, lrCol;
    int minX, maxX, minY, maxY;
  };
  // A cell maps to its first pixel, (n - 1) * 8, so column 80 gives 632 and row 20 gives 152. The
  // reversed box sends 72 and 32, and the driver ends up with them in ascending order.
  const Case cases[] = {
      {"whole screen", 1, 1, 25, 80, 0, 632, 0, 192},
      {"window with frame", 2, 4, 20, 77, 24, 608, 8, 152},
      {"50 rows", 1, 1, 50, 80, 0, 632, 0, 392},
      {"reversed box is swapped by the driver", 10, 10, 5, 5, 32, 72, 32, 72},
  };
  for (const Case& c : cases) {
    reset();
    MouseRange(c.ulRow, c.ulCol, c.lrRow, c.lrCol);
    EXPECT_EQ(driver().minX, c.minX) << c.name;
    EXPECT_EQ(driver().maxX, c.maxX) << c.name;
    EXPECT_EQ(driver().minY, c.minY) << c.name;
    EXPECT_EQ(driver().maxY, c.maxY) << c.name;
    EXPECT_GE(driver().x, c.minX) << c.name << ": the pointer is moved into the range";
    EXPECT_LE(driver().x, c.maxX) << c.name;
    EXPECT_GE(driver().y, c.minY) << c.name;
    EXPECT_LE(driver().y, c.maxY) << c.name;
  }
}

TEST_F(Mouse, TextCursorMasks) {
  struct Case {
    int fg, bg;
    uint16_t screenMask, cursorMask;
  };
  // The driver ANDs a cell with the screen mask and XORs the result with the cursor mask; the low
  // byte FF/00 keeps the character. In the high byte, 15 on 4 replaces the attribute with 4F, -1
  // keeps that half, and -2 inverts its colour bits. The background uses three bits, so 12 becomes
  // 4, and the foreground four, so 0x10E becomes 0xE.
  const Case cases[] = {
      {15, 4, 0x00FF, 0x4F00},  {-2, -2, 0x77FF, 0x7700}, {-1, -1, 0xFFFF, 0x0000},
      {-1, 12, 0x0FFF, 0x4000}, {14, -1, 0xF0FF, 0x0E00}, {0x10E, 1, 0x00FF, 0x1E00},
  };
  for (const Case& c : cases) {
    reset();
    MouseTextCursor(c.fg, c.bg);
    EXPECT_EQ(driver().screenMask, c.screenMask) << c.fg << "," << c.bg;
    EXPECT_EQ(driver().cursorMask, c.cursorMask) << c.fg << "," << c.bg;
  }
}

TEST_F(Mouse, MouseCallPassesRequestsToTheDriver) {
  int ax = 0, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(ax, -1) << "reset answers installed";
  EXPECT_TRUE(Console().MouseCallDriverSeen);

  // Request 4 places the pointer and request 3 reads it back. Positions pass through as plain
  // pixels, not rounded to cells, and the -1 values make sure the answers were written.
  ax = 4, cx = 100, dx = 50;
  MouseCall(ax, bx, cx, dx);
  ax = 3, bx = cx = dx = -1;
  MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(cx, 100);
  EXPECT_EQ(dx, 50);

  // The mouse-speed request is accepted and changes nothing.
  ax = 0x0F, bx = 0, cx = 8, dx = 16;
  MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(ax, 0x0F);
  EXPECT_EQ(cx, 8);
  EXPECT_EQ(dx, 16);
  EXPECT_EQ(driver().x, 100);
}

}  // namespace
}  // namespace vorn::console
