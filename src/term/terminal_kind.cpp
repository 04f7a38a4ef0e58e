#include "term/terminal_kind.h"

#include <initializer_list>
#include <string_view>

#include "term/sequences.h"

namespace vorn::term {

namespace {

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view part : parts) out += part;
  return out;
}

// xterm and its kin: the alternate screen, mouse reports with motion in SGR
// form, bracketed paste.
std::string xtermStart() {
  return joined({seq::kAlternateScreenOn, seq::kMouseClicksOn, seq::kMouseDragsOn, seq::kMouseMotionOn,
                 seq::kSgrMouseOn, seq::kBracketedPasteOn});
}
// Kitty keyboard flags, modifyOtherKeys, the mode of left and right margins,
// then the device attributes.
std::string xtermQueries() {
  return joined(
      {seq::kAskKittyKeyboard, seq::kAskModifyOtherKeys, seq::kAskMarginsMode, seq::kAskDeviceAttributes});
}
// The full scroll region and no left and right margins first (a terminal
// without them ignores the mode); the main screen restores the cursor.
std::string xtermEnd() {
  return joined({seq::kFullScrollRegion, seq::kMarginsModeOff, seq::kBracketedPasteOff, seq::kSgrMouseOff,
                 seq::kMouseMotionOff, seq::kMouseDragsOff, seq::kMouseClicksOff, seq::kDefaultGraphics,
                 seq::kDefaultCursorShape, seq::kShowCursor, seq::kAlternateScreenOff});
}

// The Linux console has no alternate screen, no SGR mouse form and no
// bracketed paste; its mouse reports (through gpm) are the X11 ones.
std::string consoleEnd() {
  return joined({seq::kFullScrollRegion, seq::kMouseClicksOff, seq::kDefaultGraphics,
                 seq::kConsoleDefaultCursor, seq::kShowCursor});
}

}  // namespace

TerminalKind DetectTerminalKind(const char* term, bool utf8Locale) {
  TerminalKind kind;
  kind.linuxConsole = term != nullptr && std::string_view(term).starts_with("linux");
  kind.utf8 = utf8Locale;
  return kind;
}

TerminalModes ModesFor(const TerminalKind& kind) {
  TerminalModes modes;
  modes.start = kind.linuxConsole ? std::string(seq::kMouseClicksOn) : xtermStart();
  modes.queries = kind.linuxConsole ? std::string(seq::kAskDeviceAttributes) : xtermQueries();
  modes.end = kind.linuxConsole ? consoleEnd() : xtermEnd();
  // 7-bit text: G1 holds the line-drawing set, shifted in with SO; the end
  // shifts back to G0.
  if (!kind.utf8) {
    modes.start += seq::kLineDrawingIntoG1;
    modes.end = std::string(seq::kShiftToG0) + modes.end;
  }
  return modes;
}

std::string CursorShapeSequence(const TerminalKind& kind, bool block) {
  // The Linux console has its own cursor sizes (its software cursor sequence).
  if (kind.linuxConsole) return std::string(block ? seq::kConsoleBlockCursor : seq::kConsoleUnderlineCursor);
  return std::string(block ? seq::kBlockCursor : seq::kUnderlineCursor);
}

}  // namespace vorn::term
