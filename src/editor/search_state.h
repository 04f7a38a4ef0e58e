#pragma once
// What find and find again remember from one question to the next.

#include <string>

#include "editor/status_row.h"

namespace vorn::editor {

struct SearchState {
  std::string LastSearch;  // the text looked for last: Ctrl-L finds it again, the questions offer it
  StatusNote Note;         // "Search wrapped" or "Not found", until the next key
};

}  // namespace vorn::editor
