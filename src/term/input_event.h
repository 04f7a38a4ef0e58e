#pragma once
// What the input decoder makes of the terminal's bytes.

#include "pc/keyboard.h"

namespace vorn::term {

// The terminal's answers to the questions asked at start-up.
enum class Reply {
  None,
  KittyKeyboard,     // the kitty keyboard protocol is there
  ModifyOtherKeys,   // xterm's modifyOtherKeys is there
  LeftRightMargins,  // the mode of left and right margins (DECLRMM) is there
  DeviceAttributes,  // the answer every terminal gives; ends the questions
};

struct InputEvent {
  enum class Kind { Key, MousePress, MouseRelease, MouseMove, MouseWheel, Reply };
  Kind kind = Kind::Key;
  pc::BiosKey key;       // Key: the BIOS pair
  pc::ShiftState shift;  // Key and mouse events: the modifiers that came with them
  int button = 0;        // MousePress, MouseRelease: 0 left, 1 right, 2 middle
  int notches = 0;       // MouseWheel: -1 up (away from the user), 1 down
  int row = 1, col = 1;  // mouse events: terminal cell, 1-based
  Reply reply = Reply::None;
};

}  // namespace vorn::term
