/*
 * Answers the command line's information switches, or sets up the shell and hands it the machine.
 * HandleInfoSwitches touches only its arguments and the two streams, so it can run before any
 * screen exists; an empty result means the program should start. RunProgram then gathers settings
 * from the environment and the arguments into one Shell, which RunShell edits with until the
 * program ends.
 */
#include "shell/program.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/input_settings.h"
#include "shell/command_tail.h"
#include "shell/shell_driver.h"
#include "shell/shell_state.h"
#include "shell/start_up.h"

namespace vorn::shell {

namespace {

// VORN_VERSION must be a macro holding a string literal, since the pieces are joined at compile
// time.
constexpr std::string_view kVersionText = "vorn " VORN_VERSION "\n";

// After an unknown option, as Linux programs answer one.
constexpr std::string_view kUsageAnswer =
    "Usage: vorn [switches] [file]\n"
    "Try 'vorn --help' for more information.\n";
constexpr int kUsageErrorStatus = 2;

constexpr std::string_view kHelpText =
    "Usage: vorn [switches] [file]\n"
    "A full-screen text editor. Without a file name it asks for one: any name the\n"
    "system takes, ~/ at the prompts. A read-only file opens marked (r/o).\n"
    "Switches (any case, anywhere; defaults in $VORN, e.g. VORN=/L; these win):\n"
    "  /! /L    larger files: 500 lines, 24000 bytes; /L 32700, 4 MB (else 100/7400)\n"
    "  /50 /43  F2 switches 25 rows to 50 or 43 (a taller terminal: to its rows)\n"
    "  /W=nn    window width, 10 to 78 or a wider terminal's width less 2\n"
    "  /U /D    lines end in LF alone (/U); a new text's lines end in CR LF (/D)\n"
    "  +N       start at line N\n"
    "  -h, --help  this text   -V, --version  the version   --  options end here\n"
    "Keys:\n"
    "  F1 help   F2 screen rows   F3 load a file   F9 save   F10 save and exit\n"
    "  Esc exit, asking to save   Ctrl+Esc exit at once, a changed text to NAME.save\n"
    "  Alt+0..9 colours  Ins insert/overwrite  Ctrl+Y delete line  Ctrl+PgUp/Dn ends\n"
    "  Ctrl+N insert line   Ctrl+Z undo   Ctrl+R redo   Ctrl+Left/Right by words\n"
    "  Ctrl+F find   Ctrl+L/K next/previous   Ctrl+E replace   Ctrl+G go to line\n"
    "  Shift+cursor keys mark a block: any key then copies it, Del cuts it\n"
    "  Shift+Ins or Ctrl+V pastes  Mouse: click, drag to mark, scroll bars, resize\n"
    "Files, names in any case: here, else in ~/.config/vorn, else shipped ones:\n"
    "  KT0.CFG .. KT9.CFG  colour schemes (COLOR_PALETTE and one line per colour)\n"
    "  *.KBS *.MSS         keyboard rate (K1R20.KBS), mouse speed (M008X016.MSS)\n"
    "A new text's lines end in LF (CR LF with /D); a file keeps its line ends.\n"
    "\"File too large\": open it with /! or /L; a save past the limits says which.\n";

}  // namespace

// The first argument that looks like an option decides: "-h --bogus" prints the help and gives 0,
// "--bogus -h" gives 2, and "-- -h" gives nothing.
std::optional<int> HandleInfoSwitches(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  for (const std::string& arg : args) {
    if (arg == kEndOfOptions) break;
    // An empty argument, a lone "-", and forms such as /L or +12 are passed over here and left for
    // start-up.
    if (arg.size() < 2 || arg[0] != '-') continue;
    const bool help = arg == "--help" || arg == "-h";
    const bool version = arg == "--version" || arg == "-V";
    if (!help && !version) {
      // The usage text is a string_view, so its length is passed as the precision instead of
      // relying on a terminating zero.
      std::fprintf(err, "vorn: unknown option %s\n%.*s", arg.c_str(), static_cast<int>(kUsageAnswer.size()),
                   kUsageAnswer.data());
      return kUsageErrorStatus;
    }
    const std::string_view text = help ? kHelpText : kVersionText;
    // A full disk or a closed pipe must not pass for success.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
      std::fprintf(err, "vorn: cannot write: %s\n", std::strerror(errno));
      return 1;
    }
    return 0;
  }
  return std::nullopt;
}

void RunProgram(const std::vector<std::string>& args) {
  static Shell shell;  // alive until the program ends, also for the emergency save
  // A fresh state comes first: assigned later, it would wipe the start line and the defaults set
  // below.
  shell = Shell();
  std::vector<std::string> rest = args;
  shell.engine.StartLine = TakeStartLine(rest);
  // $VORN holds default switches, which the command line's own override.
  if (const char* defaults = std::getenv("VORN")) ReadDefaultSwitches(defaults, shell.s);
  // Runs after the defaults are read, because StartUp keeps the MaxRows of a nonzero RowsSwitch
  // instead of asking the adapter, and reads the command tail last so that its switches win.
  StartUp(shell.s, BuildCommandTail(rest), files::ApplyInputSettings);
  RunShell(shell);
}

}  // namespace vorn::shell
