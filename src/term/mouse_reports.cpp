#include "term/mouse_reports.h"

#include <algorithm>

namespace vorn::term {

namespace {

// Mouse report bits.
constexpr int kMouseButtonBits = 3, kMouseShift = 4, kMouseAlt = 8, kMouseCtrl = 16, kMouseMotion = 32,
              kMouseWheel = 64;
constexpr int kDriverButtons = 3;

}  // namespace

// A mouse report: the button code with its modifier, motion and wheel bits.
// Without `release`, button code 3 is the X10 form's release of any button.
void PushMouse(int code, int row, int col, bool release, std::vector<InputEvent>& out) {
  InputEvent e;
  e.shift = {(code & kMouseShift) != 0, (code & kMouseCtrl) != 0, (code & kMouseAlt) != 0};
  e.row = std::max(row, 1);
  e.col = std::max(col, 1);
  const int button = code & kMouseButtonBits;
  if (code & kMouseWheel) {
    if (button > 1 || release) return;  // sideways wheel
    e.kind = InputEvent::Kind::MouseWheel;
    e.notches = button == 0 ? -1 : 1;
    out.push_back(e);
    return;
  }
  if (code & kMouseMotion) {
    e.kind = InputEvent::Kind::MouseMove;
    out.push_back(e);
    return;
  }
  e.kind = release ? InputEvent::Kind::MouseRelease : InputEvent::Kind::MousePress;
  if (button == kMouseButtonBits) {
    if (release) return;
    e.kind = InputEvent::Kind::MouseRelease;
    for (int driverButton = 0; driverButton < kDriverButtons; ++driverButton) {
      e.button = driverButton;
      out.push_back(e);
    }
    return;
  }
  // Report numbers 0 left, 1 middle, 2 right; the driver's 0 left, 1 right, 2 middle.
  constexpr int kDriverButton[] = {0, 2, 1};
  e.button = kDriverButton[button];
  out.push_back(e);
}

}  // namespace vorn::term
