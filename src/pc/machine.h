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
  // The host writes file names and texts in UTF-8 (a UTF-8 locale); else as bytes.
  bool hostUtf8 = false;
};

}  // namespace vorn::pc
