#pragma once
// Line arrays (consecutive strings) and line buffers (CR LF lines, fixed records).

#include <cstdint>
#include <string>

#include "console/text_line.h"

namespace vorn::console {

inline constexpr int kHelpTextBytes = 2394;  // 42 records of 57 characters

// Moves lines 2..n+1 of the array one place up; the first goes to place n+1.
void RotateLinesUp(std::string* firstLine, int n);
// Moves lines 1..n one place down, the last into place n+1 and what stood
// there into spare; spare's line becomes the first.
void RotateLinesDown(std::string* firstLine, std::string& spare, int n);
// Of the n lines that end at lastLine, the number (1..n) of the last one
// that is not empty; 0 when all are.
int LastNonEmpty(const std::string* lastLine, int n);
// The bytes the n lines take with a CR LF after each.
int32_t TextBytes(const std::string* firstLine, int n);
// Writes the n lines into buffer, each followed by CR LF.
void StoreLines(const std::string* firstLine, uint8_t* buffer, int n);
// Reads n lines back from a buffer of StoreLines into strings already sized
// to the lines' lengths.
void FetchLines(std::string* firstLine, const uint8_t* buffer, int n);
// Copies the start of line n of a CR LF buffer into dest, sized beforehand.
void GetLine(std::string& dest, const uint8_t* buffer, int n);
// The length of line n of a CR LF buffer of byteCount bytes; 0 past its lines.
int LineLengthAt(const uint8_t* buffer, int32_t byteCount, int n);
// The length of the line at offset (up to its CR, or endOffset inclusive)
// and offset moved past its line end.
int NextLineLength(const uint8_t* buffer, int32_t& offset, int32_t endOffset);
// How many lines the buffer's first count bytes hold: one more than its CRs,
// a final CR LF starting none; 0 for no bytes.
int CountLines(const uint8_t* buffer, int32_t count);
// The offset of the last data byte: trailing zero bytes and a final Ctrl-Z
// are not data; 0 for a buffer of zeros.
// -1 when the only data is a leading end-of-file mark: no data byte at all.
int32_t LastDataOffset(const uint8_t* buffer, int32_t count);
// Copies record n of a buffer of fixed-width records, dest's size wide.
void GetRecord(std::string& dest, int n, const uint8_t* buffer);
// Copies a window of the lines into buffer as `rows` records of `width`
// bytes: characters firstChar on, blanks past a line's end.
void CopyLineWindow(const std::string* firstLine, int rows, int firstChar, int width, uint8_t* buffer);
// The same for lines of characters.
void RotateLinesUp(Line* firstLine, int n);
void RotateLinesDown(Line* firstLine, Line& spare, int n);
int LastNonEmpty(const Line* lastLine, int n);
int32_t TextBytes(const Line* firstLine, int n);
void CopyLineWindow(const Line* firstLine, int rows, int firstChar, int width, char32_t* buffer);
// Writes the help screen's text, kHelpTextBytes bytes of records, into buffer.
void HelpText(uint8_t* buffer);

}  // namespace vorn::console
