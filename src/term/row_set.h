#pragma once
// A set of rows of a screen, one bit per row: marking, asking and finding the
// next marked row cost a few instructions whatever the screen's height, so
// that a loop over the marked rows costs what they are, not what the screen is.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn::term {

class RowSet {
 public:
  // Rows 0..rows-1, all marked or none.
  void reset(int rows, bool marked) {
    rows_ = rows;
    words_.assign((static_cast<size_t>(rows) + kWordBits - 1) / kWordBits, marked ? ~uint64_t{0} : 0);
    // Bits past the last row stay clear, so that a search never finds one.
    if (marked && rows % kWordBits != 0) words_.back() = (uint64_t{1} << (rows % kWordBits)) - 1;
  }
  int rows() const { return rows_; }
  bool has(int row) const { return (words_[word(row)] & bit(row)) != 0; }
  void mark(int row) { words_[word(row)] |= bit(row); }
  void unmark(int row) { words_[word(row)] &= ~bit(row); }
  // Marks the rows marked in `other`, a set of as many rows.
  void add(const RowSet& other) {
    for (size_t i = 0; i < words_.size(); ++i) words_[i] |= other.words_[i];
  }
  // The first marked row at or after `from`; rows() where none is.
  int next(int from) const {
    if (from >= rows_) return rows_;
    size_t w = word(from);
    uint64_t bits = words_[w] & (~uint64_t{0} << (static_cast<unsigned>(from) % kWordBits));
    while (bits == 0) {
      if (++w == words_.size()) return rows_;
      bits = words_[w];
    }
    return static_cast<int>(w * kWordBits) + std::countr_zero(bits);
  }

 private:
  static constexpr int kWordBits = 64;
  static size_t word(int row) { return static_cast<size_t>(row) / kWordBits; }
  static uint64_t bit(int row) { return uint64_t{1} << (static_cast<unsigned>(row) % kWordBits); }

  int rows_ = 0;
  std::vector<uint64_t> words_;  // row r is bit r % 64 of word r / 64
};

}  // namespace vorn::term
