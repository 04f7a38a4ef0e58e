#pragma once
// The BIOS pair (US layout) of a key with its modifiers.

#include <optional>

#include "pc/keyboard.h"

namespace vorn::term {

// Keys that have no character of their own.
enum class NamedKey { Up, Down, Right, Left, Home, End, PageUp, PageDown, Insert, Delete, F1 };

// A named key; F1 + n (n = 0..11) stands for F1..F12.
pc::BiosKey NamedKeyPair(NamedKey key, int functionIndex, const pc::ShiftState& mods);

// A key that gives a character (a Unicode code point: letters, digits, Escape,
// Enter, Tab, Backspace...) with its modifiers; nothing when the PC has no such
// key. `mods` may be completed: a capital letter sets Shift.
std::optional<pc::BiosKey> CharacterKeyPair(char32_t codePoint, pc::ShiftState& mods);

// A keypad key as the kitty keyboard protocol numbers it (57399 KP_0 to
// 57426 KP_DELETE); nothing for other numbers.
std::optional<pc::BiosKey> KeypadKeyPair(char32_t code, pc::ShiftState& mods);

}  // namespace vorn::term
