// Line arrays: consecutive strings, rotated by exchanging whole elements so
// that inserting or deleting a line costs the same whatever the text holds.

#include "console/line_arrays.h"

#include <string>
#include <utility>

namespace vorn::console {

namespace {

constexpr int kLineEndBytes = 2;  // CR LF

}  // namespace

void RotateLinesUp(std::string* firstLine, int n) {
  for (int i = 0; i < n; ++i) std::swap(firstLine[i], firstLine[i + 1]);
}

void RotateLinesDown(std::string* firstLine, std::string& spare, int n) {
  if (n < 1) return;
  for (int i = n; i >= 1; --i) std::swap(firstLine[i], firstLine[i - 1]);
  std::swap(firstLine[0], spare);
}

int LastNonEmpty(const std::string* lastLine, int n) {
  for (int i = 0; i < n; ++i) {
    if (!lastLine[-i].empty()) return n - i;
  }
  return 0;
}

int32_t TextBytes(const std::string* firstLine, int n) {
  int32_t bytes = 0;
  for (int i = 0; i < n; ++i) bytes += static_cast<int32_t>(firstLine[i].size()) + kLineEndBytes;
  return bytes;
}

}  // namespace vorn::console
