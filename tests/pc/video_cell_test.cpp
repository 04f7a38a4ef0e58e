#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/character_width.h"
#include "pc/video.h"

namespace vorn::pc {
namespace {

// A wide value of 0 means that the code alone says what the cell holds. The smiling face is the
// picture of code 1, yet it must be kept as a wide character, since code 1 in a cell stands for
// the control code itself.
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
    // The cell starts with a wide character and an attribute already set, so a row such as 'a'
    // also shows that the old wide value is cleared.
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
  // Columns count from 1 and string indexes from 0, hence the added 1.
  for (size_t i = 0; i < line.size(); ++i) video.at(3, static_cast<int>(i) + 1).setCharacter(line[i]);
  const int last = static_cast<int>(line.size());
  EXPECT_EQ(video.utf8Text(3, 1, last), "Café €5 — “ok”");
  // Each character outside CP437 reads as a single question mark, so the result keeps one byte per
  // cell: 14 cells, 14 bytes.
  EXPECT_EQ(video.text(3, 1, last), "Caf\x82 ?5 ? ?ok?");
}

// The rows follow from 80 cells each: row 1 is cells 0 to 79, so a run of two from cell 79 touches
// the last cell of row 1 and the first of row 2. The fill lists ten rows because the loop below
// looks at no more.
TEST(VideoCells, AReaderLearnsWhichCellsWereWrittenSinceItLooked) {
  struct Case {
    const char* name;
    void (*write)(VideoMemory&);
    std::vector<int> rowsWritten;  // 1-based, of an 80-column mode
  };
  const Case cases[] = {
      {"nothing", [](VideoMemory&) {}, {}},
      {"a cell", [](VideoMemory& v) { v.at(3, 80) = Cell{'x'}; }, {3}},
      {"a row's run of cells", [](VideoMemory& v) { v.rowCells(7, 1, 80)[79] = Cell{'x'}; }, {7}},
      {"a run over the end of a row", [](VideoMemory& v) { v.cells.write(79, 2); }, {1, 2}},
      {"a fill", [](VideoMemory& v) { v.cells.fill(Cell{'x'}); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    VideoMemory video;
    video.at(5, 1) = Cell{'y'};
    // The mark is taken after the write to row 5, which must therefore not show up as new in the
    // "nothing" case.
    const uint64_t seen = video.cells.writes();
    c.write(video);
    // Cells are recorded in groups: a row next to a written one may count as
    // written too, one further away may not.
    auto near = [&](int row, int distance) {
      return std::any_of(c.rowsWritten.begin(), c.rowsWritten.end(),
                         [&](int written) { return std::abs(written - row) <= distance; });
    };
    for (int row = 1; row <= 10; ++row) {
      const bool written = video.cells.writtenSince(video.indexOf(row, 1), 80, seen);
      // The search for the next written cell finds one in the row just where it was written.
      const size_t rowEnd = video.indexOf(row + 1, 1);
      // The end is exclusive and is also what a search without a find must not fall below, so a
      // result under it means a written cell in this row.
      EXPECT_EQ(video.cells.nextWrittenSince(video.indexOf(row, 1), rowEnd, seen) < rowEnd, written)
          << c.name << " row " << row;
      // With row 3 written, row 3 must be reported, rows 2 and 4 may be, and row 1 and rows 5 to
      // 10 must not.
      if (near(row, 0)) {
        EXPECT_TRUE(written) << c.name << " row " << row;
      } else if (!near(row, 1)) {
        EXPECT_FALSE(written) << c.name << " row " << row;
      }
    }
  }
}

TEST(VideoCells, ReadingWritesNothingAndACopyIsAnotherMemory) {
  VideoMemory video;
  video.at(1, 1) = Cell{'a'};
  const uint64_t seen = video.cells.writes();
  // The reads go through a const reference, and the write count must be the same after them.
  const VideoMemory& reader = video;
  EXPECT_EQ(reader.at(1, 1).ch, 'a');
  EXPECT_EQ(reader.text(1), "a" + std::string(79, ' '));
  EXPECT_EQ(video.cells.writes(), seen);
  // Equal cells do not make the same memory. A mark from one memory's write count means nothing in
  // another, and the identity lets a reader tell them apart.
  const VideoMemory copy = video;
  EXPECT_EQ(copy.cells, video.cells);
  EXPECT_NE(copy.cells.identity(), video.cells.identity());
  VideoMemory assigned;
  const uint64_t before = assigned.cells.identity();
  // Assignment must give the target an identity that is neither its former one nor the source's,
  // so marks taken before it can be recognised as out of date.
  assigned = video;
  EXPECT_NE(assigned.cells.identity(), before);
  EXPECT_NE(assigned.cells.identity(), video.cells.identity());
}

// Zero and Unprintable are kept apart: a combining accent takes no column of its own, whereas a
// line feed, a C1 control or a value beyond Unicode is not a character to print at all.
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
