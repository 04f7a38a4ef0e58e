// The small letter and the folded form of characters across scripts, and
// across the pages in which the folded forms are kept.

#include "pc/letter_case.h"

#include <gtest/gtest.h>

namespace vorn::pc {
namespace {

// The two expected columns differ where a character is already small but has another folded form:
// final sigma stays itself as a small letter yet folds to σ, and the micro sign folds to Greek mu.
// Texts that should match whatever their case must thus be compared by FoldedCase, not by
// SmallLetterOf. Characters without case come back unchanged from both, and so does 110000h, which
// is past the last code point and has to be built from a number because no character literal can
// name it.
TEST(LetterCase, EveryCaseOfALetterFoldsToOneFormAndCapitalsHaveSmallLetters) {
  struct Case {
    const char* name;
    char32_t character, small, folded;
  };
  // clang-format off
  const Case cases[] = {
      {"ASCII capital", U'Q', U'q', U'q'},
      {"ASCII small", U'q', U'q', U'q'},
      {"a digit", U'7', U'7', U'7'},
      {"Latin with an accent", U'É', U'é', U'é'},
      {"Czech", U'Ř', U'ř', U'ř'},
      {"y with diaeresis, whose capital is on another page", U'ÿ', U'ÿ', U'ÿ'},
      {"its capital", U'Ÿ', U'ÿ', U'ÿ'},
      {"Greek capital sigma", U'Σ', U'σ', U'σ'},
      {"Greek final sigma, no capital itself", U'ς', U'ς', U'σ'},
      {"the micro sign and Greek mu", U'µ', U'µ', U'μ'},
      {"Cyrillic capital", U'Ж', U'ж', U'ж'},
      {"Cyrillic small", U'ж', U'ж', U'ж'},
      {"a title-case digraph", U'ǅ', U'ǆ', U'ǆ'},
      {"the Kelvin sign", U'\u212A', U'k', U'k'},
      {"fullwidth Latin", U'Ａ', U'ａ', U'ａ'},
      {"Deseret, beyond the first plane", U'\U00010400', U'\U00010428', U'\U00010428'},
      {"a CJK ideograph has no case", U'中', U'中', U'中'},
      {"an emoji", U'\U0001F600', U'\U0001F600', U'\U0001F600'},
      {"beyond Unicode", char32_t{0x110000}, char32_t{0x110000}, char32_t{0x110000}},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(SmallLetterOf(c.character), c.small) << c.name;
    EXPECT_EQ(FoldedCase(c.character), c.folded) << c.name;
  }
}

}  // namespace
}  // namespace vorn::pc
