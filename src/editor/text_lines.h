#pragma once
// The text: lines 1..capacity, each without its line end.

#include <string>
#include <vector>

namespace vorn::editor {

// The longest line that the editing keys make: a line takes a typed
// character only while it is shorter.
inline constexpr int kMaxLineLength = 256;

class TextLines {
 public:
  TextLines() = default;
  explicit TextLines(int capacity) : lines_(static_cast<size_t>(capacity)) {}

  int capacity() const { return static_cast<int>(lines_.size()); }
  // 1-based, as the editor counts lines.
  std::string& operator[](int line) { return lines_[static_cast<size_t>(line - 1)]; }
  const std::string& operator[](int line) const { return lines_[static_cast<size_t>(line - 1)]; }
  // Element pointer for the line-array services, which walk consecutive lines.
  std::string* element(int line) { return lines_.data() + (line - 1); }
  const std::string* element(int line) const { return lines_.data() + (line - 1); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace vorn::editor
