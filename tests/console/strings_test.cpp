/*
 * Checks the string helpers, mostly with tables of inputs and expected results whose names or
 * inputs are printed on failure. Positions in a text count from 1, and a search that finds nothing
 * gives 0. Texts are passed as views, so they may contain NUL characters, and the trimming and
 * cutting helpers return views into the caller's string, which must outlive them. Several cases
 * pin down how numbers wrap when they are kept in 8 or 16 bits.
 */
#include "console/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vorn::console {
namespace {

using namespace std::string_view_literals;

// The value wraps modulo 65536 and is read as signed: 70000 - 65536 = 4464, and 32768 becomes
// -32768.
TEST(TextToInt, ReadsDecimalTextIn16Bits) {
  struct Case {
    const char* name;
    // A view made with the sv suffix keeps an embedded NUL, where a plain literal would end. The
    // NUL case is written as two literals because "\05" would be read as a single octal escape.
    std::string_view text;
    int16_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {"blanks between digits are skipped", " 12 34", 1234},
      {"a letter ends the number", "-7x", -7},
      {"a lone minus sign", "-", 0},
      {"overflow wraps around", "70000", 4464},
      {"empty text", "", 0},
      {"a plus sign is not accepted", "+5", 0},
      {"NUL is not a blank", "\0" "5"sv, 0},
      {"most negative value", "-32768", -32768},
      {"wraps past the top", "32768", -32768},
      {"leading blanks only", "   ", 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.expected) << c.name;
}

TEST(IntToText, WritesDecimalText) {
  struct Case {
    int n;
    const char* expected;
  };
  // -32768 is the edge case: its magnitude does not fit in 16 bits, so negating it there would not
  // give a positive number to print.
  const Case cases[] = {{0, "0"}, {-5, "-5"}, {32767, "32767"}, {-32768, "-32768"}, {1000, "1000"}};
  for (const Case& c : cases) EXPECT_EQ(IntToText(c.n), c.expected) << c.n;
}

TEST(Blanks, BlankAndNulCountAsBlank) {
  EXPECT_EQ(TrimBoth(" \0 \0"sv), "");
  EXPECT_EQ(TrimBoth("\0 ab c \0"sv), "ab c");
  EXPECT_EQ(LeadingBlanks("\0 \0x "sv), 3);
  EXPECT_EQ(LeadingBlanks(""), 0);
  // IsBlank answers -1 for yes and 0 for no, and a text without characters counts as blank.
  EXPECT_EQ(IsBlank(""), -1);
  EXPECT_EQ(IsBlank(" \0 "sv), -1);
  EXPECT_EQ(IsBlank("  x"), 0);
  EXPECT_EQ(FirstCharCode(""), -1);
  EXPECT_EQ(FirstCharCode("A"), 65);
  // Where char is signed this byte is negative, so it has to be widened as unsigned. That also
  // keeps -1 free to mean an empty text.
  EXPECT_EQ(FirstCharCode("\xDB"), 0xDB);
}

TEST(TrimBoth, RefersToTheArgumentsCharacters) {
  const std::string text = "  word  ";
  const std::string_view trimmed = TrimBoth(text);
  // The result starts two characters into the argument, past the leading blanks, which shows that
  // nothing was copied.
  EXPECT_EQ(trimmed.data(), text.data() + 2);
  EXPECT_EQ(trimmed.size(), 4u);
  const std::string plain = "word";
  EXPECT_EQ(TrimBoth(plain).data(), plain.data());
}

struct SearchCase {
  const char* name;
  // For FindText the first position where a match may begin, for FindTextBack the last one, with
  // -1 there meaning the whole text.
  int start;
  std::string_view text;
  std::string_view pattern;
  int expected;
};

// '?' stands for any one character, so "B?" matches "BC" at 2 and, from 3 on, at 5. An empty
// pattern matches at start, yet an empty text gives 0 even then.
TEST(FindText, FindsFirstMatchFromStart) {
  const SearchCase cases[] = {
      {"wildcard", 1, "ABCABC", "B?", 2},
      {"from 3", 3, "ABCABC", "B?", 5},
      {"start past the end", 7, "ABCABC", "A", 0},
      {"empty pattern gives start", 2, "ABC", "", 2},
      {"start 0", 0, "ABC", "A", 0},
      {"empty text", 1, "", "", 0},
      {"pattern longer than the rest", 3, "ABCD", "CDE", 0},
      {"case matters", 1, "abc", "B", 0},
      {"match at the very end", 1, "ABCD", "CD", 3},
  };
  for (const SearchCase& c : cases) EXPECT_EQ(FindText(c.start, c.text, c.pattern), c.expected) << c.name;
}

// "BC" begins at 2 and 5 in "ABCABC": a limit of 4 leaves 2, and a limit of 1 leaves none. Only
// the beginning of the match is limited, so "AB" at 1 counts although it ends at 2.
TEST(FindTextBack, FindsLastMatchBeginningAtOrBeforeStart) {
  const SearchCase cases[] = {
      {"anywhere", -1, "ABCABC", "BC", 5},
      {"at or before 4", 4, "ABCABC", "BC", 2},
      {"before 1", 1, "ABCABC", "BC", 0},
      {"start 0", 0, "ABCABC", "A", 0},
      {"start beyond the text", 40, "ABCABC", "A", 4},
      {"wildcard", -1, "AXBAYB", "A?B", 4},
      {"pattern longer than text", -1, "AB", "ABC", 0},
      {"match at position 1", 1, "ABC", "AB", 1},
  };
  for (const SearchCase& c : cases) EXPECT_EQ(FindTextBack(c.start, c.text, c.pattern), c.expected) << c.name;
}

// Counting resumes after the end of each match, so "AAAA" holds "AA" at 1 and 3. The '?' wildcard
// matches each of the four characters of "A?A?".
TEST(CountMatches, CountsNonOverlappingMatches) {
  EXPECT_EQ(CountMatches("AAAA", "AA"), 2);
  EXPECT_EQ(CountMatches("AAA", "AA"), 1);
  EXPECT_EQ(CountMatches("A?A?", "?"), 4);
  EXPECT_EQ(CountMatches("", "A"), 0);
  EXPECT_EQ(CountMatches("ABC", ""), 0);
  EXPECT_EQ(CountMatches("XABXAB", "AB"), 2);
}

TEST(FindField, FindsTheNthDelimitedField) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view delimiter;
    int n;
    int start;
    int length;
  };
  // A field that is not found starts one past the text with length 0, as field 4 of the
  // 8-character text does at 9. An empty last field gives the same kind of result. Field number
  // 257 keeps only its low 8 bits, which is 1.
  const Case cases[] = {
      {"first", "AB,CD,EF", ",", 1, 1, 2},
      {"second", "AB,CD,EF", ",", 2, 4, 2},
      {"last", "AB,CD,EF", ",", 3, 7, 2},
      {"past the last", "AB,CD,EF", ",", 4, 9, 0},
      {"empty field", "A,,B", ",", 2, 3, 0},
      {"empty text", "", ",", 1, 1, 0},
      {"only the first delimiter character counts", "A;B,C", ";,", 2, 3, 3},
      {"n is 8-bit: 257 is field 1", "AB,CD", ",", 257, 1, 2},
      {"n 0 finds no field", "AB,CD", ",", 0, 6, 0},
      {"empty last field", "AB,", ",", 2, 4, 0},
  };
  for (const Case& c : cases) {
    // No case expects -99, so an output that FindField failed to set shows up as a mismatch.
    int start = -99;
    int length = -99;
    FindField(c.text, c.delimiter, c.n, start, length);
    EXPECT_EQ(start, c.start) << c.name;
    EXPECT_EQ(length, c.length) << c.name;
  }
}

TEST(FindField, EmptyDelimiterLeavesStart) {
  int start = 42;
  int length = 0;
  FindField("A,B", "", 1, start, length);
  // Only length reports this case, so a caller must look for -1 before using start.
  EXPECT_EQ(start, 42);
  EXPECT_EQ(length, -1);
}

TEST(StringParts, TakeViewsWithUnsignedCounts) {
  struct Case {
    const char* name;
    std::string_view result;
    std::string_view expected;
  };
  // The table holds views into this string, so it has to be a named object that lives as long as
  // the table.
  const std::string abc = "ABC";
  // Counts are taken as unsigned, so -1 is a huge number cut down to what the text has. As a
  // starting position, -1 therefore lies past the end and gives nothing, while 0 acts like 1.
  const Case cases[] = {
      {"LeftPart n -1", LeftPart(abc, -1), "ABC"},  {"LeftPart 2", LeftPart(abc, 2), "AB"},
      {"LeftPart 0", LeftPart(abc, 0), ""},         {"MidPart from 0 for 2", MidPart(abc, 0, 2), "AB"},
      {"MidPart from 4", MidPart(abc, 4, 1), ""},   {"MidPart from 2 for -1", MidPart(abc, 2, -1), "BC"},
      {"MidPart from -1", MidPart(abc, -1, 2), ""}, {"MidPart from 3 for 5", MidPart(abc, 3, 5), "C"},
      {"RightPart 5", RightPart(abc, 5), "ABC"},    {"RightPart 1", RightPart(abc, 1), "C"},
      {"RightPart -1", RightPart(abc, -1), "ABC"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
  EXPECT_EQ(MidPart(abc, 2, 1).data(), abc.data() + 1) << "no copy";
  EXPECT_EQ(RightPart(abc, 2).data(), abc.data() + 1) << "no copy";
}

TEST(UpperCase, ChangesOnlyLowerCaseLetters) {
  // '`' and '{' stand just outside 'a' to 'z', and the two bytes above 0x7F must pass through
  // unchanged.
  std::string text = "abz{`AZ \x81\xE1";
  UpperCase(text);
  EXPECT_EQ(text, "ABZ{`AZ \x81\xE1");
}

TEST(Attributes, MakeAndSplit) {
  EXPECT_EQ(MakeAttr(15, 1), 0x1F);
  EXPECT_EQ(MakeAttr(14, 8), 0x8E);
  // 31 * 16 + 3 is 0x1F3, of which the low byte 0xF3 remains.
  EXPECT_EQ(MakeAttr(3, 31), 0xF3) << "masked to a byte";
  int fg = 0;
  int bg = 0;
  // With 1 as the last argument the background loses its top bit, so 9 becomes 1; with 0 it stays
  // 9.
  SplitAttr(0x9F, fg, bg, 1);
  EXPECT_EQ(fg, 15);
  EXPECT_EQ(bg, 1);
  SplitAttr(0x9F, fg, bg, 0);
  EXPECT_EQ(bg, 9);
}

TEST(SmallHelpers, MinMaxLengthShift) {
  EXPECT_EQ(SmallerInt(-3, 2), -3);
  EXPECT_EQ(LargerInt(-3, 2), 2);
  EXPECT_EQ(TextLength("abcd"), 4);
  int16_t value = 3;
  ShiftLeftBits(value, 2);
  EXPECT_EQ(value, 12);
  value = 0x4001;
  ShiftLeftBits(value, 1);
  EXPECT_EQ(value, static_cast<int16_t>(0x8002)) << "kept in 16 bits";
  value = 1;
  // Shifting by the full width of the value has to clear it.
  ShiftLeftBits(value, 16);
  EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace vorn::console
