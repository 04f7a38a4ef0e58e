#pragma once
// A headless machine with a patterned screen, a text and an engine set up on it.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "console/console_state.h"
#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "editor/engine.h"
#include "pc/headless_platform.h"

namespace vorn::editor::testing {

// The default colour scheme, attribute = background * 16 + foreground.
inline ColorRoles DefaultColors() {
  ColorRoles c;
  c.Background = 8 * 16 + 3;
  c.Window = 8 * 16 + 15;
  c.WindowText = 8 * 16 + 11;
  c.WindowCursor = 11 * 16 + 0;
  c.TaggedItem = 4 * 16 + 11;
  c.TaggedCursor = 14 * 16 + 3;
  c.EditField = 8 * 16 + 14;
  c.HelpLine = 8 * 16 + 15;
  c.PromptWindow = 11 * 16 + 0;
  c.PromptEdit = 11 * 16 + 1;
  c.InfoWindow = 11 * 16 + 12;
  return c;
}

// The default colours and the default framed window, 18 rows of 72 columns.
inline void DefaultWindow(Engine& engine, EditState& state) {
  engine.colors = DefaultColors();
  state.WinRows = 18;
  state.WinCols = 72;
  state.TabWidth = 4;
  state.TextColor = engine.colors.WindowText;
  state.Framed = -1;
  state.CursorEndLine = 7;
}

inline constexpr uint8_t kPatternAttr = 0x17;
inline constexpr int kFrameInverse = 15 * 16 + 8;  // the window colour with its halves exchanged

// The character the patterned screen holds at a cell before the engine draws.
inline uint8_t PatternChar(int row, int col) { return static_cast<uint8_t>('A' + (row * 7 + col) % 26); }

class EngineTest : public ::testing::Test {
 protected:
  pc::HeadlessPlatform headless;
  TextLines text{100};
  EditState state;
  Engine engine;
  std::string key;
  int action = kActionSetUp;

  void SetUp() override {
    console::BindMachine(headless.machine);
    for (int row = 1; row <= pc::kMaxScreenRows; ++row) {
      for (int col = 1; col <= pc::kScreenColumns; ++col) {
        headless.machine.video.at(row, col) = {PatternChar(row, col), kPatternAttr};
      }
    }
    DefaultWindow(engine, state);
  }

  // Lines 1, 2, ... of the text; the rest stay empty.
  void setLines(std::initializer_list<std::string> lines) {
    int n = 1;
    for (const std::string& line : lines) text[n++] = line;
  }
  // Lines 1..count holding "line N".
  void numberLines(int count) {
    for (int n = 1; n <= count; ++n) text[n] = "line " + std::to_string(n);
  }

  // The shell's set-up call: the cursor on the frame's top-left corner, action 1.
  void start(int row = 3, int col = 5) {
    console::LocateCursor(row, col);
    key.clear();
    action = kActionSetUp;
    engine.EditText(text, key, action, state);
  }
  // One driven pass with the given key string; returns the event read.
  std::string pass(std::string k = "") {
    key = std::move(k);
    action = kActionPass;
    engine.EditText(text, key, action, state);
    return key;
  }

  const pc::Cell& cell(int row, int col) const { return headless.machine.video.at(row, col); }
  std::string screenText(int row, int first, int last) const {
    return headless.machine.video.text(row, first, last);
  }
  bool showsPattern(int row, int col) const {
    return cell(row, col) == pc::Cell{PatternChar(row, col), kPatternAttr};
  }
};

inline std::string Extended(uint8_t scan) { return console::ExtendedKey(scan); }

}  // namespace vorn::editor::testing
