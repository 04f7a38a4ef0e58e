// The pass: what a call handles, reads and returns, in the driven and the modal run.

#include <cstring>

#include "editor/engine_fixture.h"

namespace vorn::editor::testing {
namespace {

constexpr char kEscapeKey[] = "\x1b";

// Compares raw bytes, so a change to any field counts, not just the cursor fields a test happens
// to name.
bool SameState(const EditState& a, const EditState& b) { return std::memcmp(&a, &b, sizeof(EditState)) == 0; }

TEST_F(EngineTest, ADrivenCallWithNoInputReturnsNothingAndChangesNothing) {
  numberLines(30);
  state.CurLine = 5;
  state.CurCol = 3;
  start();
  const EditState before = state;
  const pc::VideoMemory screen = headless.machine.video;
  EXPECT_EQ(pass(), "");
  EXPECT_EQ(pass(), "");
  EXPECT_TRUE(SameState(state, before));
  EXPECT_EQ(headless.machine.video.cells, screen.cells);
  EXPECT_EQ(action, kActionPass);
  // The cursor stands on its cell and shows.
  EXPECT_EQ(headless.machine.cursor.row, 8);
  EXPECT_EQ(headless.machine.cursor.col, 8);
  EXPECT_FALSE(headless.machine.cursor.hidden());
}

TEST_F(EngineTest, SetUpReturnsWithoutReadingInput) {
  // Queued before set-up on purpose: the key must still be pending after start() and come back
  // from the first pass.
  headless.type("x");
  start();
  EXPECT_EQ(key, "");
  EXPECT_EQ(action, kActionPass);
  EXPECT_EQ(headless.pending(), 1u);
  EXPECT_FALSE(engine.EventLoopRan);
  EXPECT_TRUE(engine.KeyHandled);
  EXPECT_EQ(pass(), "x");
  EXPECT_TRUE(engine.EventLoopRan);
}

TEST_F(EngineTest, EscapeInADrivenRunGoesBackToTheCaller) {
  numberLines(30);
  start();
  headless.key(27, pc::kScanEscape);
  EXPECT_EQ(pass(), kEscapeKey);
  const pc::VideoMemory screen = headless.machine.video;
  // Passed back, it is ignored: the window stays and the next pass reads on.
  headless.type("y");
  EXPECT_EQ(pass(kEscapeKey), "y");
  EXPECT_EQ(headless.machine.video.cells, screen.cells);
  EXPECT_EQ(action, kActionPass);
}

TEST_F(EngineTest, ARightPressReturnsEscapeAndLosesTheKeyReadWithIt) {
  int present = 0;
  console::MouseReset(present);
  // Stops the test here when no mouse is reported, since the checks below depend on the button
  // press being seen.
  ASSERT_NE(present, 0);
  start();
  headless.type("x");
  headless.mousePress(1, 10, 10);
  headless.mouseRelease(1, 10, 10);
  EXPECT_EQ(pass(), kEscapeKey);
  EXPECT_EQ(state.LeftPresses, 0);
  // An empty second pass with nothing pending shows that the "x" was consumed by the first pass
  // and dropped, not held back for later.
  EXPECT_EQ(pass(), "");
  EXPECT_EQ(headless.pending(), 0u);
}

TEST_F(EngineTest, ALeftPressIsCountedInLeftPresses) {
  int present = 0;
  console::MouseReset(present);
  start();
  headless.mousePress(0, 10, 10);
  pass();
  EXPECT_EQ(state.LeftPresses, 1);
  // The press is given as cell 10 but stored in pixels from zero, hence (10 - 1) cells times the
  // cell size.
  EXPECT_EQ(engine.mouse.LeftPressX, 9 * pc::kCellPixels);
  EXPECT_EQ(engine.mouse.LeftPressY, 9 * pc::kCellPixels);
}

struct ReturnedKeyCase {
  const char* name;
  pc::BiosKey typed;
  std::string returned;
};

TEST_F(EngineTest, KeysTheEngineDoesNotHandleReachTheCallerUnchanged) {
  const ReturnedKeyCase cases[] = {
      {"F2", {0, 60}, Extended(60)},
      {"F10", {0, 68}, Extended(68)},
      {"Alt-X", {0, 45}, Extended(45)},
  };
  start();
  for (const ReturnedKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    headless.key(c.typed.ch, c.typed.scan);
    EXPECT_EQ(pass(), c.returned);
    // Taken after the key has come back, so the comparison covers only the pass that hands it in
    // again.
    const EditState before = state;
    EXPECT_EQ(pass(c.returned), "");
    EXPECT_TRUE(SameState(state, before));
  }
}

TEST_F(EngineTest, PseudoKeysOnlyBringTheDisplayUpToDate) {
  numberLines(30);
  start();
  const EditState before = state;
  for (const std::string& pseudo : {engine.KeyRefresh, engine.KeyMouseMoved, engine.KeyMouseMarkClick}) {
    EXPECT_EQ(pass(pseudo), "");
  }
  EXPECT_TRUE(SameState(state, before));
  // The length is spelled out because the string starts with a NUL; built from the bare literal it
  // would be empty.
  EXPECT_EQ(engine.KeyRefresh, std::string("\0\1", 2));
  EXPECT_EQ(engine.KeyMouseMoved, std::string("\0\3", 2));
  EXPECT_EQ(engine.KeyMouseMarkClick, std::string("\0\4", 2));
}

TEST_F(EngineTest, AModalRunHandlesKeysUntilEscapeAndCloses) {
  numberLines(30);
  const pc::VideoMemory before = headless.machine.video;
  // All input is queued up front because the modal call returns only once it has read Escape.
  headless.extendedKey(pc::kScanDown);
  headless.advance(1);  // an idle moment between the keys
  headless.extendedKey(pc::kScanEnd);
  headless.key(27, pc::kScanEscape);
  console::LocateCursor(3, 5);
  action = kActionModal;
  engine.EditText(text, key, action, state);
  EXPECT_EQ(key, kEscapeKey);
  EXPECT_EQ(state.CurLine, 2);
  EXPECT_EQ(state.CurCol, 7);
  EXPECT_EQ(headless.machine.video.cells, before.cells);
  EXPECT_EQ(headless.machine.cursor.startLine, 6);
  EXPECT_EQ(state.InsertMode, -1);
}

TEST_F(EngineTest, APassBeforeAnySetUpDoesNothing) {
  const pc::VideoMemory before = headless.machine.video;
  // With a key waiting, the empty result shows that the pass did not return input, rather than
  // that there was none to read.
  headless.type("x");
  EXPECT_EQ(pass(), "");
  EXPECT_EQ(headless.machine.video.cells, before.cells);
}

}  // namespace
}  // namespace vorn::editor::testing
