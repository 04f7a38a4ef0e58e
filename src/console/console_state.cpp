/*
 * Holds the console state in a function-local static; Machine() dereferences the bound pointer, so
 * BindMachine has to run first.
 */
#include "console/console_state.h"

namespace vorn::console {

ConsoleState& Console() {
  static ConsoleState state;
  return state;
}

void BindMachine(pc::Machine& machine) {
  Console() = ConsoleState{};
  Console().machine = &machine;
}

pc::Machine& Machine() { return *Console().machine; }

}  // namespace vorn::console
