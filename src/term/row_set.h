#pragma once
// A set of rows of a screen, one byte per row: marking is one store, and the
// search for the next marked row runs over the bytes at once (memchr), so
// that a loop over the marked rows costs what they are, not what the screen is.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vorn::term {

class RowSet {
 public:
  // Rows 0..rows-1, all marked or none.
  void reset(int rows, bool marked) { marks_.assign(static_cast<size_t>(rows), marked ? 1 : 0); }
  int rows() const { return static_cast<int>(marks_.size()); }
  bool has(int row) const { return marks_[static_cast<size_t>(row)] != 0; }
  void mark(int row) { marks_[static_cast<size_t>(row)] = 1; }
  void unmark(int row) { marks_[static_cast<size_t>(row)] = 0; }
  // Marks the rows marked in `other`, a set of as many rows.
  void add(const RowSet& other) {
    for (size_t i = 0; i < marks_.size(); ++i) marks_[i] |= other.marks_[i];
  }
  // Unmarks the rows marked in `other`, a set of as many rows.
  void remove(const RowSet& other) {
    for (size_t i = 0; i < marks_.size(); ++i) marks_[i] &= static_cast<uint8_t>(~other.marks_[i]);
  }
  // The first marked row at or after `from`; rows() where none is.
  int next(int from) const {
    if (from >= rows()) return rows();
    if (marks_[static_cast<size_t>(from)] != 0) return from;
    const auto* first = marks_.data();
    const void* found = std::memchr(first + from, 1, marks_.size() - static_cast<size_t>(from));
    return found == nullptr ? rows() : static_cast<int>(static_cast<const uint8_t*>(found) - first);
  }

 private:
  std::vector<uint8_t> marks_;  // by row: 1 marked, 0 not
};

}  // namespace vorn::term
