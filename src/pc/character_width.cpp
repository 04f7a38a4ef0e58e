#include "pc/character_width.h"

#include <locale.h>

#include <array>
#include <cwchar>
#include <memory>
#include <vector>

namespace vorn::pc {

namespace {

constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr int kPageBits = 8;  // widths are looked up in pages of 256 characters, each when first needed
constexpr char32_t kPageSize = char32_t{1} << kPageBits;

CharacterWidth widthOfColumns(int columns) {
  switch (columns) {
    case 0:
      return CharacterWidth::Zero;
    case 1:
      return CharacterWidth::One;
    case 2:
      return CharacterWidth::Two;
    default:
      return CharacterWidth::Unprintable;
  }
}

// Widths of whole pages, asked of the C library in its UTF-8 locale; without
// that locale only the characters of one column that every terminal shows so
// (Latin, Greek, Cyrillic, punctuation, currency) are known.
class WidthTable {
 public:
  WidthTable()
      : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)), pages_((kLastCharacter >> kPageBits) + 1) {}
  ~WidthTable() {
    if (utf8_ != nullptr) freelocale(utf8_);
  }
  WidthTable(const WidthTable&) = delete;
  WidthTable& operator=(const WidthTable&) = delete;

  CharacterWidth of(char32_t character) {
    if (character > kLastCharacter) return CharacterWidth::Unprintable;
    std::unique_ptr<Page>& page = pages_[character >> kPageBits];
    if (!page) page = build(character & ~(kPageSize - 1));
    return (*page)[character & (kPageSize - 1)];
  }

 private:
  using Page = std::array<CharacterWidth, kPageSize>;

  std::unique_ptr<Page> build(char32_t first) const {
    auto page = std::make_unique<Page>();
    const locale_t before = utf8_ != nullptr ? uselocale(utf8_) : nullptr;
    for (char32_t i = 0; i < kPageSize; ++i) {
      const char32_t c = first + i;
      (*page)[i] = utf8_ != nullptr ? widthOfColumns(wcwidth(static_cast<wchar_t>(c))) : fallback(c);
    }
    if (before != nullptr) uselocale(before);
    return page;
  }

  static CharacterWidth fallback(char32_t c) {
    const bool one = (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x300) || (c >= 0x370 && c < 0x483) ||
                     (c >= 0x48A && c < 0x530) || (c >= 0x2010 && c < 0x2028) ||
                     (c >= 0x2030 && c < 0x205F) || (c >= 0x20A0 && c < 0x20C1);
    return one ? CharacterWidth::One : CharacterWidth::Unprintable;
  }

  locale_t utf8_;
  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace

CharacterWidth WidthOf(char32_t character) {
  static WidthTable table;
  return table.of(character);
}

}  // namespace vorn::pc
