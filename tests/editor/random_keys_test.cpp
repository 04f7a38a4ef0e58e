// Properties of the text under long seeded sequences of random editing and
// cursor keys, and of blocks under random marking, capture, delete and paste.

#include "random_keys.h"

#include <algorithm>
#include <string>
#include <vector>

#include "block_fixture.h"
#include "editing_fixture.h"

namespace vorn::editor {
namespace {

enum class KeyKind {
  Letter,
  Blank,
  Literal,
  Backspace,
  Enter,
  Tab,
  ShiftTab,
  Del,
  CtrlY,
  CtrlN,
  Ins,
  Move,
  Jump
};

struct WeightedKey {
  KeyKind kind;
  const char* name;
  int weight;
};

// Letters dominate so that lines grow long enough to wrap and to reach the line limit.
constexpr WeightedKey kKeyMix[] = {
    {KeyKind::Letter, "letter", 40},
    {KeyKind::Blank, "blank", 10},
    {KeyKind::Literal, "Ctrl-P and a code", 2},
    {KeyKind::Backspace, "Backspace", 8},
    {KeyKind::Enter, "Enter", 5},
    {KeyKind::Tab, "Tab", 4},
    {KeyKind::ShiftTab, "Shift-Tab", 3},
    {KeyKind::Del, "Del", 8},
    {KeyKind::CtrlY, "Ctrl-Y", 2},
    {KeyKind::CtrlN, "Ctrl-N", 2},
    {KeyKind::Ins, "Ins", 1},
    {KeyKind::Move, "cursor key", 12},
    {KeyKind::Jump, "cursor placed", 3},
};

const RandomRun kRuns[] = {
    {"no word wrap", 11, 0, 30, 3000}, {"no word wrap, long lines", 12, 0, 12, 2000},
    {"margin 10", 21, 10, 30, 3000},   {"margin 10, nearly full array", 22, 10, 8, 2000},
    {"margin 60", 23, 60, 30, 2000},
};

// The characters that hold text: not blanks, not the paragraph mark, not NUL.
int textCharacters(const console::Line& line) {
  return static_cast<int>(
      std::count_if(line.begin(), line.end(), [](char32_t c) { return c != ' ' && c != kMark && c != 0; }));
}

class RandomKeys : public EditingFixture {
 protected:
  int totalText() const {
    int n = 0;
    for (int i = 1; i <= text.capacity(); ++i) n += textCharacters(text[i]);
    return n;
  }

  size_t longest() const {
    size_t n = 0;
    for (int i = 1; i <= text.capacity(); ++i) n = std::max(n, text[i].size());
    return n;
  }
};

// True when `lines` holds the lines of `kept` in order, others possibly between them.
bool holdsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& kept) {
  auto at = lines.begin();
  for (const std::string& line : kept) {
    at = std::find(at, lines.end(), line);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}

TEST_F(RandomKeys, TextStaysConsistentAndNothingIsLost) {
  for (const RandomRun& run : kRuns) {
    SCOPED_TRACE(run.name);
    RandomChoices random(run.seed);
    open(NumberedLines(run.capacity / 2),
         {.capacity = run.capacity, .margin = run.margin, .rows = 5, .cols = 40});
    insert();

    RunSteps(random, run.steps, [&](int step) {
      const WeightedKey* chosen = &random.pick(kKeyMix);

      const int line = state.CurLine;
      const int colBefore = state.CurCol;
      const std::vector<std::string> before = allLines();
      const int textBefore = totalText();
      const size_t longestBefore = longest();
      int allowedLoss = 0;
      bool joins = false;
      state.ErrorCode = 0;

      switch (chosen->kind) {
        case KeyKind::Letter:
          press(std::string(1, static_cast<char>('a' + random.below(26))));
          allowedLoss = 1;
          break;
        case KeyKind::Blank:
          press(" ");
          allowedLoss = 1;
          break;
        case KeyKind::Literal:
          press(std::string(1, kCtrlP));
          press(std::string(1, static_cast<char>(random.below(256))));
          allowedLoss = 1;
          break;
        case KeyKind::Backspace:
          press(kBackspace);
          allowedLoss = 1;
          joins = true;
          break;
        case KeyKind::Enter:
          press(kEnter);
          break;
        case KeyKind::Tab:
          press(kTab);
          break;
        case KeyKind::ShiftTab:
          press(kShiftTab);
          allowedLoss = state.TabWidth;
          break;
        case KeyKind::Del:
          press(kDel);
          allowedLoss = 1;
          joins = true;
          break;
        case KeyKind::CtrlY:
          allowedLoss = textCharacters(text[line]);
          press(std::string(1, kCtrlY));
          break;
        case KeyKind::CtrlN:
          press(std::string(1, kCtrlN));
          break;
        case KeyKind::Ins:
          press(kIns);
          break;
        case KeyKind::Move:
          press(console::ExtendedKey(RandomMoveScan(random)));
          break;
        case KeyKind::Jump:
          at(1 + random.below(run.capacity), 1 + random.below(kMaxTypedLength));
          break;
      }

      const std::string what = "step " + std::to_string(step) + ", " + chosen->name;
      ASSERT_EQ(state.LineCount, LastNonEmptyOf(allLines())) << what;
      ASSERT_GE(state.CurLine, 1) << what;
      ASSERT_LE(state.CurLine, run.capacity) << what;
      ASSERT_GE(state.CurCol, 1) << what;
      // Typing stops at column 256; End and Enter go one past a line, however long a join made it.
      // Keys that do not move the cursor leave its column as it was, even when its line got shorter.
      if (state.CurCol > colBefore) {
        const int reach = static_cast<int>(std::max(longest(), longestBefore)) + 1;
        ASSERT_LE(state.CurCol, std::max(kMaxTypedLength, reach)) << what;
      }
      // A join may make a long line, and so may a break that ran out of lines (ErrorCode 2): the
      // rest of its paragraph stays as long as it got. Tab inserts its blanks into a line of any length.
      if (!joins && state.ErrorCode != 2) {
        const size_t tabBlanks = chosen->kind == KeyKind::Tab ? static_cast<size_t>(state.TabWidth) : 0;
        ASSERT_LE(longest(), std::max(longestBefore, size_t{kMaxTypedLength}) + tabBlanks) << what;
      }
      ASSERT_GE(totalText(), textBefore - allowedLoss) << what;
      if (run.margin == 0) {
        // Lines away from the cursor are never touched: they all stay, in their order.
        std::vector<std::string> untouched;
        for (int i = 1; i <= LastNonEmptyOf(before); ++i) {
          if (i < line - 1 || i > line + 1) untouched.push_back(before[static_cast<size_t>(i - 1)]);
        }
        ASSERT_TRUE(holdsInOrder(allLines(), untouched)) << what;
      }
      for (int row = 1; row <= state.WinRows; ++row) {
        ASSERT_EQ(shownRow(row), expectedRow(state.TopLine + row - 1)) << what << ", window row " << row;
      }
    });
    if (HasFatalFailure()) return;
  }
}

// ---------------------------------------------------------------- blocks

enum class BlockKey {
  Mark,
  KeypadMark,
  Letter,
  Enter,
  Backspace,
  Del,
  ShiftDel,
  Paste,
  KeypadPaste,
  Escape,
  CtrlY,
  Move,
  Other
};

struct WeightedBlockKey {
  BlockKey kind;
  const char* name;
  int weight;
};

// Marking movements dominate, so that blocks grow over lines, scroll and page.
constexpr WeightedBlockKey kBlockMix[] = {
    {BlockKey::Mark, "Shift and a cursor key", 40},
    {BlockKey::KeypadMark, "Shift and a keypad digit", 6},
    {BlockKey::Letter, "letter", 10},
    {BlockKey::Enter, "Enter", 3},
    {BlockKey::Backspace, "Backspace", 3},
    {BlockKey::Del, "Del", 6},
    {BlockKey::ShiftDel, "Shift with keypad .", 2},
    {BlockKey::Paste, "Shift-Ins", 6},
    {BlockKey::KeypadPaste, "Shift with keypad 0", 2},
    {BlockKey::Escape, "Escape", 3},
    {BlockKey::CtrlY, "Ctrl-Y", 3},
    {BlockKey::Move, "cursor key", 8},
    {BlockKey::Other, "F2", 2},
};

const uint8_t kMarkScans[] = {pc::kScanUp,       pc::kScanDown,     pc::kScanLeft, pc::kScanRight,
                              pc::kScanHome,     pc::kScanEnd,      pc::kScanPgUp, pc::kScanPgDn,
                              pc::kScanCtrlLeft, pc::kScanCtrlRight};
const struct {
  char digit;
  uint8_t scan;
} kKeypadDigits[] = {{'1', pc::kScanEnd},   {'2', pc::kScanDown}, {'3', pc::kScanPgDn}, {'4', pc::kScanLeft},
                     {'6', pc::kScanRight}, {'7', pc::kScanHome}, {'8', pc::kScanUp},   {'9', pc::kScanPgUp}};

class RandomBlocks : public BlockFixture {
 protected:
  // Whether the marked block holds a cell: a rectangle in column mode and on
  // one line; otherwise the stream of text from its first to its last position.
  bool expectedInBlock(int line, int col) const {
    const MarkingState& m = engine.marking;
    const int cl = state.CurLine, cc = state.CurCol;
    const int top = std::min(cl, m.AnchorLine), bottom = std::max(cl, m.AnchorLine);
    if (line < top || line > bottom) return false;
    if (m.MarkColumnMode || top == bottom)
      return col >= std::min(cc, m.AnchorCol) && col <= std::max(cc - 1, m.AnchorCol);
    // From the upper end to the lower; the cursor's own cell is out when it is the lower end.
    const std::pair<int, int> first =
        cl < m.AnchorLine ? std::pair{cl, cc} : std::pair{m.AnchorLine, m.AnchorCol};
    const std::pair<int, int> last =
        cl < m.AnchorLine ? std::pair{m.AnchorLine, m.AnchorCol} : std::pair{cl, cc - 1};
    const std::pair<int, int> here{line, col};
    return here >= first && here <= last;
  }

  // Empty when every text cell of the window is highlighted exactly where the block is.
  std::string highlightMismatch() const {
    for (int row = 0; row < state.WinRows; ++row) {
      const int line = state.TopLine + row;
      if (line > text.capacity()) break;
      for (int j = 0; j < state.WinCols; ++j) {
        const int col = state.LeftCol + j;
        const bool want = engine.markingActive() && expectedInBlock(line, col);
        const bool shown = cellOf(line, col).attr == kTaggedItemColor;
        if (want != shown) return "line " + std::to_string(line) + " column " + std::to_string(col);
      }
    }
    return {};
  }
};

const RandomRun kBlockRuns[] = {
    {"no word wrap", 31, 0, 40, 4000},
    {"no word wrap, nearly full array", 32, 0, 12, 3000},
    {"margin 30", 33, 30, 40, 3000},
};

TEST_F(RandomBlocks, MarkingCaptureDeleteAndPasteKeepTheTextAndTheHighlightSound) {
  for (const RandomRun& run : kBlockRuns) {
    SCOPED_TRACE(run.name);
    RandomChoices random(run.seed);

    std::vector<std::string> start;
    for (int i = 1; i <= run.capacity / 2; ++i) {
      start.push_back("L" + std::to_string(i) + " some+words (here) and" +
                      std::string(static_cast<size_t>(i % 7) * 9, 'x') +
                      (run.margin != 0 ? std::string(1, kMark) : std::string()));
    }
    open(start, {.capacity = run.capacity, .margin = run.margin, .rows = 6, .cols = 40});
    insert();

    RunSteps(random, run.steps, [&](int step) {
      const WeightedBlockKey* chosen = &random.pick(kBlockMix);
      switch (chosen->kind) {
        case BlockKey::Mark:
          stroke(ShiftMove(kMarkScans[random.below(std::size(kMarkScans))]));
          break;
        case BlockKey::KeypadMark: {
          const auto& k = kKeypadDigits[random.below(std::size(kKeypadDigits))];
          stroke(ShiftKeypad(k.digit, k.scan));
          break;
        }
        case BlockKey::Letter:
          stroke(Char(static_cast<char>('a' + random.below(26))));
          break;
        case BlockKey::Enter:
          stroke(Char('\r'));
          break;
        case BlockKey::Backspace:
          stroke({8, pc::kScanBackspace, false});
          break;
        case BlockKey::Del:
          stroke(kDelKey);
          break;
        case BlockKey::ShiftDel:
          stroke(ShiftKeypad('.', pc::kScanDel));
          break;
        case BlockKey::Paste:
          stroke(kShiftIns);
          break;
        case BlockKey::KeypadPaste:
          stroke(ShiftKeypad('0', pc::kScanIns));
          break;
        case BlockKey::Escape:
          stroke(kEscapeKey);
          break;
        case BlockKey::CtrlY:
          stroke(kCtrlYKey);
          break;
        case BlockKey::Move:
          stroke(Plain(kMarkScans[random.below(std::size(kMarkScans))]));
          break;
        case BlockKey::Other:
          stroke(Plain(60));
          break;
      }
      settle();

      const std::string what = "step " + std::to_string(step) + ", " + chosen->name;
      ASSERT_EQ(state.LineCount, LastNonEmptyOf(allLines())) << what;
      ASSERT_GE(state.CurLine, 1) << what;
      ASSERT_LE(state.CurLine, run.capacity) << what;
      ASSERT_GE(state.CurCol, 1) << what;
      ASSERT_TRUE(state.TopLine <= state.CurLine && state.CurLine < state.TopLine + state.WinRows) << what;
      ASSERT_TRUE(state.LeftCol <= state.CurCol && state.CurCol < state.LeftCol + state.WinCols) << what;
      if (state.BlockStartLine != 0) {
        ASSERT_LE(state.BlockStartLine, state.BlockEndLine) << what;
        if (engine.paste.ColumnBlock) {
          ASSERT_EQ(engine.paste.ColumnRows.size(), static_cast<size_t>(engine.paste.PasteRows) *
                                                        static_cast<size_t>(engine.paste.PasteWidth))
              << what;
        }
      }
      for (int row = 1; row <= state.WinRows; ++row) {
        ASSERT_EQ(shownRow(row), expectedRow(state.TopLine + row - 1)) << what << ", window row " << row;
      }
      ASSERT_EQ(highlightMismatch(), "") << what;
    });
    if (HasFatalFailure()) return;
  }
}

// Marking a block, deleting it with Del and pasting it with Shift-Ins where the
// delete left the cursor gives the text back, for the blocks whose paste is the
// inverse of their delete: column blocks within one line, and column blocks
// that reach past the end of every line they cover.
TEST_F(RandomBlocks, DeleteThenPasteAtTheSamePlaceGivesTheTextBack) {
  RandomChoices random(41);
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<std::string> start;
    for (int i = 0; i < 12; ++i) {
      std::string line;
      const int length = random.below(30);
      for (int c = 0; c < length; ++c)
        line += random.below(5) == 0 ? ' ' : static_cast<char>('a' + random.below(26));
      while (!line.empty() && line.back() == ' ') line.pop_back();  // no trailing blanks
      start.push_back(line);
    }
    start.push_back("end");
    open(start, {.rows = 8, .cols = 40});
    const int line = 1 + random.below(10);
    const std::string what = "trial " + std::to_string(trial);
    std::vector<Stroke> keys;
    if (random.below(2) == 0) {
      // Within one line: Shift-Right or Shift-Left over characters it has.
      const int length = static_cast<int>(start[static_cast<size_t>(line - 1)].size());
      if (length < 2) continue;
      const int col = 1 + random.below(length);
      const bool right = random.below(2) == 0;
      const int room = right ? length - col : col - 1;
      if (room < 1) continue;
      at(line, col);
      for (int n = 1 + random.below(room); n > 0; --n)
        keys.push_back(ShiftMove(right ? pc::kScanRight : pc::kScanLeft));
    } else {
      // Over several lines, from a column to past the end of all of them.
      const int rows = 1 + random.below(3);
      const int col = 1 + random.below(20);
      size_t widest = 0;
      for (int n = line; n <= line + rows; ++n)
        widest = std::max(widest, start[static_cast<size_t>(n - 1)].size());
      at(line, col);
      const int width = std::max(static_cast<int>(widest) - col + 1, 0) + 1 + random.below(3);
      for (int n = 0; n < width; ++n) keys.push_back(ShiftMove(pc::kScanRight));
      for (int n = 0; n < rows; ++n) keys.push_back(ShiftMove(pc::kScanDown));
    }
    keys.push_back(kDelKey);
    strokes(keys);
    ASSERT_NE(state.BlockStartLine, 0) << what;
    ASSERT_EQ(state.BlockColumnMode, -1) << what;
    strokes({kShiftIns});
    ASSERT_EQ(lines(), start) << what;
  }
}

}  // namespace
}  // namespace vorn::editor
