#pragma once
// The program's entry points, called by main once the platform is up.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vorn::shell {

// --help (-h) and --version (-V) print to `out` and give the exit status: 0,
// or 1 when the text could not be written (the reason on `err`). Any other
// argument beginning with "-" is an error: one line and the usage on `err`,
// status 2. Arguments after "--" are never options. Any other command line
// gives nothing, and the program starts.
std::optional<int> HandleInfoSwitches(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// Start-up with the command-line arguments on the machine the console is
// bound to. Never returns: the program ends through the platform.
[[noreturn]] void RunProgram(const std::vector<std::string>& args);

}  // namespace vorn::shell
