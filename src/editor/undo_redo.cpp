// Undo and redo: Ctrl-Z and Ctrl-R, and the recording of what each pass
// changed in the text into the history.

#include <algorithm>

#include "console/console_state.h"
#include "console/error_beep.h"
#include "console/keyboard_mouse.h"
#include "editor/engine.h"

namespace vorn::editor {

namespace {

constexpr int64_t kReserveBytes = 1280;  // string space the editor keeps free

}  // namespace

TextView Engine::currentView() const {
  const EditState& s = *st_;
  return {s.CurLine, s.CurCol, s.TopLine, s.LeftCol, s.RightMargin};
}

ChangeCause Engine::changeCauseOf(const std::string& k) const {
  if (mouse.PressActive && (k.empty() || k == KeyMouseMoved)) return ChangeCause::MouseHeld;
  if (k.empty()) return ChangeCause::NoKey;
  const bool typed = (k.size() == 1 && static_cast<uint8_t>(k[0]) >= typing.LowestTypable) ||
                     console::CharacterOfKey(k) != 0;
  return typed ? ChangeCause::TypedCharacter : ChangeCause::OtherKey;
}

void Engine::recordChange(ChangeCause cause) {
  if (undo.Record(text(), currentView(), cause)) undo.KeepWithin(historyByteLimit());
}

void Engine::forgetHistory() { undo.Forget(text(), currentView()); }

// At most 4 MB, and never more than the machine can still give beyond the reserve.
size_t Engine::historyByteLimit() const {
  const pc::MemoryMeasures memory = console::Machine().platform->memory();
  const int64_t room = std::min(memory.freeStringSpace, memory.largestFreeBlock) - kReserveBytes;
  return static_cast<size_t>(std::clamp<int64_t>(room, 0, static_cast<int64_t>(UndoHistory::kMaxBytes)));
}

void Engine::undoChange() {
  recordChange(ChangeCause::OtherKey);  // a change made outside the engine since the last pass
  const TextChange* change = undo.Undo(text());
  if (change == nullptr) {
    console::ErrorBeep();
    return;
  }
  showChangedText(change->ViewBefore);
}

void Engine::redoChange() {
  recordChange(ChangeCause::OtherKey);
  const TextChange* change = undo.Redo(text());
  if (change == nullptr) {
    console::ErrorBeep();
    return;
  }
  showChangedText(change->ViewAfter);
}

void Engine::showChangedText(const TextView& view) {
  EditState& s = st();
  s.CurLine = view.CurLine;
  s.CurCol = view.CurCol;
  s.TopLine = view.TopLine;
  s.LeftCol = view.LeftCol;
  // The margin a drag of its icon moved goes back with the text it wrapped; word wrap
  // itself is the caller's to switch on or off.
  if (view.RightMargin != s.RightMargin && view.RightMargin != 0 && s.RightMargin != 0) {
    s.RightMargin = view.RightMargin;
    makeMarkedRuler();
    frame.ShownLeftCol = 0;  // the upkeep shows the ruler again
  }
  recountLines();
  // The window may have changed its size since.
  bringCursorIntoView();
  frame.RedrawText = true;
  s.Modified = -1;
}

}  // namespace vorn::editor
