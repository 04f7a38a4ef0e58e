#include "term/key_tables.h"

#include <algorithm>

namespace vorn::term {

namespace {

constexpr char kEscape = '\x1b';

}  // namespace

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
pc::ShiftState Modifiers(int param) {
  const int bits = std::max(param, 1) - 1;
  return {(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

InputEvent KeyEvent(pc::BiosKey key, pc::ShiftState shift) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  e.shift = shift;
  return e;
}

void PushCharacter(char32_t cp, pc::ShiftState mods, std::vector<InputEvent>& out) {
  if (const auto key = CharacterKeyPair(cp, mods)) out.push_back(KeyEvent(*key, mods));
}

void PushNamed(NamedKey key, int functionIndex, pc::ShiftState mods, std::vector<InputEvent>& out) {
  out.push_back(KeyEvent(NamedKeyPair(key, functionIndex, mods), mods));
}

// Keys that end in the same letter after CSI and after SS3: the arrows, Home,
// End and F1-F4. False for any other letter.
bool PushLetterKey(char letter, pc::ShiftState mods, std::vector<InputEvent>& out) {
  struct LetterKey {
    char letter;
    NamedKey key;
    int function;
  };
  static constexpr LetterKey kLetterKeys[] = {
      {'A', NamedKey::Up, 0},   {'B', NamedKey::Down, 0}, {'C', NamedKey::Right, 0}, {'D', NamedKey::Left, 0},
      {'H', NamedKey::Home, 0}, {'F', NamedKey::End, 0},  {'P', NamedKey::F1, 0},    {'Q', NamedKey::F1, 1},
      {'R', NamedKey::F1, 2},   {'S', NamedKey::F1, 3},
  };
  for (const LetterKey& k : kLetterKeys) {
    if (k.letter == letter) {
      PushNamed(k.key, k.function, mods, out);
      return true;
    }
  }
  return false;
}

// rxvt's arrows with a modifier: a lower-case letter, after CSI with Shift
// and after SS3 with Ctrl.
bool PushRxvtArrow(char letter, pc::ShiftState mods, std::vector<InputEvent>& out) {
  if (letter < 'a' || letter > 'd') return false;
  return PushLetterKey(static_cast<char>(letter - 'a' + 'A'), mods, out);
}

// The keys of CSI code ~: the editing keys and function keys as xterm, rxvt
// and the Linux console send them. False for a code that names no key.
bool PushTildeKey(int code, pc::ShiftState mods, std::vector<InputEvent>& out) {
  struct Tilde {
    int code;
    NamedKey key;
    int function;
    bool shift;  // rxvt and the Linux console send Shift+F3 .. Shift+F10 as F13 .. F20
  };
  static constexpr Tilde kTilde[] = {
      {1, NamedKey::Home, 0, false}, {2, NamedKey::Insert, 0, false}, {3, NamedKey::Delete, 0, false},
      {4, NamedKey::End, 0, false},  {5, NamedKey::PageUp, 0, false}, {6, NamedKey::PageDown, 0, false},
      {7, NamedKey::Home, 0, false}, {8, NamedKey::End, 0, false},    {11, NamedKey::F1, 0, false},
      {12, NamedKey::F1, 1, false},  {13, NamedKey::F1, 2, false},    {14, NamedKey::F1, 3, false},
      {15, NamedKey::F1, 4, false},  {17, NamedKey::F1, 5, false},    {18, NamedKey::F1, 6, false},
      {19, NamedKey::F1, 7, false},  {20, NamedKey::F1, 8, false},    {21, NamedKey::F1, 9, false},
      {23, NamedKey::F1, 10, false}, {24, NamedKey::F1, 11, false},   {25, NamedKey::F1, 2, true},
      {26, NamedKey::F1, 3, true},   {28, NamedKey::F1, 4, true},     {29, NamedKey::F1, 5, true},
      {31, NamedKey::F1, 6, true},   {32, NamedKey::F1, 7, true},     {33, NamedKey::F1, 8, true},
      {34, NamedKey::F1, 9, true},
  };
  for (const Tilde& t : kTilde) {
    if (t.code != code) continue;
    pc::ShiftState keyMods = mods;
    keyMods.shift = keyMods.shift || t.shift;
    PushNamed(t.key, t.function, keyMods, out);
    return true;
  }
  return false;
}

// rxvt's modifiers of the ~ keys, in place of the ~: $ Shift, ^ Ctrl, @ both.
bool RxvtModifiers(char finalByte, pc::ShiftState& mods) {
  switch (finalByte) {
    case '$':
      mods = {true, false, false};
      return true;
    case '^':
      mods = {false, true, false};
      return true;
    case '@':
      mods = {true, true, false};
      return true;
    default:
      return false;
  }
}

// The keypad in application mode: SS3 with p..y for 0..9 and its own finals
// for the other keys, given as the kitty protocol numbers them.
std::optional<char32_t> ApplicationKeypadCode(char final) {
  constexpr char32_t kKeypadZero = 57399, kKeypadDecimal = 57409;
  struct KeypadFinal {
    char final;
    char32_t code;
  };
  static constexpr KeypadFinal kOthers[] = {
      {'n', kKeypadDecimal}, {'o', 57410}, {'j', 57411}, {'m', 57412},
      {'k', 57413},          {'X', 57415}, {'l', 57416},
  };
  if (final >= 'p' && final <= 'y') return kKeypadZero + static_cast<char32_t>(final - 'p');
  for (const KeypadFinal& k : kOthers) {
    if (k.final == final) return k.code;
  }
  return std::nullopt;
}

// A byte below 32 as a key: the control keys and Ctrl with a letter.
void PushControlByte(uint8_t b, pc::ShiftState mods, std::vector<InputEvent>& out) {
  switch (b) {
    case 0:
      mods.ctrl = true;
      PushCharacter(' ', mods, out);
      return;
    case 8:
    case '\t':
    case '\r':
    case kEscape:
      PushCharacter(b, mods, out);
      return;
    default:
      break;
  }
  mods.ctrl = true;
  constexpr char kCtrlSymbols[] = "\\]^_";
  PushCharacter(b <= 26 ? U'a' + (b - 1) : static_cast<char32_t>(kCtrlSymbols[b - 28]), mods, out);
}

}  // namespace vorn::term
