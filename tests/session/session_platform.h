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
  static constexpr int kPatience = 1000;

  // Keys the program has not read yet wait for it: it gets polls without an
  // event until it reads them, up to kPatience polls.
  void pollInput(pc::Machine& m) override {
    if (pending() == 0 && whenIdle) {
      if (m.keyboard.keys.empty() || unreadPolls_ == kPatience) {
        unreadPolls_ = 0;
        whenIdle();
      } else {
        ++unreadPolls_;
        advance(0);
      }
    }
    HeadlessPlatform::pollInput(m);
  }
  void waitForKey(pc::Machine& m) override {
    while (m.keyboard.keys.empty()) {
      if (pending() == 0) {
        key(kEscapeKey, pc::kScanEscape);
      }
      HeadlessPlatform::pollInput(m);
    }
    HeadlessPlatform::waitForKey(m);
  }

 private:
  int unreadPolls_ = 0;
};

}  // namespace vorn::session
