#include <array>
#include <string_view>

#include "pc/keyboard.h"

namespace vorn::pc {

namespace {

// The scan code of every character code, made once at compile time from the
// rows of the US layout, since the decoder asks for one per typed character.
constexpr std::array<uint8_t, 256> kScanCodes = [] {
  // Rows of the US layout with the scan code of their first key.
  struct Row {
    uint8_t first;
    std::string_view plain, shifted;
  };
  constexpr Row rows[] = {
      {2, "1234567890-=", "!@#$%^&*()_+"},
      {16, "qwertyuiop[]", "QWERTYUIOP{}"},
      {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
      {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
  };
  std::array<uint8_t, 256> codes{};
  for (const Row& row : rows) {
    for (size_t i = 0; i < row.plain.size(); ++i) {
      const auto code = static_cast<uint8_t>(row.first + i);
      codes[static_cast<uint8_t>(row.plain[i])] = code;
      codes[static_cast<uint8_t>(row.shifted[i])] = code;
    }
  }
  // Ctrl with a letter gives codes 1 to 26 on the letter's key.
  for (int ch = 1; ch <= 26; ++ch) codes[static_cast<size_t>(ch)] = codes[static_cast<size_t>('a' + ch - 1)];
  codes[' '] = kScanSpace;
  codes['\r'] = kScanEnter;
  codes['\t'] = kScanTab;
  codes[8] = kScanBackspace;
  codes[27] = kScanEscape;
  return codes;
}();

}  // namespace

uint8_t ScanCodeOf(uint8_t ch) { return kScanCodes[ch]; }

}  // namespace vorn::pc
