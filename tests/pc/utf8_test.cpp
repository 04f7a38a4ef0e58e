/*
 * Checks strict UTF-8 reading at two levels: one sequence at the front of some bytes, and a whole
 * text at once. Both levels must refuse overlong forms, surrogates and values above 10FFFFh. The
 * single-sequence reader also tells bytes that are wrong from bytes that merely stop too early,
 * while the whole-text check calls a cut sequence invalid. Valid texts are decoded and encoded
 * again to show that nothing is lost.
 */
#include "pc/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vorn::pc {
namespace {

using Kind = Utf8Sequence::Kind;

// For an invalid sequence the length says how many bytes belong to it. E2 94 followed by x gives
// 2, leaving the x to be read as a character, and C0 or F5 gives 1 because no valid sequence
// starts with them. Unfinished means that the bytes so far could still become a character, as with
// F0 9F 98.
TEST(Utf8Sequence, TheFirstSequenceIsReadStrictly) {
  struct Case {
    const char* name;
    std::string_view bytes;
    Kind kind;
    size_t length;
    char32_t codePoint;
  };
  const Case cases[] = {
      {"ASCII", "A\xC3", Kind::Character, 1, U'A'},
      {"two bytes", "\xC3\xA9x", Kind::Character, 2, U'\u00E9'},
      {"three bytes", "\xE2\x94\x80", Kind::Character, 3, U'\u2500'},
      {"four bytes", "\xF0\x9F\x98\x80", Kind::Character, 4, U'\U0001F600'},
      {"highest character", "\xF4\x8F\xBF\xBF", Kind::Character, 4, U'\U0010FFFF'},
      {"stray continuation byte", "\x80\x80", Kind::Invalid, 1, 0},
      {"overlong lead C0", "\xC0\xAF", Kind::Invalid, 1, 0},
      {"lead beyond F4", "\xF5\x80\x80\x80", Kind::Invalid, 1, 0},
      {"broken after the lead", "\xE2x", Kind::Invalid, 1, 0},
      {"broken after two bytes", "\xE2\x94x", Kind::Invalid, 2, 0},
      {"overlong three bytes", "\xE0\x80\xAF", Kind::Invalid, 3, 0},
      {"surrogate", "\xED\xA0\x80", Kind::Invalid, 3, 0},
      {"beyond 10FFFFh", "\xF4\x90\x80\x80", Kind::Invalid, 4, 0},
      {"ends after the lead", "\xE2", Kind::Unfinished, 1, 0},
      {"ends inside four bytes", "\xF0\x9F\x98", Kind::Unfinished, 3, 0},
  };
  for (const Case& c : cases) {
    const Utf8Sequence got = DecodeUtf8Sequence(c.bytes);
    EXPECT_EQ(got.kind, c.kind) << c.name;
    EXPECT_EQ(got.length, c.length) << c.name;
    // Sequences that are not characters must report code point 0.
    EXPECT_EQ(got.codePoint, c.codePoint) << c.name;
  }
}

TEST(Utf8Text, CheckedWholeAndDecodedToCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    Utf8Validity validity;
    std::u32string characters;  // of valid bytes
  };
  // Some rows put eight or more ASCII bytes ahead of the interesting one, so that a check taking
  // several bytes at a time is also tried on what follows such a run.
  const Case cases[] = {
      {"ASCII, longer than a word", "plain ASCII text, 8 at a time", Utf8Validity::Ascii,
       U"plain ASCII text, 8 at a time"},
      {"two, three and four bytes", "\u00E9\u20AC\U0001F600x", Utf8Validity::Valid,
       U"\u00E9\u20AC\U0001F600x"},
      {"after a run of ASCII", "abcdefghijk\u0416", Utf8Validity::Valid, U"abcdefghijk\u0416"},
      {"a byte order mark",
       "\xEF\xBB\xBF"
       "a",
       Utf8Validity::Valid, U"\uFEFFa"},
      {"a stray continuation byte", "abcdefgh\x80", Utf8Validity::Invalid, U""},
      {"a lead byte cut short at the end", "ab\xC3", Utf8Validity::Invalid, U""},
      {"a lead byte before ASCII", "\xC3(", Utf8Validity::Invalid, U""},
      {"an overlong form", "\xC0\xAF", Utf8Validity::Invalid, U""},
      {"a surrogate", "\xED\xA0\x80", Utf8Validity::Invalid, U""},
      {"beyond Unicode", "\xF4\x90\x80\x80", Utf8Validity::Invalid, U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckUtf8(c.bytes), c.validity) << c.name;
    // AppendValidUtf8 expects bytes that have passed the check, so invalid rows stop here.
    if (c.validity == Utf8Validity::Invalid) continue;
    std::u32string out;
    AppendValidUtf8(out, c.bytes);
    EXPECT_EQ(out, c.characters) << c.name;
    std::string back;
    for (const char32_t ch : out) AppendUtf8(back, ch);
    EXPECT_EQ(back, c.bytes) << c.name << ": the UTF-8 of the characters is the bytes again";
  }
}

}  // namespace
}  // namespace vorn::pc
