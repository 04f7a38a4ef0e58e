// Scrolling and typing in the real program, where the renderer lets the
// terminal move what moved: the screen must read as the text, with the
// window's colours on every cell, in an xterm that has left and right margins
// and under TERM=screen as tmux serves it (no margins, no erase in colour).

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

std::string Numbered(int n) { return "row " + std::string(n < 10 ? "0" : "") + std::to_string(n); }

std::string HundredLines() {
  std::string text;
  for (int n = 1; n <= 100; ++n)
    text += Numbered(n) + " of a text that moves " + std::string(n % 7, '+') + "\r\n";
  return text;
}

struct TerminalKindCase {
  const char* name;
  const char* term;
  bool answers;  // the screen model answers the queries (it has left and right margins)
  // A failure names the case, not its bytes.
  friend void PrintTo(const TerminalKindCase& c, std::ostream* out) {
    *out << c.name << " (TERM=" << c.term << ")";
  }
};

class ScrollingSession : public ShellSession, public ::testing::WithParamInterface<TerminalKindCase> {};

TEST_P(ScrollingSession, ScrolledAndTypedScreenReadsAsTheText) {
  const TerminalKindCase& t = GetParam();
  write("notes.txt", HundredLines());
  LaunchOptions options = launch({"notes.txt"});
  options.env = {{"TERM", t.term}, {"COLORTERM", "truecolor"}};
  options.answerQueries = t.answers;
  TerminalSession& vorn = startWith(options);
  if (!t.answers) vorn.type("\x1b[?62;22c");  // device attributes only, as tmux answers
  ASSERT_TRUE(vorn.waitForRow(4, Numbered(1))) << vorn.screenText();
  const CellView text = vorn.cell(4, 40);

  // Down past the window's end, back up past its top, then type inside a line.
  for (int i = 0; i < 40; ++i) vorn.type(keys::kDown);
  ASSERT_TRUE(vorn.waitForRow(21, Numbered(41))) << vorn.screenText();
  for (int i = 0; i < 30; ++i) vorn.type(keys::kUp);
  ASSERT_TRUE(vorn.waitForRow(4, Numbered(11))) << vorn.screenText();
  vorn.type(keys::kHome);
  vorn.type("ab");
  ASSERT_TRUE(vorn.waitForRow(4, "abrow 11 of a text")) << vorn.screenText();
  vorn.type(keys::Ctrl('y'));
  ASSERT_TRUE(vorn.waitForRow(4, Numbered(12))) << vorn.screenText();

  for (int row = 4; row <= 21; ++row) {
    const int line = 8 + row;
    EXPECT_NE(
        vorn.row(row).find(Numbered(line) + " of a text that moves " + std::string(line % 7, '+') + " "),
        std::string::npos)
        << "row " << row << "\n"
        << vorn.screenText();
    // Blanks after the line's end show the window's background.
    EXPECT_EQ(vorn.cell(row, 70).bg, text.bg) << "row " << row;
    EXPECT_EQ(vorn.cell(row, 70).text, " ") << "row " << row;
  }
  quit(vorn);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ScrollingSession,
                         ::testing::Values(TerminalKindCase{"xterm_with_margins", "xterm-256color", true},
                                           TerminalKindCase{"screen_as_tmux", "screen", false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vorn::e2e
