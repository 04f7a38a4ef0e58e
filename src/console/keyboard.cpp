/*
 * Takes keys from the machine's keyboard queue and turns them into key strings or codes, keeping
 * track of the paste a key came from. ReadKeyString and PeekKeyCode poll and return at once, while
 * GetKeyCode and TakeTypedKey wait through TakeKey. Taking a key records its paste in takenPaste,
 * and KeyPasted and the Refuse functions judge by that record, so they belong after one key is
 * taken and before the next. A refused paste stays marked in refusedPaste, so that its keys still
 * to come are dropped too.
 */
#include "console/console_state.h"
#include "console/error_beep.h"
#include "console/keyboard_mouse.h"
#include "pc/utf8.h"

namespace vorn::console {
namespace {

constexpr int kByteMask = 0xFF;
constexpr int kTrue = -1;
constexpr uint8_t kFirstPrintable = 32;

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

// The keys of a paste the text refused are dropped as they come; the paste
// is over once another key comes.
void dropRefused(pc::KeyboardBuffer& keyboard) {
  if (keyboard.refusedPaste == 0) return;
  while (!keyboard.keys.empty() && keyboard.keys.front().paste == keyboard.refusedPaste)
    keyboard.keys.pop_front();
  // An empty queue keeps the mark, since more keys of the same paste may still arrive; only a
  // different key at the front shows that it is over.
  if (!keyboard.keys.empty()) keyboard.refusedPaste = 0;
}

// An ordinary key gives its character code, an extended key minus its scan code.
int keyCodeOf(const pc::BiosKey& key) { return key.ch != 0 ? key.ch : -static_cast<int>(key.scan); }

}  // namespace

KeyString ReadKeyString() {
  pc::KeyboardBuffer& keyboard = polledForKeys().keyboard;
  dropRefused(keyboard);
  if (keyboard.keys.empty()) return {};
  const pc::BiosKey key = keyboard.keys.front();
  keyboard.keys.pop_front();
  keyboard.takenPaste = key.paste;
  if (key.ch != 0) return KeyString(1, static_cast<char>(key.ch));
  if (key.wide != 0) return CharacterKey(key.wide);
  return ExtendedKey(key.scan);
}

KeyString CharacterKey(char32_t character) {
  KeyString key = ExtendedKey(kScanOtherCharacter);
  pc::AppendUtf8(key, character);
  return key;
}

char32_t CharacterOfKey(std::string_view key) {
  // The shortest such key has three bytes, as at least one byte of UTF-8 follows the two leading
  // ones: U+20AC gives 00 FF E2 82 AC. Without the cast, a signed char holding 0xFF would be -1
  // and would not equal 255.
  if (key.size() < 3 || key[0] != '\0' || static_cast<uint8_t>(key[1]) != kScanOtherCharacter) return 0;
  const pc::Utf8Sequence sequence = pc::DecodeUtf8Sequence(key.substr(2));
  return sequence.kind == pc::Utf8Sequence::Kind::Character ? sequence.codePoint : 0;
}

int GetKeyCode() {
  // Keys typed before the question must not answer it.
  pc::Machine& machine = Machine();
  machine.platform->clearKeys(machine);
  return keyCodeOf(TakeTypedKey());
}

pc::BiosKey TakeKey(PasteRule rule) {
  pc::Machine& machine = Machine();
  pc::KeyboardBuffer& keyboard = machine.keyboard;
  while (true) {
    machine.platform->waitForKey(machine);
    // The wheel turned while a question waits scrolls nothing, now or once it is answered.
    machine.mouse.wheel = 0;
    const pc::BiosKey key = keyboard.keys.front();
    keyboard.keys.pop_front();
    if (rule == PasteRule::TypesPrintable) {
      if (key.paste != 0 && key.paste == keyboard.refusedPaste) continue;
      keyboard.refusedPaste = 0;
    }
    keyboard.takenPaste = key.paste;
    if (key.paste == 0) return key;
    if (rule == PasteRule::TypesPrintable) {
      if (key.ch >= kFirstPrintable || key.wide != 0) return key;
    } else if (key.paste != keyboard.beepedPaste) {
      keyboard.beepedPaste = key.paste;
      ErrorBeep();
    }
  }
}

pc::BiosKey TakeTypedKey() { return TakeKey(PasteRule::Refused); }

void RefusePaste() {
  pc::KeyboardBuffer& keyboard = Machine().keyboard;
  if (keyboard.takenPaste == 0 || keyboard.takenPaste == keyboard.refusedPaste) return;
  // The mark must be set before dropRefused runs, which does nothing while it is 0.
  keyboard.refusedPaste = keyboard.takenPaste;
  dropRefused(keyboard);
  ErrorBeep();
}

void RefuseKey() {
  if (Machine().keyboard.takenPaste != 0) {
    RefusePaste();
  } else {
    ErrorBeep();
  }
}

int KeyPasted() { return Machine().keyboard.takenPaste != 0 ? kTrue : 0; }

void RefuseCharacter() {
  pc::KeyboardBuffer& keyboard = Machine().keyboard;
  if (keyboard.takenPaste != 0) {
    // TakeKey uses beepedPaste as well, so a paste that has already sounded there stays silent
    // here.
    if (keyboard.takenPaste == keyboard.beepedPaste) return;
    keyboard.beepedPaste = keyboard.takenPaste;
  }
  ErrorBeep();
}

int PeekKeyCode() {
  pc::KeyboardBuffer& keyboard = polledForKeys().keyboard;
  dropRefused(keyboard);
  return keyboard.keys.empty() ? 0 : keyCodeOf(keyboard.keys.front());
}

int ShiftPressed() { return polled().keyboard.shift.shift ? kTrue : 0; }

int CtrlPressed() { return polled().keyboard.shift.ctrl ? kTrue : 0; }

void SetTypematic(int delay, int rate) {
  // Only the low byte counts: a delay of 257 acts as 1, while -1 becomes 255 and is turned down.
  // The mask also rules out negative values, so the delay needs no lower limit.
  const int d = delay & kByteMask;
  const int r = rate & kByteMask;
  if (d > kLongestTypematicDelay || r < kSlowestTypematicRate || r > kFastestTypematicRate) return;
  pc::Machine& machine = Machine();
  machine.platform->setTypematic(d, r);
}

}  // namespace vorn::console
