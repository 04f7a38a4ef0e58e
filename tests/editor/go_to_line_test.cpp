// Go to line (Ctrl-G) and the line a text opens at.

#include <string>
#include <vector>

#include "find_fixture.h"

namespace vorn::editor {
namespace {

using Lines = std::vector<std::string>;

// Checks the jump to a typed line number and the line at which a newly opened text starts. Both
// set the cursor line, clamp it to the text and choose the top line of the view, so the tests
// compare the state with the row drawn on the screen. The typed jump goes through the question on
// the status row; the opening line is put into engine.StartLine before the set-up call, which uses
// it up.
class GoToLineTest : public FindFixture {
 protected:
  Lines numbered(int count) {
    Lines lines;
    for (int n = 1; n <= count; ++n) lines.push_back("line " + std::to_string(n));
    return lines;
  }
};

TEST_F(GoToLineTest, TheCursorGoesToTheLinesStartClampedToTheText) {
  const struct {
    const char* name;
    std::vector<Stroke> keys;
    int line, topLine;
    int bells;
  } cases[] = {
      {"a line out of view comes to the middle", Answer("50"), 50, 41, 0},
      {"past the end: the last line", Answer("500"), 80, 71, 0},
      {"a line in view: the view stays", Answer("+7"), 7, 1, 0},
      {"0 is the first line", Answer("0"), 1, 1, 0},
      {"below 0 too", Answer("-3"), 1, 1, 0},
      {"letters the field refuses", Answer("x4"), 4, 1, 0},
      {"not a number: the beep", Answer("1e3"), 12, 1, 1},
      {"nothing typed: nothing happens", Answer(""), 12, 1, 0},
      {"Escape", {Char('5'), kEscapeKey}, 12, 1, 0},
  };
  for (const auto& c : cases) {
    open(numbered(80));
    at(12, 4);
    // The bell count adds up over the cases and has to start from 0 in each.
    headless.bells = 0;
    command(kCtrlG, c.keys);
    EXPECT_EQ(answered("Go to line:").substr(0, 11), "Go to line:") << c.name;
    EXPECT_EQ(state.CurLine, c.line) << c.name;
    EXPECT_EQ(state.CurCol, c.line == 12 ? 4 : 1) << c.name;
    EXPECT_EQ(state.TopLine, c.topLine) << c.name;
    EXPECT_EQ(state.LeftCol, 1) << c.name;
    EXPECT_EQ(headless.bells, c.bells) << c.name;
    EXPECT_EQ(shownRow(c.line - state.TopLine + 1), expectedRow(c.line)) << c.name;
  }
}

TEST_F(GoToLineTest, FromFarRightTheViewComesBackToTheFirstColumn) {
  open({std::string(200, 'x'), "short"});
  at(1, 190);
  // The jump must start from a view scrolled sideways, or the return to column 1 would prove
  // nothing.
  ASSERT_GT(state.LeftCol, 1);
  command(kCtrlG, Answer("2"));
  EXPECT_EQ(state.CurLine, 2);
  EXPECT_EQ(state.LeftCol, 1);
  EXPECT_EQ(shownRow(2), expectedRow(2));
}

TEST_F(GoToLineTest, WordWrapAndASmallWindow) {
  const struct {
    const char* name;
    WindowOptions window;
  } cases[] = {{"word wrap", WindowOptions{.margin = 30}},
               {"a small window", WindowOptions{.rows = 3, .cols = 11}}};
  Lines paragraphs = numbered(60);  // each line a paragraph of its own
  for (std::string& line : paragraphs) line += kMark;
  for (const auto& c : cases) {
    open(paragraphs, c.window);
    ASSERT_EQ(state.LineCount, 60) << c.name;
    command(kCtrlG, Answer("45"));
    EXPECT_EQ(state.CurLine, 45) << c.name;
    EXPECT_GE(state.CurLine, state.TopLine) << c.name;
    EXPECT_LT(state.CurLine, state.TopLine + state.WinRows) << c.name;
  }
}

// The shell names the line a text opens at (+N on the command line): the
// text's first set-up starts there, once, with nothing to undo.
TEST_F(GoToLineTest, ANewTextOpensAtTheStartLine) {
  const struct {
    const char* name;
    int startLine;
    int line, topLine;
  } cases[] = {{"inside the text", 60, 60, 51}, {"past its end", 900, 80, 71}, {"none", 0, 1, 1}};
  for (const auto& c : cases) {
    // A fresh engine for each case, so that no start line, undo record or earlier set-up carries
    // over.
    engine = Engine{};
    engine.StartLine = c.startLine;
    EditingFixture::open(numbered(80));
    EXPECT_EQ(state.CurLine, c.line) << c.name;
    EXPECT_EQ(state.TopLine, c.topLine) << c.name;
    EXPECT_EQ(shownRow(c.line - c.topLine + 1), expectedRow(c.line)) << c.name;
    EXPECT_EQ(engine.StartLine, 0) << c.name << ": used up";
    EXPECT_EQ(engine.undo.UndoCount(), 0u) << c.name;
    // A redraw of the same text stays where the cursor is.
    state.CurLine = 3;
    call("", kActionSetUp);
    EXPECT_EQ(state.CurLine, 3) << c.name;
  }
}

}  // namespace
}  // namespace vorn::editor
