#pragma once
// Where the painter sends its bytes: to a string, or only counted. The move
// planner weighs ways of drawing by the bytes each takes and throws the bytes
// away, so its trials are painted counting only.

#include <cstddef>
#include <string>
#include <string_view>

#include "term/cursor_motion.h"
#include "term/sequences.h"

namespace vorn::term {

class PaintOutput {
 public:
  // Appends to `bytes`; with nullptr, counts only.
  explicit PaintOutput(std::string* bytes) : bytes_(bytes), start_(bytes != nullptr ? bytes->size() : 0) {}

  bool counting() const { return bytes_ == nullptr; }
  // The string appended to (not counting).
  std::string& bytes() const { return *bytes_; }
  // The bytes sent through this output.
  size_t size() const { return bytes_ != nullptr ? bytes_->size() - start_ : count_; }

  void operator+=(std::string_view s) {
    if (bytes_ != nullptr) {
      *bytes_ += s;
    } else {
      count_ += s.size();
    }
  }
  void operator+=(const CursorMove& move) {
    if (bytes_ != nullptr) {
      move.appendTo(*bytes_);
    } else {
      count_ += static_cast<size_t>(move.size());
    }
  }
  // A sequence of one count and a final byte, the count left out when it is 1.
  void csiCount(int count, char final) {
    if (bytes_ != nullptr) {
      seq::AppendCsiCount(*bytes_, count, final);
    } else {
      count_ += static_cast<size_t>(seq::CsiCountSize(count));
    }
  }
  // Bytes sent elsewhere on this output's behalf, where it counts.
  void counted(size_t n) { count_ += n; }

 private:
  std::string* bytes_;
  size_t start_;  // the string's size when this output began
  size_t count_ = 0;
};

}  // namespace vorn::term
