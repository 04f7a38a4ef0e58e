#include "console/error_beep.h"

#include "console/console_state.h"
#include "console/strings.h"

namespace vorn::console {

namespace {

constexpr int kLowTone = 1000;
constexpr int kHighTone = 1600;
constexpr int kToneTicks = 1;

}  // namespace

void ErrorBeep() {
  // The terminal cannot play the tones, so the warning is heard as one bell;
  // the tones keep its length.
  Machine().platform->bell();
  Tone(kLowTone, kToneTicks);
  Tone(kHighTone, kToneTicks);
  Tone(kLowTone, kToneTicks);
}

}  // namespace vorn::console
