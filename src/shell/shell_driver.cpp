#include "shell/shell_driver.h"

#include "console/console_state.h"
#include "files/file_prompt.h"

namespace vorn::shell {

void RunShell(Shell& shell) {
  ShellState& s = shell.s;
  console::Machine().platform->setEmergencySave([&shell] { shell.EmergencySave(); });
  files::NextStep next = s.FileName.empty() ? files::FileNamePrompt(s, false) : files::OpenNamedFile(s);
  for (;;) {
    if (next == files::NextStep::EndProgram) shell.EndProgram();
    s.FileLoaded = -1;
    shell.RedrawScreen();
    shell.EditingLoop();
    next = files::FileNamePrompt(s, true);
  }
}

}  // namespace vorn::shell
