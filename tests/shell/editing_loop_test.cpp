#include "shell/editing_loop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "console/dos_host.h"
#include "console/keyboard_mouse.h"
#include "files/temp_dir_fixture.h"
#include "pc/cp437.h"
#include "pc/keyboard.h"
#include "shell/command_tail.h"
#include "shell/shell_driver.h"
#include "shell/start_up.h"
#include "support/replaced_call.h"

namespace vorn::shell {
namespace {

constexpr uint8_t kEscape = 27, kEnter = 13;
constexpr uint8_t kScanF2 = 60, kScanF3 = 61, kScanF9 = 67, kScanF10 = 68;
constexpr uint8_t kScanAlt3 = pc::kScanAlt1 + 2;
const std::string kStatus25 =
    "ESC=Exit \xB1 F1=Hlp \xB1 F2=50 \xB1 F3=Load \xB1 F9=Save \xB1 F10=Save/Exit \xB1 NOTES.TXT";

class EditingLoopTest : public files::TempDirFixture {
 protected:
  void SetUp() override {
    TempDirFixture::SetUp();
    shell.s.MaxRows = 50;
    shell.s.FileName = "notes.txt";
    writeFile("notes.txt", kOriginal);
  }
  // Each key is followed by events without a key for the polls that come after
  // the engine's read (its button queries, the shell's Ctrl test), so that no
  // key is taken early and then dropped as type-ahead by a box.
  void idle() {
    for (int i = 0; i < kPollsAfterRead; ++i) headless.advance(0);
  }
  void key(uint8_t scan) {
    headless.extendedKey(scan);
    idle();
  }
  void ch(uint8_t c) {
    headless.key(c, pc::ScanCodeOf(c));
    idle();
  }
  void escape() { ch(kEscape); }
  void keys(const std::string& text) {
    for (char k : text) {
      if (k == 'E') {
        escape();
      } else {
        ch(static_cast<uint8_t>(k));
      }
    }
  }
  void ctrlEscape() {
    headless.key(kEscape, pc::kScanEscape, pc::ShiftState{false, true, false});
    headless.shiftState(pc::ShiftState{false, true, false});
    headless.shiftState(pc::ShiftState{false, true, false});
    headless.shiftState(pc::ShiftState{false, true, false});
  }
  // Runs the shell from the open of FileName until the program ends.
  void run(bool changed = false) {
    shell.s.Edit.Modified = changed ? -1 : 0;
    EXPECT_THROW(RunShell(shell), pc::ProgramEnded);
  }
  std::string row(int r) { return headless.machine.video.text(r); }

  // Saving normalises the missing line end, so a save shows in the file.
  static inline const std::string kOriginal = "first\r\nlast";
  static inline const std::string kSaved = "first\r\nlast\r\n";
  static constexpr int kPollsAfterRead = 3;
  Shell shell;
};

TEST_F(EditingLoopTest, ScreenLayout) {
  shell.s.FileName = "C:\\TEXT\\NOTES.TXT";
  shell.s.Text = editor::TextLines(100);
  shell.RedrawScreen();
  EXPECT_EQ(row(1).substr(2, 34), "\xFE Vorn - The Pell Trevasc Editor \xFE");
  EXPECT_EQ(row(1).substr(0, 2), "kt");
  EXPECT_EQ(row(2).substr(0, 3), " kt") << "the pattern moves one column on each row";
  EXPECT_EQ(row(3).substr(0, 3), "t k");
  EXPECT_EQ(row(25), kStatus25 + std::string(79 - kStatus25.size(), ' ') + "\xB1");
  EXPECT_EQ(headless.machine.video.at(25, 1).attr, 0x8F);
  EXPECT_EQ(headless.machine.video.at(2, 1).attr, 0x83);
  EXPECT_EQ(shell.s.Edit.WinRows, 18);
  EXPECT_EQ(shell.s.Edit.WinCols, 72);
  EXPECT_EQ(shell.s.Edit.TextColor, 0x8B);
  EXPECT_EQ(shell.s.EngineAction, 3) << "the engine was set up";
}

// Only CGA, EGA colour and VGA colour show the scheme's text colour; every
// other adapter, the monochrome ones among them, gets plain light grey text,
// while the frame keeps the scheme's colour (its top-right corner here).
TEST_F(EditingLoopTest, SchemeTextColourOnlyOnColourAdapters) {
  writeFile("kt2.cfg", "WINDOW_TEXT_COLOR 14,1\r\nWINDOW_COLOR 4,2\r\n");
  struct Case {
    int adapter;
    int textAttr;
  };
  const Case cases[] = {{3, 0x1E}, {5, 0x1E}, {7, 0x1E}, {1, 7},  {2, 7}, {4, 7},
                        {6, 7},    {8, 7},    {9, 7},    {10, 7}, {11, 7}};
  for (const Case& c : cases) {
    headless.machine.adapter.code = c.adapter;
    console::BindMachine(headless.machine);
    shell.s.Text = editor::TextLines(100);
    *shell.s.Text.element(1) = "abc";
    shell.RedrawScreen();
    const editor::EditState& e = shell.s.Edit;
    EXPECT_EQ(e.TextColor, c.textAttr) << "adapter " << c.adapter;
    EXPECT_EQ(headless.machine.video.at(e.WinTop, e.WinLeft).ch, 'a') << "adapter " << c.adapter;
    EXPECT_EQ(headless.machine.video.at(e.WinTop, e.WinLeft).attr, c.textAttr) << "adapter " << c.adapter;
    EXPECT_EQ(headless.machine.video.at(e.WinTop - 1, e.WinLeft + e.WinCols).attr, 0x24)
        << "adapter " << c.adapter;
  }
}

TEST_F(EditingLoopTest, NoF2EntryWithoutALargerHeight) {
  shell.s.MaxRows = 25;
  shell.s.Text = editor::TextLines(100);
  shell.RedrawScreen();
  EXPECT_EQ(row(25).substr(0, 65),
            "ESC=Exit \xB1 F1=Hlp \xB1 F3=Load \xB1 F9=Save \xB1 F10=Save/Exit \xB1 notes.txt");
}

TEST_F(EditingLoopTest, ExitKeys) {
  struct Case {
    const char* name;
    bool changed;
    std::string keys;  // characters; '!' stands for Ctrl+Escape, 'E' for Escape, 'S' for F9, 'L' for F3
    std::string file;
  };
  const Case cases[] = {
      {"Ctrl+Escape ends at once with changes", true, "!", kOriginal},
      {"Escape, N goes on", true, "En!", kOriginal},
      {"Escape, Y, unchanged: no question", false, "Ey", kOriginal},
      {"Escape, Y, N: no save", true, "Eyn", kOriginal},
      {"Escape, Y, Y, Enter saves", true, "Eyy\r", kSaved},
      {"another answer beeps and asks again", true, "Eyxn", kOriginal},
      {"Y then Escape in the name asks again", true, "EyyEn", kOriginal},
      {"box ignores other keys", true, "Eqy n", kOriginal},
      {"a save does not make the text unchanged", true, "SEyn", kSaved},
      {"nor does opening another file", true, "Lnb.txt\rEyn", kOriginal},
  };
  for (const Case& c : cases) {
    writeFile("notes.txt", kOriginal);
    shell = Shell{};
    SetUp();
    writeFile("b.txt", "bee\r\n");
    SCOPED_TRACE(c.name);
    for (char k : c.keys) {
      if (k == '!') {
        ctrlEscape();
      } else if (k == 'S') {
        // Only the engine's two button queries follow F9: no Ctrl test, so one idle event fewer.
        headless.extendedKey(kScanF9);
        headless.advance(0);
        headless.advance(0);
      } else if (k == 'L') {
        key(kScanF3);
      } else {
        keys(std::string(1, k));
      }
    }
    run(c.changed);
    EXPECT_EQ(readFile("notes.txt"), c.file) << c.name;
    EXPECT_LE(headless.pending(), static_cast<size_t>(kPollsAfterRead)) << c.name << ": every key was used";
  }
}

// Ctrl+Escape never asks and never touches the file; a changed text is kept
// in its emergency copy, and the end's note for stderr says where.
TEST_F(EditingLoopTest, CtrlEscapeKeepsAChangedTextInItsEmergencyCopy) {
  struct Case {
    const char* name;
    bool changed;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"changed", true, {"notes.txt", "notes.txt.save"}},
      {"unchanged", false, {"notes.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell = Shell{};
    headless.exitNote.clear();
    for (const std::string& name : entries()) std::filesystem::remove(dir / name);
    SetUp();
    if (c.changed) ch('x');
    ctrlEscape();
    run(c.changed);
    EXPECT_EQ(entries(), c.files);
    EXPECT_EQ(readFile("notes.txt"), kOriginal);
    if (c.changed) {
      EXPECT_EQ(readFile("notes.txt.save"), "xfirst\r\nlast\r\n");
      EXPECT_NE(headless.exitNote.find("saved in notes.txt.save"), std::string::npos) << headless.exitNote;
    } else {
      EXPECT_EQ(headless.exitNote, "");
    }
  }
}

TEST_F(EditingLoopTest, ExitQuestionsLayout) {
  escape();
  EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
  EXPECT_EQ(row(9).substr(33, 12),
            "\xB3"
            "EXIT (Y/N)\xB3");
  EXPECT_EQ(headless.machine.video.at(9, 35).attr, 0xB0);

  shell = Shell{};
  SetUp();
  shell.s.Edit.Modified = -1;
  keys("Eyy");
  EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
  EXPECT_EQ(row(1).substr(0, 20), "Save as: notes.txt  ");
}

TEST_F(EditingLoopTest, SaveAsWritesUnderTheTypedName) {
  keys("Eyy");
  key(pc::kScanAltC);
  keys("other.txt\r");
  run(true);
  EXPECT_EQ(readFile("other.txt"), kSaved);
  EXPECT_EQ(readFile("notes.txt"), kOriginal);
}

// A text grown past the load limits it was opened with is saved, and the
// last row says which switch opens it next time.
TEST_F(EditingLoopTest, ASaveBeyondTheLoadLimitsSaysHowToOpenItAgain) {
  struct Case {
    const char* name;
    int byteLimit;
    std::string note;  // "" for none
  };
  const Case cases[] = {
      {"within the limits", 7400, ""},
      {"past the classic limits", 14,
       "Saved past the load limits; open it with /! next time.  Press any key..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("notes.txt", kOriginal);
    shell = Shell{};
    SetUp();
    shell.s.ByteLimit = c.byteLimit;
    keys("xxxx");
    key(kScanF9);
    if (c.note.empty()) escape();  // the exit box waits; a note waits for its key
    EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
    EXPECT_EQ(readFile("notes.txt"), "xxxx" + kSaved);
    if (c.note.empty()) {
      EXPECT_EQ(row(25).find("Saved"), std::string::npos) << row(25);
    } else {
      EXPECT_EQ(row(25).substr(0, c.note.size()), c.note);
    }
  }
}

TEST_F(EditingLoopTest, FunctionKeys) {
  key(kScanF9);
  ctrlEscape();
  run(true);
  EXPECT_EQ(readFile("notes.txt"), kSaved) << "F9 saves";

  writeFile("notes.txt", kOriginal);
  shell = Shell{};
  SetUp();
  key(kScanF10);
  run(false);
  EXPECT_EQ(readFile("notes.txt"), kSaved) << "F10 saves and ends";
}

TEST_F(EditingLoopTest, F3AsksAboutAChangedText) {
  key(kScanF3);
  escape();  // in the SAVE box: editing goes on
  ctrlEscape();
  run(true);
  EXPECT_EQ(readFile("notes.txt"), kOriginal);

  shell = Shell{};
  SetUp();
  writeFile("b.txt", "bee\r\n");
  key(kScanF3);
  ch('y');  // save, then the prompt
  keys("b.txt\r");
  ctrlEscape();
  run(true);
  EXPECT_EQ(readFile("notes.txt"), kSaved);
  EXPECT_EQ(shell.s.FileName, "b.txt");
  EXPECT_EQ(shell.s.Text[1], "bee");
}

TEST_F(EditingLoopTest, EscapeAtThePromptAfterF3ReturnsToTheText) {
  key(kScanF3);
  keys("nothere.txt\r");
  ch('n');      // not created: back to the prompt
  ch(kEscape);  // at the prompt
  ctrlEscape();
  run(false);
  EXPECT_EQ(shell.s.FileName, "notes.txt");
  EXPECT_EQ(shell.s.Text[1], "first");
}

TEST_F(EditingLoopTest, F2SwitchesTheHeight) {
  key(kScanF2);
  escape();  // the exit box waits for a key the script does not hold
  EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
  EXPECT_EQ(shell.s.ScreenRows, 50);
  EXPECT_EQ(headless.machine.video.rows, 50);
  EXPECT_EQ(row(50).substr(0, 27), "ESC=Exit \xB1 F1=Hlp \xB1 F2=25 \xB1");
  EXPECT_EQ(shell.s.Edit.WinRows, 43);
  EXPECT_EQ(shell.s.Edit.CursorEndLine, 7);

  shell.s.EngineKey.clear();  // the box was left waiting
  key(kScanF2);
  ctrlEscape();
  EXPECT_THROW(shell.EditingLoop(), pc::ProgramEnded);
  EXPECT_EQ(headless.machine.video.rows, 25);
}

// A display larger than 80 x 25: the screen takes its size and the window the
// default's margins; after a size change a moved window keeps its place and
// size where they fit, else shrinks, and one at the default's place takes the
// new screen's default.
TEST_F(EditingLoopTest, TheScreenFollowsTheDisplaysSize) {
  struct Place {
    int top, left, rows, cols;
  };
  const auto placeOf = [&] {
    const editor::EditState& e = shell.s.Edit;
    return Place{e.WinTop, e.WinLeft, e.WinRows, e.WinCols};
  };
  const auto expectPlace = [&](Place want, const char* what) {
    const Place got = placeOf();
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.rows, want.rows) << what;
    EXPECT_EQ(got.cols, want.cols) << what;
    const editor::EditState& e = shell.s.Edit;
    EXPECT_GE(e.CurLine, e.TopLine) << what << ": the cursor in the view";
    EXPECT_LT(e.CurLine, e.TopLine + e.WinRows) << what << ": the cursor in the view";
    EXPECT_LE(e.WinLeft + e.WinCols, shell.s.ScreenColumns) << what << ": the frame on the screen";
    EXPECT_LE(e.WinTop + e.WinRows, shell.s.ScreenRows - 1) << what << ": the frame above the status line";
  };
  shell.s.Text = editor::TextLines(100);
  for (int i = 1; i <= 100; ++i) *shell.s.Text.element(i) = "line " + std::to_string(i);
  headless.machine.video.display = {60, 200};
  shell.RedrawScreen();
  EXPECT_EQ(headless.machine.video.rows, 60);
  EXPECT_EQ(headless.machine.video.columns, 200);
  expectPlace({4, 6, 53, 192}, "the default's margins");
  EXPECT_EQ(row(60).substr(0, 27), "ESC=Exit \xB1 F1=Hlp \xB1 F2=25 \xB1");
  EXPECT_EQ(headless.machine.video.at(60, 200).ch, 0xB1) << "the status line's end in the last column";
  EXPECT_EQ(row(4).substr(5, 6), "line 1");

  shell.s.Edit.WinTop = 30;  // as a mouse drag leaves it
  shell.s.Edit.WinLeft = 100;
  shell.s.Edit.WinRows = 20;
  shell.s.Edit.WinCols = 80;
  shell.s.Edit.CurLine = 40;
  shell.s.Edit.TopLine = 35;
  headless.machine.video.display = {60, 200};
  shell.FollowDisplaySize();
  expectPlace({30, 100, 20, 80}, "the same size: nothing changes");
  headless.machine.video.display = {55, 190};
  shell.FollowDisplaySize();
  expectPlace({30, 100, 20, 80}, "still fits: kept");
  headless.machine.video.display = {40, 150};
  shell.FollowDisplaySize();
  expectPlace({30, 100, 9, 50}, "shrunk to fit where it stands");
  headless.machine.video.display = {24, 80};
  shell.FollowDisplaySize();
  EXPECT_EQ(headless.machine.video.rows, 25);
  EXPECT_EQ(headless.machine.video.columns, 80);
  expectPlace({21, 69, 3, 11}, "the smallest window, moved onto the screen");
  EXPECT_EQ(row(25),
            "ESC=Exit \xB1 F1=Hlp \xB1 F2=50 \xB1 F3=Load \xB1 F9=Save \xB1 F10=Save/Exit \xB1 notes.txt" +
                std::string(79 - kStatus25.size(), ' ') + "\xB1");

  shell.RedrawScreen();
  expectPlace({4, 6, 18, 72}, "today's window");
  headless.machine.video.display = {40, 120};
  shell.FollowDisplaySize();
  expectPlace({4, 6, 33, 112}, "the default's margins on the new screen");
}

// A screen that start-up gave a tall terminal's rows is the terminal's, as one
// the loop took later: a terminal shrunk below 25 rows gets 25 again, not the
// larger height F2 offers there, whether it shrank while the text was shown
// or at the file-name prompt before it.
TEST_F(EditingLoopTest, AScreenStartedTallReturnsTo25RowsOnAShortTerminal) {
  for (const bool atThePrompt : {false, true}) {
    SCOPED_TRACE(atThePrompt ? "shrunk at the prompt" : "shrunk while editing");
    shell = Shell{};
    SetUp();
    headless.machine.video.display = {60, 200};
    StartUp(shell.s, "notes.txt", [](int) {});
    if (!atThePrompt) {
      shell.RedrawScreen();
      EXPECT_EQ(headless.machine.video.rows, 60);
    }
    headless.machine.video.display = {24, 80};
    if (atThePrompt) {
      shell.RedrawScreen();  // the text opened
    } else {
      shell.FollowDisplaySize();
    }
    EXPECT_EQ(headless.machine.video.rows, 25);
    EXPECT_EQ(shell.s.ScreenRows, 25);
    EXPECT_EQ(row(25).substr(0, 27), "ESC=Exit \xB1 F1=Hlp \xB1 F2=50 \xB1");
  }
}

// On a display narrower than the screen the key hints give way to the name
// and the read-only mark: F2's entry first, then the others from the right.
TEST_F(EditingLoopTest, ANarrowDisplayShowsTheNameAndTheReadOnlyMark) {
  const struct {
    const char* name;
    int columns;
    bool readOnly;
    std::string status;  // the row up to its last non-blank before the end mark
  } cases[] = {
      {"80 columns: every hint", 80, true,
       "ESC=Exit \xB1 F1=Hlp \xB1 F2=50 \xB1 F3=Load \xB1 F9=Save \xB1 F10=Save/Exit \xB1 notes.txt (r/o)"},
      {"70: F2 gives way", 70, false,
       "ESC=Exit \xB1 F1=Hlp \xB1 F3=Load \xB1 F9=Save \xB1 F10=Save/Exit \xB1 notes.txt"},
      {"60: then F10", 60, true, "ESC=Exit \xB1 F1=Hlp \xB1 F3=Load \xB1 F9=Save \xB1 notes.txt (r/o)"},
      {"40: then F9 and F3", 40, true, "ESC=Exit \xB1 F1=Hlp \xB1 notes.txt (r/o)"},
      {"20: the name alone", 20, true, "notes.txt (r/o)"},
      {"12: the name cut", 12, true, "\xAEs.txt (r/o)"},
  };
  shell.s.Text = editor::TextLines(100);
  for (const auto& c : cases) {
    headless.machine.video.display = {25, c.columns};
    shell.s.ReadOnly = c.readOnly ? -1 : 0;
    shell.RedrawScreen();
    const std::string status = row(25);
    EXPECT_EQ(status.substr(0, status.find_last_not_of(" \xB1") + 1), c.status) << c.name;
    EXPECT_EQ(status.size(), 80u) << c.name << ": the screen keeps its columns";
    EXPECT_EQ(status.back(), '\xB1') << c.name;
  }

  // The same screen on a display of other columns: the status line follows.
  shell.s.ReadOnly = 0;
  headless.machine.video.display = {25, 40};
  shell.FollowDisplaySize();
  EXPECT_EQ(row(25).substr(0, 40), "ESC=Exit \xB1 F1=Hlp \xB1 F3=Load \xB1 notes.txt ");
  headless.machine.video.display = {25, 80};
  shell.FollowDisplaySize();
  EXPECT_EQ(row(25).substr(0, kStatus25.size()),
            "ESC=Exit \xB1 F1=Hlp \xB1 F2=50 \xB1 F3=Load \xB1 F9=Save \xB1 F10=Save/Exit \xB1 notes.txt");
}

// On a display taller than 25 rows F2 switches between its rows and 25.
TEST_F(EditingLoopTest, F2OnATallDisplaySwitchesBetweenItsRowsAnd25) {
  shell.s.Text = editor::TextLines(100);
  headless.machine.video.display = {60, 100};
  shell.RedrawScreen();
  EXPECT_EQ(row(60).substr(0, 27), "ESC=Exit \xB1 F1=Hlp \xB1 F2=25 \xB1");
  shell.ToggleScreenRows();
  EXPECT_EQ(headless.machine.video.rows, 25);
  EXPECT_EQ(headless.machine.video.columns, 100) << "the width stays";
  EXPECT_EQ(row(25).substr(0, 27), "ESC=Exit \xB1 F1=Hlp \xB1 F2=60 \xB1");
  EXPECT_EQ(shell.s.Edit.WinRows, 18);
  shell.ToggleScreenRows();
  EXPECT_EQ(headless.machine.video.rows, 60);
  EXPECT_EQ(shell.s.Edit.WinRows, 53);
}

// The wheel turned while a box, a question or the help is open moves nothing:
// the text behind it is where it was once it closes.
TEST_F(EditingLoopTest, TheWheelTurnedUnderABoxOrAQuestionScrollsNothingLater) {
  struct Case {
    const char* name;
    std::string open, close;  // keys; 'E' stands for Escape, 'H' for F1
  };
  const Case cases[] = {
      {"the EXIT box", "E", "n"},
      {"the help", "H", "E"},
      {"the find question", "\x06", "E"},
  };
  auto press = [this](const std::string& k) {
    if (k == "H") {
      key(pc::kScanF1);
    } else {
      keys(k);
    }
  };
  std::string lines;
  for (int n = 1; n <= 60; ++n) lines += "line " + std::to_string(n) + "\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell = Shell{};
    SetUp();
    writeFile("notes.txt", lines);
    int present = 0;
    console::MouseReset(present);
    press(c.open);
    headless.mouseWheel(2, 10, 20);
    idle();
    press(c.close);
    ctrlEscape();
    run();
    EXPECT_EQ(shell.s.Edit.TopLine, 1);
    EXPECT_EQ(shell.s.Edit.CurLine, 1);
  }
}

TEST_F(EditingLoopTest, AltDigitSelectsTheScheme) {
  writeFile("kt3.cfg", "BACKGROUND_COLOR 1,4\r\n");
  key(kScanAlt3);
  escape();
  EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
  EXPECT_EQ(shell.s.SchemeNumber, 3);
  EXPECT_EQ(headless.machine.video.at(2, 1).attr, 0x41);
  EXPECT_EQ(shell.engine.colors.Background, 0x41);
}

TEST_F(EditingLoopTest, FailedSaveIsReportedAndTheTextStaysOpen) {
  escape();  // the exit box waits: the text is open
  EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
  shell.s.EngineKey.clear();
  ::chmod((dir / "notes.txt").c_str(), 0444);  // made read-only while it is edited
  key(kScanF10);
  EXPECT_THROW(shell.EditingLoop(), pc::ScriptExhausted);
  EXPECT_EQ(row(25).substr(0, 45), "Save failed: Access denied.  Press any key...");
  EXPECT_GT(headless.bells, 0);

  shell.s.EngineKey.clear();
  key(kScanF10);
  ch(' ');  // the key after the message
  keys("Eyy\r");
  ch(' ');
  ctrlEscape();
  shell.s.Edit.Modified = -1;
  EXPECT_THROW(shell.EditingLoop(), pc::ProgramEnded) << "neither F10 nor the exit's save ended the program";
  EXPECT_EQ(readFile("notes.txt"), kOriginal);
  EXPECT_LE(headless.pending(), static_cast<size_t>(kPollsAfterRead));
}

TEST_F(EditingLoopTest, AFileChangedOnDiskIsSavedOverOnlyAfterAYes) {
  const std::string theirs = "another program's\r\n";
  struct Case {
    const char* name;
    std::string keys;  // after the file changed; 'F' stands for F9, 'T' for F10
    std::string file;  // afterwards
    bool ends;         // the keys end the program
  };
  const Case cases[] = {
      {"F9, Y saves", "Fy", kSaved, false},
      {"F9, N leaves the file", "Fn", theirs, false},
      {"F9, any other key is no", "Fq", theirs, false},
      {"F10, Y saves and ends", "Ty", kSaved, true},
      {"F10, N does not end", "Tn", theirs, false},
      {"exit's save, N returns to the text", "Eyy\rn", theirs, false},
      {"exit's save, Y saves and ends", "Eyy\ry", kSaved, true},
      {"one yes is enough: the next save does not ask", "FyF", kSaved, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell = Shell{};
    SetUp();
    escape();  // the exit box waits: the text is loaded
    EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
    shell.s.EngineKey.clear();
    writeFile("notes.txt", theirs);
    for (char k : c.keys) {
      if (k == 'F') {
        key(kScanF9);
      } else if (k == 'T') {
        key(kScanF10);
      } else {
        keys(std::string(1, k));
      }
    }
    if (!c.ends) ctrlEscape();
    shell.s.Edit.Modified = -1;
    EXPECT_THROW(shell.EditingLoop(), pc::ProgramEnded);
    EXPECT_EQ(readFile("notes.txt"), c.file);
    EXPECT_LE(headless.pending(), static_cast<size_t>(kPollsAfterRead)) << "every key was used";
  }
}

TEST_F(EditingLoopTest, TheChangedFileQuestionStandsOnTheLastRow) {
  struct Case {
    const char* name;
    std::function<void()> change;
    bool asks;
  };
  // clang-format off
  const Case cases[] = {
      {"new contents", [&] { writeFile("notes.txt", "changed"); }, true},
      {"same size, later time", [&] {writeFile("notes.txt", "FIRST\r\nLAST"); const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 100, 0}}; ::utimensat(AT_FDCWD, (dir / "notes.txt").c_str(), later, 0);}, true},
      {"another file in its place", [&] {writeFile("other.txt", kOriginal); std::filesystem::rename(dir / "other.txt", dir / "notes.txt");}, true},
      {"removed: nothing to overwrite", [&] { std::filesystem::remove(dir / "notes.txt"); }, false},
      {"untouched", [] {}, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell = Shell{};
    SetUp();
    escape();
    EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
    shell.s.EngineKey.clear();
    c.change();
    key(kScanF9);
    if (!c.asks) ctrlEscape();
    shell.s.Edit.Modified = -1;
    if (c.asks) {
      EXPECT_THROW(shell.EditingLoop(), pc::ScriptExhausted) << "the question waits for its key";
    } else {
      EXPECT_THROW(shell.EditingLoop(), pc::ProgramEnded);
    }
    if (c.asks) {
      EXPECT_EQ(row(25), "File changed on disk.  Save anyway? (Y/N)  " + std::string(37, ' '));
      EXPECT_EQ(headless.machine.video.at(25, 43).attr, 31) << "the answer cell";
    } else {
      EXPECT_EQ(readFile("notes.txt"), kSaved) << "saved without a question";
    }
  }
}

ssize_t writesNothing(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(EditingLoopTest, FailedWriteInPlaceIsReportedAndTheTextStaysOpen) {
  std::filesystem::create_hard_link(dir / "notes.txt", dir / "link.txt");  // so the save writes in place
  escape();
  EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
  shell.s.EngineKey.clear();
  {
    const ReplacedCall write(console::dos::HostWrites().write, writesNothing);
    key(kScanF10);
    EXPECT_THROW(shell.EditingLoop(), pc::ScriptExhausted) << "F10 did not end the program";
  }
  EXPECT_EQ(row(25).substr(0, 41), "Save failed: Disk full.  Press any key...");
  EXPECT_GT(headless.bells, 0);
}

// Every way a save is asked for reports its failure on the last row, with
// the beep, and leaves the text open: the save's own keys, then the cause.
TEST_F(EditingLoopTest, EverySaveThatFailsSaysSo) {
  struct Trigger {
    const char* name;
    std::function<void()> keys;
  };
  // clang-format off
  const Trigger triggers[] = {
      {"F9", [this] { key(kScanF9); }},
      {"F10", [this] { key(kScanF10); }},
      {"F3's save", [this] { key(kScanF3); ch('y'); }},
      {"the exit's save", [this] { escape(); ch('y'); ch('y'); ch(kEnter); }},
  };
  // clang-format on
  struct Cause {
    const char* name;
    std::function<void()> make;
    bool asks;  // "File changed on disk.  Save anyway?" comes first
    std::string message;
  };
  const Cause causes[] = {
      {"a full disk, in place",
       [this] { std::filesystem::create_hard_link(dir / "notes.txt", dir / "link.txt"); }, false,
       "Disk full"},
      {"a directory in the file's place",
       [this] {
         std::filesystem::remove(dir / "notes.txt");
         std::filesystem::create_directory(dir / "notes.txt");
       },
       true, "Access denied"},
  };
  for (const Trigger& trigger : triggers) {
    for (const Cause& cause : causes) {
      SCOPED_TRACE(std::string(trigger.name) + ", " + cause.name);
      TearDown();
      shell = Shell{};
      SetUp();
      escape();  // the exit box waits: the text is open
      EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
      shell.s.EngineKey.clear();
      shell.s.Edit.Modified = -1;
      cause.make();
      trigger.keys();
      if (cause.asks) ch('y');
      const int bells = headless.bells;
      {
        const ReplacedCall write(console::dos::HostWrites().write, writesNothing);
        EXPECT_THROW(shell.EditingLoop(), pc::ScriptExhausted) << "the message waits for its key";
      }
      const std::string expected = "Save failed: " + cause.message + ".  Press any key...";
      EXPECT_EQ(row(25).substr(0, expected.size()), expected);
      EXPECT_GT(headless.bells, bells);
    }
  }
}

int gWritesSoFar = 0;
ssize_t failsTheFirstWrite(int fd, const void* bytes, size_t count) {
  if (gWritesSoFar++ == 0) return writesNothing(fd, bytes, count);
  return ::write(fd, bytes, count);
}

TEST_F(EditingLoopTest, AFailedWriteInPlaceIsNoChangeOnDiskForTheNextSave) {
  std::filesystem::create_hard_link(dir / "notes.txt", dir / "link.txt");  // so the save writes in place
  gWritesSoFar = 0;
  {
    // The first write finds the disk full; the old bytes are put back, with a new time.
    const ReplacedCall write(console::dos::HostWrites().write, failsTheFirstWrite);
    key(kScanF9);
    ch(' ');  // the key after the message
    key(kScanF9);
    ctrlEscape();
    ctrlEscape();  // ends the program also after an answer to a question that should not come
    run(true);
  }
  EXPECT_EQ(readFile("notes.txt"), kSaved) << "the second save wrote without asking";
  EXPECT_EQ(readFile("link.txt"), kSaved);
}

// Another program rewrites the file, shorter, while it is being read.
constexpr std::string_view kRewritten = "new\r\n";
// The text is read through a descriptor open for reading only: the other
// program writes the same file through one of its own.
ssize_t rewritesTheFileFirst(int fd, void* bytes, size_t count) {
  if (::lseek(fd, 0, SEEK_CUR) == 0) {
    const int writer = ::open("notes.txt", O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (writer < 0) return -1;
    const bool written = ::write(writer, kRewritten.data(), kRewritten.size()) == std::ssize(kRewritten);
    ::close(writer);
    if (!written) return -1;
  }
  return ::read(fd, bytes, count);
}

TEST_F(EditingLoopTest, AFileRewrittenShorterWhileReadOpensAsItNowIs) {
  struct Case {
    const char* name;
    bool changedAgain;  // by another program after the open
    std::string file;   // after F9 and, when asked, No
  };
  const Case cases[] = {
      {"F9 saves it back unchanged, without a question", false, std::string(kRewritten)},
      {"a change after the open makes F9 ask", true, "theirs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell = Shell{};
    SetUp();
    {
      const ReplacedCall read(console::dos::HostReads().read, rewritesTheFileFirst);
      escape();  // the exit box waits: the text is loaded
      EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
    }
    EXPECT_EQ(shell.s.Text[1], "new");
    shell.s.EngineKey.clear();
    if (c.changedAgain) writeFile("notes.txt", "theirs");
    key(kScanF9);
    if (c.changedAgain) ch('n');
    ctrlEscape();
    shell.s.Edit.Modified = -1;
    EXPECT_THROW(shell.EditingLoop(), pc::ProgramEnded);
    EXPECT_EQ(readFile("notes.txt"), c.file);
    EXPECT_LE(headless.pending(), static_cast<size_t>(kPollsAfterRead)) << "every key was used";
  }
}

TEST_F(EditingLoopTest, EmergencySaveBesideTheFile) {
  ctrlEscape();
  run(true);
  ASSERT_TRUE(headless.emergencySave);
  headless.emergencySave();
  headless.emergencySave();
  EXPECT_EQ(readFile("notes.txt.save"), kSaved);
  EXPECT_EQ(readFile("notes.txt.save.1"), kSaved);
  EXPECT_EQ(readFile("notes.txt"), kOriginal);
}

// The emergency copy holds the bytes F9 writes for the same text: its line
// ends, its encoding and a UTF-8 text's byte order mark.
TEST_F(EditingLoopTest, EmergencyCopyIsTheImageASaveWrites) {
  struct Case {
    const char* name;
    std::string file;
    std::string saved;  // after an x typed at the text's start
  };
  const std::string bom = "\xEF\xBB\xBF";
  // clang-format off
  const Case cases[] = {
      {"UTF-8 with a byte order mark, CR LF", bom + "caf\xC3\xA9 \xE2\x82\xAC\r\nlast\r\n", bom + "xcaf\xC3\xA9 \xE2\x82\xAC\r\nlast\r\n"},
      {"UTF-8 with a byte order mark, LF", bom + "\xD0\x9F\xD1\x80\xD0\xB8\nmore\n", bom + "x\xD0\x9F\xD1\x80\xD0\xB8\nmore\n"},
      {"UTF-8 without a mark", "\xE2\x80\x94 dash\n", "x\xE2\x80\x94 dash\n"},
      {"CP437 bytes", "caf\x82\r\n\xB0\r\n", "xcaf\x82\r\n\xB0\r\n"},
      {"a last line without its end", "first\r\nlast", "xfirst\r\nlast\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell = Shell{};
    for (const std::string& name : entries()) std::filesystem::remove(dir / name);
    SetUp();
    writeFile("notes.txt", c.file);
    ch('x');
    key(kScanF9);
    ctrlEscape();
    run();
    shell.s.Edit.Modified = -1;  // the saved text, changed again
    ASSERT_TRUE(headless.emergencySave);
    headless.emergencySave();
    EXPECT_EQ(readFile("notes.txt"), c.saved);
    EXPECT_EQ(readFile("notes.txt.save"), c.saved);
  }
}

TEST_F(EditingLoopTest, EmergencySaveDuringThePromptKeepsTheTextsName) {
  writeFile("big.txt", std::string(8000, 'b'));
  key(kScanF3);
  ch('n');            // not saved now
  keys("big.txt\r");  // refused: too large; the prompt waits for a key after the message
  shell.s.Edit.Modified = -1;
  EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
  EXPECT_EQ(shell.s.FileName, "big.txt");
  headless.emergencySave();
  EXPECT_EQ(readFile("notes.txt.save"), kSaved);
  EXPECT_FALSE(exists("big.txt.save"));
}

TEST_F(EditingLoopTest, EmergencySaveAfterAFailedSaveAsStaysBesideTheTextsFile) {
  keys("Eyy");
  key(pc::kScanAltC);
  keys("nodir\\x.txt\r");  // a directory that does not exist: the save fails
  ch(' ');                 // the key after the message; editing goes on
  escape();                // the exit box waits
  shell.s.Edit.Modified = -1;
  EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
  EXPECT_EQ(row(9).substr(34, 10), "EXIT (Y/N)") << "back in editing after the failed save";
  headless.emergencySave();
  EXPECT_EQ(readFile("notes.txt.save"), kSaved) << "the text is not lost beside an unusable name";
}

TEST_F(EditingLoopTest, FailedSaveBeforeF3KeepsTheText) {
  escape();
  EXPECT_THROW(RunShell(shell), pc::ScriptExhausted);
  shell.s.EngineKey.clear();
  ::chmod((dir / "notes.txt").c_str(), 0444);
  shell.s.Edit.Modified = -1;
  key(kScanF3);
  ch('y');  // save first: it fails
  ch(' ');  // the key after the message
  ctrlEscape();
  EXPECT_THROW(shell.EditingLoop(), pc::ProgramEnded) << "no prompt came between";
  EXPECT_EQ(shell.s.FileName, "notes.txt");
  EXPECT_EQ(readFile("notes.txt"), kOriginal);
}

TEST_F(EditingLoopTest, NoEmergencySaveOfAnUnchangedText) {
  ctrlEscape();
  run(false);
  headless.emergencySave();
  EXPECT_EQ(entries(), std::vector<std::string>{"notes.txt"});
}

TEST_F(EditingLoopTest, EndSequenceRestoresTheDisplay) {
  key(kScanF2);
  ctrlEscape();
  headless.machine.adapter.palette[1] = 9;
  run(false);
  EXPECT_EQ(headless.machine.video.rows, 25);
  EXPECT_TRUE(headless.machine.adapter.blink);
  EXPECT_EQ(headless.machine.adapter.palette, pc::kDefaultPalette);
  EXPECT_EQ(row(1), std::string(80, ' '));
  EXPECT_EQ(headless.machine.cursor.startLine, 6);
  EXPECT_EQ(headless.machine.cursor.endLine, 7);
}

// On a UTF-8 host a name's characters from 80h up are CP437 on the screen and
// UTF-8 on disk; the text's encoding decides what typing writes.
class Utf8HostLoopTest : public EditingLoopTest {
 protected:
  void SetUp() override {
    EditingLoopTest::SetUp();
    headless.machine.hostUtf8 = true;
    shell.s = ShellState{};
  }
  void fromCommandLine(const std::vector<std::string>& args) {
    ReadCommandTail(BuildCommandTail(args), shell.s);
  }
};

TEST_F(Utf8HostLoopTest, CommandLineNameShowsItsCharactersAndSavesInUtf8) {
  fromCommandLine({"café€.txt"});
  EXPECT_EQ(shell.s.FileName, "café€.txt");
  shell.s.Text = editor::TextLines(100);
  shell.RedrawScreen();
  const std::string status = headless.machine.video.utf8Text(25);
  EXPECT_NE(status.find("F10=Save/Exit ▒ café€.txt "), std::string::npos) << status;

  shell = Shell{};
  fromCommandLine({"café€.txt"});
  ch('y');
  ch(0x81);  // ü, as the terminal's decoder delivers it
  key(kScanF10);
  run();
  EXPECT_EQ(readFile("café€.txt"), "ü\n") << "a new text on a UTF-8 host is UTF-8";
}

TEST_F(Utf8HostLoopTest, PromptTakesCharactersCp437LacksAndOpensTheUtf8Name) {
  writeFile("ü€—.txt", "euro\n");
  ch(0x81);  // ü, as the terminal's decoder delivers it
  headless.character(U'€');
  headless.character(U'—');
  keys(".TXT\r");  // the case of A-Z only is free
  ch('x');
  key(kScanF10);
  run();
  EXPECT_EQ(readFile("ü€—.txt"), "xeuro\n");
  EXPECT_EQ(headless.bells, 0);
}

TEST_F(Utf8HostLoopTest, PromptNameFindsTheFileWithoutRegardToCase) {
  writeFile("déjà.txt", "café ─\r\n");
  keys("d\x82j\x85.txt\r");
  ch(0xAB);  // ½
  key(kScanF10);
  run();
  EXPECT_EQ(readFile("déjà.txt"), "½café ─\r\n");
}

TEST_F(Utf8HostLoopTest, TextsThatStayBytes) {
  struct Case {
    const char* name;
    std::string file;
    std::string saved;
    int bells;
  };
  // clang-format off
  const Case cases[] = {
      {"DOS text: the typed byte as it is", "caf\x82\r\n", "\x82" "caf\x82\r\n", 0},
      {"UTF-8 beyond CP437: the typed character in UTF-8", "5 €\r\n", "é5 €\r\n", 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    shell = Shell{};
    writeFile("t.txt", c.file);
    fromCommandLine({"t.txt"});
    ch(0x82);  // é
    key(kScanF10);
    headless.bells = 0;
    run(true);
    EXPECT_EQ(readFile("t.txt"), c.saved) << c.name;
    EXPECT_EQ(headless.bells, c.bells) << c.name;
  }
}

TEST_F(Utf8HostLoopTest, Utf8TextsOfAnyCharactersSaveUnchangedByteForByte) {
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"euro sign, dashes, quotes and CP437's own",
       "Caf\u00E9 \u20AC5 \u2014 \u201Cok\u201D \u00BD \u2591\u2592\r\n"},
      {"Cyrillic, Greek, Czech",
       "\u041F\u0440\u0438\u0432\u0435\u0442\r\n\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC\r\n"
       "P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148\r\n"},
      {"a byte order mark", "\xEF\xBB\xBF\u0416 \u20AC\r\n"},
      {"CJK and emoji", "\u4E2D\u6587\u884C \u65E5\u672C\u8A9E\r\n\U0001F600 \U0001F44D\U0001F3FD\r\n"},
      {"combining accents", "e\u0301 a\u0308 n\u0303\r\n"},
      {"Unix lines", "\u0159\u20AC\n\u03BB\n"},
  };
  for (const Case& c : cases) {
    shell = Shell{};
    writeFile("t.txt", c.file);
    fromCommandLine({"t.txt"});
    key(kScanF10);
    run(true);
    EXPECT_EQ(readFile("t.txt"), c.file) << c.name;
  }
}

TEST_F(Utf8HostLoopTest, EditingAUtf8TextWorksOnWholeCharacters) {
  constexpr uint8_t kCtrlY = 25, kCtrlZ = 26;
  writeFile("t.txt",
            "Caf\u00E9 \u20AC5 \u2014 \u201Cok\u201D\r\n\u0416\u0438\u0437\u043D\u044C "
            "\u4E2D\u6587\r\n\U0001F600 e\u0301\r\n");
  fromCommandLine({"t.txt"});
  for (int i = 0; i < 5; ++i) key(pc::kScanRight);
  headless.character(U'\u0159');  // typed before the euro sign
  idle();
  key(pc::kScanDel);  // the euro sign goes whole
  ch(kCtrlY);         // the first line into the paste buffer, and out of the text
  key(pc::kScanDown);
  key(pc::kScanHome);
  headless.key(0, pc::kScanIns, {.shift = true});  // pasted at the start of the last line
  idle();
  headless.character(U'\u20AC');  // typed, then taken back
  idle();
  ch(kCtrlZ);
  key(kScanF10);
  run(true);
  const std::string saved = readFile("t.txt");
  EXPECT_EQ(saved,
            "\u0416\u0438\u0437\u043D\u044C \u4E2D\u6587\r\nCaf\u00E9 \u01595 \u2014 "
            "\u201Cok\u201D\U0001F600 e\u0301\r\n")
      << "the euro sign deleted whole, the first line cut and pasted before the last one's start, the typed "
         "euro sign undone";
  EXPECT_NE(pc::ClassifyUtf8(saved), pc::Utf8Content::NotUtf8) << "valid UTF-8";
}

TEST_F(Utf8HostLoopTest, ACharacterCp437LacksBeepsInAByteText) {
  writeFile("t.txt", "caf\x82\r\n");
  fromCommandLine({"t.txt"});
  headless.character(U'\u20AC');
  idle();
  key(kScanF10);
  headless.bells = 0;
  run(true);
  EXPECT_EQ(readFile("t.txt"), "caf\x82\r\n");
  EXPECT_EQ(headless.bells, 1);
}

TEST_F(Utf8HostLoopTest, APasteIntoAByteTextTakesCp437sCharactersAndBeepsOnceForTheRest) {
  writeFile("t.txt", "caf\x82\r\n");
  fromCommandLine({"t.txt"});
  // "€é—x€" pasted: é and x go in as their bytes, the three others beep once.
  headless.paste(std::u32string(U"\u20AC\u00E9\u2014x\u20AC"));
  idle();
  key(kScanF10);
  headless.bells = 0;
  run(true);
  EXPECT_EQ(readFile("t.txt"), "\x82xcaf\x82\r\n");
  EXPECT_EQ(headless.bells, 1);
}

TEST_F(Utf8HostLoopTest, ANameWithBytesThatAreNoUtf8IsRefused) {
  fromCommandLine({"latin\xE9.txt"});
  headless.type("x");  // the prompt that follows the refusal gets x, then Escape ends
  escape();
  run();
  EXPECT_GT(headless.bells, 0);
  EXPECT_EQ(entries(), std::vector<std::string>{"notes.txt"}) << "nothing was created";
}

TEST_F(EditingLoopTest, ASaveKeepsTheUndoHistory) {
  constexpr uint8_t kCtrlZ = 26;
  ch('x');
  key(kScanF9);
  ch(kCtrlZ);  // the save is no change: the typed x goes
  ctrlEscape();
  run();
  EXPECT_EQ(readFile("notes.txt"), "xfirst\r\nlast\r\n");
  EXPECT_EQ(shell.s.Text[1], "first");
  EXPECT_EQ(headless.bells, 0);
}

TEST_F(EditingLoopTest, AnotherFileOpenedWithF3StartsWithoutUndoHistory) {
  constexpr uint8_t kCtrlZ = 26;
  writeFile("b.txt", "bee\r\n");
  ch('x');
  key(kScanF3);
  idle();   // the box comes a poll later than the idle events after a key allow for
  ch('n');  // not saved
  keys("b.txt\r");
  ch(kCtrlZ);  // nothing to undo in the new text
  key(kScanF10);
  run();
  EXPECT_EQ(shell.s.Text[1], "bee");
  EXPECT_EQ(headless.bells, 1);
}

TEST_F(EditingLoopTest, EscapeAtThePromptAfterF3KeepsTheUndoHistory) {
  constexpr uint8_t kCtrlZ = 26;
  ch('x');
  key(kScanF3);
  idle();
  ch('n');
  ch(kEscape);  // back to the same text
  ch(kCtrlZ);
  ctrlEscape();
  run();
  EXPECT_EQ(shell.s.SavedFileName, "notes.txt") << "the prompt came";
  EXPECT_EQ(shell.s.Text[1], "first");
  EXPECT_EQ(headless.bells, 0);
}

}  // namespace
}  // namespace vorn::shell
