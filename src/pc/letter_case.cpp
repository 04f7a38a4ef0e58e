#include "pc/letter_case.h"

#include <locale.h>
#include <wctype.h>

#include <array>
#include <memory>
#include <vector>

namespace vorn::pc {

namespace {

constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr int kPageBits = 8;  // folded forms are kept in pages of 256 characters, each when first needed
constexpr char32_t kPageSize = char32_t{1} << kPageBits;

// The C library's case mappings in its UTF-8 locale, whatever locale the
// program runs in; where the host lacks that locale, the user's own, and
// without that the C locale's, which knows ASCII only.
class CaseTables {
 public:
  CaseTables() : locale_(utf8Locale()), pages_((kLastCharacter >> kPageBits) + 1) {}
  ~CaseTables() {
    if (locale_ != nullptr) freelocale(locale_);
  }
  CaseTables(const CaseTables&) = delete;
  CaseTables& operator=(const CaseTables&) = delete;

  char32_t small(char32_t c) const { return c > kLastCharacter ? c : mapped(towlower_l, c); }

  // The mapping a comparison needs for every character of the text searched, so kept in pages.
  char32_t folded(char32_t c) {
    if (c > kLastCharacter) return c;
    std::unique_ptr<Page>& page = pages_[c >> kPageBits];
    if (!page) page = build(c & ~(kPageSize - 1));
    return (*page)[c & (kPageSize - 1)];
  }

 private:
  using Page = std::array<char32_t, kPageSize>;
  using Mapping = wint_t (*)(wint_t, locale_t);

  static locale_t utf8Locale() {
    for (const char* name : {"C.UTF-8", "", "C"}) {
      if (const locale_t found = newlocale(LC_CTYPE_MASK, name, nullptr)) return found;
    }
    return nullptr;
  }

  char32_t mapped(Mapping mapping, char32_t c) const {
    return locale_ == nullptr ? c : static_cast<char32_t>(mapping(static_cast<wint_t>(c), locale_));
  }

  // The small letter of the capital: "ς" and "σ" share the capital "Σ", whose small letter is "σ".
  std::unique_ptr<Page> build(char32_t first) const {
    auto page = std::make_unique<Page>();
    for (char32_t i = 0; i < kPageSize; ++i) (*page)[i] = mapped(towlower_l, mapped(towupper_l, first + i));
    return page;
  }

  locale_t locale_;
  std::vector<std::unique_ptr<Page>> pages_;
};

CaseTables& tables() {
  static CaseTables instance;
  return instance;
}

}  // namespace

char32_t SmallLetterOf(char32_t character) { return tables().small(character); }

char32_t FoldedCase(char32_t character) { return tables().folded(character); }

}  // namespace vorn::pc
