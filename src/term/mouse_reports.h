#pragma once
// Mouse reports (the SGR form and the old X10 one) as events: the button,
// with the report's own Shift, Alt and Ctrl bits, motion and the wheel.

#include <vector>

#include "term/input_event.h"

namespace vorn::term {

// A report's button code with its modifier, motion and wheel bits, at a cell
// (1-based). Without `release`, button code 3 is the X10 form's release of
// any button.
void PushMouse(int code, int row, int col, bool release, std::vector<InputEvent>& out);

}  // namespace vorn::term
