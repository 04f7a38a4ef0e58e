// Opening, creating and saving files through the real terminal, with the
// messages of a failed open or save, and bad input that must not hurt.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

// Runs the editor in a terminal session against files in a fresh directory, then checks what the
// screen shows and which bytes end up on disk. A test writes its input, starts the program through
// the fixture, waits for a row or text that proves the program is ready, types keys, and reads the
// files back. The waits matter: a key or signal sent too early would meet a different state. The
// fixture holds one session, so each new start ends the previous one and leaves older references
// to it dangling. Loops over cases share the directory, so they rewrite or remove what the
// previous case left.
std::string lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST_F(ShellSession, OpenErrorsShowTheirMessageThenThePrompt) {
  // The 101 lines come to only 902 bytes, while a 5000-byte text of 50 lines opens without a
  // switch in a later test, so it is the number of lines that is refused here.
  write("long.txt", lines(101));
  std::filesystem::create_directory(dir / "adir");
  // A plain open of a FIFO for reading blocks until a writer comes, and none does here, so the
  // message appears only if the program finds out the file's kind without waiting on it.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  struct Case {
    const char* name;
    std::string message;
  };
  // The relative names are looked up in the session's working directory, which is dir. /dev/zero
  // never reports an end, so reading it to its end would not finish.
  const Case cases[] = {
      {"long.txt", "File too large.  Press any key..."},
      {"nodir/x.txt", "Invalid drive or path.  Press any key..."},
      {"adir", "adir is a directory.  Press any key..."},
      {"c:x.txt", "Invalid Drive.  Press any key..."},
      {"fifo", "fifo is a FIFO.  Press any key..."},
      {"/dev/zero", "/dev/zero is a device.  Press any key..."},
  };
  for (const Case& c : cases) {
    TerminalSession& vorn = start({c.name});
    ASSERT_TRUE(vorn.waitForRow(2, c.message)) << c.name << "\n" << vorn.screenText();
    // The key that dismisses the message leads to the name prompt, not out of the program, and
    // Escape there is a normal end with status 0.
    vorn.type("x");
    ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): ")) << c.name << "\n" << vorn.screenText();
    vorn.type(keys::kEscape);
    ASSERT_TRUE(vorn.waitForExit()) << c.name;
    EXPECT_EQ(vorn.exitStatus(), 0) << c.name;
  }
}

// Any name Linux takes opens and saves under its own name, given on the
// command line or typed at the prompt; "~/" at the prompt is the home directory.
TEST_F(ShellSession, AnyLinuxNameOpensAndSavesUnderItsOwnName) {
  const std::filesystem::path home = dir / "home";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(dir / "d.x");
  // The name is 196 + 4 = 200 bytes long, within the 255 that the usual Linux file systems allow
  // for one name.
  const std::string longName = std::string(196, 'n') + ".txt";
  struct Case {
    std::string typed;  // the name as given
    std::string file;   // the file it stands for, in dir
    bool atPrompt;
  };
  std::vector<Case> cases;
  // The list needs a single element type, so longName goes in as a C string beside the literals;
  // each element is then copied into a std::string.
  for (const std::string name : {".bashrc", "my notes.txt", "a.b.c.txt", "d.x/y.txt", longName.c_str()}) {
    cases.push_back({name, name, false});
    cases.push_back({name, name, true});
  }
  // The home directory is dir/home, so "~/x" typed at the prompt must reach dir/home/x and not a
  // folder called "~".
  cases.push_back({"~/x", "home/x", true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + (c.atPrompt ? " at the prompt" : " on the command line"));
    // Most names are used twice, once for each way of giving them, so the text is written afresh;
    // otherwise the second run would open the "xtext" saved by the first.
    write(c.file, "text\n");
    LaunchOptions options =
        launch(c.atPrompt ? std::vector<std::string>{} : std::vector<std::string>{c.typed});
    options.env.push_back({"HOME", home.string()});
    TerminalSession& vorn = startWith(options);
    if (c.atPrompt) {
      ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): ")) << vorn.screenText();
      vorn.type(c.typed + "\r");
    }
    ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
    // A name without a slash gives npos, and npos + 1 wraps to 0, so the whole name is kept;
    // "d.x/y.txt" gives position 3 and so "y.txt".
    const std::string shown = c.typed.substr(c.typed.find_last_of('/') + 1);
    // A name of up to 14 characters must be shown whole. Of a longer one only the last 13
    // characters are looked for: the 200-character name is cut at 187, which leaves nine n's and
    // ".txt".
    EXPECT_TRUE(vorn.contains(shown.size() <= 14 ? shown : shown.substr(shown.size() - 13)))
        << vorn.screenText();
    // The cursor starts at the beginning of the text, so the typed x must come first in the saved
    // file.
    vorn.type("x");
    vorn.type(keys::kF10);
    ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
    EXPECT_EQ(read(c.file), "xtext\n");
    std::filesystem::remove(dir / c.file);
  }
}

// /L opens a large text, from the command line or from $VORN, and saves it
// byte for byte; without it the file is too large.
TEST_F(ShellSession, TheLargestLimitsOpenAndSaveA20000LineFile) {
  std::string text;
  // The text is 448,894 bytes long, and the tab in each line shows whether a save keeps tabs or
  // turns them into spaces.
  for (int i = 1; i <= 20000; ++i) text += "line " + std::to_string(i) + "\twith a tab\r\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string vorn;  // the environment's default switches
  };
  // The second case has no switch among its arguments, so the larger limit can come only from the
  // VORN variable.
  const Case cases[] = {
      {"/L on the command line", {"/L", "big.txt"}, ""},
      {"/L from VORN", {"big.txt"}, "/L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("big.txt", text);
    LaunchOptions options = launch(c.args);
    if (!c.vorn.empty()) options.env.push_back({"VORN", c.vorn});
    TerminalSession& vorn = startWith(options);
    ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
    vorn.type("\x1b[6;5~");  // Ctrl+PgDn: the end of the text
    // Seeing the last line proves that the text was loaded to its end and not cut off at some
    // limit.
    ASSERT_TRUE(vorn.waitForText("line 20000")) << vorn.screenText();
    vorn.type(keys::kF9);
    // The x and the Backspace cancel out, so the text that F10 writes has been through an edit and
    // must still equal the original.
    vorn.type("x");
    vorn.type(keys::kBackspace);
    vorn.type(keys::kF10);
    ASSERT_TRUE(vorn.waitForExit(10000)) << vorn.screenText();
    // The comparison is made inside EXPECT_TRUE because a failing EXPECT_EQ would print both
    // texts, nearly half a megabyte each.
    EXPECT_TRUE(read("big.txt") == text) << "the file is saved byte for byte";
  }
  // The loop has left big.txt in place, so the same file is now refused just for want of the
  // switch. The program is left at its message, and TearDown drops the session.
  TerminalSession& vorn = start({"big.txt"});
  ASSERT_TRUE(vorn.waitForRow(2, "File too large.  Press any key...")) << vorn.screenText();
}

// A DOS-style name works as before: any case finds the file, "\\" separates.
TEST_F(ShellSession, ADosStyleNameStillOpensItsFile) {
  std::filesystem::create_directories(dir / "docs");
  write("docs/notes.txt", "abc\r\n");
  TerminalSession& vorn = start({});
  ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): ")) << vorn.screenText();
  vorn.type("DOCS\\NOTES.TXT\r");
  ASSERT_TRUE(vorn.waitForText("abc")) << vorn.screenText();
  // The status line shows the name in the case in which it was typed, although the file on disk is
  // notes.txt.
  EXPECT_TRUE(vorn.contains("F10=Save/Exit ▒ NOTES.TXT")) << vorn.screenText();
  vorn.type("x");
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(read("docs/notes.txt"), "xabc\r\n");
  // Had the save created NOTES.TXT beside notes.txt, the count would be 2. The empty braces make a
  // default iterator, which is the end of the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "docs"), {}), 1) << "no second file";
}

// A new text's lines end in LF, as a Linux text's do; /D gives DOS text.
TEST_F(ShellSession, CreateAMissingFileThenTypeAndSave) {
  struct Case {
    std::vector<std::string> args;
    std::string saved;
  };
  // No Enter is typed after "second line", yet the saved text has a line end there: the save
  // completes the last line.
  const Case cases[] = {
      {{"new.txt"}, "Hello there\nsecond line\n"},
      {{"/d", "new.txt"}, "Hello there\r\nsecond line\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    // The first case leaves new.txt behind, and with it the second would open the file instead of
    // asking to create it. Removing a file that is not there is no error.
    std::filesystem::remove(dir / "new.txt");
    TerminalSession& vorn = start(c.args);
    ASSERT_TRUE(vorn.waitForRow(1, "File not found.  Create it? (Y/N) ")) << vorn.screenText();
    vorn.type("y");
    ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
    EXPECT_FALSE(exists("new.txt")) << "nothing is written before a save";
    vorn.type("Hello there");
    vorn.type(keys::kEnter);
    vorn.type("second line");
    ASSERT_TRUE(vorn.waitForText("second line")) << vorn.screenText();
    vorn.type(keys::kF9);
    // F9 keeps the program running, so there is no exit to wait for. The file is polled instead; a
    // missing or half-written one just compares unequal and is read again.
    ASSERT_TRUE(vorn.waitUntil([&] { return read("new.txt") == c.saved; })) << read("new.txt");
    vorn.type(keys::kF10);
    ASSERT_TRUE(vorn.waitForExit());
    EXPECT_EQ(vorn.exitStatus(), 0);
  }
}

TEST_F(ShellSession, NoToCreateEndsTheProgram) {
  TerminalSession& vorn = start({"new.txt"});
  ASSERT_TRUE(vorn.waitForRow(1, "File not found.  Create it? (Y/N) "));
  vorn.type("n");
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_FALSE(exists("new.txt"));
}

TEST_F(ShellSession, ExitQuestions) {
  struct Case {
    const char* name;
    // The first character answers "Save File (Y/N)"; the rest is sent only once the "Save as:"
    // field is shown. "y\r" thus splits into "y" and an Enter that accepts the offered name, while
    // "n" has no rest and meets no field.
    std::string answers;  // after "x" was typed and Escape, Y
    std::string file;
  };
  const Case cases[] = {
      {"Y and Enter saves", "y\r", "xabc\n"},  // a file without a line end takes LF, as a new text
      {"N leaves the file", "n", "abc"},
  };
  for (const Case& c : cases) {
    // The file is written anew for each case, since the first one saves its change into it.
    write("a.txt", "abc");
    TerminalSession& vorn = start({"a.txt"});
    ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << c.name;
    vorn.type("x");
    ASSERT_TRUE(vorn.waitForText("xabc")) << c.name << "\n" << vorn.screenText();
    vorn.type(keys::kEscape);
    ASSERT_TRUE(vorn.waitForText("EXIT (Y/N)")) << c.name;
    vorn.type("y");
    ASSERT_TRUE(vorn.waitForRow(1, "Save File (Y/N) ")) << c.name << "\n" << vorn.screenText();
    vorn.type(c.answers.substr(0, 1));
    if (c.answers.size() > 1) {
      ASSERT_TRUE(vorn.waitForRow(1, "Save as: a.txt")) << c.name << "\n" << vorn.screenText();
      vorn.type(c.answers.substr(1));
    }
    ASSERT_TRUE(vorn.waitForExit()) << c.name << "\n" << vorn.screenText();
    EXPECT_EQ(read("a.txt"), c.file) << c.name;
  }
}

TEST_F(ShellSession, ReadOnlyFileIsNeverOverwritten) {
  write("ro.txt", "keep");
  TerminalSession& vorn = start({"ro.txt"});
  // The file must be open before its mode changes; otherwise it would open as a read-only file,
  // which is the next test.
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit"));
  ::chmod((dir / "ro.txt").c_str(), 0444);  // made read-only while it is open
  vorn.type("x");
  vorn.type(keys::kF10);
  // F10 saves and exits, but a failed save must cancel the exit, or the change would be lost.
  ASSERT_TRUE(vorn.waitForRow(25, "Save failed: Access denied.  Press any key...")) << vorn.screenText();
  vorn.type(" ");
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << "editing goes on\n" << vorn.screenText();
  EXPECT_FALSE(vorn.exited());
  EXPECT_EQ(read("ro.txt"), "keep");
  // The text still holds the unsaved x, so quit meets the save question and answers it with N.
  quit(vorn);
}

// A file the user may read but not write opens, marked on the status line;
// its save fails with the message, and the text can be saved elsewhere.
TEST_F(ShellSession, AReadOnlyFileOpensAndItsSaveFails) {
  write("ro.txt", "keep\r\n");
  ::chmod((dir / "ro.txt").c_str(), 0444);
  TerminalSession& vorn = start({"ro.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  EXPECT_TRUE(vorn.contains("ro.txt (r/o)")) << vorn.screenText();
  vorn.type("x");
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForRow(25, "Save failed: Access denied.  Press any key...")) << vorn.screenText();
  vorn.type(" ");
  // The mark is still there once the message is gone, so the failed save has not changed how the
  // file is treated.
  ASSERT_TRUE(vorn.waitForText("ro.txt (r/o)")) << vorn.screenText();
  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitForText("EXIT (Y/N)")) << vorn.screenText();
  vorn.type("y");
  ASSERT_TRUE(vorn.waitForRow(1, "Save File (Y/N) ")) << vorn.screenText();
  vorn.type("y");
  ASSERT_TRUE(vorn.waitForRow(1, "Save as: ro.txt")) << vorn.screenText();
  vorn.type(keys::Alt('c'));  // clears the field
  vorn.type("mine.txt\r");
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  // Saving under another name must leave the read-only file as it was and put the changed text
  // only in the new one.
  EXPECT_EQ(read("ro.txt"), "keep\r\n");
  EXPECT_EQ(read("mine.txt"), "xkeep\r\n");
}

TEST_F(ShellSession, ASaveBeyondTheFileSizeLimitFailsAndTheTextStaysOpen) {
  std::string text;
  // The text is 50 × 100 = 5000 bytes. The limit of 2 blocks is 1024 bytes with blocks of 512, or
  // 2048 with blocks of 1024, so the save exceeds it either way.
  for (int i = 0; i < 50; ++i) text += std::string(98, 'a') + "\r\n";  // more than the limit below
  write("big.txt", text);
  const char* vornBinary = std::getenv("VORN_BINARY");
  ASSERT_NE(vornBinary, nullptr);
  // The argument after the script becomes $0, so the program's path needs no quoting of its own
  // inside the script. The exec puts the editor in the shell's place with the limit already in
  // force.
  LaunchOptions options = launch({"-c", "ulimit -f 2 && exec \"$0\" big.txt", vornBinary});
  options.program = "/bin/sh";
  TerminalSession& vorn = startWith(options);
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  vorn.type("x");
  vorn.type(keys::kF9);
  // A write past the limit raises SIGXFSZ, whose default action kills the process, so the message
  // can appear only if the program survives that signal.
  ASSERT_TRUE(vorn.waitForRow(25, "Save failed: Disk full.  Press any key...")) << vorn.screenText();
  vorn.type(" ");
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << "editing goes on\n" << vorn.screenText();
  EXPECT_FALSE(vorn.exited());
  // The old file must still be complete: a save that truncated it before writing would have
  // destroyed the only copy on disk.
  EXPECT_EQ(read("big.txt"), text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
  quit(vorn);
}

TEST_F(ShellSession, EverySignalThatEndsTheProgramLeavesASaveFile) {
  struct Case {
    const char* name;
    int signal;
    bool diesBySignal;  // a crash ends by its signal, the others with 128 + the signal
  };
  const Case cases[] = {{"SIGHUP", SIGHUP, false},   {"SIGTERM", SIGTERM, false}, {"SIGINT", SIGINT, false},
                        {"SIGQUIT", SIGQUIT, false}, {"SIGSEGV", SIGSEGV, true},  {"SIGABRT", SIGABRT, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The save file of the previous case would already hold the name n.txt.save.1, and the next
    // free name would then be a different one.
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
    write("n.txt", "abc\r\n");
    // The plain save name is taken on purpose: the older file must be kept, and the new text goes
    // to the name with .1 added.
    write("n.txt.save", "an older one");
    TerminalSession& vorn = start({"n.txt"});
    ASSERT_TRUE(vorn.waitForText("F10=Save/Exit"));
    vorn.type("x");
    // The signal must not overtake the key: until the x is in the text nothing has changed, and
    // there is nothing to rescue.
    ASSERT_TRUE(vorn.waitForText("xabc"));
    vorn.signal(c.signal);
    ASSERT_TRUE(vorn.waitForExit());
    EXPECT_EQ(read("n.txt"), "abc\r\n");
    EXPECT_EQ(read("n.txt.save"), "an older one");
    EXPECT_EQ(read("n.txt.save.1"), "xabc\r\n");
    // The struct starts zeroed, so if the stat fails the mode is 0 and the check fails. The mask
    // drops the file-type bits, leaving 0600, which lets only the owner read and write the rescued
    // text.
    struct stat st {};
    ::stat((dir / "n.txt.save.1").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(vorn.termSignal(), c.diesBySignal ? c.signal : 0);
    // Even after a crash signal the terminal must be given back in its normal state, and the
    // message must stand on the normal screen, where the user can still read it.
    EXPECT_TRUE(vorn.cookedMode());
    EXPECT_FALSE(vorn.altScreen());
    EXPECT_TRUE(vorn.waitForText("the changed text was saved in ")) << vorn.screenText();
    EXPECT_TRUE(vorn.contains("n.txt.save.1")) << vorn.screenText();
  }
}

// Ctrl+Escape (here a right press with Ctrl held) ends at once without a
// question and leaves the file alone, but a changed text is kept in NAME.save.
constexpr int kSgrCtrl = 16;  // the Ctrl bit of an SGR mouse report

TEST_F(ShellSession, CtrlEscapeLeavesTheChangedTextInASaveFile) {
  write("n.txt", "abc\r\n");
  TerminalSession& vorn = start({"n.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  vorn.type("x");
  ASSERT_TRUE(vorn.waitForText("xabc"));
  vorn.mousePress(10, 20, Button::Right, kSgrCtrl);
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(vorn.exitStatus(), 0);
  EXPECT_EQ(read("n.txt"), "abc\r\n");
  // No older save file exists here, so the plain name is free and no number is added.
  EXPECT_EQ(read("n.txt.save"), "xabc\r\n");
  EXPECT_FALSE(vorn.altScreen());
  EXPECT_TRUE(vorn.waitForText("the changed text was saved in n.txt.save")) << vorn.screenText();
}

TEST_F(ShellSession, TheSaveFileGoesHomeWhenItCannotStandBesideTheFile) {
  const std::filesystem::path home = dir / "home";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(dir / "work");
  write("work/n.txt", "abc\r\n");
  LaunchOptions options = launch({"work/n.txt"});
  options.env.push_back({"HOME", home.string()});
  TerminalSession& vorn = startWith(options);
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit"));
  vorn.type("x");
  ASSERT_TRUE(vorn.waitForText("xabc"));
  // With the directory gone, nothing can be created beside the file, which leaves the home
  // directory given in HOME as the place for the rescued text.
  std::filesystem::remove_all(dir / "work");  // the file's directory vanishes
  vorn.signal(SIGTERM);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("home/n.txt.save"), "xabc\r\n");
  EXPECT_TRUE(vorn.waitForText("saved in " + (home / "n.txt.save").string())) << vorn.screenText();
}

TEST_F(ShellSession, BinaryFileShowsAndSavesBackUnchanged) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) {
    // CR and LF would split the line, and 0x1A is the DOS end-of-file character. NUL is left out
    // here because the next step puts it in between two letters.
    if (i != '\r' && i != '\n' && i != 0x1A && i != 0) bytes.push_back(static_cast<char>(i));
  }
  // The length 3 is given because a string built from the bare literal would stop at the NUL and
  // hold only "a".
  bytes = std::string("a\0b", 3) + bytes + "\r\n";
  write("bin.dat", bytes);
  TerminalSession& vorn = start({"bin.dat"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  // Bytes 1 to 4 follow one another in the text, and code page 437 draws them as these four signs.
  EXPECT_TRUE(vorn.contains("☺☻♥♦")) << vorn.screenText();
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("bin.dat"), bytes);
}

TEST_F(ShellSession, UnixTextKeepsLineFeedsAlone) {
  write("u.txt", "one\ntwo\n");
  TerminalSession& vorn = start({"/u", "u.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  // The frame sign before the word and the space after it show that the line holds nothing else,
  // such as a visible sign for the line feed.
  EXPECT_NE(vorn.row(4).find("│one "), std::string::npos) << vorn.row(4);
  EXPECT_NE(vorn.row(5).find("│two "), std::string::npos) << vorn.row(5);
  vorn.type("x");
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("u.txt"), "xone\ntwo\n");
}

TEST_F(ShellSession, AfterTheEndOfOptionsANameMayBeginWithADash) {
  write("-notes.txt", "dash\r\n");
  TerminalSession& vorn = start({"--", "-notes.txt"});
  ASSERT_TRUE(vorn.waitForRow(4, "│dash ")) << vorn.screenText();
  vorn.type("x");
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(vorn.exitStatus(), 0);
  EXPECT_EQ(read("-notes.txt"), "xdash\r\n");
}

TEST_F(ShellSession, AFifoNamedAsTheColourFileIsPassedOver) {
  write("n.txt", "abc\r\n");
  // On a case-sensitive file system both spellings can exist. The FIFO must be skipped in favour
  // of the regular file, since opening it to read would hang the start.
  ASSERT_EQ(::mkfifo((dir / "KT2.CFG").c_str(), 0644), 0);
  write("kt2.cfg", "WINDOW_TEXT_COLOR 14,1\r\n");
  TerminalSession& vorn = start({"n.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << "start-up does not wait on the FIFO\n"
                                                 << vorn.screenText();
  // Finds the first letter of "abc" in the first text row, so that the colour is taken from the
  // text and not from the frame or the wallpaper.
  int col = 1;
  while (col < 80 && vorn.cell(4, col).text != "a") ++col;
  const Rgb bg = vorn.cell(4, col).bg;
  EXPECT_TRUE(bg.b > bg.r && bg.b > bg.g) << "blue, as kt2.cfg says, not the default dark grey\n"
                                          << vorn.screenText();
  quit(vorn);
}

TEST_F(ShellSession, LineFeedTextWithoutTheSwitchSavesBackByteForByte) {
  // The tab in the last line must come back as a tab, and the line feeds must not gain carriage
  // returns.
  const std::string original = "root:x:0:0\nbin:x:1:1\n\ttabbed\n";
  write("passwd", original);
  TerminalSession& vorn = start({"passwd"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  EXPECT_NE(vorn.row(4).find("│root:x:0:0 "), std::string::npos) << vorn.screenText();
  EXPECT_NE(vorn.row(5).find("│bin:x:1:1 "), std::string::npos) << vorn.screenText();
  vorn.type("x");
  ASSERT_TRUE(vorn.waitForText("xroot")) << vorn.screenText();
  vorn.type(keys::kBackspace);
  // The frame sign is part of what is looked for: "root:x:0:0" alone is also found in
  // "xroot:x:0:0" and would end the wait before the Backspace took effect.
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.row(4).find("│root:x:0:0 ") != std::string::npos; }))
      << vorn.screenText();
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(read("passwd"), original);
}

TEST_F(ShellSession, AFailedF9SaysSoAndTheTextStaysOpen) {
  write("d.txt", "abc\r\n");
  TerminalSession& vorn = start({"d.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit"));
  vorn.type("x");
  ASSERT_TRUE(vorn.waitForText("xabc"));
  std::filesystem::remove(dir / "d.txt");
  std::filesystem::create_directory(dir / "d.txt");  // a directory took the file's place
  vorn.type(keys::kF9);
  // The directory counts as a change on disk, so the question comes first; only after a yes is the
  // save tried, and it fails.
  ASSERT_TRUE(vorn.waitForRow(25, "File changed on disk.  Save anyway? (Y/N) ")) << vorn.screenText();
  vorn.type("y");
  ASSERT_TRUE(vorn.waitForRow(25, "Save failed: Access denied.  Press any key...")) << vorn.screenText();
  vorn.type(" ");
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << "editing goes on\n" << vorn.screenText();
  EXPECT_FALSE(vorn.exited());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "d.txt"));
  quit(vorn);
}

TEST_F(ShellSession, AFileChangedOnDiskIsOverwrittenOnlyAfterAYes) {
  write("a.txt", "abc\r\n");
  TerminalSession& vorn = start({"a.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit"));
  vorn.type("x");
  ASSERT_TRUE(vorn.waitForText("xabc"));
  // The new content is 28 bytes against the 5 that were opened, so it differs in length as well as
  // in time.
  write("a.txt", "written by another program\r\n");
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForRow(25, "File changed on disk.  Save anyway? (Y/N) ")) << vorn.screenText();
  vorn.type("n");
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << "F10 did not end the program\n" << vorn.screenText();
  EXPECT_FALSE(vorn.exited());
  EXPECT_EQ(read("a.txt"), "written by another program\r\n");
  // The earlier no has accepted nothing: the file on disk still differs, so the next save must ask
  // again.
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForRow(25, "File changed on disk.  Save anyway? (Y/N) ")) << vorn.screenText();
  vorn.type("y");
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(read("a.txt"), "xabc\r\n");
}

TEST_F(ShellSession, GarbageConfigurationIsIgnored) {
  write("n.txt", "abc\r\n");
  // The input mixes control bytes and an invalid UTF-8 byte, known keywords with missing, too
  // large, negative and non-numeric values, and a last line of 5000 characters without a line end.
  write("KT2.CFG", std::string("\x01\x02\xff garbage\r\nWINDOW_TEXT_COLOR ,,,\r\nCOLOR_PALETTE 99,-5,x\r\n") +
                       std::string(5000, 'z'));
  TerminalSession& vorn = start({"n.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  EXPECT_TRUE(vorn.contains("abc"));
  quit(vorn);
}

}  // namespace
}  // namespace vorn::e2e
