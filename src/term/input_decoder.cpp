#include "term/input_decoder.h"

#include <algorithm>
#include <optional>

#include "pc/utf8.h"
#include "term/bios_keys.h"

namespace vorn::term {

namespace {

constexpr char kEsc = '\x1b';
constexpr size_t kMaxSequence = 64;  // a longer unfinished sequence is garbage
constexpr int kMaxParameter = 1 << 20;
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int kPasteStartCode = 200, kPasteEndCode = 201;
constexpr int kModifyOtherKeysCode = 27;
constexpr int kLeftRightMarginsMode = 69;  // DECLRMM
constexpr int kModeSet = 1, kModeReset = 2, kModePermanentlySet = 3;

// Mouse report bits.
constexpr int kMouseButtonBits = 3, kMouseShift = 4, kMouseAlt = 8, kMouseCtrl = 16, kMouseMotion = 32,
              kMouseWheel = 64;
constexpr int kDriverButtons = 3;
constexpr int kKittyRelease = 3;
constexpr char32_t kKittyPrivateFirst = 0xE000, kKittyPrivateLast = 0xF8FF;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

using Params = std::vector<std::vector<int>>;  // ;-separated, each with its :-separated parts

Params ParseParams(std::string_view text) {
  Params params(1, std::vector<int>(1, 0));
  bool given = false;
  for (char c : text) {
    if (c == ';') {
      params.push_back({0});
    } else if (c == ':') {
      params.back().push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& v = params.back().back();
      v = std::min(v * 10 + (c - '0'), kMaxParameter);
      given = true;
    }
  }
  if (!given && params.size() == 1) params.clear();
  return params;
}

int Param(const Params& p, size_t index, int fallback, size_t part = 0) {
  if (index >= p.size() || part >= p[index].size()) return fallback;
  const int v = p[index][part];
  return v == 0 && part == 0 ? fallback : v;
}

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

InputEvent ReplyEvent(Reply reply) {
  InputEvent e;
  e.kind = InputEvent::Kind::Reply;
  e.reply = reply;
  return e;
}

// A mouse report: the button code with its modifier, motion and wheel bits.
// Without `release`, button code 3 is the X10 form's release of any button.
void PushMouse(int code, int row, int col, bool release, std::vector<InputEvent>& out) {
  InputEvent e;
  e.shift = {(code & kMouseShift) != 0, (code & kMouseCtrl) != 0, (code & kMouseAlt) != 0};
  e.row = std::max(row, 1);
  e.col = std::max(col, 1);
  const int button = code & kMouseButtonBits;
  if (code & kMouseWheel) {
    if (button > 1 || release) return;  // sideways wheel
    e.kind = InputEvent::Kind::MouseWheel;
    e.notches = button == 0 ? -1 : 1;
    out.push_back(e);
    return;
  }
  if (code & kMouseMotion) {
    e.kind = InputEvent::Kind::MouseMove;
    out.push_back(e);
    return;
  }
  e.kind = release ? InputEvent::Kind::MouseRelease : InputEvent::Kind::MousePress;
  if (button == kMouseButtonBits) {
    if (release) return;
    e.kind = InputEvent::Kind::MouseRelease;
    for (int driverButton = 0; driverButton < kDriverButtons; ++driverButton) {
      e.button = driverButton;
      out.push_back(e);
    }
    return;
  }
  // Report numbers 0 left, 1 middle, 2 right; the driver's 0 left, 1 right, 2 middle.
  constexpr int kDriverButton[] = {0, 2, 1};
  e.button = kDriverButton[button];
  out.push_back(e);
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
    case kEsc:
      PushCharacter(b, mods, out);
      return;
    default:
      break;
  }
  mods.ctrl = true;
  constexpr char kCtrlSymbols[] = "\\]^_";
  PushCharacter(b <= 26 ? U'a' + (b - 1) : static_cast<char32_t>(kCtrlSymbols[b - 28]), mods, out);
}

}  // namespace

// Decodes one character beyond ASCII: its length (0 when more bytes are
// needed) and code point (0 when the bytes are invalid and are to be dropped).
size_t InputDecoder::decodeText(std::string_view s, bool final, char32_t& cp) const {
  const pc::Utf8Sequence sequence = pc::DecodeUtf8Sequence(s);
  if (sequence.kind == pc::Utf8Sequence::Kind::Unfinished && !final) return 0;
  if (sequence.kind == pc::Utf8Sequence::Kind::Character || text_ == TypedText::Utf8) {
    cp = sequence.codePoint;
    return sequence.length;
  }
  cp = static_cast<uint8_t>(s[0]);  // Latin-1 is the first 256 code points
  return 1;
}

std::vector<InputEvent> InputDecoder::feed(std::string_view bytes) {
  buffer_.append(bytes);
  std::vector<InputEvent> out;
  run(false, out);
  return out;
}

std::vector<InputEvent> InputDecoder::flush() {
  std::vector<InputEvent> out;
  run(true, out);
  pasting_ = false;
  skipping_ = false;
  return out;
}

void InputDecoder::run(bool final, std::vector<InputEvent>& out) {
  size_t at = 0;
  while (at < buffer_.size()) {
    const size_t used = decodeOne(std::string_view(buffer_).substr(at), final, out);
    if (used == 0) break;
    at += used;
  }
  buffer_.erase(0, at);
}

size_t InputDecoder::skipSequence(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] >= 0x20 && s[i] < 0x40) ++i;
  if (i < s.size()) {
    skipping_ = false;
    if (s[i] >= 0x40 && s[i] <= 0x7E) ++i;  // the final byte ends it
  }
  return i;
}

size_t InputDecoder::decodeOne(std::string_view s, bool final, std::vector<InputEvent>& out) {
  if (skipping_) {
    const size_t used = skipSequence(s);
    if (used > 0) return used;
  }
  if (pasting_) return decodePasted(s, final, out);
  if (s[0] != kEsc) return decodePlain(s, false, final, out);
  if (s.size() == 1) {
    if (!final) return 0;
    PushCharacter(U'\x1b', {}, out);
    return 1;
  }
  switch (s[1]) {
    case '[':
      return decodeCsi(s, final, out);
    case 'O':
      return decodeSs3(s, final, out);
    case kEsc:
      // ESC ESC: the first is Escape; the second starts what follows.
      PushCharacter(U'\x1b', {}, out);
      return 1;
    default: {
      const size_t used = decodePlain(s.substr(1), true, final, out);
      return used == 0 ? 0 : used + 1;
    }
  }
}

// Pasted bytes as keys, each marked with the number of its paste.
size_t InputDecoder::decodePasted(std::string_view s, bool final, std::vector<InputEvent>& out) {
  const size_t first = out.size();
  const size_t used = decodePastedByte(s, final, out);
  for (size_t i = first; i < out.size(); ++i) out[i].key.paste = paste_;
  return used;
}

size_t InputDecoder::decodePastedByte(std::string_view s, bool final, std::vector<InputEvent>& out) {
  if (s.starts_with(kPasteEnd)) {
    pasting_ = false;
    return kPasteEnd.size();
  }
  const auto b = static_cast<uint8_t>(s[0]);
  if (b == kEsc) {
    if (!final && s.size() < kPasteEnd.size() && kPasteEnd.starts_with(s)) return 0;
    return 1;  // an escape inside pasted text drives nothing
  }
  const bool afterCr = pastedCr_;
  pastedCr_ = b == '\r';
  if (b == '\r' || (b == '\n' && !afterCr)) {
    PushCharacter(U'\r', {}, out);
    return 1;
  }
  if (b == '\t') {
    PushCharacter(U'\t', {}, out);
    return 1;
  }
  if (b < ' ' || b == 0x7F) return 1;
  if (b < 0x80) {
    PushCharacter(b, {}, out);
    return 1;
  }
  char32_t cp = 0;
  const size_t used = decodeText(s, final, cp);
  if (cp != 0) PushCharacter(cp, {}, out);
  return used;
}

size_t InputDecoder::decodePlain(std::string_view s, bool alt, bool final, std::vector<InputEvent>& out) {
  const auto b = static_cast<uint8_t>(s[0]);
  pc::ShiftState mods;
  mods.alt = alt;
  if (b < ' ') {
    PushControlByte(b, mods, out);
    return 1;
  }
  if (b < 0x80) {
    PushCharacter(b, mods, out);
    return 1;
  }
  char32_t cp = 0;
  const size_t used = decodeText(s, final, cp);
  if (cp != 0) PushCharacter(cp, mods, out);
  return used;
}

size_t InputDecoder::decodeSs3(std::string_view s, bool final, std::vector<InputEvent>& out) {
  size_t i = 2;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i >= s.size()) {
    if (!final) return 0;
    if (i == 2) PushCharacter(U'O', {false, false, true}, out);  // ESC O alone: Alt+O
    return s.size();
  }
  const pc::ShiftState mods = Modifiers(i > 2 ? s[i - 1] - '0' : 1);
  if (PushLetterKey(s[i], mods, out)) return i + 1;
  if (i == 2 && PushRxvtArrow(s[i], {false, true, false}, out)) return i + 1;
  if (const auto code = ApplicationKeypadCode(s[i])) {
    pc::ShiftState keyMods = mods;
    if (const auto keypad = KeypadKeyPair(*code, keyMods)) out.push_back(KeyEvent(*keypad, keyMods));
    return i + 1;
  }
  if (s[i] == 'M') {
    PushCharacter(U'\r', mods, out);
  } else if (static_cast<uint8_t>(s[i]) < ' ') {
    return i;  // malformed: the control byte starts anew
  }
  return i + 1;
}

size_t InputDecoder::decodeCsi(std::string_view s, bool final, std::vector<InputEvent>& out) {
  size_t i = 2;
  while (i < s.size() && i < kMaxSequence) {
    const auto b = static_cast<uint8_t>(s[i]);
    if (b >= 0x40 && b <= 0x7E) break;
    // rxvt's Shift with a ~ key: digits, then $ where the ~ would be.
    if (b == '$' && i > 2 && std::all_of(s.begin() + 2, s.begin() + static_cast<ptrdiff_t>(i), IsDigit))
      break;
    if (b < 0x20 || b > 0x7E) return i;  // malformed: drop what came, the byte starts anew
    ++i;
  }
  if (i >= kMaxSequence) {
    skipping_ = true;
    return i;
  }
  if (i >= s.size()) {
    if (!final) return 0;
    if (i == 2) PushCharacter(U'[', {false, false, true}, out);  // ESC [ alone: Alt+[
    return s.size();
  }
  const char finalByte = s[i];
  std::string_view body = s.substr(2, i - 2);
  char marker = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') {
    marker = body[0];
    body.remove_prefix(1);
  }
  const Params p = ParseParams(body);
  const size_t used = i + 1;

  // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
  if (finalByte == '[' && body.empty() && marker == 0) {
    if (used >= s.size()) return final ? used : 0;
    const char key = s[used];
    if (key >= 'A' && key <= 'E') PushNamed(NamedKey::F1, key - 'A', {}, out);
    return used + 1;
  }

  if (marker == '<' && (finalByte == 'M' || finalByte == 'm')) {
    PushMouse(Param(p, 0, 0), Param(p, 2, 1), Param(p, 1, 1), finalByte == 'm', out);
    return used;
  }
  // The old X10 form, from terminals without SGR reports: three bytes, each 32 more than its value.
  if (marker == 0 && finalByte == 'M' && body.empty()) {
    constexpr size_t kX10Bytes = 3;
    constexpr int kX10Offset = 32;
    if (s.size() < used + kX10Bytes) return final ? s.size() : 0;
    auto value = [&](size_t at) { return static_cast<uint8_t>(s[used + at]) - kX10Offset; };
    PushMouse(value(0), value(2), value(1), false, out);
    return used + kX10Bytes;
  }

  if (marker == '?') {
    if (finalByte == 'u') out.push_back(ReplyEvent(Reply::KittyKeyboard));
    if (finalByte == 'c') out.push_back(ReplyEvent(Reply::DeviceAttributes));
    // The answer to a mode request (DECRPM): the mode, then whether it is set,
    // reset, or not known (0) or permanently reset (4).
    if (finalByte == 'y' && body.ends_with('$') && Param(p, 0, 0) == kLeftRightMarginsMode) {
      const int state = Param(p, 1, 0);
      if (state == kModeSet || state == kModeReset || state == kModePermanentlySet)
        out.push_back(ReplyEvent(Reply::LeftRightMargins));
    }
    return used;
  }
  if (marker == '>') {
    if (finalByte == 'm' && Param(p, 0, 0) == 4) out.push_back(ReplyEvent(Reply::ModifyOtherKeys));
    return used;
  }
  if (marker != 0) return used;

  const pc::ShiftState mods = Modifiers(Param(p, 1, 1));
  if (PushLetterKey(finalByte, mods, out)) return used;
  if (body.empty() && PushRxvtArrow(finalByte, {true, false, false}, out)) return used;
  if (pc::ShiftState rxvtMods; RxvtModifiers(finalByte, rxvtMods)) {
    PushTildeKey(Param(p, 0, 0), rxvtMods, out);
    return used;
  }
  switch (finalByte) {
    case 'Z': {
      pc::ShiftState back = mods;
      back.shift = true;
      PushCharacter(U'\t', back, out);
      break;
    }
    case 'u': {
      if (Param(p, 1, 1, 1) == kKittyRelease) break;
      const auto cp = static_cast<char32_t>(Param(p, 0, 0));
      pc::ShiftState keyMods = Modifiers(Param(p, 1, 1));
      if (const auto keypad = KeypadKeyPair(cp, keyMods)) {
        out.push_back(KeyEvent(*keypad, keyMods));
        break;
      }
      if (cp == 0 || (cp >= kKittyPrivateFirst && cp <= kKittyPrivateLast)) break;
      PushCharacter(cp, keyMods, out);
      break;
    }
    case '~': {
      const int code = Param(p, 0, 0);
      if (code == kPasteStartCode) {
        pasting_ = true;
        pastedCr_ = false;
        paste_ = static_cast<uint8_t>(paste_ == UINT8_MAX ? 1 : paste_ + 1);
      } else if (code == kModifyOtherKeysCode) {
        const auto cp = static_cast<char32_t>(Param(p, 2, 0));
        if (cp != 0) PushCharacter(cp, mods, out);
      } else if (code != kPasteEndCode) {
        PushTildeKey(code, mods, out);
      }
      break;
    }
    default:
      break;  // focus reports, cursor reports and the rest mean nothing here
  }
  return used;
}

}  // namespace vorn::term
