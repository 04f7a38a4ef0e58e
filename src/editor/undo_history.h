#pragma once
// The undo history: each change of the text as the lines it replaced and the
// lines it put in, with the cursor and the view before and after it. A copy of
// the text as last recorded finds each change by comparison, so the code that
// changes the text (keys, word wrap, blocks, the mouse) reports nothing.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "editor/text_lines.h"

namespace vorn::editor {

using console::Line;

// Where the cursor and the view stood, and the margin the text was wrapped at.
struct TextView {
  int16_t CurLine = 0;      // the cursor line
  int16_t CurCol = 0;       // the cursor column
  int16_t TopLine = 0;      // the first line shown
  int16_t LeftCol = 0;      // the first column shown
  int16_t RightMargin = 0;  // the word-wrap margin, 0 without word wrap
  bool operator==(const TextView&) const = default;
};

// One change: the lines from FirstLine on held Before and now hold After.
struct TextChange {
  int FirstLine = 1;         // the first line the change covers
  std::vector<Line> Before;  // those lines before the change
  std::vector<Line> After;   // the lines that stand there after it
  TextView ViewBefore;       // where undo puts the cursor and the view
  TextView ViewAfter;        // where redo puts them
};

// What made the text's latest change, which decides whether it joins the one before.
enum class ChangeCause {
  TypedCharacter,  // a typed character: a run typed on one line is one change
  MouseHeld,       // the left button held (the margin icon's drag): one press makes one change
  OtherKey,        // any other key: a change of its own, and it ends a run
  NoKey,           // no key, no button (a block delete, a paste, a set-up's reflow): a change of its own
};

class UndoHistory {
 public:
  static constexpr size_t kMaxBytes = size_t{4} << 20;

  // Starts over on `text`: nothing to undo or redo.
  void Forget(const TextLines& text, const TextView& view);
  // Compares the text with the copy recorded last and keeps what changed as a
  // change (or as part of the typed run before it); a new change drops the
  // changes that could have been redone. A text of another capacity starts
  // the history over. True when a change was kept.
  bool Record(const TextLines& text, const TextView& view, ChangeCause cause);
  // Drops the oldest changes until the history holds at most `bytes`; when
  // only changes to redo are left, they all go.
  void KeepWithin(size_t bytes);
  // Puts back the text as it was before the latest change not undone; the
  // text must be as last recorded. Null, and the text untouched, when there is nothing to undo.
  const TextChange* Undo(TextLines& text);
  // Makes the latest undone change again; null when there is none.
  const TextChange* Redo(TextLines& text);

  size_t UndoCount() const { return done_; }
  size_t RedoCount() const { return changes_.size() - done_; }
  // Memory the changes hold.
  size_t Bytes() const { return bytes_; }

 private:
  // The lines that differ from the recorded copy: `lines` of the copy from
  // index `first` (0-based) were replaced by `newLines` lines of the text.
  struct Span {
    size_t first = 0;
    size_t lines = 0;
    size_t newLines = 0;
  };
  bool findChange(const TextLines& text, Span& span) const;
  // The last change, widened by a span of the same run.
  TextChange joined(const TextChange& last, const Span& span, const TextLines& text) const;
  // Replaces `count` lines of the recorded copy and of the text from `first` (1-based) by `lines`.
  void replaceLines(TextLines& text, int first, size_t count, const std::vector<Line>& lines);
  // Replaces `count` lines of the recorded copy from index `first` (0-based) by `lines`.
  void spliceRecorded(size_t first, size_t count, const std::vector<Line>& lines);
  void dropRedoTail();
  static size_t bytesOf(const TextChange& change);

  std::vector<Line> recorded_;      // the text as last recorded, all lines of the capacity
  size_t recordedUsed_ = 0;         // lines of recorded_ in use: up to its last non-empty one
  TextView recordedView_;           // the cursor and view as last recorded
  std::deque<TextChange> changes_;  // oldest first
  size_t done_ = 0;                 // changes_[0 .. done_) can be undone, the rest redone
  size_t bytes_ = 0;                // what changes_ holds, by bytesOf
  // The run the last change belongs to, which the next change of the same cause may join.
  enum class Run { None, Typed, Mouse };
  Run run_ = Run::None;
  int16_t runLine_ = 0;  // the line a typed run is typed on
};

}  // namespace vorn::editor
