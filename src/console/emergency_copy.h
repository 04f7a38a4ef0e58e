#pragma once
// The emergency copy of a changed text, written when the program must end
// without its end sequence: the terminal went away, the program was told to
// end, or it crashed. The copy may be written inside a signal handler, so it
// makes only async-signal-safe calls, on names prepared beforehand and on the
// lines as they are.

#include <string>
#include <string_view>

#include "console/text_line.h"

namespace vorn::console {

// The text to copy.
struct EmergencyLines {
  const std::string* lines = nullptr;  // the text's lines, first to last element
  int count = 0;                       // elements; those after the last non-empty one are not written
  bool unixLines = false;              // each line ends in LF alone, else in CR LF
  bool utf8 = false;                   // characters from 80h up are written as their UTF-8
  // The text's lines as characters, written in place of `lines` when given:
  // as UTF-8, or as their CP437 bytes.
  const Line* characters = nullptr;
  std::string_view prefix;  // the bytes before the first line: a UTF-8 text's byte order mark, or none
};

// Prepares the names for a copy of the text of the file at `hostPath`: beside
// it under its name with ".save" appended, or else in the home directory
// under its base name with ".save".
void PlanEmergencyCopy(const std::string& hostPath);

// Writes the text into the first free name of NAME.save, NAME.save.1, ...
// (mode 0600, never over the file or any other) beside the file, or else in
// the home directory. Returns the line for stderr: where the text went, or
// why it could not be saved.
const char* WriteEmergencyCopy(const EmergencyLines& text);

}  // namespace vorn::console
