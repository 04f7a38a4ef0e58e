#pragma once
// The text: lines 1..capacity, each without its line end.

#include <string>
#include <vector>

namespace vorn::editor {

// The longest line an edit may make: the cursor column after its end, a
// signed 16-bit number, still holds.
inline constexpr int kLongestLine = 32766;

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
