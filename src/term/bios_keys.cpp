#include "term/bios_keys.h"

#include <string_view>

#include "pc/character_width.h"
#include "pc/cp437.h"

namespace vorn::term {

namespace {

// There is no Shift entry: Shift leaves a navigation key's pair as it is.
struct NavScans {
  uint8_t plain, ctrl, alt;
};

// Indexed by NamedKey up to Delete.
constexpr NavScans kNav[] = {
    {pc::kScanUp, 141, 152},   {pc::kScanDown, 145, 160}, {pc::kScanRight, 116, 157},
    {pc::kScanLeft, 115, 155}, {pc::kScanHome, 119, 151}, {pc::kScanEnd, 117, 159},
    {pc::kScanPgUp, 132, 153}, {pc::kScanPgDn, 118, 161}, {pc::kScanIns, 146, 162},
    {pc::kScanDel, 147, 163},
};

constexpr int kFunctionKeys = 10;
constexpr uint8_t kScanShiftF1 = 84, kScanCtrlF1 = 94, kScanAltF1 = 104;
constexpr uint8_t kScanF11 = 133, kScanShiftF11 = 135, kScanCtrlF11 = 137, kScanAltF11 = 139;
constexpr uint8_t kScanAltMinus = 130, kScanAltEquals = 131;
constexpr uint8_t kScanCtrlTab = 148, kScanAltTab = 165;
constexpr uint8_t kDel = 127;

// The US layout's shifted character of each key on the digit and symbol rows.
constexpr std::string_view kUnshifted = "1234567890-=[];'`\\,./";
// Runs parallel to kUnshifted, so both strings must keep the same length and order: index 1 pairs
// '2' with '@'.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";

bool isLower(char32_t c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }

// The kitty protocol's keypad numbers, KP_0 to KP_DELETE in order.
constexpr char32_t kKeypadFirst = 57399, kKeypadLast = 57426;
constexpr char32_t kKeypadEnter = 57414;
constexpr char32_t kKeypadLeft = 57417;

// KP_0..KP_9, KP_DECIMAL, KP_DIVIDE, KP_MULTIPLY, KP_SUBTRACT, KP_ADD: the
// character and the keypad's own BIOS scan code.
constexpr pc::BiosKey kKeypadCharacters[] = {
    {'0', 82}, {'1', 79}, {'2', 80}, {'3', 81}, {'4', 75}, {'5', 76}, {'6', 77}, {'7', 71},
    {'8', 72}, {'9', 73}, {'.', 83}, {'/', 53}, {'*', 55}, {'-', 74}, {'+', 78},
};
// KP_EQUAL and KP_SEPARATOR follow KP_ENTER.
constexpr pc::BiosKey kKeypadAfterEnter[] = {{'=', 13}, {',', 51}};
// KP_LEFT .. KP_DELETE.
constexpr NamedKey kKeypadNamed[] = {NamedKey::Left,   NamedKey::Right,    NamedKey::Up,   NamedKey::Down,
                                     NamedKey::PageUp, NamedKey::PageDown, NamedKey::Home, NamedKey::End,
                                     NamedKey::Insert, NamedKey::Delete};

// A letter key: a capital sets Shift; Ctrl gives the control code, Alt no character.
pc::BiosKey letterKeyPair(char32_t cp, pc::ShiftState& mods) {
  const char lower = static_cast<char>(isUpper(cp) ? cp - 'A' + 'a' : cp);
  const uint8_t scan = pc::ScanCodeOf(static_cast<uint8_t>(lower));
  if (isUpper(cp)) mods.shift = true;
  if (mods.alt) return pc::BiosKey{0, scan};
  if (mods.ctrl) return pc::BiosKey{static_cast<uint8_t>(lower - 'a' + 1), scan};
  return pc::BiosKey{static_cast<uint8_t>(mods.shift ? lower - 'a' + 'A' : lower), scan};
}

// Alt with a key of the digit or symbol rows: the digits and - and = have
// scan codes of their own, the other keys give their scan code alone.
std::optional<pc::BiosKey> altSymbolKeyPair(char c, uint8_t scan) {
  if (c >= '1' && c <= '9') return pc::BiosKey{0, static_cast<uint8_t>(pc::kScanAlt1 + (c - '1'))};
  if (c == '0') return pc::BiosKey{0, pc::kScanAlt0};
  if (c == '-') return pc::BiosKey{0, kScanAltMinus};
  if (c == '=') return pc::BiosKey{0, kScanAltEquals};
  if (scan != 0 && c != ' ') return pc::BiosKey{0, scan};
  return std::nullopt;
}

// Ctrl with one of the few symbol keys that have a control code.
std::optional<pc::BiosKey> ctrlSymbolKeyPair(char c, uint8_t scan) {
  switch (c) {
    case '[':
      return pc::BiosKey{27, scan};
    case '\\':
    case ']':
      return pc::BiosKey{static_cast<uint8_t>(c & 0x1F), scan};
    case '^':
    case '6':
      return pc::BiosKey{30, pc::ScanCodeOf('6')};
    case '_':
    case '-':
      return pc::BiosKey{31, pc::ScanCodeOf('-')};
    default:
      return std::nullopt;
  }
}

// A printable ASCII character other than a letter: Shift turns it into the
// key's shifted character, and a shifted character sets Shift.
pc::BiosKey symbolKeyPair(char c, pc::ShiftState& mods) {
  if (const size_t i = kUnshifted.find(c); mods.shift && i != std::string_view::npos) c = kShifted[i];
  if (kShifted.find(c) != std::string_view::npos) mods.shift = true;
  const uint8_t scan = pc::ScanCodeOf(static_cast<uint8_t>(c));
  if (const auto key = mods.alt ? altSymbolKeyPair(c, scan) : std::nullopt) return *key;
  if (const auto key = mods.ctrl ? ctrlSymbolKeyPair(c, scan) : std::nullopt) return *key;
  return pc::BiosKey{static_cast<uint8_t>(c), scan};
}

}  // namespace

std::optional<pc::BiosKey> KeypadKeyPair(char32_t code, pc::ShiftState& mods) {
  if (code < kKeypadFirst || code > kKeypadLast) return std::nullopt;
  // The ranges are tested from the top down, which keeps each index inside its table: 57420 gives
  // entry 3, Down, and 57415 below gives entry 0, '='.
  if (code >= kKeypadLeft) return NamedKeyPair(kKeypadNamed[code - kKeypadLeft], 0, mods);
  if (code == kKeypadEnter) return CharacterKeyPair(U'\r', mods);
  if (code > kKeypadEnter) return kKeypadAfterEnter[code - kKeypadEnter - 1];
  const pc::BiosKey key = kKeypadCharacters[code - kKeypadFirst];
  // Alt keeps the keypad's own scan code: code 57406, the keypad's 7, gives {0, 71}.
  if (mods.alt) return pc::BiosKey{0, key.scan};
  return key;
}

// functionIndex counts only when key is F1; for the other keys it is ignored, and KeypadKeyPair
// passes 0.
pc::BiosKey NamedKeyPair(NamedKey key, int functionIndex, const pc::ShiftState& mods) {
  if (key != NamedKey::F1) {
    const NavScans& s = kNav[static_cast<int>(key)];
    return {0, mods.alt ? s.alt : mods.ctrl ? s.ctrl : s.plain};
  }
  // F1 to F10 have consecutive codes within each modifier's group, so Shift+F3 (index 2) gives 84
  // + 2 = 86.
  if (functionIndex < kFunctionKeys) {
    const auto i = static_cast<uint8_t>(functionIndex);
    return {0, static_cast<uint8_t>((mods.alt     ? kScanAltF1
                                     : mods.ctrl  ? kScanCtrlF1
                                     : mods.shift ? kScanShiftF1
                                                  : pc::kScanF1) +
                                    i)};
  }
  // F11 and F12 have groups of two codes: Ctrl+F12 gives 137 + 1 = 138. An index above 11 would
  // run into the next group, as 133 + 2 is already Shift+F11.
  const auto i = static_cast<uint8_t>(functionIndex - kFunctionKeys);
  return {0, static_cast<uint8_t>((mods.alt     ? kScanAltF11
                                   : mods.ctrl  ? kScanCtrlF11
                                   : mods.shift ? kScanShiftF11
                                                : kScanF11) +
                                  i)};
}

std::optional<pc::BiosKey> CharacterKeyPair(char32_t cp, pc::ShiftState& mods) {
  // Escape, Enter, Tab and Backspace: keys whose character is a control code.
  switch (cp) {
    case 27:
      return pc::BiosKey{static_cast<uint8_t>(mods.alt ? 0 : 27), pc::kScanEscape};
    case '\r':
      return pc::BiosKey{static_cast<uint8_t>(mods.alt ? 0 : mods.ctrl ? '\n' : '\r'), pc::kScanEnter};
    case '\t':
      if (mods.alt) return pc::BiosKey{0, kScanAltTab};
      if (mods.ctrl) return pc::BiosKey{0, kScanCtrlTab};
      return pc::BiosKey{static_cast<uint8_t>(mods.shift ? 0 : '\t'), pc::kScanTab};
    case 8:
    case kDel:
      return pc::BiosKey{static_cast<uint8_t>(mods.alt ? 0 : mods.ctrl ? kDel : 8), pc::kScanBackspace};
    default:
      break;
  }
  if (isLower(cp) || isUpper(cp)) return letterKeyPair(cp, mods);
  if (cp >= ' ' && cp < kDel) return symbolKeyPair(static_cast<char>(cp), mods);
  if (const auto code = pc::Cp437Of(cp)) return pc::BiosKey{*code, 0};
  // Any other character is typed as itself; control characters are no keys.
  if (pc::WidthOf(cp) == pc::CharacterWidth::Unprintable) return std::nullopt;
  return pc::BiosKey{.wide = cp};
}

}  // namespace vorn::term
