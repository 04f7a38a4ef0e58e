#pragma once
// What the engine keeps of the window as it last drew it: the rulers, the row
// being printed, the frame's place, and the indicators and thumbs shown.

#include <string>

#include "console/text_line.h"

namespace vorn::editor {

using console::Line;

struct FrameState {
  std::string PlainRuler;   // 260 characters
  std::string MarkedRuler;  // 260 characters, with the margin markers
  Line RowBuffer;           // WinCols blanks; one text row is copied into it before printing
  bool RedrawText = false;  // full redraw of the text area at the end of the pass
  int LastTop = 0, LastLeft = 0, LastBottom = 0, LastRight = 0;  // the frame's cells as last drawn
  std::string LineNoField, ColNoField;  // the indicator fields: 4 and 3 characters, or 7 shared
  int ShownLineNo = 0, ShownColNo = 0, ShownLeftCol = 0;  // what the frame last showed
  int VThumb = 0, HThumb = 0;                             // thumb offsets as last drawn
  int Inverse = 0;  // WINDOW_COLOR with foreground and background exchanged
};

}  // namespace vorn::editor
