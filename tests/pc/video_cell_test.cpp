#include <gtest/gtest.h>

#include <string>

#include "pc/character_width.h"
#include "pc/video.h"

namespace vorn::pc {
namespace {

TEST(VideoCell, ACharacterIsHeldAsItsCp437CodeWhereCp437HasIt) {
  struct Case {
    const char* name;
    char32_t character;
    uint8_t code;
    char32_t wide;
  };
  const Case cases[] = {
      {"ASCII", U'a', 'a', 0},
      {"a control code as itself, shown as its picture", U'\t', 9, 0},
      {"the zero code", U'\0', 0, 0},
      {"a letter of the upper half", U'é', 0x82, 0},
      {"box drawing", U'╔', 0xC9, 0},
      {"a control code's picture is no code of its own", U'☺', kCodeOfOtherCharacter, U'☺'},
      {"the euro sign", U'€', kCodeOfOtherCharacter, U'€'},
      {"Cyrillic", U'Ж', kCodeOfOtherCharacter, U'Ж'},
      {"a wide character", U'中', kCodeOfOtherCharacter, U'中'},
      {"beyond the first plane", U'😀', kCodeOfOtherCharacter, U'😀'},
  };
  for (const Case& c : cases) {
    Cell cell{'x', 0x1E, U'Ω'};
    cell.setCharacter(c.character);
    EXPECT_EQ(cell.ch, c.code) << c.name;
    EXPECT_EQ(cell.wide, c.wide) << c.name;
    EXPECT_EQ(cell.attr, 0x1E) << c.name << ": the attribute stays";
  }
  Cell euro;
  euro.setCharacter(U'€');
  EXPECT_EQ(euro.character(), U'€');
  EXPECT_EQ(Cell{0x82}.character(), U'é');
}

TEST(VideoCell, TextReadsCodesAndUtf8TextReadsCharacters) {
  VideoMemory video;
  const std::u32string line = U"Caf\u00E9 \u20AC5 \u2014 \u201Cok\u201D";
  for (size_t i = 0; i < line.size(); ++i) video.at(3, static_cast<int>(i) + 1).setCharacter(line[i]);
  const int last = static_cast<int>(line.size());
  EXPECT_EQ(video.utf8Text(3, 1, last), "Café €5 — “ok”");
  EXPECT_EQ(video.text(3, 1, last), "Caf\x82 ?5 ? ?ok?");
}

TEST(CharacterWidth, TerminalColumnsOfEachKind) {
  struct Case {
    const char* name;
    char32_t character;
    CharacterWidth width;
  };
  const Case cases[] = {
      {"ASCII", U'a', CharacterWidth::One},
      {"Latin with an accent", U'ř', CharacterWidth::One},
      {"Greek", U'λ', CharacterWidth::One},
      {"Cyrillic", U'ж', CharacterWidth::One},
      {"euro sign", U'€', CharacterWidth::One},
      {"em dash", U'—', CharacterWidth::One},
      {"curly quote", U'“', CharacterWidth::One},
      {"CJK ideograph", U'中', CharacterWidth::Two},
      {"fullwidth letter", U'Ａ', CharacterWidth::Two},
      {"emoji", U'😀', CharacterWidth::Two},
      {"combining acute", U'\u0301', CharacterWidth::Zero},
      {"zero-width joiner", U'\u200D', CharacterWidth::Zero},
      {"variation selector", U'\uFE0F', CharacterWidth::Zero},
      {"C1 control", U'\u009B', CharacterWidth::Unprintable},
      {"line feed", U'\n', CharacterWidth::Unprintable},
      {"beyond Unicode", static_cast<char32_t>(0x110000), CharacterWidth::Unprintable},
  };
  for (const Case& c : cases) EXPECT_EQ(WidthOf(c.character), c.width) << c.name;
}

}  // namespace
}  // namespace vorn::pc
