#pragma once
// The program's entry points, called by main once the platform is up.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vorn::shell {

// --help and --version print to `out` and give the exit status; any other
// command line gives nothing, and the program starts.
std::optional<int> HandleInfoSwitches(const std::vector<std::string>& args, std::FILE* out);

// Start-up with the command-line arguments on the machine the console is
// bound to. Never returns: the program ends through the platform.
[[noreturn]] void RunProgram(const std::vector<std::string>& args);

}  // namespace vorn::shell
