#pragma once
// A one-line input field edited in place on the screen.

#include <string>

namespace vorn::console {

void InputField(std::string& text, int& textLen, int& exitCode, int numericOnly, int upperCase, int doneAttr,
                int editAttr, int row, int col);

}  // namespace vorn::console
