// Ctrl-Z and Ctrl-R through the engine call: what one change is, where the
// cursor and the view go, and what the window shows afterwards.

#include <string>
#include <vector>

#include "block_fixture.h"

namespace vorn::editor {
namespace {

using Lines = std::vector<std::string>;

const std::string kCtrlZ = "\x1A";
const std::string kCtrlR = "\x12";
const std::string kLeft = console::ExtendedKey(pc::kScanLeft);
const std::string kHome = console::ExtendedKey(pc::kScanHome);
const std::string kUp = console::ExtendedKey(pc::kScanUp);
const std::string kCtrlPgUp = console::ExtendedKey(132);
const std::string kF9 = console::ExtendedKey(67);

// Field order matters: position() and the rows of kUndoCases fill this by braces as line, column,
// top line, left column, counted from 1.
struct Position {
  int line, col, topLine, leftCol;
};

// One row is a full round trip: the keys pressed at (line, col) must give `edited`, `undos`
// presses of Ctrl-Z must give `undone` with the cursor at `at`, and as many Ctrl-R must lead back
// to `edited`. For example, c, d, Left, x on "ab" gives "abcxd"; one undo takes the x and leaves
// "abcd" at column 4, a second takes "cd" and leaves "ab" at column 3.
struct UndoCase {
  const char* name;
  Lines before;
  // 0 turns word wrap off; the rows with 10 let a single key change more than one line.
  int margin;
  int line, col;
  // Each element is one press, so a word must be split into its letters.
  std::vector<std::string> keys;  // the edit
  Lines edited;
  int undos;  // Ctrl-Z pressed this often after the edit
  Lines undone;
  Position at;  // cursor and view after the undos
};

// clang-format off
const UndoCase kUndoCases[] = {
    {"a typed word is one change", {"abc"}, 0, 1, 4, {" ", "w", "o", "r", "d"}, {"abc word"}, 1, {"abc"}, {1, 4, 1, 1}},
    {"a cursor key ends the typed run", {"ab"}, 0, 1, 3, {"c", "d", kLeft, "x"}, {"abcxd"}, 1, {"abcd"}, {1, 4, 1, 1}},
    {"the run before the cursor key goes with the next undo", {"ab"}, 0, 1, 3, {"c", "d", kLeft, "x"}, {"abcxd"}, 2, {"ab"}, {1, 3, 1, 1}},
    {"Ctrl-P ends the run and its character is a change of its own", {"ab"}, 0, 1, 3, {"c", "\x10", kCtrlZ}, {"abc\x1A"}, 1, {"abc"}, {1, 4, 1, 1}},
    {"Enter with indentation", {"    text here"}, 0, 1, 10, {kEnter}, {"    text ", "    here"}, 1, {"    text here"}, {1, 10, 1, 1}},
    {"Ctrl-Y of the last line", {"one", "two", "three"}, 0, 3, 2, {"\x19"}, {"one", "two"}, 1, {"one", "two", "three"}, {3, 2, 1, 1}},
    {"Ctrl-Y of a middle line", {"one", "two", "three"}, 0, 2, 1, {"\x19"}, {"one", "three"}, 1, {"one", "two", "three"}, {2, 1, 1, 1}},
    {"Ctrl-N", {"one", "two"}, 0, 2, 3, {"\x0E"}, {"one", "", "two"}, 1, {"one", "two"}, {2, 3, 1, 1}},
    {"Backspace joining two lines", {"one", "two"}, 0, 2, 1, {kBackspace}, {"onetwo"}, 1, {"one", "two"}, {2, 1, 1, 1}},
    {"each Backspace is a change", {"abcd"}, 0, 1, 5, {kBackspace, kBackspace}, {"ab"}, 1, {"abc"}, {1, 4, 1, 1}},
    {"Del joining the next line", {"abc", "   def"}, 0, 1, 4, {kDel}, {"abcdef"}, 1, {"abc", "   def"}, {1, 4, 1, 1}},
    {"Tab, Shift-Tab and Del one change each", {"abcdef"}, 0, 1, 2, {kDel, kTab, kShiftTab}, {"cdef"}, 2, {"acdef"}, {1, 2, 1, 1}},
    {"all three undone", {"abcdef"}, 0, 1, 2, {kDel, kTab, kShiftTab}, {"cdef"}, 3, {"abcdef"}, {1, 2, 1, 1}},
    {"a typed character with the break it causes", {"hello"}, 10, 1, 6, {" ", "w", "o", "r", "l", "d"}, {"hello ", "world"}, 1, {"hello"}, {1, 6, 1, 1}},
    {"typing goes on in a change of its own on the line the break moved to", {"hello"}, 10, 1, 6, {" ", "w", "o", "r", "l", "d", "!"}, {"hello ", "world!"}, 1, {"hello ", "world"}, {2, 6, 1, 1}},
    {"Backspace with the words it pulls up", {"aaaa bbbb ", "c dddd\x14"}, 10, 1, 5, {kBackspace}, {"aaa bbbb c ", "dddd\x14"}, 1, {"aaaa bbbb ", "c dddd\x14"}, {1, 5, 1, 1}},
};
// clang-format on

class UndoRedo : public EditingFixture {
 protected:
  Position position() const { return {state.CurLine, state.CurCol, state.TopLine, state.LeftCol}; }

  // The window, frame included (ruler, indicators, thumbs), as a new drawing of the same text and view shows
  // it.
  void expectDrawnAsNew() {
    // The frame lies one cell outside the text area on each side. The cells are copied first
    // because the call below draws over them.
    const int top = state.WinTop - 1, bottom = state.WinTop + state.WinRows;
    const int left = state.WinLeft - 1, right = state.WinLeft + state.WinCols;
    std::vector<pc::Cell> shown;
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) shown.push_back(headless.machine.video.at(r, c));
    // The call with action 1 opens the window again with the screen cursor on the frame's top-left
    // corner. The comparison only makes sense if the top line stays, so a change there stops it
    // before any cell is compared.
    const Position kept = position();
    console::LocateCursor(top, left);
    call("", 1);
    ASSERT_EQ(position().topLine, kept.topLine);
    // Runs through `shown` row by row, in the order in which the cells were stored.
    size_t i = 0;
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) {
        EXPECT_EQ(headless.machine.video.at(r, c), shown[i++]) << "row " << r << ", column " << c;
      }
    }
  }

  // The window shows the text at the view, and the frame the cursor's line and column.
  void expectShown() const {
    for (int row = 1; row <= state.WinRows; ++row) {
      EXPECT_EQ(shownRow(row), expectedRow(state.TopLine + row - 1)) << "window row " << row;
    }
    const int frameRow = state.WinTop + state.WinRows;
    const std::string lineNo = std::to_string(state.CurLine);
    EXPECT_EQ(headless.machine.video.text(frameRow, state.WinLeft + 4 - static_cast<int>(lineNo.size()),
                                          state.WinLeft + 3),
              lineNo);
    const std::string colNo = std::to_string(state.CurCol);
    EXPECT_EQ(headless.machine.video.text(frameRow, state.WinLeft + 8 - static_cast<int>(colNo.size()),
                                          state.WinLeft + 7),
              colNo);
  }
};

// Compares number by number, so a failure tells which of the four is wrong.
void ExpectAt(const Position& got, const Position& want) {
  EXPECT_EQ(got.line, want.line);
  EXPECT_EQ(got.col, want.col);
  EXPECT_EQ(got.topLine, want.topLine);
  EXPECT_EQ(got.leftCol, want.leftCol);
}

// Each case opens its own text, and the ASSERT on the edited lines ends the whole test, because
// undo results mean nothing when the edit itself went wrong.
TEST_F(UndoRedo, UndoTakesBackOneChangeWithItsCursor) {
  for (const UndoCase& c : kUndoCases) {
    SCOPED_TRACE(c.name);
    open(c.before, {.margin = c.margin});
    insert();
    at(c.line, c.col);
    for (const std::string& k : c.keys) press(k);
    ASSERT_EQ(lines(), c.edited);
    // Taken before the first undo, as this is where the redos must end.
    const Position edited = position();
    // Cleared after the edit, so that the -1 expected below can only come from the undos.
    state.Modified = 0;
    for (int i = 0; i < c.undos; ++i) press(kCtrlZ);
    EXPECT_EQ(lines(), c.undone);
    ExpectAt(position(), c.at);
    EXPECT_EQ(state.Modified, -1);
    EXPECT_EQ(state.LineCount, static_cast<int>(c.undone.size()));
    expectShown();
    // This opens the window again between the undos and the redos, so the redos also need the
    // history to outlive that.
    expectDrawnAsNew();
    // Redo makes the same changes again and ends where the edit ended.
    for (int i = 0; i < c.undos; ++i) press(kCtrlR);
    EXPECT_EQ(lines(), c.edited);
    ExpectAt(position(), edited);
    expectShown();
    // A beep is the answer to Ctrl-Z or Ctrl-R with nothing left, so zero shows that each press
    // found a change.
    EXPECT_EQ(headless.bells, 0);
  }
}

// The bell count adds up over the test. Ctrl-Z on the fresh text gives 1 and Ctrl-R before any
// undo gives 2. Of the next two Ctrl-Z the first takes back the x and the second beeps, giving 3;
// the two Ctrl-R do the same in the other direction, giving 4.
TEST_F(UndoRedo, UndoAndRedoWithNothingLeftBeep) {
  open({"abc"});
  at(1, 4);
  press(kCtrlZ);
  EXPECT_EQ(headless.bells, 1);
  type("x");
  press(kCtrlR);
  EXPECT_EQ(headless.bells, 2) << "nothing undone yet";
  press(kCtrlZ);
  press(kCtrlZ);
  EXPECT_EQ(headless.bells, 3);
  EXPECT_EQ(lines(), Lines{"abc"});
  press(kCtrlR);
  press(kCtrlR);
  EXPECT_EQ(headless.bells, 4);
  EXPECT_EQ(lines(), Lines{"abcx"});
}

TEST_F(UndoRedo, ANewChangeDropsWhatCouldBeRedone) {
  open({"abc"});
  at(1, 4);
  // Left splits the typing into two changes, "xy" and "z". Both are undone and only "xy" is
  // redone, which leaves "z" waiting as a redo when q is typed.
  type("xy");
  press(kLeft);
  type("z");
  ASSERT_EQ(lines(), Lines{"abcxzy"});
  press(kCtrlZ);
  press(kCtrlZ);
  press(kCtrlR);
  ASSERT_EQ(lines(), Lines{"abcxy"});
  type("q");
  press(kCtrlR);
  EXPECT_EQ(headless.bells, 1);
  EXPECT_EQ(lines(), Lines{"abcxyq"});
  // Takes back q alone: typing after a redo starts a change of its own and does not join the
  // redone "xy".
  press(kCtrlZ);
  EXPECT_EQ(lines(), Lines{"abcxy"});
  press(kCtrlZ);
  EXPECT_EQ(lines(), Lines{"abc"});
}

// After Ctrl-P the next key goes into the text as a character, so codes 26 and 18 are inserted and
// nothing is undone or redone. The column moves from 3 to 5, and each character is then undone by
// itself.
TEST_F(UndoRedo, CtrlPTypesTheUndoAndRedoKeys) {
  open({"ab"});
  at(1, 3);
  press("\x10");
  press(kCtrlZ);
  press("\x10");
  press(kCtrlR);
  EXPECT_EQ(lines(), Lines{"ab\x1A\x12"});
  EXPECT_EQ(state.CurCol, 5);
  press(kCtrlZ);
  EXPECT_EQ(lines(), Lines{"ab\x1A"});
  press(kCtrlZ);
  EXPECT_EQ(lines(), Lines{"ab"});
}

TEST_F(UndoRedo, UndoBringsBackTheViewOfItsChange) {
  std::vector<std::string> many;
  for (int n = 1; n <= 60; ++n) many.push_back("line " + std::to_string(n));
  many[24] = std::string(100, 'w');
  open(many);
  at(30, 90);                              // the window scrolled down and to the right
  for (int i = 0; i < 5; ++i) press(kUp);  // the cursor away from the window's edge
  const Position before = position();
  ASSERT_GT(before.topLine, 1);
  ASSERT_GT(before.leftCol, 1);
  type("x");
  // Home and Ctrl-PgUp move only the cursor and the view; the undo must therefore take the view
  // from the change and not from where the window stands now.
  press(kHome);
  press(kCtrlPgUp);
  ASSERT_EQ(state.TopLine, 1);
  ASSERT_EQ(state.LeftCol, 1);
  press(kCtrlZ);
  ExpectAt(position(), before);
  EXPECT_EQ(text[25], std::string(100, 'w'));
  expectShown();
  expectDrawnAsNew();
}

TEST_F(UndoRedo, UndoKeepsTheCursorInASmallerWindow) {
  std::vector<std::string> many;
  for (int n = 1; n <= 60; ++n) many.push_back("line " + std::to_string(n));
  open(many, {.rows = 18});
  at(40, 1);
  press("\x19");
  // The window is opened again with fewer rows, as after a change of the screen's height.
  state.WinRows = 5;
  state.TopLine = 1;
  state.CurLine = 1;
  console::LocateCursor(3, 5);
  call("", 1);
  press(kCtrlZ);
  EXPECT_EQ(state.CurLine, 40);
  EXPECT_EQ(state.TopLine, 36);
  expectShown();
}

TEST_F(UndoRedo, KeysThatChangeNothingAreNoChange) {
  open({"abc"});
  at(1, 4);
  type("x");
  // Ins is pressed twice to leave the insert mode as it was, and the empty string is a pass
  // without a key. Had any of these been recorded, the first Ctrl-Z would not remove the x, or the
  // second would not beep.
  for (const std::string& k : {kIns, kIns, kF9, kLeft, std::string()}) press(k);
  press(kCtrlZ);
  EXPECT_EQ(lines(), Lines{"abc"});
  press(kCtrlZ);
  EXPECT_EQ(headless.bells, 1);
}

TEST_F(UndoRedo, APassWithoutAKeyDoesNotEndATypedRun) {
  open({""});
  at(1, 1);
  press("a");
  press("");
  press("");
  press("b");
  press(kCtrlZ);
  // One undo takes both letters, and a text with only an empty line reads back as no lines.
  EXPECT_EQ(lines(), Lines{});
}

// Old changes belong to the old lines; undoing one here would write "abc" into the other text. The
// next test is the counterpart: there the array and the cursor are kept, and so is the history.
TEST_F(UndoRedo, ANewTextStartsWithoutHistory) {
  open({"abc"});
  at(1, 4);
  type("x");
  // The shell opens another file: a new array, the cursor at line 0.
  text = TextLines(100);
  text[1] = "other";
  state.CurLine = 0;
  state.CurCol = 0;
  console::LocateCursor(3, 5);
  call("", 1);
  press(kCtrlZ);
  EXPECT_EQ(headless.bells, 1);
  EXPECT_EQ(lines(), Lines{"other"});
}

TEST_F(UndoRedo, AWindowOpenedAgainOnTheSameTextKeepsTheHistory) {
  open({"abc"});
  at(1, 4);
  type("x");
  console::LocateCursor(3, 5);
  call("", 1);
  press(kCtrlZ);
  EXPECT_EQ(lines(), Lines{"abc"});
}

TEST_F(UndoRedo, TheMemoryBoundDropsTheOldestChange) {
  open({"aaaa", "bbbb", "cccc", "dddd"});
  at(1, 1);
  press("\x19");
  // Measured while exactly one change is held. The lines are all four characters long, so this
  // stands for the size of each later Ctrl-Y too, and the bound must be set from it before the
  // next two.
  const size_t oneChange = engine.undo.Bytes();
  // Room for two such changes beyond the editor's reserve of 1280 bytes.
  headless.memoryMeasures.freeStringSpace = 1280 + static_cast<int64_t>(2 * oneChange);
  press("\x19");
  press("\x19");
  EXPECT_EQ(engine.undo.UndoCount(), 2u);
  press(kCtrlZ);
  press(kCtrlZ);
  // The two changes still held bring back "cccc" and then "bbbb"; "aaaa" went with the oldest one,
  // and the third Ctrl-Z only beeps.
  EXPECT_EQ(lines(), (Lines{"bbbb", "cccc", "dddd"}));
  press(kCtrlZ);
  EXPECT_EQ(headless.bells, 1) << "the first Ctrl-Y is no longer held";
  EXPECT_EQ(lines(), (Lines{"bbbb", "cccc", "dddd"}));
}

// Blocks, pastes and the mouse, fed as the shell feeds keys: each read by one
// pass (the block pre-processing acts on it there) and handled by the next.
class UndoBlocks : public BlockFixture {
 protected:
  void SetUp() override {
    BlockFixture::SetUp();
    int present = 0;
    console::MouseReset(present);
  }
  // Character code 26 with scan code 44, the Z key; redoKey is code 18 with scan code 19, the R
  // key.
  void undoKey() { strokes({{26, 44, false}}); }
  void redoKey() { strokes({{18, 19, false}}); }
  // Unlike Position this also holds the right margin, so comparing views catches an undo that
  // leaves the margin behind.
  TextView view() const {
    return {state.CurLine, state.CurCol, state.TopLine, state.LeftCol, state.RightMargin};
  }
  // One pass for a mouse event, and the passes for the pseudo key it gave.
  void mousePass() {
    // The first pass has no key and picks up the mouse event; the loop ends once a pass leaves
    // `key` empty.
    call("", 3);
    while (!key.empty()) call(key, 3);
  }
};

TEST_F(UndoBlocks, AColumnBlockDeleteIsOneChange) {
  open({"abcdef", "ghijkl", "mnopqr", "stuvwx"});
  at(1, 2);
  strokes({ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanDown),
           ShiftMove(pc::kScanDown)});
  const TextView marked = view();
  strokes({kDelKey});
  ASSERT_EQ(lines(), (Lines{"adef", "gjkl", "mpqr", "stuvwx"}));
  const TextView deleted = view();
  undoKey();
  EXPECT_EQ(lines(), (Lines{"abcdef", "ghijkl", "mnopqr", "stuvwx"}));
  EXPECT_EQ(view(), marked) << "the cursor where the marking left it";
  redoKey();
  EXPECT_EQ(lines(), (Lines{"adef", "gjkl", "mpqr", "stuvwx"}));
  EXPECT_EQ(view(), deleted);
  EXPECT_EQ(headless.bells, 0);
}

TEST_F(UndoBlocks, ASentenceBlockDeleteIsOneChange) {
  open({"one two", "three four", "five six"});
  at(1, 5);
  // Moving straight down marks running text from (1, 5) up to, but not including, (3, 5). What
  // remains is "one " and " six", joined into one line.
  strokes({ShiftMove(pc::kScanDown), ShiftMove(pc::kScanDown), kDelKey});
  ASSERT_EQ(lines(), (Lines{"one  six"}));
  undoKey();
  EXPECT_EQ(lines(), (Lines{"one two", "three four", "five six"}));
  EXPECT_EQ(view(), (TextView{3, 5, 1, 1, 0}));
}

TEST_F(UndoBlocks, ASentencePasteWithWordWrapIsOneChangeWithItsReflow) {
  const std::string mark(1, kMark);
  open({"alpha beta gamma ", "delta" + mark, "one two three four ", "five six" + mark}, {.margin = 20});
  const Lines before = lines();
  at(1, 7);
  strokes({ShiftMove(pc::kScanDown), ShiftMove(pc::kScanDown), Plain(60)});  // captured with F2
  // Guards the rest of the test: without a captured block the paste would have nothing to insert.
  ASSERT_NE(state.BlockStartLine, 0);
  at(4, 6);
  const TextView beforePaste = view();
  strokes({kShiftIns});
  const Lines pasted = lines();
  ASSERT_NE(pasted, before);
  ASSERT_GT(pasted.size(), before.size()) << "the paste reflowed into more lines";
  // Wrapped lines may run at most two characters past the margin of 20.
  for (const std::string& line : pasted) EXPECT_LE(line.size(), 22u) << line;
  undoKey();
  EXPECT_EQ(lines(), before);
  EXPECT_EQ(view(), beforePaste);
  // The paste and its reflow went with the first undo, so this one finds nothing. It must not
  // disturb what can be redone, as the redo after it shows.
  undoKey();
  EXPECT_EQ(headless.bells, 1) << "capturing the block changed no text";
  redoKey();
  EXPECT_EQ(lines(), pasted);
}

TEST_F(UndoBlocks, ADragOfTheMarginIconIsOneChangeAndTheMarginGoesBack) {
  const std::string mark(1, kMark);
  open({"one two three four five six seven eight nine ten" + mark}, {.margin = 30});
  console::MouseRange(state.WinTop - 1, state.WinLeft - 1, state.WinTop + state.WinRows,
                      state.WinLeft + state.WinCols);
  const Lines before = lines();
  const TextView start = view();
  const int ruler = state.WinTop - 1;
  // Ruler column n lies at WinLeft - 1 + n, so the icon of margin 30 is pressed at WinLeft + 29.
  headless.mousePress(0, ruler, state.WinLeft - 1 + 30);
  mousePass();
  // Each move sets a new margin and wraps the text again while the button stays down; the press,
  // not the step, decides what counts as one change.
  for (int col : {25, 20, 15}) {
    headless.mouseMove(ruler, state.WinLeft - 1 + col);
    mousePass();
  }
  headless.mouseRelease(0, ruler, state.WinLeft - 1 + 15);
  mousePass();
  ASSERT_EQ(state.RightMargin, 15);
  const Lines dragged = lines();
  ASSERT_GT(dragged.size(), before.size());
  undoKey();
  EXPECT_EQ(lines(), before);
  EXPECT_EQ(view(), start);
  EXPECT_EQ(headless.machine.video.at(ruler, state.WinLeft - 1 + 30).ch, 17) << "the icon back at 30";
  undoKey();
  EXPECT_EQ(headless.bells, 1) << "the three steps were one change";
  redoKey();
  EXPECT_EQ(lines(), dragged);
  EXPECT_EQ(state.RightMargin, 15);

  // A second press makes a change of its own.
  headless.mousePress(0, ruler, state.WinLeft - 1 + 15);
  mousePass();
  headless.mouseMove(ruler, state.WinLeft - 1 + 40);
  mousePass();
  headless.mouseRelease(0, ruler, state.WinLeft - 1 + 40);
  mousePass();
  // Must stop at margin 15, where the second press began. Going back to 30 would mean that the two
  // drags had been joined.
  undoKey();
  EXPECT_EQ(lines(), dragged);
  EXPECT_EQ(state.RightMargin, 15);
}

}  // namespace
}  // namespace vorn::editor
