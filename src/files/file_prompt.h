#pragma once
// The file-name prompt and the opening of the named file with its error messages.

#include <string>

#include "console/dos_files.h"
#include "shell/shell_state.h"

namespace vorn::files {

// What the shell does after the prompt or the open.
enum class NextStep { EditingLoop, EndProgram };

// Asks for a file name and opens it. Entered from start-up and from F3 in the
// editing loop (fromEditing true), where Escape returns to the open text.
NextStep FileNamePrompt(shell::ShellState& s, bool fromEditing);

// Validates and opens s.FileName, falling back to the prompt on a failure.
NextStep OpenNamedFile(shell::ShellState& s);

// The message of an open error number (53 and 62 excepted).
std::string OpenErrorMessage(int errorNumber);

// The spelling under which FileName is handed to the file system: the command
// line's own while the name is the one given there, else the lower-case name
// that the prompts create new files in.
std::string HostSpelling(const shell::ShellState& s);
// The same for another name than FileName.
std::string HostSpelling(const shell::ShellState& s, std::string_view fileName);

}  // namespace vorn::files
