#pragma once
// Start-up: the adapter and blink mode, the cursor's end line, the larger
// screen height, the mouse, the setting files and the command tail.

#include <string_view>

#include "shell/shell_state.h"

namespace vorn::shell {

// Applies the keyboard-rate and mouse-speed setting files; given the mouse flag.
using InputSettingsStep = void (*)(int haveMouse);

// Runs the start-up steps on a freshly made state (or one that holds the
// default switches), up to the point where the file is to be opened or asked for.
void StartUp(ShellState& state, std::string_view commandTail, InputSettingsStep applyInputSettings);

}  // namespace vorn::shell
