/*
 * Feeds raw terminal bytes to an InputDecoder and checks the events that come out: keys as BIOS
 * pairs of character and scan code, mouse reports, and the terminal's replies. Input goes in
 * through feed, one call standing for one read; bytes that may be the start of something longer
 * are held, which pending shows, until more arrive or flush plays the part of the timeout. The key
 * table serves two tests, once whole and once cut in two at each position. Other tests keep one
 * decoder across several calls, since held bytes, an open paste and the paste count live in it
 * between reads.
 */
#include "term/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/cp437.h"

namespace vorn::term {
namespace {

using pc::BiosKey;
using pc::ShiftState;

// The three flags are Shift, Ctrl and Alt in that order, so a combination is written out in the
// tables: {true, true, false} is Ctrl+Shift.
constexpr ShiftState kNone{};
constexpr ShiftState kShift{true, false, false};
constexpr ShiftState kCtrl{false, true, false};
constexpr ShiftState kAlt{false, false, true};

// Decodes the bytes as one read followed by the timeout. The flush matters for input that is a
// prefix of something longer, such as a lone ESC, which feed holds back; its events come after
// those of feed, in the order of the bytes.
std::vector<InputEvent> DecodeAll(const std::string& bytes) {
  InputDecoder decoder;
  std::vector<InputEvent> events = decoder.feed(bytes);
  for (const InputEvent& e : decoder.flush()) events.push_back(e);
  return events;
}

// Puts the events into a failure message. Character and scan code are printed as numbers, since
// the character is often 0 or a control code that would not show. The wheel's notches, the reply,
// the paste number and the wide character are left out.
std::string Describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    out += "[kind " + std::to_string(static_cast<int>(e.kind)) + " ch " + std::to_string(e.key.ch) +
           " scan " + std::to_string(e.key.scan) + (e.shift.shift ? " S" : "") + (e.shift.ctrl ? " C" : "") +
           (e.shift.alt ? " A" : "") + " button " + std::to_string(e.button) + " at " +
           std::to_string(e.row) + "," + std::to_string(e.col) + "]";
  }
  return out;
}

struct KeyCase {
  const char* name;
  // A std::string and not a pointer, so that it can hold a NUL: Ctrl+Space is the single byte 0,
  // which a plain literal would turn into an empty string.
  std::string bytes;
  // Character first, then scan code. Keys without a character have 0 there, and a modifier may
  // change the scan code: Left is {0, 75}, Ctrl+Left {0, 115} and Alt+Left {0, 155}, while
  // Shift+Left stays {0, 75} and differs only in the shift state.
  BiosKey key;
  // In the sequences the modifier parameter is 1 plus Shift 1, Alt 2 and Ctrl 4, so the 6 of ESC [
  // 1 ; 6 C is Ctrl+Shift. A plain character has no such parameter: there Shift follows from the
  // character itself, as for 'A' and '!'.
  ShiftState shift;
};

// clang-format off
const KeyCase kKeyCases[] = {
    {"letter", "a", {'a', 30}, kNone},
    {"capital letter sets Shift", "A", {'A', 30}, kShift},
    {"space", " ", {' ', 57}, kNone},
    {"digit", "1", {'1', 2}, kNone},
    {"shifted symbol", "!", {'!', 2}, kShift},
    {"Enter", "\r", {13, 28}, kNone},
    {"Tab", "\t", {9, 15}, kNone},
    {"Shift-Tab", "\x1b[Z", {0, 15}, kShift},
    {"Backspace as DEL", "\x7f", {8, 14}, kNone},
    {"Backspace as ^H", "\x08", {8, 14}, kNone},
    {"Ctrl+A", "\x01", {1, 30}, kCtrl},
    {"Ctrl+Y", "\x19", {25, 21}, kCtrl},
    {"Ctrl+Z", "\x1a", {26, 44}, kCtrl},
    {"Ctrl+Space", std::string(1, '\0'), {' ', 57}, kCtrl},
    {"Up", "\x1b[A", {0, 72}, kNone},
    {"Down", "\x1b[B", {0, 80}, kNone},
    {"Right", "\x1b[C", {0, 77}, kNone},
    {"Left", "\x1b[D", {0, 75}, kNone},
    {"Up in application mode", "\x1bOA", {0, 72}, kNone},
    {"Home", "\x1b[H", {0, 71}, kNone},
    {"End", "\x1b[F", {0, 79}, kNone},
    {"Home as 1~", "\x1b[1~", {0, 71}, kNone},
    {"End as 4~", "\x1b[4~", {0, 79}, kNone},
    {"Home in application mode", "\x1bOH", {0, 71}, kNone},
    {"PgUp", "\x1b[5~", {0, 73}, kNone},
    {"PgDn", "\x1b[6~", {0, 81}, kNone},
    {"Ins", "\x1b[2~", {0, 82}, kNone},
    {"Del", "\x1b[3~", {0, 83}, kNone},
    {"Shift+Up keeps the pair", "\x1b[1;2A", {0, 72}, kShift},
    {"Shift+Left", "\x1b[1;2D", {0, 75}, kShift},
    {"Shift+Home", "\x1b[1;2H", {0, 71}, kShift},
    {"Shift+End", "\x1b[1;2F", {0, 79}, kShift},
    {"Shift+PgDn", "\x1b[6;2~", {0, 81}, kShift},
    {"Shift+Del", "\x1b[3;2~", {0, 83}, kShift},
    {"Shift+Ins", "\x1b[2;2~", {0, 82}, kShift},
    {"Ctrl+Left", "\x1b[1;5D", {0, 115}, kCtrl},
    {"Ctrl+Right", "\x1b[1;5C", {0, 116}, kCtrl},
    {"Ctrl+Up", "\x1b[1;5A", {0, 141}, kCtrl},
    {"Ctrl+Down", "\x1b[1;5B", {0, 145}, kCtrl},
    {"Ctrl+Home", "\x1b[1;5H", {0, 119}, kCtrl},
    {"Ctrl+End", "\x1b[1;5F", {0, 117}, kCtrl},
    {"Ctrl+PgUp", "\x1b[5;5~", {0, 132}, kCtrl},
    {"Ctrl+PgDn", "\x1b[6;5~", {0, 118}, kCtrl},
    {"Ctrl+Ins", "\x1b[2;5~", {0, 146}, kCtrl},
    {"Ctrl+Del", "\x1b[3;5~", {0, 147}, kCtrl},
    {"Ctrl+Shift+Right", "\x1b[1;6C", {0, 116}, {true, true, false}},
    {"Alt+Up", "\x1b[1;3A", {0, 152}, kAlt},
    {"Alt+Down", "\x1b[1;3B", {0, 160}, kAlt},
    {"Alt+Left", "\x1b[1;3D", {0, 155}, kAlt},
    {"Alt+Right", "\x1b[1;3C", {0, 157}, kAlt},
    {"Alt+Home", "\x1b[1;3H", {0, 151}, kAlt},
    {"Alt+End", "\x1b[1;3F", {0, 159}, kAlt},
    {"Alt+PgUp", "\x1b[5;3~", {0, 153}, kAlt},
    {"Alt+PgDn", "\x1b[6;3~", {0, 161}, kAlt},
    {"Alt+Ins", "\x1b[2;3~", {0, 162}, kAlt},
    {"Alt+Del", "\x1b[3;3~", {0, 163}, kAlt},
    {"F1", "\x1bOP", {0, 59}, kNone},
    {"F2", "\x1bOQ", {0, 60}, kNone},
    {"F3", "\x1bOR", {0, 61}, kNone},
    {"F4", "\x1bOS", {0, 62}, kNone},
    {"F5", "\x1b[15~", {0, 63}, kNone},
    {"F6", "\x1b[17~", {0, 64}, kNone},
    {"F7", "\x1b[18~", {0, 65}, kNone},
    {"F8", "\x1b[19~", {0, 66}, kNone},
    {"F9", "\x1b[20~", {0, 67}, kNone},
    {"F10", "\x1b[21~", {0, 68}, kNone},
    {"F1 of the Linux console", "\x1b[[A", {0, 59}, kNone},
    {"F5 of the Linux console", "\x1b[[E", {0, 63}, kNone},
    {"F1 as 11~", "\x1b[11~", {0, 59}, kNone},
    {"F12 as 24~", "\x1b[24~", {0, 134}, kNone},
    {"Linux console F6", "\x1b[17~", {0, 64}, kNone},
    {"Linux console Shift+F3 as F13", "\x1b[25~", {0, 86}, kShift},
    {"rxvt Shift+F10 as F20", "\x1b[34~", {0, 93}, kShift},
    {"rxvt Shift+Up", "\x1b[a", {0, 72}, kShift},
    {"rxvt Shift+Down", "\x1b[b", {0, 80}, kShift},
    {"rxvt Shift+Right", "\x1b[c", {0, 77}, kShift},
    {"rxvt Shift+Left", "\x1b[d", {0, 75}, kShift},
    {"rxvt Ctrl+Up", "\x1bOa", {0, 141}, kCtrl},
    {"rxvt Ctrl+Down", "\x1bOb", {0, 145}, kCtrl},
    {"rxvt Ctrl+Right", "\x1bOc", {0, 116}, kCtrl},
    {"rxvt Ctrl+Left", "\x1bOd", {0, 115}, kCtrl},
    {"rxvt Home", "\x1b[7~", {0, 71}, kNone},
    {"rxvt End", "\x1b[8~", {0, 79}, kNone},
    {"rxvt Ctrl+Ins", "\x1b[2^", {0, 146}, kCtrl},
    {"rxvt Shift+Ins", "\x1b[2$", {0, 82}, kShift},
    {"rxvt Ctrl+Home", "\x1b[7^", {0, 119}, kCtrl},
    {"rxvt Shift+End", "\x1b[8$", {0, 79}, kShift},
    {"rxvt Ctrl+PgDn", "\x1b[6^", {0, 118}, kCtrl},
    {"rxvt Shift+Del", "\x1b[3$", {0, 83}, kShift},
    {"rxvt Ctrl+Shift+Del", "\x1b[3@", {0, 147}, {true, true, false}},
    {"rxvt Ctrl+F5", "\x1b[15^", {0, 98}, kCtrl},
    {"rxvt Shift+F5 as F15", "\x1b[28~", {0, 88}, kShift},
    {"Linux console F2", "\x1b[[B", {0, 60}, kNone},
    {"Linux console F3", "\x1b[[C", {0, 61}, kNone},
    {"Linux console F4", "\x1b[[D", {0, 62}, kNone},
    {"Linux console Home as 1~", "\x1b[1~", {0, 71}, kNone},
    {"Linux console End as 4~", "\x1b[4~", {0, 79}, kNone},
    {"Shift+F1", "\x1b[1;2P", {0, 84}, kShift},
    {"Shift+F10", "\x1b[21;2~", {0, 93}, kShift},
    {"Ctrl+F5", "\x1b[15;5~", {0, 98}, kCtrl},
    {"Alt+F10", "\x1b[21;3~", {0, 113}, kAlt},
    {"Alt+F1 in SS3 form", "\x1bO3P", {0, 104}, kAlt},
    {"Alt+letter", "\x1bx", {0, 45}, kAlt},
    {"Alt+capital letter", "\x1bX", {0, 45}, {true, false, true}},
    {"Alt+1", "\x1b" "1", {0, 120}, kAlt},
    {"Alt+9", "\x1b" "9", {0, 128}, kAlt},
    {"Alt+0", "\x1b" "0", {0, 129}, kAlt},
    {"Alt+Backspace", "\x1b\x7f", {0, 14}, kAlt},
    {"Alt+Enter", "\x1b\r", {0, 28}, kAlt},
    {"Ctrl+Alt+letter", "\x1b\x01", {0, 30}, {false, true, true}},
    {"kitty Escape", "\x1b[27u", {27, 1}, kNone},
    {"kitty Ctrl+Escape", "\x1b[27;5u", {27, 1}, kCtrl},
    {"kitty Ctrl+a", "\x1b[97;5u", {1, 30}, kCtrl},
    {"kitty Shift+a", "\x1b[97;2u", {'A', 30}, kShift},
    {"kitty Shift+1", "\x1b[49;2u", {'!', 2}, kShift},
    {"kitty Ctrl+Enter", "\x1b[13;5u", {10, 28}, kCtrl},
    {"kitty Alt+1", "\x1b[49;3u", {0, 120}, kAlt},
    {"kitty keypad digit", "\x1b[57406u", {'7', 71}, kNone},
    {"kitty keypad plus", "\x1b[57413u", {'+', 78}, kNone},
    {"kitty keypad Enter", "\x1b[57414u", {13, 28}, kNone},
    {"kitty keypad Up", "\x1b[57419u", {0, 72}, kNone},
    {"kitty keypad Ctrl+Left", "\x1b[57417;5u", {0, 115}, kCtrl},
    {"kitty keypad Delete", "\x1b[57426u", {0, 83}, kNone},
    {"kitty Shift+keypad 2", "\x1b[57401;2u", {'2', 80}, kShift},
    {"kitty Shift+keypad 0", "\x1b[57399;2u", {'0', 82}, kShift},
    {"kitty Shift+keypad .", "\x1b[57409;2u", {'.', 83}, kShift},
    {"kitty Shift+keypad Down", "\x1b[57420;2u", {0, 80}, kShift},
    {"application keypad 7", "\x1bOw", {'7', 71}, kNone},
    {"application keypad Shift+2", "\x1bO2r", {'2', 80}, kShift},
    {"application keypad Shift+0", "\x1bO2p", {'0', 82}, kShift},
    {"application keypad Shift+.", "\x1bO2n", {'.', 83}, kShift},
    {"application keypad minus", "\x1bOm", {'-', 74}, kNone},
    {"modifyOtherKeys Ctrl+Escape", "\x1b[27;5;27~", {27, 1}, kCtrl},
    {"modifyOtherKeys Ctrl+a", "\x1b[27;5;97~", {1, 30}, kCtrl},
    {"modifyOtherKeys Shift+Enter", "\x1b[27;2;13~", {13, 28}, kShift},
    {"UTF-8 e acute", "\xc3\xa9", {130, 0}, kNone},
    {"UTF-8 u umlaut", "\xc3\xbc", {129, 0}, kNone},
    {"UTF-8 light shade", "\xe2\x96\x91", {176, 0}, kNone},
    {"UTF-8 pound sign", "\xc2\xa3", {156, 0}, kNone},
    {"kitty Alt+Escape", "\x1b[27;3u", {0, 1}, kAlt},
    {"kitty Alt+Tab", "\x1b[9;3u", {0, 165}, kAlt},
    {"kitty Ctrl+Tab", "\x1b[9;5u", {0, 148}, kCtrl},
    {"kitty Ctrl+Backspace", "\x1b[127;5u", {127, 14}, kCtrl},
    {"kitty Alt+minus", "\x1b[45;3u", {0, 130}, kAlt},
    {"kitty Alt+equals", "\x1b[61;3u", {0, 131}, kAlt},
    {"kitty Alt+[ has the key's scan code", "\x1b[91;3u", {0, 26}, kAlt},
    {"kitty Alt+Space is a space", "\x1b[32;3u", {' ', 57}, kAlt},
    {"kitty Ctrl+[", "\x1b[91;5u", {27, 26}, kCtrl},
    {"kitty Ctrl+backslash", "\x1b[92;5u", {28, 43}, kCtrl},
    {"kitty Ctrl+]", "\x1b[93;5u", {29, 27}, kCtrl},
    {"kitty Ctrl+6", "\x1b[54;5u", {30, 7}, kCtrl},
    {"kitty Ctrl+Shift+6 as ^", "\x1b[54;6u", {30, 7}, {true, true, false}},
    {"kitty Ctrl+minus", "\x1b[45;5u", {31, 12}, kCtrl},
    {"kitty Ctrl+Shift+minus as _", "\x1b[45;6u", {31, 12}, {true, true, false}},
    {"kitty Ctrl+comma has no control code", "\x1b[44;5u", {',', 51}, kCtrl},
};
// clang-format on

TEST(InputDecoder, KeysBecomeBiosPairsWithTheirShiftState) {
  for (const KeyCase& c : kKeyCases) {
    const auto events = DecodeAll(c.bytes);
    // An ASSERT, as events[0] below needs an event to be there. It leaves the whole test on
    // failure, so the cases after the failing one are not run.
    ASSERT_EQ(events.size(), 1u) << c.name << ": " << Describe(events);
    const InputEvent& e = events[0];
    EXPECT_EQ(e.kind, InputEvent::Kind::Key) << c.name;
    EXPECT_EQ(e.key, c.key) << c.name << ": " << Describe(events);
    EXPECT_EQ(e.shift, c.shift) << c.name << ": " << Describe(events);
  }
}

// Every key split at every byte gives the same key once the rest arrives.
TEST(InputDecoder, SequencesArrivingInPiecesDecodeAsWhole) {
  for (const KeyCase& c : kKeyCases) {
    // Starts at 1 and ends before the last byte, so both pieces have something in them: ESC [ A is
    // cut at 1 and at 2, and keys of one byte are skipped.
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      // A new decoder for each cut, so that nothing held from one cut can complete or spoil the
      // next.
      InputDecoder decoder;
      auto events = decoder.feed(c.bytes.substr(0, cut));
      // No flush here: the second piece alone must complete the key. A flush would hide a decoder
      // that still waits for more after the last byte.
      for (const InputEvent& e : decoder.feed(c.bytes.substr(cut))) events.push_back(e);
      // Exactly one event also means that the first piece gave none too early. Cut after ESC it
      // must not become Escape, nor cut after ESC [ become Alt+[, though both are right once the
      // timeout has passed.
      ASSERT_EQ(events.size(), 1u) << c.name << " cut at " << cut << ": " << Describe(events);
      EXPECT_EQ(events[0].key, c.key) << c.name << " cut at " << cut;
      EXPECT_FALSE(decoder.pending()) << c.name;
    }
  }
}

TEST(InputDecoder, LoneEscapeIsEscapeOnlyAfterTheTimeout) {
  InputDecoder decoder;
  // Nothing comes out yet, because ESC may be the first byte of a key sequence. It is pending that
  // tells the caller a timeout is needed.
  EXPECT_TRUE(decoder.feed("\x1b").empty());
  EXPECT_TRUE(decoder.pending());
  const auto events = decoder.flush();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, (BiosKey{27, 1}));
  EXPECT_FALSE(decoder.pending());
}

TEST(InputDecoder, DoubleEscapeAndEscapeBeforeASequence) {
  // ESC before a letter is Alt with that letter, but ESC before ESC is not Alt+Escape: the result
  // is two Escape keys, the second one given by the flush.
  auto events = DecodeAll("\x1b\x1b");
  ASSERT_EQ(events.size(), 2u) << Describe(events);
  EXPECT_EQ(events[0].key, (BiosKey{27, 1}));
  EXPECT_EQ(events[1].key, (BiosKey{27, 1}));
  // The first ESC is a key of its own and the second opens the sequence, giving Escape and then Up
  // with no Alt on it.
  events = DecodeAll("\x1b\x1b[A");
  ASSERT_EQ(events.size(), 2u) << Describe(events);
  EXPECT_EQ(events[0].key, (BiosKey{27, 1}));
  EXPECT_EQ(events[1].key, (BiosKey{0, 72}));
}

TEST(InputDecoder, MalformedAndTruncatedInputIsDroppedWithoutGettingStuck) {
  struct Case {
    const char* name;
    // Some literals are written in two parts because a hex escape takes in every hex digit after
    // it: "\x9b" "a" is two bytes, whereas "\x9ba" would be read as one escape too large for a
    // char.
    std::string bytes;
    // How much is lost depends on the fault. A control byte breaks the sequence off and still
    // counts as a key, so ESC [ 1 ; 2 followed by 0x01 gives Ctrl+A. An unknown or overlong
    // sequence is dropped up to and including its final byte, and the 'a' after it survives. A
    // huge first parameter spoils nothing: with modifier 5 and final D it is still Ctrl+Left.
    std::vector<BiosKey> keys;  // what comes out, the key after the fault included
  };
  // clang-format off
  const Case cases[] = {
      {"control byte inside a sequence", "\x1b[1;2\x01", {{1, 30}}},
      {"overlong sequence up to its final byte", "\x1b[" + std::string(200, '1') + "xa", {{'a', 30}}},
      {"unknown final byte", "\x1b[5Xa", {{'a', 30}}},
      {"unknown tilde code", "\x1b[99~a", {{'a', 30}}},
      {"truncated at the timeout", "\x1b[1;", {}},
      {"ESC [ alone is Alt+[", "\x1b[", {{0, 26}}},
      {"ESC O alone is Alt+O", "\x1bO", {{0, 24}}},
      {"truncated mouse report", "\x1b[<0;10", {}},
      {"mouse report without numbers", "\x1b[<Mq", {{'q', 16}}},
      {"huge parameter", "\x1b[99999999999999;5Da", {{0, 115}, {'a', 30}}},
      {"lone byte of a sequence", "\x9b" "a", {{'a', 30}}},
      {"invalid UTF-8 lead", "\xff" "a", {{'a', 30}}},
      {"UTF-8 cut by an ASCII byte", "\xc3" "a", {{'a', 30}}},
      {"UTF-8 truncated at the timeout", "\xe2\x96", {}},
      {"overlong UTF-8", "\xc0\xaf" "a", {{'a', 30}}},
      {"UTF-8 surrogate", "\xed\xa0\x80" "a", {{'a', 30}}},
      {"character CP437 lacks: typed as itself", "\xe2\x82\xac" "a", {{.wide = U'\u20AC'}, {'a', 30}}},
      {"kitty key release", "\x1b[97;1:3u", {}},
      {"kitty private-use key", "\x1b[57441u", {}},
      {"kitty key numbered 0", "\x1b[0u", {}},
      {"Linux console ESC [ [ with no function key", "\x1b[[Za", {{'a', 30}}},
      {"Linux console ESC [ [ at the timeout", "\x1b[[", {}},
      {"modifyOtherKeys without a character", "\x1b[27;5~", {}},
      {"paste end without its start", "\x1b[201~a", {{'a', 30}}},
      {"focus report", "\x1b[Ia", {{'a', 30}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // DecodeAll won't do here, as its decoder is gone when it returns and this one is still needed
    // for the checks after the flush.
    InputDecoder decoder;
    auto events = decoder.feed(c.bytes);
    for (const InputEvent& e : decoder.flush()) events.push_back(e);
    std::vector<BiosKey> keys;
    for (const InputEvent& e : events) {
      // Events of other kinds don't count as keys, but they do appear in the failure message.
      if (e.kind == InputEvent::Kind::Key) keys.push_back(e.key);
    }
    EXPECT_EQ(keys, c.keys) << c.name << ": " << Describe(events);
    EXPECT_FALSE(decoder.pending()) << c.name;
    // The decoder still works afterwards.
    const auto next = decoder.feed("z");
    // The letter z is a good probe: it is a valid final byte of a sequence and breaks off an
    // unfinished UTF-8 character, so a remnant left in the decoder would swallow or change it.
    ASSERT_EQ(next.size(), 1u) << c.name;
    EXPECT_EQ(next[0].key, (BiosKey{'z', 44})) << c.name;
  }
}

// Outside a UTF-8 locale the terminal may send UTF-8 or Latin-1: what forms
// UTF-8 reads as it, every other byte as its Latin-1 character, typed as its
// CP437 code where CP437 has it. No byte waits past the timeout or takes the
// keys after it with it.
TEST(InputDecoder, OutsideAUtf8LocaleBytesThatAreNotUtf8AreLatin1) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;  // one read each
    // In CP437 codes. A key without one adds a NUL, be it a cursor key or a character CP437 lacks,
    // and so the expected strings holding a NUL are built with a length or by appending it.
    std::string typed;                // the characters of the keys
  };
  // The hard cases are Latin-1 letters that are also UTF-8 lead bytes. 0xE9 announces three bytes
  // and 0xA3 fits as the second, but x does not fit as the third; both bytes then fall back to
  // Latin-1, e acute and the pound sign, which are 0x82 and 0x9C in CP437, and x stays a key.
  const Case cases[] = {
      {"e acute alone", {"\xe9"}, "\x82"},
      {"e acute then a letter", {"\xe9x"}, "\x82x"},
      {"e acute, then a letter in the next read", {"\xe9", "x"}, "\x82x"},
      {"a lead byte and a symbol", {"\xe9\xa3x"}, "\x82\x9cx"},
      {"symbols", {"\xa3\xbd\xb0"}, "\x9c\xab\xf8"},
      {"letters", {"\xfc\xc4\xf1"}, "\x81\x8e\xa4"},
      {"a character CP437 lacks: a key of its own", {"\xa4x"}, std::string("\0x", 2)},
      {"a C1 control byte", {"\x9bx"}, "x"},
      {"before a key sequence", {"\xe9\x1b[A"}, std::string("\x82") + '\0'},
      {"UTF-8 still reads as UTF-8", {"\xc3\xa9\xe2\x96\x91"}, "\x82\xb0"},
      {"UTF-8 in two reads", {"\xc3", "\xa9"}, "\x82"},
      {"pasted", {"\x1b[200~\xe9t\xe9\x1b[201~"}, "\x82t\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mode is chosen at construction. With the default one, used by the other tests, bytes
    // that don't form UTF-8 are dropped instead of read as Latin-1.
    InputDecoder decoder(TypedText::Utf8OrLatin1);
    std::vector<InputEvent> events;
    for (const std::string& piece : c.pieces) {
      for (const InputEvent& e : decoder.feed(piece)) events.push_back(e);
    }
    // Needed where the input ends in a possible lead byte: a lone 0xE9 may be held for its
    // continuation bytes, and the timeout has to release it as a character.
    for (const InputEvent& e : decoder.flush()) events.push_back(e);
    std::string typed;
    for (const InputEvent& e : events) typed += static_cast<char>(e.key.ch);
    EXPECT_EQ(typed, c.typed) << Describe(events);
    EXPECT_FALSE(decoder.pending());
    const auto next = decoder.feed("z");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].key, (BiosKey{'z', 44}));
  }
}

TEST(InputDecoder, CharactersCp437LacksArriveWholeTypedOrPasted) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string characters;  // of the keys, the CP437 ones as their Unicode
    bool pasted;
  };
  const Case cases[] = {
      {"typed", "\xe2\x82\xac\xe2\x80\x94\xd0\x96", U"\u20AC\u2014\u0416", false},
      {"a paste of \u20AC \u201Cx\u201D", "\x1b[200~\xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d\x1b[201~",
       U"\u20AC \u201Cx\u201D", true},
      {"beyond the first plane", "\xf0\x9f\x98\x80", U"\U0001F600", false},
      {"a C1 control is no key", "\xc2\x9bq", U"q", false},
  };
  for (const Case& c : cases) {
    InputDecoder decoder;
    std::vector<InputEvent> events = decoder.feed(c.bytes);
    for (const InputEvent& e : decoder.flush()) events.push_back(e);
    std::u32string characters;
    for (const InputEvent& e : events) {
      // A key carries its character in one of two places: wide holds the Unicode character where
      // CP437 has no code for it, otherwise ch holds the CP437 code. Converting the latter back
      // lets both be compared in one string.
      characters += e.key.wide != 0 ? e.key.wide : pc::CharacterOfByte(e.key.ch);
      if (e.key.wide != 0) {
        // With wide set, ch must be 0, so that code looking only at ch does not take the key for
        // some other character.
        EXPECT_EQ(e.key.ch, 0) << c.name;
      }
      // The paste number doubles as the mark of a pasted key: 0 means typed.
      EXPECT_EQ(e.key.paste != 0, c.pasted) << c.name;
    }
    EXPECT_EQ(characters, c.characters) << c.name;
  }
}

TEST(InputDecoder, BracketedPasteArrivesAsTypedKeys) {
  struct Case {
    const char* name;
    // One read each. The cuts fall where the decoder has to remember something: after a CR, whose
    // LF in the next read must not become a second Enter, and inside the end marker, whose first
    // bytes must not come out as pasted text.
    std::vector<std::string> pieces;
    // Inside a paste ESC and other control bytes are dropped and the rest is text, so ESC [ A
    // leaves "[A" and moves nothing. Outside one, the same bytes are the Up key, which adds a NUL
    // here.
    std::string typed;  // the characters of the keys, Enter as \r
  };
  const Case cases[] = {
      {"CR LF is one Enter", {"\x1b[200~ab\r\ncd\x1b[201~"}, "ab\rcd"},
      {"lone CR and lone LF end lines", {"\x1b[200~a\rb\nc\x1b[201~"}, "a\rb\rc"},
      {"CR LF split between reads", {"\x1b[200~a\r", "\nb\x1b[201~"}, "a\rb"},
      {"end marker split between reads", {"\x1b[200~ab\x1b[2", "01~c"}, "abc"},
      {"escape inside pasted text drives nothing", {"\x1b[200~a\x1b[Ab\x1b[201~"}, "a[Ab"},
      {"control bytes dropped, tab kept", {"\x1b[200~a\x01\x7f\tb\x1b[201~"}, "a\tb"},
      {"UTF-8 to CP437, and a key of its own for a character CP437 lacks",
       {"\x1b[200~\xc3\xa9\xe2\x82\xac\x1b[201~"},
       std::string("\x82\0", 2)},
      {"keys decode again after the paste", {"\x1b[200~x\x1b[201~\x1b[A"}, std::string("x") + '\0'},
  };
  for (const Case& c : cases) {
    InputDecoder decoder;
    std::string typed;
    for (const std::string& piece : c.pieces) {
      for (const InputEvent& e : decoder.feed(piece)) typed += static_cast<char>(e.key.ch);
    }
    for (const InputEvent& e : decoder.flush()) typed += static_cast<char>(e.key.ch);
    EXPECT_EQ(typed, c.typed) << c.name;
    EXPECT_FALSE(decoder.pasting()) << c.name;
  }
}

// Found by the input decoder's fuzz target: the letter typed after the
// timeout was taken as the overlong sequence's final byte.
TEST(InputDecoder, AnOverlongSequenceWithoutItsEndEndsAtTheTimeout) {
  InputDecoder decoder;
  // '=' is a parameter byte and can't end a sequence, so after these hundred the decoder is still
  // looking for a final byte and gives nothing.
  EXPECT_TRUE(decoder.feed("\x1b[<" + std::string(100, '=')).empty());
  EXPECT_TRUE(decoder.pending()) << "the timeout must come";
  decoder.flush();
  EXPECT_FALSE(decoder.pending());
  // A letter is the telling input, since 'a' would be a valid final byte if the flush had left the
  // sequence open.
  const auto events = decoder.feed("a");
  ASSERT_EQ(events.size(), 1u) << Describe(events);
  EXPECT_EQ(events[0].key, (BiosKey{'a', 30}));
}

TEST(InputDecoder, PasteWithoutItsEndEndsAtTheTimeout) {
  InputDecoder decoder;
  // Both keys come out at once: pasted text is not held until the end marker arrives.
  EXPECT_EQ(decoder.feed("\x1b[200~ab").size(), 2u);
  EXPECT_TRUE(decoder.pasting());
  // Without this end to the paste, the arrow key below would be read as pasted text and come out
  // as the two characters "[A".
  decoder.flush();
  EXPECT_FALSE(decoder.pasting());
  const auto events = decoder.feed("\x1b[A");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, (BiosKey{0, 72}));
}

TEST(InputDecoder, PastedEnterHasTheEnterScanCode) {
  const auto events = DecodeAll("\x1b[200~\r\n\x1b[201~");
  ASSERT_EQ(events.size(), 1u);
  // The third number is the paste's: 1, as this is the first paste of a new decoder. CR and LF
  // together give a single Enter.
  EXPECT_EQ(events[0].key, (BiosKey{13, 28, 1}));
}

// Pasted keys carry the number of their paste, so a question can drop a paste
// whole and tell one paste from the next; typed keys carry none.
TEST(InputDecoder, PastedKeysCarryTheNumberOfTheirPaste) {
  // One decoder for the three reads, because both the open paste and the count must carry over
  // from one feed to the next.
  InputDecoder decoder;
  std::vector<InputEvent> events = decoder.feed("a\x1b[200~bc");
  for (const std::string piece : {"d\x1b[201~e", "\x1b[200~f\x1b[201~\x1b[200~g\x1b[201~"}) {
    for (const InputEvent& e : decoder.feed(piece)) events.push_back(e);
  }
  std::string marks;
  for (const InputEvent& e : events)
    marks += std::string(1, static_cast<char>(e.key.ch)) + std::to_string(e.key.paste);
  // The first paste spans two reads and keeps its number, so b, c and d carry 1. The e typed
  // between pastes carries 0 without disturbing the count, and the two pastes within the last read
  // are told apart as 2 and 3.
  EXPECT_EQ(marks, "a0b1c1d1e0f2g3");
}

TEST(InputDecoder, MouseReports) {
  using Kind = InputEvent::Kind;
  struct Case {
    const char* name;
    // In the ESC [ < form the numbers are decimal. In the X10 form three bytes follow the M, each
    // 32 above its value: space, * and % are 0, 10 and 5, the left button at column 10, row 5. The
    // first value also holds the modifiers, 4 for Shift, 8 for Alt and 16 for Ctrl, so '2' is 50 -
    // 32 = 18, Ctrl with the right button.
    std::string bytes;
    Kind kind;
    // The driver's numbering, 0 left, 1 right, 2 middle, while the terminal sends 1 for middle and
    // 2 for right: the last two change places.
    int button;
    // Both count from 1, as the terminal sends them. The report has the column first, so 10;5 is
    // row 5, column 10.
    int row, col;
    ShiftState shift;
  };
  const Case cases[] = {
      {"left press", "\x1b[<0;10;5M", Kind::MousePress, 0, 5, 10, kNone},
      {"left release", "\x1b[<0;10;5m", Kind::MouseRelease, 0, 5, 10, kNone},
      {"right press is driver button 1", "\x1b[<2;1;1M", Kind::MousePress, 1, 1, 1, kNone},
      {"middle press is driver button 2", "\x1b[<1;80;25M", Kind::MousePress, 2, 25, 80, kNone},
      {"motion without a button", "\x1b[<35;3;4M", Kind::MouseMove, 0, 4, 3, kNone},
      {"motion with the left button", "\x1b[<32;3;4M", Kind::MouseMove, 0, 4, 3, kNone},
      {"Shift with a press", "\x1b[<4;2;2M", Kind::MousePress, 0, 2, 2, kShift},
      {"Ctrl with a press", "\x1b[<16;2;2M", Kind::MousePress, 0, 2, 2, kCtrl},
      {"Alt with a press", "\x1b[<8;2;2M", Kind::MousePress, 0, 2, 2, kAlt},
      {"position beyond 223", "\x1b[<0;300;240M", Kind::MousePress, 0, 240, 300, kNone},
      {"X10 left press", "\x1b[M *%", Kind::MousePress, 0, 5, 10, kNone},
      {"X10 right press with Ctrl", "\x1b[M2!!", Kind::MousePress, 1, 1, 1, kCtrl},
  };
  for (const Case& c : cases) {
    const auto events = DecodeAll(c.bytes);
    ASSERT_EQ(events.size(), 1u) << c.name << ": " << Describe(events);
    const InputEvent& e = events[0];
    EXPECT_EQ(e.kind, c.kind) << c.name;
    // A move says nothing about its button here; the 0 in those rows of the table only fills the
    // place.
    if (c.kind != Kind::MouseMove) {
      EXPECT_EQ(e.button, c.button) << c.name;
    }
    EXPECT_EQ(e.row, c.row) << c.name;
    EXPECT_EQ(e.col, c.col) << c.name;
    EXPECT_EQ(e.shift, c.shift) << c.name;
  }
}

TEST(InputDecoder, X10ReleaseReleasesEveryButtonAndWaitsForItsBytes) {
  InputDecoder decoder;
  // '#' is 35 - 32 = 3, a release that does not name its button. The two position bytes are still
  // to come, so the report has to wait.
  EXPECT_TRUE(decoder.feed("\x1b[M#").empty());
  const auto events = decoder.feed("*%");
  // As the button is not known, one report becomes three releases, for buttons 0, 1 and 2 in that
  // order.
  ASSERT_EQ(events.size(), 3u) << Describe(events);
  for (int button = 0; button < 3; ++button) {
    EXPECT_EQ(events[button].kind, InputEvent::Kind::MouseRelease);
    EXPECT_EQ(events[button].button, button);
  }
  EXPECT_FALSE(decoder.pending());
}

TEST(InputDecoder, AWheelNotchIsReportedAsTheMouseTurningNotAsKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    // Negative is up, positive is down. The terminal sends 64 for up and 65 for down, with the
    // modifiers added as for buttons: 81 is 65 + 16, down with Ctrl. In X10 form '`' is 96 - 32 =
    // 64.
    int notches;
    ShiftState shift;
  };
  const Case cases[] = {
      {"wheel up", "\x1b[<64;10;5M", -1, kNone},
      {"wheel down", "\x1b[<65;10;5M", 1, kNone},
      {"wheel down with Ctrl", "\x1b[<81;10;5M", 1, kCtrl},
      {"X10 wheel up", "\x1b[M`*%", -1, kNone},
  };
  for (const Case& c : cases) {
    const auto events = DecodeAll(c.bytes);
    ASSERT_EQ(events.size(), 1u) << c.name << ": " << Describe(events);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::MouseWheel) << c.name;
    EXPECT_EQ(events[0].notches, c.notches) << c.name;
    EXPECT_EQ(events[0].row, 5) << c.name;
    EXPECT_EQ(events[0].col, 10) << c.name;
    EXPECT_EQ(events[0].shift, c.shift) << c.name;
  }
  EXPECT_TRUE(DecodeAll("\x1b[<66;10;5M").empty()) << "sideways wheel";
  // The lower-case m marks a release. A notch is counted on the press only, otherwise it would
  // turn the wheel twice.
  EXPECT_TRUE(DecodeAll("\x1b[<64;10;5m").empty()) << "a wheel release";
}

TEST(InputDecoder, ModesTheTerminalLacksGiveNoAnswer) {
  // In a mode report the second number is the state: 0 is a mode the terminal does not know and 4
  // one that is permanently off, so neither means usable margins. The third report is about mode
  // 25, which is not the one asked for.
  for (const std::string bytes : {"\x1b[?69;0$y", "\x1b[?69;4$y", "\x1b[?25;2$y"}) {
    const auto events = DecodeAll(bytes);
    // The first byte is left out to keep the ESC from acting on the terminal that shows the
    // message.
    EXPECT_TRUE(events.empty()) << bytes.substr(1);
  }
}

TEST(InputDecoder, AnswersToTheStartUpQuestions) {
  struct Case {
    const char* name;
    std::string bytes;
    // What counts is that the terminal answered, not the current setting: keyboard flags of 0 and
    // margins that are reset (2) give the same reply as flags of 1 and margins that are set (1).
    Reply reply;
  };
  const Case cases[] = {
      {"kitty flags", "\x1b[?1u", Reply::KittyKeyboard},
      {"kitty flags zero", "\x1b[?0u", Reply::KittyKeyboard},
      {"modifyOtherKeys", "\x1b[>4;2m", Reply::ModifyOtherKeys},
      {"device attributes", "\x1b[?62;22c", Reply::DeviceAttributes},
      {"left and right margins, reset", "\x1b[?69;2$y", Reply::LeftRightMargins},
      {"left and right margins, set", "\x1b[?69;1$y", Reply::LeftRightMargins},
  };
  for (const Case& c : cases) {
    const auto events = DecodeAll(c.bytes);
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Reply) << c.name;
    EXPECT_EQ(events[0].reply, c.reply) << c.name;
  }
}

TEST(InputDecoder, SeveralKeysInOneRead) {
  // The last key is ESC and 1, which is Alt+1; the literal is split there so that the 1 is not
  // taken into the hex escape. The c right after ESC [ B must stay a letter and not be drawn into
  // the sequence.
  const auto events = DecodeAll(
      "ab\x1b[Bc\x1b"
      "1");
  std::vector<BiosKey> keys;
  for (const InputEvent& e : events) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<BiosKey>{{'a', 30}, {'b', 48}, {0, 80}, {'c', 46}, {0, 120}}));
}

}  // namespace
}  // namespace vorn::term
