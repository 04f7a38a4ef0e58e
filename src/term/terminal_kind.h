#pragma once
// The kinds of terminal that are spoken to differently: the Linux console,
// which knows only the sequences of console_codes(4), and terminals whose
// locale is not UTF-8, which get 7-bit text only.

#include <string>

namespace vorn::term {

struct TerminalKind {
  bool linuxConsole = false;  // TERM names the Linux console
  bool utf8 = true;           // the locale is UTF-8; else ASCII and the DEC line-drawing set
  friend bool operator==(const TerminalKind&, const TerminalKind&) = default;
};

// From TERM (null when unset) and whether the locale is UTF-8.
TerminalKind DetectTerminalKind(const char* term, bool utf8Locale);

// The sequences that take the terminal over and give it back.
struct TerminalModes {
  std::string start;    // the screen, mouse reports, bracketed paste, the line-drawing set
  std::string queries;  // the questions about the keyboard protocols, the one every terminal answers last
  std::string end;      // all that `start` and the renderer switched on, off again
};
TerminalModes ModesFor(const TerminalKind& kind);

// Selects a block cursor or an underline.
std::string CursorShapeSequence(const TerminalKind& kind, bool block);

}  // namespace vorn::term
