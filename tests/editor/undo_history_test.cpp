// The undo history on its own: which lines a change keeps, how typed runs
// join, the memory bound, and undo and redo of the lines.

#include "editor/undo_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "console/line_arrays.h"

namespace vorn::editor {
namespace {

using Lines = std::vector<std::string>;

// Every text in the table must fit in this many lines. The last span case fills all 12: one line
// to start with and 11 added.
constexpr int kCapacity = 12;

// Line numbers start at 1, so lines[0] goes to text[1]. Lines past the end of the list keep what a
// new TextLines holds, and the list must not be longer than the capacity.
TextLines TextOf(const Lines& lines, int capacity = kCapacity) {
  TextLines text(capacity);
  for (size_t i = 0; i < lines.size(); ++i) text[static_cast<int>(i) + 1] = lines[i];
  return text;
}

Lines LinesOf(const TextLines& text) {
  int last = text.capacity();
  while (last > 0 && text[last].empty()) --last;
  Lines lines;
  for (int i = 1; i <= last; ++i) lines.push_back(text[i].cp437());
  return lines;
}

// The casts are needed because brace initialization refuses to narrow an int to int16_t. Only the
// cursor differs between two of these views.
TextView ViewAt(int line, int col) { return {static_cast<int16_t>(line), static_cast<int16_t>(col), 1, 1}; }

struct SpanCase {
  const char* name;
  Lines before, after;
  int firstLine;
  Lines removed, added;  // what the change keeps
};

// clang-format off
const SpanCase kSpanCases[] = {
    {"one line changed", {"a", "b", "c"}, {"a", "B", "c"}, 2, {"b"}, {"B"}},
    {"a line put in: the lines below only moved", {"a", "b", "c"}, {"a", "x", "b", "c"}, 2, {}, {"x"}},
    {"an empty line put in", {"a", "", "b"}, {"a", "", "", "b"}, 3, {}, {""}},
    {"the last line taken out", {"a", "b", "c"}, {"a", "b"}, 3, {"c"}, {}},
    {"the first line taken out", {"a", "b", "c"}, {"b", "c"}, 1, {"a"}, {}},
    {"one of equal lines taken out", {"a", "a", "a"}, {"a", "a"}, 3, {"a"}, {}},
    {"a line split in two", {"ab", "c"}, {"a", "b", "c"}, 1, {"ab"}, {"a", "b"}},
    {"lines far apart: all between them", {"a", "b", "c", "d"}, {"A", "b", "c", "D"}, 1, {"a", "b", "c", "d"}, {"A", "b", "c", "D"}},
    {"the whole text emptied", {"a", "b"}, {}, 1, {"a", "b"}, {}},
    {"text on an empty array", {}, {"", "", "x"}, 1, {}, {"", "", "x"}},
    {"the array filled to its last line", {"a"}, Lines(kCapacity, "a"), 2, {}, Lines(kCapacity - 1, "a")},
};
// clang-format on

TEST(UndoHistory, AChangeKeepsOnlyTheLinesThatChanged) {
  for (const SpanCase& c : kSpanCases) {
    SCOPED_TRACE(c.name);
    UndoHistory history;
    TextLines text = TextOf(c.before);
    // Makes this text and view the starting point that the next Record compares with, and leaves
    // nothing to undo.
    history.Forget(text, ViewAt(1, 1));
    text = TextOf(c.after);
    ASSERT_TRUE(history.Record(text, ViewAt(2, 2), ChangeCause::OtherKey));

    const TextChange* change = history.Undo(text);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->FirstLine, c.firstLine);
    EXPECT_EQ(change->Before, c.removed);
    EXPECT_EQ(change->After, c.added);
    EXPECT_EQ(change->ViewBefore, ViewAt(1, 1));
    EXPECT_EQ(change->ViewAfter, ViewAt(2, 2));
    EXPECT_EQ(LinesOf(text), c.before);
    ASSERT_NE(history.Redo(text), nullptr);
    EXPECT_EQ(LinesOf(text), c.after);
    // Undo and redo keep the recorded copy in step: the text is no change of its own.
    EXPECT_FALSE(history.Record(text, ViewAt(2, 2), ChangeCause::OtherKey));
  }
}

// The change is looked for among the lines written since the last record:
// written in place, line by line as the editing keys write them, each case
// keeps the same lines as when the whole text is new.
TEST(UndoHistory, AChangeWrittenInPlaceIsFoundAmongTheLinesWritten) {
  for (const SpanCase& c : kSpanCases) {
    SCOPED_TRACE(c.name);
    UndoHistory history;
    TextLines text = TextOf(c.before);
    history.Forget(text, ViewAt(1, 1));
    const TextLines& reading = text;
    for (int i = 1; i <= kCapacity; ++i) {
      const std::string wanted =
          static_cast<size_t>(i) <= c.after.size() ? c.after[static_cast<size_t>(i - 1)] : "";
      if (reading[i] != Line(wanted)) text[i] = wanted;
    }
    ASSERT_TRUE(history.Record(text, ViewAt(2, 2), ChangeCause::OtherKey));
    const TextChange* change = history.Undo(text);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->FirstLine, c.firstLine);
    EXPECT_EQ(change->Before, c.removed);
    EXPECT_EQ(change->After, c.added);
    EXPECT_EQ(LinesOf(text), c.before);
  }
  // Lines read or written back unchanged are no change.
  UndoHistory history;
  TextLines text = TextOf({"a", "b", "c"});
  history.Forget(text, ViewAt(1, 1));
  text[2] = std::string("b");
  (void)text[3];
  EXPECT_FALSE(history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey));
}

// The history compares only the lines the text handed out for writing since
// it last looked: every way of writing must count as one.
TEST(UndoHistory, EveryWayOfWritingTheTextIsSeen) {
  struct Case {
    const char* name;
    std::function<void(TextLines&)> write;
    Lines after;
  };
  const Case cases[] = {
      {"a line by its number", [](TextLines& t) { t[2] = "B"; }, {"a", "B", "c", "d"}},
      {"lines through the line-array pointer",
       [](TextLines& t) { console::RotateLinesUp(t.element(2), 2); },
       {"a", "c", "d", "b"}},
      {"the text assigned whole",
       [](TextLines& t) {
         t = TextOf({"a", "b", "c", "D"});
       },
       {"a", "b", "c", "D"}},
      {"a copy put in its place", [](TextLines& t) { t = TextLines(TextOf({"x"})); }, {"x"}},
      {"a line written through a reference taken before another line",
       [](TextLines& t) {
         Line& kept = t[4];
         t[1] = "a";
         kept = "D";
       },
       {"a", "b", "c", "D"}},
      {"a line past the text", [](TextLines& t) { t[9] = "z"; }, {"a", "b", "c", "d", "", "", "", "", "z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UndoHistory history;
    TextLines text = TextOf({"a", "b", "c", "d"});
    history.Forget(text, ViewAt(1, 1));
    EXPECT_FALSE(history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey));
    c.write(text);
    ASSERT_TRUE(history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey));
    EXPECT_EQ(LinesOf(text), c.after);
    EXPECT_FALSE(history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey)) << "nothing written since";
    ASSERT_NE(history.Undo(text), nullptr);
    EXPECT_EQ(LinesOf(text), (Lines{"a", "b", "c", "d"}));
  }
}

// A long chain of line inserts, deletes and changes anywhere in the array,
// its last line included, written line by line as the editing keys write
// them: undo walks back through every text of the chain and redo forward
// again, and the recorded copy stays in step with the text all the way.
TEST(UndoHistory, AChainOfChangesUndoesAndRedoesThroughEveryText) {
  std::mt19937 random(7);
  auto below = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  Lines lines = {"a", "b", "c"};
  TextLines text = TextOf(lines);
  UndoHistory history;
  history.Forget(text, ViewAt(1, 1));
  std::vector<Lines> texts = {lines};
  int made = 0;
  for (int step = 0; step < 400; ++step) {
    const std::string fresh = "l" + std::to_string(step);
    switch (below(5)) {
      case 0:
      case 1:  // a line put in, where the array has room for it
        if (lines.size() < static_cast<size_t>(kCapacity))
          lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(below(lines.size() + 1)), fresh);
        break;
      case 2:  // a line taken out
        if (!lines.empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(below(lines.size())));
        break;
      case 3:  // a line changed, or an empty one put at the array's last line
        if (!lines.empty() && below(4) != 0) {
          lines[below(lines.size())] = fresh;
        } else {
          lines.resize(kCapacity);
          lines.back() = fresh;
        }
        break;
      default:  // lines at the end emptied
        lines.resize(below(lines.size() + 1));
        break;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    const TextLines& reading = text;
    for (int i = 1; i <= kCapacity; ++i) {
      const std::string wanted =
          static_cast<size_t>(i) <= lines.size() ? lines[static_cast<size_t>(i - 1)] : "";
      if (reading[i] != Line(wanted)) text[i] = wanted;
    }
    if (history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey)) {
      texts.push_back(lines);
      ++made;
    }
  }
  ASSERT_EQ(history.UndoCount(), static_cast<size_t>(made));
  for (size_t i = texts.size() - 1; i > 0; --i) {
    ASSERT_NE(history.Undo(text), nullptr);
    ASSERT_EQ(LinesOf(text), texts[i - 1]) << "undo to text " << i - 1;
    ASSERT_FALSE(history.Record(text, ViewAt(1, 1), ChangeCause::NoKey)) << "undo to text " << i - 1;
  }
  EXPECT_EQ(history.Undo(text), nullptr);
  for (size_t i = 1; i < texts.size(); ++i) {
    ASSERT_NE(history.Redo(text), nullptr);
    ASSERT_EQ(LinesOf(text), texts[i]) << "redo to text " << i;
    ASSERT_FALSE(history.Record(text, ViewAt(1, 1), ChangeCause::NoKey)) << "redo to text " << i;
  }
}

TEST(UndoHistory, NoChangeIsRecordedForTheSameText) {
  UndoHistory history;
  TextLines text = TextOf({"a", "b"});
  history.Forget(text, ViewAt(1, 1));
  EXPECT_FALSE(history.Record(text, ViewAt(2, 1), ChangeCause::OtherKey));
  EXPECT_EQ(history.UndoCount(), 0u);
  text[1] = "A";
  ASSERT_TRUE(history.Record(text, ViewAt(1, 2), ChangeCause::OtherKey));
  // The view before a change is the one recorded last, also when no text changed then.
  EXPECT_EQ(history.Undo(text)->ViewBefore, ViewAt(2, 1));
}

// Each step sets lines of the text (line number, contents) and records it with a cause and the cursor.
struct Step {
  // May be empty: the step then changes no text but still passes its cause to the history, which
  // can end a run.
  std::vector<std::pair<int, std::string>> set;
  ChangeCause cause;
  int cursorLine;
};

struct RunCase {
  const char* name;
  std::vector<Step> steps;
  // Counted after all the steps and before the first undo.
  size_t changes;
  Lines afterOneUndo;
};

const Lines kRunStart = {"one", "two", "three"};
constexpr ChangeCause kTyped = ChangeCause::TypedCharacter;
constexpr ChangeCause kMouse = ChangeCause::MouseHeld;

// clang-format off
const RunCase kRunCases[] = {
    {"characters typed on one line are one change", {{{{2, "tw"}}, kTyped, 2}, {{{2, "twx"}}, kTyped, 2}, {{{2, "twxy"}}, kTyped, 2}}, 1, kRunStart},
    {"a character that pushes words to the next lines joins the run", {{{{2, "twa"}}, kTyped, 2}, {{{2, "tw"}, {3, "a three"}}, kTyped, 2}, {{{2, "twb"}}, kTyped, 2}}, 1, kRunStart},
    {"a run widened upwards keeps the lines in between", {{{{3, "three!"}}, kTyped, 2}, {{{1, "one!"}}, kTyped, 2}}, 1, kRunStart},
    {"another key ends the run", {{{{2, "twx"}}, kTyped, 2}, {{}, ChangeCause::OtherKey, 2}, {{{2, "twxy"}}, kTyped, 2}}, 2, {"one", "twx", "three"}},
    {"a pass without a key does not", {{{{2, "twx"}}, kTyped, 2}, {{}, ChangeCause::NoKey, 2}, {{{2, "twxy"}}, kTyped, 2}}, 1, kRunStart},
    {"a change without a key is one of its own", {{{{2, "twx"}}, kTyped, 2}, {{{1, "ONE"}}, ChangeCause::NoKey, 2}, {{{2, "twxy"}}, kTyped, 2}}, 3, {"ONE", "twx", "three"}},
    {"the steps of one held press are one change", {{{{1, "on"}}, kMouse, 2}, {{}, kMouse, 2}, {{{1, "o"}, {2, "ntwo"}}, kMouse, 2}}, 1, kRunStart},
    {"a release between two presses parts them", {{{{1, "on"}}, kMouse, 2}, {{}, ChangeCause::NoKey, 2}, {{{1, "o"}}, kMouse, 2}}, 2, {"on", "two", "three"}},
    {"a held press does not join a typed run", {{{{2, "twx"}}, kTyped, 2}, {{{2, "twxy"}}, kMouse, 2}}, 2, {"one", "twx", "three"}},
    {"nor typing a held press", {{{{2, "twx"}}, kMouse, 2}, {{{2, "twxy"}}, kTyped, 2}}, 2, {"one", "twx", "three"}},
    {"typing on another line starts a new run", {{{{2, "twx"}}, kTyped, 3}, {{{3, "threex"}}, kTyped, 3}}, 2, {"one", "twx", "three"}},
};
// clang-format on

TEST(UndoHistory, TypedRuns) {
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.name);
    UndoHistory history;
    TextLines text = TextOf(kRunStart);
    history.Forget(text, ViewAt(2, 3));
    for (const Step& step : c.steps) {
      for (const auto& [line, contents] : step.set) text[line] = contents;
      // The result is not checked, since a step without new text records nothing.
      history.Record(text, ViewAt(step.cursorLine, 4), step.cause);
    }
    EXPECT_EQ(history.UndoCount(), c.changes);
    ASSERT_NE(history.Undo(text), nullptr);
    EXPECT_EQ(LinesOf(text), c.afterOneUndo);
    // Undoing the rest must lead back to the start however the steps were grouped.
    while (history.Undo(text) != nullptr) {
    }
    EXPECT_EQ(LinesOf(text), kRunStart);
  }
}

TEST(UndoHistory, TheBoundDropsTheOldestChangesFirst) {
  UndoHistory history;
  TextLines text = TextOf({"a", "b", "c", "d"});
  history.Forget(text, ViewAt(1, 1));
  text[1] = "A";
  history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey);
  // The three changes each replace one single-letter line with another, so they take the same
  // number of bytes and the bounds below can be given as multiples of this one.
  const size_t one = history.Bytes();
  text[2] = "B";
  history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey);
  text[3] = "C";
  history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey);
  ASSERT_EQ(history.Bytes(), 3 * one);

  history.KeepWithin(3 * one);
  EXPECT_EQ(history.UndoCount(), 3u);
  // One byte too few costs a whole change: 3 * one - 1 leaves room for two, and the change of "a"
  // to "A" goes.
  history.KeepWithin(3 * one - 1);
  EXPECT_EQ(history.UndoCount(), 2u);
  EXPECT_EQ(history.Bytes(), 2 * one);
  history.Undo(text);
  history.Undo(text);
  EXPECT_EQ(LinesOf(text), (Lines{"A", "b", "c", "d"}));
  EXPECT_EQ(history.Undo(text), nullptr);

  // Changes to redo count too; each builds on the one before, so they go together.
  history.KeepWithin(2 * one);
  EXPECT_EQ(history.RedoCount(), 2u);
  // There is room for one change, yet both go: "C" was recorded on a text that already had "B", so
  // it could not be redone without it.
  history.KeepWithin(one);
  EXPECT_EQ(history.RedoCount(), 0u);
  EXPECT_EQ(history.Bytes(), 0u);
  EXPECT_EQ(history.Redo(text), nullptr);
  EXPECT_EQ(LinesOf(text), (Lines{"A", "b", "c", "d"}));
}

TEST(UndoHistory, ANewChangeAfterUndoDropsTheRedoTail) {
  UndoHistory history;
  TextLines text = TextOf({"a"});
  history.Forget(text, ViewAt(1, 1));
  text[1] = "b";
  history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey);
  text[1] = "c";
  history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey);
  // Taken with both changes in place. The later change to "d" is as large as the dropped one to
  // "c", so the total must come out the same.
  const size_t two = history.Bytes();
  history.Undo(text);
  text[1] = "d";
  history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey);
  EXPECT_EQ(history.RedoCount(), 0u);
  EXPECT_EQ(history.Bytes(), two) << "the dropped change no longer counts";
  EXPECT_EQ(history.Redo(text), nullptr);
  // The new change started from "b", the text that the undo had left, and not from "c".
  history.Undo(text);
  EXPECT_EQ(LinesOf(text), Lines{"b"});
}

TEST(UndoHistory, ATextOfAnotherCapacityStartsOver) {
  UndoHistory history;
  TextLines text = TextOf({"a"});
  history.Forget(text, ViewAt(1, 1));
  text[1] = "b";
  history.Record(text, ViewAt(1, 1), ChangeCause::OtherKey);
  TextLines other = TextOf({"z"}, kCapacity + 1);
  // The capacity is 13 instead of 12, so the text is not compared line by line with the old one.
  // It becomes the new starting point, and the changes recorded for the old array are dropped.
  EXPECT_FALSE(history.Record(other, ViewAt(1, 1), ChangeCause::OtherKey));
  EXPECT_EQ(history.UndoCount(), 0u);
  other[1] = "y";
  EXPECT_TRUE(history.Record(other, ViewAt(1, 1), ChangeCause::OtherKey));
  // Goes back to "z", which shows that the refused Record still took in the new text.
  history.Undo(other);
  EXPECT_EQ(LinesOf(other), Lines{"z"});
}

}  // namespace
}  // namespace vorn::editor
