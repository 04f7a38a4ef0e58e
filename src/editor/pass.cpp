// One engine pass: handle the key held, bring the screen up to date, read the
// next event, and run the block pre-processing on it.

#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "editor/engine.h"

namespace vorn::editor {

using namespace console;

namespace {

bool isSetUpAction(int action) {
  return action == kActionSetUp || action == kActionReflowSetUp || action == kActionParagraphSetUp;
}

}  // namespace

void Engine::runPasses() {
  for (;;) {
    placeCursor();
    if (!key().empty()) search.Note.Clear();  // a note stays until the next key
    const ChangeCause cause = changeCauseOf(key());
    if (handleKey()) {  // Escape in a modal run
      closeSequence();
      returnPath();
      return;
    }
    recordChange(cause);
    displayUpkeep();
    if (!key().empty() && markingActive()) updateHighlight();
    if (isSetUpAction(action())) {
      key().clear();
      action() = kActionPass;
      returnPath();
      return;
    }
    do {
      if (readEvent()) {
        handleMouse();
      } else {
        releaseMouse();
      }
      scrollByWheel();
    } while (action() == kActionModal && key().empty());
    preprocessBlock();
    recordChange(changeCauseOf(key()));  // the mouse's and the blocks' changes
    if (action() != kActionModal) {
      returnPath();
      return;
    }
  }
}

void Engine::placeCursor() {
  const EditState& s = st();
  LocateCursor(s.WinTop - s.TopLine + s.CurLine, s.WinLeft - s.LeftCol + s.CurCol);
  EnableCursor();
}

bool Engine::handleKey() {
  const std::string& k = key();
  if (k.size() == 1) {
    const auto code = static_cast<uint8_t>(k[0]);
    // After Ctrl-P even Escape is typed as a character.
    if (code == kKeyEscape && code < typing.LowestTypable && action() == kActionModal) return true;
    handleOneCharKey(code);
  } else if (const char32_t c = CharacterOfKey(k)) {
    handleCharacterKey(c);
  } else if (k.size() == 2) {
    const auto scan = static_cast<uint8_t>(k[1]);
    if (!handleCursorKey(scan)) handleEditingKey(scan);
  }
  return false;
}

bool Engine::readEvent() {
  EditState& s = st();
  key() = ReadKeyString();
  EventLoopRan = true;

  int count = 0;
  MousePresses(kLeftButton, mouse.LeftStatus, count, mouse.LeftPressX, mouse.LeftPressY);
  s.LeftPresses = toField(count);

  int rightStatus = 0, rightCount = 0, rightX = 0, rightY = 0;
  MousePresses(kRightButton, rightStatus, rightCount, rightX, rightY);
  if (rightCount != 0) {  // a right press always acts as Escape; a key read with it is lost
    s.LeftPresses = 0;
    mouse.LeftStatus = 0;
    key() = std::string(1, static_cast<char>(kKeyEscape));
  }
  mouse.WheelNotches += MouseWheel();
  return s.LeftPresses != 0 || mouse.LeftStatus != 0;
}

}  // namespace vorn::editor
