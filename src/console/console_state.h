#pragma once
// The console's one program-wide state and the machine it drives.

#include "pc/machine.h"

namespace vorn::console {

struct ConsoleState {
  pc::Machine* machine = nullptr;    // the PC the services work on; bound at start-up
  int AdapterCode = 0;               // 0 until VideoAdapter has detected it
  bool MousePresent = false;         // set by MouseReset
  bool MouseCallDriverSeen = false;  // MouseCall has found a driver behind the mouse vector
};

// The state itself, one for the whole program.
ConsoleState& Console();
// Binds the services to a machine and forgets what was detected on the last one.
void BindMachine(pc::Machine& machine);
pc::Machine& Machine();

}  // namespace vorn::console
