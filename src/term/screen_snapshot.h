#pragma once
// What the machine had on its screen at one moment: the cells the mode shows,
// the cursor, the mouse pointer, the adapter's colours and the open boxes.
// Taken again at each key query, it tells whether the program changed any of
// it in between, without drawing anything.

#include <array>
#include <cstdint>
#include <vector>

#include "pc/machine.h"

namespace vorn::term {

class ScreenSnapshot {
 public:
  // Takes the machine's screen; true when it differs from the one taken
  // before (always the first time).
  bool retake(const pc::Machine& machine);

 private:
  // Everything besides the cells and the boxes, compared as one.
  struct Settings {
    int rows = 0, columns = 0;
    bool blink = false;
    std::array<uint8_t, 16> palette{};
    int cursorRow = 0, cursorCol = 0;
    uint8_t cursorStart = 0, cursorEnd = 0;
    bool pointerInstalled = false;
    int pointerVisibility = 0, pointerX = 0, pointerY = 0;
    uint16_t screenMask = 0, cursorMask = 0;
    bool operator==(const Settings&) const = default;
  };

  bool taken_ = false;
  Settings settings_;
  std::vector<pc::Cell> cells_;             // the shown cells, row after row
  std::vector<pc::ScreenArea> savedAreas_;  // the boxes open then
};

}  // namespace vorn::term
