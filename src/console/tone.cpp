#include "console/console_state.h"
#include "console/strings.h"

namespace vorn::console {
namespace {

// Below this the timer divisor no longer fits its 16 bits: no sound, no wait.
constexpr int kLowestFrequency = 37;

}  // namespace

void Tone(int frequency, int ticks) {
  if (frequency < kLowestFrequency) return;
  // The terminal has no speaker to tune; the bell of a warning is rung once by its
  // caller, so a tone is its duration.
  WaitTicks(ticks);
}

void WaitTicks(int ticks) {
  if (ticks <= 0) return;
  pc::Machine& machine = Machine();
  machine.platform->waitTicks(machine, ticks);
}

}  // namespace vorn::console
