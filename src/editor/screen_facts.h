#pragma once
// The screen the engine found at its initialisation, and the rows it keeps free.

#include <vector>

#include "console/screen.h"

namespace vorn::editor {

inline constexpr int kScreenColumns = 80;  // the text screen's width, and the saved screen's stride

struct ScreenFacts {
  std::vector<pc::Cell> Saved;              // the whole screen as it was at initialisation
  int Height = 0;                           // screen rows
  int MouseRowPixels = 8;                   // pixel rows per text row
  int ReservedTop = 0, ReservedBottom = 0;  // rows a window move may not enter
};

}  // namespace vorn::editor
