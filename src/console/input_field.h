#pragma once
// A one-line input field edited in place on the screen.

#include <string>

namespace vorn::console {

// With `selected` 1 the initial text starts selected, shown in the editing
// colours exchanged with the cursor after it: a character typed (or pasted),
// Backspace or Del first clears the field; any other key keeps the text.
void InputField(std::string& text, int& textLen, int& exitCode, int numericOnly, int upperCase, int doneAttr,
                int editAttr, int row, int col, int selected = 0);

}  // namespace vorn::console
