/*
 * A table of values for LC_ALL, LC_CTYPE and LANG goes straight to LocaleIsUtf8 as arguments, so
 * the test sets no environment variables.
 */
#include <gtest/gtest.h>

#include "term/system_info.h"

namespace vorn::term {
namespace {

TEST(Locale, Utf8IsTheCodesetOfTheFirstVariableSet) {
  struct Case {
    const char* name;
    const char *lcAll, *lcCtype, *lang;
    bool utf8;
  };
  // A null pointer stands for an unset variable. The precedence rows make the variables disagree,
  // so reading the wrong one flips the result: LC_CTYPE "C" must beat LANG "en_US.UTF-8" and give
  // false.
  const Case cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, false},
      {"LANG C.UTF-8", nullptr, nullptr, "C.UTF-8", true},
      {"lower case utf8", nullptr, nullptr, "en_US.utf8", true},
      {"with a modifier", nullptr, nullptr, "de_DE.UTF-8@euro", true},
      {"LANG C", nullptr, nullptr, "C", false},
      {"POSIX", nullptr, nullptr, "POSIX", false},
      {"Latin-1", nullptr, nullptr, "de_DE.ISO-8859-1", false},
      {"LC_CTYPE before LANG", nullptr, "C", "en_US.UTF-8", false},
      {"LC_ALL before both", "C.UTF-8", "C", "C", true},
      {"empty LC_ALL counts as unset", "", nullptr, "C.UTF-8", true},
      {"a modifier named utf8 is no codeset", nullptr, nullptr, "de_DE@utf8", false},
  };
  // EXPECT_EQ lets the loop go on after a failing row, and the streamed name tells which row it
  // was.
  for (const Case& c : cases) EXPECT_EQ(LocaleIsUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8) << c.name;
}

}  // namespace
}  // namespace vorn::term
