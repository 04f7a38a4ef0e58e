#pragma once
// Runs the program on a thread of its own and stops it at each poll that finds
// no event left, so that the test can look at its state between events and
// give the next ones. The program sees one run from start to end, as a user's
// session is, with no return to the test in between.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "session_platform.h"

namespace vorn::session {

class SteppedProgram {
 public:
  // Starts `program` and waits for its first poll with no event.
  SteppedProgram(SessionPlatform& platform, std::function<void()> program) {
    platform.whenIdle = [this] { pause(); };
    thread_ = std::thread([this, program = std::move(program)] {
      try {
        program();
        end("the program returned");
      } catch (const Stopped&) {
        end("");
      } catch (const pc::ProgramEnded& ended) {
        end("the program ended with status " + std::to_string(ended.status));
      } catch (const std::exception& e) {
        end(std::string("the program threw: ") + e.what());
      }
    });
    waitForPause();
  }
  ~SteppedProgram() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      paused_ = false;
    }
    changed_.notify_all();
    thread_.join();
  }
  SteppedProgram(const SteppedProgram&) = delete;
  SteppedProgram& operator=(const SteppedProgram&) = delete;

  // Lets the program take the events given since the last pause; returns at
  // its next pause, or once it ended.
  void step() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (ended_) return;
      paused_ = false;
    }
    changed_.notify_all();
    waitForPause();
  }
  // Why the program ended before it was stopped; empty while it runs.
  std::string endedBecause() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return endNote_;
  }
  bool ended() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
  }

 private:
  struct Stopped {};

  // On the program's thread: waits until the test lets it go on.
  void pause() {
    std::unique_lock<std::mutex> lock(mutex_);
    paused_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !paused_; });
    if (stopping_) throw Stopped{};
  }
  void end(const std::string& note) {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    endNote_ = note;
    changed_.notify_all();
  }
  void waitForPause() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return paused_ || ended_; });
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool paused_ = false, stopping_ = false, ended_ = false;
  std::string endNote_;
  std::thread thread_;
};

}  // namespace vorn::session
