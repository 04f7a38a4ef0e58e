// UTF-8 texts and names in the real program under a UTF-8 locale: what the
// window shows, what typing writes and what the save leaves on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

// Drives the real program through a terminal session and checks characters in three places: the
// cells of the screen, the column of the cursor and the bytes of the file on disk. A typical test
// writes a file, starts the program in a chosen locale, waits until the text shows, types, leaves
// with F10 and reads the file back. The order matters: the program draws in its own time, so the
// screen is checked after a wait, and the file is read after the exit that follows the save. Bell
// characters in the output tell whether a key or a name was turned down.
class Utf8Session : public ShellSession {
 protected:
  TerminalSession& startIn(const std::string& lang, const std::vector<std::string>& args) {
    LaunchOptions options = launch(args);
    options.env = {{"LANG", lang}};
    // LC_ALL and LC_CTYPE take precedence over LANG, so left set they would let the environment of
    // the test run choose the encoding.
    options.unset = {"LC_ALL", "LC_CTYPE"};
    return startWith(options);
  }
  // Hides the start of ShellSession, so a test that calls start runs under UTF-8; another locale
  // needs startIn.
  TerminalSession& start(const std::vector<std::string>& args) { return startIn("C.UTF-8", args); }
  // Counts from the start of the session, so a test compares with an earlier count or expects 0
  // for the whole run.
  static long bells(const TerminalSession& vorn) {
    return std::count(vorn.output().begin(), vorn.output().end(), '\a');
  }
};

// file and saved are raw bytes in the encoding of the file, while shown is UTF-8 in both cases, as
// the terminal gets it.
struct TypedCase {
  const char* name;
  std::string file;   // as it is on disk
  std::string shown;  // its first line as the window shows it
  std::string saved;  // after typing "ü½" at the start and F10
};

// The bytes of the file decide its encoding, not the locale, which is UTF-8 in both cases. In the
// second text \x82 before a blank is no UTF-8, so the text is read as CP437 and the typed "ü½" is
// saved as the two bytes \x81\xAB. That literal is split after \xAB because the letters c, a and f
// would otherwise be read as more hex digits.
TEST_F(Utf8Session, TypingIntoUtf8AndDosTexts) {
  // clang-format off
  const TypedCase cases[] = {
      {"UTF-8 text", "café déjà vu\r\n╔══╗\r\n", "café déjà vu", "ü½café déjà vu\r\n╔══╗\r\n"},
      {"DOS text stays CP437", "caf\x82 d\x82j\x85 vu\r\n\xC9\xCD\xCD\xBB\r\n", "café déjà vu", "\x81\xAB" "caf\x82 d\x82j\x85 vu\r\n\xC9\xCD\xCD\xBB\r\n"},
  };
  // clang-format on
  for (const TypedCase& c : cases) {
    // Written anew for each case, since the run before saved its own text under this name.
    write("notes.txt", c.file);
    TerminalSession& vorn = start({"notes.txt"});
    ASSERT_TRUE(vorn.waitForText(c.shown)) << c.name << "\n" << vorn.screenText();
    EXPECT_TRUE(vorn.contains("╔══╗")) << c.name << "\n" << vorn.screenText();
    vorn.type("ü½");
    ASSERT_TRUE(vorn.waitForText("ü½" + c.shown)) << c.name << "\n" << vorn.screenText();
    vorn.type(keys::kF10);
    ASSERT_TRUE(vorn.waitForExit()) << c.name;
    EXPECT_EQ(read("notes.txt"), c.saved) << c.name;
  }
}

// The cell where `text` starts on the screen, row 0 when it is not shown.
struct Place {
  // Screen rows count from 1, so 0 can't be a real place.
  int row = 0, col = 0;
};
// Compares one string per cell, so a match proves what a search in the row's text can't: that no
// character shares a cell or takes two. The first match from the top left wins. With 14 characters
// on 80 columns the last column tried is 67, as 67 + 14 - 1 = 80.
Place FindText(const TerminalSession& vorn, const std::vector<std::string>& characters) {
  for (int r = 1; r <= vorn.rows(); ++r) {
    for (int c = 1; c + static_cast<int>(characters.size()) - 1 <= vorn.cols(); ++c) {
      bool all = true;
      for (size_t i = 0; i < characters.size() && all; ++i)
        all = vorn.cell(r, c + static_cast<int>(i)).text == characters[i];
      if (all) return {r, c};
    }
  }
  return {};
}

TEST_F(Utf8Session, EveryCharacterShowsInItsOwnCellAndTypesAndSaves) {
  const std::string file = "Caf\u00E9 \u20AC5 \u2014 \u201Cok\u201D\r\n";
  write("euro.txt", file);
  TerminalSession& vorn = start({"euro.txt"});
  ASSERT_TRUE(vorn.waitForText("Café €5 — “ok”")) << vorn.screenText();
  const std::vector<std::string> shown = {"C", "a", "f", "é", " ", "€", "5",
                                          " ", "—", " ", "“", "o", "k", "”"};
  const Place at = FindText(vorn, shown);
  ASSERT_NE(at.row, 0) << "each character in a cell of its own:\n" << vorn.screenText();
  EXPECT_EQ(vorn.cursor().row, at.row);
  EXPECT_EQ(vorn.cursor().col, at.col) << "the cursor on the first character";
  vorn.type(keys::kEnd);
  // The line has 14 characters but 23 bytes, so a cursor counted in bytes would stop 9 columns too
  // far right.
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cursor().col == at.col + 14; }))
      << "End puts the cursor after the 14th character: column " << vorn.cursor().col;
  // From offset 14 nine steps lead to offset 5, behind "Café" and the blank.
  for (int i = 0; i < 9; ++i) vorn.type(keys::kLeft);
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.cursor().col == at.col + 5; })) << vorn.cursor().col;
  EXPECT_EQ(vorn.cell(at.row, vorn.cursor().col).text, "€") << "the cursor on the euro sign";
  // Taken just before the typing, so that only a beep for these two characters counts.
  const long before = bells(vorn);
  vorn.type("é€");
  ASSERT_TRUE(vorn.waitForText("Café é€€5 — “ok”")) << vorn.screenText();
  EXPECT_EQ(vorn.cursor().col, at.col + 7);
  EXPECT_EQ(bells(vorn), before) << "no beep";
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("euro.txt"), "Caf\u00E9 \u00E9\u20AC\u20AC5 \u2014 \u201Cok\u201D\r\n");
}

// The file is plain ASCII when it is opened; the paste brings the first characters that CP437
// can't hold, and the save must still write them as UTF-8.
TEST_F(Utf8Session, APasteOfCharactersCp437LacksArrivesWhole) {
  write("p.txt", "ab\r\n");
  TerminalSession& vorn = start({"p.txt"});
  ASSERT_TRUE(vorn.waitForText("ab")) << vorn.screenText();
  vorn.type(keys::Paste("€ “x”"));
  ASSERT_TRUE(vorn.waitForText("€ “x”ab")) << vorn.screenText();
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("p.txt"), "€ “x”ab\r\n");
}

// Find and replace take the characters CP437 lacks as typed and pasted.
TEST_F(Utf8Session, FindAndReplaceEuroAndDash) {
  write("prices.txt", "5 \u20AC \u2014 6 \u20AC\n\u2014 end\n");
  TerminalSession& vorn = start({"prices.txt"});
  ASSERT_TRUE(vorn.waitForText("5 \u20AC \u2014 6 \u20AC")) << vorn.screenText();
  const Place start = FindText(vorn, {"5", " ", "\u20AC"});
  ASSERT_NE(start.row, 0) << vorn.screenText();
  // rfind from position 0 can match only at the start of the row, so this asks whether the row
  // begins with the text.
  const auto lastRowStarts = [&](const std::string& text) {
    return vorn.row(vorn.rows()).rfind(text, 0) == 0;
  };
  const auto cursorAt = [&](int row, int col) {
    const CursorView c = vorn.cursor();
    return c.visible && c.row == row && c.col == col;
  };

  vorn.type(keys::Ctrl('f'));
  vorn.type("\u2014");
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts("Find: \u2014 "); })) << vorn.screenText();
  vorn.type("\r");
  // In "5 € — 6 €" the dash is the fifth character, four cells right of the 5.
  ASSERT_TRUE(vorn.waitUntil([&] { return cursorAt(start.row, start.col + 4); })) << vorn.screenText();
  vorn.type(keys::Ctrl('l'));
  ASSERT_TRUE(vorn.waitUntil([&] { return cursorAt(start.row + 1, start.col); })) << vorn.screenText();

  vorn.type(keys::Ctrl('e'));
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts("Find: \u2014 "); }))
      << "the last search is offered\n"
      << vorn.screenText();
  // The paste must take the place of the offered dash. Added to it, it would search for "—€",
  // which the text doesn't hold, and the 2 replacements below would not come.
  vorn.type(keys::Paste("\u20AC"));
  vorn.type("\r");
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts("Replace with: "); })) << vorn.screenText();
  vorn.type("EUR\u2014\r");
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts("Replace? (Y/N/A/Esc)"); })) << vorn.screenText();
  vorn.type("a");
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts("2 replaced"); })) << vorn.screenText();
  ASSERT_TRUE(vorn.waitForText("5 EUR\u2014 \u2014 6 EUR\u2014")) << vorn.screenText();

  vorn.type(keys::Ctrl('e'));
  // Answers all three prompts in one go, without waiting for them. The replacements before added
  // two dashes to the two of the file, hence 4.
  vorn.type("\u2014\r-\ra");
  ASSERT_TRUE(vorn.waitUntil([&] { return lastRowStarts("4 replaced"); })) << vorn.screenText();
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(read("prices.txt"), "5 EUR- - 6 EUR-\n- end\n");
  EXPECT_EQ(bells(vorn), 0);
}

TEST_F(Utf8Session, AWideCharacterShowsAsAStandInAndTheColumnsAfterItStay) {
  const std::string file = "a\u4E2Db\u2014c\r\ne\u0301|\r\n";
  write("wide.txt", file);
  TerminalSession& vorn = start({"wide.txt"});
  ASSERT_TRUE(vorn.waitForText("a\u00A4b\u2014c")) << vorn.screenText();
  const Place wide = FindText(vorn, {"a", "\u00A4", "b", "\u2014", "c"});
  ASSERT_NE(wide.row, 0) << vorn.screenText();
  EXPECT_FALSE(vorn.cell(wide.row, wide.col + 1).bg == vorn.cell(wide.row, wide.col).bg)
      << "the stand-in in a colour of its own";
  const Place mark = FindText(vorn, {"e", "\u00A6", "|"});
  EXPECT_EQ(mark.row, wide.row + 1) << "a combining mark takes a cell of its own:\n" << vorn.screenText();
  EXPECT_EQ(mark.col, wide.col);
  vorn.type(keys::kRight);
  vorn.type(keys::kDelete);  // the wide character goes whole
  ASSERT_TRUE(vorn.waitForText("ab\u2014c")) << vorn.screenText();
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("wide.txt"), "ab\u2014c\r\ne\u0301|\r\n");
}

TEST_F(Utf8Session, CommandLineNameShowsItsCharactersAndSavesInUtf8) {
  TerminalSession& vorn = start({"café€.txt"});
  ASSERT_TRUE(vorn.waitForRow(1, "File not found.  Create it? (Y/N) ")) << vorn.screenText();
  vorn.type("y");
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit ▒ café€.txt")) << vorn.screenText();
  vorn.type("déjà");
  ASSERT_TRUE(vorn.waitForText("déjà")) << vorn.screenText();
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("café€.txt"), "déjà\n") << "a new text is UTF-8 in a UTF-8 locale";
}

TEST_F(Utf8Session, ANameTypedAtTheF3PromptOpensItsUtf8File) {
  write("café€.txt", "first\r\n");
  write("ü€—.txt", "euro\r\n");
  TerminalSession& vorn = start({"café€.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit ▒ café€.txt")) << vorn.screenText();
  vorn.type(keys::kF3);
  ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): ")) << vorn.screenText();
  // The file on disk ends in .txt: the name is shown as typed, but the save below must reach the
  // existing file.
  vorn.type("ü€—.TXT");  // the case of A-Z only is free
  ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): ü€—.TXT")) << vorn.screenText();
  vorn.type(keys::kEnter);
  ASSERT_TRUE(vorn.waitForText("euro")) << vorn.screenText();
  EXPECT_TRUE(vorn.contains("F10=Save/Exit ▒ ü€—.TXT")) << vorn.screenText();
  vorn.type("x");
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("ü€—.txt"), "xeuro\r\n");
  EXPECT_EQ(bells(vorn), 0);
}

// Only the ASCII letter D differs in case from the typed name; the accented letters match exactly.
TEST_F(Utf8Session, PromptNameFindsTheUtf8File) {
  write("Déjà.txt", "hello\r\n");
  TerminalSession& vorn = start({});
  ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): ")) << vorn.screenText();
  vorn.type("déjà.txt");
  ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): déjà.txt")) << vorn.screenText();
  vorn.type(keys::kEnter);
  ASSERT_TRUE(vorn.waitForText("hello")) << vorn.screenText();
  EXPECT_TRUE(vorn.contains("F10=Save/Exit ▒ déjà.txt")) << vorn.screenText();
  vorn.type("é");
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("Déjà.txt"), "éhello\r\n");
}

// \xE9 opens a three-byte sequence in UTF-8, and the "." after it can't continue one. The program
// beeps and asks for a name instead of creating a file.
TEST_F(Utf8Session, ANameWithBytesThatAreNoUtf8IsRefused) {
  TerminalSession& vorn = start({"latin\xE9.txt"});
  ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): ")) << vorn.screenText();
  EXPECT_GT(bells(vorn), 0);
  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_FALSE(exists("latin\xE9.txt"));
}

TEST_F(Utf8Session, ANewTextIsBytesInAnotherLocale) {
  TerminalSession& vorn = startIn("C", {"new.txt"});
  ASSERT_TRUE(vorn.waitForRow(1, "File not found.  Create it? (Y/N) ")) << vorn.screenText();
  vorn.type("y");
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  vorn.type("é");
  // \xE9 alone could be the start of a longer UTF-8 character. The x shows that it is not, and
  // neither key may be lost: both forms of é are saved as \x82, with the x behind them.
  vorn.type("\xe9x");  // the same letter from a Latin-1 terminal, and a key after it
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("new.txt"), "\x82\x82x\n");
}

}  // namespace
}  // namespace vorn::e2e
