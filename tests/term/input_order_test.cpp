// The real terminal platform fed through a pipe, with the editing engine or
// the console's requests as the program: a read that brings several mouse
// button changes at once hands them to the program one change at a time, and
// keys typed after them come after them, wherever in a pass the read lands.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_state.h"
#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "editor/engine.h"
#include "editor/engine_fixture.h"
#include "term/terminal_platform.h"

namespace vorn::term {
namespace {

// SGR reports of the left button at a screen cell (1-based).
std::string Report(int code, int row, int col, char final) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" + std::to_string(row) + final;
}
std::string Press(int row, int col) { return Report(0, row, col, 'M'); }
std::string Release(int row, int col) { return Report(0, row, col, 'm'); }
std::string DragTo(int row, int col) { return Report(32, row, col, 'M'); }

// A focus report decodes to nothing the program sees. Written before each key
// query, it wakes that query's poll, so a test program with nothing left to
// do never sleeps there.
constexpr std::string_view kWakeUp = "\x1b[I";

// The terminal platform, with reads that arrive at a chosen poll: the bytes
// given come in one read at the poll that many polls after they were given.
class ScheduledReads : public pc::Platform {
 public:
  ScheduledReads(TerminalPlatform& terminal, int inputFd) : terminal_(terminal), inputFd_(inputFd) {}

  void arrive(std::string bytes, int afterPolls = 0) { scheduled_.push_back({polls + afterPolls, bytes}); }
  int polls = 0;          // polls the program made so far
  bool keepAwake = true;  // a key query never sleeps

  void pollInput(pc::Machine& m) override {
    beforePoll();
    terminal_.pollInput(m);
  }
  void pollKeys(pc::Machine& m) override {
    beforePoll();
    if (keepAwake) send(kWakeUp);
    terminal_.pollKeys(m);
  }
  void waitForKey(pc::Machine& m) override {
    beforePoll();
    terminal_.waitForKey(m);
  }
  void clearKeys(pc::Machine& m) override { terminal_.clearKeys(m); }
  uint32_t ticks() override { return terminal_.ticks(); }
  double secondsSinceMidnight() override { return terminal_.secondsSinceMidnight(); }
  void waitTicks(pc::Machine& m, int count) override { terminal_.waitTicks(m, count); }
  void bell() override {}
  void setTypematic(int, int) override {}
  pc::MemoryMeasures memory() override { return {}; }
  void setEmergencySave(pc::EmergencySave) override {}
  void noteOnExit(const char* note) override { terminal_.noteOnExit(note); }
  [[noreturn]] void endProgram(pc::Machine& m, int status) override {
    terminal_.TerminalPlatform::endProgram(m, status);
  }

 private:
  struct Read {
    int atPoll;
    std::string bytes;
  };
  void beforePoll() {
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
      if (it->atPoll > polls) {
        ++it;
        continue;
      }
      send(it->bytes);
      it = scheduled_.erase(it);
    }
    ++polls;
  }
  void send(std::string_view bytes) const {
    ASSERT_EQ(write(inputFd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  TerminalPlatform& terminal_;
  int inputFd_;
  std::vector<Read> scheduled_;
};

// The machine of the terminal platform, on a pipe for input and /dev/null for
// output (a 24-row terminal by default, so rows 2 to 23 show the screen's
// own rows while the cursor is high).
class InputOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(pipe_), 0);
    output_ = open("/dev/null", O_WRONLY);
    ASSERT_GE(output_, 0);
    terminal_ = std::make_unique<TerminalPlatform>(pipe_[0], output_);
    reads_ = std::make_unique<ScheduledReads>(*terminal_, pipe_[1]);
    machine().platform = reads_.get();
    console::BindMachine(machine());
    int present = 0;
    console::MouseReset(present);
    console::MouseRange(1, 1, 24, 80);
  }
  void TearDown() override {
    close(pipe_[0]);
    close(pipe_[1]);
    close(output_);
  }
  pc::Machine& machine() { return terminal_->machine; }

  std::unique_ptr<TerminalPlatform> terminal_;
  std::unique_ptr<ScheduledReads> reads_;

 private:
  int pipe_[2] = {-1, -1};
  int output_ = -1;
};

// The engine in its default window: frame rows 3 and 22, columns 5 and 78;
// text rows 4..21 from column 6, the lines "line 1" to "line 60".
class EngineInputOrderTest : public InputOrderTest {
 protected:
  void SetUp() override {
    InputOrderTest::SetUp();
    editor::testing::DefaultWindow(engine, state);
    for (int n = 1; n <= 60; ++n) text[n] = "line " + std::to_string(n);
    console::LocateCursor(3, 5);
    action = editor::kActionSetUp;
    engine.EditText(text, key, action, state);
    console::MouseRange(state.WinTop - 1, state.WinLeft - 1, state.WinTop + state.WinRows,
                        state.WinLeft + state.WinCols);
  }
  // Engine passes, each acting on the event the one before read, as the shell's loop does.
  void passes(int count) {
    for (int i = 0; i < count; ++i) {
      action = editor::kActionPass;
      engine.EditText(text, key, action, state);
    }
  }
  // Bytes read at the next pass's first poll, and passes enough to take them in.
  void send(const std::string& bytes) {
    reads_->arrive(bytes);
    passes(kPassesToSettle);
  }
  // The frame: top, left, bottom, right.
  std::vector<int> frame() const {
    return {state.WinTop - 1, state.WinLeft - 1, state.WinTop + state.WinRows, state.WinLeft + state.WinCols};
  }

  static constexpr int kPassesToSettle = 4;
  editor::TextLines text{100};
  editor::EditState state;
  editor::Engine engine;
  std::string key;
  int action = editor::kActionSetUp;
};

// Every poll of the engine's pass (and of the next) is a place the read may land.
constexpr int kArrivals = 8;

class EveryArrival : public EngineInputOrderTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryArrival, AReleaseAndTheNextPressInOneReadEndTheResizeAndTheNextDragMovesTheWindow) {
  send(Press(3, 5));  // the top-left handle
  send(DragTo(6, 10));
  ASSERT_EQ(frame(), (std::vector<int>{6, 10, 22, 78}));
  const int pollsBefore = reads_->polls;
  passes(1);
  ASSERT_LE(reads_->polls - pollsBefore, kArrivals) << "the arrivals cover a whole pass";

  // The left side is now in column 10: pressed there, it moves the window.
  reads_->arrive(Release(6, 10) + Press(10, 10), GetParam());
  passes(kPassesToSettle);
  EXPECT_EQ(frame(), (std::vector<int>{6, 10, 22, 78})) << "the resize ended where the button came up";
  EXPECT_EQ(engine.mouse.DragMode, editor::Drag::Move);
  send(DragTo(12, 8));
  send(Release(12, 8));
  EXPECT_EQ(frame(), (std::vector<int>{8, 8, 24, 76})) << "moved by the new drag only";
  EXPECT_EQ(state.WinRows, 15);
  EXPECT_EQ(state.WinCols, 67);
}

TEST_P(EveryArrival, AKeyTypedRightAfterAClickTypesWhereTheClickPutTheCursor) {
  reads_->arrive(Press(8, 8) + Release(8, 8) + "x", GetParam());
  passes(kPassesToSettle + 3);
  EXPECT_EQ(text[5], "lixne 5");
  EXPECT_FALSE(engine.mouse.PressActive) << "the release was seen";
}

TEST_P(EveryArrival, AReleaseAndAPressOnACellWithoutARoleLeaveNoDragBehind) {
  send(Press(22, 78));  // the lower-right handle
  send(DragTo(15, 40));
  ASSERT_EQ(frame(), (std::vector<int>{3, 5, 15, 40}));
  // The top frame row, without the margin icon, has no role.
  reads_->arrive(Release(15, 40) + Press(3, 20), GetParam());
  passes(kPassesToSettle);
  send(DragTo(10, 30));
  EXPECT_EQ(frame(), (std::vector<int>{3, 5, 15, 40})) << "no resize goes on after its release";
}

// The down arrow of the vertical track, pressed and released in one read (a
// touchpad tap, a report over ssh), steps once, as a slower click does.
TEST_P(EveryArrival, AQuickClickOnTheDownArrowScrollsOneLine) {
  reads_->arrive(Press(21, 78) + Release(21, 78), GetParam());
  passes(kPassesToSettle + 3);
  EXPECT_EQ(state.TopLine, 2);
  EXPECT_FALSE(engine.mouse.PressActive) << "the release was seen";
}

INSTANTIATE_TEST_SUITE_P(AtEachPoll, EveryArrival, ::testing::Range(0, kArrivals));

// ---------------------------------------------------------------- a key and a right press in one read

// A right press is Escape; with Ctrl held it ends the program at once. Only the
// press's own modifiers count: a key with Ctrl read with it must not lend its Ctrl.
struct KeyBesidePress {
  const char* name;
  std::string_view key;
  bool keyFirst;
};

std::ostream& operator<<(std::ostream& out, const KeyBesidePress& c) {
  return out << c.name << (c.keyFirst ? ", then the press" : ", after the press");
}

// clang-format off
const KeyBesidePress kKeysBesidePress[] = {
    {"Ctrl-N",                       "\x0e",            true},
    {"Ctrl-N",                       "\x0e",            false},
    {"Ctrl-Right",                   "\x1b[1;5C",       true},
    {"Ctrl-Right",                   "\x1b[1;5C",       false},
    {"Ctrl-End",                     "\x1b[1;5F",       true},
    {"Ctrl-PgDn",                    "\x1b[6;5~",       false},
    {"Ctrl-N in kitty's form",       "\x1b[110;5u",     true},
    {"Ctrl-N in kitty's form",       "\x1b[110;5u",     false},
    {"Ctrl-N as modifyOtherKeys",    "\x1b[27;5;110~",  true},
    {"Ctrl-N as modifyOtherKeys",    "\x1b[27;5;110~",  false},
    {"Ctrl+Shift+Alt-Right",         "\x1b[1;8C",       true},
    {"Shift-Down",                   "\x1b[1;2B",       false},
    {"Alt-X",                        "\x1bx",           true},
    {"Ctrl-Escape in kitty's form",  "\x1b[27;5u",      false},
};
// clang-format on

class KeyAndRightPress : public EngineInputOrderTest, public ::testing::WithParamInterface<KeyBesidePress> {
 protected:
  // Passes until the engine hands back Escape; false if it never does.
  bool passesUntilEscape() {
    for (int i = 0; i < 2 * kPassesToSettle; ++i) {
      passes(1);
      if (key == "\x1b") return true;
    }
    return false;
  }
};

TEST_P(KeyAndRightPress, ThePressIsEscapeWithItsOwnModifiersOnly) {
  const KeyBesidePress& c = GetParam();
  const std::string press = Report(2, 10, 10, 'M');
  reads_->arrive(c.keyFirst ? std::string(c.key) + press : press + std::string(c.key));
  ASSERT_TRUE(passesUntilEscape()) << "key " << key.size() << " bytes";
  EXPECT_EQ(console::CtrlPressed(), 0) << "Ctrl+Escape would end the program and lose the text";
  EXPECT_EQ(machine().keyboard.shift, pc::ShiftState{}) << "the press came with no modifier";
}

INSTANTIATE_TEST_SUITE_P(EachKeyAndOrder, KeyAndRightPress, ::testing::ValuesIn(kKeysBesidePress));

// The SGR report's own Ctrl bit is Ctrl held during the press, whatever key came with it.
TEST_F(EngineInputOrderTest, ARightPressWithCtrlInItsReportIsCtrlEscape) {
  constexpr int kRightWithCtrl = 2 + 16;
  reads_->arrive("a" + Report(kRightWithCtrl, 10, 10, 'M'));
  for (int i = 0; i < 2 * kPassesToSettle && key != "\x1b"; ++i) passes(1);
  ASSERT_EQ(key, "\x1b");
  EXPECT_NE(console::CtrlPressed(), 0);
}

// ---------------------------------------------------------------- the console's requests

struct Answer {
  int status, count;
  friend bool operator==(const Answer&, const Answer&) = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& a) {
  return out << "{" << a.status << "," << a.count << "}";
}

// A polling loop: whether a key waits, then the left button's presses.
std::vector<Answer> PollRounds(int rounds) {
  std::vector<Answer> answers;
  for (int i = 0; i < rounds; ++i) {
    console::PeekKeyCode();
    int status = 0, count = 0, x = 0, y = 0;
    console::MousePresses(1, status, count, x, y);
    answers.push_back({status, count});
  }
  return answers;
}

TEST_F(InputOrderTest, ADoubleClickInOneReadReachesAPollingLoopAsTwoClicks) {
  reads_->arrive(Press(8, 8) + Release(8, 8) + Press(8, 8) + Release(8, 8));
  // Each press is counted in one round and seen held in the next, as a slower click is.
  EXPECT_EQ(PollRounds(6), (std::vector<Answer>{{1, 1}, {1, 0}, {0, 0}, {1, 1}, {1, 0}, {0, 0}}));
  EXPECT_EQ(machine().mouse.presses[0], 0) << "each press counted once";
}

TEST_F(InputOrderTest, AWheelNotchAfterAClickWaitsForTheClickOnly) {
  reads_->arrive(Press(8, 8) + Release(8, 8) + "\x1b[<65;8;8M");
  EXPECT_EQ(PollRounds(2), (std::vector<Answer>{{1, 1}, {1, 0}}));
  EXPECT_EQ(console::MouseWheel(), 0) << "behind the release";
  EXPECT_EQ(PollRounds(1), (std::vector<Answer>{{0, 0}}));
  EXPECT_EQ(console::MouseWheel(), 1);
}

// A click means the cell the terminal showed where it was made: a press held
// while the view moves (the cursor went below the rows shown, on a 24-row
// terminal) lands on that cell, not on the one the moved view shows there.
TEST_F(InputOrderTest, AHeldPressLandsOnTheCellShownWhenItWasMade) {
  console::LocateCursor(2, 1);
  reads_->arrive(Press(5, 8) + Release(5, 8) + Press(10, 8));
  EXPECT_EQ(PollRounds(1), (std::vector<Answer>{{1, 1}}));
  console::LocateCursor(24, 1);
  int status = 0, count = 0, x = 0, y = 0;
  for (int i = 0; i < 5 && count == 0; ++i) {
    console::PeekKeyCode();
    console::MousePresses(1, status, count, x, y);
  }
  ASSERT_EQ(count, 1);
  EXPECT_EQ(y, 9 * pc::kCellPixels) << "screen row 10, shown on terminal row 10 at the click";
}

// A question empties the keyboard buffer first, so that keys typed before it
// cannot answer it: that holds for keys held behind button changes too.
TEST_F(InputOrderTest, KeysTypedBeforeAQuestionDoNotAnswerItFromBehindHeldClicks) {
  reads_->arrive(Press(8, 8) + Release(8, 8) + Press(9, 9) + "y");
  EXPECT_EQ(PollRounds(1), (std::vector<Answer>{{1, 1}}));
  reads_->arrive("n");
  EXPECT_EQ(console::GetKeyCode(), 'n');
  EXPECT_EQ(machine().mouse.buttons, 1) << "the button changes still count";
  EXPECT_EQ(machine().mouse.presses[0], 1);
}

// A loop that never asks the mouse, and a wait for a key, get the keys behind
// held button changes without sleeping (the pipe holds nothing more: a sleep
// would never end).
TEST_F(InputOrderTest, AProgramNotWatchingTheMouseGetsTheKeysBehindItAtOnce) {
  reads_->keepAwake = false;
  reads_->arrive(Press(8, 8) + Release(8, 8) + Press(9, 9) + "x");
  int code = 0;
  for (int i = 0; i < 5 && code == 0; ++i) code = console::PeekKeyCode();
  EXPECT_EQ(code, 'x');
  EXPECT_EQ(machine().mouse.presses[0], 2);
  EXPECT_EQ(machine().mouse.buttons, 1);

  reads_->arrive(Release(9, 9) + Press(9, 9) + "y");
  EXPECT_EQ(console::GetKeyCode(), 'y');
  EXPECT_EQ(machine().mouse.presses[0], 3);
}

}  // namespace
}  // namespace vorn::term
