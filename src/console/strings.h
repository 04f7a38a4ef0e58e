#pragma once
// String and small integer helpers, sound and tick waits. Positions in texts
// count from 1; a blank or NUL character counts as blank.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::console {

// The text without its leading and trailing blanks.
std::string_view TrimBoth(std::string_view text);
// The decimal digits of n, with "-" in front when it is negative.
std::string IntToText(int n);
// The number the text starts with: blanks skipped (also between digits), an
// optional "-", digits up to the first other character; wraps as 16 bits do.
int16_t TextToInt(std::string_view text);
// The code of the text's first character, or -1 for an empty text.
int FirstCharCode(std::string_view text);
// How many blanks the text starts with.
int LeadingBlanks(std::string_view text);
// -1 when the text holds nothing but blanks (or nothing), else 0.
int IsBlank(std::string_view text);
// Where pattern first occurs at or after position start ("?" matches any
// character); 0 when nowhere.
int FindText(int start, std::string_view text, std::string_view pattern);
// Where the last occurrence of pattern that begins at or before start begins
// (start -1: anywhere); 0 when nowhere.
int FindTextBack(int start, std::string_view text, std::string_view pattern);
// How many times pattern occurs in the text, without overlapping.
int CountMatches(std::string_view text, std::string_view pattern);
// The first n characters (all when n is negative or beyond the end).
std::string_view LeftPart(std::string_view text, int n);
// n characters from position start on (start 0 counts as 1); empty past the end.
std::string_view MidPart(std::string_view text, int start, int n);
// The last n characters (all when n is negative or beyond the length).
std::string_view RightPart(std::string_view text, int n);
// The text's length in characters.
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
// The position and length of field n (1-based) of a text cut at delimiter's
// first character; past the last field, start is the length + 1 and length
// 0. An empty delimiter sets length to -1.
void FindField(std::string_view text, std::string_view delimiter, int n, int& start, int& length);
// Turns the ASCII letters a-z into A-Z, in place.
void UpperCase(std::string& text);
// The smaller and the larger of two numbers.
int SmallerInt(int a, int b);
int LargerInt(int a, int b);
// The attribute byte of a foreground and a background: bg * 16 + fg.
int MakeAttr(int fg, int bg);
// The foreground and background of an attribute; with stripBlink the
// background loses bit 3 (the blink or bright-background bit).
void SplitAttr(int attr, int& fg, int& bg, int stripBlink);
// Shifts a 16-bit value left by count bits (taken modulo 32, as the processor
// does); 16 and more leave 0.
void ShiftLeftBits(int16_t& value, int count);
// A tone of the speaker for `ticks` clock ticks; below 37 Hz it returns at
// once. The terminal has no speaker: the tone is its wait.
void Tone(int frequency, int ticks);
// Waits the given number of clock ticks (18.2 a second); 0 or less: none.
void WaitTicks(int ticks);

}  // namespace vorn::console
