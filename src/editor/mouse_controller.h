#pragma once
// The mouse controller's state, kept between passes and calls.

namespace vorn::editor {

// What the held left button does, chosen at the press.
enum class Drag {
  None,        // auto-repeat on the tracks, and on an arrow after its first step
  Text,        // moving the cursor and marking
  VThumb,      // the vertical thumb
  HThumb,      // the horizontal thumb
  LowerRight,  // resizing by the lower-right corner handle
  UpperLeft,   // resizing by the top-left corner handle
  Margin,      // the right-margin icon
  Arrow,       // an arrow icon, until its first step
  Move,        // moving the window by its left side
};

struct MouseController {
  // The left button as the last event read reported it.
  int LeftStatus = 0;                      // buttons held down now (bit mask)
  int LeftPressX = 0, LeftPressY = 0;      // pixel position of its last press
  bool PressActive = false;                // a left press that has not been released
  Drag DragMode = Drag::None;              // what the held button does
  int LastMouseRow = 0, LastMouseCol = 0;  // the mouse cell at the end of the previous mouse pass
  float LastStepTime = 0;                  // time of day of the last timed step, in seconds
  float RepeatDelay = 0;                   // wait before the next repeat step: 0 at a press, then 0.3 or 0.05
  int WheelNotches = 0;                    // wheel turns not yet acted on: up < 0 < down
  bool PressUsedUp = false;  // the help box took the left press; until no button is down, it does nothing
};

}  // namespace vorn::editor
