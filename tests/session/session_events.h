#pragma once
// What a session fuzzer's run starts from (a text file, colour-scheme and
// setting files, switches) and the random events it gives: keys, the mouse on
// any part of the screen above the status line, pastes, Alt+digits, F2, the
// window's resize corners, colour-scheme files rewritten between.

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "session_platform.h"
#include "shell/shell_state.h"
#include "support/random_runs.h"

namespace vorn::session {

struct SessionStart {
  std::string fileName = "notes.txt";
  std::vector<std::string> lines;                          // the text as loaded
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  std::string commandTail;
};

// Characters a line is made of: letters and blanks mostly, with punctuation
// that word moves stop at, a tab, and CP437's upper half.
inline char RandomTextChar(RandomChoices& random) {
  static const char kCommon[] = "abcdefghijklmnopqrstuvwxyz     ABC.,;()-+\t";
  if (random.oneIn(20)) return static_cast<char>(random.between(0x80, 0xFE));
  return kCommon[random.below(static_cast<int>(sizeof kCommon - 1))];
}

inline std::string RandomLine(RandomChoices& random, int longest) {
  std::string line;
  for (int n = random.below(longest + 1); n > 0; --n) line += RandomTextChar(random);
  return line;
}

// A colour-scheme file: good entries, bad ones and noise.
inline std::string RandomSchemeFile(RandomChoices& random) {
  static const char* const kKeys[] = {"BACKGROUND_COLOR",    "WINDOW_COLOR",      "WINDOW_TEXT_COLOR",
                                      "WINDOW_CURSOR_COLOR", "TAGGED_ITEM_COLOR", "EDIT_FIELD_COLOR",
                                      "HELP_LINE_COLOR",     "INFO_WINDOW_COLOR", "COLOR_PALETTE"};
  std::string file;
  for (int n = random.below(8); n > 0; --n) {
    file += random.among(kKeys);
    file += " " + std::to_string(random.between(-2, 70));
    for (int k = random.below(16); k > 0; --k) file += "," + std::to_string(random.between(-1, 70));
    file += random.oneIn(4) ? "\n" : "\r\n";
  }
  return file;
}

inline SessionStart MakeStart(RandomChoices& random) {
  SessionStart start;
  const bool large = random.oneIn(3);
  const int lines = random.below(large ? 300 : 90);
  const bool unix = random.oneIn(4);
  std::string bytes;
  for (int i = 0; i < lines; ++i) {
    std::string line = RandomLine(random, random.oneIn(10) ? 200 : 60);
    if (i + 1 < lines && random.oneIn(8)) line.clear();
    bytes += line + (unix ? "\n" : "\r\n");
    start.lines.push_back(line);
  }
  while (!start.lines.empty() && start.lines.back().empty()) start.lines.pop_back();
  start.files.emplace_back(start.fileName, bytes);
  for (int scheme = 0; scheme < 10; ++scheme) {
    if (random.oneIn(2))
      start.files.emplace_back("KT" + std::to_string(scheme) + ".CFG", RandomSchemeFile(random));
  }
  if (random.oneIn(3)) start.files.emplace_back("K" + std::to_string(random.below(5)) + "R20.KBS", "");
  if (random.oneIn(3)) start.files.emplace_back("M008X016.MSS", "");
  start.commandTail = start.fileName;
  if (random.oneIn(2)) start.commandTail += random.oneIn(2) ? " /50" : " /43";
  if (large) start.commandTail += " /!";
  if (random.oneIn(3)) start.commandTail += " /W=" + std::to_string(random.between(10, 78));
  return start;
}

class EventMaker {
 public:
  EventMaker(RandomChoices& random, SessionPlatform& platform) : random_(random), platform_(platform) {}

  bool buttonHeld() const { return held_; }

  // With false, nothing but the mouse comes while a button is held; with
  // true, keys, F2, Alt+digits and boxes cross drags in progress too.
  bool eventsWhileHeld = true;

  // Gives one random event and says what it was.
  std::string next(const shell::ShellState& s) {
    if (held_ && !eventsWhileHeld) return mouse(s);
    const int roll = random_.below(100);
    if (roll < 30) return typeCharacter(RandomTextChar(random_));
    if (roll < 45) return moveKey();
    if (roll < 55) return editingKey();
    if (roll < 60) return markKey();
    if (roll < 64) return pasteText();
    if (roll < 78) return mouse(s);
    if (roll < 84) return wheel(s);
    if (roll < 88) return schemeKey(true);
    if (roll < 91) return rewriteScheme();
    if (roll < 94) return functionKey(2);
    if (roll < 96) return undoKey();
    if (roll < 98) return help();
    return escape();
  }

  std::string typeCharacter(char c) {
    const auto ch = static_cast<uint8_t>(c);
    platform_.key(ch, pc::ScanCodeOf(ch));
    idle();
    return "type " + std::to_string(ch);
  }

  std::string ctrlKey(char letter) {
    const auto ch = static_cast<uint8_t>(letter & 0x1F);
    platform_.key(ch, pc::ScanCodeOf(static_cast<uint8_t>(letter | 0x20)), kCtrl);
    platform_.shiftState({});  // Ctrl let go
    idle();
    return std::string("Ctrl+") + letter;
  }

  // Lets go of a held button where the pointer is.
  void releaseButtons(const shell::ShellState& s) {
    if (!held_) return;
    platform_.mouseRelease(heldButton_, random_.between(1, s.ScreenRows - 1), random_.between(1, 80));
    held_ = false;
    idle();
  }

  // Polls without an event, as the program makes after a key: the key is
  // taken, not left for a box that opens later.
  void idle() {
    for (int i = 0; i < kIdlePolls; ++i) platform_.advance(random_.oneIn(50) ? 10 : 0);
  }

 private:
  static constexpr int kIdlePolls = 8;
  static constexpr pc::ShiftState kShift{true, false, false}, kCtrl{false, true, false};

  std::string moveKey() {
    static const uint8_t kScans[] = {
        pc::kScanUp,       pc::kScanDown,    pc::kScanLeft,     pc::kScanRight,    pc::kScanHome,
        pc::kScanEnd,      pc::kScanPgUp,    pc::kScanPgDn,     pc::kScanCtrlLeft, pc::kScanCtrlRight,
        pc::kScanCtrlHome, pc::kScanCtrlEnd, pc::kScanCtrlPgUp, pc::kScanCtrlPgDn};
    const uint8_t scan = random_.among(kScans);
    platform_.extendedKey(scan);
    idle();
    return "move " + std::to_string(scan);
  }

  std::string editingKey() {
    switch (random_.below(9)) {
      case 0:
        return typeCharacter('\r');
      case 1:
        platform_.key(8, pc::kScanBackspace);
        idle();
        return "Backspace";
      case 2:
        platform_.extendedKey(pc::kScanDel);
        idle();
        return "Del";
      case 3:
        platform_.extendedKey(pc::kScanIns);
        idle();
        return "Ins";
      case 4:
        return ctrlKey('Y');
      case 5:
        return ctrlKey('N');
      case 6:
        ctrlKey('P');
        return "Ctrl+P then " + typeCharacter(static_cast<char>(random_.between(1, 255)));
      case 7:
        platform_.key(9, pc::kScanTab);
        idle();
        return "Tab";
      default:
        platform_.key(0, pc::kScanTab, kShift);
        platform_.shiftState({});
        idle();
        return "Shift+Tab";
    }
  }

  std::string markKey() {
    static const uint8_t kScans[] = {pc::kScanUp,   pc::kScanDown, pc::kScanLeft, pc::kScanRight,
                                     pc::kScanHome, pc::kScanEnd,  pc::kScanIns,  pc::kScanDel};
    const int steps = random_.between(1, 4);
    std::string what = "Shift+";
    for (int i = 0; i < steps; ++i) {
      const uint8_t scan = random_.among(kScans);
      platform_.extendedKey(scan, kShift);
      what += std::to_string(scan) + " ";
    }
    platform_.shiftState({});
    idle();
    return what;
  }

  std::string pasteText() {
    std::string text;
    for (int n = random_.between(1, random_.oneIn(10) ? 600 : 40); n > 0; --n)
      text += random_.oneIn(12) ? '\r' : RandomTextChar(random_);
    platform_.paste(text);
    idle();
    return "paste of " + std::to_string(text.size());
  }

  // A press, a click, a drag with the button held (a key now and then in
  // between), or a release, anywhere above the status line.
  std::string mouse(const shell::ShellState& s) {
    const int row = random_.between(1, s.ScreenRows - 1);
    const int col = random_.between(1, 80);
    std::string what;
    if (held_) {
      const int moves = random_.between(0, 6);
      for (int i = 0; i < moves; ++i) {
        platform_.mouseMove(random_.between(1, s.ScreenRows - 1), random_.between(1, 80));
        platform_.advance(0);
      }
      what = "drag " + std::to_string(moves) + " moves";
      if (random_.oneIn(3)) {
        platform_.mouseRelease(heldButton_, row, col);
        held_ = false;
        what += ", release";
      }
    } else {
      heldButton_ = random_.oneIn(15) ? 1 + random_.below(2) : 0;
      platform_.shiftState({});  // a terminal's mouse report brings its own modifiers, none here
      platform_.mousePress(heldButton_, row, col);
      held_ = true;
      what = "press " + std::to_string(heldButton_);
      if (random_.oneIn(2)) {
        platform_.advance(0);
        platform_.mouseRelease(heldButton_, row, col);
        held_ = false;
        what = "click " + std::to_string(heldButton_);
      }
    }
    idle();
    return what + " at " + std::to_string(row) + "," + std::to_string(col);
  }

  std::string wheel(const shell::ShellState& s) {
    const int notches = random_.oneIn(2) ? -random_.between(1, 3) : random_.between(1, 3);
    platform_.shiftState({});
    platform_.mouseWheel(notches, random_.between(1, s.ScreenRows - 1), random_.between(1, 80));
    idle();
    return "wheel " + std::to_string(notches);
  }

  std::string schemeKey(bool anyDigit) {
    const int digit = anyDigit ? random_.below(10) : scheme_;
    platform_.extendedKey(digit == 0 ? pc::kScanAlt0 : static_cast<uint8_t>(pc::kScanAlt1 + digit - 1));
    idle();
    return "Alt+" + std::to_string(digit);
  }

  std::string rewriteScheme() {
    scheme_ = random_.below(10);
    std::ofstream("KT" + std::to_string(scheme_) + ".CFG", std::ios::binary) << RandomSchemeFile(random_);
    return "scheme file rewritten, " + schemeKey(false);
  }

  std::string functionKey(int number) {
    platform_.extendedKey(static_cast<uint8_t>(pc::kScanF1 + number - 1));
    idle();
    return "F" + std::to_string(number);
  }

  // The help, paged now and then, and closed.
  std::string help() {
    functionKey(1);
    for (int n = random_.below(3); n > 0; --n) {
      platform_.extendedKey(random_.oneIn(2) ? pc::kScanPgDn : pc::kScanUp);
      idle();
    }
    escape();
    return "F1, Escape";
  }

  std::string undoKey() { return random_.oneIn(3) ? ctrlKey('R') : ctrlKey('Z'); }

  // Escape asks whether to leave; the question gets Escape too.
  std::string escape() {
    platform_.key(kEscapeKey, pc::kScanEscape);
    idle();
    return "Escape";
  }

  RandomChoices& random_;
  SessionPlatform& platform_;
  bool held_ = false;
  int heldButton_ = 0;
  int scheme_ = 0;
};

}  // namespace vorn::session
