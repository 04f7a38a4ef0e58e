#pragma once
// Every control sequence the program sends to the terminal, each with what it
// does. A sequence with numbers in it is named by its final byte, sent after
// kCsi and the numbers (a count of 1 is left out where the sequence allows it).

#include <array>
#include <string>
#include <string_view>

namespace vorn::term::seq {

// ---------------------------------------------------------------- single bytes

inline constexpr char kEscape = '\x1b';
inline constexpr char kBell = '\a';            // BEL: one audible warning
inline constexpr char kBackspace = '\b';       // BS: the cursor one column left
inline constexpr char kLineFeed = '\n';        // LF: one row down; at the region's bottom, scrolls it up
inline constexpr char kCarriageReturn = '\r';  // CR: to the left margin's column
inline constexpr char kHorizontalTab = '\t';   // HT: right to the next tab stop, else the last column
inline constexpr char kShiftOut = '\x0e';      // SO: glyphs from G1 (the line-drawing set)
inline constexpr char kShiftIn = '\x0f';       // SI: glyphs from G0 (ASCII)
inline constexpr std::string_view kShiftToG0 = "\x0f";  // SI, as a string to put before others

// ---------------------------------------------------------------- escape sequences

inline constexpr std::string_view kCsi = "\x1b[";  // CSI: starts every sequence named by a final byte
inline constexpr std::string_view kReverseIndex =
    "\x1bM";                                          // RI: one row up; at the region's top, scrolls it down
inline constexpr std::string_view kTabSet = "\x1bH";  // HTS: a tab stop at the cursor's column
inline constexpr std::string_view kLineDrawingIntoG1 =
    "\x1b)0";  // SCS: G1 holds the DEC special graphics set

// ---------------------------------------------------------------- final bytes after kCsi and the numbers

inline constexpr char kCursorPosition = 'H';  // CUP row;col: to a cell, 1-based; without numbers, home
inline constexpr char kCursorUp = 'A';        // CUU n: n rows up, stopping at the region's top
inline constexpr char kCursorDown = 'B';      // CUD n: n rows down, stopping at the region's bottom
inline constexpr char kCursorForward = 'C';   // CUF n: n columns right
inline constexpr char kCursorBack = 'D';      // CUB n: n columns left
inline constexpr char kColumnAbsolute = 'G';  // CHA col: to a column of the same row
inline constexpr char kRowAbsolute = 'd';     // VPA row: to a row, same column, past region edges
inline constexpr char kEraseCharacters =
    'X';  // ECH n: n cells from the cursor blank, in the current background
inline constexpr char kInsertCharacters =
    '@';  // ICH n: n blanks at the cursor, the rest pushed to the right margin
inline constexpr char kDeleteCharacters =
    'P';  // DCH n: n cells at the cursor gone, blanks in from the right margin
inline constexpr char kSetScrollRegion =
    'r';  // DECSTBM top;bottom: rows that scroll; without numbers, all; homes
inline constexpr char kSetLeftRightMargins =
    's';                                      // DECSLRM left;right (while DECLRMM is on); homes the cursor
inline constexpr char kSelectGraphics = 'm';  // SGR params: colours and flags of the cells written after

// A sequence of one count and a final byte, the count left out when it is 1.
inline std::string CsiCount(int count, char final) {
  return std::string(kCsi) + (count == 1 ? std::string() : std::to_string(count)) + final;
}
// The digits of a number that is not negative.
inline int DigitCount(int n) {
  int count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}
inline void AppendNumber(std::string& out, int n) {
  std::array<char, 12> digits;
  int count = 0;
  auto u = static_cast<unsigned>(n);
  do {
    digits[count++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (count > 0) out += digits[--count];
}
// CsiCount's bytes appended, without a string put together for them; and their length.
inline void AppendCsiCount(std::string& out, int count, char final) {
  out += kCsi;
  if (count != 1) AppendNumber(out, count);
  out += final;
}
inline int CsiCountSize(int count) {
  return static_cast<int>(kCsi.size()) + (count == 1 ? 0 : DigitCount(count)) + 1;
}
// A sequence of two numbers and a final byte (CUP, DECSTBM, DECSLRM).
inline std::string CsiPair(int first, int second, char final) {
  return std::string(kCsi) + std::to_string(first) + ";" + std::to_string(second) + final;
}

// DECIC or DECDC: `count` columns inserted (deleted) at the cursor's, in the
// rows of the scroll region between the cursor's column and the right
// margin; nothing where the cursor is outside them.
inline std::string ColumnShift(int count, bool insert) {
  return std::string(kCsi) + (count == 1 ? std::string() : std::to_string(count)) + (insert ? "'}" : "'~");
}

// Tab stops every eight columns in a row of `cols`, as a terminal starts
// with (set from the row's start, where the cursor is left).
inline std::string EveryEighthColumnTabs(int cols) {
  std::string out = "\r\x1b[3g";
  for (int col = 8; col < cols; col += 8) out += "\x1b[8C\x1bH";
  return out;
}

// ---------------------------------------------------------------- whole sequences

inline constexpr std::string_view kEraseToLineEnd = "\x1b[K";  // EL: from the cursor to the row's end blank
inline constexpr std::string_view kEraseScreen = "\x1b[2J";    // ED 2: the whole screen blank
inline constexpr std::string_view kClearAllTabs = "\x1b[3g";   // TBC 3: no tab stop left
inline constexpr std::string_view kFullScrollRegion =
    "\x1b[r";  // DECSTBM: every row scrolls; homes the cursor
inline constexpr std::string_view kDefaultGraphics =
    "\x1b[0m";                                               // SGR 0: the terminal's own colours, no flags
inline constexpr std::string_view kAutowrapOn = "\x1b[?7h";  // DECAWM: a glyph past the last column wraps
inline constexpr std::string_view kMarginsModeOn = "\x1b[?69h";  // DECLRMM: left and right margins may be set
inline constexpr std::string_view kMarginsModeOff = "\x1b[?69l";  // DECLRMM off: margins the full width again
inline constexpr std::string_view kFullMargins = "\x1b[s";        // DECSLRM without numbers: the full width
inline constexpr std::string_view kShowCursor = "\x1b[?25h";      // DECTCEM: the cursor shows
inline constexpr std::string_view kHideCursor = "\x1b[?25l";      // DECTCEM: the cursor hides
inline constexpr std::string_view kBlockCursor = "\x1b[1 q";      // DECSCUSR 1: a blinking block cursor
inline constexpr std::string_view kUnderlineCursor = "\x1b[3 q";  // DECSCUSR 3: a blinking underline cursor
inline constexpr std::string_view kDefaultCursorShape =
    "\x1b[0 q";  // DECSCUSR 0: the terminal's own cursor shape
inline constexpr std::string_view kConsoleBlockCursor = "\x1b[?6c";      // Linux console: a block cursor
inline constexpr std::string_view kConsoleUnderlineCursor = "\x1b[?2c";  // Linux console: an underline cursor
inline constexpr std::string_view kConsoleDefaultCursor = "\x1b[?0c";    // Linux console: its own cursor size

// Modes taken over at the start and given back at the end.
inline constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";   // the alternate screen, cursor saved
inline constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";  // the main screen, cursor restored
inline constexpr std::string_view kMouseClicksOn = "\x1b[?1000h";       // mouse presses and releases reported
inline constexpr std::string_view kMouseClicksOff = "\x1b[?1000l";
inline constexpr std::string_view kMouseDragsOn = "\x1b[?1002h";  // motion with a button held reported
inline constexpr std::string_view kMouseDragsOff = "\x1b[?1002l";
inline constexpr std::string_view kMouseMotionOn = "\x1b[?1003h";  // all motion reported
inline constexpr std::string_view kMouseMotionOff = "\x1b[?1003l";
inline constexpr std::string_view kSgrMouseOn = "\x1b[?1006h";  // mouse reports in SGR form
inline constexpr std::string_view kSgrMouseOff = "\x1b[?1006l";
inline constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";  // a paste comes between markers
inline constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";
inline constexpr std::string_view kKittyKeyboardOn = "\x1b[>1u";  // kitty keyboard: keys told apart
inline constexpr std::string_view kKittyKeyboardOff = "\x1b[<u";  // kitty keyboard: the flags before
inline constexpr std::string_view kModifyOtherKeysOn =
    "\x1b[>4;2m";  // xterm: modifiers reported on every key
inline constexpr std::string_view kModifyOtherKeysOff =
    "\x1b[>4m";  // xterm: modifyOtherKeys back to its default

// Questions; the answers come with the input.
inline constexpr std::string_view kAskKittyKeyboard = "\x1b[?u";     // the kitty keyboard flags, if any
inline constexpr std::string_view kAskModifyOtherKeys = "\x1b[?4m";  // the modifyOtherKeys level, if any
inline constexpr std::string_view kAskMarginsMode = "\x1b[?69$p";    // DECRQM: whether DECLRMM is known
inline constexpr std::string_view kAskDeviceAttributes =
    "\x1b[c";  // DA1: every terminal answers; ends the questions

}  // namespace vorn::term::seq
