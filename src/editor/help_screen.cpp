// The four-page help screen behind F1.

#include "editor/engine.h"

namespace vorn::editor {

void Engine::showHelp() {}

}  // namespace vorn::editor
