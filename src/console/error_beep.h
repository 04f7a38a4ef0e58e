#pragma once
// The warning sound of the whole program, for every refused input.

namespace vorn::console {

// One bell, then tones of 1000, 1600 and 1000 Hz of one clock tick each.
void ErrorBeep();

}  // namespace vorn::console
