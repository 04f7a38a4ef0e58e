#include "shell/program.h"

#include <string_view>

#include "console/console_state.h"
#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/strings.h"
#include "files/input_settings.h"
#include "shell/command_tail.h"
#include "shell/shell_state.h"
#include "shell/start_up.h"

namespace vorn::shell {

namespace {

constexpr std::string_view kVersionText = "vorn 0.1.0\n";

constexpr std::string_view kHelpText =
    "Usage: vorn [switches] [file]\n"
    "A full-screen text editor. Without a file name it asks for one.\n"
    "\n"
    "Switches (any case, anywhere on the line):\n"
    "  /!       files of up to 500 lines and 24000 bytes (else 100 and 7400)\n"
    "  /50 /43  F2 switches the screen to 50 or 43 rows\n"
    "  /W=nn    window width in text columns, 10 to 78 (else 72)\n"
    "  /U       Unix text: lines end in a line feed alone\n"
    "  --help, --version\n"
    "\n"
    "Keys:\n"
    "  F1 help   F2 screen rows   F3 load a file   F9 save   F10 save and exit\n"
    "  Esc exit, asking whether to save   Ctrl+Esc exit at once, without saving\n"
    "  Alt+0..Alt+9 colour scheme   Ins insert/overwrite   Ctrl+Y delete line\n"
    "  Ctrl+N insert line   Ctrl+Left/Right by words   Ctrl+PgUp/PgDn text ends\n"
    "  Shift+cursor keys mark a block: any key then copies it, Del cuts it\n"
    "  Shift+Ins pastes   Mouse: click, drag to mark, scroll bars, resize at corners\n"
    "\n"
    "Files, in the current directory, names in any case:\n"
    "  KT0.CFG .. KT9.CFG  colour schemes (COLOR_PALETTE and one line per colour)\n"
    "  *.KBS               keyboard delay and rate in the name, e.g. K1R20.KBS\n"
    "  *.MSS               mouse speed in the name, e.g. M008X016.MSS\n"
    "Text files have lines ending in CR LF (LF with /U).\n";

constexpr int kNoticeRow = 1;
constexpr int kNoticeColumn = 1;
constexpr int kNoticeAttr = 0x07;  // light grey on black

// Stands in for the file-name prompt and the open: shows what would be opened
// and with which limits, waits for a key and ends.
[[noreturn]] void openOrAskForFile(ShellState& state) {
  const std::string name = state.FileName.empty() ? "(no file name: the prompt would ask)" : state.FileName;
  const std::string notice = "File " + name + ", at most " + console::IntToText(state.LineLimit) +
                             " lines and " + console::IntToText(state.ByteLimit) +
                             " bytes.  Press any key...";
  console::PrintAt(notice, kNoticeRow, kNoticeColumn, kNoticeAttr);
  console::GetKeyCode();
  pc::Machine& machine = console::Machine();
  // endProgram does not return; the loop says so to the compiler, which does
  // not carry the attribute through the virtual call.
  for (;;) machine.platform->endProgram(machine, 0);
}

}  // namespace

std::optional<int> HandleInfoSwitches(const std::vector<std::string>& args, std::FILE* out) {
  for (const std::string& arg : args) {
    const std::string_view text = arg == "--help" ? kHelpText : arg == "--version" ? kVersionText : "";
    if (text.empty()) continue;
    std::fwrite(text.data(), 1, text.size(), out);
    return 0;
  }
  return std::nullopt;
}

void RunProgram(const std::vector<std::string>& args) {
  static ShellState state;  // alive until the program ends
  state = ShellState();
  StartUp(state, BuildCommandTail(args), files::ApplyInputSettings);
  openOrAskForFile(state);
}

}  // namespace vorn::shell
