/*
 * Pins three lookups with tables: the colour depth chosen from terminal settings, whether erasing
 * fills with the background colour, and the RGB value of an EGA colour number. The settings are
 * passed as arguments, so no case has to change the environment and the order of the tests does
 * not matter.
 */
#include "term/colors.h"

#include <gtest/gtest.h>

namespace vorn::term {
namespace {

// The rows fix a precedence: a non-empty noColor beats everything, then "linux" ignores colorTerm,
// then "truecolor" or "24bit" beats what the terminal's name says. A null pointer means the
// variable is unset.
TEST(Colors, DepthFollowsTheEnvironment) {
  struct Case {
    const char* name;
    const char* term;
    const char* colorTerm;
    const char* noColor;
    ColorDepth depth;
  };
  const Case cases[] = {
      {"truecolor", "xterm-256color", "truecolor", nullptr, ColorDepth::TrueColor},
      {"24bit", "xterm", "24bit", nullptr, ColorDepth::TrueColor},
      {"256 colours", "xterm-256color", nullptr, nullptr, ColorDepth::Indexed256},
      {"other COLORTERM", "xterm-256color", "yes", nullptr, ColorDepth::Indexed256},
      {"plain xterm", "xterm", nullptr, nullptr, ColorDepth::Ansi16},
      {"Linux console", "linux", nullptr, nullptr, ColorDepth::LinuxConsole},
      {"Linux console ignores COLORTERM", "linux", "truecolor", nullptr, ColorDepth::LinuxConsole},
      {"Linux console without colour", "linux", nullptr, "1", ColorDepth::Monochrome},
      {"NO_COLOR wins", "xterm-256color", "truecolor", "1", ColorDepth::Monochrome},
      {"empty NO_COLOR counts as unset", "xterm", nullptr, "", ColorDepth::Ansi16},
      {"dumb terminal", "dumb", nullptr, nullptr, ColorDepth::Monochrome},
      {"vt100", "vt100", nullptr, nullptr, ColorDepth::Monochrome},
      {"no TERM", nullptr, nullptr, nullptr, ColorDepth::Monochrome},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectColorDepth(c.term, c.colorTerm, c.noColor), c.depth) << c.name;
}

TEST(Colors, GnuScreenDoesNotEraseInTheBackgroundColour) {
  EXPECT_FALSE(EraseFillsBackground("screen"));
  EXPECT_FALSE(EraseFillsBackground("screen-256color"));
  EXPECT_TRUE(EraseFillsBackground("xterm-256color"));
  EXPECT_TRUE(EraseFillsBackground("tmux-256color"));
  EXPECT_TRUE(EraseFillsBackground(nullptr));
}

TEST(Colors, EgaColoursHaveTheFourLevels) {
  struct Case {
    // Bits 0 to 2 add 0xAA to blue, green and red, bits 3 to 5 add 0x55 in the same order. 20 is
    // 16 + 4: green 0x55, red 0xAA.
    uint8_t ega;
    Rgb rgb;
  };
  const Case cases[] = {
      {0, {0, 0, 0}},          {1, {0, 0, 0xAA}},        {4, {0xAA, 0, 0}},        {20, {0xAA, 0x55, 0}},
      {7, {0xAA, 0xAA, 0xAA}}, {56, {0x55, 0x55, 0x55}}, {63, {0xFF, 0xFF, 0xFF}}, {9, {0, 0, 0xFF}},
  };
  for (const Case& c : cases) EXPECT_EQ(EgaToRgb(c.ega), c.rgb) << int(c.ega);
}

}  // namespace
}  // namespace vorn::term
