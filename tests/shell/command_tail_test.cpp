/*
 * Checks how program arguments become editor settings, by running tables of inputs and comparing
 * the resulting state. Arguments are joined by BuildCommandTail into one string, which
 * ReadCommandTail parses into a ShellState; PrepareCommandTail shows the cut and upper-cased form
 * of such a string. Two steps come before that parse: TakeStartLine pulls a +N out of the argument
 * list, and ReadDefaultSwitches fills the state with defaults that the later parse may override. A
 * fresh ShellState for each case keeps settings from leaking between rows.
 */
#include "shell/command_tail.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace vorn::shell {
namespace {

struct TailCase {
  const char* name;
  std::vector<std::string> args;
  std::string fileName;
  int windowWidth;
  int maxRows;
  // 1 when /43 or /50 was taken, 0 when the height was left alone; maxRows holds the height
  // itself.
  int rowsSwitch;
  int lineLimit;
  int byteLimit;
  // -1 when the switch was given, 0 otherwise, unlike rowsSwitch, which uses 1.
  int unixText;
  // Defaults to 0 so that rows not concerned with /d can leave it out.
  int dosText = 0;
};

// Starts from a default ShellState, so a setting that no switch touches shows its default: width
// 72, 25 rows, 100 lines and 7400 bytes.
ShellState stateFor(const std::vector<std::string>& args) {
  ShellState state;
  ReadCommandTail(BuildCommandTail(args), state);
  return state;
}

TEST(CommandTail, SwitchesAndFileName) {
  // A switch that is taken leaves blanks behind, and what remains is the name. "/50 /43 A.TXT"
  // takes only /43, so the name is "/50", five blanks (one, three for /43, one) and "A.TXT".
  // "/W=100" takes two digits as width 10 and leaves "0" as the name. A width out of range is
  // dropped along with its switch and 72 stays.
  const TailCase cases[] = {
      {"nothing", {}, "", 72, 25, 0, 100, 7400, 0},
      {"lower-case width and name", {"/w=60", "notes.txt"}, "notes.txt", 60, 25, 0, 100, 7400, 0},
      {"width below range", {"/W=5"}, "", 72, 25, 0, 100, 7400, 0},
      {"width not a number", {"/W=ab"}, "", 72, 25, 0, 100, 7400, 0},
      {"three-digit width keeps its last digit", {"/W=100"}, "0", 10, 25, 0, 100, 7400, 0},
      {"width 78 is the largest", {"/W=78", "a"}, "a", 78, 25, 0, 100, 7400, 0},
      {"width 79 is too wide", {"/W=79", "a"}, "a", 72, 25, 0, 100, 7400, 0},
      {"43 beats 50, which stays", {"/50", "/43", "A.TXT"}, "/50     A.TXT", 72, 43, 1, 100, 7400, 0},
      {"50 alone", {"a.txt", "/50"}, "a.txt", 72, 50, 1, 100, 7400, 0},
      {"switches only", {"/!", "/43"}, "", 72, 43, 1, 500, 24000, 0},
      {"large limits after the name", {"x", "/!"}, "x", 72, 25, 0, 500, 24000, 0},
      {"unix text", {"/u", "a.txt"}, "a.txt", 72, 25, 0, 100, 7400, -1},
      {"dos text", {"a.txt", "/d"}, "a.txt", 72, 25, 0, 100, 7400, 0, -1},
      {"a path through d is no switch", {"/d/a.txt"}, "/d/a.txt", 72, 25, 0, 100, 7400, 0, 0},
      {"relative host path", {"docs/notes.txt"}, "docs/notes.txt", 72, 25, 0, 100, 7400, 0},
      {"absolute host path", {"/home/me/a.txt"}, "/home/me/a.txt", 72, 25, 0, 100, 7400, 0},
      {"a path that starts like a switch", {"/50x"}, "/50x", 72, 25, 0, 100, 7400, 0},
      {"a name after the end of options", {"--", "-notes.txt"}, "-notes.txt", 72, 25, 0, 100, 7400, 0},
      {"switches after the end of options", {"--", "/!", "/w=60", "a"}, "a", 60, 25, 0, 500, 24000, 0},
      {"only the first -- ends the options", {"--", "--"}, "--", 72, 25, 0, 100, 7400, 0},
      {"the end of options alone", {"--"}, "", 72, 25, 0, 100, 7400, 0},
      {"the largest limits", {"/l", "a"}, "a", 72, 25, 0, 32700, 4000000, 0},
      {"the largest limits win over /!", {"/!", "/L"}, "", 72, 25, 0, 32700, 4000000, 0},
      {"a path through l is no switch", {"/lib/x"}, "/lib/x", 72, 25, 0, 100, 7400, 0},
      {"a leading dot", {".bashrc"}, ".bashrc", 72, 25, 0, 100, 7400, 0},
      {"a blank inside the name", {"my notes.txt"}, "my notes.txt", 72, 25, 0, 100, 7400, 0},
      {"several dots", {"a.b.c.txt", "/!"}, "a.b.c.txt", 72, 25, 0, 500, 24000, 0},
      {"a directory with a dot", {"d.x/y.txt"}, "d.x/y.txt", 72, 25, 0, 100, 7400, 0},
      {"a long name", {std::string(200, 'n')}, std::string(200, 'n'), 72, 25, 0, 100, 7400, 0},
  };
  for (const TailCase& c : cases) {
    const ShellState state = stateFor(c.args);
    EXPECT_EQ(state.FileName, c.fileName) << c.name;
    EXPECT_EQ(state.WindowWidth, c.windowWidth) << c.name;
    EXPECT_EQ(state.MaxRows, c.maxRows) << c.name;
    EXPECT_EQ(state.RowsSwitch, c.rowsSwitch) << c.name;
    EXPECT_EQ(state.LineLimit, c.lineLimit) << c.name;
    EXPECT_EQ(state.ByteLimit, c.byteLimit) << c.name;
    EXPECT_EQ(state.UnixText, c.unixText) << c.name;
    EXPECT_EQ(state.DosText, c.dosText) << c.name;
  }
}

// A screen wider than 80 columns takes three digits, up to its width less the frame.
TEST(CommandTail, WidthOnAWiderScreen) {
  struct Case {
    const char* name;
    std::string tail;
    int width;
    // Tells an accepted width from the default: a refused /W=199 leaves 72 and false.
    bool given;
    std::string fileName;
  };
  const Case cases[] = {
      {"three digits", "/W=150 a", 150, true, "a"},
      {"the screen's width less 2 is the largest", "/W=198 a", 198, true, "a"},
      {"wider than that", "/W=199 a", 72, false, "a"},
      {"two digits", "/W=40 a", 40, true, "a"},
      {"none given", "a", 72, false, "a"},
  };
  for (const Case& c : cases) {
    ShellState state;
    // Must be set before the parse, since the number of digits read and the largest width depend
    // on it: 200 columns allow 198, whereas "/W=100" on the default screen reads as 10.
    state.ScreenColumns = 200;
    ReadCommandTail(c.tail, state);
    EXPECT_EQ(state.WindowWidth, c.width) << c.name;
    EXPECT_EQ(state.WindowWidthGiven, c.given) << c.name;
    EXPECT_EQ(state.FileName, c.fileName) << c.name;
  }
}

TEST(CommandTail, PreparationAndBlanks) {
  struct Case {
    const char* name;
    std::string rawTail;
    std::string prepared;
    std::string fileName;  // as the user spelled it
  };
  // Preparing drops leading blanks but keeps trailing ones. The zero-byte row passes the length 7
  // because a string built from the bare literal would end at the zero and never test the cut.
  const Case cases[] = {
      {"blanks around the name", "   notes.txt   ", "NOTES.TXT   ", "notes.txt"},
      {"cut at carriage return", "a.txt\rb.txt", "A.TXT", "a.txt"},
      {"cut at zero byte", std::string("a.txt\0b", 7), "A.TXT", "a.txt"},
      {"only a-z change case", "\x82z_1.txt", "\x82Z_1.TXT", "\x82z_1.txt"},
      {"blanks between switches", "  /!   /W=20  Notes  ", "/!   /W=20  NOTES  ", "Notes"},
      {"switches in lower case leave the spelling", "/w=30 My.Txt /u", "/W=30 MY.TXT /U", "My.Txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrepareCommandTail(c.rawTail), c.prepared) << c.name;
    ShellState state;
    // Gets the raw tail, not the prepared one: the upper-cased form has lost the spelling that
    // FileName must keep.
    ReadCommandTail(c.rawTail, state);
    EXPECT_EQ(state.FileName, c.fileName) << c.name;
  }
}

TEST(CommandTail, PlusNNamesTheStartLine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int line;
    // The arguments that must remain, in order. They also tell "+0", which is removed, from no
    // start line at all, since both return 0.
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {"before the name", {"+12", "notes.txt"}, 12, {"notes.txt"}},
      {"after it, among switches", {"/!", "notes.txt", "+3"}, 3, {"/!", "notes.txt"}},
      {"only the first", {"+1", "+2"}, 1, {"+2"}},
      {"zero", {"+0", "a"}, 0, {"a"}},
      {"past any int", {"+99999999999", "a"}, INT_MAX, {"a"}},
      {"after the end of options it is a name", {"--", "+5"}, 0, {"--", "+5"}},
      {"a plus alone is a name", {"+"}, 0, {"+"}},
      {"not all digits is a name", {"+1x"}, 0, {"+1x"}},
      {"none", {"a"}, 0, {"a"}},
  };
  for (const Case& c : cases) {
    // A copy, because TakeStartLine removes the argument it uses from the vector it is given.
    std::vector<std::string> args = c.args;
    EXPECT_EQ(TakeStartLine(args), c.line) << c.name;
    EXPECT_EQ(args, c.rest) << c.name;
  }
}

// $VORN's switches are the defaults; the command line's own win, and a name in it counts for nothing.
TEST(CommandTail, DefaultSwitchesFromTheEnvironment) {
  struct Case {
    const char* name;
    std::string defaults;
    std::vector<std::string> args;
    std::string fileName;
    int windowWidth, lineLimit, rowsSwitch, unixText;
  };
  // A later parse replaces limits set by an earlier one: /L in the defaults and /! on the command
  // line give 500 lines, although /L wins when both stand in one tail.
  const Case cases[] = {
      {"defaults alone", "/L /w=60 /u", {"a.txt"}, "a.txt", 60, 32700, 0, -1},
      {"the command line's width wins", "/W=60", {"/W=40", "a"}, "a", 40, 100, 0, 0},
      {"the command line's limits win", "/L", {"/!", "a"}, "a", 72, 500, 0, 0},
      {"a name among the defaults is dropped", "  other.txt   /50 ", {"a"}, "a", 72, 100, 1, 0},
      {"nothing set", "", {"a"}, "a", 72, 100, 0, 0},
  };
  for (const Case& c : cases) {
    ShellState state;
    // The defaults go first, so that the command line can override them; settings it does not
    // mention keep the values from here.
    ReadDefaultSwitches(c.defaults, state);
    ReadCommandTail(BuildCommandTail(c.args), state);
    EXPECT_EQ(state.FileName, c.fileName) << c.name;
    EXPECT_EQ(state.WindowWidth, c.windowWidth) << c.name;
    EXPECT_EQ(state.LineLimit, c.lineLimit) << c.name;
    EXPECT_EQ(state.RowsSwitch, c.rowsSwitch) << c.name;
    EXPECT_EQ(state.UnixText, c.unixText) << c.name;
  }
}

TEST(CommandTail, ArgumentsJoinWithSingleBlanks) {
  // The slash inside a path becomes a backslash, while one that begins a switch stays. The first
  // table shows that FileName has its slashes again after the parse.
  EXPECT_EQ(BuildCommandTail({"/w=60", "a/b", "/U", "c"}), "/w=60 a\\b /U c");
  EXPECT_EQ(BuildCommandTail({}), "");
}

}  // namespace
}  // namespace vorn::shell
