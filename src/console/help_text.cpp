// The help screen's text: 42 fixed-width records in code page 437. Record 1
// is the box's top edge, 10 its bottom edge; 2-9, 11-18, 19-26, 27-34 and
// 35-42 are the five pages, whose last record ends in the page indicator (18).

#include <algorithm>
#include <array>
#include <string_view>

#include "console/line_arrays.h"

namespace vorn::console {

namespace {

// Holds the help screen as constant bytes and copies them, record after record with nothing
// between, into a caller's buffer. The table is checked while compiling: each record must have the
// full width and all of them together must fill exactly kHelpTextBytes, so a record can be found
// by arithmetic alone. Record n begins at byte (n - 1) * 57: record 9 begins at 456, and its page
// indicator, the last byte, is at 512. The two edge records are stored once beside five pages of
// eight, which makes 5 * 8 + 2 = 42.
constexpr int kHelpRecordCount = 42;
constexpr size_t kHelpRecordWidth = 57;

// A changed line must keep its 57 bytes, counted after the escapes, each of which is one byte. A
// hex escape takes in every hex digit that follows it, so a digit or a letter from A to F straight
// after one would alter it; here a space, another escape or the end of the literal follows.
// Records 1 and 10 are joined from several literals, and only the comma ends a record.
constexpr std::array<std::string_view, kHelpRecordCount> kHelpRecords = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB5 "
    "Help "
    "\xC6\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xBB",                                                             // 1
    "\xBA Home/End        - Move cursor to start/end of line    \xBA",  // 2
    "\xBA Ctrl-Home/End   - Move cursor to top/bottom of screen \xBA",  // 3
    "\xBA PgUp/PgDn       - Display previous/next page          \xBA",  // 4
    "\xBA Ctrl-PgUp/PgDn  - Display first/last page             \xBA",  // 5
    "\xBA Ctrl-Left/Right - Move cursor by whole words          \xBA",  // 6
    "\xBA Ctrl-Y          - Delete the current line             \xBA",  // 7
    "\xBA Ctrl-N          - Insert a new line above             \xBA",  // 8
    "\xBA Escape          - Exit edit window                    \x12",  // 9
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB5 Press Escape to exit help "
    "\xC6\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",       // 10
    "\xBA                                                       \xBA",    // 11
    "\xBA Use the Shift-Cursor keys to begin a block operation. \xBA",    // 12
    "\xBA To mark a column use Shift-Right and then Shift-Down. \xBA",    // 13
    "\xBA Once a block has been marked, any key except Escape   \xBA",    // 14
    "\xBA will capture it into the Paste buffer.  If Delete is  \xBA",    // 15
    "\xBA pressed, the block will be captured and then deleted. \xBA",    // 16
    "\xBA Use Shift-Ins or Ctrl-V to paste the block elsewhere. \xBA",    // 17
    "\xBA                                                       \x12",    // 18
    "\xBA                                                       \xBA",    // 19
    "\xBA To mark a block with the mouse, simply position the   \xBA",    // 20
    "\xBA mouse cursor at the beginning of the block and press  \xBA",    // 21
    "\xBA the left button.  While the button is down the cursor \xBA",    // 22
    "\xBA may be moved in any direction.  If the mouse is first \xBA",    // 23
    "\xBA moved up or down, marking is in \"sentence\" mode.  To  \xBA",  // 24
    "\xBA mark a block in column mode move left or right first. \xBA",    // 25
    "\xBA                                                       \x12",    // 26
    "\xBA The text may be scrolled either by sliding the scroll \xBA",    // 27
    "\xBA bar diamonds at the bottom and right, or by pressing  \xBA",    // 28
    "\xBA on the arrow icons near the bottom right corner.  The \xBA",    // 29
    "\xBA window may be resized by pressing on the lower right  \xBA",    // 30
    "\xBA or top left corners, and then moving the mouse.  The  \xBA",    // 31
    "\xBA right margin may be changed by pressing on the right  \xBA",    // 32
    "\xBA margin icon at the top of the screen, and then moving \xBA",    // 33
    "\xBA it to the desired new position.                       \x12",    // 34
    "\xBA Ctrl-F          - Find text, from the cursor on       \xBA",    // 35
    "\xBA Ctrl-L / Ctrl-K - Find the next / the previous match  \xBA",    // 36
    "\xBA Ctrl-E          - Replace: Y yes, N no, A all, Esc    \xBA",    // 37
    "\xBA Ctrl-G          - Go to a line by its number          \xBA",    // 38
    "\xBA Ctrl-Z / Ctrl-R - Undo / redo the last change         \xBA",    // 39
    "\xBA A search ignores case unless its text holds a capital \xBA",    // 40
    "\xBA letter.  Shift and a cursor key mark from the match.  \xBA",    // 41
    "\xBA F2              - Switch the screen to the F2=nn rows \x12",    // 42
};

// A list of fewer than 42 records would leave empty views at the end of the array, whose size of 0
// fails this test just as a miscounted line does.
constexpr bool allRecordsFullWidth() {
  for (std::string_view record : kHelpRecords) {
    if (record.size() != kHelpRecordWidth) return false;
  }
  return true;
}
static_assert(allRecordsFullWidth());
// 42 * 57 is 2394, so adding or removing a record needs a matching change to kHelpTextBytes.
static_assert(kHelpRecordCount * kHelpRecordWidth == kHelpTextBytes);

}  // namespace

// The caller provides room for kHelpTextBytes bytes; the text gets no terminating zero. std::copy
// returns the position after the last byte written, which is where the next record starts.
void HelpText(uint8_t* buffer) {
  for (std::string_view record : kHelpRecords) buffer = std::copy(record.begin(), record.end(), buffer);
}

}  // namespace vorn::console
