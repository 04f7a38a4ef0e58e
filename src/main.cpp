#include <cstdio>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "shell/program.h"
#include "term/terminal_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto status = vorn::shell::HandleInfoSwitches(args, stdout)) return *status;
  static vorn::term::TerminalPlatform platform;
  std::string error;
  if (!platform.start(error)) {
    std::fprintf(stderr, "vorn: %s\n", error.c_str());
    return 1;
  }
  vorn::console::BindMachine(platform.machine);
  vorn::shell::RunProgram(args);
}

// Stand-ins until the shell's entry points land: no switches, and a screen
// that waits for Escape.
namespace vorn::shell {

std::optional<int> HandleInfoSwitches(const std::vector<std::string>&, std::FILE*) { return std::nullopt; }

void RunProgram(const std::vector<std::string>&) {
  pc::Machine& m = console::Machine();
  const std::string title = "Vorn";
  for (size_t i = 0; i < title.size(); ++i)
    m.video.at(1, static_cast<int>(i) + 1).ch = static_cast<uint8_t>(title[i]);
  while (true) {
    m.platform->waitForKey(m);
    const pc::BiosKey key = m.keyboard.keys.front();
    m.keyboard.keys.pop_front();
    if (key.ch == 27) m.platform->endProgram(m, 0);
  }
}

}  // namespace vorn::shell
