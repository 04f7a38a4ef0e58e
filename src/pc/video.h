#pragma once
// The PC's text screen as plain data: video memory, adapter and cursor.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn::pc {

inline constexpr int kScreenColumns = 80;  // the width of the PC's text modes
inline constexpr int kMaxScreenRows = 50;  // the most rows a PC text mode has
// A terminal larger than 80 x 25 gets a screen of its size, up to this bound;
// the rest of a larger terminal stays blank.
inline constexpr int kMaxVideoColumns = 255;
inline constexpr int kMaxVideoRows = 127;

// The code that a cell holding a character CP437 lacks shows to those who
// read its CP437 code.
inline constexpr uint8_t kCodeOfOtherCharacter = '?';

// Character and attribute of one cell. The character is a CP437 code, as the
// adapter stores it, or a Unicode character that CP437 lacks. Packed, so that
// cells compare as the bytes they are, with nothing between their fields.
struct [[gnu::packed]] Cell {
  uint8_t ch = ' ';   // the CP437 code; kCodeOfOtherCharacter for a character CP437 lacks
  uint8_t attr = 7;   // background * 16 + foreground
  char32_t wide = 0;  // the character CP437 lacks, or 0 when `ch` is the character

  // Puts a Unicode character in the cell: as its CP437 code where CP437 has it
  // (characters below 80h as themselves, the control codes as their pictures).
  void setCharacter(char32_t character) {
    if (character < kFirstHighCharacter) {  // most text: written without a look-up
      ch = static_cast<uint8_t>(character);
      wide = 0;
    } else {
      setHighCharacter(character);
    }
  }
  // The character as Unicode: the CP437 code's glyph, or the other character.
  char32_t character() const;
  friend bool operator==(const Cell&, const Cell&) = default;

 private:
  static constexpr char32_t kFirstHighCharacter = 0x80;  // below it, characters are their own CP437 codes
  void setHighCharacter(char32_t character);
};

// A box of cells: 1-based rows and columns, both corners included.
struct ScreenArea {
  int top = 1, left = 1, bottom = 1, right = 1;
  friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// The screen the display can show: the terminal's size within the bound, and
// never less than the 80 x 25 of the normal text mode.
struct DisplaySize {
  int rows = 25, columns = kScreenColumns;
  friend bool operator==(const DisplaySize&, const DisplaySize&) = default;
};

// Video memory, room for the largest screen; the mode shows the first `rows`
// rows of `columns` cells each, row after row.
struct VideoMemory {
  std::array<Cell, size_t{kMaxVideoColumns} * kMaxVideoRows> cells{};  // row-major, `columns` a row
  int rows = 25;                 // rows the mode shows: 25, 43 or 50, or the display's
  int columns = kScreenColumns;  // cells a row: 80, or the display's
  DisplaySize display;           // what the display can show, kept by the platform
  // The areas the screen services saved and have not put back yet, latest
  // last: what a box or a window covers while it is shown.
  std::vector<ScreenArea> savedAreas;

  // 1-based row and column, as the screen services count.
  Cell& at(int row, int col) {
    return cells[static_cast<size_t>(row - 1) * static_cast<size_t>(columns) + static_cast<size_t>(col - 1)];
  }
  const Cell& at(int row, int col) const {
    return cells[static_cast<size_t>(row - 1) * static_cast<size_t>(columns) + static_cast<size_t>(col - 1)];
  }
  // The characters of columns first..last of a row (last 0: the row's end),
  // for tests and diagnostics.
  std::string text(int row, int first = 1, int last = 0) const;
  // The same characters as UTF-8, each CP437 code as its glyph.
  std::string utf8Text(int row, int first = 1, int last = 0) const;
};

// EGA palette registers at power-on: colours 0-5, brown as 20, light grey, then 56-63.
inline constexpr std::array<uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                            56, 57, 58, 59, 60, 61, 62, 63};

struct VideoAdapter {
  int code = 7;                                       // adapter code: 7 VGA colour, 6 VGA monochrome
  int mode = 3;                                       // BIOS video mode (3: 80-column colour text)
  bool blink = true;                                  // attribute bit 7 blinks (else bright background)
  std::array<uint8_t, 16> palette = kDefaultPalette;  // palette registers, 6-bit EGA colours
};

// The hardware cursor: position and scan lines; bit 5 of the start line hides it.
struct Cursor {
  int row = 1;
  int col = 1;
  uint8_t startLine = 6;
  uint8_t endLine = 7;
  bool hidden() const { return (startLine & 0x20) != 0; }
};

}  // namespace vorn::pc
