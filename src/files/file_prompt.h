#pragma once
// The file-name prompt and the opening of the named file with its error messages.

#include <string>
#include <string_view>

#include "editor/edit_state.h"
#include "files/text_file.h"

namespace vorn::files {

// What the shell does after the prompt or the open.
enum class NextStep { EditingLoop, EndProgram };

// Asks for a file name and opens it into `file`. Entered from start-up and
// from F3 in the editing loop (fromEditing true), where Escape returns to the
// open text. A text opened or created puts `edit`'s cursor on line 0, which
// the engine takes for a new text; messages clear `screenRows` rows.
NextStep FileNamePrompt(TextFile& file, editor::EditState& edit, int screenRows, bool fromEditing);

// Validates and opens file.FileName, falling back to the prompt on a failure.
NextStep OpenNamedFile(TextFile& file, editor::EditState& edit, int screenRows);

// The message of an open error number; kErrorFileNotFound (the prompt offers to
// create the file) and kErrorEndOfFile (an empty text opens) have none.
std::string OpenErrorMessage(int errorNumber);
// A name typed at a prompt with "~/" at its start made a path in the home directory.
std::string WithHomeDirectory(std::string name);

// The message for a name that is no file but `kind` ("a directory"): the
// name, its start cut where the row has no room for it, and what it is.
std::string NotAFileMessage(std::string_view name, std::string_view kind);

}  // namespace vorn::files
