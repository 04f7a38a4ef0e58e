#pragma once
// Text screen output: cells, boxes, frames, scrolls, cursor and adapter.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/text_line.h"
#include "pc/video.h"

namespace vorn::console {

inline constexpr int kKeepAttr = 255;  // write characters only, keep the attributes

// A saved cell: character in the low byte, attribute in the high byte.
using CellValue = uint16_t;

// Writes the text into the cells from (row, col) on, in attribute attr
// (kKeepAttr: characters only); past column 80 it goes on in the next row.
void PrintAt(std::string_view text, int row, int col, int attr);
// The same from the cursor's cell, with the mouse pointer hidden meanwhile.
void PrintAtCursor(std::string_view text, int attr);
// The same from the cursor's cell, leaving the mouse pointer alone.
void PrintAtCursorPlain(std::string_view text, int attr);
// Shows `rows` consecutive lines from firstLine on, `width` cells each from
// character firstChar, starting at the cursor.
void PrintLineWindow(const std::string* firstLine, int rows, int firstChar, int width, int attr);
// The same for characters of any kind.
void PrintAt(std::u32string_view text, int row, int col, int attr);
void PrintAtCursor(std::u32string_view text, int attr);
void PrintLineWindow(const Line* firstLine, int rows, int firstChar, int width, int attr);
// The same for `rows` fixed-width records of recordLength bytes each.
void PrintRecordWindow(const uint8_t* buffer, int recordLength, int rows, int firstChar, int width, int attr);
// Fills the box with blanks in attribute attr.
void ClearBox(int ulRow, int ulCol, int lrRow, int lrCol, int attr);
// Gives the box's cells attribute attr, their characters kept.
void SetBoxColor(int ulRow, int ulCol, int lrRow, int lrCol, int attr);
// Draws the box's outline: style 1 single lines, 2 double, 3 double
// horizontals with single verticals, 4 the reverse; any other style value is
// the character the whole outline is drawn with.
void DrawFrame(int ulRow, int ulCol, int lrRow, int lrCol, int style, int attr);
// Copies the box's cells into buffer, row by row (BoxCellCount cells).
void SaveBox(int ulRow, int ulCol, int lrRow, int lrCol, CellValue* buffer);
// Puts cells saved by SaveBox back into the same box.
void RestoreBox(int ulRow, int ulCol, int lrRow, int lrCol, const CellValue* buffer);
// Puts saved cells into a box, taking each row from `stride` cells further on
// in buffer: a part of a larger saved area.
void PutBox(int ulRow, int ulCol, int lrRow, int lrCol, int stride, const CellValue* buffer);
// The same with whole cells, which keep characters that CP437 lacks.
void SaveBox(int ulRow, int ulCol, int lrRow, int lrCol, pc::Cell* buffer);
void RestoreBox(int ulRow, int ulCol, int lrRow, int lrCol, const pc::Cell* buffer);
void PutBox(int ulRow, int ulCol, int lrRow, int lrCol, int stride, const pc::Cell* buffer);
// Copies the box's cells into buffer, row by row, as SaveBox does, only to
// read them: no box is taken to cover them.
void ReadBox(int ulRow, int ulCol, int lrRow, int lrCol, pc::Cell* buffer);
// The screen's cell writes up to a moment, so that a caller can ask later
// which cells were written after it.
struct ScreenWriteMark {
  uint64_t memory = 0;  // which video memory, so that another one counts as all written
  uint64_t writes = 0;  // its writes so far
  int columns = 0;      // its cells a row, so that a new layout counts as all written
};
ScreenWriteMark MarkScreenWrites();
// The first row from fromRow to lrRow in which a shown cell of columns
// ulCol..lrCol was written after the mark was taken; lrRow + 1 when none was.
int NextRowWrittenSince(int fromRow, int ulCol, int lrRow, int lrCol, const ScreenWriteMark& mark);
// The number of cells of the box: what SaveBox needs room for.
int BoxCellCount(int ulRow, int ulCol, int lrRow, int lrCol);
// Moves the box's contents count rows up, down, or count columns left,
// right (clipped to the screen; at most the box); the cells left behind
// become blanks with their attributes kept. There is one page, whatever `page` says.
void ScrollUp(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page);
void ScrollDown(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page);
void ScrollLeft(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page);
void ScrollRight(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page);
// Puts the hardware cursor on (row, col).
void LocateCursor(int row, int col);
// The hardware cursor's row and column.
int CursorRow();
int CursorColumn();
// The cursor's first and last scan line; bit 5 of startLine hides it.
void SetCursorShape(int startLine, int endLine);
// Shows and hides the cursor, its shape kept.
void EnableCursor();
void DisableCursor();
// The display adapter's code: 1-3 the old adapters (3 CGA), 4 and 5 the EGA
// (mono, colour), 6 and 7 the VGA (mono, colour), 8 and up MCGA and others.
int VideoAdapter();
// The video mode, display page, page size in bytes, rows and columns.
void GetVideoInfo(int& mode, int& page, int& pageSize, int& rows, int& columns);
// Switches an EGA or VGA to 25, 43 or 50 rows (an EGA shows 43 for 50, and
// only with reset); other adapters and other values do nothing. A new text
// mode clears the screen and sets the default palette.
void SetScreenLines(int lines, int reset);
// The screen the display can show: its rows and columns, at least 25 and 80.
void DisplaySize(int& rows, int& columns);
// The screen's columns that the display shows at once: all of a row, or as
// many as a display narrower than the screen has.
int ShownColumns();
// A mode set to a text screen of that size (at least 80 x 25, within what
// video memory holds): all blank, the cursor home.
void SetScreenSize(int rows, int columns);
// Non-zero: attribute bit 7 blinks; 0: it makes a bright background.
void SetBlink(int flag);
// Sets palette register reg (0-15) to EGA colour `colour` (0-63); an
// out-of-range register comes back as -1 in reg, an out-of-range colour as
// -1 in colour. Adapters without a palette do nothing.
void SetPaletteRegister(int& reg, int& colour);

}  // namespace vorn::console
