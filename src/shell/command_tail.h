#pragma once
// The command tail: built from the program's arguments, prepared, and taken
// apart into the file name and the switches.

#include <string>
#include <string_view>
#include <vector>

#include "shell/shell_state.h"

namespace vorn::shell {

// The argument that ends the options: the arguments after it are never taken as one.
inline constexpr std::string_view kEndOfOptions = "--";

// The line named by the first argument "+N" (N decimal digits) before "--",
// which is taken out of `args`: the line the text opens at. 0 when there is none.
int TakeStartLine(std::vector<std::string>& args);

// The arguments joined by single blanks, without the first "--"; in every
// argument that is not one of the switches "/!", "/50", "/43", "/W=", "/U", "/D"
// (any case) "/" becomes "\", so that host paths read as DOS paths, and the
// characters are DOS characters (a UTF-8 name's in CP437).
std::string BuildCommandTail(const std::vector<std::string>& args);

// Leading blanks dropped, a-z upper-cased, cut at the first CR or zero byte.
std::string PrepareCommandTail(std::string_view tail);

// Prepares the tail, reads it into FileName and takes the switches out of it,
// setting the limits, MaxRows, RowsSwitch, WindowWidth, UnixText and DosText.
// FileName is the name as the user spelled it, with "/" as its separator.
// A switch the tail does not hold leaves its value as it was.
void ReadCommandTail(std::string_view tail, ShellState& state);

// The default switches of the environment variable VORN (for example "/L
// /W=60"), read before the command tail so that the tail's own switches take
// precedence; anything else in it is ignored.
void ReadDefaultSwitches(std::string_view defaults, ShellState& state);

}  // namespace vorn::shell
