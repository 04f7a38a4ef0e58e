#pragma once
// String and small integer helpers, sound and tick waits.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::console {

std::string_view TrimBoth(std::string_view text);
std::string IntToText(int n);
int16_t TextToInt(std::string_view text);
int FirstCharCode(std::string_view text);
int LeadingBlanks(std::string_view text);
int IsBlank(std::string_view text);
int FindText(int start, std::string_view text, std::string_view pattern);
int FindTextBack(int start, std::string_view text, std::string_view pattern);
int CountMatches(std::string_view text, std::string_view pattern);
std::string_view LeftPart(std::string_view text, int n);
std::string_view MidPart(std::string_view text, int start, int n);
std::string_view RightPart(std::string_view text, int n);
int TextLength(std::string_view text);
// The same for characters of any kind (the lines of a text).
std::u32string_view TrimBoth(std::u32string_view text);
int LeadingBlanks(std::u32string_view text);
int IsBlank(std::u32string_view text);
int FindText(int start, std::u32string_view text, std::u32string_view pattern);
int FindTextBack(int start, std::u32string_view text, std::u32string_view pattern);
int CountMatches(std::u32string_view text, std::u32string_view pattern);
std::u32string_view LeftPart(std::u32string_view text, int n);
std::u32string_view MidPart(std::u32string_view text, int start, int n);
std::u32string_view RightPart(std::u32string_view text, int n);
int TextLength(std::u32string_view text);
void FindField(std::string_view text, std::string_view delimiter, int n, int& start, int& length);
void UpperCase(std::string& text);
int SmallerInt(int a, int b);
int LargerInt(int a, int b);
int MakeAttr(int fg, int bg);
void SplitAttr(int attr, int& fg, int& bg, int stripBlink);
void ShiftLeftBits(int16_t& value, int count);
void Tone(int frequency, int ticks);
void WaitTicks(int ticks);

}  // namespace vorn::console
