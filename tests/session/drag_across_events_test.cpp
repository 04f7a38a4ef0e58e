// Drags that the session fuzzer found taking the window where it must not go:
// a redraw that crosses a drag ends it, so that the window stays on the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console/console_state.h"
#include "files/input_settings.h"
#include "session_platform.h"
#include "shell/shell_driver.h"
#include "shell/start_up.h"
#include "stepped_program.h"
#include "support/temp_dir.h"

namespace vorn::session {
namespace {

constexpr uint8_t kScanF2 = pc::kScanF1 + 1;

class DragAcrossEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.path().empty());
    previous = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    console::BindMachine(platform.machine);
    std::ofstream file("notes.txt", std::ios::binary);
    for (int i = 1; i <= 60; ++i) file << "line " << i << "\r\n";
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  void start(const std::string& tail) {
    shell::StartUp(shell.s, tail, files::ApplyInputSettings);
    program = std::make_unique<SteppedProgram>(platform, [this] { shell::RunShell(shell); });
  }
  void idle() {
    for (int i = 0; i < 8; ++i) platform.advance(0);
  }
  void key(uint8_t scan) {
    platform.extendedKey(scan);
    idle();
    program->step();
  }
  void press(int row, int col) {
    platform.mousePress(0, row, col);
    idle();
    program->step();
  }
  void dragTo(int row, int col) {
    platform.mouseMove(row, col);
    idle();
    program->step();
  }
  void release(int row, int col) {
    platform.mouseRelease(0, row, col);
    idle();
    program->step();
  }

  TempDir temp;
  std::filesystem::path previous;
  SessionPlatform platform;
  shell::Shell shell;
  std::unique_ptr<SteppedProgram> program;
};

// The window's left side moves it, confined to the screen of the press.
TEST_F(DragAcrossEvents, AWindowMovedAcrossF2StaysOnTheScreen) {
  start("notes.txt /43");
  key(kScanF2);  // 43 rows
  const editor::EditState& e = shell.s.Edit;
  const int row = e.WinTop + 2;
  press(row, e.WinLeft - 1);
  key(kScanF2);  // back to 25 rows, the button still held
  dragTo(row + 16, e.WinLeft - 1);
  release(row + 16, e.WinLeft - 1);
  EXPECT_EQ(program->endedBecause(), "");
  EXPECT_LE(e.WinTop + e.WinRows, shell.s.ScreenRows - 1) << "the window's bottom frame row";
}

// Found by the long campaign: with the view past column 255 on a long line, a
// marking drag held on the window's right side stepped the cursor to 255,
// left of the view.
TEST_F(DragAcrossEvents, AMarkingDragOnTheRightSideKeepsTheCursorInAViewPastColumn255) {
  std::ofstream("notes.txt", std::ios::binary) << "short\r\n" << std::string(330, 'x') << "\r\nshort\r\n";
  start("notes.txt");
  const editor::EditState& e = shell.s.Edit;
  key(pc::kScanDown);
  key(pc::kScanEnd);
  ASSERT_GT(e.LeftCol, 255);
  press(e.WinTop + 1, e.WinLeft + 2);
  for (int step = 0; step < 5; ++step) {
    platform.mouseMove(e.WinTop + 1, e.WinLeft + e.WinCols);
    platform.advance(2);
    idle();
    program->step();
    EXPECT_LE(e.LeftCol, e.CurCol) << "step " << step;
    EXPECT_LT(e.CurCol, e.LeftCol + e.WinCols) << "step " << step;
  }
  release(e.WinTop + 1, e.WinLeft + e.WinCols);
  EXPECT_EQ(program->endedBecause(), "");
}

}  // namespace
}  // namespace vorn::session
