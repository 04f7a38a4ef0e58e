#pragma once
// The record shared by the shell and the engine: 26 signed 16-bit fields, in order.

#include <cstdint>

namespace vorn::editor {

struct EditState {
  int16_t WinRows = 0;          // text rows of the window
  int16_t WinCols = 0;          // text columns of the window
  int16_t RightMargin = 0;      // word-wrap margin column; 0 = no word wrap
  int16_t TabWidth = 0;         // distance of the tab stops
  int16_t TextColor = 0;        // attribute of text cells (low byte used)
  int16_t Framed = 0;           // non-zero: frame with ruler, scroll bars and indicators
  int16_t WinLeft = 0;          // screen column of the window's first text column
  int16_t LeftCol = 0;          // first text column shown
  int16_t CurCol = 0;           // cursor column in the line
  int16_t WinTop = 0;           // screen row of the window's first text row
  int16_t TopLine = 0;          // index of the first line shown
  int16_t CurLine = 0;          // index of the cursor line
  int16_t BlockStartLine = 0;   // first line of the captured block, 0 = nothing captured
  int16_t BlockStartCol = 0;    // first column of the captured block
  int16_t BlockEndLine = 0;     // last line of the captured block
  int16_t BlockEndCol = 0;      // last column of the captured block
  int16_t BlockColumnMode = 0;  // -1 column block, 0 sentence block
  int16_t HighlightShown = 0;   // -1 while a marking highlight may be on the screen
  int16_t LeftPresses = 0;      // left-button press count of the last event read
  int16_t MouseRow = 0;         // screen row under the mouse
  int16_t MouseCol = 0;         // screen column under the mouse
  int16_t InsertMode = 0;       // typing mode on return: -1 insert, 1 overwrite
  int16_t Modified = 0;         // -1 after any change of the text
  int16_t LineCount = 0;        // index of the last non-empty line, 0 for an empty text
  int16_t ErrorCode = 0;        // 1 low memory or refused block, 2 reflow out of lines
  int16_t CursorEndLine = 0;    // last scan line of the text cursor
};

static_assert(sizeof(EditState) == 26 * sizeof(int16_t));

// The values ErrorCode takes besides 0.
inline constexpr int16_t kLowMemoryError = 1;  // too little memory left after a key
inline constexpr int16_t kRefusedError = 1;    // a block refused: too large to capture or paste
inline constexpr int16_t kCapacityError = 2;   // a reflow ran out of lines

// The columns a word-wrap margin may take: set-up holds RightMargin to them,
// and the margin dragged on the ruler stops at the first.
inline constexpr int kMinRightMargin = 10;
inline constexpr int kMaxRightMargin = 255;

// A value worked out in int, stored back into one of the record's fields: it
// wraps to 16 bits as the fields do.
constexpr int16_t toField(int value) { return static_cast<int16_t>(value); }

}  // namespace vorn::editor
