#pragma once
// The program's output cut into pieces a test can judge one at a time:
// escape sequences whole, a UTF-8 character whole, other bytes one by one.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::term {

inline std::vector<std::string> OutputPieces(std::string_view out) {
  std::vector<std::string> pieces;
  size_t i = 0;
  while (i < out.size()) {
    size_t end = i + 1;
    const auto first = static_cast<unsigned char>(out[i]);
    if (first == 0x1b && end < out.size()) {
      if (out[end] == '[') {
        // CSI: parameter and intermediate bytes, then one final byte.
        ++end;
        while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E)) ++end;
        end = std::min(end + 1, out.size());
      } else if (out[end] == '(' || out[end] == ')') {
        end = std::min(end + 2, out.size());
      } else {
        ++end;  // ESC and one byte: all else (OSC, DCS) shows as a piece of its own here
      }
    } else if (first >= 0xC0) {
      while (end < out.size() && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) ++end;
    }
    pieces.emplace_back(out.substr(i, end - i));
    i = end;
  }
  return pieces;
}

}  // namespace vorn::term
