/*
 * Pins down the conversions between CP437 and UTF-8 and the classification that tells whether a
 * text can be converted. Two tests convert in both directions, over all 256 codes and over pairs
 * written out by hand, so that a mistake made alike in both directions still shows. The last ties
 * the classes to the conversion, which must give a value for text classed as Ascii or WithinCp437
 * and none for the others.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn::pc {
namespace {

TEST(Cp437Utf8, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  const std::string utf8 = Utf8FromCp437(all);
  // The length worked out from the CP437 text alone must agree with what the conversion really
  // produces.
  EXPECT_EQ(static_cast<int64_t>(utf8.size()), Utf8LengthOf(all));
  EXPECT_EQ(ClassifyUtf8(utf8), Utf8Content::WithinCp437);
  // Bytes below 80h are the same bytes in UTF-8: no control code becomes a picture.
  EXPECT_EQ(utf8.substr(0, 0x80), all.substr(0, 0x80));
  EXPECT_EQ(Cp437FromUtf8(utf8), all);
}

// The last row splits its literal after \xFF because a hex escape would take the following b as
// another digit.
TEST(Cp437Utf8, HighBytesBecomeTheirCharacters) {
  struct Case {
    const char* name;
    std::string cp437, utf8;
  };
  // clang-format off
  const Case cases[] = {
      {"accented letters", "caf\x82 d\x82j\x85", "café déjà"},
      {"box drawing", "\xC9\xCD\xBB\xB3\xC4", "╔═╗│─"},
      {"Greek and signs", "\xE0\xE1\xE3\xF1\xAB\xFD", "αßπ±½²"},
      {"no-break space", "a\xFF" "b", "a\u00A0b"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8FromCp437(c.cp437), c.utf8) << c.name;
    EXPECT_EQ(Cp437FromUtf8(c.utf8), c.cp437) << c.name;
  }
}

// One invalid byte outweighs everything before it: "€ \xFF" is NotUtf8, although the euro sign
// alone would make it BeyondCp437. Empty text counts as Ascii.
TEST(Cp437Utf8, ClassifiesWhatIsNotWithinCp437) {
  struct Case {
    const char* name;
    std::string bytes;
    Utf8Content content;
  };
  // clang-format off
  const Case cases[] = {
      {"empty", "", Utf8Content::Ascii},
      {"ASCII with control codes", "a\x01\t\x1A\x7F", Utf8Content::Ascii},
      {"euro sign", "5 €", Utf8Content::BeyondCp437},
      {"CJK", "漢字", Utf8Content::BeyondCp437},
      {"four-byte character", "\xF0\x9F\x98\x80", Utf8Content::BeyondCp437},
      // CP437 shows these only as pictures of control codes 14h and 15h.
      {"pilcrow and section sign", "¶ §", Utf8Content::BeyondCp437},
      {"byte-order mark", "\xEF\xBB\xBF" "café", Utf8Content::BeyondCp437},
      {"beyond, then invalid", "€ \xFF", Utf8Content::NotUtf8},
      {"lone continuation byte", "a\x80z", Utf8Content::NotUtf8},
      {"truncated at the end", "caf\xC3", Utf8Content::NotUtf8},
      {"truncated inside", "\xE2\x94z", Utf8Content::NotUtf8},
      {"overlong slash", "\xC0\xAF", Utf8Content::NotUtf8},
      {"overlong e acute", "\xE0\x83\xA9", Utf8Content::NotUtf8},
      {"surrogate", "\xED\xA0\x80", Utf8Content::NotUtf8},
      {"beyond 10FFFFh", "\xF4\x90\x80\x80", Utf8Content::NotUtf8},
      {"lead byte F5", "\xF5\x80\x80\x80", Utf8Content::NotUtf8},
      {"CP437 double frame", "\xC9\xCD\xCD\xBB", Utf8Content::NotUtf8},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyUtf8(c.bytes), c.content) << c.name;
    // Derived from the class rather than listed per row. "5 €" must therefore give no value at
    // all, not a text with a substitute in it.
    const bool converts = c.content == Utf8Content::Ascii || c.content == Utf8Content::WithinCp437;
    EXPECT_EQ(Cp437FromUtf8(c.bytes).has_value(), converts) << c.name;
  }
}

}  // namespace
}  // namespace vorn::pc
