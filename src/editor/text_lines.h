#pragma once
// The text: lines 1..capacity, each without its line end, of characters.

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "console/line_arrays.h"
#include "console/text_line.h"

namespace vorn::editor {

using console::Line;

// The longest line that the editing keys make: a line takes a typed
// character only while it is shorter.
inline constexpr int kMaxLineLength = 256;

// The longest line an edit may make: the cursor column after its end, a
// signed 16-bit number, still holds.
inline constexpr int kLongestLine = 32766;

// A line's length in characters, which is its last column.
inline int length(const Line& line) { return static_cast<int>(line.size()); }

// Besides the lines, it keeps which lines were handed out for writing since
// the undo history last looked, so that the history compares only those with
// its copy and a key costs the same in a long text as in a short one, and
// since the last count of its lines, for the same reason. A line counts as
// written when it is handed out, so none is kept across a record or a count.
class TextLines {
 public:
  TextLines() = default;
  explicit TextLines(int capacity) : lines_(static_cast<size_t>(capacity)) {}
  // A text put in place of another is all new to whoever looks at it.
  TextLines(const TextLines& other) : lines_(other.lines_) {}
  TextLines(TextLines&& other) noexcept : lines_(std::move(other.lines_)) {}
  TextLines& operator=(const TextLines& other) {
    lines_ = other.lines_;
    touchEverything();
    return *this;
  }
  TextLines& operator=(TextLines&& other) noexcept {
    lines_ = std::move(other.lines_);
    touchEverything();
    return *this;
  }

  int capacity() const { return static_cast<int>(lines_.size()); }
  // 1-based, as the editor counts lines.
  Line& operator[](int line) {
    touch(line, line);
    return lines_[static_cast<size_t>(line - 1)];
  }
  const Line& operator[](int line) const { return lines_[static_cast<size_t>(line - 1)]; }
  // Element pointer for the line-array services, which walk consecutive lines.
  Line* element(int line) {
    touch(line, capacity());
    return lines_.data() + (line - 1);
  }
  const Line* element(int line) const { return lines_.data() + (line - 1); }

  // The lines handed out for writing since untouch (1-based, first > last
  // when none): every other line is as it was then.
  int firstTouched() const { return firstTouched_; }
  int lastTouched() const { return std::min(lastTouched_, capacity()); }
  void untouch() const {
    firstTouched_ = kNoLine;
    lastTouched_ = 0;
  }

  // The last non-empty line, 0 when every line is empty. Lines past both the
  // one found by the last count and the last one handed out for writing since
  // are still empty, so a count looks only from there down.
  int lastNonEmpty() const {
    const int from = std::min(std::max(countedLast_, writtenSinceCount_), capacity());
    countedLast_ = from > 0 ? console::LastNonEmpty(lines_.data() + (from - 1), from) : 0;
    writtenSinceCount_ = 0;
    return countedLast_;
  }

 private:
  static constexpr int kNoLine = std::numeric_limits<int>::max();
  void touch(int first, int last) {
    firstTouched_ = std::min(firstTouched_, first);
    lastTouched_ = std::max(lastTouched_, last);
    writtenSinceCount_ = std::max(writtenSinceCount_, last);
  }
  void touchEverything() { touch(1, kNoLine); }

  std::vector<Line> lines_;
  // Bookkeeping for the undo history, which reads the text as const.
  mutable int firstTouched_ = 1, lastTouched_ = kNoLine;
  // Bookkeeping for lastNonEmpty: the line its last count found, and the last
  // line handed out for writing since (kNoLine: before any count, all of them).
  mutable int countedLast_ = kNoLine, writtenSinceCount_ = kNoLine;
};

}  // namespace vorn::editor
