#pragma once
// The screen the engine found at its initialisation, and the rows it keeps free.

#include <vector>

#include "console/screen.h"

namespace vorn::editor {

struct ScreenFacts {
  std::vector<pc::Cell> Saved;              // the whole screen as it was at initialisation
  int Height = 0;                           // screen rows
  int Width = 0;                            // screen columns, and the saved screen's stride
  int MouseRowPixels = 8;                   // pixel rows per text row
  int ReservedTop = 0, ReservedBottom = 0;  // rows a window move may not enter
};

}  // namespace vorn::editor
