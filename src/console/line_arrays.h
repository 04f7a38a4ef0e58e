#pragma once
// Line arrays (consecutive strings) and line buffers (CR LF lines, fixed records).

#include <cstdint>
#include <string>

#include "console/text_line.h"

namespace vorn::console {

inline constexpr int kHelpTextBytes = 2394;  // 42 records of 57 characters

void RotateLinesUp(std::string* firstLine, int n);
void RotateLinesDown(std::string* firstLine, std::string& spare, int n);
int LastNonEmpty(const std::string* lastLine, int n);
int32_t TextBytes(const std::string* firstLine, int n);
void StoreLines(const std::string* firstLine, uint8_t* buffer, int n);
void FetchLines(std::string* firstLine, const uint8_t* buffer, int n);
void GetLine(std::string& dest, const uint8_t* buffer, int n);
int LineLengthAt(const uint8_t* buffer, int32_t byteCount, int n);
int NextLineLength(const uint8_t* buffer, int32_t& offset, int32_t endOffset);
int CountLines(const uint8_t* buffer, int32_t count);
// -1 when the only data is a leading end-of-file mark: no data byte at all.
int32_t LastDataOffset(const uint8_t* buffer, int32_t count);
void GetRecord(std::string& dest, int n, const uint8_t* buffer);
void CopyLineWindow(const std::string* firstLine, int rows, int firstChar, int width, uint8_t* buffer);
// The same for lines of characters.
void RotateLinesUp(Line* firstLine, int n);
void RotateLinesDown(Line* firstLine, Line& spare, int n);
int LastNonEmpty(const Line* lastLine, int n);
int32_t TextBytes(const Line* firstLine, int n);
void CopyLineWindow(const Line* firstLine, int rows, int firstChar, int width, char32_t* buffer);
void HelpText(uint8_t* buffer);

}  // namespace vorn::console
