#include <cctype>
#include <string_view>

#include "pc/keyboard.h"

namespace vorn::pc {

uint8_t ScanCodeOf(uint8_t ch) {
  // Rows of the US layout with the scan code of their first key.
  struct Row {
    uint8_t first;
    std::string_view plain, shifted;
  };
  static constexpr Row rows[] = {
      {2, "1234567890-=", "!@#$%^&*()_+"},
      {16, "qwertyuiop[]", "QWERTYUIOP{}"},
      {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
      {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
  };
  if (ch == ' ') return kScanSpace;
  if (ch == '\r') return kScanEnter;
  if (ch == '\t') return kScanTab;
  if (ch == 8) return kScanBackspace;
  if (ch == 27) return kScanEscape;
  if (ch >= 1 && ch <= 26) return ScanCodeOf(static_cast<uint8_t>('a' + ch - 1));
  for (const Row& row : rows) {
    for (size_t i = 0; i < row.plain.size(); ++i) {
      if (static_cast<uint8_t>(row.plain[i]) == ch || static_cast<uint8_t>(row.shifted[i]) == ch)
        return static_cast<uint8_t>(row.first + i);
    }
  }
  return 0;
}

}  // namespace vorn::pc
