// Typing, line editing and the insert/overwrite toggle, through the engine call.

#include <string>
#include <vector>

#include "editing_fixture.h"

namespace vorn::editor {
namespace {

using Lines = std::vector<std::string>;

// Checks what single keys do to the text, the cursor and the edit record, mostly by running tables
// of cases through one test body. A case opens a fresh window, sets the typing mode, places the
// cursor with at(), sends each key as its own engine call and then compares the results. The
// engine object outlives the cases of a table, so the typing mode and other engine settings carry
// over and must be set again each time. The later tests cover full arrays, pasting, row colours,
// low memory and records with values out of range.
struct KeyCase {
  const char* name;
  Lines before;
  int line, col;
  bool overwrite;
  std::vector<std::string> keys;
  Lines after;
  int endLine, endCol;
};

// A line at the full length of 256 characters. It must stay above the table that uses it, because
// objects in one source file are initialised in the order they are written.
const std::string k256(256, 'a');

// clang-format off
const KeyCase kKeyCases[] = {
    // Typing
    {"insert inside the line", {"abc"}, 1, 2, false, {"x"}, {"axbc"}, 1, 3},
    {"insert past the end pads with blanks", {"abc"}, 1, 6, false, {"x"}, {"abc  x"}, 1, 7},
    {"overwrite replaces", {"abc"}, 1, 2, true, {"x"}, {"axc"}, 1, 3},
    {"overwrite past the end pads", {"abc"}, 1, 5, true, {"x"}, {"abc x"}, 1, 6},
    {"typing on a line below the text", {"abc"}, 3, 2, false, {"x"}, {"abc", "", " x"}, 3, 3},
    {"Ctrl-P types Enter literally", {"abc"}, 1, 2, false, {"\x10", kEnter}, {"a\rbc"}, 1, 3},
    {"Ctrl-P types Ctrl-Y literally", {"abc"}, 1, 4, false, {"\x10", "\x19"}, {"abc\x19"}, 1, 5},
    {"Ctrl-P lasts for one key", {"abc"}, 1, 4, false, {"\x10", "x", kEnter}, {"abcx"}, 2, 1},
    {"a full line refuses typing", {k256}, 1, 10, false, {"x"}, {k256}, 1, 10},
    {"a refused key still ends Ctrl-P", {"abc"}, 1, 256, false, {"\x10", "x", kBackspace}, {"abc"}, 1, 255},
    {"column 255 takes the last character", {"abc"}, 1, 255, false, {"x", "y"}, {"abc" + std::string(251, ' ') + "x"}, 1, 256},
    {"typing fills a line to 256 and no further", {std::string(255, 'b')}, 1, 255, false, {"x", "y"}, {std::string(254, 'b') + "xb"}, 1, 256},
    // Backspace
    {"Backspace joins line 5 to line 4", {"one", "two", "three", "four", "five", "six"}, 5, 1, false, {kBackspace}, {"one", "two", "three", "fourfive", "six"}, 4, 5},
    {"Backspace at line 1 column 1 does nothing", {"abc"}, 1, 1, false, {kBackspace}, {"abc"}, 1, 1},
    {"insert Backspace removes the character", {"abcd"}, 1, 3, false, {kBackspace}, {"acd"}, 1, 2},
    {"overwrite Backspace blanks the character", {"abcd"}, 1, 3, true, {kBackspace}, {"a cd"}, 1, 2},
    {"overwrite Backspace at the end removes it", {"abcd"}, 1, 5, true, {kBackspace}, {"abc"}, 1, 4},
    {"overwrite Backspace past the end moves only", {"ab"}, 1, 6, true, {kBackspace}, {"ab"}, 1, 5},
    {"overwrite Backspace joins too", {"ab", "cd"}, 2, 1, true, {kBackspace}, {"abcd"}, 1, 3},
    // Enter
    {"Enter repeats the indentation", {"    text here"}, 1, 10, false, {kEnter}, {"    text ", "    here"}, 2, 5},
    {"Enter inside the indentation", {"    text"}, 1, 3, false, {kEnter}, {"  ", "    text"}, 2, 5},
    {"Enter at column 1", {"abc", "def"}, 1, 1, false, {kEnter}, {"", "abc", "def"}, 2, 1},
    {"Enter past the end", {"abc", "def"}, 1, 7, false, {kEnter}, {"abc", "", "def"}, 2, 1},
    {"Enter on an empty line keeps the column", {"abc", "", "def"}, 2, 6, false, {kEnter}, {"abc", "", "", "def"}, 3, 6},
    {"overwrite Enter only moves", {"  abc", "def"}, 1, 4, true, {kEnter}, {"  abc", "def"}, 2, 3},
    // Tab and Shift-Tab
    {"Tab from 1", {""}, 1, 1, false, {kTab}, {}, 1, 5},
    {"Tab from 4", {""}, 1, 4, false, {kTab}, {}, 1, 5},
    {"Tab from 5", {""}, 1, 5, false, {kTab}, {}, 1, 9},
    {"Tab from 9", {""}, 1, 9, false, {kTab}, {}, 1, 13},
    {"Tab inside the line inserts blanks", {"abcdef"}, 1, 2, false, {kTab}, {"a   bcdef"}, 1, 5},
    {"Tab on the last character only moves", {"abc"}, 1, 3, false, {kTab}, {"abc"}, 1, 5},
    {"overwrite Tab only moves", {"abcdef"}, 1, 2, true, {kTab}, {"abcdef"}, 1, 5},
    {"Tab stops short of column 255", {std::string(252, 'c')}, 1, 250, false, {kTab}, {std::string(249, 'c') + " " + std::string(3, 'c')}, 1, 251},
    {"Tab at column 255 - TabWidth leaves the line", {std::string(254, 'c')}, 1, 251, false, {kTab}, {std::string(254, 'c')}, 1, 251},
    {"Tab right of column 255 - TabWidth leaves the line", {std::string(254, 'c')}, 1, 253, false, {kTab}, {std::string(254, 'c')}, 1, 253},
    {"Tab inserts its blanks into a line of 255 characters", {std::string(255, 'c')}, 1, 2, false, {kTab}, {"c   " + std::string(254, 'c')}, 1, 5},
    {"Shift-Tab from 9", {""}, 1, 9, false, {kShiftTab}, {}, 1, 5},
    {"Shift-Tab from 5", {""}, 1, 5, false, {kShiftTab}, {}, 1, 1},
    {"Shift-Tab from 3", {""}, 1, 3, false, {kShiftTab}, {}, 1, 1},
    {"Shift-Tab from 1", {""}, 1, 1, false, {kShiftTab}, {}, 1, 1},
    {"Shift-Tab removes up to the stop", {"ab    cd"}, 1, 7, false, {kShiftTab}, {"ab  cd"}, 1, 5},
    {"overwrite Shift-Tab only moves", {"ab    cd"}, 1, 7, true, {kShiftTab}, {"ab    cd"}, 1, 5},
    // Del
    {"Del removes the character", {"abc"}, 1, 2, false, {kDel}, {"ac"}, 1, 2},
    {"Del at the end joins without the blanks", {"abc", "   def", "ghi"}, 1, 4, false, {kDel}, {"abcdef", "ghi"}, 1, 4},
    {"Del past the end pads, then joins", {"abc", "   def"}, 1, 6, false, {kDel}, {"abc  def"}, 1, 6},
    {"Del at the end of the last line", {"abc"}, 1, 4, false, {kDel}, {"abc"}, 1, 4},
    // Ctrl-Y and Ctrl-N
    {"Ctrl-Y deletes the line", {"one", "two", "three"}, 2, 3, false, {"\x19"}, {"one", "three"}, 2, 3},
    {"Ctrl-Y on the only line", {"abc"}, 1, 2, false, {"\x19"}, {}, 1, 2},
    {"Ctrl-Y below the text does nothing", {"abc"}, 3, 1, false, {"\x19"}, {"abc"}, 3, 1},
    {"Ctrl-N inserts a line above", {"one", "two"}, 2, 3, false, {"\x0e"}, {"one", "", "two"}, 2, 3},
    {"Ctrl-N below the text does nothing", {"abc"}, 2, 1, false, {"\x0e"}, {"abc"}, 2, 1},
};
// clang-format on

class EditingKeys : public EditingFixture {};

TEST_F(EditingKeys, KeysChangeTheTextAndTheCursor) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    open(c.before);
    if (c.overwrite) {
      overwrite();
    } else {
      // Needed even though insert is the starting mode, since an earlier case may have left the
      // engine in overwrite mode.
      insert();
    }
    at(c.line, c.col);
    for (const std::string& k : c.keys) press(k);
    EXPECT_EQ(lines(), c.after);
    EXPECT_EQ(state.CurLine, c.endLine);
    EXPECT_EQ(state.CurCol, c.endCol);
    // LineCount runs to the last non-empty line; empty lines between others count, those at the
    // end do not.
    EXPECT_EQ(state.LineCount, static_cast<int>(c.after.size()));
  }
}

TEST_F(EditingKeys, EveryChangeMarksTheTextModified) {
  open({"abc"});
  at(1, 3);
  // Column 3 holds the last character, so the Tab goes to column 5 without inserting blanks, and
  // Shift-Tab returns to column 1 with nothing there to remove.
  press(kTab);  // on the last character: only moves
  press(kShiftTab);
  EXPECT_EQ(state.Modified, 0);
  press("x");
  EXPECT_EQ(state.Modified, -1);
}

// Whether a key that changes nothing visible still counts as a change of the text.
struct ModifiedCase {
  const char* name;
  int line, col;
  bool overwrite;
  std::string key;
  bool modified;
};

// The flag follows the kind of key more than its effect: Backspace at the very start, overwrite
// Backspace past the end and Del at the end of the last line set it although the text stays the
// same. Keys that only move, switch a mode or are refused leave it at 0.
const ModifiedCase kModifiedCases[] = {
    {"Backspace at line 1, column 1", 1, 1, false, kBackspace, true},
    {"overwrite Backspace past the end", 1, 8, true, kBackspace, true},
    {"Del at the end of the last line", 2, 4, false, kDel, true},
    {"overwrite Enter", 1, 2, true, kEnter, false},
    {"insert Enter", 1, 2, false, kEnter, true},
    {"overwrite Tab", 1, 1, true, kTab, false},
    {"overwrite Shift-Tab", 1, 3, true, kShiftTab, false},
    {"Shift-Tab past the end", 1, 9, false, kShiftTab, false},
    {"Ins", 1, 1, false, kIns, false},
    {"Ctrl-Y below the text", 3, 1, false, std::string(1, kCtrlY), false},
    {"Ctrl-N below the text", 3, 1, false, std::string(1, kCtrlN), false},
    {"Ctrl-P", 1, 1, false, std::string(1, kCtrlP), false},
    {"a refused character", 1, 256, false, "x", false},
};

TEST_F(EditingKeys, WhichKeysMarkTheTextModified) {
  for (const ModifiedCase& c : kModifiedCases) {
    SCOPED_TRACE(c.name);
    open({"abc", "def"});
    if (c.overwrite) {
      overwrite();
    } else {
      insert();
    }
    at(c.line, c.col);
    // Opening the window and placing the cursor must not set the flag, or the check after the key
    // would prove nothing.
    ASSERT_EQ(state.Modified, 0);
    press(c.key);
    EXPECT_EQ(state.Modified, c.modified ? -1 : 0);
  }
}

TEST_F(EditingKeys, TypedCharactersShowAtTheCursor) {
  open({"abc"});
  at(1, 6);
  type("x");
  EXPECT_EQ(shownRow(1).substr(0, 7), "abc  x ");
  at(1, 2);
  type("yz");
  EXPECT_EQ(shownRow(1).substr(0, 9), "ayzbc  x ");
  // Text column 2 stands one cell right of WinLeft and now holds the typed 'y'; it must have the
  // text colour, not just the right character.
  const pc::Cell& typed = headless.machine.video.at(state.WinTop, state.WinLeft + 1);
  EXPECT_EQ(typed.attr, kTextColor);
}

// Every key that needs a line the array no longer has beeps and leaves the text as it was.
TEST_F(EditingKeys, EnterWithTheArrayFull) {
  const WindowOptions small{.capacity = 5, .rows = 3};
  open({"1", "2", "3", "4", "5"}, small);
  at(2, 2);
  press(kEnter);  // insert mode, every line in use: the cursor only moves
  EXPECT_EQ(lines(), (Lines{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(state.CurLine, 3);
  EXPECT_EQ(headless.bells, 1);
  at(5, 1);
  press(kEnter);  // the array's last line: nothing happens
  EXPECT_EQ(lines(), (Lines{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(state.CurLine, 5);
  EXPECT_EQ(headless.bells, 2);
  press("\x0e");  // Ctrl-N with every line in use
  EXPECT_EQ(lines(), (Lines{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(headless.bells, 3);

  open({"1", "2", ""}, {.capacity = 3, .rows = 3});
  at(3, 1);
  press(kEnter);  // the last line of the array, though it is empty
  type("x");
  EXPECT_EQ(lines(), (Lines{"1", "2", "x"}));
  EXPECT_EQ(headless.bells, 4);
  overwrite();
  at(2, 1);
  press(kEnter);  // overwrite mode only moves down, and there is a line to move to
  EXPECT_EQ(headless.bells, 4);
  insert();
}

// A join or a Tab that would make a line longer than the cursor column can
// reach is refused with a beep, the text as it was.
TEST_F(EditingKeys, JoinsPastTheLongestLineAreRefused) {
  const std::string half(kLongestLine / 2, 'a');
  const std::string most(kLongestLine - 2, 'b');
  struct Case {
    const char* name;
    Lines before;
    int line, col;
    std::string key;
    bool refused;
  };
  const Case cases[] = {
      {"Del joins two halves", {half, half}, 1, kLongestLine / 2 + 1, kDel, false},
      {"Del joins one too many", {half, half + "a"}, 1, kLongestLine / 2 + 1, kDel, true},
      {"Backspace joins two halves", {half, half}, 2, 1, kBackspace, false},
      {"Backspace joins one too many", {half + "a", half}, 2, 1, kBackspace, true},
      {"Tab inserts blanks into a full line", {most}, 1, 1, kTab, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless.bells = 0;
    open(c.before);
    at(c.line, c.col);
    press(c.key);
    if (c.refused) {
      EXPECT_EQ(lines(), c.before);
    } else {
      EXPECT_EQ(lines(), (Lines{half + half}));
    }
    EXPECT_EQ(headless.bells, c.refused ? 1 : 0);
  }
}

// A paste that runs out of lines stops there with one warning: the lines it
// brought stay whole, and nothing is run together into the last one.
TEST_F(EditingKeys, APasteStopsWhereNoLineIsLeft) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    int line;
    Lines after;
  };
  const Case cases[] = {
      {"into an empty text", {}, 1, {"p1", "p2", "p3", "p4", "p5z"}},
      // The refused line end still moves the cursor, as a typed one does.
      {"into a full text", {"1", "2", "3", "4", "5"}, 2, {"1", "p12", "z3", "4", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A platform of its own gives each case an empty key queue and a bell count of 0.
    pc::HeadlessPlatform fresh;
    console::BindMachine(fresh.machine);
    open(c.before, {.capacity = 5, .rows = 3});
    at(c.line, 1);
    fresh.paste("p1\rp2\rp3\rp4\rp5\rp6\rp7\r");
    fresh.type("z");  // typed after the paste: taken as usual
    // Starts with no key in hand, so the first call has to fetch from the queue. From then on key
    // is passed back in as the engine left it, which keeps a key that was handed back from being
    // lost.
    key.clear();
    while (fresh.pending() > 0 || !fresh.machine.keyboard.keys.empty()) call(key, 3);
    // The loop ends as soon as both queues are empty, so one more call deals with a key that may
    // still be held in key.
    call(key, 3);
    EXPECT_EQ(lines(), c.after);
    // The line ends after p5, p6 and p7 cannot be placed either, yet the whole paste may ring only
    // once.
    EXPECT_EQ(fresh.bells, 1);
  }
}

// A paste inserts what was copied: tabs as tab characters, each line's own
// indentation and no more, and lines longer than typing may make them.
TEST_F(EditingKeys, APasteInsertsTheTextAsItWasCopied) {
  const std::string longLine(300, 'w');
  struct Case {
    const char* name;
    Lines before;
    int line, col;
    std::string pasted;
    Lines after;
  };
  const Case cases[] = {
      {"tabs and indentation",
       {},
       1,
       1,
       "if x; then\r\techo\r  two\r    four\r",
       {"if x; then", "\techo", "  two", "    four"}},
      {"into an indented line", {"    in", "next"}, 1, 7, "\rab\r\tc", {"    in", "ab", "\tc", "next"}},
      {"a line longer than typing makes", {}, 1, 1, longLine + "\r", {longLine}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessPlatform fresh;
    console::BindMachine(fresh.machine);
    open(c.before);
    at(c.line, c.col);
    fresh.paste(c.pasted);
    key.clear();
    while (fresh.pending() > 0 || !fresh.machine.keyboard.keys.empty()) call(key, 3);
    call(key, 3);
    EXPECT_EQ(lines(), c.after);
    EXPECT_EQ(fresh.bells, 0);
  }
  // Typed, the same keys indent as ever and Tab moves to the next stop.
  console::BindMachine(headless.machine);
  open({});
  type("  if\r\tx");
  EXPECT_EQ(lines(), (Lines{"  if", "    x"}));
}

TEST_F(EditingKeys, EnterAtTheEndOfTheLastLineKeepsTheCount) {
  open({"abc"});
  at(1, 4);
  press(kEnter);
  EXPECT_EQ(state.CurLine, 2);
  EXPECT_EQ(state.LineCount, 1);  // the new line is empty
  type("x");
  EXPECT_EQ(lines(), (Lines{"abc", "x"}));
  EXPECT_EQ(state.LineCount, 2);
}

TEST_F(EditingKeys, InsToggleChangesModeAndCursorShape) {
  open({"abc"});
  EXPECT_EQ(state.InsertMode, -1);
  EXPECT_EQ(headless.machine.cursor.startLine & 0x1F, 3);  // lower half of the cell
  press(kIns);
  EXPECT_EQ(state.InsertMode, 1);
  EXPECT_EQ(headless.machine.cursor.startLine & 0x1F, 6);  // two-line underline
  EXPECT_EQ(headless.machine.cursor.endLine, 7);
  press(kIns);
  EXPECT_EQ(state.InsertMode, -1);
  EXPECT_EQ(headless.machine.cursor.startLine & 0x1F, 3);
}

// Which attributes the cursor row has after a key redrew it: Del keeps the ones on the screen.
struct RowColorCase {
  const char* name;
  std::string key;
  bool keepsAttributes;
};

const RowColorCase kRowColorCases[] = {
    {"Del", kDel, true},
    {"Backspace", kBackspace, false},
    {"Tab", kTab, false},
    {"Shift-Tab", kShiftTab, false},
};

TEST_F(EditingKeys, RowRedrawsKeepOrRepaintTheAttributes) {
  constexpr uint8_t kPainted = 0x1E;
  for (const RowColorCase& c : kRowColorCases) {
    SCOPED_TRACE(c.name);
    open({"abcdefgh"});
    insert();
    at(1, 6);
    const int row = state.WinTop;
    // The row is painted after at(), because that call draws the window again and would wipe the
    // colour out.
    console::SetBoxColor(row, state.WinLeft, row, state.WinLeft + state.WinCols - 1, kPainted);
    press(c.key);
    const uint8_t want = c.keepsAttributes ? kPainted : kTextColor;
    EXPECT_EQ(headless.machine.video.at(row, state.WinLeft).attr, want);
    // The last cell lies far beyond the text, so this shows that the blank padding is treated like
    // the characters.
    EXPECT_EQ(headless.machine.video.at(row, state.WinLeft + state.WinCols - 1).attr, want);
    // One cell more than the line is compared, to catch an old last character left behind when Del
    // or Backspace shortens the row.
    EXPECT_EQ(shownRow(1).substr(0, lines()[0].size() + 1), lines()[0] + " ");
  }
}

// Records the text row's attributes while Ctrl-Y waits its tick.
class RecordingPlatform : public pc::HeadlessPlatform {
 public:
  int row = 0, first = 0, last = 0;
  std::vector<std::vector<uint8_t>> seen;
  void waitTicks(pc::Machine& m, int ticks) override {
    // The attributes are copied before the wait is passed on, so they are what a user would see
    // during the tick. The base call is still needed, as it advances the tick count that the test
    // reads.
    std::vector<uint8_t> attrs;
    for (int col = first; col <= last; ++col) attrs.push_back(m.video.at(row, col).attr);
    seen.push_back(attrs);
    pc::HeadlessPlatform::waitTicks(m, ticks);
  }
};

TEST_F(EditingKeys, CtrlYHighlightsTheLineForOneTick) {
  RecordingPlatform recording;
  console::BindMachine(recording.machine);
  // The fixture's own machine is replaced: its video memory is not looked at here.
  open({"one", "two", "three"});
  at(2, 1);
  recording.row = state.WinTop + 1;
  recording.first = state.WinLeft;
  recording.last = state.WinLeft + state.WinCols - 1;
  // Read after the set-up calls, so that only the wait caused by Ctrl-Y is counted.
  const uint32_t ticksBefore = recording.tickCount;
  press("\x19");
  // Has to be fatal: with nothing recorded, the next line would index an empty vector.
  ASSERT_EQ(recording.seen.size(), 1u);
  EXPECT_EQ(recording.seen[0], std::vector<uint8_t>(static_cast<size_t>(state.WinCols), kTaggedItemColor));
  EXPECT_EQ(recording.tickCount - ticksBefore, 1u);
  // After the pass the row shows the line that followed, in the text colour again.
  EXPECT_EQ(recording.machine.video.text(recording.row, recording.first, recording.first + 5), "three ");
  EXPECT_EQ(recording.machine.video.at(recording.row, recording.first).attr, kTextColor);
}

struct MemoryCase {
  const char* name;
  int64_t freeBytes;
  std::string key;
  bool beeps;
};

// The limit itself is still enough: 1280 free bytes pass and 1279 beep. One-character keys are
// checked even when they do nothing, while extended keys such as Del are not checked at all.
const MemoryCase kMemoryCases[] = {
    {"plenty of memory", 1 << 20, "x", false},
    {"exactly the reserve", 1280, "x", false},
    {"below the reserve, typing", 1279, "x", true},
    {"below the reserve, an unhandled control key", 100, "\x01", true},
    {"below the reserve, an extended key is not checked", 100, kDel, false},
};

TEST_F(EditingKeys, LowMemoryBeepsAndReportsButEditingGoesOn) {
  for (const MemoryCase& c : kMemoryCases) {
    SCOPED_TRACE(c.name);
    // The previous case may have left memory low, so it is raised again before the set-up calls
    // and lowered only for the key under test.
    headless.memoryMeasures.freeStringSpace = 1 << 20;
    open({"abc"});
    at(1, 1);
    headless.bells = 0;
    headless.memoryMeasures.freeStringSpace = c.freeBytes;
    press(c.key);
    EXPECT_EQ(headless.bells, c.beeps ? 1 : 0);
    EXPECT_EQ(state.ErrorCode, c.beeps ? 1 : 0);
    // The warning does not block the key: the x is inserted in the low-memory case as well.
    if (c.key == "x") {
      EXPECT_EQ(lines(), (Lines{"xabc"}));
    }
  }
}

struct BadRecordCase {
  const char* name;
  // A plain function pointer is enough, because the lambdas in the table capture nothing.
  void (*spoil)(EditState&);
  std::string key;
};

const BadRecordCase kBadRecords[] = {
    {"tab width 0, Tab", [](EditState& s) { s.TabWidth = 0; }, kTab},
    {"tab width 0, Shift-Tab", [](EditState& s) { s.TabWidth = 0; }, kShiftTab},
    {"column 0, typing", [](EditState& s) { s.CurCol = 0; }, "x"},
    {"column -5, Del", [](EditState& s) { s.CurCol = -5; }, kDel},
    {"line past the array, Enter", [](EditState& s) { s.CurLine = 101; }, kEnter},
};

TEST_F(EditingKeys, ARecordLeftOutOfRangeIsNotEdited) {
  for (const BadRecordCase& c : kBadRecords) {
    SCOPED_TRACE(c.name);
    open({"abc", "def"});
    at(1, 2);
    // Done after at(), which would overwrite a spoiled line or column, and directly before the
    // key.
    c.spoil(state);
    press(c.key);
    EXPECT_EQ(lines(), (Lines{"abc", "def"}));
  }
}

// Ctrl-P makes only the next one-character key literal, also when that key could not be typed.
TEST_F(EditingKeys, ALiteralLastsOneKeyWhenTheRecordIsOutOfRange) {
  open({"abc"});
  at(1, 2);
  press(std::string(1, kCtrlP));
  state.CurCol = 0;
  // The x is not typed at column 0 but still uses up the literal. If it did not, the Enter below
  // would go into the text as a character instead of splitting \"abc\" after the a.
  press("x");
  EXPECT_EQ(lines(), (Lines{"abc"}));
  at(1, 2);
  press(kEnter);
  EXPECT_EQ(lines(), (Lines{"a", "bc"}));
}

// With the highest typable code lowered to 127, a character from 80h up is
// refused with a beep, also after Ctrl-P; ASCII is typed as before.
TEST_F(EditingKeys, CharactersAboveTheHighestTypableBeep) {
  struct Case {
    const char* name;
    int highest;
    std::vector<std::string> keys;
    Lines after;
    int bells;
  };
  // clang-format off
  const Case cases[] = {
      {"all codes typable", 0xFF, {"\x82", "\xAB"}, {"a\x82\xAB" "bc"}, 0},
      {"high code refused", 0x7F, {"\x82"}, {"abc"}, 1},
      {"refused after Ctrl-P too", 0x7F, {"\x10", "\xC4"}, {"abc"}, 1},
      {"ASCII and DEL still typed", 0x7F, {"x", "\x7F", "\x81", "y"}, {"ax\x7Fybc"}, 1},
      {"Ctrl-P ends with the refused key", 0x7F, {"\x10", "\x82", kEnter}, {"a", "bc"}, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.typing.HighestTypable = c.highest;
    open({"abc"});
    insert();
    at(1, 2);
    headless.bells = 0;
    for (const std::string& k : c.keys) press(k);
    EXPECT_EQ(lines(), c.after);
    EXPECT_EQ(headless.bells, c.bells);
    EXPECT_EQ(state.Modified != 0, c.after != Lines{"abc"});
  }
}

}  // namespace
}  // namespace vorn::editor
