#pragma once
// A one-line input field edited in place on the screen.

#include <string>

namespace vorn::console {

// The colours the program's questions and input fields are shown in: the
// question and a field done with, and a field being edited.
inline constexpr int kPlainAttr = 7;
inline constexpr int kEditAttr = 31;

// Edits `text` (as wide as its length) in a field at (row, col) in editAttr:
// typing (in insert or overwrite mode, Ins switching), the arrows, Home, End,
// Backspace, Del, Alt+C to clear and Alt+R to restore. The input ends at a
// key the field does not take, or at the field's ends (Backspace at the
// start, Left or Right past an end, a typed last cell); exitCode is that
// key's code as GetKeyCode gives it, textLen the used length, and the field
// is redrawn in doneAttr. numericOnly 1 takes only digits, signs, "." and
// "E"; upperCase 1 shows and keeps letters in upper case.
// With `selected` 1 the initial text starts selected, shown in the editing
// colours exchanged with the cursor after it: a character typed (or pasted),
// Backspace or Del first clears the field; any other key keeps the text.
void InputField(std::string& text, int& textLen, int& exitCode, int numericOnly, int upperCase, int doneAttr,
                int editAttr, int row, int col, int selected = 0);

// The longest file name a path field takes, in bytes: the longest path Linux takes.
inline constexpr size_t kLongestPath = 4095;

// A field for a file name of any length up to kLongestPath: `width` cells
// from (row, col) show the part of `text` around the cursor, scrolled sideways
// as the cursor moves. Characters are taken as typed (no case change); the
// keys are InputField's: Enter, Escape and the other keys that end it give
// `exitCode` as there (Backspace and Left at the start, Right at the end).
// The field edits the name's characters (NameCharacters), so a UTF-8 host's
// name shows and takes any character; `text` holds the name as edited,
// without trailing blanks, in the name's bytes (NameFromCharacters).
void PathField(std::string& text, int& exitCode, int doneAttr, int editAttr, int row, int col, int width);

// What a line field takes.
struct LineFieldRules {
  size_t longest = 0;                  // the most characters the text holds; more beep
  bool numericOnly = false;            // only digits, signs, "." and "E"; other characters are ignored
  bool anyCharacter = true;            // characters CP437 lacks are taken; else they beep (once a paste)
  bool selected = false;               // the initial text starts selected, as InputField's does
  bool onlyEnterAndEscapeEnd = false;  // the other keys that would end the field do nothing
};

// A field for a line of characters (a search text, a number): `width` cells
// from (row, col) show the part of `text` around the cursor, scrolled
// sideways as it moves. The keys are PathField's; a selected text shows in
// the editing colours exchanged, and the first character typed (or pasted),
// Backspace or Del clears it, while any other key keeps it. `text` receives
// the characters as edited, without trailing blanks; `exitCode` the code of
// the key that ended the field.
void LineField(std::u32string& text, int& exitCode, const LineFieldRules& rules, int doneAttr, int editAttr,
               int row, int col, int width);

}  // namespace vorn::console
