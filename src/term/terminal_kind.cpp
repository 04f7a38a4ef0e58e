#include "term/terminal_kind.h"

#include <string_view>

namespace vorn::term {

namespace {

// xterm and its kin: the alternate screen, mouse reports with motion in SGR
// form, bracketed paste.
constexpr std::string_view kXtermStart = "\x1b[?1049h\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h\x1b[?2004h";
// Kitty keyboard flags, modifyOtherKeys, the mode of left and right margins,
// then the device attributes.
constexpr std::string_view kXtermQueries = "\x1b[?u\x1b[?4m\x1b[?69$p\x1b[c";
// The full scroll region and no left and right margins first (a terminal
// without them ignores the mode); the main screen restores the cursor.
constexpr std::string_view kXtermEnd =
    "\x1b[r\x1b[?69l\x1b[?2004l\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[0 "
    "q\x1b[?25h\x1b[?1049l";

// The Linux console has no alternate screen, no SGR mouse form and no
// bracketed paste; its mouse reports (through gpm) are the X11 ones.
constexpr std::string_view kConsoleStart = "\x1b[?1000h";
constexpr std::string_view kConsoleQueries = "\x1b[c";
constexpr std::string_view kConsoleEnd = "\x1b[r\x1b[?1000l\x1b[0m\x1b[?0c\x1b[?25h";

// 7-bit text: G1 holds the DEC special graphics set, shifted in with SO; the
// end shifts back to G0.
constexpr std::string_view kLineDrawingIntoG1 = "\x1b)0";
constexpr std::string_view kShiftToG0 = "\x0f";

// DECSCUSR shapes, and the Linux console's own cursor sizes (its software
// cursor sequence, CSI ? size c).
constexpr std::string_view kDecscusrBlock = "\x1b[1 q", kDecscusrUnderline = "\x1b[3 q";
constexpr std::string_view kConsoleBlock = "\x1b[?6c", kConsoleUnderline = "\x1b[?2c";

}  // namespace

TerminalKind DetectTerminalKind(const char* term, bool utf8Locale) {
  TerminalKind kind;
  kind.linuxConsole = term != nullptr && std::string_view(term).starts_with("linux");
  kind.utf8 = utf8Locale;
  return kind;
}

TerminalModes ModesFor(const TerminalKind& kind) {
  TerminalModes modes;
  modes.start = kind.linuxConsole ? kConsoleStart : kXtermStart;
  modes.queries = kind.linuxConsole ? kConsoleQueries : kXtermQueries;
  modes.end = kind.linuxConsole ? kConsoleEnd : kXtermEnd;
  if (!kind.utf8) {
    modes.start += kLineDrawingIntoG1;
    modes.end = std::string(kShiftToG0) + modes.end;
  }
  return modes;
}

std::string CursorShapeSequence(const TerminalKind& kind, bool block) {
  if (kind.linuxConsole) return std::string(block ? kConsoleBlock : kConsoleUnderline);
  return std::string(block ? kDecscusrBlock : kDecscusrUnderline);
}

}  // namespace vorn::term
