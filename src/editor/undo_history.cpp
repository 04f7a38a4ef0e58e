// The undo history: finding a change by comparing the text with its recorded
// copy, joining typed runs, the memory bound, and undo and redo.

#include "editor/undo_history.h"

#include <algorithm>

namespace vorn::editor {

namespace {

// Lines of the text in use: up to the last non-empty one.
size_t usedLines(const std::vector<Line>& lines) {
  size_t used = lines.size();
  while (used > 0 && lines[used - 1].empty()) --used;
  return used;
}

// Lines of the text in use, where every line after `last` (1-based) is empty.
size_t usedLines(const TextLines& text, int last) {
  int used = last;
  while (used > 0 && text[used].empty()) --used;
  return static_cast<size_t>(used);
}

// Line `index` (0-based) of the text.
const Line& lineAt(const TextLines& text, size_t index) { return text[static_cast<int>(index) + 1]; }

}  // namespace

void UndoHistory::Forget(const TextLines& text, const TextView& view) {
  recorded_.assign(text.element(1), text.element(1) + text.capacity());
  recordedUsed_ = usedLines(recorded_);
  text.untouch();
  recordedView_ = view;
  changes_.clear();
  done_ = 0;
  bytes_ = 0;
  run_ = Run::None;
}

bool UndoHistory::Record(const TextLines& text, const TextView& view, ChangeCause cause) {
  if (recorded_.size() != static_cast<size_t>(text.capacity())) {
    Forget(text, view);
    return false;
  }
  // A run ends at a cause of another kind; a pass without key or button ends only the mouse's.
  const Run runOfCause = cause == ChangeCause::TypedCharacter ? Run::Typed
                         : cause == ChangeCause::MouseHeld    ? Run::Mouse
                                                              : Run::None;
  if (runOfCause != run_ && !(cause == ChangeCause::NoKey && run_ == Run::Typed)) run_ = Run::None;
  Span span;
  const bool changed = findChange(text, span);
  text.untouch();  // what follows makes the copy the text again
  if (!changed) {
    recordedView_ = view;
    return false;
  }
  dropRedoTail();
  const bool joinsRun = run_ != Run::None && run_ == runOfCause && done_ > 0 &&
                        (run_ == Run::Mouse || recordedView_.CurLine == runLine_);
  if (joinsRun) {
    bytes_ -= bytesOf(changes_.back());
    changes_.back() = joined(changes_.back(), span, text);
  } else {
    TextChange change;
    change.FirstLine = static_cast<int>(span.first) + 1;
    const auto from = recorded_.begin() + static_cast<std::ptrdiff_t>(span.first);
    change.Before.assign(from, from + static_cast<std::ptrdiff_t>(span.lines));
    change.ViewBefore = recordedView_;
    changes_.push_back(std::move(change));
    ++done_;
    runLine_ = recordedView_.CurLine;
  }
  TextChange& last = changes_.back();
  last.ViewAfter = view;
  std::vector<Line> now;
  for (size_t i = 0; i < span.newLines; ++i) now.push_back(lineAt(text, span.first + i));
  if (!joinsRun) last.After = now;
  bytes_ += bytesOf(last);
  run_ = runOfCause;

  spliceRecorded(span.first, span.lines, now);
  recordedView_ = view;
  return true;
}

void UndoHistory::KeepWithin(size_t bytes) {
  while (bytes_ > bytes && done_ > 0) {
    bytes_ -= bytesOf(changes_.front());
    changes_.pop_front();
    --done_;
  }
  // The changes to redo build on one another, so none can go without the ones after it.
  if (bytes_ > bytes) dropRedoTail();
  if (done_ == 0) run_ = Run::None;
}

const TextChange* UndoHistory::Undo(TextLines& text) {
  if (done_ == 0) return nullptr;
  --done_;
  const TextChange& change = changes_[done_];
  replaceLines(text, change.FirstLine, change.After.size(), change.Before);
  recordedView_ = change.ViewBefore;
  run_ = Run::None;
  return &change;
}

const TextChange* UndoHistory::Redo(TextLines& text) {
  if (done_ == changes_.size()) return nullptr;
  const TextChange& change = changes_[done_];
  ++done_;
  replaceLines(text, change.FirstLine, change.Before.size(), change.After);
  recordedView_ = change.ViewAfter;
  run_ = Run::None;
  return &change;
}

// Only the lines the text handed out for writing since the copy was made can
// differ from it; the others are compared by their place alone.
bool UndoHistory::findChange(const TextLines& text, Span& span) const {
  if (text.firstTouched() > text.lastTouched()) return false;
  const size_t firstTouched = static_cast<size_t>(text.firstTouched() - 1);
  const size_t lastTouched = static_cast<size_t>(text.lastTouched() - 1);
  const size_t oldUsed = recordedUsed_;
  // The lines after the touched ones are the copy's: the text's last line in use
  // is the copy's when it lies there, else it is among the touched ones.
  const size_t newUsed = oldUsed > lastTouched + 1 ? oldUsed : usedLines(text, text.lastTouched());
  const size_t common = std::min(oldUsed, newUsed);
  size_t prefix = std::min(firstTouched, common);
  while (prefix < common && prefix <= lastTouched && recorded_[prefix] == lineAt(text, prefix)) ++prefix;
  if (prefix > lastTouched) prefix = std::max(prefix, common);
  if (prefix == common && oldUsed == newUsed) return false;
  // Lines that moved up or down as a whole match from the end of the lines in use;
  // with as many lines in use as before, those after the touched ones match in place.
  size_t suffix = oldUsed == newUsed && oldUsed > lastTouched + 1 ? oldUsed - 1 - lastTouched : 0;
  suffix = std::min(suffix, common - prefix);
  while (suffix < common - prefix && recorded_[oldUsed - 1 - suffix] == lineAt(text, newUsed - 1 - suffix))
    ++suffix;
  span = {prefix, oldUsed - prefix - suffix, newUsed - prefix - suffix};
  return true;
}

TextChange UndoHistory::joined(const TextChange& last, const Span& span, const TextLines& text) const {
  // Both in the coordinates of the recorded copy, which the last change made.
  const size_t lastFirst = static_cast<size_t>(last.FirstLine - 1);
  const size_t lastEnd = lastFirst + last.After.size();
  const size_t first = std::min(lastFirst, span.first);
  const size_t end = std::max(lastEnd, span.first + span.lines);

  TextChange result;
  result.FirstLine = static_cast<int>(first) + 1;
  result.ViewBefore = last.ViewBefore;
  for (size_t i = first; i < lastFirst; ++i) result.Before.push_back(recorded_[i]);
  result.Before.insert(result.Before.end(), last.Before.begin(), last.Before.end());
  for (size_t i = lastEnd; i < end; ++i) result.Before.push_back(recorded_[i]);
  const size_t newEnd = end - span.lines + span.newLines;
  for (size_t i = first; i < newEnd; ++i) result.After.push_back(lineAt(text, i));
  return result;
}

void UndoHistory::replaceLines(TextLines& text, int first, size_t count, const std::vector<Line>& lines) {
  const size_t at = static_cast<size_t>(first - 1);
  const size_t usedBefore = recordedUsed_;
  spliceRecorded(at, count, lines);
  const size_t end = std::max(usedBefore, recordedUsed_);
  for (size_t i = at; i < end; ++i) text[static_cast<int>(i) + 1] = recorded_[i];
}

// The lines past the copy's last line in use are empty, so only the lines up
// to it move; the capacity is kept, and lines pushed past it are dropped.
void UndoHistory::spliceRecorded(size_t first, size_t count, const std::vector<Line>& lines) {
  const size_t capacity = recorded_.size();
  auto at = [this](size_t i) { return recorded_.begin() + static_cast<std::ptrdiff_t>(i); };
  const size_t end = std::max(recordedUsed_, first + count);
  const size_t put = std::min(lines.size(), capacity - first);
  const size_t tailFrom = first + count;
  const size_t tailTo = first + put;
  const size_t tailLength = std::min(end - tailFrom, capacity - tailTo);
  if (tailTo > tailFrom) {
    std::move_backward(at(tailFrom), at(tailFrom + tailLength), at(tailTo + tailLength));
  } else if (tailTo < tailFrom) {
    std::move(at(tailFrom), at(tailFrom + tailLength), at(tailTo));
    for (size_t i = tailTo + tailLength; i < end; ++i) recorded_[i].clear();
  }
  std::copy(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(put), at(first));
  recordedUsed_ = tailTo + tailLength;
  while (recordedUsed_ > 0 && recorded_[recordedUsed_ - 1].empty()) --recordedUsed_;
}

void UndoHistory::dropRedoTail() {
  while (changes_.size() > done_) {
    bytes_ -= bytesOf(changes_.back());
    changes_.pop_back();
  }
}

size_t UndoHistory::bytesOf(const TextChange& change) {
  size_t bytes = sizeof(TextChange);
  for (const auto* lines : {&change.Before, &change.After}) {
    for (const Line& line : *lines) bytes += sizeof(Line) + line.size() * sizeof(char32_t);
  }
  return bytes;
}

}  // namespace vorn::editor
