#pragma once
// A one-key question with its answer letter.

#include <string>
#include <string_view>

namespace vorn::console {

// Shows prompt at (row, col) with answer's first character after it, waits
// for one typed key and gives its letter in upper case as result ('Y', 'N' or
// another; minus the scan code for an extended key); Y and N also become the
// answer shown. The cursor's shape is kept.
void YesNoPrompt(std::string& answer, std::string_view prompt, int& result, int promptAttr, int answerAttr,
                 int row, int col);

}  // namespace vorn::console
