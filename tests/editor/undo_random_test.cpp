// Undo and redo under long seeded sequences of random editing and cursor keys:
// after any prefix, undoing everything gives back the start, each undo lands on
// the text, cursor and view that some earlier key saw, in order, and redoing
// everything gives back the end of the prefix.

#include <random>
#include <string>
#include <vector>

#include "editing_fixture.h"

namespace vorn::editor {
namespace {

constexpr int kMaxTypedLength = 256;
const std::string kCtrlZ = "\x1A";
const std::string kCtrlR = "\x12";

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
  Jump,
  UndoRedo,
};

struct WeightedKey {
  KeyKind kind;
  int weight;
};

constexpr WeightedKey kKeyMix[] = {
    {KeyKind::Letter, 40}, {KeyKind::Blank, 10},   {KeyKind::Literal, 2},  {KeyKind::Backspace, 8},
    {KeyKind::Enter, 5},   {KeyKind::Tab, 4},      {KeyKind::ShiftTab, 3}, {KeyKind::Del, 8},
    {KeyKind::CtrlY, 2},   {KeyKind::CtrlN, 2},    {KeyKind::Ins, 1},      {KeyKind::Move, 12},
    {KeyKind::Jump, 3},    {KeyKind::UndoRedo, 2},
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
    {"no word wrap", 31, 0, 30, 2000}, {"no word wrap, nearly full array", 32, 0, 12, 1500},
    {"margin 10", 41, 10, 30, 2000},   {"margin 10, nearly full array", 42, 10, 8, 1500},
    {"margin 60", 43, 60, 30, 1500},
};

// The text with the cursor and the view, as a key found them.
struct Snapshot {
  std::vector<std::string> lines;
  TextView view;
  bool operator==(const Snapshot&) const = default;
};

class RandomUndo : public EditingFixture {
 protected:
  Snapshot snapshot() const {
    Snapshot s;
    for (int i = 1; i <= text.capacity(); ++i) s.lines.push_back(text[i]);
    s.view = {state.CurLine, state.CurCol, state.TopLine, state.LeftCol};
    return s;
  }

  void pressRandomKey(KeyKind kind, std::mt19937& random, int capacity) {
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    switch (kind) {
      case KeyKind::Letter:
        press(std::string(1, static_cast<char>('a' + below(26))));
        break;
      case KeyKind::Blank:
        press(" ");
        break;
      case KeyKind::Literal:
        press(std::string(1, kCtrlP));
        press(std::string(1, static_cast<char>(below(256))));
        break;
      case KeyKind::Backspace:
        press(kBackspace);
        break;
      case KeyKind::Enter:
        press(kEnter);
        break;
      case KeyKind::Tab:
        press(kTab);
        break;
      case KeyKind::ShiftTab:
        press(kShiftTab);
        break;
      case KeyKind::Del:
        press(kDel);
        break;
      case KeyKind::CtrlY:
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
        at(1 + below(capacity), 1 + below(kMaxTypedLength));
        break;
      case KeyKind::UndoRedo:
        press(kCtrlZ);
        press(kCtrlR);
        break;
    }
  }

  // Presses `k` once; true when it did something (no beep).
  bool pressUnlessNothingLeft(const std::string& k) {
    const int bells = headless.bells;
    press(k);
    return headless.bells == bells;
  }

  void expectWindowShowsText() {
    for (int row = 1; row <= state.WinRows; ++row) {
      const std::string& line = text[state.TopLine + row - 1];
      std::string want = line.size() >= static_cast<size_t>(state.LeftCol)
                             ? line.substr(static_cast<size_t>(state.LeftCol - 1))
                             : "";
      want.resize(static_cast<size_t>(state.WinCols), ' ');
      ASSERT_EQ(shownRow(row), want) << "window row " << row;
    }
  }

  // Undoes everything, then redoes everything. `seen` holds what each key of
  // the prefix found, and at its end what the prefix left.
  void undoAllThenRedoAll(const std::vector<Snapshot>& seen) {
    size_t at = seen.size() - 1;
    int undone = 0;
    while (pressUnlessNothingLeft(kCtrlZ)) {
      ++undone;
      const Snapshot now = snapshot();
      // The state just before the key of the change: the latest earlier one that matches.
      size_t match = at;
      while (match > 0 && !(seen[match - 1] == now)) --match;
      ASSERT_GT(match, 0u) << "undo " << undone << " lands on no earlier state";
      at = match - 1;
      ASSERT_EQ(state.LineCount, static_cast<int>(lastUsed(now.lines))) << "undo " << undone;
      expectWindowShowsText();
    }
    ASSERT_EQ(snapshot().lines, seen.front().lines) << "after " << undone << " undos";
    int redone = 0;
    while (pressUnlessNothingLeft(kCtrlR)) {
      ++redone;
      const Snapshot now = snapshot();
      size_t match = at;
      while (match + 1 < seen.size() && !(seen[match + 1] == now)) ++match;
      ASSERT_LT(match + 1, seen.size()) << "redo " << redone << " lands on no later state";
      at = match + 1;
      expectWindowShowsText();
    }
    ASSERT_EQ(redone, undone);
    ASSERT_EQ(snapshot().lines, seen.back().lines);
  }

  static size_t lastUsed(const std::vector<std::string>& lines) {
    size_t last = lines.size();
    while (last > 0 && lines[last - 1].empty()) --last;
    return last;
  }
};

TEST_F(RandomUndo, UndoingEverythingGivesBackTheStartAndRedoingGivesBackTheEnd) {
  for (const RandomRun& run : kRuns) {
    SCOPED_TRACE(run.name);
    std::mt19937 random(run.seed);
    int totalWeight = 0;
    for (const WeightedKey& k : kKeyMix) totalWeight += k.weight;

    std::vector<std::string> start;
    for (int i = 1; i <= run.capacity / 2; ++i)
      start.push_back("L" + std::to_string(i) + " marker words here");
    open(start, {.capacity = run.capacity, .margin = run.margin, .rows = 5, .cols = 40});
    insert();

    std::vector<Snapshot> seen{snapshot()};
    int nextCheck = 50 + static_cast<int>(random() % 300);
    for (int step = 0; step < run.steps; ++step) {
      int pick = static_cast<int>(random() % static_cast<uint32_t>(totalWeight));
      KeyKind kind = kKeyMix[0].kind;
      for (const WeightedKey& k : kKeyMix) {
        if (pick < k.weight) {
          kind = k.kind;
          break;
        }
        pick -= k.weight;
      }
      pressRandomKey(kind, random, run.capacity);
      seen.push_back(snapshot());
      if (step == nextCheck || step == run.steps - 1) {
        SCOPED_TRACE("after step " + std::to_string(step));
        undoAllThenRedoAll(seen);
        if (HasFatalFailure()) return;
        // Redo leaves the cursor where the last change left it; the keys go on from there.
        seen.push_back(snapshot());
        nextCheck = step + 50 + static_cast<int>(random() % 300);
      }
    }
  }
}

}  // namespace
}  // namespace vorn::editor
