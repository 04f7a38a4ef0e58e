// Bracketed paste in the real program: pasted text types into the text and
// into the file-name prompt, and never answers a question.

#include <gtest/gtest.h>

#include <string>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

std::string NumberedLines(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// "yes, no" pasted at the exit question would answer Y and then N: it is
// dropped instead, and the question waits for a typed answer.
TEST_F(ShellSession, APasteAtTheExitQuestionAnswersNothing) {
  write("a.txt", "abc\r\n");
  TerminalSession& vorn = start({"a.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  vorn.type("x");
  ASSERT_TRUE(vorn.waitForText("xabc")) << vorn.screenText();
  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitForText("EXIT (Y/N)")) << vorn.screenText();
  const size_t before = vorn.output().size();
  vorn.type(keys::Paste("yes, no"));
  // The warning bell says the paste was dropped; the box still asks.
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.output().find('\a', before) != std::string::npos; }))
      << vorn.screenText();
  vorn.pump(200);
  EXPECT_TRUE(vorn.contains("EXIT (Y/N)")) << vorn.screenText();
  EXPECT_FALSE(vorn.exited());
  vorn.type("n");  // back to the text, unchanged by the paste
  ASSERT_TRUE(vorn.waitUntil([&] { return !vorn.contains("EXIT (Y/N)"); })) << vorn.screenText();
  EXPECT_TRUE(vorn.contains("xabc")) << vorn.screenText();
  EXPECT_FALSE(vorn.contains("yes")) << vorn.screenText();
  EXPECT_EQ(read("a.txt"), "abc\r\n");
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(read("a.txt"), "xabc\r\n");
}

// 200 lines pasted into a text that holds 100: the first 100 arrive whole.
TEST_F(ShellSession, ALongPasteStopsAtTheLastLineWithEveryLineWhole) {
  write("a.txt", "");
  TerminalSession& vorn = start({"a.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  vorn.type(keys::Paste(NumberedLines(1, 200)));
  ASSERT_TRUE(vorn.waitForText("line 100")) << vorn.screenText();
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit(10000)) << vorn.screenText();
  EXPECT_EQ(vorn.exitStatus(), 0);
  std::string lines = NumberedLines(1, 100);  // an empty file is a new text: its lines end in LF
  for (size_t cr = lines.find('\r'); cr != std::string::npos; cr = lines.find('\r', cr)) lines.erase(cr, 1);
  EXPECT_EQ(read("a.txt"), lines);
}

// A shell script copied from another window arrives byte for byte: its tabs,
// its own indentation and no more, whatever line ends the copy had.
TEST_F(ShellSession, APastedBlockArrivesAsItWasCopied) {
  const std::string script = "if true; then\n\techo one\n  \tif x; then\n    two\n  fi\nfi\n";
  struct Case {
    const char* name;
    std::string pasted;
  };
  const Case cases[] = {
      {"LF", script},
      {"CR LF", "if true; then\r\n\techo one\r\n  \tif x; then\r\n    two\r\n  fi\r\nfi\r\n"},
      {"CR", "if true; then\r\techo one\r  \tif x; then\r    two\r  fi\rfi\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("s.sh", "\n");
    TerminalSession& vorn = start({"s.sh"});
    ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
    vorn.type(keys::Paste(c.pasted));
    ASSERT_TRUE(vorn.waitForText("fi")) << vorn.screenText();
    vorn.type(keys::kF10);
    ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
    EXPECT_EQ(read("s.sh"), script);
  }
}

// Enter on the array's last line has no line to go to: the beep says so, and
// the text is as it was.
TEST_F(ShellSession, EnterAtTheLineCapacityBeeps) {
  write("a.txt", NumberedLines(1, 100));
  TerminalSession& vorn = start({"a.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  vorn.type("\x1b[6;5~");  // Ctrl+PgDn: the end of the text
  vorn.type(keys::kEnd);
  ASSERT_TRUE(vorn.waitForText("line 100")) << vorn.screenText();
  vorn.pump(100);
  const size_t before = vorn.output().size();
  vorn.type(keys::kEnter);
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.output().find('\a', before) != std::string::npos; }))
      << vorn.screenText();
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(read("a.txt"), NumberedLines(1, 100));
}

TEST_F(ShellSession, APasteTypesTheNameAtTheFileNamePrompt) {
  write("notes.txt", "what the notes say\r\n");
  TerminalSession& vorn = start({});
  ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): ")) << vorn.screenText();
  vorn.type(keys::Paste("notes.txt\n"));  // a copied line ends in a line feed: no Enter of its own
  ASSERT_TRUE(vorn.waitForRow(1, "Filename(Esc to quit): notes.txt")) << vorn.screenText();
  vorn.pump(200);
  EXPECT_TRUE(vorn.contains("Filename(Esc to quit): notes.txt")) << vorn.screenText();
  vorn.type(keys::kEnter);
  ASSERT_TRUE(vorn.waitForText("what the notes say")) << vorn.screenText();
  quit(vorn);
}

}  // namespace
}  // namespace vorn::e2e
