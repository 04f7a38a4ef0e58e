#pragma once
// Keyboard and mouse: key strings and codes, shift state, the mouse driver.

#include <cstdint>
#include <string>

#include "pc/keyboard.h"

namespace vorn::console {

// A key as a string: one character, or character 0 and the scan code; "" for none.
using KeyString = std::string;

// The codes of the keys that type control characters, as a key string's one
// character, GetKeyCode, an input field's exit code and a prompt's answer give them.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;

// Takes the next key if one is waiting, else "" at once; never waits.
KeyString ReadKeyString();
// Waits for a key typed after the call and takes it (keys typed before are
// dropped, pasted keys never answer): its character code, or minus its scan
// code for an extended key.
int GetKeyCode();
// The code of the key waiting, as GetKeyCode gives it, without taking it; 0 when none.
int PeekKeyCode();
// -1 while a Shift key, or a Ctrl key, is held; else 0.
int ShiftPressed();
int CtrlPressed();
// The keyboard's repeat: delay 0-3 (250 to 1000 ms), rate 2-30; other values do nothing.
void SetTypematic(int delay, int rate);
inline constexpr int kLongestTypematicDelay = 3;
inline constexpr int kSlowestTypematicRate = 2;
inline constexpr int kFastestTypematicRate = 30;
// What a wait for a key does with the keys of a paste.
enum class PasteRule {
  Refused,         // a question: pasted keys are dropped, one ErrorBeep for each paste
  TypesPrintable,  // an input field: pasted characters type; the paste's other keys (line
                   // ends, tabs) and the rest of a paste RefusePaste refused are dropped
};
// Waits for a key and takes it, a pasted one as the rule says; the wheel
// turned while it waits is dropped (a question scrolls nothing).
pc::BiosKey TakeKey(PasteRule rule);
// Waits for a typed key and takes it: the key that answers a question.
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
// The text cannot take the character read last: ErrorBeep, once for all such
// keys of one paste, so that a long paste does not sound on and on.
void RefuseCharacter();
// Resets the mouse driver: pointer hidden in the middle of the screen, the
// whole screen its range, no presses counted. present: -1 with a driver, else 0.
void MouseReset(int& present);
// Shows and hides the pointer; the driver counts them, so each Hide needs its Show.
void ShowMouse();
void HideMouse();
// The pointer's position in pixels (8 a cell, from 0) and the buttons held
// (bit 0 left, bit 1 right); all 0 without a mouse.
void MouseState(int& x, int& y, int& buttons);
// For button 1 (left) or 2 (right): the buttons held now, the presses
// since the last request (the count starts again), and where the last one was.
void MousePresses(int button, int& status, int& count, int& x, int& y);
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
// Notches the wheel turned since the last request: negative away from the
// user (up), positive toward the user (down); 0 without a mouse. It takes
// no new input: the queries before it did.
int MouseWheel();
// Keeps the pointer inside the box of cells.
void MouseRange(int ulRow, int ulCol, int lrRow, int lrCol);
// The text pointer's colours: a colour, -1 for the cell's own or -2 for its
// colour inverted; the cell's character shows through.
void MouseTextCursor(int fg, int bg);
// One raw driver call: function ax with its registers, the answers in place.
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
