#pragma once
// The editing loop: the screen around the engine's window, the shell's keys,
// the exit questions and the end sequence.

#include <string>
#include <string_view>

#include "editor/engine.h"
#include "files/color_scheme.h"
#include "shell/shell_state.h"

namespace vorn::shell {

// Where the window goes: its frame's top-left corner, its text rows and columns.
struct WindowPlace {
  int top = 0, left = 0, rows = 0, cols = 0;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// The shell's run-wide objects: its state, the colour scheme and the engine.
class Shell {
 public:
  ShellState s;
  files::ColorScheme scheme;
  editor::Engine engine;

  // Runs the loop until F3 leaves it for the file-name prompt (the other ways out end the program).
  void EditingLoop();

  // Takes the display's size and draws the screen with the window in its
  // default place.
  void RedrawScreen();
  // After the display changed size: the screen takes the new size, the
  // window keeps its place and size where they fit, else shrinks to fit (a
  // window at the default place takes the new screen's default).
  void FollowDisplaySize();
  void DrawStatusLine();
  void ToggleScreenRows();
  int ConfirmBox(std::string_view caption);
  // Saves the text under FileName; a failure is reported on the last row, and
  // a file changed on disk is saved over only after a yes. True on success.
  bool SaveText();
  // The exit questions; returns only when a save failed and editing goes on.
  void ExitSequence();
  int AskSaveAsName();
  [[noreturn]] void EndProgram();
  // Ctrl+Escape: ends with no question and no save; a changed text is first
  // written to its emergency copy, and stderr says where it went.
  [[noreturn]] void EndProgramAtOnce();

  // Writes a changed text beside its file (NAME.save, NAME.save.1, ...) or in
  // the home directory, when the terminal goes away, the program is told to
  // end or it crashes; only async-signal-safe calls. Returns the line for
  // stderr, or nullptr when there was nothing to save.
  const char* EmergencySave() const;

 private:
  // The editing loop's keys: Alt+digit picks a colour scheme; Escape asks
  // whether to leave (Ctrl+Escape leaves at once); F3 may leave for the
  // file-name prompt once a changed text is saved or given up.
  void switchSchemeOnAltDigit();
  void askToLeave();
  bool mayLeaveForThePrompt();
  void reportSaveFailure(int errorNumber);
  // After a save: a text grown past the load limits it was opened with says,
  // on the last row, which switch opens it next time.
  void noteLimitsPassed();
  // Sets the screen to the display's size (or F2's rows on a terminal of 25
  // rows or fewer); false when it already has it.
  bool takeDisplaySize();
  int displayRows() const;
  // F2 is offered: the adapter has a taller mode, or the terminal more rows than 25.
  bool rowsSwitchOffered() const;
  WindowPlace defaultPlace() const;
  WindowPlace currentPlace() const;
  void drawScreen(const WindowPlace& window);
  bool displayRows_ = false;    // the screen has the rows of a terminal taller than 25
  bool shortScreen_ = false;    // F2 chose 25 rows on a terminal taller than that
  int statusShownColumns_ = 0;  // the display's columns the status line was laid out for
  // The open text belongs to FileName from now on; its emergency copy goes beside that file.
  void noteTextFile();
  // Asks on the last row whether to save over a file that another program
  // changed since it was loaded or saved; true when the save may go on.
  bool confirmChangedFile(const std::string& name);
  // The name the open text belongs to: FileName as it was when editing began
  // or at the last successful save, not a name typed at a prompt since.
  std::string textFileName_;
  // The height F2 switches to, shown after "F2=".
  int otherScreenRows() const;
};

}  // namespace vorn::shell
