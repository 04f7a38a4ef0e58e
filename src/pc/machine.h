#pragma once
// The PC as plain data, plus the platform that supplies time and input.

#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/platform.h"
#include "pc/video.h"

namespace vorn::pc {

struct Machine {
  VideoMemory video;
  VideoAdapter adapter;
  Cursor cursor;
  KeyboardBuffer keyboard;
  MouseDriver mouse;
  Platform* platform = nullptr;  // not owned
  // The time of day (seconds since midnight, as Platform::secondsSinceMidnight
  // gives it) at which the program's next timed step is due, or negative when
  // none is scheduled. A step timed by comparing the time of day and never
  // waiting (the mouse's auto-repeat while a button is held) sets it each time
  // it runs, to the moment the next step comes due: an idle key query then
  // sleeps until just after that moment instead of waking every few
  // milliseconds while the button is held. The machine clears it once the
  // moment has passed, and ignores a moment more than a few seconds away.
  double nextTimedStep = -1;
  // The host writes file names and texts in UTF-8 (a UTF-8 locale); else as bytes.
  bool hostUtf8 = false;
};

}  // namespace vorn::pc
