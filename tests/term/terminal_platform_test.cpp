// The terminal platform on pipes for input and output: its timed wait waits
// the ticks it is given, takes in what the terminal sends meanwhile, and lets
// out a cursor hide it held back before it sleeps; keys that came together
// (a paste, type-ahead) are drawn once they are all taken; a key the program
// acts on over several rounds is drawn once, when it is done.

#include "term/terminal_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "term/system_info.h"

namespace vorn::term {
namespace {

class TerminalOnPipes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(input_), 0);
    ASSERT_EQ(pipe(output_), 0);
    ASSERT_EQ(fcntl(output_[0], F_SETFL, O_NONBLOCK), 0);
    terminal_ = std::make_unique<TerminalPlatform>(input_[0], output_[1], TerminalEnvironment{});
  }
  void TearDown() override {
    for (const int fd : {input_[0], input_[1], output_[0], output_[1]}) close(fd);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(input_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the platform wrote since the last call.
  std::string written() {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(output_[0], buffer, sizeof buffer)) > 0;)
      out.append(buffer, static_cast<size_t>(n));
    return out;
  }
  pc::Machine& machine() { return terminal_->machine; }
  // A key query that finds nothing to do sleeps at most a few milliseconds.
  void soonWoken() { machine().nextTimedStep = LocalSecondsSinceMidnight() + 0.005; }

  std::unique_ptr<TerminalPlatform> terminal_;

 private:
  int input_[2] = {-1, -1};
  int output_[2] = {-1, -1};
};

TEST_F(TerminalOnPipes, WaitsItsTicksAndTakesTheKeysTypedMeanwhile) {
  constexpr int kTicks = 2;
  type("x");
  const auto start = std::chrono::steady_clock::now();
  terminal_->waitTicks(machine(), kTicks);
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited.count(), kTicks / pc::kTicksPerSecond);
  ASSERT_EQ(machine().keyboard.keys.size(), 1U);
  EXPECT_EQ(machine().keyboard.keys.front().ch, 'x');
}

TEST_F(TerminalOnPipes, ACursorHiddenWhileDrawingIsHiddenBeforeTheWait) {
  terminal_->pollInput(machine());
  ASSERT_NE(written().find("\x1b[?25h"), std::string::npos) << "the cursor shows";
  machine().cursor.startLine |= 0x20;  // hidden
  terminal_->pollInput(machine());
  EXPECT_EQ(written().find("\x1b[?25l"), std::string::npos) << "held while the program is busy";
  terminal_->waitTicks(machine(), 1);
  EXPECT_NE(written().find("\x1b[?25l"), std::string::npos) << "let out before the sleep";
}

TEST_F(TerminalOnPipes, KeysThatCameTogetherAreDrawnOnceTheyAreTaken) {
  terminal_->pollInput(machine());
  written();
  type("abc");
  terminal_->waitForKey(machine());
  ASSERT_EQ(machine().keyboard.keys.size(), 3U);
  for (int i = 0; i < 3; ++i) {
    machine().video.at(1, 1 + i).ch = machine().keyboard.keys.front().ch;
    machine().keyboard.keys.pop_front();
    terminal_->pollInput(machine());
    if (i < 2) {
      EXPECT_EQ(written(), "") << "keys still wait: no frame yet";
    }
  }
  const std::string frame = written();
  EXPECT_NE(frame.find("abc"), std::string::npos) << "one frame, with all three";
}

// A program that goes round its loop without asking the mouse gets what
// waits for it at a key query, and a later query that finds it done draws it.
TEST_F(TerminalOnPipes, WhatAKeyQueryLetsInForAProgramNotWatchingTheMouseIsDrawn) {
  machine().mouse.visibility = 0;
  terminal_->pollInput(machine());
  written();
  type("\x1b[<0;5;3M\x1b[<0;5;3m\x1b[<35;40;12M");  // a click, then the pointer moved away
  std::string afterTheMove;
  for (int query = 0; query < 8; ++query) {
    soonWoken();
    terminal_->pollKeys(machine());
    const std::string out = written();
    if (machine().mouse.buttons == 0 && machine().mouse.x == 39 * pc::kCellPixels) afterTheMove += out;
  }
  ASSERT_EQ(machine().mouse.y, 11 * pc::kCellPixels) << "the move reached the machine";
  EXPECT_NE(afterTheMove.find("\x1b[12;40H"), std::string::npos) << "the pointer drawn where it went";
}

// A key is acted on over two rounds of the program's loop (the key taken and
// the row written, then the cursor put back): the key query made while it is
// acted on draws nothing, nor do the mouse and shift queries after it; the
// next key query draws it all at once.
TEST_F(TerminalOnPipes, AKeyIsDrawnOnceTheProgramIsDoneActingOnIt) {
  for (int query = 0; query < 3; ++query) {
    soonWoken();
    terminal_->pollKeys(machine());
  }
  written();
  type("x");
  soonWoken();
  terminal_->pollKeys(machine());
  ASSERT_EQ(machine().keyboard.keys.size(), 1U);
  machine().keyboard.keys.pop_front();
  machine().cursor.startLine |= 0x20;  // hidden while the row is written
  machine().video.at(3, 5).ch = 'x';
  terminal_->pollKeys(machine());
  terminal_->pollInput(machine());
  EXPECT_EQ(written(), "") << "the key taken and the row written: still acting";
  machine().cursor.startLine &= ~0x20;
  machine().cursor.row = 3;
  machine().cursor.col = 6;
  terminal_->pollKeys(machine());
  const std::string frame = written();
  EXPECT_NE(frame.find('x'), std::string::npos) << "the row, in the one frame";
  EXPECT_EQ(frame.find("\x1b[?25l"), std::string::npos) << "the cursor was never hidden";
  terminal_->pollInput(machine());
  soonWoken();
  terminal_->pollKeys(machine());
  EXPECT_EQ(written(), "") << "nothing left to draw";
  // A program that keeps taking input (held keys) still gets a frame every so often.
  const auto start = std::chrono::steady_clock::now();
  std::string drawn;
  for (int step = 1; drawn.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(1);
       ++step) {
    type("k");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // past the pause between looks for input
    terminal_->pollKeys(machine());
    while (!machine().keyboard.keys.empty()) machine().keyboard.keys.pop_front();
    machine().video.at(4, 1).ch = static_cast<uint8_t>('a' + step % 26);
    terminal_->pollInput(machine());
    const std::string out = written();
    if (step > 1) drawn = out;  // from the second key on, every query is made while it acts
  }
  EXPECT_NE(drawn, "") << "drawn within the second";
}

}  // namespace
}  // namespace vorn::term
