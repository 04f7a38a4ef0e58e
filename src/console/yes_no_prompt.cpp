/*
 * Asks a question on one screen row and settles it with a single key. The prompt and current
 * answer are drawn, the call blocks in TakeTypedKey, and the answer is then redrawn in the
 * prompt's colour. An empty answer becomes a blank first, since its first character is read and
 * may be overwritten.
 */
#include "console/yes_no_prompt.h"

#include <cstdint>

#include "console/console_state.h"
#include "console/keyboard_mouse.h"
#include "console/screen.h"

namespace vorn::console {
namespace {

constexpr int kMonochromeMode = 7;
// Other characters change as well: 'y' (0x79) gives 0x59, but '1' (0x31) gives 0x11. Enter (13)
// and Escape (27) pass unchanged.
constexpr int kLetterMask = 0x5F;  // a-z to A-Z, bit 7 cleared

void writeChar(int row, int col, uint8_t ch, int attr) {
  LocateCursor(row, col);
  if (col >= 1 && col <= Machine().video.columns)
    Machine().video.at(row, col) = pc::Cell{ch, static_cast<uint8_t>(attr)};
}

}  // namespace

void YesNoPrompt(std::string& answer, std::string_view prompt, int& result, int promptAttr, int answerAttr,
                 int row, int col) {
  pc::Machine& machine = Machine();
  const int savedStart = machine.cursor.startLine;
  const int savedEnd = machine.cursor.endLine;
  const int answerCol = col + static_cast<int>(prompt.size());
  for (size_t i = 0; i < prompt.size(); ++i) {
    writeChar(row, col + static_cast<int>(i), static_cast<uint8_t>(prompt[i]), promptAttr);
  }
  int mode = 0, page = 0, pageSize = 0, rows = 0, columns = 0;
  GetVideoInfo(mode, page, pageSize, rows, columns);
  if (mode == kMonochromeMode) {
    SetCursorShape(12, 13);
  } else {
    SetCursorShape(6, 7);
  }
  if (answer.empty()) answer = " ";
  // Drawn after the prompt, so that the cursor waits on the answer's cell.
  writeChar(row, answerCol, static_cast<uint8_t>(answer[0]), answerAttr);

  const pc::BiosKey key = TakeTypedKey();
  const int code = key.ch & kLetterMask;
  if (code == 'Y' || code == 'N') {
    answer[0] = static_cast<char>(code);
    result = code;
  } else if (code == 0) {
    result = -static_cast<int>(key.scan);
  } else {
    result = code;
  }
  writeChar(row, answerCol, static_cast<uint8_t>(answer[0]), promptAttr);
  SetCursorShape(savedStart, savedEnd);
}

}  // namespace vorn::console
