#include "term/input_decoder.h"

#include <algorithm>
#include <optional>

#include "pc/utf8.h"
#include "term/bios_keys.h"
#include "term/csi_parameters.h"
#include "term/key_tables.h"
#include "term/mouse_reports.h"

namespace vorn::term {

namespace {

constexpr char kEsc = '\x1b';
constexpr size_t kMaxSequence = 64;  // a longer unfinished sequence is garbage
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int kPasteStartCode = 200, kPasteEndCode = 201;
constexpr int kModifyOtherKeysCode = 27;
constexpr int kLeftRightMarginsMode = 69;  // DECLRMM
constexpr int kModeSet = 1, kModeReset = 2, kModePermanentlySet = 3;
constexpr int kKittyRelease = 3;
constexpr char32_t kKittyPrivateFirst = 0xE000, kKittyPrivateLast = 0xF8FF;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

InputEvent replyEvent(Reply reply) {
  InputEvent e;
  e.kind = InputEvent::Kind::Reply;
  e.reply = reply;
  return e;
}

// The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E; `used` counts the bytes
// up to the second [.
size_t decodeLinuxFunctionKey(std::string_view s, size_t used, bool final, std::vector<InputEvent>& out) {
  if (used >= s.size()) return final ? used : 0;
  const char key = s[used];
  if (key >= 'A' && key <= 'E') PushNamed(NamedKey::F1, key - 'A', {}, out);
  return used + 1;
}

// kitty's CSI u: the key's code point, then its modifiers and the kind of
// event. Releases, and the keys of its private range (modifiers alone,
// media keys), give nothing.
void pushKittyKey(const CsiParameters& p, std::vector<InputEvent>& out) {
  if (p.at(1, 1, 1) == kKittyRelease) return;
  const auto cp = static_cast<char32_t>(p.at(0, 0));
  pc::ShiftState mods = Modifiers(p.at(1, 1));
  if (const auto keypad = KeypadKeyPair(cp, mods)) {
    out.push_back(KeyEvent(*keypad, mods));
    return;
  }
  if (cp == 0 || (cp >= kKittyPrivateFirst && cp <= kKittyPrivateLast)) return;
  PushCharacter(cp, mods, out);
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
    if (b == '$' && i > 2 && std::all_of(s.begin() + 2, s.begin() + static_cast<ptrdiff_t>(i), isDigit))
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
  std::string_view body = s.substr(2, i - 2);
  char marker = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') {
    marker = body[0];
    body.remove_prefix(1);
  }
  const Csi csi{marker, body, CsiParameters(body), s[i], i + 1};
  if (const std::optional<size_t> used = decodeMouse(s, csi, final, out)) return *used;
  if (marker == '?' || marker == '>') {
    decodeReply(csi, out);
    return csi.used;
  }
  if (marker != 0) return csi.used;
  return decodeCsiKey(s, csi, final, out);
}

// SGR mouse reports, and the old X10 form of terminals without them: three
// bytes after CSI M, each 32 more than its value. Nothing for another sequence.
std::optional<size_t> InputDecoder::decodeMouse(std::string_view s, const Csi& csi, bool final,
                                                std::vector<InputEvent>& out) {
  const CsiParameters& p = csi.params;
  if (csi.marker == '<' && (csi.finalByte == 'M' || csi.finalByte == 'm')) {
    PushMouse(p.at(0, 0), p.at(2, 1), p.at(1, 1), csi.finalByte == 'm', out);
    return csi.used;
  }
  if (csi.marker == 0 && csi.finalByte == 'M' && csi.body.empty()) {
    constexpr size_t kX10Bytes = 3;
    constexpr int kX10Offset = 32;
    if (s.size() < csi.used + kX10Bytes) return final ? s.size() : 0;
    auto value = [&](size_t at) { return static_cast<uint8_t>(s[csi.used + at]) - kX10Offset; };
    PushMouse(value(0), value(2), value(1), false, out);
    return csi.used + kX10Bytes;
  }
  return std::nullopt;
}

// The terminal's answers to the questions asked at start-up (CSI ? and CSI >).
void InputDecoder::decodeReply(const Csi& csi, std::vector<InputEvent>& out) {
  const CsiParameters& p = csi.params;
  if (csi.marker == '?') {
    if (csi.finalByte == 'u') out.push_back(replyEvent(Reply::KittyKeyboard));
    if (csi.finalByte == 'c') out.push_back(replyEvent(Reply::DeviceAttributes));
    // The answer to a mode request (DECRPM): the mode, then whether it is set,
    // reset, or not known (0) or permanently reset (4).
    if (csi.finalByte == 'y' && csi.body.ends_with('$') && p.at(0, 0) == kLeftRightMarginsMode) {
      const int state = p.at(1, 0);
      if (state == kModeSet || state == kModeReset || state == kModePermanentlySet)
        out.push_back(replyEvent(Reply::LeftRightMargins));
    }
    return;
  }
  if (csi.finalByte == 'm' && p.at(0, 0) == 4) out.push_back(replyEvent(Reply::ModifyOtherKeys));
}

// CSI code ~: the paste markers, modifyOtherKeys (CSI 27 ; modifiers ;
// character ~) and the editing and function keys.
void InputDecoder::decodeTildeKey(const CsiParameters& p, pc::ShiftState mods, std::vector<InputEvent>& out) {
  const int code = p.at(0, 0);
  if (code == kPasteStartCode) {
    pasting_ = true;
    pastedCr_ = false;
    paste_ = static_cast<uint8_t>(paste_ == UINT8_MAX ? 1 : paste_ + 1);
  } else if (code == kModifyOtherKeysCode) {
    const auto cp = static_cast<char32_t>(p.at(2, 0));
    if (cp != 0) PushCharacter(cp, mods, out);
  } else if (code != kPasteEndCode) {
    PushTildeKey(code, mods, out);
  }
}

// Keys after CSI: xterm's, rxvt's and the Linux console's, kitty's (CSI u),
// modifyOtherKeys (CSI 27 ~) and the paste markers.
size_t InputDecoder::decodeCsiKey(std::string_view s, const Csi& csi, bool final,
                                  std::vector<InputEvent>& out) {
  const CsiParameters& p = csi.params;
  const char finalByte = csi.finalByte;
  const size_t used = csi.used;
  if (finalByte == '[' && csi.body.empty()) return decodeLinuxFunctionKey(s, used, final, out);
  const pc::ShiftState mods = Modifiers(p.at(1, 1));
  if (PushLetterKey(finalByte, mods, out)) return used;
  if (csi.body.empty() && PushRxvtArrow(finalByte, {true, false, false}, out)) return used;
  if (pc::ShiftState rxvtMods; RxvtModifiers(finalByte, rxvtMods)) {
    PushTildeKey(p.at(0, 0), rxvtMods, out);
    return used;
  }
  switch (finalByte) {
    case 'Z': {
      pc::ShiftState back = mods;
      back.shift = true;
      PushCharacter(U'\t', back, out);
      break;
    }
    case 'u':
      pushKittyKey(p, out);
      break;
    case '~':
      decodeTildeKey(p, mods, out);
      break;
    default:
      break;  // focus reports, cursor reports and the rest mean nothing here
  }
  return used;
}

}  // namespace vorn::term
