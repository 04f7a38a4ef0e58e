#pragma once
// What Linux tells about memory, the time of day and the console keyboard.

#include "pc/platform.h"

namespace vorn::term {

// The memory the process can still have: MemAvailable, and what is left under
// the address-space limit when one is set.
pc::MemoryMeasures AvailableMemory();

// Seconds since local midnight, with fractions.
double LocalSecondsSinceMidnight();

// Sets the keyboard's repeat delay (0-3: 250-1000 ms) and rate (2-30, the
// BIOS's 30 - rate code) on a Linux virtual console; elsewhere nothing.
void SetConsoleTypematic(int fd, int delay, int rate);

}  // namespace vorn::term
