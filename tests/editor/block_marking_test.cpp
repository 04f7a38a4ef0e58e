// Block marking with Shift and the cursor keys: the mode, the block, its
// highlight on the screen, and how the marking ends.

#include "block_fixture.h"

namespace vorn::editor {
namespace {

// Ten lines of 40 characters: line n holds the letter 'a' + n - 1.
std::vector<std::string> TenLines() {
  std::vector<std::string> lines;
  // A letter of its own for each line lets a comparison show which lines were joined, moved or
  // removed.
  for (int n = 0; n < 10; ++n) lines.push_back(std::string(40, static_cast<char>('a' + n)));
  return lines;
}

// The block runs from the anchor at line, col to wherever the keys leave the cursor; tagged lists
// what the window must then show, one run per line from the top.
struct MarkCase {
  const char* name;
  int line, col;
  std::vector<Stroke> keys;
  bool columnMode;
  std::vector<TaggedRun> tagged;  // 0 as the last column: to the window's right edge
};

// While Shift marks, the block lives in engine.marking; once captured, its bounds are in the Block
// fields of state and its text is in engine.paste. The capture happens in the pass that reads the
// ending key, so tests check it right after stroke(). The change to the text comes in the next
// pass and is checked after settle().
class BlockMarking : public BlockFixture {};

// A first step sideways makes a column block, a rectangle; a first step to another line makes a
// sentence block, running text from one end to the other. The later end is left out when it is the
// cursor: from column 5 to 8 marks 5 to 7. The anchor stays in when the cursor moves before it:
// from 5 to 3 marks 3 to 5.
TEST_F(BlockMarking, TheFirstMovementDecidesTheModeAndTheHighlightShowsTheBlock) {
  // The width of the window is known only after open(), so the table uses 0, which is no column,
  // and the loop puts the real one in.
  const int edge = 0;
  // clang-format off
  const MarkCase cases[] = {
      {"Shift-Right then Shift-Down marks a column", 3, 5, {ShiftMove(pc::kScanRight), ShiftMove(pc::kScanDown)}, true, {{3, 5, 5}, {4, 5, 5}}},
      {"Shift-Down then Shift-Right marks a sentence", 3, 5, {ShiftMove(pc::kScanDown), ShiftMove(pc::kScanRight)}, false, {{3, 5, edge}, {4, 1, 5}}},
      {"from column 5 to 8: columns 5 to 7", 3, 5, {ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight)}, true, {{3, 5, 7}}},
      {"from column 5 to 3: columns 3 to 5", 3, 5, {ShiftMove(pc::kScanLeft), ShiftMove(pc::kScanLeft)}, true, {{3, 3, 5}}},
      {"back on the anchor: the anchor column", 3, 5, {ShiftMove(pc::kScanRight), ShiftMove(pc::kScanLeft)}, true, {{3, 5, 5}}},
      {"sentence from line 3 column 10 to line 5 column 1", 3, 10, {ShiftMove(pc::kScanDown), ShiftMove(pc::kScanDown), ShiftMove(pc::kScanHome)}, false, {{3, 10, edge}, {4, 1, edge}}},
      {"sentence upwards: from the cursor to the anchor column", 5, 10, {ShiftMove(pc::kScanUp), ShiftMove(pc::kScanUp), ShiftMove(pc::kScanRight)}, false, {{3, 11, edge}, {4, 1, edge}, {5, 1, 10}}},
      {"sentence back on one line: the columns between", 3, 5, {ShiftMove(pc::kScanDown), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanUp)}, false, {{3, 5, 5}}},
      {"keypad digits with Shift mark as their cursor keys", 3, 5, {ShiftKeypad('6', pc::kScanRight), ShiftKeypad('6', pc::kScanRight), ShiftKeypad('2', pc::kScanDown)}, true, {{3, 5, 6}, {4, 5, 6}}},
      {"Shift-Ctrl-Right marks by words", 1, 1, {ShiftMove(pc::kScanCtrlRight)}, false, {{1, 1, edge}}},
  };
  // clang-format on
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = TenLines();
    lines[1] = "word and more";
    open(lines);
    at(c.line, c.col);
    strokes(c.keys);
    ASSERT_TRUE(engine.markingActive());
    EXPECT_EQ(engine.marking.MarkColumnMode, c.columnMode);
    std::vector<TaggedRun> expected = c.tagged;
    for (TaggedRun& r : expected) {
      // Asked for after the keys, because the last shown column depends on LeftCol, which a
      // sideways scroll changes.
      if (r.last == edge) r.last = lastShownCol();
    }
    EXPECT_EQ(taggedRuns(), expected);
  }
}

// Left, Right, Ctrl-Left and Ctrl-Right into another line make a column block a sentence block.
TEST_F(BlockMarking, CursorKeysIntoAnotherLineMakeTheBlockASentence) {
  const struct {
    const char* name;
    int margin;
    int line, col;
    Stroke across;
    std::vector<TaggedRun> tagged;
  } cases[] = {
      {"Ctrl-Right past the line's end", 0, 1, 5, ShiftMove(pc::kScanCtrlRight), {{1, 5, 0}}},
      {"Ctrl-Left from column 1", 0, 2, 2, ShiftMove(pc::kScanCtrlLeft), {{1, 5, 0}, {2, 1, 2}}},
      {"Right past the margin", 10, 1, 7, ShiftMove(pc::kScanRight), {{1, 7, 0}}},
      {"Left at column 1 with a margin", 10, 2, 2, ShiftMove(pc::kScanLeft), {{1, 10, 0}, {2, 1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string end = c.margin != 0 ? std::string(1, kMark) : "";
    open({"one two" + end, "three four" + end}, {.margin = c.margin});
    at(c.line, c.col);
    // Across the line, then one step to make a column block, then to the other line.
    const bool rightwards = c.across.scan == pc::kScanCtrlRight || c.across.scan == pc::kScanRight;
    strokes({ShiftMove(rightwards ? pc::kScanRight : pc::kScanLeft)});
    // The margin case starts at column 7 and one step has led to 8; two more reach the margin at
    // 10, so that the next Right leaves the line.
    if (c.margin != 0 && rightwards) strokes({ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight)});
    ASSERT_TRUE(engine.marking.MarkColumnMode);
    strokes({c.across});
    // Without a change of line the mode check below would prove nothing.
    ASSERT_NE(state.CurLine, c.line);
    EXPECT_FALSE(engine.marking.MarkColumnMode);
    std::vector<TaggedRun> expected = c.tagged;
    for (TaggedRun& r : expected) {
      if (r.last == 0) r.last = lastShownCol();
    }
    EXPECT_EQ(taggedRuns(), expected);
  }
}

TEST_F(BlockMarking, TheCapturedSizeCountsTheCharactersTheLinesHave) {
  const struct {
    const char* name;
    std::vector<Stroke> moves;
    int size;
  } cases[] = {
      // Columns 3 to 7 of "abcdef", "ab" and "abcdefgh": 4 + 0 + 5 characters.
      {"a column block leaves the blank fill out",
       {ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight),
        ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanDown),
        ShiftMove(pc::kScanDown)},
       9},
      // "cdef" and "ab" as its parts, and all three lines: 6 + 2 + 8.
      {"a sentence block of three lines counts its parts and its lines",
       {ShiftMove(pc::kScanDown), ShiftMove(pc::kScanDown)},
       4 + 2 + 6 + 2 + 8},
      {"a sentence block of two lines counts its parts only", {ShiftMove(pc::kScanDown)}, 4 + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open({"abcdef", "ab", "abcdefgh"});
    at(1, 3);
    std::vector<Stroke> keys = c.moves;
    // A key without Shift ends the marking and so triggers the capture that sets CapturedSize.
    keys.push_back(Plain(60));
    strokes(keys);
    EXPECT_EQ(engine.paste.CapturedSize, c.size);
  }
}

// With Shift the keypad sends a digit together with the scan code of a cursor key. The caller must
// get the cursor key, or the digit would be typed into the text and end the marking.
TEST_F(BlockMarking, AShiftKeypadDigitComesBackAsItsCursorKey) {
  const struct {
    char digit;
    uint8_t scan;
  } cases[] = {{'1', pc::kScanEnd},   {'2', pc::kScanDown}, {'3', pc::kScanPgDn}, {'4', pc::kScanLeft},
               {'6', pc::kScanRight}, {'7', pc::kScanHome}, {'8', pc::kScanUp},   {'9', pc::kScanPgUp}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digit);
    open(TenLines());
    at(5, 5);
    EXPECT_EQ(stroke(ShiftKeypad(c.digit, c.scan)), console::ExtendedKey(c.scan));
    EXPECT_TRUE(engine.markingActive());
  }
  // Without Shift a digit is typed.
  open(TenLines());
  at(5, 5);
  EXPECT_EQ(stroke(Char('6')), "6");
  EXPECT_FALSE(engine.markingActive());
}

TEST_F(BlockMarking, OnlyTheCellsThatEnterOrLeaveTheBlockAreRepainted) {
  open(TenLines());
  at(3, 5);
  strokes({ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanDown)});
  const pc::VideoMemory before = headless.machine.video;
  strokes({ShiftMove(pc::kScanLeft)});
  EXPECT_EQ((taggedRuns()), (std::vector<TaggedRun>{{3, 5, 5}, {4, 5, 5}}));
  int changed = 0;
  for (size_t i = 0; i < before.cells.size(); ++i)
    changed += before.cells[i] != headless.machine.video.cells[i];
  // Column 6 of lines 3 and 4 left the block; the column indicator changed from 7 to 6.
  EXPECT_EQ(changed, 3);
}

TEST_F(BlockMarking, TheHighlightFollowsScrollsAndPages) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 60; ++n) lines.push_back("line " + std::to_string(n) + std::string(100, '.'));
  open(lines, {.rows = 10, .cols = 40});
  at(8, 38);
  strokes({ShiftMove(pc::kScanDown), ShiftMove(pc::kScanDown), ShiftMove(pc::kScanDown),
           ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight)});
  EXPECT_EQ(state.TopLine, 2);
  EXPECT_EQ(state.LeftCol, 2);
  EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{8, 38, 41}, {9, 2, 41}, {10, 2, 41}, {11, 2, 40}}));
  strokes({ShiftMove(pc::kScanPgDn)});
  EXPECT_EQ(state.TopLine, 12);
  EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{12, 2, 41},
                                                  {13, 2, 41},
                                                  {14, 2, 41},
                                                  {15, 2, 41},
                                                  {16, 2, 41},
                                                  {17, 2, 41},
                                                  {18, 2, 41},
                                                  {19, 2, 41},
                                                  {20, 2, 41},
                                                  {21, 2, 40}}));
  strokes({ShiftMove(pc::kScanPgUp), ShiftMove(pc::kScanUp), ShiftMove(pc::kScanUp)});
  EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{8, 38, 41}, {9, 2, 40}}));
}

TEST_F(BlockMarking, EscapeCancelsTheMarkingWithoutCapturing) {
  open(TenLines());
  at(3, 5);
  strokes({ShiftMove(pc::kScanRight), ShiftMove(pc::kScanDown)});
  ASSERT_FALSE(nothingTagged());
  // The marking ends in the pass that reads Escape. The caller gets the refresh pseudo key in its
  // place, and the pass that handles it takes the highlight off the screen.
  EXPECT_EQ(stroke(kEscapeKey), engine.KeyRefresh);
  EXPECT_FALSE(engine.markingActive());
  settle();
  EXPECT_TRUE(nothingTagged());
  EXPECT_EQ(state.HighlightShown, 0);
  // A start line of 0 means that no block was captured.
  EXPECT_EQ(state.BlockStartLine, 0);
  EXPECT_EQ(lines(), TenLines());
}

TEST_F(BlockMarking, F1AndMouseMovesKeepTheMarking) {
  open(TenLines());
  at(3, 5);
  // If F1 ended the marking, the last step would start a new block at column 6; the run from 5
  // shows that the old one was extended.
  strokes({ShiftMove(pc::kScanRight), kF1Key, ShiftMove(pc::kScanRight)});
  EXPECT_TRUE(engine.markingActive());
  EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{3, 5, 6}}));
  // A mouse move comes as a pseudo key, so it is handed to the pass directly instead of being
  // typed.
  call(engine.KeyMouseMoved, 3);
  EXPECT_TRUE(engine.markingActive());
  EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{3, 5, 6}}));
  EXPECT_EQ(state.BlockStartLine, 0);
}

// returned is what the pass that reads the key gives its caller; lines is the text after the next
// pass has handled it. The refresh pseudo key is a member of the engine, so the table marks it
// with "".
struct EndCase {
  const char* name;
  Stroke key;
  std::string returned;  // "" for the refresh pseudo key
  std::vector<std::string> lines;
};

TEST_F(BlockMarking, AnyOtherKeyCapturesTheBlockAndEndsTheMarking) {
  const std::vector<std::string> start = {"abcdefgh", "ijklmnop", "qrstuvwx"};
  // clang-format off
  const EndCase cases[] = {
      {"a letter is typed after the capture", Char('Z'), "Z", {"abcdefgh", "ijklmZnop", "qrstuvwx"}},
      {"an unshifted cursor key moves", Plain(pc::kScanRight), console::ExtendedKey(pc::kScanRight), start},
      {"Del deletes the block", kDelKey, "", {"abcfgh", "ijknop", "qrstuvwx"}},
      {"Shift with keypad . deletes it too", ShiftKeypad('.', pc::kScanDel), "", {"abcfgh", "ijknop", "qrstuvwx"}},
      {"a . without Shift is typed after the capture", Char('.'), ".", {"abcdefgh", "ijklm.nop", "qrstuvwx"}},
      {"Shift-Ins captures and does not paste", kShiftIns, console::ExtendedKey(pc::kScanIns), start},
  };
  // clang-format on
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(start);
    // The expected "ijklmZnop" keeps the n that the cursor stands on, so the letter has to be
    // inserted, not written over it.
    insert();
    at(1, 4);
    strokes({ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanDown)});
    const std::string returned = stroke(c.key);
    EXPECT_EQ(returned, c.returned.empty() ? engine.KeyRefresh : c.returned);
    EXPECT_FALSE(engine.markingActive());
    // Checked before settle(), since the bounds and the text must be captured before the key can
    // change the lines.
    EXPECT_EQ(state.BlockStartLine, 1);
    EXPECT_EQ(state.BlockEndLine, 2);
    EXPECT_EQ(state.BlockStartCol, 4);
    EXPECT_EQ(state.BlockEndCol, 5);
    // -1 stands for a column block and 0 for a sentence block.
    EXPECT_EQ(state.BlockColumnMode, -1);
    // The rows of a column block are stored end to end with no separator; the width from the
    // bounds, here 2, tells them apart.
    EXPECT_EQ(engine.paste.ColumnRows, "delm");
    settle();
    EXPECT_EQ(lines(), c.lines);
    EXPECT_TRUE(nothingTagged());
  }
}

TEST_F(BlockMarking, ASentenceBlockDeleteJoinsItsFirstAndLastLines) {
  std::vector<std::string> start = TenLines();
  open(start);
  at(3, 10);
  strokes({ShiftMove(pc::kScanDown), ShiftMove(pc::kScanDown), ShiftMove(pc::kScanHome), kDelKey});
  EXPECT_EQ(engine.paste.PasteFirstPart, start[2].substr(9));
  EXPECT_EQ(engine.paste.MiddleLines, std::vector<std::string>{start[3]});
  EXPECT_EQ(engine.paste.PasteLastPart, "");
  EXPECT_EQ(engine.paste.CapturedSize, 31 + 0 + 3 * 40);
  std::vector<std::string> expected = start;
  expected[2] = start[2].substr(0, 9) + start[4];
  expected.erase(expected.begin() + 3, expected.begin() + 5);
  EXPECT_EQ(lines(), expected);
  EXPECT_EQ(state.CurLine, 3);
  EXPECT_EQ(state.CurCol, 10);
  EXPECT_EQ(state.LineCount, 8);
  EXPECT_EQ(state.Modified, -1);
  EXPECT_TRUE(nothingTagged());
}

TEST_F(BlockMarking, AOneLineSentenceBlockHoldsExactlyTheHighlightedColumns) {
  open({"0123456789", "abcdefghij"});
  at(1, 3);
  strokes({ShiftMove(pc::kScanDown), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight),
           ShiftMove(pc::kScanUp)});
  EXPECT_FALSE(engine.marking.MarkColumnMode);
  EXPECT_EQ(taggedRuns(), (std::vector<TaggedRun>{{1, 3, 4}}));
  strokes({kDelKey});
  EXPECT_EQ(state.BlockColumnMode, 0);
  EXPECT_EQ(engine.paste.PasteFirstPart, "23");
  EXPECT_EQ(engine.paste.PasteLastPart, "");
  EXPECT_EQ(lines(), (std::vector<std::string>{"01456789", "abcdefghij"}));
  at(2, 5);
  strokes({kShiftIns});
  EXPECT_EQ(lines(), (std::vector<std::string>{"01456789", "  23", "abcdefghij"}));
}

TEST_F(BlockMarking, ABlockDeleteRestoresTheViewOfTheAnchor) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 60; ++n) lines.push_back("line " + std::to_string(n));
  open(lines, {.rows = 10});
  at(5, 3);
  for (int n = 0; n < 20; ++n) stroke(ShiftMove(pc::kScanDown));
  strokes({kDelKey});
  EXPECT_EQ(state.CurLine, 5);
  EXPECT_EQ(state.TopLine, 1);
  EXPECT_EQ(text[5], "line 25");
  EXPECT_EQ(text[6], "line 26");
}

// The break after the delete carries the cursor to column 12 of the next line
// and sets the view to columns 13 to 24, right of it; the view must follow the cursor.
TEST_F(BlockMarking, ABlockDeleteWithWordWrapEndsWithTheCursorInTheWindow) {
  const std::string p(1, kMark);
  open({"x " + std::string(11, 'y') + p, "zzzzz" + p}, {.margin = 16, .rows = 5, .cols = 12});
  at(1, 14);
  strokes({ShiftMove(pc::kScanDown), ShiftMove(pc::kScanHome), kDelKey});
  EXPECT_EQ(lines(), (std::vector<std::string>{"x ", std::string(11, 'y') + "zzzzz" + p}));
  EXPECT_EQ(state.CurLine, 2);
  EXPECT_EQ(state.CurCol, 12);
  EXPECT_LE(state.LeftCol, state.CurCol);
  EXPECT_LT(state.CurCol, state.LeftCol + state.WinCols);
}

TEST_F(BlockMarking, ColumnDeleteDropsTrailingBlanksWithoutWordWrap) {
  open({"ab  cd", "ef  gh"});
  at(1, 5);
  // Columns 5 and 6 go, which leaves "ab" and "ef" with two blanks each; the delete removes those
  // as well.
  strokes({ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanDown), kDelKey});
  EXPECT_EQ(lines(), (std::vector<std::string>{"ab", "ef"}));
}

TEST_F(BlockMarking, CtrlYCapturesTheLineAsAOneLineColumnBlock) {
  open({"first", "second line", "", "fourth"});
  at(2, 4);
  // The whole line is captured whatever the cursor column, here 4. The key itself comes back to
  // the caller, since the delete is left to the pass that handles it.
  EXPECT_EQ(stroke(kCtrlYKey), std::string(1, kCtrlY));
  EXPECT_EQ(state.BlockStartLine, 2);
  EXPECT_EQ(state.BlockEndLine, 2);
  EXPECT_EQ(state.BlockStartCol, 1);
  EXPECT_EQ(state.BlockEndCol, 11);
  EXPECT_EQ(state.BlockColumnMode, -1);
  EXPECT_EQ(engine.paste.ColumnRows, "second line");
  settle();
  EXPECT_EQ(lines(), (std::vector<std::string>{"first", "", "fourth"}));

  // An empty line: an empty block, which pastes as blanks up to the cursor.
  at(2, 1);
  strokes({kCtrlYKey});
  // The start line is set although the block is empty: an end column of 0, before the start
  // column, is what tells an empty block from none.
  EXPECT_EQ(state.BlockStartLine, 2);
  EXPECT_EQ(state.BlockEndCol, 0);
  EXPECT_EQ(engine.paste.ColumnRows, "");
  EXPECT_EQ(lines(), (std::vector<std::string>{"first", "fourth"}));
  at(1, 8);
  strokes({kShiftIns});
  EXPECT_EQ(lines(), (std::vector<std::string>{"first  ", "fourth"}));
}

TEST_F(BlockMarking, CtrlYAfterCtrlPStillCapturesTheLine) {
  open({"keep me"});
  at(1, 8);
  // Ctrl-P makes the next key a character of the text. The capture runs when the key is read,
  // before that takes effect, so the line is captured without the new character and is not
  // deleted.
  press(std::string(1, kCtrlP));
  strokes({kCtrlYKey});
  EXPECT_EQ(engine.paste.ColumnRows, "keep me");
  EXPECT_EQ(text[1], std::string("keep me") + kCtrlY);
}

TEST_F(BlockMarking, AColumnBlockOverTheLimitIsRefusedAndTheKeyLost) {
  // Lines of 256 columns: 257 of them make 65792 bytes, 256 make 65536.
  const std::vector<std::string> lines(257, std::string(256, 'x'));
  auto markAll = [&](int rows) {
    open(lines, {.capacity = 500});
    at(1, 1);
    // End goes to column 257, behind the text, and the cursor's column is left out, which makes
    // 256 columns. As the first step it also fixes the column mode.
    stroke(ShiftMove(pc::kScanEnd));  // a column block of the whole width
    for (int n = 1; n < rows; ++n) stroke(ShiftMove(pc::kScanDown));
    settle();
    ASSERT_TRUE(engine.marking.MarkColumnMode);
    ASSERT_EQ(engine.marking.MarkBottom - engine.marking.MarkTop + 1, rows);
    ASSERT_EQ(engine.marking.MarkRight - engine.marking.MarkLeft + 1, 256);
  };
  markAll(257);
  const int bells = headless.bells;
  // An empty key tells the caller that nothing was read, so the Del never reaches the text; the
  // refusal also ends the marking.
  EXPECT_EQ(stroke(kDelKey), "");
  EXPECT_EQ(state.ErrorCode, 1);
  EXPECT_EQ(state.BlockStartLine, 0);
  EXPECT_FALSE(engine.markingActive());
  EXPECT_EQ(headless.bells, bells) << "a column refusal makes no sound";
  settle();
  EXPECT_EQ(lines.size(), this->lines().size()) << "the key was lost";
  EXPECT_TRUE(nothingTagged());

  // Exactly 65536 bytes still pass: the limit itself is allowed.
  markAll(256);
  stroke(kDelKey);
  EXPECT_EQ(state.ErrorCode, 0);
  EXPECT_EQ(engine.paste.ColumnRows.size(), 65536u);
  settle();
  EXPECT_EQ(text[1], "");
  EXPECT_EQ(text[257], std::string(256, 'x'));
}

// The largest free block must hold the block and a reserve, 50000 bytes for a column block and
// 40000 for a sentence block. 50012 - 12 and 40042 - 42 just leave it; one byte less is refused.
// Only the sentence refusal beeps.
struct MemoryCase {
  const char* name;
  bool column;
  int64_t largestFreeBlock;
  bool refused;
  bool beeps;
};

TEST_F(BlockMarking, ACaptureKeepsItsReserveOfMemory) {
  // A column block of 3 x 4 = 12 bytes; a sentence block whose middle line takes 40 + 2 bytes.
  const MemoryCase cases[] = {
      {"column block within the reserve", true, 50012, false, false},
      {"column block past the reserve", true, 50011, true, false},
      {"sentence block within the reserve", false, 40042, false, false},
      {"sentence block past the reserve", false, 40041, true, true},
  };
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(TenLines());
    at(3, 5);
    if (c.column) {
      // Four steps right from column 5 mark columns 5 to 8, two steps down make three lines.
      strokes({ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight), ShiftMove(pc::kScanRight),
               ShiftMove(pc::kScanRight), ShiftMove(pc::kScanDown), ShiftMove(pc::kScanDown)});
    } else {
      strokes({ShiftMove(pc::kScanDown), ShiftMove(pc::kScanDown)});
    }
    // Set only now, so that the shortage meets the capture and not the opening or the marking.
    headless.memoryMeasures.largestFreeBlock = c.largestFreeBlock;
    const int bells = headless.bells;
    const std::string returned = stroke(Char('q'));
    headless.memoryMeasures = {};
    EXPECT_EQ(returned, c.refused ? "" : "q");
    EXPECT_EQ(state.ErrorCode, c.refused ? 1 : 0);
    // A refused capture leaves no block behind, and the marking ends either way.
    EXPECT_EQ(state.BlockStartLine, c.refused ? 0 : 3);
    EXPECT_EQ(headless.bells > bells, c.beeps);
    EXPECT_FALSE(engine.markingActive());
    // Cleared by hand so that a refusal does not show up as the error of the next case.
    state.ErrorCode = 0;
  }
}

}  // namespace
}  // namespace vorn::editor
