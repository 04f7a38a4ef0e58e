// Dispatch of the editing keys, the insert/overwrite toggle and the low-memory
// check that follows every one-character key.

#include "console/console_state.h"
#include "console/error_beep.h"
#include "console/keyboard_mouse.h"
#include "editor/engine.h"

namespace vorn::editor {

namespace {

constexpr uint8_t kCtrlE = 5;
constexpr uint8_t kCtrlF = 6;
constexpr uint8_t kCtrlG = 7;
constexpr uint8_t kCtrlK = 11;
constexpr uint8_t kCtrlL = 12;
constexpr uint8_t kCtrlN = 14;
constexpr uint8_t kCtrlP = 16;
constexpr uint8_t kCtrlR = 18;
constexpr uint8_t kCtrlY = 25;
constexpr uint8_t kCtrlZ = 26;

constexpr uint8_t kScanShiftTab = pc::kScanTab;  // Tab's scan code with no character

constexpr int64_t kReserveBytes = 1280;  // string space the editor keeps free

}  // namespace

// A typed character that CP437 lacks goes into a text that takes any, else beeps.
void Engine::handleCharacterKey(char32_t character) {
  if (canEdit()) {
    if (typing.AnyCharacter) {
      typeCharacter(character);
    } else {
      console::RefuseCharacter();
    }
  }
  typing.LowestTypable = kLowestTypableDefault;
}

void Engine::handleOneCharKey(uint8_t code) {
  const bool onLine = canEdit();
  // The typing test comes first, so after Ctrl-P any key is typed as it is.
  // A pasted Tab is the tab character that was copied.
  if (code >= typing.LowestTypable || (code == console::kKeyTab && console::KeyPasted() != 0)) {
    if (onLine && code > typing.HighestTypable) {
      console::ErrorBeep();
    } else if (onLine) {
      typeChar(code);
    }
    // Ctrl-P lasts for one key, typed or refused.
    typing.LowestTypable = kLowestTypableDefault;
  } else if (code == kCtrlP) {
    typing.LowestTypable = 0;
  } else if (code == kCtrlZ) {
    undoChange();
  } else if (code == kCtrlR) {
    redoChange();
  } else if (onLine) {
    switch (code) {
      case console::kKeyBackspace:
        backspaceKey();
        break;
      case console::kKeyEnter:
        enterKey();
        break;
      case console::kKeyTab:
        tabKey();
        break;
      case kCtrlY:
        deleteLine();
        break;
      case kCtrlN:
        insertLine();
        break;
      case kCtrlF:
        findKey();
        break;
      case kCtrlL:
        findAgain(true);
        break;
      case kCtrlK:
        findAgain(false);
        break;
      case kCtrlG:
        goToLineKey();
        break;
      case kCtrlE:
        replaceKey();
        break;
      default:
        break;  // Escape is the pass's; other control codes do nothing
    }
  }
  if (onLine) recountLines();
  checkLowMemory();
}

bool Engine::handleEditingKey(uint8_t scan) {
  const bool onLine = canEdit();
  switch (scan) {
    case pc::kScanIns:
      typing.Mode = -typing.Mode;
      setCursorShape();
      return true;
    case pc::kScanDel:
      if (onLine) {
        deleteKey();
        recountLines();
      }
      return true;
    case kScanShiftTab:
      if (onLine) {
        shiftTabKey();
        recountLines();
      }
      return true;
    default:
      return false;
  }
}

// The handlers index the cursor line and column and divide by the tab width and
// the window width; a record that the caller left outside those ranges is not edited.
bool Engine::canEdit() {
  const EditState& s = st();
  return s.CurLine >= 1 && s.CurLine <= text().capacity() && s.CurCol >= 1 && s.TabWidth >= 1 &&
         s.WinCols >= 1;
}

void Engine::checkLowMemory() {
  pc::Platform& platform = *console::Machine().platform;
  if (platform.memory().freeStringSpace >= kReserveBytes) return;
  // Measured again after the string space has been compacted.
  if (platform.memory().freeStringSpace >= kReserveBytes) return;
  console::ErrorBeep();
  st().ErrorCode = kLowMemoryError;
}

}  // namespace vorn::editor
