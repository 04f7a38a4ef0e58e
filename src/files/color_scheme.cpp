/*
 * Fills a ColorScheme from a numbered settings file or, when none is found, from the stored block
 * or the default tables. Colours and palette are parsed as comma-separated numbers into the
 * scheme's two tables. Whichever source was used, the colour pairs are then packed into screen
 * attributes and the palette is sent to the registers, so Roles follows ActiveColors on every
 * load.
 */
#include "files/color_scheme.h"

#include <algorithm>

#include "console/dos_files.h"
#include "console/screen.h"
#include "console/setting_files.h"
#include "console/strings.h"
#include "pc/video.h"

namespace vorn::files {

// No name here is the start of another, which lets readEntryLine match a key by prefix alone. A
// new name must keep to that.
const std::array<std::string_view, kColorEntries> ColorNames = {
    "BACKGROUND_COLOR",    "WINDOW_COLOR",        "WINDOW_TEXT_COLOR", "WINDOW_CURSOR_COLOR",
    "TAGGED_ITEM_COLOR",   "TAGGED_CURSOR_COLOR", "EDIT_FIELD_COLOR",  "HELP_LINE_COLOR",
    "PROMPT_WINDOW_COLOR", "PROMPT_EDIT_COLOR",   "INFO_WINDOW_COLOR"};

const ColorTable DefaultColors = {
    {{3, 8}, {15, 8}, {11, 8}, {0, 11}, {11, 4}, {3, 14}, {14, 8}, {15, 8}, {0, 11}, {1, 11}, {12, 11}}};

// The palette an adapter starts with.
const PaletteTable DefaultPalette = [] {
  PaletteTable palette{};
  std::copy(pc::kDefaultPalette.begin(), pc::kDefaultPalette.end(), palette.begin());
  return palette;
}();

// Kept as text so that the set can be changed in the program file itself.
const char StoredSchemeBlock[] =
    "@@CPA@@"
    "00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,"
    "00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00";

namespace {

constexpr std::string_view kStoredSetMarker = "@@REG@@";
constexpr std::string_view kPaletteKey = "COLOR_PALETTE";
// Must equal the length of kStoredSetMarker, since the block is both compared and cut by this
// count.
constexpr int kMarkerLength = 7;
constexpr int kLargestColour = 15;
constexpr int kLineBufferBytes = 2048;

// The stored set from the constant block, behind its marker.
void copyStoredSet(std::string_view block, ColorScheme& scheme) {
  const std::string_view values = block.substr(std::min<size_t>(block.size(), kMarkerLength));
  int field = 1;
  // Each call takes the following field, counted from 1, so the order of the calls is the layout
  // of the block: pair 0 reads fields 1 and 2, and palette entry 0 reads field 23. A missing field
  // gives 0.
  auto next = [&]() {
    int start = 0, length = 0;
    console::FindField(values, ",", field++, start, length);
    return length > 0 ? console::TextToInt(console::MidPart(values, start, length)) : 0;
  };
  for (ColorPair& pair : scheme.ActiveColors) {
    pair.fg = next();
    pair.bg = next();
  }
  for (int& entry : scheme.ActivePalette) entry = next();
}

// One value field of an entry line: false when it is missing or no colour.
bool colourField(std::string_view rest, int n, int& value) {
  int start = 0, length = 0;
  console::FindField(rest, ",", n, start, length);
  if (length <= 0) return false;
  const int v = console::TextToInt(console::MidPart(rest, start, length));
  if (v < 0 || v > kLargestColour) return false;
  value = v;
  return true;
}

// A palette line sets all sixteen entries: those past the end of a short list become 0 instead of
// keeping their value.
void readPaletteLine(std::string_view line, ColorScheme& scheme) {
  const std::string_view rest = console::TrimBoth(line.substr(kPaletteKey.size()));
  for (int i = 1; i <= kPaletteRegisters; ++i) {
    int start = 0, length = 0;
    console::FindField(rest, ",", i, start, length);
    scheme.ActivePalette[i - 1] = length > 0 ? console::TextToInt(console::MidPart(rest, start, length)) : 0;
  }
}

void readEntryLine(std::string_view line, ColorScheme& scheme) {
  for (int k = 0; k < kColorEntries; ++k) {
    if (!line.starts_with(ColorNames[k])) continue;
    const std::string_view rest = console::TrimBoth(line.substr(ColorNames[k].size()));
    // An unusable foreground leaves the whole pair as it was, while an unusable background keeps
    // only the old background. "WINDOW_COLOR 15,8" sets both, "WINDOW_COLOR 16,8" neither, and
    // "WINDOW_COLOR 15,16" just the foreground.
    if (!colourField(rest, 1, scheme.ActiveColors[k].fg)) continue;
    colourField(rest, 2, scheme.ActiveColors[k].bg);
  }
}

// Reads the open file's lines and closes it; true when a palette line was among them.
bool readSchemeFile(int handle, ColorScheme& scheme) {
  bool paletteSeen = false;
  std::string buffer(kLineBufferBytes, ' ');
  for (;;) {
    std::string line(console::ReadLine(handle, buffer));
    // The loop has no other exit, so the end of the file must also show up as a DOS error.
    if (console::DosFailed()) break;
    // Keys are compared in capitals, so a file may write them in either case.
    console::UpperCase(line);
    if (line.starts_with(kPaletteKey)) {
      paletteSeen = true;
      readPaletteLine(line, scheme);
    } else {
      readEntryLine(line, scheme);
    }
  }
  console::FileClose(handle);
  return paletteSeen;
}

// The attributes are passed by position, so the order of ColorNames, the colour tables and the
// fields of ColorRoles must change together.
editor::ColorRoles attributesOf(const ColorTable& colors) {
  auto attr = [&](int k) { return static_cast<uint8_t>(console::MakeAttr(colors[k].fg, colors[k].bg)); };
  return editor::ColorRoles{attr(0), attr(1), attr(2), attr(3), attr(4), attr(5),
                            attr(6), attr(7), attr(8), attr(9), attr(10)};
}

}  // namespace

std::string SchemeFileName(int schemeNumber) { return "KT" + console::IntToText(schemeNumber) + ".CFG"; }

void LoadColorScheme(int schemeNumber, ColorScheme& scheme) {
  LoadColorScheme(schemeNumber, scheme, StoredSchemeBlock);
}

void LoadColorScheme(int schemeNumber, ColorScheme& scheme, std::string_view storedBlock) {
  // The file read is the regular file that the lookup found, in its own
  // spelling: a FIFO or directory of the name counts as no file.
  int handle = -1;
  if (!console::SettingFileOpen(SchemeFileName(schemeNumber), handle)) {
    // Without this marker the block's values are ignored and the default tables apply, as happens
    // with StoredSchemeBlock as it stands.
    if (storedBlock.substr(0, kMarkerLength) == kStoredSetMarker) {
      copyStoredSet(storedBlock, scheme);
    } else {
      scheme.ActiveColors = DefaultColors;
      scheme.ActivePalette = DefaultPalette;
    }
  } else if (handle < 0 || !readSchemeFile(handle, scheme)) {
    // A file that was found but gave no handle, or has no palette line, gets the default palette.
    // Colours that no line has set stay as they were in the scheme before the load.
    scheme.ActivePalette = DefaultPalette;
  }
  scheme.Roles = attributesOf(scheme.ActiveColors);
  for (int i = 0; i < kPaletteRegisters; ++i) {
    int reg = i;
    int colour = scheme.ActivePalette[i];
    console::SetPaletteRegister(reg, colour);
  }
}

}  // namespace vorn::files
