#pragma once
// What Linux tells about memory, the time of day, the locale and the console keyboard.

#include "pc/platform.h"

namespace vorn::term {

// The memory the process can still have: MemAvailable, and what is left under
// the address-space limit when one is set.
pc::MemoryMeasures AvailableMemory();

// Seconds since local midnight, with fractions.
double LocalSecondsSinceMidnight();

// Whether the locale's character set is UTF-8, from the values of LC_ALL,
// LC_CTYPE and LANG (null when unset): the first one set and not empty
// decides, as it does for the C library.
bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// Sets the keyboard's repeat delay (0-3: 250-1000 ms) and rate (2-30, the
// BIOS's 30 - rate code) on a Linux virtual console; elsewhere nothing.
void SetConsoleTypematic(int fd, int delay, int rate);

}  // namespace vorn::term
