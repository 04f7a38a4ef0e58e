/*
 * Plays a scripted session into a Machine without a terminal. The builder calls append events to
 * one queue, and polls take them from its front and apply them to the keyboard buffer, the mouse
 * driver or the tick counter. A second queue holds the shift state of each key still unread, so
 * the machine's state can follow what the program takes. Time moves only by scripted ticks and by
 * waits, and a program that waits beyond the script or ends is reported by an exception.
 */
#include "pc/headless_platform.h"

#include "pc/cp437.h"

namespace vorn::pc {

// The machine keeps a bare pointer to this object, so the object must stay where it was built.
HeadlessPlatform::HeadlessPlatform() { machine.platform = this; }

void HeadlessPlatform::key(uint8_t ch, uint8_t scan, ShiftState shift) {
  ScriptedEvent event;
  event.kind = ScriptedEvent::Kind::Key;
  event.key = {ch, scan};
  event.shift = shift;
  script_.push_back(event);
}

void HeadlessPlatform::character(char32_t c) {
  ScriptedEvent event;
  event.kind = ScriptedEvent::Kind::Key;
  event.key = BiosKey{.wide = c};
  script_.push_back(event);
}

void HeadlessPlatform::type(const std::string& text) {
  for (char c : text) {
    const auto ch = static_cast<uint8_t>(c);
    key(ch, ScanCodeOf(ch));
  }
}

void HeadlessPlatform::paste(const std::string& text) {
  // Paste numbers run from 1 to 255 and then start at 1 again, since 0 marks a typed key.
  pastes_ = static_cast<uint8_t>(pastes_ == UINT8_MAX ? 1 : pastes_ + 1);
  for (char c : text) {
    const auto ch = static_cast<uint8_t>(c);
    key(ch, ScanCodeOf(ch));
    script_.back().key.paste = pastes_;
  }
}

void HeadlessPlatform::paste(const std::u32string& text) {
  pastes_ = static_cast<uint8_t>(pastes_ == UINT8_MAX ? 1 : pastes_ + 1);
  for (const char32_t c : text) {
    // Characters with a CP437 byte arrive as ordinary keys with scan codes; the others carry the
    // character in `wide`, with both codes 0.
    if (HasByte(c)) {
      const uint8_t ch = ByteOfCharacter(c);
      key(ch, ScanCodeOf(ch));
    } else {
      character(c);
    }
    script_.back().key.paste = pastes_;
  }
}

void HeadlessPlatform::mouseMove(int row, int col) {
  // Cells count from 1 and pixels from 0: row 3, column 5 gives x = 32, y = 16.
  ScriptedEvent event;
  event.kind = ScriptedEvent::Kind::MouseMove;
  event.x = (col - 1) * kCellPixels;
  event.y = (row - 1) * kCellPixels;
  script_.push_back(event);
}

void HeadlessPlatform::mousePress(int button, int row, int col) {
  // mouseMove appends the event with its position; the lines after it turn that same event into a
  // press.
  mouseMove(row, col);
  script_.back().kind = ScriptedEvent::Kind::MousePress;
  script_.back().button = button;
}

void HeadlessPlatform::mouseRelease(int button, int row, int col) {
  mouseMove(row, col);
  script_.back().kind = ScriptedEvent::Kind::MouseRelease;
  script_.back().button = button;
}

void HeadlessPlatform::mouseWheel(int notches, int row, int col) {
  mouseMove(row, col);
  script_.back().kind = ScriptedEvent::Kind::MouseWheel;
  script_.back().notches = notches;
}

void HeadlessPlatform::shiftState(ShiftState shift) {
  ScriptedEvent event;
  event.kind = ScriptedEvent::Kind::Shift;
  event.shift = shift;
  script_.push_back(event);
}

void HeadlessPlatform::advance(int ticks) {
  ScriptedEvent event;
  event.kind = ScriptedEvent::Kind::AdvanceTicks;
  event.ticks = ticks;
  script_.push_back(event);
}

void HeadlessPlatform::deliver(Machine& m, const ScriptedEvent& event) {
  switch (event.kind) {
    case ScriptedEvent::Kind::Key:
      m.keyboard.push(event.key);
      keyShifts_.push_back(event.shift);
      break;
    case ScriptedEvent::Kind::MouseMove:
      m.mouse.moveTo(event.x, event.y);
      break;
    case ScriptedEvent::Kind::MousePress:
      // The pointer moves first because press() records the current position as the place of the
      // press.
      m.mouse.moveTo(event.x, event.y);
      m.mouse.press(event.button, m.keyboard.shift);
      break;
    case ScriptedEvent::Kind::MouseRelease:
      m.mouse.moveTo(event.x, event.y);
      m.mouse.release(event.button);
      break;
    case ScriptedEvent::Kind::MouseWheel:
      m.mouse.moveTo(event.x, event.y);
      m.mouse.wheel += event.notches;
      break;
    case ScriptedEvent::Kind::Shift:
      m.keyboard.shift = event.shift;
      break;
    case ScriptedEvent::Kind::AdvanceTicks:
      tickCount += static_cast<uint32_t>(event.ticks);
      break;
  }
}

// The shift state answers for the key the program took last, whatever the
// keys scripted after it came with.
void HeadlessPlatform::noteTakenKeys(Machine& m) {
  // Each delivered key adds one entry to both queues, so the surplus here is the number of keys
  // taken since the last poll. With three states and one key left, two are dropped and the second
  // one becomes current.
  while (keyShifts_.size() > m.keyboard.keys.size()) {
    m.keyboard.shift = keyShifts_.front();
    keyShifts_.pop_front();
  }
}

void HeadlessPlatform::pollInput(Machine& m) {
  ++polls;
  if (onPoll) onPoll();
  // Runs before delivery, so that a Shift event delivered now is not overwritten by the state of a
  // key taken earlier.
  noteTakenKeys(m);
  if (script_.empty()) return;
  ScriptedEvent event = script_.front();
  script_.pop_front();
  deliver(m, event);
}

void HeadlessPlatform::waitForKey(Machine& m) {
  ++polls;
  if (onPoll) onPoll();
  noteTakenKeys(m);
  // A waiting key returns at once and leaves the script untouched; otherwise mouse, shift and tick
  // events take effect on the way to the next key.
  while (m.keyboard.keys.empty()) {
    if (script_.empty()) throw ScriptExhausted();
    ScriptedEvent event = script_.front();
    script_.pop_front();
    deliver(m, event);
  }
}

double HeadlessPlatform::secondsSinceMidnight() { return midnightOffset + tickCount / kTicksPerSecond; }

void HeadlessPlatform::waitTicks(Machine&, int ticks) {
  // A negative count would wrap to a huge unsigned one, so it is ignored.
  if (ticks > 0) tickCount += static_cast<uint32_t>(ticks);
}

MemoryMeasures HeadlessPlatform::memory() {
  // Scripted measures are used up one a call; after them the fixed ones answer.
  if (memoryScript.empty()) return memoryMeasures;
  const MemoryMeasures next = memoryScript.front();
  memoryScript.pop_front();
  return next;
}

void HeadlessPlatform::endProgram(Machine&, int status) { throw ProgramEnded{status}; }

}  // namespace vorn::pc
