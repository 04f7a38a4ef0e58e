#pragma once
// The commands that ask on the status row, driven as the shell drives them:
// the command key is read by one pass and handled by the next, whose
// questions take the keys typed after it. What the status row showed while
// a question waited is kept.

#include <string>
#include <string_view>
#include <vector>

#include "block_fixture.h"
#include "pc/cp437.h"

namespace vorn::editor {

inline constexpr char kCtrlE = 5;
inline constexpr char kCtrlF = 6;
inline constexpr char kCtrlG = 7;
inline constexpr char kCtrlK = 11;
inline constexpr char kCtrlL = 12;
inline constexpr char kCtrlZ = 26;
inline constexpr char kCtrlR = 18;
inline const Stroke kEnterKey{13, pc::kScanEnter, false};

// The strokes of typed text, Enter after it: one answer to a question.
inline std::vector<Stroke> Answer(const std::string& text) {
  std::vector<Stroke> keys;
  for (char c : text) keys.push_back(Char(c));
  keys.push_back(kEnterKey);
  return keys;
}

inline std::vector<Stroke> operator+(std::vector<Stroke> a, const std::vector<Stroke>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FindFixture : public BlockFixture {
 protected:
  void SetUp() override {
    BlockFixture::SetUp();
    headless.onPoll = [this] {
      const std::string row = statusRow();
      if (questions.empty() || questions.back() != row) questions.push_back(row);
    };
  }

  // The control key typed, read and handled; `answers` are typed after it.
  void command(char code, const std::vector<Stroke>& answers = {}) {
    questions.clear();
    headless.key(static_cast<uint8_t>(code), 0);
    for (const Stroke& s : answers) headless.key(s.ch, s.scan, {.shift = s.shift});
    call(key, 3);
    settle();
  }
  // The control key typed, read and handled, then `typed` as the answers:
  // characters, those CP437 lacks as keys of their own; \r is Enter.
  void commandTyping(char code, std::u32string_view typed) {
    questions.clear();
    headless.key(static_cast<uint8_t>(code), 0);
    for (const char32_t c : typed) {
      if (c == U'\r') {
        headless.key(13, pc::kScanEnter);
      } else if (pc::HasByte(c)) {
        const uint8_t ch = pc::ByteOfCharacter(c);
        headless.key(ch, pc::ScanCodeOf(ch));
      } else {
        headless.character(c);
      }
    }
    call(key, 3);
    settle();
  }
  // Ctrl-F with the search text typed over the one offered.
  void find(const std::string& wanted) { command(kCtrlF, Answer(wanted)); }

  std::string statusRow() const { return headless.machine.video.text(headless.machine.video.rows); }
  // The last row as the questions and notes left it: its text up to the last non-blank.
  std::string note() const { return trimmed(statusRow()); }
  // A question as the status row first showed it, found by how it starts; "" when none did.
  std::string asked(const std::string& start) const {
    return trimmed(lookOf(start, questions.begin(), questions.end()));
  }
  // The same question as the status row showed it last, just before it was answered.
  std::string answered(const std::string& start) const {
    return trimmed(lookOf(start, questions.rbegin(), questions.rend()));
  }
  // Shows the shell's status line on the last row, as the engine's questions find it.
  void drawStatusLine() {
    std::string line = "ESC=Exit F1=Hlp  the status line";
    line.resize(80, ' ');
    console::PrintAt(line, headless.machine.video.rows, 1, 0x8F);
  }

  std::vector<std::string> questions;  // each new look of the status row while the program polled

 private:
  template <typename It>
  static std::string lookOf(const std::string& start, It first, It last) {
    for (It row = first; row != last; ++row) {
      if (row->starts_with(start)) return *row;
    }
    return "";
  }
  static std::string trimmed(const std::string& row) { return row.substr(0, row.find_last_not_of(' ') + 1); }
};

}  // namespace vorn::editor
