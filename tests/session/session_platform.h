#pragma once
// The headless machine as a session fuzzer drives it: the next event is made
// only when the program has taken every event given so far, and a question
// that waits for a key while none is left gets Escape, as a user would give.

#include <functional>

#include "pc/headless_platform.h"

namespace vorn::session {

inline constexpr uint8_t kEscapeKey = 27;

class SessionPlatform : public pc::HeadlessPlatform {
 public:
  // Called at a poll that finds the script empty: the program is between
  // events, and this adds the next one (or throws to end the run).
  std::function<void()> whenIdle;
  // How many questions were answered with Escape.
  int escapesGiven = 0;

  void pollInput(pc::Machine& m) override {
    if (pending() == 0 && whenIdle) whenIdle();
    HeadlessPlatform::pollInput(m);
  }
  void waitForKey(pc::Machine& m) override {
    while (m.keyboard.keys.empty()) {
      if (pending() == 0) {
        key(kEscapeKey, pc::kScanEscape);
        ++escapesGiven;
      }
      HeadlessPlatform::pollInput(m);
    }
    HeadlessPlatform::waitForKey(m);
  }
};

}  // namespace vorn::session
