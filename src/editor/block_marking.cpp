// Block marking with Shift and the mouse, and the capture into the paste buffer.

#include "editor/engine.h"

namespace vorn::editor {

// Step 4 of the pass: the marking highlight follows the cursor.
void Engine::updateHighlight() {}

// Step 9 of the pass: Shift-movement marking, capture, Ctrl-Y, paste and Escape.
void Engine::preprocessBlock() {}

void Engine::releasePasteBuffer() {}

}  // namespace vorn::editor
