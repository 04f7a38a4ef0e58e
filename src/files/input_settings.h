#pragma once
// Keyboard-rate and mouse-speed settings taken from the names of *.KBS and *.MSS files.

namespace vorn::files {

// Sets the mouse driver's motion counts per 8 pixels.
void SetMickeyRatio(int horizontal, int vertical);

// What the setting files' names ask for.
struct InputSettings {
  bool keyboard = false;  // delay and rate are to be set
  int delay = 0, rate = 0;
  bool mouse = false;  // the mouse ratio is to be set
  int horizontal = 0, vertical = 0;
};

// Decodes the names of the setting files: those of the current directory,
// else of the user's folder, else of the shipped one, each kind on its own.
InputSettings ReadInputSettings(int haveMouse);

// Decodes the setting files and applies them.
void ApplyInputSettings(int haveMouse);

}  // namespace vorn::files
