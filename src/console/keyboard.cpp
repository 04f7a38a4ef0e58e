#include "console/console_state.h"
#include "console/keyboard_mouse.h"

namespace vorn::console {
namespace {

constexpr int kLongestTypematicDelay = 3;  // 0-3: 250 to 1000 ms
constexpr int kSlowestRate = 2;
constexpr int kFastestRate = 30;
constexpr int kByteMask = 0xFF;
constexpr int kTrue = -1;

pc::Machine& polled() {
  pc::Machine& machine = Machine();
  machine.platform->pollInput(machine);
  return machine;
}

// The queries for a key are where an idle program's loop may sleep.
pc::Machine& polledForKeys() {
  pc::Machine& machine = Machine();
  machine.platform->pollKeys(machine);
  return machine;
}

// An ordinary key gives its character code, an extended key minus its scan code.
int keyCodeOf(const pc::BiosKey& key) { return key.ch != 0 ? key.ch : -static_cast<int>(key.scan); }

}  // namespace

KeyString ReadKeyString() {
  pc::KeyboardBuffer& keyboard = polledForKeys().keyboard;
  if (keyboard.keys.empty()) return {};
  const pc::BiosKey key = keyboard.keys.front();
  keyboard.keys.pop_front();
  if (key.ch != 0) return KeyString(1, static_cast<char>(key.ch));
  return ExtendedKey(key.scan);
}

int GetKeyCode() {
  // Keys typed before the question must not answer it.
  pc::Machine& machine = Machine();
  machine.keyboard.keys.clear();
  machine.platform->waitForKey(machine);
  const pc::BiosKey key = machine.keyboard.keys.front();
  machine.keyboard.keys.pop_front();
  return keyCodeOf(key);
}

int PeekKeyCode() {
  const pc::KeyboardBuffer& keyboard = polledForKeys().keyboard;
  return keyboard.keys.empty() ? 0 : keyCodeOf(keyboard.keys.front());
}

int ShiftPressed() { return polled().keyboard.shift.shift ? kTrue : 0; }

int CtrlPressed() { return polled().keyboard.shift.ctrl ? kTrue : 0; }

void SetTypematic(int delay, int rate) {
  const int d = delay & kByteMask;
  const int r = rate & kByteMask;
  if (d > kLongestTypematicDelay || r < kSlowestRate || r > kFastestRate) return;
  pc::Machine& machine = Machine();
  machine.platform->setTypematic(d, r);
}

}  // namespace vorn::console
