// Pasting the paste buffer with Shift-Ins: column rows, whole lines, the
// spliced paste of word wrap, the memory test and the end of the array.

#include "block_fixture.h"

namespace vorn::editor {
namespace {

// Captures blocks by marking or with Ctrl-Y, pastes them with Shift-Ins and checks the resulting
// lines, cursor, error code and bell. capture() must come before pasteAt(), since the first fills
// the engine's paste buffer and the second only moves the cursor and inserts from it. The table
// tests open a new text for each case. A margin of 0 means no word wrap; any other margin makes a
// sentence block flow into the paragraph at the cursor.
constexpr uint8_t kScanF2 = 60;  // a key the engine does not handle: it only captures

class Paste : public BlockFixture {
 protected:
  // Marks from (line, col) with the Shift keys and captures the block with F2.
  void capture(int line, int col, const std::vector<Stroke>& moves) {
    at(line, col);
    std::vector<Stroke> keys = moves;
    keys.push_back(Plain(kScanF2));
    strokes(keys);
    // ASSERT_NE needs a void function, and on failure it returns from capture() only, so the
    // calling test runs on.
    ASSERT_NE(state.BlockStartLine, 0);
  }
  void pasteAt(int line, int col) {
    at(line, col);
    // The paste stroke comes back as KeyRefresh, a pseudo-key that asks for a display update, so
    // settle() follows before anything is compared.
    EXPECT_EQ(stroke(kShiftIns), engine.KeyRefresh);
    settle();
  }
};

const Stroke kRight = ShiftMove(pc::kScanRight);
const Stroke kDown = ShiftMove(pc::kScanDown);

TEST_F(Paste, CtrlYThenShiftInsPutsTheLineIntoTheCursorLine) {
  open({"abcdef", "hello world", "end"});
  at(2, 3);
  strokes({kCtrlYKey});
  pasteAt(1, 4);
  // The line taken by Ctrl-Y pastes as one row inside the cursor line, not as a new line: three
  // characters stand before column 4, giving "abc", the row, then "def".
  EXPECT_EQ(lines(), (std::vector<std::string>{"abchello worlddef", "end"}));
  EXPECT_EQ(state.CurLine, 1);
  EXPECT_EQ(state.CurCol, 4);
  EXPECT_EQ(state.Modified, -1);
}

// Lines and columns count from 1. The moves are Shift strokes starting at (fromLine, fromCol), and
// the block is pasted at (toLine, toCol).
struct PasteCase {
  const char* name;
  std::vector<std::string> lines;
  int margin;
  int fromLine, fromCol;
  std::vector<Stroke> moves;
  int toLine, toCol;
  std::vector<std::string> expected;
};

TEST_F(Paste, EachKindOfBlockPastesInItsOwnWay) {
  const std::string p(1, kMark);
  // clang-format off
  const PasteCase cases[] = {
      {"two column rows at column 5 onto lines of 3 and 8 characters", {"abc", "abcdefgh", "", "XY", "ZW"}, 0, 4, 1, {kRight, kRight, kDown}, 1, 5, {"abc XY", "    ZW", "abcdefgh", "", "XY", "ZW"}},
      {"column rows onto lines shorter than the column", {"", "a", "", "XYZ", "UVW"}, 0, 4, 2, {kRight, kRight, kDown}, 1, 3, {"  YZ", "a VW", "", "XYZ", "UVW"}},
      {"a blank row leaves its line as it was", {"abc", "", "", "", "X"}, 0, 4, 1, {kRight, kDown}, 1, 6, {"abc", "     X", "", "", "X"}},
      {"one column row goes in before the cursor, blanks and all", {"abcdef", "", "12", "3"}, 0, 3, 1, {kRight, kRight}, 1, 4, {"abc12def", "", "12", "3"}},
      {"one column row past the end of the line pads it", {"ab", "", "12"}, 0, 3, 1, {kRight, kRight, kRight}, 1, 5, {"ab  12 ", "", "12"}},
      {"a sentence block without word wrap goes in as whole lines above the cursor line", {"11111", "22222", "33333", "", "target"}, 0, 1, 3, {kDown, kDown, kRight}, 5, 2, {"11111", "22222", "33333", "", "  111", "22222", "333", "target"}},
      {"a sentence block ending in column 1 brings an empty last line", {"11111", "22222", "target"}, 0, 1, 3, {kDown, ShiftMove(pc::kScanHome)}, 3, 1, {"11111", "22222", "  111", "", "target"}},
      {"a sentence block below the text fills the lines there", {"11111", "22222"}, 0, 1, 3, {kDown, kRight}, 5, 1, {"11111", "22222", "", "", "  111", "222"}},
      {"with word wrap the block is spliced in at the cursor and reflowed", {"one two" + p, "three four five" + p}, 12, 1, 1, {kDown}, 2, 7, {"one two" + p, "three one ", "two" + p, "four five" + p}},
      {"with word wrap the middle lines follow on the line of the first part", {"aaa" + p, "bbb" + p, "ccc" + p, "ddd" + p}, 20, 1, 2, {kDown, kDown}, 4, 4, {"aaa" + p, "bbb" + p, "ccc" + p, "dddaa" + p + "bbb" + p, "c" + p}},
      {"with word wrap an empty middle line keeps the lines around it in order", {"one" + p, "two" + p, "", "aa", "", "bb" + p}, 20, 4, 1, {kDown, kDown, kDown}, 1, 1, {"aa", "", "bb" + p, "one" + p, "two" + p, "", "aa", "", "bb" + p}},
  };
  // clang-format on
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.lines, {.margin = c.margin});
    capture(c.fromLine, c.fromCol, c.moves);
    pasteAt(c.toLine, c.toCol);
    EXPECT_EQ(lines(), c.expected);
    EXPECT_EQ(state.LineCount, static_cast<int>(c.expected.size()));
    EXPECT_EQ(state.CurLine, c.toLine) << "the paste leaves the cursor where it was";
  }
}

// The row makes the cursor line longer than the margin; the break carries the
// cursor to column 12 of the next line, and the view follows it there.
TEST_F(Paste, AColumnRowPastedWithWordWrapKeepsTheCursorInTheWindow) {
  const std::string p(1, kMark);
  open({"x " + std::string(11, 'y') + p, "", "zzzzz" + p}, {.margin = 16, .rows = 5, .cols = 12});
  capture(3, 1, {kRight, kRight, kRight, kRight, kRight});
  pasteAt(1, 14);
  // The 13 characters before the cursor and the 5 pasted ones make 18, past the margin of 16, so
  // the line breaks after "x ". Those 2 characters stay behind, which turns cursor column 14 into
  // 12.
  EXPECT_EQ(lines(), (std::vector<std::string>{"x ", std::string(11, 'y') + "zzzzz" + p, "", "zzzzz" + p}));
  EXPECT_EQ(state.CurLine, 2);
  EXPECT_EQ(state.CurCol, 12);
  EXPECT_LE(state.LeftCol, state.CurCol);
  EXPECT_LT(state.CurCol, state.LeftCol + state.WinCols);
}

TEST_F(Paste, AnEmptyBufferPastesNothingWithoutABeep) {
  open({"abc"});
  at(1, 2);
  const int bells = headless.bells;
  EXPECT_EQ(stroke(kShiftIns), engine.KeyRefresh);
  settle();
  EXPECT_EQ(lines(), std::vector<std::string>{"abc"});
  EXPECT_EQ(state.Modified, 0);
  EXPECT_EQ(headless.bells, bells);
  EXPECT_EQ(engine.typing.Mode, -1) << "Shift-Ins does not toggle the typing mode";
}

TEST_F(Paste, ShiftWithKeypadZeroPastesLikeShiftIns) {
  open({"ab", "xyz"});
  at(1, 1);
  strokes({kRight, kRight, Plain(kScanF2)});
  at(2, 2);
  EXPECT_EQ(stroke(ShiftKeypad('0', pc::kScanIns)), engine.KeyRefresh);
  settle();
  EXPECT_EQ(lines(), (std::vector<std::string>{"ab", "xabyz"}));
  // Without Shift the digit is typed.
  strokes({Char('0')});
  // The paste left the cursor at column 2, so the digit goes in before the pasted "ab".
  EXPECT_EQ(text[2], "x0abyz");
}

// Ctrl-V pastes as Shift-Ins does; after Ctrl-P it is typed as character 22.
TEST_F(Paste, CtrlVPastesLikeShiftIns) {
  const Stroke ctrlV{22, 47, false};
  open({"ab", "xyz"});
  at(1, 1);
  strokes({kRight, kRight, Plain(kScanF2)});
  at(2, 2);
  EXPECT_EQ(stroke(ctrlV), engine.KeyRefresh);
  settle();
  EXPECT_EQ(lines(), (std::vector<std::string>{"ab", "xabyz"}));
  strokes({Char('\x10'), ctrlV});
  EXPECT_EQ(text[2],
            "x\x16"
            "abyz");
}

TEST_F(Paste, TheBufferCanBePastedAgainAndAgain) {
  open({"ab", ""});
  at(1, 1);
  strokes({kCtrlYKey});
  at(1, 1);
  // Each paste goes in at column 1, because the cursor does not move past the inserted text.
  for (int n = 0; n < 5; ++n) strokes({kShiftIns});
  EXPECT_EQ(lines(), std::vector<std::string>{"ababababab"});
}

struct MemoryCase {
  const char* name;
  int64_t freeStringSpace;
  bool pasted;
};

// The limit is strict: 1280 bytes of reserve plus 4 of text make 1284, and exactly that much free
// space is still refused.
TEST_F(Paste, APasteKeepsItsReserveOfStringSpace) {
  // The block holds 4 characters of text: it needs more than 1280 + 4 bytes.
  const MemoryCase cases[] = {
      {"room for the block", 1285, true},
      {"no room beyond the reserve", 1284, false},
  };
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    open({"abcd", "xy"});
    at(1, 1);
    strokes({kCtrlYKey});
    ASSERT_EQ(engine.paste.CapturedSize, 4);
    at(1, 1);
    // Set only after the block is captured, so that the shortage meets the paste alone.
    headless.memoryMeasures.freeStringSpace = c.freeStringSpace;
    const int bells = headless.bells;
    strokes({kShiftIns});
    // Back to the default measures, so the next case can open its text and capture without a
    // shortage.
    headless.memoryMeasures = {};
    EXPECT_EQ(text[1], c.pasted ? "abcdxy" : "xy");
    EXPECT_EQ(state.ErrorCode, c.pasted ? 0 : 1);
    EXPECT_EQ(headless.bells > bells, !c.pasted);
  }
}

TEST_F(Paste, AColumnPasteThatRunsOutOfStringSpaceKeepsTheRowsPastedSoFar) {
  open({"", "", "", "", "a1", "b2", "c3", "d4"});
  capture(5, 1, {kRight, kRight, kDown, kDown, kDown});
  at(1, 3);
  // Room for the block and its first two rows; then less than the reserve.
  const pc::MemoryMeasures plenty, low{.freeStringSpace = 1279};
  // The paste measures memory once for the whole block and again before each row. The fourth
  // reading, one byte under the reserve, therefore stops it before the third row.
  headless.memoryScript = {plenty, plenty, plenty, low};
  const int bells = headless.bells;
  strokes({kShiftIns});
  EXPECT_EQ(lines(), (std::vector<std::string>{"  a1", "  b2", "", "", "a1", "b2", "c3", "d4"}));
  // This is the same code as for a paste refused outright, so ErrorCode 1 does not mean that the
  // text is unchanged.
  EXPECT_EQ(state.ErrorCode, 1);
  EXPECT_EQ(headless.bells, bells + 1);
}

// A block whose paste would make a line longer than the cursor column can
// reach is refused with a beep, the text unchanged.
TEST_F(Paste, APastePastTheLongestLineIsRefused) {
  struct Case {
    const char* name;
    std::vector<Stroke> moves;  // from line 1, column 1 of "abc" / "efg"; none: Ctrl-Y of line 1
    int toCol;                  // on the long line
    int length;                 // of the long line
    bool refused;
  };
  const Case cases[] = {
      {"a line's row that fits", {}, 1, kLongestLine - 3, false},
      {"a line's row one too long", {}, 1, kLongestLine - 2, true},
      {"column rows that reach the longest line", {kRight, kRight, kDown}, kLongestLine - 1, 10, false},
      {"column rows one column further", {kRight, kRight, kDown}, kLongestLine, 10, true},
      {"sentence lines go above the long line", {kDown, kRight}, 1, kLongestLine, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open({"abc", "efg", std::string(static_cast<size_t>(c.length), 'x')});
    int longLine = 3;
    if (c.moves.empty()) {
      at(1, 1);
      strokes({kCtrlYKey});
      longLine = 2;  // line 1 went into the paste buffer
    } else {
      capture(1, 1, c.moves);
    }
    const std::vector<std::string> before = lines();
    const int bells = headless.bells;
    pasteAt(longLine, c.toCol);
    EXPECT_EQ(lines() == before, c.refused);
    EXPECT_EQ(headless.bells, bells + (c.refused ? 1 : 0));
    for (const std::string& line : lines()) EXPECT_LE(line.size(), static_cast<size_t>(kLongestLine));
  }
}

struct CapacityCase {
  const char* name;
  int margin;
  int fromLine, fromCol;
  std::vector<Stroke> moves;
  int toLine, toCol;
};

// Ten lines in an array of ten: a paste that needs new lines stops with a beep
// and every line that was there stays.
TEST_F(Paste, APasteAtTheEndOfTheArrayLosesNoLine) {
  const std::string p(1, kMark);
  const CapacityCase cases[] = {
      {"column rows that need lines of their own", 0, 1, 1, {kRight, kDown, kDown}, 7, 1},
      {"column rows for the last line", 0, 1, 1, {kRight, kDown, kDown}, 9, 9},
      {"sentence lines without word wrap", 0, 1, 2, {kDown, kDown}, 8, 1},
      {"sentence lines with word wrap", 20, 1, 2, {kDown, kDown, kDown}, 9, 1},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> start;
    for (int n = 1; n <= 10; ++n) start.push_back("line" + std::to_string(n) + (c.margin != 0 ? p : ""));
    open(start, {.capacity = 10, .margin = c.margin, .rows = 5});
    capture(c.fromLine, c.fromCol, c.moves);
    const int bells = headless.bells;
    pasteAt(c.toLine, c.toCol);
    EXPECT_GT(headless.bells, bells);
    std::string all;
    for (int n = 1; n <= 10; ++n) all += text[n].cp437() + "|";
    for (const std::string& line : start) {
      // Each old line's text is still there, in order (a wrapped paste may have joined some).
      EXPECT_NE(all.find(line.substr(0, line.size() - (c.margin != 0 ? 1 : 0))), std::string::npos)
          << line << " in " << all;
    }
    EXPECT_EQ(state.LineCount, 10);
  }
}

}  // namespace
}  // namespace vorn::editor
