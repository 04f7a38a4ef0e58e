/*
 * Checks the operations that clear, colour, frame, scroll, save and restore boxes of screen cells.
 * A typical test draws a known pattern through the fixture, runs one operation, then reads
 * characters and attributes back, both inside the box and around it. Boxes are given as top row,
 * left column, bottom row and right column, counted from one with both corners included. Saving a
 * box also records its area in the machine's video state until a matching restore, and writes to
 * the screen can be found afterwards by comparing with a mark taken earlier.
 */
#include <array>
#include <string>
#include <vector>

#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "screen_fixture.h"

namespace vorn::console {
namespace {

using ScreenBoxes = ScreenFixture;

TEST_F(ScreenBoxes, ClearBoxBlanksTheBox) {
  // Rows 2 and 3, columns 3 to 5. The texts below read columns 2 to 6, so the dots at either end
  // prove that the neighbouring cells were left alone.
  ClearBox(2, 3, 3, 5, 0x4F);
  EXPECT_EQ(text(1, 2, 6), ".....");
  EXPECT_EQ(text(2, 2, 6), ".   .");
  EXPECT_EQ(text(3, 2, 6), ".   .");
  EXPECT_EQ(text(4, 2, 6), ".....");
  EXPECT_EQ(cell(2, 3).attr, 0x4F);
  EXPECT_EQ(cell(3, 5).attr, 0x4F);
  EXPECT_EQ(cell(3, 6).attr, kFillAttr);
}

TEST_F(ScreenBoxes, KeepAttrAndSetBoxColor) {
  // The pattern puts letters from a onwards row by row, with attributes rising from 20h, so every
  // cell can be told from the others.
  pattern(1, 1, 2, 2);
  ClearBox(1, 1, 2, 2, kKeepAttr);
  EXPECT_EQ(cell(1, 1), (pc::Cell{' ', 0x20}));
  EXPECT_EQ(cell(2, 2), (pc::Cell{' ', 0x23}));

  pattern(1, 1, 2, 2);
  // The same constant has two meanings: ClearBox takes 255 as an order to leave attributes alone,
  // but SetBoxColor stores it.
  SetBoxColor(1, 1, 2, 2, kKeepAttr);
  EXPECT_EQ(cell(1, 1), (pc::Cell{'a', 0xFF})) << "255 is written like any other attribute";
  EXPECT_EQ(cell(2, 2), (pc::Cell{'d', 0xFF}));
  EXPECT_EQ(cell(1, 3).attr, kFillAttr);
}

TEST_F(ScreenBoxes, DrawFrameStylesOnA3x3Box) {
  struct Case {
    const char* name;
    // Values 1 to 4 select a set of line characters. Another value is itself drawn on the whole
    // outline, so 41h gives A and 0 gives zero bytes.
    int style;
    std::array<std::string, 3> rows;  // the middle cell is left as it was
  };
  const Case cases[] = {
      {"single", 1, {"\xDA\xC4\xBF", "\xB3.\xB3", "\xC0\xC4\xD9"}},
      {"double", 2, {"\xC9\xCD\xBB", "\xBA.\xBA", "\xC8\xCD\xBC"}},
      {"double horizontal", 3, {"\xD5\xCD\xB8", "\xB3.\xB3", "\xD4\xCD\xBE"}},
      {"double vertical", 4, {"\xD6\xC4\xB7", "\xBA.\xBA", "\xD3\xC4\xBD"}},
      {"any other value is the character", 0x41, {"AAA", "A.A", "AAA"}},
      {"style 0", 0, {std::string(3, '\0'), std::string("\0.\0", 3), std::string(3, '\0')}},
  };
  for (const Case& c : cases) {
    // The previous case left its frame on the screen, so the background is put back before the
    // next one is drawn.
    fill(kFillChar, kFillAttr);
    DrawFrame(4, 10, 6, 12, c.style, 0x3B);
    for (int r = 0; r < 3; ++r)
      EXPECT_EQ(text(4 + r, 10, 12), c.rows[static_cast<size_t>(r)]) << c.name << " row " << r;
    EXPECT_EQ(cell(4, 10).attr, 0x3B) << c.name;
    EXPECT_EQ(cell(5, 11).attr, kFillAttr) << c.name << ": interior untouched";
    EXPECT_EQ(text(3, 9, 13), ".....") << c.name;
    EXPECT_EQ(text(7, 9, 13), ".....") << c.name;
  }
}

TEST_F(ScreenBoxes, DrawFrameOutlineOfALargerBox) {
  // Four rows of five letters, a to t. The frame covers the outer ones, so row 3, which held
  // fghij, keeps ghi, and the t at row 5, column 6 has attribute 20h + 19 = 33h.
  pattern(2, 2, 5, 6);
  DrawFrame(2, 2, 5, 6, 1, kKeepAttr);
  EXPECT_EQ(text(2, 2, 6), "\xDA\xC4\xC4\xC4\xBF");
  EXPECT_EQ(text(3, 2, 6), "\xB3ghi\xB3");
  EXPECT_EQ(text(4, 2, 6), "\xB3lmn\xB3");
  EXPECT_EQ(text(5, 2, 6), "\xC0\xC4\xC4\xC4\xD9");
  EXPECT_EQ(cell(2, 2).attr, 0x20) << "attribute 255 keeps the attributes";
  EXPECT_EQ(cell(5, 6).attr, 0x33);
}

TEST_F(ScreenBoxes, ScrollsMoveTheBoxAndBlankTheVacatedCells) {
  // The 3x3 box at rows 2-4, columns 2-4 holds a..i with attributes 20h..28h.
  struct Case {
    const char* name;
    void (*scroll)(int, int, int, int, int, int);
    // 256 behaves as 0, like its low eight bits, and a count of 0 moves nothing.
    int count;
    std::array<std::string, 3> rows;
    // Vacated cells turn blank but keep the attributes they had before the scroll. After one row
    // up, the bottom row still has 26h to 28h, the same values that were copied into the row above
    // it.
    std::array<std::array<uint8_t, 3>, 3> attrs;
  };
  // clang-format off
  const Case cases[] = {
      {"up", ScrollUp, 1, {"def", "ghi", "   "}, {{{0x23, 0x24, 0x25}, {0x26, 0x27, 0x28}, {0x26, 0x27, 0x28}}}},
      {"down", ScrollDown, 1, {"   ", "abc", "def"}, {{{0x20, 0x21, 0x22}, {0x20, 0x21, 0x22}, {0x23, 0x24, 0x25}}}},
      {"left", ScrollLeft, 1, {"bc ", "ef ", "hi "}, {{{0x21, 0x22, 0x22}, {0x24, 0x25, 0x25}, {0x27, 0x28, 0x28}}}},
      {"right", ScrollRight, 2, {"  a", "  d", "  g"}, {{{0x20, 0x21, 0x20}, {0x23, 0x24, 0x23}, {0x26, 0x27, 0x26}}}},
      {"up by 2", ScrollUp, 2, {"ghi", "   ", "   "}, {{{0x26, 0x27, 0x28}, {0x23, 0x24, 0x25}, {0x26, 0x27, 0x28}}}},
      {"count 0", ScrollDown, 0, {"abc", "def", "ghi"}, {{{0x20, 0x21, 0x22}, {0x23, 0x24, 0x25}, {0x26, 0x27, 0x28}}}},
      {"count 256 is 0", ScrollLeft, 256, {"abc", "def", "ghi"}, {{{0x20, 0x21, 0x22}, {0x23, 0x24, 0x25}, {0x26, 0x27, 0x28}}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    fill(kFillChar, kFillAttr);
    pattern(2, 2, 4, 4);
    // The last argument is the attribute for the vacated cells, and 255 keeps theirs.
    c.scroll(2, 2, 4, 4, c.count, 255);
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(text(2 + r, 1, 5), "." + c.rows[static_cast<size_t>(r)] + ".") << c.name << " row " << r;
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(cell(2 + r, 2 + k).attr, c.attrs[static_cast<size_t>(r)][static_cast<size_t>(k)])
            << c.name << " row " << r << " column " << k;
      }
    }
    EXPECT_EQ(text(1, 1, 5), ".....") << c.name;
    EXPECT_EQ(text(5, 1, 5), ".....") << c.name;
  }
}

TEST_F(ScreenBoxes, ScrollsByTheWholeBoxOrPastTheScreenStayInside) {
  pattern(24, 78, 25, 80);
  // The box is cut down to rows 24 and 25, columns 78 to 80. A count of 9 exceeds its two rows, so
  // nothing is left to move and the whole box turns blank.
  ScrollUp(24, 78, 30, 85, 9, 255);
  EXPECT_EQ(text(24, 78, 80), "   ");
  EXPECT_EQ(text(25, 78, 80), "   ");
  EXPECT_EQ(cell(25, 80).attr, 0x25);
  EXPECT_EQ(text(26, 78, 80), "...") << "video memory past the shown rows is not the screen";
  pattern(1, 1, 2, 2);
  // The box is cut to start at row 1, column 1, so column 1 is the vacated one. The a moves to
  // column 2, and b is pushed out of the box instead of landing in column 3.
  ScrollRight(-3, -3, 2, 2, 1, 255);
  EXPECT_EQ(text(1, 1, 3), " a.");
  EXPECT_EQ(text(2, 1, 3), " c.");
}

TEST_F(ScreenBoxes, SaveAndRestoreABox) {
  pattern(3, 4, 5, 7);
  // Three rows of four columns make 12 cells.
  std::vector<CellValue> saved(static_cast<size_t>(BoxCellCount(3, 4, 5, 7)));
  ASSERT_EQ(saved.size(), 12u);
  SaveBox(3, 4, 5, 7, saved.data());
  // A cell value has the attribute in its high byte and the character code in its low byte.
  EXPECT_EQ(saved[0], 0x2000 | 'a');
  EXPECT_EQ(saved[5], 0x2500 | 'f') << "row by row: row 2 of the box starts at cell 4";
  // Blanks the whole screen, so that letters seen afterwards can only have come from the saved
  // buffer.
  ClearBox(1, 1, 25, 80, 0x07);
  RestoreBox(3, 4, 5, 7, saved.data());
  EXPECT_EQ(text(3, 3, 8), " abcd ");
  EXPECT_EQ(text(5, 3, 8), " ijkl ");
  EXPECT_EQ(cell(5, 7).attr, 0x2B);
  EXPECT_EQ(cell(5, 8).attr, 0x07);
}

TEST_F(ScreenBoxes, WholeCellsKeepCharactersThatCp437LacksAndCodesGiveTheirStandIn) {
  pattern(3, 4, 3, 7);
  // The euro sign has no code page 437 code, so it is kept in the cell's wide member.
  cell(3, 5).setCharacter(U'\u20AC');
  std::vector<pc::Cell> whole(4);
  std::vector<CellValue> codes(4);
  // The buffer's type selects what is saved: whole cells keep the wide character, while 16-bit
  // values have room only for a code and an attribute.
  SaveBox(3, 4, 3, 7, whole.data());
  SaveBox(3, 4, 3, 7, codes.data());
  EXPECT_EQ(codes[1] & 0xFF, pc::kCodeOfOtherCharacter);
  ClearBox(1, 1, 25, 80, 0x07);
  EXPECT_EQ(cell(3, 5).wide, 0u) << "a blank written over it leaves no character behind";
  RestoreBox(3, 4, 3, 7, whole.data());
  EXPECT_EQ(video().utf8Text(3, 4, 7), "a\u20ACcd");
  EXPECT_EQ(cell(3, 5).attr, 0x21);
  // The codes no longer know the euro sign, so a question mark comes back in its place. The
  // argument before the buffer is the row length of the source, here the box's own width.
  PutBox(3, 4, 3, 7, 4, codes.data());
  EXPECT_EQ(video().utf8Text(3, 4, 7), "a?cd");
}

// The machine keeps the areas saved and not yet restored, for the terminal
// to keep a shown box in view.
TEST_F(ScreenBoxes, SavedAreasAreKeptUntilRestored) {
  using Areas = std::vector<pc::ScreenArea>;
  const pc::ScreenArea screen{1, 1, 25, 80}, box{8, 34, 10, 45};
  std::vector<CellValue> whole(static_cast<size_t>(BoxCellCount(1, 1, 25, 80)));
  std::vector<CellValue> small(static_cast<size_t>(BoxCellCount(8, 34, 10, 45)));
  SaveBox(1, 1, 25, 80, whole.data());
  SaveBox(8, 34, 10, 45, small.data());
  EXPECT_EQ(video().savedAreas, (Areas{screen, box}));
  RestoreBox(8, 34, 10, 45, small.data());
  EXPECT_EQ(video().savedAreas, (Areas{screen})) << "the box is gone, the older save stays";
  // A repeated save adds no second entry, so the single restore at the end is enough to empty the
  // list.
  SaveBox(1, 1, 25, 80, whole.data());
  EXPECT_EQ(video().savedAreas, (Areas{screen})) << "saved again, it counts once";
  PutBox(1, 1, 25, 80, 80, whole.data());
  EXPECT_EQ(video().savedAreas, (Areas{screen})) << "PutBox copies cells back and gives no saved area back";
  // The list is matched by area, not by buffer: this buffer was saved from another box, and rows 3
  // to 4, columns 3 to 4 are not in the list.
  RestoreBox(3, 3, 4, 4, small.data());
  EXPECT_EQ(video().savedAreas, (Areas{screen})) << "an area never saved changes nothing";
  RestoreBox(1, 1, 25, 80, whole.data());
  EXPECT_TRUE(video().savedAreas.empty());
}

TEST_F(ScreenBoxes, PutBoxTakesRowsStrideCellsApart) {
  // A whole-screen image, 80 cells a row, from which a box is copied back.
  std::vector<CellValue> image(80 * 25);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      // Each row is filled with its own letter, A for row 1 and J for row 10, so a wrong stride
      // would show the wrong letters.
      image[static_cast<size_t>((row - 1) * 80 + col - 1)] = static_cast<CellValue>(0x4700 | ('A' + row - 1));
    }
  }
  // The pointer is to the box's first cell in the image, index 9 * 80 + 19 = 739. The next row is
  // taken 80 cells later, at 819, although the box is only 3 wide.
  PutBox(10, 20, 12, 22, 80, image.data() + (10 - 1) * 80 + (20 - 1));
  EXPECT_EQ(text(10, 19, 23), ".JJJ.");
  EXPECT_EQ(text(11, 19, 23), ".KKK.");
  EXPECT_EQ(text(12, 19, 23), ".LLL.");
  EXPECT_EQ(cell(12, 22).attr, 0x47);
  EXPECT_EQ(text(13, 19, 23), ".....");
}

TEST_F(ScreenBoxes, BoxOperationsKeepThePointerAsItWas) {
  int present = 0;
  MouseReset(present);
  std::vector<CellValue> saved(4);
  // The first pass runs with the pointer as the reset left it, the second after ShowMouse. The
  // comparison is with the value before the calls, so an unbalanced hide or show in any of the
  // four would be noticed.
  for (bool shown : {false, true}) {
    if (shown) ShowMouse();
    const int before = machine().mouse.visibility;
    SaveBox(1, 1, 2, 2, saved.data());
    RestoreBox(1, 1, 2, 2, saved.data());
    PutBox(1, 1, 2, 2, 2, saved.data());
    SetBoxColor(1, 1, 2, 2, 0x1F);
    EXPECT_EQ(machine().mouse.visibility, before) << (shown ? "shown" : "hidden");
  }
}

TEST_F(ScreenBoxes, BoxesOffTheScreenWriteNoCellOutsideIt) {
  ClearBox(-5, -5, 100, 100, 0x07);
  EXPECT_EQ(text(25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(text(26, 1, 80), std::string(80, kFillChar));
  // The left, right and bottom edges lie off the screen at columns 0 and 81 and row 27. The frame
  // is not pulled inwards, so cell 1,1 shows the horizontal line and not a corner.
  DrawFrame(1, 0, 27, 81, 2, 0x1F);
  EXPECT_EQ(text(26, 1, 80), std::string(80, kFillChar));
  EXPECT_EQ(text(1, 1, 3), std::string("\xCD\xCD\xCD")) << "the visible part of the top edge";
  // Sixteen cells, of which four are on the screen. The others still hold the letter A when PutBox
  // runs, so a write into row 26 would be seen.
  std::vector<CellValue> saved(static_cast<size_t>(BoxCellCount(24, 79, 27, 82)), 0x0741);
  SaveBox(24, 79, 27, 82, saved.data());
  PutBox(24, 79, 27, 82, 4, saved.data());
  EXPECT_EQ(text(26, 1, 80), std::string(80, kFillChar));
}

// A box that reaches past the screen's top-left corner keeps each shown cell
// at its own place in the buffer, row by row of the whole box, and leaves the
// places of the cells off the screen as they were.
TEST_F(ScreenBoxes, ABoxPartlyOffTheScreenSavesEachShownCellInItsPlace) {
  pattern(1, 1, 2, 2);  // a b / c d
  // A value that the pattern does not use, so places which SaveBox skips can be recognised.
  constexpr CellValue kUntouched = 0x0721;
  // The size is that of the whole box, rows 0 to 2 by columns -1 to 2, so a caller must make room
  // for the hidden cells too.
  std::vector<CellValue> saved(static_cast<size_t>(BoxCellCount(0, -1, 2, 2)), kUntouched);
  ASSERT_EQ(saved.size(), 12u);
  SaveBox(0, -1, 2, 2, saved.data());
  // The first shown cell is one row down and two columns in, so it lands at index 1 * 4 + 2 = 6.
  const std::vector<CellValue> expected = {kUntouched, kUntouched, kUntouched,   kUntouched,
                                           kUntouched, kUntouched, 0x2000 | 'a', 0x2100 | 'b',
                                           kUntouched, kUntouched, 0x2200 | 'c', 0x2300 | 'd'};
  EXPECT_EQ(saved, expected);
  ClearBox(1, 1, 25, 80, 0x07);
  RestoreBox(0, -1, 2, 2, saved.data());
  EXPECT_EQ(text(1, 1, 3), "ab ");
  EXPECT_EQ(text(2, 1, 3), "cd ");
  EXPECT_EQ(cell(2, 2).attr, 0x23);
}

TEST_F(ScreenBoxes, ReadBoxCopiesTheCellsAndTakesNoAreaAsCovered) {
  pattern(3, 4, 4, 5);
  std::array<pc::Cell, 4> cells{};
  // Fills the buffer row by row as SaveBox does, but lists no area, so no RestoreBox has to
  // follow.
  ReadBox(3, 4, 4, 5, cells.data());
  EXPECT_EQ(cells, (std::array<pc::Cell, 4>{pc::Cell{'a', 0x20}, pc::Cell{'b', 0x21}, pc::Cell{'c', 0x22},
                                            pc::Cell{'d', 0x23}}));
  EXPECT_TRUE(video().savedAreas.empty())
      << "a box shown over the screen would keep it in the terminal's view";
}

// The rows of a box written after a mark, found one after another; every row
// counts when the mark is of another memory or layout. Rows far apart are
// told apart; cells near a box may count for it.
TEST_F(ScreenBoxes, NextRowWrittenSinceFindsTheRowsWrittenAfterAMark) {
  struct Case {
    const char* name;
    // Receives the video memory because two cases replace its cells or change its columns instead
    // of writing through the screen functions.
    void (*write)(pc::VideoMemory&);
    std::vector<int> rows;  // the box is rows 10..14, columns 10..30
  };
  const Case cases[] = {
      {"nothing written", [](pc::VideoMemory&) {}, {}},
      {"other rows", [](pc::VideoMemory&) { PrintAt("x", 20, 40, 0x07); }, {}},
      {"a row's far columns", [](pc::VideoMemory&) { PrintAt("x", 11, 50, 0x07); }, {}},
      {"a cell inside", [](pc::VideoMemory&) { PrintAt("x", 11, 12, kKeepAttr); }, {11}},
      {"colours in two rows",
       [](pc::VideoMemory&) {
         // Row 14 is written before row 10, yet the search reports 10 first, since it goes by
         // position and not by time of writing.
         SetBoxColor(14, 30, 14, 30, 0x1F);
         SetBoxColor(10, 10, 10, 10, 0x1F);
       },
       {10, 14}},
      {"a scroll over it", [](pc::VideoMemory&) { ScrollUp(1, 1, 25, 80, 1, 0); }, {10, 11, 12, 13, 14}},
      {"another memory",
       [](pc::VideoMemory& video) { video.cells = pc::VideoMemory().cells; },
       {10, 11, 12, 13, 14}},
      {"another layout", [](pc::VideoMemory& video) { video.columns = 100; }, {10, 11, 12, 13, 14}},
  };
  for (const Case& c : cases) {
    // The layout has to be set before the mark is taken, because a change of columns after it
    // makes every row count as written.
    video().columns = 80;
    const ScreenWriteMark mark = MarkScreenWrites();
    c.write(video());
    std::vector<int> rows;
    // Each search starts one row below the last find. When no written row is left the result lies
    // past the bottom row, which ends the loop.
    for (int r = NextRowWrittenSince(10, 10, 14, 30, mark); r <= 14;
         r = NextRowWrittenSince(r + 1, 10, 14, 30, mark))
      rows.push_back(r);
    EXPECT_EQ(rows, c.rows) << c.name;
  }
  // The last case left 100 columns behind.
  video().columns = 80;
  const ScreenWriteMark mark = MarkScreenWrites();
  ClearBox(1, 1, 25, 80, 0x07);
  EXPECT_EQ(NextRowWrittenSince(24, 10, 30, 30, mark), 24) << "from the first row the screen shows";
  // Row 26 is below the 25 shown rows, so the answer is one past the box's bottom row, 30 + 1.
  EXPECT_EQ(NextRowWrittenSince(26, 10, 30, 30, mark), 31) << "rows below the mode's rows show nothing";
}

}  // namespace
}  // namespace vorn::console
