// The DOS time of day, as the mouse's auto-repeat reads it, and the moment
// its next step comes due.

#include <cmath>

#include "console/console_state.h"
#include "console/dos_files.h"

namespace vorn::console {

namespace {

constexpr double kHundredths = 100.0;

}  // namespace

float TimeOfDay() {
  const double seconds = Machine().platform->secondsSinceMidnight();
  return static_cast<float>(std::floor(seconds * kHundredths) / kHundredths);
}

void ScheduleTimedStep(float timeOfDay) { Machine().nextTimedStep = timeOfDay; }

}  // namespace vorn::console
