/*
 * Drives the file name prompt and the opening of texts with scripted keys. Keys are queued before
 * the call; once the code asks for one more than there is, pc::ScriptExhausted is thrown.
 * Expecting that exception thus means "still waiting for a key", and the screen can then be read
 * as the user would see it. FileNamePrompt reads a name and goes on to open it, while tests that
 * need no typing set s.FileName and call OpenNamedFile directly. Both answer with the next step,
 * the editing loop or the end of the program, and leave the text and its flags in the OpenState.
 */
#include "files/file_prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "console/dos_files.h"
#include "pc/keyboard.h"
#include "temp_dir_fixture.h"

namespace vorn::files {
namespace {

constexpr uint8_t kEnter = 13, kEscape = 27;

class FilePrompt : public TempDirFixture {
 protected:
  void enter() { headless.key(kEnter, pc::kScanEnter); }
  void escape() { headless.key(kEscape, pc::kScanEscape); }
  std::string row(int r) { return headless.machine.video.text(r); }
  // Cuts a row to the length of the expected text, so what follows on the row does not matter.
  std::string rowStart(int r, size_t n) { return row(r).substr(0, n); }
  // A text that is open, as after the editing loop was entered once.
  void textOpen(const std::string& name) {
    s.FileName = name;
    // Flags in this record are -1 for yes and 0 for no.
    s.FileLoaded = -1;
    s.Text = editor::TextLines(100);
    s.Text[1] = "old text";
  }
  OpenState s;
};

// The name stays as typed; a DOS-style name finds its file in any case.
TEST_F(FilePrompt, TypedNameIsOpenedAsSpelled) {
  writeFile("notes.txt", "abc\r\ndef\r\n");
  headless.type("NOTES.txt");
  enter();
  // The last argument is true when the prompt is reached from a text that is already open, as
  // after F3; it decides where Escape leads.
  EXPECT_EQ(FileNamePrompt(s, s.Edit, s.ScreenRows, false), NextStep::EditingLoop);
  EXPECT_EQ(s.FileName, "NOTES.txt");
  EXPECT_EQ(s.Text.capacity(), 100);
  EXPECT_EQ(s.Text[1], "abc");
  EXPECT_EQ(s.Text[2], "def");
  EXPECT_EQ(s.Edit.CurLine, 0);
}

TEST_F(FilePrompt, PromptLayout) {
  // No key is queued, so the prompt is drawn and the first read ends the call.
  EXPECT_THROW(FileNamePrompt(s, s.Edit, s.ScreenRows, false), pc::ScriptExhausted);
  EXPECT_EQ(rowStart(1, 23), "Filename(Esc to quit): ");
  EXPECT_EQ(headless.machine.video.at(1, 24).attr, 31);
  EXPECT_EQ(headless.machine.video.at(1, 80).attr, 31) << "the field runs to column 80";
  // The label takes 23 columns, so the field starts at 24 and has 57 columns up to 80.
  EXPECT_EQ(headless.machine.cursor.col, 24);
}

TEST_F(FilePrompt, EscapeAtTheFirstPromptEnds) {
  escape();
  EXPECT_EQ(FileNamePrompt(s, s.Edit, s.ScreenRows, false), NextStep::EndProgram);
}

TEST_F(FilePrompt, EscapeAfterF3ReturnsToTheOldTextEvenAfterARejectedName) {
  textOpen("OLD.TXT");
  // The refused name leaves the prompt open, so the Escape queued behind it is read by the field.
  headless.type("a?b");  // "?" names no file here
  enter();
  escape();
  EXPECT_EQ(FileNamePrompt(s, s.Edit, s.ScreenRows, true), NextStep::EditingLoop);
  // The rejected name must not have replaced the open text's name, or a later save would go to the
  // wrong file.
  EXPECT_EQ(s.FileName, "OLD.TXT");
  EXPECT_EQ(s.Text[1], "old text");
  EXPECT_GT(headless.bells, 0);
}

TEST_F(FilePrompt, RefusedExitKeysBeepAndKeepTheText) {
  struct Case {
    const char* name;
    uint8_t ch, scan;
  };
  const Case cases[] = {{"Tab", 9, pc::kScanTab}, {"Up", 0, pc::kScanUp}, {"F5", 0, 63}};
  for (const Case& c : cases) {
    headless.bells = 0;
    headless.type("ab");
    headless.key(c.ch, c.scan);
    // A refused key does not end the prompt: it beeps and waits for the next one, which the script
    // lacks.
    EXPECT_THROW(FileNamePrompt(s, s.Edit, s.ScreenRows, false), pc::ScriptExhausted) << c.name;
    EXPECT_EQ(rowStart(1, 25), "Filename(Esc to quit): ab") << c.name;
    EXPECT_GT(headless.bells, 0) << c.name;
  }
}

// A name longer than the field scrolls it: the cursor stays in view at the name's end.
TEST_F(FilePrompt, ALongNameScrollsTheField) {
  const std::string name = std::string(150, 'q') + "/end.txt";
  headless.type(name);
  EXPECT_THROW(FileNamePrompt(s, s.Edit, s.ScreenRows, false), pc::ScriptExhausted);
  // The name has 158 characters and the cursor needs a column behind the last one. The 57 columns
  // therefore show the final 56 characters and a blank, with the cursor in column 80.
  EXPECT_EQ(row(1).substr(23), name.substr(name.size() - 56) + " ");
  EXPECT_EQ(headless.machine.cursor.col, 80);
  EXPECT_EQ(headless.bells, 0);
  // The call before ended with the exception, so the name is typed anew before Home is tried.
  headless.type(name);
  headless.extendedKey(pc::kScanHome);
  EXPECT_THROW(FileNamePrompt(s, s.Edit, s.ScreenRows, false), pc::ScriptExhausted);
  EXPECT_EQ(row(1).substr(23), std::string(57, 'q')) << "Home shows the start again";
}

TEST_F(FilePrompt, OpenErrorsShowTheirMessage) {
  std::filesystem::create_directory(dir / "adir");
  std::string tooLong;
  // 101 lines are one more than the 100 that are allowed here, while their 303 bytes are few; the
  // next file has a single line but too many bytes. Both get the same message.
  for (int i = 0; i < 101; ++i) tooLong += "l\r\n";
  writeFile("long.txt", tooLong);
  writeFile("big.txt", std::string(7401, 'b'));
  writeFile("small.txt", "small");
  constexpr int64_t kPlenty = 1 << 30;
  constexpr int64_t kReserve = 1280;
  struct Case {
    const char* typed;
    std::string message;
    // Memory is plentiful unless a case says otherwise. "small" has five bytes, so kReserve + 4 is
    // one byte short of the reserve and the file together. Which of the two measures is short
    // decides the message.
    int64_t freeStringSpace = kPlenty;
    int64_t largestFreeBlock = kPlenty;
  };
  const Case cases[] = {
      {"long.txt", "File too large"},
      {"big.txt", "File too large"},
      {"nodir\\x.txt", "Invalid drive or path"},
      {"c:x.txt", "Invalid Drive"},
      {"adir", "adir is a directory"},
      {"small.txt", "Insufficient memory", kReserve + 4},
      {"small.txt", "File open error: 7", kPlenty, kReserve + 4},
  };
  for (const Case& c : cases) {
    headless.bells = 0;
    headless.memoryMeasures = {c.freeStringSpace, c.largestFreeBlock};
    headless.type(c.typed);
    enter();
    // The message waits for a key, and the script has none left.
    EXPECT_THROW(FileNamePrompt(s, s.Edit, s.ScreenRows, false), pc::ScriptExhausted) << c.typed;
    // The 19 added to the length is for ".  Press any key...".
    EXPECT_EQ(rowStart(2, c.message.size() + 19), c.message + ".  Press any key...") << c.typed;
    EXPECT_GT(headless.bells, 0) << c.typed;
  }
}

TEST_F(FilePrompt, OnlyARegularFileIsAText) {
  makeFifo("pipe.txt");
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    // The names are typed in capitals and DOS style, but the message shows the file that was
    // found, in its own spelling and with the host's slashes.
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"PIPE.TXT", "pipe.txt is a FIFO"},
      {"FOLDER", "folder is a directory"},
      {"\\DEV\\ZERO", "/dev/zero is a device"},
      {"\\DEV\\NULL", "/dev/null is a device"},
  };
  for (const Case& c : cases) {
    s = OpenState{};
    s.FileName = c.name;
    // Reading would never finish for some of these: a FIFO waits for a writer and /dev/zero has no
    // end. The kind of file must be known before anything is read.
    EXPECT_THROW(OpenNamedFile(s, s.Edit, s.ScreenRows), pc::ScriptExhausted)
        << c.name << ": no text, and no wait";
    EXPECT_EQ(rowStart(2, c.message.size() + 19), c.message + ".  Press any key...") << c.name;
  }
}

// On a UTF-8 host the message shows the name's characters, cut between them.
TEST_F(FilePrompt, ANameThatIsNoFileShowsItsCharacters) {
  headless.machine.hostUtf8 = true;
  std::filesystem::create_directory(dir / "Δ€ordner");
  // Only the plain letters differ in case from the directory's name.
  s.FileName = "Δ€ORDNER";
  EXPECT_THROW(OpenNamedFile(s, s.Edit, s.ScreenRows), pc::ScriptExhausted);
  const std::string message = headless.machine.video.utf8Text(2);
  EXPECT_TRUE(message.starts_with("Δ€ordner is a directory.  Press any key...")) << message;

  // The euro sign takes three bytes in UTF-8, so a cut by bytes could fall inside a character or
  // leave the message too short.
  std::u32string euros(100, U'€');
  const std::string cut = NotAFileMessage(console::NameFromCharacters(euros), "a directory");
  const std::u32string shown = console::NameCharacters(cut);
  // The row has 80 columns and the ending takes 19, which leaves 61. Of these " is a directory"
  // uses 15 and the dots 3, so 43 euro signs remain. The name loses its beginning, not its end.
  EXPECT_EQ(shown.size(), 80 - std::string_view(".  Press any key...").size()) << cut;
  EXPECT_EQ(shown.substr(0, 4), U"...€");
  EXPECT_TRUE(shown.ends_with(U"€€ is a directory")) << cut;
}

// A file the user may read but not write opens as a read-only text; one
// that may not be read at all stays refused.
TEST_F(FilePrompt, AReadOnlyFileOpensAsAReadOnlyText) {
  struct Case {
    const char* name;
    std::string bytes;
    mode_t mode;
    int readOnly;
  };
  const Case cases[] = {
      {"writable", "one\r\ntwo\r\n", 0644, 0},
      {"no write bit", "one\r\ntwo\r\n", 0444, -1},
      {"empty and read-only", "", 0444, -1},
  };
  for (const Case& c : cases) {
    // The file of the case before may be read-only, and writing over it would fail; removing it
    // needs only the directory's permission.
    std::filesystem::remove(dir / "ro.txt");
    writeFile("ro.txt", c.bytes);
    ::chmod((dir / "ro.txt").c_str(), c.mode);
    s = OpenState{};
    s.FileName = "RO.TXT";
    EXPECT_EQ(OpenNamedFile(s, s.Edit, s.ScreenRows), NextStep::EditingLoop) << c.name;
    EXPECT_EQ(s.ReadOnly, c.readOnly) << c.name;
  }
  // After the loop s still holds the last case, whose file has no bytes; its first line exists and
  // is empty.
  EXPECT_EQ(s.Text[1], "") << "the empty file";
}

TEST_F(FilePrompt, LineFeedsWithoutCarriageReturnsMakeUnixText) {
  struct Case {
    const char* name;
    std::string bytes;
    int unixSwitch;
    int textUnix;
    std::string second;
  };
  const Case cases[] = {
      {"LF only", "one\ntwo\n", 0, -1, "two"},
      {"CR LF", "one\r\ntwo\r\n", 0, 0, "two"},
      {"mixed stays CR text", "one\r\ntwo\nthree\r\n", 0, 0, "two\nthree"},
      {"/U makes CR LF Unix text", "one\r\ntwo\r\n", -1, -1, "two"},
  };
  for (const Case& c : cases) {
    writeFile("t.txt", c.bytes);
    s = OpenState{};
    // UnixText is what the user asked for with /U; TextUnix, tested below, is what the opened text
    // turned out to be.
    s.UnixText = c.unixSwitch;
    s.FileName = "T.TXT";
    EXPECT_EQ(OpenNamedFile(s, s.Edit, s.ScreenRows), NextStep::EditingLoop) << c.name;
    EXPECT_EQ(s.TextUnix, c.textUnix) << c.name;
    EXPECT_EQ(s.Text[2], c.second) << c.name;
  }
}

// A text that comes from no file, or from one without any line end, ends its
// lines in LF, unless /D asks for CR LF.
TEST_F(FilePrompt, NewTextsAreUnixTextUnlessDosTextIsAsked) {
  struct Case {
    const char* name;
    // If both switches are given, /U wins. Neither switch is needed to decide for a file that has
    // line ends.
    int unixSwitch, dosSwitch;
    const char* existing;  // the bytes of an existing file, else nullptr: a missing one created
    int textUnix;
  };
  // clang-format off
  const Case cases[] = {
      {"created",                      0,  0, nullptr, -1},
      {"created with /D",              0, -1, nullptr,  0},
      {"created with /U and /D",      -1, -1, nullptr, -1},
      {"an empty file",                0,  0, "",      -1},
      {"an empty file with /D",        0, -1, "",       0},
      {"a file without a line end",    0,  0, "hello", -1},
      {"the same with /D",             0, -1, "hello",  0},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::filesystem::remove(dir / "new.txt");
    if (c.existing != nullptr) writeFile("new.txt", c.existing);
    s = OpenState{};
    s.UnixText = c.unixSwitch;
    s.DosText = c.dosSwitch;
    s.FileName = "NEW.TXT";
    // Only a missing file raises the question whether to create it. A key queued for an existing
    // file would not be asked for here.
    if (c.existing == nullptr) headless.type("y");
    EXPECT_EQ(OpenNamedFile(s, s.Edit, s.ScreenRows), NextStep::EditingLoop) << c.name;
    EXPECT_EQ(s.TextUnix, c.textUnix) << c.name;
  }
}

TEST_F(FilePrompt, LineLimitCountsUnixLines) {
  std::string text;
  // The file has just 202 bytes, so it is the number of lines that refuses it.
  for (int i = 0; i < 101; ++i) text += "l\n";
  writeFile("many.txt", text);
  s.FileName = "MANY.TXT";
  EXPECT_THROW(OpenNamedFile(s, s.Edit, s.ScreenRows), pc::ScriptExhausted);
  EXPECT_EQ(rowStart(2, 14), "File too large");
}

TEST_F(FilePrompt, AfterAnErrorThePromptHoldsTheName) {
  writeFile("big.txt", std::string(7401, 'b'));
  headless.type("big.txt");
  enter();
  // The message takes this key; after it the prompt comes back with the name still in the field,
  // ready to be corrected.
  headless.type("x");  // any key after the message
  EXPECT_THROW(FileNamePrompt(s, s.Edit, s.ScreenRows, false), pc::ScriptExhausted);
  EXPECT_EQ(rowStart(1, 30), "Filename(Esc to quit): big.txt");
}

// The largest limits open a text of as many lines as the record holds, but
// no line longer than the cursor column can reach.
TEST_F(FilePrompt, TheLargestLimitsOpenLargeTexts) {
  struct Case {
    const char* name;
    int lines;
    size_t longest;
    bool opens;
  };
  const Case cases[] = {
      {"20000 lines", 20000, 10, true},
      {"as many lines as the limit", kHugeLineLimit, 5, true},
      {"one line more", kHugeLineLimit + 1, 5, false},
      {"the longest line", 3, editor::kLongestLine, true},
      {"a line one longer", 3, editor::kLongestLine + 1, false},
  };
  for (const Case& c : cases) {
    std::string text;
    // One line fewer than the count is written here, because the long line is added as the last.
    // Text[c.lines] below is therefore the one whose length is tested.
    for (int i = 1; i < c.lines; ++i) text += "line " + std::to_string(i) + "\n";
    text += std::string(c.longest, 'w') + "\n";
    writeFile("big.txt", text);
    s = OpenState{};
    s.LineLimit = kHugeLineLimit;
    s.ByteLimit = kHugeByteLimit;
    s.FileName = "big.txt";
    if (c.opens) {
      EXPECT_EQ(OpenNamedFile(s, s.Edit, s.ScreenRows), NextStep::EditingLoop) << c.name;
      // The array is as large as the limit, however few lines the file has, so there is room to
      // add more.
      EXPECT_EQ(s.Text.capacity(), kHugeLineLimit) << c.name;
      EXPECT_EQ(s.Text[c.lines].size(), c.longest) << c.name;
    } else {
      EXPECT_THROW(OpenNamedFile(s, s.Edit, s.ScreenRows), pc::ScriptExhausted) << c.name;
      EXPECT_EQ(rowStart(2, 14), "File too large") << c.name;
    }
  }
}

TEST_F(FilePrompt, ExactlyLineLimitLinesLoad) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "l\r\n";
  writeFile("full.txt", text);
  writeFile("fullz.txt", text + "\x1a");
  s.FileName = "FULL.TXT";
  EXPECT_EQ(OpenNamedFile(s, s.Edit, s.ScreenRows), NextStep::EditingLoop);
  EXPECT_EQ(s.Text[100], "l");
  s.FileName = "FULLZ.TXT";
  EXPECT_THROW(OpenNamedFile(s, s.Edit, s.ScreenRows), pc::ScriptExhausted)
      << "the final 1Ah counts one line more";
  EXPECT_EQ(rowStart(2, 14), "File too large");
}

TEST_F(FilePrompt, ByteLimitTestsTheFileThatIsOpened) {
  // This small twin would pass the size test, so a check that looked at the wrong spelling would
  // let the large file through.
  writeFile("NOTES.TXT", "small\r\n");
  writeFile("notes.txt", std::string(7401, 'b'));  // the one the exact name opens
  s.FileName = "notes.txt";
  EXPECT_THROW(OpenNamedFile(s, s.Edit, s.ScreenRows), pc::ScriptExhausted);
  EXPECT_EQ(rowStart(2, 14), "File too large");
}

TEST_F(FilePrompt, HugeFileIsTooLarge) {
  // The cast comes before the shift because 3 << 30 does not fit in a 32-bit int. Truncating an
  // empty file to this size sets its length without writing the data.
  constexpr off_t kThreeGigabytes = off_t{3} << 30;
  writeFile("huge.txt", "");
  ASSERT_EQ(::truncate((dir / "huge.txt").c_str(), kThreeGigabytes), 0);
  // With so little memory the answer must still be "File too large", so the size has to be tested
  // before the memory.
  headless.memoryMeasures.freeStringSpace = 1 << 20;  // far too little to read it
  s.FileName = "HUGE.TXT";
  EXPECT_THROW(OpenNamedFile(s, s.Edit, s.ScreenRows), pc::ScriptExhausted);
  EXPECT_EQ(rowStart(2, 14), "File too large");
}

TEST_F(FilePrompt, EmptyFileOpensAHundredLines) {
  writeFile("empty.txt", "");
  // The limit of 500 does not count for a file that exists but is empty: its text gets 100 lines.
  // A newly created text gets the full limit, as the next test shows.
  s.LineLimit = 500;
  s.FileName = "EMPTY.TXT";
  EXPECT_EQ(OpenNamedFile(s, s.Edit, s.ScreenRows), NextStep::EditingLoop);
  EXPECT_EQ(s.Text.capacity(), 100);
}

TEST_F(FilePrompt, MissingFileCreateQuestion) {
  struct Case {
    const char* name;
    bool textOpen;
    char answer;
    NextStep next;
  };
  const Case cases[] = {
      {"Y gives an empty text", false, 'y', NextStep::EditingLoop},
      {"N at start ends", false, 'n', NextStep::EndProgram},
      {"Escape at start ends", false, 27, NextStep::EndProgram},
  };
  for (const Case& c : cases) {
    s = OpenState{};
    s.LineLimit = 500;
    s.FileName = "NEW.TXT";
    // The answer is sent as a character with scan code 0; for Escape that is 27.
    headless.key(static_cast<uint8_t>(c.answer), 0);
    EXPECT_EQ(OpenNamedFile(s, s.Edit, s.ScreenRows), c.next) << c.name;
    if (c.next == NextStep::EditingLoop) {
      EXPECT_EQ(s.Text.capacity(), 500) << c.name;
    }
    // Both spellings are looked for, since the name could have been written in either.
    EXPECT_FALSE(exists("NEW.TXT") || exists("new.txt")) << c.name << ": nothing is created before a save";
  }
}

TEST_F(FilePrompt, MissingFileQuestionText) {
  s.FileName = "NEW.TXT";
  EXPECT_THROW(OpenNamedFile(s, s.Edit, s.ScreenRows), pc::ScriptExhausted);
  // The question is on row 1, where the prompt was, while error messages go to row 2.
  EXPECT_EQ(rowStart(1, 35), "File not found.  Create it? (Y/N)  ");
}

TEST_F(FilePrompt, NoToCreateAfterF3GoesBackToThePromptWithTheName) {
  textOpen("OLD.TXT");
  headless.type("new.txt");
  enter();
  headless.type("n");
  // With a text open, "n" does not end the program as it does at the start; the prompt returns and
  // waits.
  EXPECT_THROW(FileNamePrompt(s, s.Edit, s.ScreenRows, true), pc::ScriptExhausted);
  EXPECT_EQ(rowStart(1, 30), "Filename(Esc to quit): new.txt");
  escape();
  // The second call starts the prompt again after the exception, and Escape now leads back to the
  // text that was open all along.
  EXPECT_EQ(FileNamePrompt(s, s.Edit, s.ScreenRows, true), NextStep::EditingLoop);
  EXPECT_EQ(s.Text[1], "old text");
}

// A name no file can have beeps, says why on the status row and stays in the field.
TEST_F(FilePrompt, RefusedNamesBeepAndSayWhy) {
  struct Case {
    std::string name;
    // An empty reason marks a name that is accepted as a name and fails only later, when its
    // directory is not found.
    std::string reason;
  };
  const Case cases[] = {
      {"a?b.txt", "A name cannot hold \"?\" here"},
      {std::string(256, 'a'), "Name too long for this system"},
      {"d/" + std::string(255, 'a'), ""},  // a component of 255 bytes is taken: the directory is missing
      {std::string(2100, 'a') + "/" + std::string(2000, 'b'), "Name too long for this system"},
  };
  for (const Case& c : cases) {
    headless.bells = 0;
    s = OpenState{};
    s.FileName = c.name;
    EXPECT_THROW(OpenNamedFile(s, s.Edit, s.ScreenRows), pc::ScriptExhausted) << c.name.size();
    EXPECT_GT(headless.bells, 0) << c.name.size();
    if (c.reason.empty()) {
      EXPECT_EQ(rowStart(2, 21), "Invalid drive or path") << c.name.size();
      continue;
    }
    // Padding with 57 blanks and then cutting to 57 gives the whole field for short and long names
    // alike. A long name is shown from its start.
    EXPECT_EQ(row(1), "Filename(Esc to quit): " + (c.name + std::string(57, ' ')).substr(0, 57)) << c.name;
    EXPECT_EQ(rowStart(25, c.reason.size()), c.reason) << c.name.size();
  }
  // Enter alone is refused as well: the field stays open and the status row gives the reason.
  headless.type("\r");  // an empty field
  EXPECT_THROW(FileNamePrompt(s, s.Edit, s.ScreenRows, false), pc::ScriptExhausted);
  EXPECT_EQ(rowStart(25, 18), "No file name given");
}

}  // namespace
}  // namespace vorn::files
