#pragma once
// Seeded random choices, and the driver of a run of random steps: a failing
// step names the seed and the step, so that the run can be replayed.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>

namespace vorn {

class RandomChoices {
 public:
  explicit RandomChoices(uint32_t seed) : seed_(seed), random_(seed) {}

  uint32_t seed() const { return seed_; }

  // A whole number from 0 to n - 1 (0 when n is not above 0); every choice takes one draw.
  int below(int n) {
    const uint32_t draw = random_();
    return n > 0 ? static_cast<int>(draw % static_cast<uint32_t>(n)) : 0;
  }
  // A whole number from low to high, both included.
  int between(int low, int high) { return low + below(high - low + 1); }
  // True once in n.
  bool oneIn(int n) { return below(n) == 0; }

  // One of the array's entries.
  template <typename Entry, size_t N>
  const Entry& among(const Entry (&entries)[N]) {
    return entries[below(static_cast<int>(N))];
  }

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

 private:
  uint32_t seed_;
  std::mt19937 random_;
};

// Calls step(step number) `steps` times, stopping at the first fatal failure;
// the first failure prints the seed and the step it came at.
template <typename Step>
void RunSteps(const RandomChoices& random, int steps, Step&& step) {
  bool failed = ::testing::Test::HasFailure();
  for (int n = 0; n < steps && !::testing::Test::HasFatalFailure(); ++n) {
    step(n);
    if (!failed && ::testing::Test::HasFailure()) {
      std::fprintf(stderr, "Failed at step %d of the run with seed %u\n", n, random.seed());
      failed = true;
    }
  }
}

}  // namespace vorn
