#pragma once
// Seeded random choices for the tests that drive the engine with long
// sequences of random keys, and what their runs share.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "pc/keyboard.h"

namespace vorn::editor {

// Typing stops at this column.
inline constexpr int kMaxTypedLength = 256;

// One seeded run of random keys on a window.
struct RandomRun {
  const char* name;
  uint32_t seed;
  int margin;
  int capacity;
  int steps;
};

inline constexpr uint8_t kMoveScans[] = {pc::kScanUp,   pc::kScanDown, pc::kScanLeft, pc::kScanRight,
                                         pc::kScanHome, pc::kScanEnd,  pc::kScanPgUp, pc::kScanPgDn};

class RandomChoices {
 public:
  explicit RandomChoices(uint32_t seed) : random_(seed) {}

  // A whole number from 0 to n - 1.
  int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

  // An entry of the mix, each as likely as its `weight`.
  template <typename Entry, size_t N>
  const Entry& pick(const Entry (&mix)[N]) {
    int totalWeight = 0;
    for (const Entry& entry : mix) totalWeight += entry.weight;
    int at = below(totalWeight);
    for (const Entry& entry : mix) {
      if (at < entry.weight) return entry;
      at -= entry.weight;
    }
    return mix[0];
  }

  // A cursor key without Shift: one of the arrows, Home, End, PgUp and PgDn.
  uint8_t moveScan() { return kMoveScans[below(static_cast<int>(std::size(kMoveScans)))]; }

 private:
  std::mt19937 random_;
};

// "L1 marker words here" and on, `count` lines: a start that word wrap can reflow.
inline std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("L" + std::to_string(i) + " marker words here");
  return lines;
}

// How many lines there are up to the last one that is not empty.
inline int LastNonEmptyOf(const std::vector<std::string>& lines) {
  int last = static_cast<int>(lines.size());
  while (last > 0 && lines[static_cast<size_t>(last - 1)].empty()) --last;
  return last;
}

}  // namespace vorn::editor
