/*
 * Decodes keyboard and mouse settings from digits at fixed positions in file names; the files
 * themselves are not opened. Reading returns flags beside the values, and applying acts only on
 * the flagged groups. The keyboard name is checked first, and if it is rejected the mouse settings
 * are not looked at.
 */
#include "files/input_settings.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/dos_files.h"
#include "console/keyboard_mouse.h"
#include "console/strings.h"

namespace vorn::files {
namespace {

constexpr int kMouseSpeedFunction = 15;
constexpr int kNameSlotLength = 12;  // an 8.3 name, blank-padded
constexpr int kLongestDelay = 3;
constexpr int kSlowestRate = 2;
constexpr int kFastestRate = 30;
constexpr int kSmallestRatio = 1;
constexpr int kLargestRatio = 255;

// The only name that matches the pattern, or blanks when there is none.
std::string onlyName(std::string_view pattern) {
  // One slot is enough, since the caller has already turned away patterns with several matches.
  std::vector<std::string> slots(1, std::string(kNameSlotLength, ' '));
  console::ListFileNames(pattern, slots);
  std::string name = slots[0];
  name.resize(kNameSlotLength, ' ');
  return name;
}

// The number in characters first..last (1-based) of a name.
int valueAt(std::string_view name, int first, int last) {
  return console::TextToInt(console::MidPart(name, first, last - first + 1));
}

}  // namespace

void SetMickeyRatio(int horizontal, int vertical) {
  int ax = kMouseSpeedFunction, bx = 0, cx = horizontal, dx = vertical;
  console::MouseCall(ax, bx, cx, dx);
}

InputSettings ReadInputSettings(int haveMouse) {
  InputSettings settings;
  // Several files of either kind leave the choice open, so neither keyboard nor mouse is set.
  if (console::FileCount("*.MSS") > 1) return settings;
  if (console::FileCount("*.KBS") > 1) return settings;
  const std::string keyboard = onlyName("*.KBS");
  // For example, K2R15.KBS gives delay 2 from character 2 and rate 15 from characters 4 and 5.
  const int delay = valueAt(keyboard, 2, 2);
  const int rate = valueAt(keyboard, 4, 5);
  if (delay < 0 || delay > kLongestDelay) return settings;
  if (rate < kSlowestRate || rate > kFastestRate) return settings;
  // From here on the keyboard part stands: a later return for the mouse still hands back these
  // values.
  settings = InputSettings{true, delay, rate};
  if (haveMouse == 0) return settings;
  const std::string mouse = onlyName("*.MSS");
  // M008V016.MSS gives 8 from characters 2 to 4 and 16 from characters 6 to 8.
  const int horizontal = valueAt(mouse, 2, 4);
  const int vertical = valueAt(mouse, 6, 8);
  if (horizontal < kSmallestRatio || horizontal > kLargestRatio) return settings;
  if (vertical < kSmallestRatio || vertical > kLargestRatio) return settings;
  settings.mouse = true;
  settings.horizontal = horizontal;
  settings.vertical = vertical;
  return settings;
}

void ApplyInputSettings(int haveMouse) {
  const InputSettings settings = ReadInputSettings(haveMouse);
  if (settings.keyboard) console::SetTypematic(settings.delay, settings.rate);
  if (settings.mouse) SetMickeyRatio(settings.horizontal, settings.vertical);
}

}  // namespace vorn::files
