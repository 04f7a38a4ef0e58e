// Line arrays: consecutive strings, rotated by exchanging whole elements so
// that inserting or deleting a line costs the same whatever the text holds.

#include "console/line_arrays.h"

#include <string>
#include <utility>

namespace vorn::console {

namespace {

// Each operation is one template over the element type, and the public std::string and Line
// overloads forward to it, so both kinds behave alike.
constexpr int kLineEndBytes = 2;  // CR LF

template <typename Text>
void rotateLinesUp(Text* firstLine, int n) {
  // Each swap carries the old first line onward, so n + 1 elements must exist: for n = 2, A B C
  // becomes B A C, then B C A.
  for (int i = 0; i < n; ++i) std::swap(firstLine[i], firstLine[i + 1]);
}

template <typename Text>
void rotateLinesDown(Text* firstLine, Text& spare, int n) {
  // Otherwise n = 0 would still exchange the first line with spare.
  if (n < 1) return;
  // Going backwards brings element n to the front: for n = 2, A B C becomes C A B, then C is
  // traded for spare.
  for (int i = n; i >= 1; --i) std::swap(firstLine[i], firstLine[i - 1]);
  std::swap(firstLine[0], spare);
}

template <typename Text>
int lastNonEmpty(const Text* lastLine, int n) {
  for (int i = 0; i < n; ++i) {
    // With n = 3 and only the last line empty, i = 1 returns 2.
    if (!lastLine[-i].empty()) return n - i;
  }
  return 0;
}

template <typename Text>
int32_t textBytes(const Text* firstLine, int n) {
  int32_t bytes = 0;
  // An empty line still adds 2 bytes.
  for (int i = 0; i < n; ++i) bytes += static_cast<int32_t>(firstLine[i].size()) + kLineEndBytes;
  return bytes;
}

}  // namespace

void RotateLinesUp(std::string* firstLine, int n) { rotateLinesUp(firstLine, n); }
void RotateLinesDown(std::string* firstLine, std::string& spare, int n) {
  rotateLinesDown(firstLine, spare, n);
}
int LastNonEmpty(const std::string* lastLine, int n) { return lastNonEmpty(lastLine, n); }
int32_t TextBytes(const std::string* firstLine, int n) { return textBytes(firstLine, n); }
void RotateLinesUp(Line* firstLine, int n) { rotateLinesUp(firstLine, n); }
void RotateLinesDown(Line* firstLine, Line& spare, int n) { rotateLinesDown(firstLine, spare, n); }
int LastNonEmpty(const Line* lastLine, int n) { return lastNonEmpty(lastLine, n); }
int32_t TextBytes(const Line* firstLine, int n) { return textBytes(firstLine, n); }

}  // namespace vorn::console
