#pragma once
// An editing window driven as the shell drives it: each key is typed on the
// headless keyboard, read by one pass (which runs the block pre-processing on
// it) and handled by the next. Helpers read the highlight back from video memory.

#include <string>
#include <vector>

#include "editing_fixture.h"

namespace vorn::editor {

// A key as the keyboard gives it, with or without Shift.
struct Stroke {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool shift = false;
};

inline Stroke ShiftMove(uint8_t scan) { return {0, scan, true}; }
inline Stroke Plain(uint8_t scan) { return {0, scan, false}; }
inline Stroke Char(char c) {
  return {static_cast<uint8_t>(c), pc::ScanCodeOf(static_cast<uint8_t>(c)), false};
}
// A keypad key with Shift held: the digit or "." with the keypad's scan code.
inline Stroke ShiftKeypad(char c, uint8_t scan) { return {static_cast<uint8_t>(c), scan, true}; }

inline const Stroke kEscapeKey{27, pc::kScanEscape, false};
inline const Stroke kCtrlYKey{25, 21, false};
inline const Stroke kDelKey{0, pc::kScanDel, false};
inline const Stroke kShiftIns{0, pc::kScanIns, true};
inline const Stroke kF1Key{0, pc::kScanF1, false};

// The highlighted columns first..last of a line.
struct TaggedRun {
  int line, first, last;
  friend bool operator==(const TaggedRun&, const TaggedRun&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const TaggedRun& r) {
  return out << "line " << r.line << ": " << r.first << ".." << r.last;
}

class BlockFixture : public EditingFixture {
 protected:
  // A fresh engine on the lines, so that no marking or paste buffer carries over between cases.
  void open(const std::vector<std::string>& lines, WindowOptions options = {}) {
    engine = Engine{};
    EditingFixture::open(lines, options);
  }
  // Types the key and runs the pass that reads it; returns what the caller got.
  std::string stroke(const Stroke& s) {
    headless.key(s.ch, s.scan, {.shift = s.shift});
    call(key, 3);
    return key;
  }
  // Types the keys one after another; the last one is handled too.
  void strokes(const std::vector<Stroke>& keys) {
    for (const Stroke& s : keys) stroke(s);
    settle();
  }
  // Handles the key read last, reading nothing new.
  void settle() { call(key, 3); }

  // The screen cell showing text column `col` of line `line`.
  const pc::Cell& cellOf(int line, int col) const {
    return headless.machine.video.at(state.WinTop + line - state.TopLine,
                                     state.WinLeft + col - state.LeftCol);
  }
  // The text columns of a line that the window shows highlighted.
  std::vector<int> taggedColumns(int line) const {
    std::vector<int> cols;
    for (int col = state.LeftCol; col < state.LeftCol + state.WinCols; ++col) {
      if (cellOf(line, col).attr == kTaggedItemColor) cols.push_back(col);
    }
    return cols;
  }
  // The first and last highlighted column of every window row, one entry per highlighted line.
  std::vector<TaggedRun> taggedRuns() const {
    std::vector<TaggedRun> runs;
    for (int line = state.TopLine; line < state.TopLine + state.WinRows; ++line) {
      const std::vector<int> cols = taggedColumns(line);
      if (cols.empty()) continue;
      runs.push_back({line, cols.front(), cols.back()});
      // A run has no gaps.
      EXPECT_EQ(static_cast<int>(cols.size()), cols.back() - cols.front() + 1) << "line " << line;
    }
    return runs;
  }
  // The window's text cells all in the text colour.
  bool nothingTagged() const { return taggedRuns().empty(); }
  int lastShownCol() const { return state.LeftCol + state.WinCols - 1; }
};

inline std::ostream& operator<<(std::ostream& out, const std::vector<int>& cols) {
  for (int c : cols) out << c << ' ';
  return out;
}

}  // namespace vorn::editor
