#pragma once
// The mouse driver's state, in the pixel grid of 8 x 8 cells.

#include <algorithm>
#include <array>
#include <cstdint>

#include "pc/keyboard.h"

namespace vorn::pc {

inline constexpr int kCellPixels = 8;

struct MouseDriver {
  bool installed = true;                           // a driver answers the reset
  int visibility = -1;                             // show/hide counter: the pointer shows at 0
  int x = 0, y = 0;                                // pointer position in pixels
  int buttons = 0;                                 // bits held now: 0 left, 1 right, 2 middle
  std::array<int, 3> presses{};                    // presses per button since the last request
  std::array<int, 3> pressX{}, pressY{};           // where each button was last pressed
  std::array<ShiftState, 3> pressShift{};          // the modifiers held at each button's last press
  int wheel = 0;                                   // wheel notches since the last request: up < 0 < down
  int minX = 0, maxX = 639, minY = 0, maxY = 199;  // range the pointer is kept in
  uint16_t screenMask = 0x77FF;                    // text pointer: (cell AND screenMask) XOR cursorMask
  uint16_t cursorMask = 0x7700;
  // Requests that reported the button state (status and press counts) so
  // far. A terminal can bring several button changes at once; the platform
  // holds each until the program has asked after the one before, as a
  // program polling a real driver sees every change.
  unsigned reports = 0;

  bool visible() const { return visibility >= 0; }
  void moveTo(int px, int py) {
    // Not std::clamp: a range set with min above max must not be undefined.
    x = std::min(std::max(px, minX), maxX);
    y = std::min(std::max(py, minY), maxY);
  }
  void press(int buttonIndex, ShiftState shift) {
    buttons |= 1 << buttonIndex;
    ++presses[buttonIndex];
    pressX[buttonIndex] = x;
    pressY[buttonIndex] = y;
    pressShift[buttonIndex] = shift;
  }
  void release(int buttonIndex) { buttons &= ~(1 << buttonIndex); }
  // The button state, as a request reports it to the program.
  int reportButtons() {
    ++reports;
    return buttons;
  }
};

}  // namespace vorn::pc
