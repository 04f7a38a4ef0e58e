#pragma once
// An engine window on the headless machine, opened the way the shell opens it,
// with helpers to place the cursor, press keys and read the text back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_state.h"
#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "editor/engine.h"
#include "pc/headless_platform.h"

namespace vorn::editor {

inline constexpr char kCtrlN = 14;
inline constexpr char kCtrlP = 16;
inline constexpr char kCtrlY = 25;
inline constexpr char kMark = 20;  // the paragraph mark
inline const std::string kBackspace = "\b";
inline const std::string kEnter = "\r";
inline const std::string kTab = "\t";
inline const std::string kIns = console::ExtendedKey(pc::kScanIns);
inline const std::string kDel = console::ExtendedKey(pc::kScanDel);
inline const std::string kShiftTab = console::ExtendedKey(pc::kScanTab);

struct WindowOptions {
  int capacity = 100;
  int margin = 0;
  int tabWidth = 4;
  int rows = 18;
  int cols = 72;
};

class EditingFixture : public ::testing::Test {
 protected:
  static constexpr int kTextColor = 0x8F;
  static constexpr int kTaggedItemColor = 0x4B;

  void SetUp() override { console::BindMachine(headless.machine); }

  // Opens a window on the lines (the rest of the array empty), as the shell does.
  void open(const std::vector<std::string>& lines, WindowOptions options = {}) {
    text = TextLines(options.capacity);
    for (size_t i = 0; i < lines.size(); ++i) text[static_cast<int>(i) + 1] = lines[i];
    state = EditState{};
    state.WinRows = static_cast<int16_t>(options.rows);
    state.WinCols = static_cast<int16_t>(options.cols);
    state.RightMargin = static_cast<int16_t>(options.margin);
    state.TabWidth = static_cast<int16_t>(options.tabWidth);
    state.TextColor = kTextColor;
    state.Framed = -1;
    state.CursorEndLine = 7;
    engine.colors.TaggedItem = kTaggedItemColor;
    console::LocateCursor(3, 5);
    call("", 1);
  }

  // Puts the cursor on a line and column between two calls, scrolls it into
  // view and draws the window again (a set-up call, as after a shell redraw).
  void at(int line, int col) {
    state.CurLine = static_cast<int16_t>(line);
    state.CurCol = static_cast<int16_t>(col);
    if (state.CurCol >= state.LeftCol + state.WinCols)
      state.LeftCol = static_cast<int16_t>(col - state.WinCols + 1);
    if (state.CurCol < state.LeftCol) state.LeftCol = static_cast<int16_t>(col);
    if (state.CurLine >= state.TopLine + state.WinRows)
      state.TopLine = static_cast<int16_t>(line - state.WinRows + 1);
    if (state.CurLine < state.TopLine) state.TopLine = static_cast<int16_t>(line);
    call("", 2);
  }

  // The typing mode lasts across windows; these set it with Ins where needed.
  void overwrite() {
    if (engine.typing.Mode == -1) press(kIns);
  }
  void insert() {
    if (engine.typing.Mode != -1) press(kIns);
  }

  // One action-3 call handling the key string.
  void press(const std::string& keyString) { call(keyString, 3); }

  void type(const std::string& chars) {
    for (char c : chars) press(std::string(1, c));
  }

  void call(const std::string& keyString, int actionCode) {
    key = keyString;
    action = actionCode;
    engine.EditText(text, key, action, state);
  }

  // Lines 1 .. the last non-empty one.
  std::vector<std::string> lines() const {
    int last = text.capacity();
    while (last > 0 && text[last].empty()) --last;
    std::vector<std::string> result;
    for (int i = 1; i <= last; ++i) result.push_back(text[i].cp437());
    return result;
  }

  // Every line of the array, the empty ones too.
  std::vector<std::string> allLines() const {
    std::vector<std::string> result;
    for (int i = 1; i <= text.capacity(); ++i) result.push_back(text[i].cp437());
    return result;
  }

  // What the window row showing a line must hold: the line from LeftCol on, blank-padded.
  std::string expectedRow(int line) const {
    const std::string bytes = text[line].cp437();
    std::string row = bytes.size() >= static_cast<size_t>(state.LeftCol)
                          ? bytes.substr(static_cast<size_t>(state.LeftCol - 1))
                          : "";
    row.resize(static_cast<size_t>(state.WinCols), ' ');
    return row;
  }

  // The characters that the text area shows on a window row (1-based).
  std::string shownRow(int row) const {
    return headless.machine.video.text(state.WinTop + row - 1, state.WinLeft,
                                       state.WinLeft + state.WinCols - 1);
  }

  pc::HeadlessPlatform headless;
  Engine engine;
  TextLines text;
  EditState state;
  std::string key;
  int action = 0;
};

}  // namespace vorn::editor
