// Typing, Backspace, Enter, Tab, line deletion and insertion, Ins, Del, Shift-Tab.

#include "editor/engine.h"

namespace vorn::editor {

void Engine::handleOneCharKey(uint8_t) {}

bool Engine::handleEditingKey(uint8_t) { return false; }

}  // namespace vorn::editor
