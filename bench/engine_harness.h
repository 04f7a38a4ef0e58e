#pragma once
// An engine on the headless machine, with the window the shell gives it, for
// the benchmarks that drive it pass by pass.

#include <string>

#include "console/console_state.h"
#include "console/screen.h"
#include "editor/engine.h"
#include "pc/headless_platform.h"

struct EngineHarness {
  vorn::pc::HeadlessPlatform headless;
  vorn::editor::TextLines text;
  vorn::editor::EditState state;
  vorn::editor::Engine engine;
  std::string key;
  int action = vorn::editor::kActionSetUp;

  explicit EngineHarness(int capacity) : text(capacity) {
    vorn::console::BindMachine(headless.machine);
    state.WinRows = 18;
    state.WinCols = 72;
    state.TabWidth = 4;
    state.TextColor = 0x8B;
    state.Framed = -1;
    state.CursorEndLine = 7;
  }

  // The set-up call, with the window's corner where the shell puts it.
  void start() {
    vorn::console::LocateCursor(3, 5);
    call("", vorn::editor::kActionSetUp);
  }
  void call(const std::string& k, int a) {
    key = k;
    action = a;
    engine.EditText(text, key, action, state);
  }
  void pass(const std::string& k) { call(k, vorn::editor::kActionPass); }
};
