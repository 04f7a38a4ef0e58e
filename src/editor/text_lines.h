#pragma once
// The text: lines 1..capacity, each without its line end, of characters.

#include <vector>

#include "console/text_line.h"

namespace vorn::editor {

using console::Line;

// The longest line that the editing keys make: a line takes a typed
// character only while it is shorter.
inline constexpr int kMaxLineLength = 256;

// The longest line an edit may make: the cursor column after its end, a
// signed 16-bit number, still holds.
inline constexpr int kLongestLine = 32766;

class TextLines {
 public:
  TextLines() = default;
  explicit TextLines(int capacity) : lines_(static_cast<size_t>(capacity)) {}

  int capacity() const { return static_cast<int>(lines_.size()); }
  // 1-based, as the editor counts lines.
  Line& operator[](int line) { return lines_[static_cast<size_t>(line - 1)]; }
  const Line& operator[](int line) const { return lines_[static_cast<size_t>(line - 1)]; }
  // Element pointer for the line-array services, which walk consecutive lines.
  Line* element(int line) { return lines_.data() + (line - 1); }
  const Line* element(int line) const { return lines_.data() + (line - 1); }

 private:
  std::vector<Line> lines_;
};

}  // namespace vorn::editor
