#pragma once
// The machine the tests run on: scripted keys and mouse events, a clock the
// test advances, and video memory the test reads back.

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace vorn::pc {

// Thrown when the program waits for a key that the script does not hold.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the program waited for a key the script does not hold") {}
};

// Thrown by endProgram so that a test can see the program end.
struct ProgramEnded {
  int status;
};

// One scripted input event. Each pollInput or pollKeys delivers at most one.
struct ScriptedEvent {
  enum class Kind { Key, MouseMove, MousePress, MouseRelease, MouseWheel, Shift, AdvanceTicks };
  Kind kind = Kind::Key;
  BiosKey key{};
  ShiftState shift{};  // Key and Shift: the shift state that comes with the event
  int x = 0, y = 0;    // mouse events: pixel position
  int button = 0;      // MousePress/MouseRelease: 0 left, 1 right, 2 middle
  int notches = 0;     // MouseWheel: up < 0 < down
  int ticks = 0;       // AdvanceTicks
};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();

  Machine machine;
  MemoryMeasures memoryMeasures;            // what memory() reports; tests lower it
  std::deque<MemoryMeasures> memoryScript;  // reported first, one a call: memory that runs out meanwhile
  uint32_t tickCount = 0;                   // advanced by waits and by AdvanceTicks events
  double midnightOffset = 36000;            // time of day at tick 0, in seconds
  int bells = 0;                            // bell() calls
  std::vector<int> typematic;               // delay, rate of the last setTypematic, if any
  int polls = 0;                            // pollInput, pollKeys and waitForKey calls
  EmergencySave emergencySave = nullptr;    // what a hang-up, a signal to end or a crash would run
  std::function<void()> onPoll;             // runs at every poll before the next event arrives
  std::string exitNote;                     // what the program asked to write on stderr at its end

  // Script building. Keys are given as BIOS pairs or as typed characters.
  void key(uint8_t ch, uint8_t scan, ShiftState shift = {});
  void extendedKey(uint8_t scan, ShiftState shift = {}) { key(0, scan, shift); }
  void character(char32_t c);          // a typed character that CP437 lacks
  void type(const std::string& text);  // ordinary characters with their US scan codes
  // The same characters arriving as one paste (each paste gets the next number); \r is Enter.
  void paste(const std::string& text);
  // A paste of characters as the terminal's decoder delivers them: those that
  // CP437 has as their codes, the others as keys of their own.
  void paste(const std::u32string& text);
  void mouseMove(int row, int col);  // to the top-left pixel of a cell
  void mousePress(int button, int row, int col);
  void mouseRelease(int button, int row, int col);
  void mouseWheel(int notches, int row, int col);  // up < 0 < down, with the pointer on a cell
  void shiftState(ShiftState shift);
  void advance(int ticks);
  size_t pending() const { return script_.size(); }

  void pollInput(Machine& m) override;
  void pollKeys(Machine& m) override { pollInput(m); }
  void waitForKey(Machine& m) override;
  void clearKeys(Machine& m) override { m.keyboard.keys.clear(); }
  uint32_t ticks() override { return tickCount; }
  double secondsSinceMidnight() override;
  void waitTicks(Machine& m, int ticks) override;
  void bell() override { ++bells; }
  void setTypematic(int delay, int rate) override { typematic = {delay, rate}; }
  MemoryMeasures memory() override;
  void setEmergencySave(EmergencySave save) override { emergencySave = save; }
  void noteOnExit(const char* note) override { exitNote = note; }
  [[noreturn]] void endProgram(Machine& m, int status) override;

 private:
  void deliver(Machine& m, const ScriptedEvent& event);
  void noteTakenKeys(Machine& m);
  std::deque<ScriptedEvent> script_;
  uint8_t pastes_ = 0;
  // The shift state that came with each key in the keyboard buffer, oldest
  // first: the state follows the key the program took last, as on the terminal.
  std::deque<ShiftState> keyShifts_;
};

}  // namespace vorn::pc
