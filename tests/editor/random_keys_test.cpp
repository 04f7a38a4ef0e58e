// Properties of the text under long seeded sequences of random editing and cursor keys.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editing_fixture.h"

namespace vorn::editor {
namespace {

constexpr int kMaxTypedLength = 256;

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

const uint8_t kMoveScans[] = {pc::kScanUp,   pc::kScanDown, pc::kScanLeft, pc::kScanRight,
                              pc::kScanHome, pc::kScanEnd,  pc::kScanPgUp, pc::kScanPgDn};

struct RandomRun {
  const char* name;
  uint32_t seed;
  int margin;
  int capacity;
  int steps;
};

const RandomRun kRuns[] = {
    {"no word wrap", 11, 0, 30, 3000}, {"no word wrap, long lines", 12, 0, 12, 2000},
    {"margin 10", 21, 10, 30, 3000},   {"margin 10, nearly full array", 22, 10, 8, 2000},
    {"margin 60", 23, 60, 30, 2000},
};

// The characters that hold text: not blanks, not the paragraph mark, not NUL.
int textCharacters(const std::string& line) {
  return static_cast<int>(
      std::count_if(line.begin(), line.end(), [](char c) { return c != ' ' && c != kMark && c != 0; }));
}

int lastNonEmptyOf(const std::vector<std::string>& lines) {
  int last = static_cast<int>(lines.size());
  while (last > 0 && lines[static_cast<size_t>(last - 1)].empty()) --last;
  return last;
}

class RandomKeys : public EditingFixture {
 protected:
  std::vector<std::string> all() const {
    std::vector<std::string> result;
    for (int i = 1; i <= text.capacity(); ++i) result.push_back(text[i]);
    return result;
  }

  int totalText() const {
    int n = 0;
    for (int i = 1; i <= text.capacity(); ++i) n += textCharacters(text[i]);
    return n;
  }

  // What the window row showing a line must hold: the line from LeftCol on, blank-padded.
  std::string expectedRow(int line) const {
    std::string row = text[line].size() >= static_cast<size_t>(state.LeftCol)
                          ? text[line].substr(static_cast<size_t>(state.LeftCol - 1))
                          : "";
    row.resize(static_cast<size_t>(state.WinCols), ' ');
    return row;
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
    std::mt19937 random(run.seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    int totalWeight = 0;
    for (const WeightedKey& k : kKeyMix) totalWeight += k.weight;

    std::vector<std::string> start;
    for (int i = 1; i <= run.capacity / 2; ++i)
      start.push_back("L" + std::to_string(i) + " marker words here");
    open(start, {.capacity = run.capacity, .margin = run.margin, .rows = 5, .cols = 40});
    insert();

    for (int step = 0; step < run.steps; ++step) {
      int pick = below(totalWeight);
      const WeightedKey* chosen = &kKeyMix[0];
      for (const WeightedKey& k : kKeyMix) {
        if (pick < k.weight) {
          chosen = &k;
          break;
        }
        pick -= k.weight;
      }

      const int line = state.CurLine;
      const int colBefore = state.CurCol;
      const std::vector<std::string> before = all();
      const int textBefore = totalText();
      const size_t longestBefore = longest();
      int allowedLoss = 0;
      bool joins = false;
      state.ErrorCode = 0;

      switch (chosen->kind) {
        case KeyKind::Letter:
          press(std::string(1, static_cast<char>('a' + below(26))));
          allowedLoss = 1;
          break;
        case KeyKind::Blank:
          press(" ");
          allowedLoss = 1;
          break;
        case KeyKind::Literal:
          press(std::string(1, kCtrlP));
          press(std::string(1, static_cast<char>(below(256))));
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
          press(console::ExtendedKey(kMoveScans[below(std::size(kMoveScans))]));
          break;
        case KeyKind::Jump:
          at(1 + below(run.capacity), 1 + below(kMaxTypedLength));
          break;
      }

      const std::string what = "step " + std::to_string(step) + ", " + chosen->name;
      ASSERT_EQ(state.LineCount, lastNonEmptyOf(all())) << what;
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
        for (int i = 1; i <= lastNonEmptyOf(before); ++i) {
          if (i < line - 1 || i > line + 1) untouched.push_back(before[static_cast<size_t>(i - 1)]);
        }
        ASSERT_TRUE(holdsInOrder(all(), untouched)) << what;
      }
      for (int row = 1; row <= state.WinRows; ++row) {
        ASSERT_EQ(shownRow(row), expectedRow(state.TopLine + row - 1)) << what << ", window row " << row;
      }
    }
  }
}

}  // namespace
}  // namespace vorn::editor
