#include "shell/start_up.h"

#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "shell/command_tail.h"

namespace vorn::shell {

namespace {

// Adapter codes as VideoAdapter reports them.
constexpr int kMda = 1;
constexpr int kHercules = 2;
constexpr int kFirstColourAdapter = 3;  // CGA and later can show bright backgrounds
constexpr int kEgaFirst = 4;
constexpr int kEgaLast = 5;
constexpr int kVgaFirst = 6;
constexpr int kVgaLast = 7;

constexpr int kMonochromeCursorEndLine = 12;  // 14-line character cells
constexpr int kColourCursorEndLine = 7;       // 8-line character cells
constexpr int kEgaMaxRows = 43;
constexpr int kVgaMaxRows = 50;
constexpr int kInvertColours = -2;  // MouseTextCursor: invert the cell's foreground and background

// Code 5 gives 43 rows and code 6 gives 50; a code outside 4 to 7 keeps the normal height.
int maxRowsFor(int adapter) {
  if (adapter >= kEgaFirst && adapter <= kEgaLast) return kEgaMaxRows;
  if (adapter >= kVgaFirst && adapter <= kVgaLast) return kVgaMaxRows;
  return kNormalScreenRows;
}

}  // namespace

void StartUp(ShellState& state, std::string_view commandTail, InputSettingsStep applyInputSettings) {
  const int adapter = console::VideoAdapter();
  if (adapter >= kFirstColourAdapter) console::SetBlink(0);

  const bool monochrome = adapter == kMda || adapter == kHercules;
  state.Edit.CursorEndLine =
      static_cast<int16_t>(monochrome ? kMonochromeCursorEndLine : kColourCursorEndLine);
  if (state.RowsSwitch == 0) state.MaxRows = maxRowsFor(adapter);  // else $VORN chose it
  state.ScreenRows = kNormalScreenRows;
  state.ScreenColumns = kScreenColumns;
  // A terminal larger than 80 x 25 gets a screen of its size.
  int rows = 0, columns = 0;
  console::DisplaySize(rows, columns);
  if (rows > kNormalScreenRows || columns > kScreenColumns) {
    console::SetScreenSize(rows, columns);
    state.ScreenRows = rows;
    state.ScreenColumns = columns;
  }

  int present = 0;
  console::MouseReset(present);
  state.HaveMouse = present != 0 ? -1 : 0;
  console::MouseTextCursor(kInvertColours, kInvertColours);
  console::ShowMouse();

  applyInputSettings(state.HaveMouse);

  ReadCommandTail(commandTail, state);
}

}  // namespace vorn::shell
