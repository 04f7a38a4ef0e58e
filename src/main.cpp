/*
 * Lets the info switches answer first, with their own exit status, then starts the terminal and
 * binds its machine before the program runs; a failed start ends with status 1.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "shell/program.h"
#include "term/terminal_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto status = vorn::shell::HandleInfoSwitches(args, stdout, stderr)) return *status;
  static vorn::term::TerminalPlatform platform;
  std::string error;
  if (!platform.start(error)) {
    std::fprintf(stderr, "vorn: %s\n", error.c_str());
    return 1;
  }
  vorn::console::BindMachine(platform.machine);
  vorn::shell::RunProgram(args);
}
