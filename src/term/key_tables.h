#pragma once
// The keys a terminal sends, as tables from what ends a sequence (a letter,
// a ~ code, a keypad final, a control byte) to the key and its modifiers.
// Each Push function appends the key's event; the Push...Key ones return
// false where the sequence names no key.

#include <optional>
#include <vector>

#include "pc/keyboard.h"
#include "term/bios_keys.h"
#include "term/input_event.h"

namespace vorn::term {

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
pc::ShiftState Modifiers(int param);
InputEvent KeyEvent(pc::BiosKey key, pc::ShiftState shift);
// A key that gives a character; nothing where the PC has no such key.
void PushCharacter(char32_t cp, pc::ShiftState mods, std::vector<InputEvent>& out);
void PushNamed(NamedKey key, int functionIndex, pc::ShiftState mods, std::vector<InputEvent>& out);
// Keys that end in the same letter after CSI and after SS3: the arrows, Home,
// End and F1-F4.
bool PushLetterKey(char letter, pc::ShiftState mods, std::vector<InputEvent>& out);
// rxvt's arrows with a modifier: a lower-case letter, after CSI with Shift
// and after SS3 with Ctrl.
bool PushRxvtArrow(char letter, pc::ShiftState mods, std::vector<InputEvent>& out);
// The keys of CSI code ~: the editing keys and function keys as xterm, rxvt
// and the Linux console send them.
bool PushTildeKey(int code, pc::ShiftState mods, std::vector<InputEvent>& out);
// rxvt's modifiers of the ~ keys, in place of the ~: $ Shift, ^ Ctrl, @ both.
bool RxvtModifiers(char finalByte, pc::ShiftState& mods);
// The keypad in application mode (SS3 and a final byte), as the kitty
// protocol numbers its keys.
std::optional<char32_t> ApplicationKeypadCode(char final);
// A byte below 32 as a key: the control keys and Ctrl with a letter.
void PushControlByte(uint8_t b, pc::ShiftState mods, std::vector<InputEvent>& out);

}  // namespace vorn::term
