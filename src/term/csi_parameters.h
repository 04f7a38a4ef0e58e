#pragma once
// The numbers of a control sequence's parameter bytes: ;-separated, each
// with its :-separated parts (as kitty and SGR colours send them). A number
// left out is 0; a sequence without any digit has no parameters.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorn::term {

class CsiParameters {
 public:
  // `body`: the bytes between CSI (and its private marker) and the final byte.
  explicit CsiParameters(std::string_view body);
  size_t size() const { return params_.size(); }
  // The parameter at `index` (its first part), 0 where there is none.
  int operator[](size_t index) const { return index < params_.size() ? params_[index][0] : 0; }
  // A part of a parameter, or `fallback` where it is missing; a first part of
  // 0 is missing too, as a left-out number means the default.
  int at(size_t index, int fallback, size_t part = 0) const;
  // The first parts in order.
  std::vector<int> numbers() const;

 private:
  std::vector<std::vector<int>> params_;
};

}  // namespace vorn::term
