#pragma once
// Questions and notes on the screen's last row, where the status line
// stands: each question puts the row back as it found it; a note stays
// until the next key takes it away.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "console/text_line.h"

namespace vorn::editor {

using console::Line;

// A line of characters asked for on the status row.
struct LineQuestion {
  std::string_view prompt;
  Line offered;              // shown selected, so that typing replaces it
  int width = 0;             // the field's cells; 0: up to the row's end
  bool numeric = false;      // only the characters of a number
  bool anyCharacter = true;  // characters CP437 lacks are taken; else they beep
};

// The line typed after the prompt, in a field that scrolls sideways and holds
// up to kMaxLineLength characters. Enter gives what the field holds without
// its trailing blanks; Escape gives nothing; the other keys that would end
// a field do nothing. Keys in a paste type into the field and never end it.
std::optional<Line> AskLine(const LineQuestion& question);

// A one-key answer to `prompt`: one of the letters of `answers` (typed in
// either case, given as a capital) or Escape (27); any other key beeps and
// the question stays. A paste never answers.
int AskChoice(std::string_view prompt, std::string_view answers);

// A message on the status row in place of the status line.
class StatusNote {
 public:
  void Show(std::string_view message);
  // Puts the status line back, unless the row was drawn anew meanwhile.
  void Clear();
  bool shown() const { return !shownCells_.empty(); }

 private:
  int row_ = 0;
  int columns_ = 0;
  std::vector<console::CellValue> under_;       // the row before the note
  std::vector<console::CellValue> shownCells_;  // the row as the note left it
};

}  // namespace vorn::editor
