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

void PrintAt(std::string_view text, int row, int col, int attr);
void PrintAtCursor(std::string_view text, int attr);
void PrintAtCursorPlain(std::string_view text, int attr);
// Shows `rows` consecutive lines from firstLine on, `width` cells each from
// character firstChar, starting at the cursor.
void PrintLineWindow(const std::string* firstLine, int rows, int firstChar, int width, int attr);
// The same for characters of any kind.
void PrintAt(std::u32string_view text, int row, int col, int attr);
void PrintAtCursor(std::u32string_view text, int attr);
void PrintLineWindow(const Line* firstLine, int rows, int firstChar, int width, int attr);
void PrintRecordWindow(const uint8_t* buffer, int recordLength, int rows, int firstChar, int width, int attr);
void ClearBox(int ulRow, int ulCol, int lrRow, int lrCol, int attr);
void SetBoxColor(int ulRow, int ulCol, int lrRow, int lrCol, int attr);
void DrawFrame(int ulRow, int ulCol, int lrRow, int lrCol, int style, int attr);
void SaveBox(int ulRow, int ulCol, int lrRow, int lrCol, CellValue* buffer);
void RestoreBox(int ulRow, int ulCol, int lrRow, int lrCol, const CellValue* buffer);
void PutBox(int ulRow, int ulCol, int lrRow, int lrCol, int stride, const CellValue* buffer);
// The same with whole cells, which keep characters that CP437 lacks.
void SaveBox(int ulRow, int ulCol, int lrRow, int lrCol, pc::Cell* buffer);
void RestoreBox(int ulRow, int ulCol, int lrRow, int lrCol, const pc::Cell* buffer);
void PutBox(int ulRow, int ulCol, int lrRow, int lrCol, int stride, const pc::Cell* buffer);
int BoxCellCount(int ulRow, int ulCol, int lrRow, int lrCol);
void ScrollUp(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page);
void ScrollDown(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page);
void ScrollLeft(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page);
void ScrollRight(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page);
void LocateCursor(int row, int col);
int CursorRow();
int CursorColumn();
void SetCursorShape(int startLine, int endLine);
void EnableCursor();
void DisableCursor();
int VideoAdapter();
void GetVideoInfo(int& mode, int& page, int& pageSize, int& rows, int& columns);
void SetScreenLines(int lines, int reset);
void SetBlink(int flag);
void SetPaletteRegister(int& reg, int& colour);

}  // namespace vorn::console
