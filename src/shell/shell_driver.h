#pragma once
// From the end of start-up to the end of the program: the file-name prompt or
// the named file, then the editing loop, and back to the prompt after F3.

#include "shell/editing_loop.h"

namespace vorn::shell {

// Opens FileName, or asks for a name when it is empty, and edits until the
// program ends. Also arranges the emergency save of a changed text.
[[noreturn]] void RunShell(Shell& shell);

}  // namespace vorn::shell
