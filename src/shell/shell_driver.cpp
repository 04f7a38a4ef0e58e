/*
 * Alternates between choosing a file and editing it: each choice either ends the program or leads
 * to a redrawn screen and the editing loop, whose return brings the prompt back.
 */
#include "shell/shell_driver.h"

#include "console/console_state.h"
#include "files/file_prompt.h"

namespace vorn::shell {
namespace {

const Shell* gRunning = nullptr;  // the shell whose text an emergency saves

const char* saveRunningText() { return gRunning != nullptr ? gRunning->EmergencySave() : nullptr; }

}  // namespace

void RunShell(Shell& shell) {
  ShellState& s = shell.s;
  gRunning = &shell;
  // The callback takes no argument, so gRunning is set before it is registered.
  console::Machine().platform->setEmergencySave(saveRunningText);
  files::NextStep next = s.FileName.empty() ? files::FileNamePrompt(s, s.Edit, s.ScreenRows, false)
                                            : files::OpenNamedFile(s, s.Edit, s.ScreenRows);
  for (;;) {
    if (next == files::NextStep::EndProgram) shell.EndProgram();
    s.FileLoaded = -1;
    shell.RedrawScreen();
    shell.EditingLoop();
    next = files::FileNamePrompt(s, s.Edit, s.ScreenRows, true);
  }
}

}  // namespace vorn::shell
