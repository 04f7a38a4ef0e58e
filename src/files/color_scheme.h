#pragma once
// Colour schemes: the built-in tables, the KT0.CFG .. KT9.CFG files and the palette.

#include <array>
#include <string>
#include <string_view>

#include "editor/color_roles.h"

namespace vorn::files {

inline constexpr int kColorEntries = 11;
inline constexpr int kPaletteRegisters = 16;

struct ColorPair {
  int fg = 0;
  int bg = 0;
  friend bool operator==(const ColorPair&, const ColorPair&) = default;
};

using ColorTable = std::array<ColorPair, kColorEntries>;
using PaletteTable = std::array<int, kPaletteRegisters>;

// The configuration keys, in the order of the tables.
extern const std::array<std::string_view, kColorEntries> ColorNames;
extern const ColorTable DefaultColors;
extern const PaletteTable DefaultPalette;

// The built-in stored set as it stands in the program's constant data: the
// marker, then 22 colour values and 16 palette values as two-digit numbers.
extern const char StoredSchemeBlock[];

// The scheme in use, alive for the whole run.
struct ColorScheme {
  ColorTable ActiveColors = DefaultColors;
  PaletteTable ActivePalette = DefaultPalette;
  editor::ColorRoles Roles;  // the eleven attributes, recomputed on every load
};

// Reads scheme `schemeNumber` from its file (the current directory's, the
// user's or the shipped one: console/setting_files.h), or the built-in set, computes the attributes and
// programs the palette registers.
void LoadColorScheme(int schemeNumber, ColorScheme& scheme);
// The same with the stored block given, so both marker values can be seen at work.
void LoadColorScheme(int schemeNumber, ColorScheme& scheme, std::string_view storedBlock);

// The configuration file's name for a scheme: KT0.CFG .. KT9.CFG.
std::string SchemeFileName(int schemeNumber);

}  // namespace vorn::files
