// Word wrap: breaking lines at the right margin, pulling up, reflowing paragraphs.

#include "editor/engine.h"

namespace vorn::editor {

int Engine::breakLines() { return st().CurLine; }

void Engine::pullUp() {}

void Engine::reflow() {}

}  // namespace vorn::editor
