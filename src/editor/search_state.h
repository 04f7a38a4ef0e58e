#pragma once
// What find, find again and replace remember from one question to the next.

#include "console/text_line.h"
#include "editor/status_row.h"

namespace vorn::editor {

struct SearchState {
  Line LastSearch;       // the text looked for last: Ctrl-L finds it again, the questions offer it
  Line LastReplacement;  // what the last replace put in, offered by the next
  StatusNote Note;       // "Search wrapped", "Not found", a replace's count: until the next key
};

}  // namespace vorn::editor
