// UTF-8 texts and names in the real program under a UTF-8 locale: what the
// window shows, what typing writes and what the save leaves on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

class Utf8Session : public ShellSession {
 protected:
  TerminalSession& startIn(const std::string& lang, const std::vector<std::string>& args) {
    LaunchOptions options = launch(args);
    options.env = {{"LANG", lang}};
    options.unset = {"LC_ALL", "LC_CTYPE"};
    return startWith(options);
  }
  TerminalSession& start(const std::vector<std::string>& args) { return startIn("C.UTF-8", args); }
  static long bells(const TerminalSession& vorn) {
    return std::count(vorn.output().begin(), vorn.output().end(), '\a');
  }
};

struct TypedCase {
  const char* name;
  std::string file;   // as it is on disk
  std::string shown;  // its first line as the window shows it
  std::string saved;  // after typing "ü½" at the start and F10
};

TEST_F(Utf8Session, TypingIntoUtf8AndDosTexts) {
  // clang-format off
  const TypedCase cases[] = {
      {"UTF-8 text", "café déjà vu\r\n╔══╗\r\n", "café déjà vu", "ü½café déjà vu\r\n╔══╗\r\n"},
      {"DOS text stays CP437", "caf\x82 d\x82j\x85 vu\r\n\xC9\xCD\xCD\xBB\r\n", "café déjà vu", "\x81\xAB" "caf\x82 d\x82j\x85 vu\r\n\xC9\xCD\xCD\xBB\r\n"},
  };
  // clang-format on
  for (const TypedCase& c : cases) {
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

TEST_F(Utf8Session, AUtf8TextBeyondCp437ShowsItsBytesAndRefusesAccents) {
  const std::string file = "5 € café\r\n";
  write("euro.txt", file);
  TerminalSession& vorn = start({"euro.txt"});
  // The bytes of "€" are CP437's "Γé¼", those of "é" its "├⌐".
  ASSERT_TRUE(vorn.waitForText("5 Γé¼ caf├⌐")) << vorn.screenText();
  const long before = bells(vorn);
  vorn.type("é");
  ASSERT_TRUE(vorn.waitUntil([&] { return bells(vorn) > before; })) << "typing é beeps";
  vorn.type("x");
  ASSERT_TRUE(vorn.waitForText("x5 Γé¼")) << "ASCII is typed:\n" << vorn.screenText();
  vorn.type(keys::kBackspace);  // the x goes again
  ASSERT_TRUE(vorn.waitUntil([&] { return !vorn.contains("x5 Γé¼"); })) << vorn.screenText();
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("euro.txt"), file) << "the file is unchanged";
}

TEST_F(Utf8Session, CommandLineNameShowsInCp437AndSavesInUtf8) {
  TerminalSession& vorn = start({"café.txt"});
  ASSERT_TRUE(vorn.waitForRow(1, "File not found.  Create it? (Y/N) ")) << vorn.screenText();
  vorn.type("y");
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit ▒ café.txt")) << vorn.screenText();
  vorn.type("déjà");
  ASSERT_TRUE(vorn.waitForText("déjà")) << vorn.screenText();
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("café.txt"), "déjà\n") << "a new text is UTF-8 in a UTF-8 locale";
}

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

TEST_F(Utf8Session, ANameWithACharacterCp437LacksIsRefused) {
  TerminalSession& vorn = start({"5€.txt"});
  ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): ")) << vorn.screenText();
  EXPECT_GT(bells(vorn), 0);
  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_FALSE(exists("5€.txt"));
}

TEST_F(Utf8Session, ANewTextIsBytesInAnotherLocale) {
  TerminalSession& vorn = startIn("C", {"new.txt"});
  ASSERT_TRUE(vorn.waitForRow(1, "File not found.  Create it? (Y/N) ")) << vorn.screenText();
  vorn.type("y");
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  vorn.type("é");
  vorn.type("\xe9x");  // the same letter from a Latin-1 terminal, and a key after it
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(read("new.txt"), "\x82\x82x\n");
}

}  // namespace
}  // namespace vorn::e2e
