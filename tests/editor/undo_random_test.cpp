// Undo and redo under long seeded sequences of random keys and mouse drags, fed
// as the shell feeds them (each key read by one pass, which runs the block
// pre-processing on it, and handled by the next): editing keys, block marking
// with delete and capture, pastes, word wrap and the margin icon. After any
// prefix, undoing everything gives back the start, each undo lands on the
// text, cursor and view that an earlier key found, in order, and redoing
// everything gives back the end of the prefix.

#include <string>
#include <vector>

#include "block_fixture.h"
#include "random_keys.h"

namespace vorn::editor {
namespace {

constexpr uint8_t kScanF2 = 60;  // a key the engine leaves alone: it only captures a marked block
const Stroke kCtrlZ{26, 44, false};
const Stroke kCtrlR{18, 19, false};
const Stroke kCtrlP{16, 25, false};

enum class Action {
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
  MarkAndDelete,
  MarkAndCapture,
  MarkAndCancel,
  Paste,
  MarginDrag,
  UndoRedo,
};

struct WeightedAction {
  Action action;
  int weight;
};

constexpr WeightedAction kMix[] = {
    {Action::Letter, 40},       {Action::Blank, 10},        {Action::Literal, 2},
    {Action::Backspace, 8},     {Action::Enter, 5},         {Action::Tab, 4},
    {Action::ShiftTab, 3},      {Action::Del, 8},           {Action::CtrlY, 2},
    {Action::CtrlN, 2},         {Action::Ins, 1},           {Action::Move, 12},
    {Action::Jump, 3},          {Action::MarkAndDelete, 3}, {Action::MarkAndCapture, 2},
    {Action::MarkAndCancel, 1}, {Action::Paste, 3},         {Action::MarginDrag, 1},
    {Action::UndoRedo, 2},
};

const RandomRun kRuns[] = {
    {"no word wrap", 31, 0, 30, 1500}, {"no word wrap, nearly full array", 32, 0, 12, 1000},
    {"margin 10", 41, 10, 30, 1500},   {"margin 10, nearly full array", 42, 10, 8, 1000},
    {"margin 30", 43, 30, 30, 1500},
};

// The text with the cursor and the view, as a key found them.
struct Snapshot {
  std::vector<std::string> lines;
  TextView view;
  bool operator==(const Snapshot&) const = default;
};

class RandomUndo : public BlockFixture {
 protected:
  void SetUp() override {
    BlockFixture::SetUp();
    int present = 0;
    console::MouseReset(present);
  }

  Snapshot snapshot() const {
    Snapshot s;
    s.lines = allLines();
    s.view = {state.CurLine, state.CurCol, state.TopLine, state.LeftCol, state.RightMargin};
    return s;
  }

  // Types a key and handles it; what it left is one more state a change may start from.
  void hit(const Stroke& k) {
    stroke(k);
    settle();
    seen.push_back(snapshot());
  }
  void mousePass() {
    call("", 3);
    while (!key.empty()) call(key, 3);  // the pseudo key or the paged key it gave
    seen.push_back(snapshot());
  }

  void act(Action chosen, RandomChoices& random, int capacity) {
    switch (chosen) {
      case Action::Letter:
        hit(Char(static_cast<char>('a' + random.below(26))));
        break;
      case Action::Blank:
        hit(Char(' '));
        break;
      case Action::Literal:
        hit(kCtrlP);
        hit({static_cast<uint8_t>(1 + random.below(255)), 0, false});
        break;
      case Action::Backspace:
        hit({8, 14, false});
        break;
      case Action::Enter:
        hit({13, 28, false});
        break;
      case Action::Tab:
        hit({9, 15, false});
        break;
      case Action::ShiftTab:
        hit(Plain(pc::kScanTab));
        break;
      case Action::Del:
        hit(kDelKey);
        break;
      case Action::CtrlY:
        hit(kCtrlYKey);
        break;
      case Action::CtrlN:
        hit({14, 49, false});
        break;
      case Action::Ins:
        hit(Plain(pc::kScanIns));
        break;
      case Action::Move:
        hit(Plain(RandomMoveScan(random)));
        break;
      case Action::Jump:
        at(1 + random.below(capacity), 1 + random.below(kMaxTypedLength));
        seen.push_back(snapshot());
        break;
      case Action::MarkAndDelete:
      case Action::MarkAndCapture:
      case Action::MarkAndCancel: {
        const int moves = 1 + random.below(4);
        for (int i = 0; i < moves; ++i) hit(ShiftMove(RandomMoveScan(random)));
        hit(chosen == Action::MarkAndDelete    ? kDelKey
            : chosen == Action::MarkAndCapture ? Plain(kScanF2)
                                               : kEscapeKey);
        break;
      }
      case Action::Paste:
        hit(kShiftIns);
        break;
      case Action::MarginDrag: {
        const int icon = state.WinLeft - state.LeftCol + state.RightMargin;
        if (state.RightMargin == 0 || icon < state.WinLeft || icon >= state.WinLeft + state.WinCols) break;
        const int row = state.WinTop - 1;
        headless.mousePress(0, row, icon);
        mousePass();
        const int steps = 1 + random.below(3);
        for (int i = 0; i < steps; ++i) {
          headless.mouseMove(row, state.WinLeft + random.below(state.WinCols));
          mousePass();
        }
        headless.mouseRelease(0, row, state.WinLeft);
        mousePass();
        break;
      }
      case Action::UndoRedo:
        hit(kCtrlZ);
        hit(kCtrlR);
        break;
    }
  }

  // Presses `k` once; true when it did something (no beep).
  bool pressUnlessNothingLeft(const Stroke& k) {
    const int bells = headless.bells;
    stroke(k);
    settle();
    return headless.bells == bells;
  }

  void expectWindowShowsText() {
    for (int row = 1; row <= state.WinRows; ++row) {
      ASSERT_EQ(shownRow(row), expectedRow(state.TopLine + row - 1)) << "window row " << row;
    }
  }

  // Undoes everything, then redoes everything, against what the keys found.
  void undoAllThenRedoAll() {
    size_t at = seen.size() - 1;
    int undone = 0;
    while (pressUnlessNothingLeft(kCtrlZ)) {
      ++undone;
      const Snapshot now = snapshot();
      // The state just before the change: the latest earlier one that matches.
      size_t match = at;
      while (match > 0 && !(seen[match - 1] == now)) --match;
      ASSERT_GT(match, 0u) << "undo " << undone << " lands on no earlier state";
      at = match - 1;
      ASSERT_EQ(state.LineCount, LastNonEmptyOf(now.lines)) << "undo " << undone;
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
    totalUndone += undone;
  }

  std::vector<Snapshot> seen;  // what each key found, in order
  int totalUndone = 0;
};

TEST_F(RandomUndo, UndoingEverythingGivesBackTheStartAndRedoingGivesBackTheEnd) {
  for (const RandomRun& run : kRuns) {
    SCOPED_TRACE(run.name);
    RandomChoices random(run.seed);
    open(NumberedLines(run.capacity / 2),
         {.capacity = run.capacity, .margin = run.margin, .rows = 5, .cols = 40});
    console::MouseRange(state.WinTop - 1, state.WinLeft - 1, state.WinTop + state.WinRows,
                        state.WinLeft + state.WinCols);
    insert();

    seen = {snapshot()};
    totalUndone = 0;
    int nextCheck = 50 + random.below(300);
    RunSteps(random, run.steps, [&](int step) {
      act(random.pick(kMix).action, random, run.capacity);
      if (step == nextCheck || step == run.steps - 1) {
        SCOPED_TRACE("after step " + std::to_string(step));
        undoAllThenRedoAll();
        if (HasFatalFailure()) return;
        // Redo leaves the cursor where the last change left it; the keys go on from there.
        seen.push_back(snapshot());
        nextCheck = step + 50 + random.below(300);
      }
    });
    if (HasFatalFailure()) return;
    EXPECT_GT(totalUndone, run.steps / 4) << "the keys made changes to undo";
  }
}

}  // namespace
}  // namespace vorn::editor
