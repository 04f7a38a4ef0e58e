#pragma once
// A one-key question with its answer letter.

#include <string>
#include <string_view>

namespace vorn::console {

void YesNoPrompt(std::string& answer, std::string_view prompt, int& result, int promptAttr, int answerAttr,
                 int row, int col);

}  // namespace vorn::console
