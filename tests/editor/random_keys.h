#pragma once
// What the tests that drive the engine with long runs of random keys share.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "support/random_runs.h"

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

// A cursor key without Shift: one of the arrows, Home, End, PgUp and PgDn.
inline uint8_t RandomMoveScan(RandomChoices& random) { return random.among(kMoveScans); }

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
