/*
 * Picks a colour depth from the terminal's environment variables and writes colours as SGR
 * parameters for that depth. A 6-bit EGA value becomes RGB first, and where the depth has a fixed
 * palette the RGB is matched to an entry by squared distance. On the Linux console a background
 * takes two answers that belong together: the parameters, which carry only the hue, and whether
 * blink must add the brightness. No state is kept between calls.
 */
#include "term/colors.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vorn::term {

namespace {

constexpr uint8_t kStrong = 0xAA;
constexpr uint8_t kWeak = 0x55;

// The 16 standard colours in SGR order (black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones), as a VGA shows them.
constexpr std::array<Rgb, 16> kAnsi = {{{0x00, 0x00, 0x00},
                                        {0xAA, 0x00, 0x00},
                                        {0x00, 0xAA, 0x00},
                                        {0xAA, 0x55, 0x00},
                                        {0x00, 0x00, 0xAA},
                                        {0xAA, 0x00, 0xAA},
                                        {0x00, 0xAA, 0xAA},
                                        {0xAA, 0xAA, 0xAA},
                                        {0x55, 0x55, 0x55},
                                        {0xFF, 0x55, 0x55},
                                        {0x55, 0xFF, 0x55},
                                        {0xFF, 0xFF, 0x55},
                                        {0x55, 0x55, 0xFF},
                                        {0xFF, 0x55, 0xFF},
                                        {0x55, 0xFF, 0xFF},
                                        {0xFF, 0xFF, 0xFF}}};

constexpr std::array<uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeBase = 16;
constexpr int kGreyBase = 232;
constexpr int kGreySteps = 24;

int distanceSquared(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// A value midway between two levels keeps the lower one: 115 gives 95, not 135.
int nearestCubeLevel(uint8_t value) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(kCubeLevels.size()); ++i) {
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
  }
  return best;
}

// Each channel can be rounded alone because the squared distance is a sum over the channels. A
// grey replaces the cube entry only when strictly closer: for 0x55 in all three channels the cube
// offers 95 (distance 300) and the grey ramp 88 (distance 27), so the result is 240.
int nearestIndexed256(Rgb c) {
  const int r = nearestCubeLevel(c.r), g = nearestCubeLevel(c.g), b = nearestCubeLevel(c.b);
  int best = kCubeBase + 36 * r + 6 * g + b;
  int bestDistance = distanceSquared(c, {kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]});
  for (int i = 0; i < kGreySteps; ++i) {
    const auto level = static_cast<uint8_t>(8 + 10 * i);
    const int distance = distanceSquared(c, {level, level, level});
    if (distance < bestDistance) {
      best = kGreyBase + i;
      bestDistance = distance;
    }
  }
  return best;
}

int nearestAnsi16(Rgb c) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(kAnsi.size()); ++i) {
    if (distanceSquared(c, kAnsi[i]) < distanceSquared(c, kAnsi[best])) best = i;
  }
  return best;
}

// An empty variable counts as unset.
bool set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

ColorDepth DetectColorDepth(const char* term, const char* colorTerm, const char* noColor) {
  if (set(noColor)) return ColorDepth::Monochrome;
  const std::string_view name = set(term) ? term : "";
  // Tested before COLORTERM, so the console keeps its sixteen colours even where that says
  // truecolor.
  if (name.starts_with("linux")) return ColorDepth::LinuxConsole;
  if (name.empty() || name == "dumb" || name.starts_with("vt1") || name.starts_with("vt2")) {
    return ColorDepth::Monochrome;
  }
  // Comes before the name's 256color test, so xterm-256color with COLORTERM=truecolor gets 24-bit
  // colour.
  if (set(colorTerm) && (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0)) {
    return ColorDepth::TrueColor;
  }
  if (name.find("256color") != std::string_view::npos) return ColorDepth::Indexed256;
  return ColorDepth::Ansi16;
}

bool EraseFillsBackground(const char* term) {
  // An unset or empty TERM counts as filling.
  return !(set(term) && std::string_view(term).starts_with("screen"));
}

Rgb EgaToRgb(uint8_t ega) {
  auto level = [&](int strongBit, int weakBit) {
    // The two bits add up, so both give 0xFF. For 0x14 (bits 2 and 4) red is 0xAA, green 0x55 and
    // blue 0, which is exactly entry 3 of kAnsi.
    return static_cast<uint8_t>(((ega >> strongBit) & 1) * kStrong + ((ega >> weakBit) & 1) * kWeak);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

std::string ColorParameters(Rgb color, ColorDepth depth, bool background) {
  switch (depth) {
    case ColorDepth::TrueColor:
      return std::string(background ? "48;2;" : "38;2;") + std::to_string(color.r) + ";" +
             std::to_string(color.g) + ";" + std::to_string(color.b);
    case ColorDepth::Indexed256:
      return std::string(background ? "48;5;" : "38;5;") + std::to_string(nearestIndexed256(color));
    case ColorDepth::Ansi16: {
      const int index = nearestAnsi16(color);
      // Index 11 gives 93 as foreground and 103 as background.
      const int base = index < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
      return std::to_string(base + index % 8);
    }
    case ColorDepth::LinuxConsole: {
      const int index = nearestAnsi16(color);
      // Index 11 gives 43, the same as index 3. BackgroundNeedsBlink tells them apart, so both
      // must match colours the same way.
      if (background) return std::to_string(40 + index % 8);
      return std::to_string((index < 8 ? 30 : 90) + index % 8);
    }
    case ColorDepth::Monochrome:
      break;
  }
  return {};
}

bool BackgroundNeedsBlink(Rgb color, ColorDepth depth) {
  return depth == ColorDepth::LinuxConsole && nearestAnsi16(color) >= 8;
}

}  // namespace vorn::term
