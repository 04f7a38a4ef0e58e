#pragma once
// Keyboard and mouse: key strings and codes, shift state, the mouse driver.

#include <cstdint>
#include <string>

#include "pc/keyboard.h"

namespace vorn::console {

// A key as a string: one character, or character 0 and the scan code; "" for none.
using KeyString = std::string;

KeyString ReadKeyString();
int GetKeyCode();
int PeekKeyCode();
int ShiftPressed();
int CtrlPressed();
void SetTypematic(int delay, int rate);
// Waits for a typed key and takes it: the key that answers a question. Keys
// that come in a paste meanwhile are dropped, one ErrorBeep for each paste.
pc::BiosKey TakeTypedKey();
// The text cannot take the key read last (no line is left for a line end):
// when that key came in a paste, the rest of the paste is dropped, the keys
// waiting and those still to come, with one ErrorBeep. A typed key: nothing.
void RefusePaste();
// The text cannot take the key read last (no line left, a line too long): a
// pasted key drops the rest of its paste as RefusePaste does, with its one
// ErrorBeep; a typed key gets the ErrorBeep.
void RefuseKey();
// True (-1) when the key read last came in a paste, else 0.
int KeyPasted();
void MouseReset(int& present);
void ShowMouse();
void HideMouse();
void MouseState(int& x, int& y, int& buttons);
void MousePresses(int button, int& status, int& count, int& x, int& y);
// Notches the wheel turned since the last request: negative away from the
// user (up), positive toward the user (down); 0 without a mouse. It takes
// no new input: the queries before it did.
int MouseWheel();
void MouseRange(int ulRow, int ulCol, int lrRow, int lrCol);
void MouseTextCursor(int fg, int bg);
void MouseCall(int& ax, int& bx, int& cx, int& dx);

// The key string of an extended key with the given scan code.
inline KeyString ExtendedKey(uint8_t scan) { return KeyString{'\0', static_cast<char>(scan)}; }
// A typed character that CP437 lacks: a zero, kScanOtherCharacter, then the
// character's UTF-8. No key of the PC has that scan code.
inline constexpr uint8_t kScanOtherCharacter = 0xFF;
KeyString CharacterKey(char32_t character);
// The character of such a key; 0 for any other key.
char32_t CharacterOfKey(std::string_view key);

}  // namespace vorn::console
