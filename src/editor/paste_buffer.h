#pragma once
// The one paste buffer: the block captured last. EditState's Block fields
// describe it; BlockStartLine 0 means it is empty.

#include <cstdint>
#include <string>
#include <vector>

#include "console/text_line.h"

namespace vorn::editor {

using console::Line;

struct PasteBuffer {
  bool ColumnBlock = false;  // the kind of block held: column or sentence
  int PasteRows = 0;         // column block: its lines; sentence block: its middle lines
  int PasteWidth = 0;        // column block: the characters of each row
  Line ColumnRows;           // PasteRows rows of PasteWidth characters, no separators
  Line PasteFirstPart;       // sentence block: the first line from the start column on
  Line PasteLastPart;        // sentence block: the last line up to the end column
  // Sentence block: the lines between. Held as lines, not as one CR LF buffer,
  // because a line may hold a carriage return of its own (typed after Ctrl-P).
  std::vector<Line> MiddleLines;
  int32_t CapturedSize = 0;  // what a paste of it needs in string space, roughly
};

}  // namespace vorn::editor
