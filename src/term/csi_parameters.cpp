/*
 * Splits parameter bytes into lists of parts in one pass, each list starting with a 0 that digits
 * then build up, so no parameter is without a first part.
 */
#include "term/csi_parameters.h"

#include <algorithm>

namespace vorn::term {

namespace {

constexpr int kMaxParameter = 1 << 20;  // larger numbers are garbage and stop here

}  // namespace

CsiParameters::CsiParameters(std::string_view body) : params_(1, std::vector<int>(1, 0)) {
  bool given = false;
  for (const char c : body) {
    if (c == ';') {
      params_.push_back({0});
    } else if (c == ':') {
      params_.back().push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& v = params_.back().back();
      // Capping at every digit keeps the next multiplication by ten within int.
      v = std::min(v * 10 + (c - '0'), kMaxParameter);
      given = true;
    }
  }
  if (!given && params_.size() == 1) params_.clear();
}

int CsiParameters::at(size_t index, int fallback, size_t part) const {
  if (index >= params_.size() || part >= params_[index].size()) return fallback;
  const int v = params_[index][part];
  // With 4:0, part 1 is returned as 0, but a first part of 0 gives the fallback.
  return v == 0 && part == 0 ? fallback : v;
}

std::vector<int> CsiParameters::numbers() const {
  std::vector<int> out;
  out.reserve(params_.size());
  for (const std::vector<int>& p : params_) out.push_back(p[0]);
  return out;
}

}  // namespace vorn::term
