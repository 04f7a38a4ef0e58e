/*
 * Takes a keyboard delay and rate and a mouse ratio from the digits at fixed positions in setting
 * file names. ReadInputSettings picks one name of each kind and checks its numbers, and
 * ApplyInputSettings sends on just the parts marked as accepted. The keyboard name is judged
 * first, and a rejected one ends the reading before the mouse name counts.
 */
#include "files/input_settings.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard_mouse.h"
#include "console/setting_files.h"
#include "console/strings.h"

namespace vorn::files {
namespace {

constexpr int kMouseSpeedFunction = 15;
constexpr int kNameSlotLength = 12;  // an 8.3 name, blank-padded
constexpr int kSmallestRatio = 1;
constexpr int kLargestRatio = 255;

// The first of the names, or blanks when there is none.
std::string firstName(const std::vector<std::string>& names) {
  return names.empty() ? std::string(kNameSlotLength, ' ') : names.front();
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
  // Each kind from the first place that has any: the current directory, the
  // user's folder, the shipped one.
  const std::vector<std::string> mice = console::SettingFileNames("*.MSS");
  const std::vector<std::string> keyboards = console::SettingFileNames("*.KBS");
  // Two files of one kind leave no single choice, so nothing is set: two mouse files hold back the
  // keyboard settings too, even when haveMouse is 0.
  if (mice.size() > 1) return settings;
  if (keyboards.size() > 1) return settings;
  const std::string keyboard = firstName(keyboards);
  // A name such as K1-20.KBS gives delay 1 from character 2 and rate 20 from characters 4 to 5.
  const int delay = valueAt(keyboard, 2, 2);
  const int rate = valueAt(keyboard, 4, 5);
  if (delay < 0 || delay > console::kLongestTypematicDelay) return settings;
  if (rate < console::kSlowestTypematicRate || rate > console::kFastestTypematicRate) return settings;
  settings = InputSettings{true, delay, rate};
  // The keyboard part stands from here on, whatever becomes of the mouse name.
  if (haveMouse == 0) return settings;
  const std::string mouse = firstName(mice);
  // M008-016.MSS gives 8 and 16.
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
