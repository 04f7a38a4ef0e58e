/*
 * Puts questions and short notes on the bottom row of the screen. A question holds that row only
 * while it waits: a local guard saves the cells, the prompt and input field are drawn over them,
 * and leaving the function by any return puts them back. A note outlives the call that shows it,
 * so it carries the covered cells itself until it is cleared.
 */
#include "editor/status_row.h"

#include <cstdint>
#include <utility>

#include "console/error_beep.h"
#include "console/input_field.h"
#include "console/keyboard_mouse.h"
#include "console/yes_no_prompt.h"
#include "editor/text_lines.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr int kLetterMask = 0x5F;  // a-z to A-Z

struct ScreenSize {
  int rows = 0, columns = 0;
};
ScreenSize screenSize() {
  int mode = 0, page = 0, pageSize = 0, rows = 0, columns = 0;
  GetVideoInfo(mode, page, pageSize, rows, columns);
  return {rows, columns};
}
int screenRows() { return screenSize().rows; }
int screenColumns() { return screenSize().columns; }

// The row's cells, saved on construction and put back on destruction.
class SavedRow {
 public:
  SavedRow() : row_(screenRows()), columns_(screenColumns()), cells_(static_cast<size_t>(columns_)) {
    SaveBox(row_, 1, row_, columns_, cells_.data());
  }
  ~SavedRow() {
    RestoreBox(row_, 1, row_, columns_, cells_.data());
    forgetMousePresses();
  }
  SavedRow(const SavedRow&) = delete;
  SavedRow& operator=(const SavedRow&) = delete;
  int row() const { return row_; }
  int columns() const { return columns_; }

 private:
  // Presses made while the question waited for keys answer nothing; a right
  // press would otherwise come back as Escape afterwards.
  static void forgetMousePresses() {
    int status = 0, count = 0, x = 0, y = 0;
    MousePresses(kLeftButton, status, count, x, y);
    MousePresses(kRightButton, status, count, x, y);
  }
  int row_;
  int columns_;
  // Declared after columns_ because members are initialised in this order and the buffer takes its
  // size from columns_.
  std::vector<CellValue> cells_;
};

// The row blanked in the question's colour, the prompt at its start.
void showPrompt(const SavedRow& saved, std::string_view prompt) {
  const int row = saved.row();
  PrintAt(std::string(static_cast<size_t>(saved.columns()), ' '), row, 1, kPlainAttr);
  PrintAt(prompt, row, 1, kPlainAttr);
}

}  // namespace

std::optional<Line> AskLine(const LineQuestion& question) {
  const SavedRow saved;
  const int fieldCol = static_cast<int>(question.prompt.size()) + 1;
  const int room = saved.columns() - fieldCol + 1;
  // The field takes the asked width only if it fits: on 80 columns a 10-character prompt leaves 70
  // cells from column 11, so a width of 20 gives 20, while 0 or 90 gives 70.
  const int cells = question.width > 0 && question.width < room ? question.width : room;
  showPrompt(saved, question.prompt);
  const LineFieldRules rules{.longest = kMaxLineLength,
                             .numericOnly = question.numeric,
                             .anyCharacter = question.anyCharacter,
                             .selected = true,
                             .onlyEnterAndEscapeEnd = true};
  std::u32string field(question.offered.substr(0, kMaxLineLength));
  int exitCode = 0;
  LineField(field, exitCode, rules, kPlainAttr, kEditAttr, saved.row(), fieldCol, cells);
  // Escape yields no value, which a caller can tell apart from an empty line that was entered.
  if (exitCode == kKeyEscape) return std::nullopt;
  return Line(std::move(field));
}

int AskChoice(std::string_view prompt, std::string_view answers) {
  const SavedRow saved;
  for (;;) {
    showPrompt(saved, prompt);
    std::string answer = " ";
    int result = 0;
    YesNoPrompt(answer, prompt, result, kPlainAttr, kEditAttr, saved.row(), 1);
    if (result == kKeyEscape) return kKeyEscape;
    // The mask turns 'y' (0x79) into 'Y' (0x59), so the answers have to be listed as capitals; a
    // digit cannot match, as '1' (0x31) becomes 0x11.
    const int letter = result > 0 ? (result & kLetterMask) : 0;
    if (letter != 0 && answers.find(static_cast<char>(letter)) != std::string_view::npos) return letter;
    ErrorBeep();
  }
}

void StatusNote::Show(std::string_view message) {
  // A note that replaces another keeps the cells saved first; saving again would take the old note
  // for the screen's own content.
  if (!shown()) {
    row_ = screenRows();
    columns_ = screenColumns();
    under_.assign(static_cast<size_t>(columns_), 0);
    SaveBox(row_, 1, row_, columns_, under_.data());
  }
  const auto width = static_cast<size_t>(columns_);
  std::string line(message.substr(0, width));
  line.resize(width, ' ');
  PrintAt(line, row_, 1, kPlainAttr);
  shownCells_.assign(width, 0);
  // Read back from the screen so that Clear can compare cell by cell, colours included.
  SaveBox(row_, 1, row_, columns_, shownCells_.data());
}

void StatusNote::Clear() {
  if (!shown()) return;
  std::vector<CellValue> now(static_cast<size_t>(columns_));
  const ScreenSize size = screenSize();
  if (row_ == size.rows && columns_ == size.columns) {
    SaveBox(row_, 1, row_, columns_, now.data());
    // If anything else has since drawn on the row, or the screen size has changed, the old cells
    // are dropped instead of overwriting the newer content.
    if (now == shownCells_) RestoreBox(row_, 1, row_, columns_, under_.data());
  }
  shownCells_.clear();
  under_.clear();
}

}  // namespace vorn::editor
