#pragma once
// The BIOS keyboard buffer and shift state.

#include <cstdint>
#include <deque>

namespace vorn::pc {

// A key as the BIOS reports it: character code (0 for extended keys) and scan
// code; and whether it came in a paste, which a real keyboard cannot tell.
struct BiosKey {
  uint8_t ch = 0;
  uint8_t scan = 0;
  uint8_t paste = 0;  // 0 typed; else the number of the paste it came in (1-255, then 1 again)
  char32_t wide = 0;  // a typed character that CP437 lacks (ch and scan 0), else 0
  friend bool operator==(const BiosKey&, const BiosKey&) = default;
};

struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend bool operator==(const ShiftState&, const ShiftState&) = default;
};

struct KeyboardBuffer {
  std::deque<BiosKey> keys;  // typed and not yet read, oldest first
  ShiftState shift;          // live state, or the state that came with the latest event
  // A paste is text: the console keeps it from answering questions and stops
  // one that the text cannot take.
  uint8_t takenPaste = 0;    // the paste of the key read last, 0 when it was typed
  uint8_t refusedPaste = 0;  // the keys of this paste are dropped as they come
  uint8_t beepedPaste = 0;   // the last paste a warning was sounded for
  void push(BiosKey key) { keys.push_back(key); }
};

// The US-layout scan code of an ordinary character (0 where there is none).
uint8_t ScanCodeOf(uint8_t ch);

// PC BIOS scan codes of the keys the program names (US layout).
inline constexpr uint8_t kScanEscape = 1;
inline constexpr uint8_t kScanBackspace = 14;
inline constexpr uint8_t kScanTab = 15;
inline constexpr uint8_t kScanEnter = 28;
inline constexpr uint8_t kScanSpace = 57;
inline constexpr uint8_t kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPgUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPgDn = 81;
inline constexpr uint8_t kScanIns = 82;
inline constexpr uint8_t kScanDel = 83;
inline constexpr uint8_t kScanAltR = 19;
inline constexpr uint8_t kScanAltC = 46;
inline constexpr uint8_t kScanCtrlLeft = 115;
inline constexpr uint8_t kScanCtrlRight = 116;
inline constexpr uint8_t kScanCtrlEnd = 117;
inline constexpr uint8_t kScanCtrlPgDn = 118;
inline constexpr uint8_t kScanCtrlHome = 119;
inline constexpr uint8_t kScanAlt1 = 120;  // Alt+1 .. Alt+9 are 120..128
inline constexpr uint8_t kScanAlt0 = 129;
inline constexpr uint8_t kScanCtrlPgUp = 132;

}  // namespace vorn::pc
