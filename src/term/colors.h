#pragma once
// Colours: the EGA colours of the palette registers as the terminal shows them.

#include <cstdint>
#include <string>

namespace vorn::term {

enum class ColorDepth {
  Monochrome,  // no colours: attributes as bold, underline, reverse
  Ansi16,      // the 16 standard colours
  Indexed256,  // the xterm 256-colour palette
  TrueColor,   // 24-bit RGB
  // The Linux console's sixteen colours: bright foregrounds as SGR 90-97,
  // bright backgrounds (which SGR 100-107 do not give there) through the
  // blink bit, which the console's attribute byte shares with them.
  LinuxConsole,
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// What the terminal can show, from TERM, COLORTERM and NO_COLOR (null when unset).
ColorDepth DetectColorDepth(const char* term, const char* colorTerm, const char* noColor);

// Whether the terminal named by TERM erases in the current background colour.
bool EraseFillsBackground(const char* term);

// A 6-bit EGA colour: bits 0-2 strong blue, green, red; bits 3-5 the weak ones.
Rgb EgaToRgb(uint8_t ega);

// The SGR parameters that select a colour as foreground or background.
std::string ColorParameters(Rgb color, ColorDepth depth, bool background);

// Whether a background colour needs the blink bit set as well (LinuxConsole only).
bool BackgroundNeedsBlink(Rgb color, ColorDepth depth);

}  // namespace vorn::term
