// The renderer compares only the rows of video memory written since its last
// frame: every way of writing cells must reach the terminal.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "console/input_field.h"
#include "console/screen.h"
#include "console/yes_no_prompt.h"
#include "pc/headless_platform.h"
#include "support/vterm_view.h"
#include "term/renderer.h"

namespace vorn::term {
namespace {

constexpr TerminalSize kSize{25, 80};
// Differs from the fill attribute 0x17 in both nibbles, so a cell written with it changes colour
// even if it keeps its character.
constexpr int kAttr = 0x4E;

// The first cell where two terminals differ in character or colours (the
// foreground of a blank aside), or "".
std::string FirstDifference(const VtermView& a, const VtermView& b) {
  // Goes through the rows from the top and stops at the first difference, so the message names
  // where the trouble begins and not all of its extent.
  for (int row = 1; row <= kSize.rows; ++row) {
    for (int col = 1; col <= kSize.cols; ++col) {
      const VTermScreenCell x = a.shown(row, col), y = b.shown(row, col);
      const std::string text = a.text(row, col);
      // The foreground of a blank cannot be seen, and an updated screen may well keep another one
      // there than a screen drawn afresh.
      const bool blank = text == " " || text.empty();
      const bool same = text == b.text(row, col) && vterm_color_is_equal(&x.bg, &y.bg) &&
                        (blank || vterm_color_is_equal(&x.fg, &y.fg));
      if (!same) return "row " + std::to_string(row) + " col " + std::to_string(col);
    }
  }
  return "";
}

TEST(RendererWrites, EveryWayOfWritingCellsReachesTheTerminal) {
  // Each value has the attribute in its high byte and the character in its low byte: 0x2F and
  // 0x41. A whole screen of them is enough for any box restored below.
  const std::vector<console::CellValue> saved(80 * 25, 0x2F41);  // 'A' in white on green
  const std::vector<pc::Cell> savedCells(80 * 25, pc::Cell{'B', 0x3E});
  const std::string lines[] = {"first line", "second line"};
  // Two records of 11 bytes each, the closing space included, laid end to end; this is the record
  // length passed to PrintRecordWindow.
  const uint8_t records[] = "record one record two ";
  struct Case {
    const char* name;
    // Takes the whole platform and not just the machine, because the prompt and the input field
    // need keys to read.
    std::function<void(pc::HeadlessPlatform&)> write;
  };
  const Case cases[] = {
      {"PrintAt", [](auto&) { console::PrintAt("text", 3, 78, kAttr); }},
      {"PrintAt of Unicode", [](auto&) { console::PrintAt(U"\u20AC\u4E2D", 24, 1, kAttr); }},
      {"PrintAtCursor",
       [](auto&) {
         console::LocateCursor(5, 10);
         console::PrintAtCursor("text", kAttr);
       }},
      {"PrintAtCursorPlain",
       [](auto&) {
         console::LocateCursor(6, 1);
         console::PrintAtCursorPlain("text", console::kKeepAttr);
       }},
      {"PrintLineWindow",
       [&](auto&) {
         console::LocateCursor(10, 5);
         console::PrintLineWindow(lines, 2, 1, 20, kAttr);
       }},
      {"PrintRecordWindow",
       [&](auto&) {
         console::LocateCursor(12, 5);
         console::PrintRecordWindow(records, 11, 2, 1, 11, kAttr);
       }},
      {"ClearBox", [](auto&) { console::ClearBox(20, 70, 25, 80, kAttr); }},
      {"SetBoxColor", [](auto&) { console::SetBoxColor(2, 2, 4, 40, kAttr); }},
      {"DrawFrame", [](auto&) { console::DrawFrame(8, 8, 14, 30, 2, kAttr); }},
      {"RestoreBox of saved values", [&](auto&) { console::RestoreBox(15, 1, 16, 80, saved.data()); }},
      {"RestoreBox of saved cells", [&](auto&) { console::RestoreBox(25, 1, 25, 80, savedCells.data()); }},
      {"PutBox", [&](auto&) { console::PutBox(1, 60, 3, 80, 30, saved.data()); }},
      {"ScrollUp", [](auto&) { console::ScrollUp(1, 1, 25, 80, 3, 0); }},
      {"ScrollDown", [](auto&) { console::ScrollDown(2, 5, 20, 60, 1, 0); }},
      {"ScrollLeft", [](auto&) { console::ScrollLeft(4, 1, 9, 80, 7, 0); }},
      {"ScrollRight", [](auto&) { console::ScrollRight(4, 1, 9, 80, 7, 0); }},
      {"a mode set", [](auto&) { console::SetScreenLines(25, 1); }},
      {"a yes-no prompt",
       [](pc::HeadlessPlatform& headless) {
         // The key must be waiting before the prompt starts, as nothing else will supply one while
         // it runs.
         headless.key('y', 21);
         std::string answer = " ";
         int result = 0;
         console::YesNoPrompt(answer, "Go? ", result, kAttr, kAttr, 18, 40);
       }},
      {"an input field",
       [](pc::HeadlessPlatform& headless) {
         headless.key('x', 45);
         // Enter ends the field; the 'x' before it makes the field redraw its text.
         headless.key(13, 28);
         std::string text = "abc";
         int length = 10, exitCode = 0;
         console::InputField(text, length, exitCode, 0, 0, kAttr, 0x70, 22, 30);
       }},
      {"video memory written directly",
       [](pc::HeadlessPlatform& headless) {
         // Goes past the console functions to the last cell of the screen, so the write has to be
         // noticed by video memory itself.
         headless.machine.video.at(25, 80) = {'#', kAttr};
       }},
  };
  for (const Case& c : cases) {
    pc::HeadlessPlatform headless;
    // The console functions work on the machine bound here, so each case binds its own before it
    // writes.
    console::BindMachine(headless.machine);
    // The letters change along rows and columns alike, so a scroll in any of the four directions
    // alters the cells it moves.
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        headless.machine.video.at(row, col) = {static_cast<uint8_t>('a' + (row + col) % 26), 0x17};
    Renderer renderer(ColorDepth::TrueColor);
    VtermView view(kSize.rows, kSize.cols);
    // Gives the renderer an earlier frame to compare with. Without it the next call would draw
    // everything and hide a write that went unnoticed.
    view.feed(renderer.render(headless.machine, kSize));
    c.write(headless);
    view.feed(renderer.render(headless.machine, kSize));

    // A new renderer has no earlier frame and draws the whole screen from the same machine. Any
    // difference from the updated view is therefore something the second frame left out or got
    // wrong.
    Renderer fresh(ColorDepth::TrueColor);
    VtermView whole(kSize.rows, kSize.cols);
    whole.feed(fresh.render(headless.machine, kSize));
    EXPECT_EQ(FirstDifference(view, whole), "") << c.name;
  }
}

}  // namespace
}  // namespace vorn::term
