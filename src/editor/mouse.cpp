// The left button in the window: cursor placement, dragging, scroll bars,
// window resize and move, and the margin icon.

#include "editor/engine.h"

namespace vorn::editor {

// Step 7 of the pass: a new left press, or a button held down.
void Engine::handleMouse() {}

// No button is down: ends a press that was active.
void Engine::releaseMouse() {}

}  // namespace vorn::editor
