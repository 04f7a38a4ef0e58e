#pragma once
// A headless machine bound to the console services, with the screen filled by a
// known pattern so that a test sees every cell an operation touched.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/console_state.h"
#include "pc/headless_platform.h"

namespace vorn::console {

class ScreenFixture : public ::testing::Test {
 protected:
  static constexpr uint8_t kFillChar = '.';
  static constexpr uint8_t kFillAttr = 0x11;

  void SetUp() override {
    BindMachine(headless.machine);
    fill(kFillChar, kFillAttr);
  }

  pc::Machine& machine() { return headless.machine; }
  pc::VideoMemory& video() { return headless.machine.video; }
  pc::Cell& cell(int row, int col) { return video().at(row, col); }
  std::string text(int row, int first, int last) { return video().text(row, first, last); }

  // Every cell of video memory, the rows the mode does not show included.
  void fill(uint8_t ch, uint8_t attr) { video().cells.fill(pc::Cell{ch, attr}); }

  // Gives each cell of a box its own character ('a' onwards, row by row) and attribute.
  void pattern(int ulRow, int ulCol, int lrRow, int lrCol) {
    int n = 0;
    for (int row = ulRow; row <= lrRow; ++row) {
      for (int col = ulCol; col <= lrCol; ++col, ++n) {
        cell(row, col) = pc::Cell{static_cast<uint8_t>('a' + n), static_cast<uint8_t>(0x20 + n)};
      }
    }
  }

  pc::HeadlessPlatform headless;
};

}  // namespace vorn::console
