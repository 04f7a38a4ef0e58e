// The terminal platform on pipes for input and output: its timed wait waits
// the ticks it is given, takes in what the terminal sends meanwhile, and lets
// out a cursor hide it held back before it sleeps; keys that came together
// (a paste, type-ahead) are drawn once they are all taken; a key query
// returns with everything it let in drawn.

#include "term/terminal_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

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
// waits for it at its next key query, which draws it before it returns.
TEST_F(TerminalOnPipes, AKeyQueryDrawsWhatItLetsInForAProgramNotWatchingTheMouse) {
  machine().mouse.visibility = 0;
  terminal_->pollInput(machine());
  written();
  type("\x1b[<0;5;3M\x1b[<0;5;3m\x1b[<35;40;12M");  // a click, then the pointer moved away
  std::string lastQuery;
  for (int query = 0; query < 8; ++query) {
    terminal_->pollKeys(machine());
    lastQuery = written();
    if (machine().mouse.buttons == 0 && machine().mouse.x == 39 * pc::kCellPixels) break;
  }
  ASSERT_EQ(machine().mouse.y, 11 * pc::kCellPixels) << "the move reached the machine";
  EXPECT_NE(lastQuery.find("\x1b[12;40H"), std::string::npos) << "the pointer drawn where it went";
}

}  // namespace
}  // namespace vorn::term
