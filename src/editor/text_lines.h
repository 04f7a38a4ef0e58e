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

// The lines that writable access reached: first..last (1-based), none when first > last.
struct TouchedLines {
  int first = 1, last = 0;
  bool none() const { return first > last; }
};

class TextLines {
 public:
  TextLines() = default;
  explicit TextLines(int capacity) : lines_(static_cast<size_t>(capacity)), touched_{1, capacity} {}

  int capacity() const { return static_cast<int>(lines_.size()); }
  // 1-based, as the editor counts lines. The writable forms note the lines
  // they reach, so that what changed is looked for among those alone.
  Line& operator[](int line) {
    touch(line, line);
    return lines_[static_cast<size_t>(line - 1)];
  }
  const Line& operator[](int line) const { return lines_[static_cast<size_t>(line - 1)]; }
  // Element pointer for the line-array services, which walk consecutive lines:
  // the writable one may reach every line from `line` to the last.
  Line* element(int line) {
    touch(line, capacity());
    return lines_.data() + (line - 1);
  }
  const Line* element(int line) const { return lines_.data() + (line - 1); }

  // The lines reached for writing since the last ForgetTouched (all of a new text).
  TouchedLines Touched() const { return touched_; }
  // Const: the record of what was reached is no part of the text itself.
  void ForgetTouched() const { touched_ = {}; }

 private:
  void touch(int first, int last) {
    if (first < touched_.first) touched_.first = first;
    if (last > touched_.last) touched_.last = last;
  }
  std::vector<Line> lines_;
  mutable TouchedLines touched_;
};

}  // namespace vorn::editor
