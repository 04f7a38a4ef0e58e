#pragma once
// The mouse controller's state, kept between passes and calls.

namespace vorn::editor {

// What the held left button does, chosen at the press.
enum Drag : int {
  DragNone = 0,        // auto-repeat on the tracks, and on an arrow after its first step
  DragText = 1,        // moving the cursor and marking
  DragVThumb = 2,      // the vertical thumb
  DragHThumb = 3,      // the horizontal thumb
  DragLowerRight = 4,  // resizing by the lower-right corner handle
  DragUpperLeft = 5,   // resizing by the top-left corner handle
  DragMargin = 6,      // the right-margin icon
  DragArrow = 7,       // an arrow icon, until its first step
  DragMove = 8,        // moving the window by its left side
};

struct MouseController {
  bool PressActive = false;                // a left press that has not been released
  int DragMode = DragNone;                 // what the held button does
  int LastMouseRow = 0, LastMouseCol = 0;  // the mouse cell at the end of the previous mouse pass
  float LastStepTime = 0;                  // time of day of the last timed step, in seconds
  float RepeatDelay = 0;                   // wait before the next repeat step: 0 at a press, then 0.3 or 0.05
  int WheelNotches = 0;                    // wheel turns not yet acted on: up < 0 < down
  bool PressUsedUp = false;  // the help box took the left press; until no button is down, it does nothing
};

}  // namespace vorn::editor
