/*
 * Trims, searches and cuts text, with a few number and screen attribute helpers besides. Trims,
 * searches and cuts are templates shared by the byte and char32_t overloads further down.
 * Positions are 1-based, and a search that finds nothing returns 0. Trimmed and cut results are
 * views into the caller's characters, so the text must outlive them.
 */
#include "console/strings.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace vorn::console {
namespace {

constexpr char kBlank = ' ';
constexpr char kNul = '\0';
constexpr char kWildcard = '?';
constexpr int kByteMask = 0xFF;

// NUL counts as blank, so text padded with zero bytes trims the same way as text padded with
// spaces.
template <typename Char>
bool isBlankOrNul(Char c) {
  return c == Char{kBlank} || c == Char{kNul};
}

// A 16-bit count compared unsigned: a negative value counts as very large.
size_t unsignedCount(int n) { return n < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(n); }

// Whether pattern matches text at 0-based index at, "?" matching any character.
template <typename Char>
bool matchesAt(std::basic_string_view<Char> text, size_t at, std::basic_string_view<Char> pattern) {
  if (at + pattern.size() > text.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // The wildcard works only in the pattern; a ? in the text is an ordinary character.
    if (pattern[i] != Char{kWildcard} && pattern[i] != text[at + i]) return false;
  }
  return true;
}

template <typename Char>
using View = std::basic_string_view<Char>;

template <typename Char>
View<Char> trimBoth(View<Char> text) {
  size_t first = 0;
  while (first < text.size() && isBlankOrNul(text[first])) ++first;
  size_t end = text.size();
  while (end > first && isBlankOrNul(text[end - 1])) --end;
  return text.substr(first, end - first);
}

template <typename Char>
int leadingBlanks(View<Char> text) {
  int count = 0;
  while (static_cast<size_t>(count) < text.size() && isBlankOrNul(text[static_cast<size_t>(count)])) ++count;
  return count;
}

// A start outside the text gives 0 even for an empty pattern, which otherwise matches at start.
// Looking for AB in ABAB from 2 fails at index 1, then matches at index 2 and returns 3.
template <typename Char>
int findText(int start, View<Char> text, View<Char> pattern) {
  if (start < 1 || text.empty() || static_cast<size_t>(start) > text.size()) return 0;
  if (pattern.empty()) return start;
  for (size_t at = static_cast<size_t>(start - 1); at + pattern.size() <= text.size(); ++at) {
    if (matchesAt(text, at, pattern)) return static_cast<int>(at + 1);
  }
  return 0;
}

// start bounds where a match may begin, with -1 for no bound. For AB in ABAB from 2, the latest
// end is 3; the candidate ending there fails, and the one ending at 2 returns 1.
template <typename Char>
int findTextBack(int start, View<Char> text, View<Char> pattern) {
  const int length = static_cast<int>(text.size());
  const int patternLength = static_cast<int>(pattern.size());
  if (patternLength > length) return 0;
  const int latestEnd = start == -1 ? length : std::min(start + patternLength - 1, length);
  // Candidate ends are 1-based; a match ending at `end` begins at end - patternLength + 1.
  for (int end = latestEnd; end >= patternLength && end >= 1; --end) {
    const int first = end - patternLength + 1;
    if (matchesAt(text, static_cast<size_t>(first - 1), pattern)) return first;
  }
  return 0;
}

template <typename Char>
int countMatches(View<Char> text, View<Char> pattern) {
  if (text.empty() || pattern.empty()) return 0;
  int count = 0;
  size_t at = 0;
  while (at + pattern.size() <= text.size()) {
    if (matchesAt(text, at, pattern)) {
      ++count;
      // Skips the whole match, so matches do not overlap: AA is counted once in AAA.
      at += pattern.size();
    } else {
      ++at;
    }
  }
  return count;
}

// A negative n gives the whole text, as unsignedCount makes it larger than the length.
template <typename Char>
View<Char> leftPart(View<Char> text, int n) {
  return text.substr(0, std::min(unsignedCount(n), text.size()));
}

template <typename Char>
View<Char> midPart(View<Char> text, int start, int n) {
  // Start 0 is taken as 1, while a negative start becomes huge and yields the empty view below.
  const size_t first = start == 0 ? 1 : unsignedCount(start);
  if (first > text.size()) return text.substr(text.size());
  return text.substr(first - 1, unsignedCount(n));
}

template <typename Char>
View<Char> rightPart(View<Char> text, int n) {
  const size_t count = std::min(unsignedCount(n), text.size());
  return text.substr(text.size() - count);
}

}  // namespace

std::string IntToText(int n) {
  // Digits from the least significant up; the text is short enough to need no allocation.
  constexpr int kMaxChars = 12;
  // Widened before negating, since the lowest int has no positive counterpart in int.
  int64_t magnitude = n < 0 ? -static_cast<int64_t>(n) : n;
  char digits[kMaxChars];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) digits[count++] = '-';
  std::string out;
  for (int i = count - 1; i >= 0; --i) out += digits[i];
  return out;
}

// Blanks between digits are skipped and the first other character ends the number, so "1 2x" gives
// 12; without digits the result is 0.
int16_t TextToInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == kBlank) ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  uint16_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == kBlank) continue;
    if (c < '0' || c > '9') break;
    // Wraps at 16 bits: 40000 comes back as 40000 - 65536 = -25536.
    value = static_cast<uint16_t>(value * 10 + (c - '0'));
  }
  if (negative) value = static_cast<uint16_t>(-value);
  return static_cast<int16_t>(value);
}

int FirstCharCode(std::string_view text) { return text.empty() ? -1 : static_cast<uint8_t>(text[0]); }

std::string_view TrimBoth(std::string_view text) { return trimBoth(text); }
std::u32string_view TrimBoth(std::u32string_view text) { return trimBoth(text); }
int LeadingBlanks(std::string_view text) { return leadingBlanks(text); }
int LeadingBlanks(std::u32string_view text) { return leadingBlanks(text); }
// -1 stands for true; empty text counts as blank because both lengths are 0.
int IsBlank(std::string_view text) { return LeadingBlanks(text) == TextLength(text) ? -1 : 0; }
int IsBlank(std::u32string_view text) { return LeadingBlanks(text) == TextLength(text) ? -1 : 0; }
int FindText(int start, std::string_view text, std::string_view pattern) {
  return findText(start, text, pattern);
}
int FindText(int start, std::u32string_view text, std::u32string_view pattern) {
  return findText(start, text, pattern);
}
int FindTextBack(int start, std::string_view text, std::string_view pattern) {
  return findTextBack(start, text, pattern);
}
int FindTextBack(int start, std::u32string_view text, std::u32string_view pattern) {
  return findTextBack(start, text, pattern);
}
int CountMatches(std::string_view text, std::string_view pattern) { return countMatches(text, pattern); }
int CountMatches(std::u32string_view text, std::u32string_view pattern) {
  return countMatches(text, pattern);
}
std::string_view LeftPart(std::string_view text, int n) { return leftPart(text, n); }
std::u32string_view LeftPart(std::u32string_view text, int n) { return leftPart(text, n); }
std::string_view MidPart(std::string_view text, int start, int n) { return midPart(text, start, n); }
std::u32string_view MidPart(std::u32string_view text, int start, int n) { return midPart(text, start, n); }
std::string_view RightPart(std::string_view text, int n) { return rightPart(text, n); }
std::u32string_view RightPart(std::u32string_view text, int n) { return rightPart(text, n); }
int TextLength(std::string_view text) { return static_cast<int>(text.size()); }
int TextLength(std::u32string_view text) { return static_cast<int>(text.size()); }

// Field 3 of "A,,C" has start 4 and length 1, and field 2 is empty at start 3. Only the
// delimiter's first character separates. A missing field gives the position just past the text
// with length 0; an empty delimiter sets length to -1 and leaves start alone.
void FindField(std::string_view text, std::string_view delimiter, int n, int& start, int& length) {
  if (delimiter.empty()) {
    length = -1;
    return;
  }
  const int wanted = n & kByteMask;
  const char separator = delimiter[0];
  size_t fieldStart = 0;
  for (int field = 1; field <= wanted; ++field) {
    const size_t fieldEnd = std::min(text.find(separator, fieldStart), text.size());
    if (field == wanted) {
      start = static_cast<int>(fieldStart + 1);
      length = static_cast<int>(fieldEnd - fieldStart);
      return;
    }
    if (fieldEnd == text.size()) break;
    fieldStart = fieldEnd + 1;
  }
  start = TextLength(text) + 1;
  length = 0;
}

void UpperCase(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

int SmallerInt(int a, int b) { return a < b ? a : b; }

int LargerInt(int a, int b) { return a > b ? a : b; }

// A foreground of 14 on background 1 gives 1 * 16 + 14 = 30.
int MakeAttr(int fg, int bg) { return (bg * 16 + fg) & kByteMask; }

// With 0x9E, fg is 14 and bg 9; a nonzero stripBlink drops the top bit and leaves bg 1.
void SplitAttr(int attr, int& fg, int& bg, int stripBlink) {
  constexpr int kForegroundMask = 15;
  constexpr int kBackgroundMask = 7;
  fg = attr & kForegroundMask;
  bg = static_cast<uint16_t>(attr) >> 4;
  if (stripBlink != 0) bg &= kBackgroundMask;
}

void ShiftLeftBits(int16_t& value, int count) {
  // The shift count is taken modulo 32, as the processor does; 16 and more leave 0.
  constexpr int kCountMask = 31;
  // Shifted as an unsigned 32-bit value, then cut to 16 bits: 0x4001 by 1 gives 0x8002, which
  // reads back as -32766.
  const uint32_t shifted = static_cast<uint32_t>(static_cast<uint16_t>(value)) << (count & kCountMask);
  value = static_cast<int16_t>(static_cast<uint16_t>(shifted));
}

}  // namespace vorn::console
