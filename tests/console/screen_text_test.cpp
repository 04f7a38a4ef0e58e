/*
 * Checks the text-drawing calls against the raw cells of video memory: each test prepares the
 * cells, makes the call, then compares characters, and often attributes, with what should be
 * there. PrintAt is given its row and column, while the other calls draw from machine().cursor, so
 * a test has to set the cursor before it calls them. Rows and columns count from 1. The fixture
 * fills the memory before each test, but the cases of a loop share one machine, so such loops fill
 * it again themselves.
 */
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "screen_fixture.h"

namespace vorn::console {
namespace {

using ScreenText = ScreenFixture;

// A run of cells expected after an operation: its row, first column, characters
// and attribute.
struct CellRun {
  int row;
  int col;
  std::string chars;
  // For a case that passes kKeepAttr this is the attribute the cell already had, kFillAttr, and
  // not the value passed.
  uint8_t attr;
};

// Text is laid out as one run of cells, 80 to a row: "ABCDE" from column 79 puts two characters in
// row 1 and three in row 2. The run ends at row 25, column 80, so "ABCDEF" from column 78 there
// loses "DEF".
TEST_F(ScreenText, PrintAtFollowsTheBufferLayout) {
  struct Case {
    const char* name;
    std::string text;
    int row, col, attr;
    std::vector<CellRun> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"plain", "Hello", 3, 10, 0x1F, {{3, 10, "Hello", 0x1F}}},
      {"wraps at column 80 into the next row", "ABCDE", 1, 79, 0x4E, {{1, 79, "AB", 0x4E}, {2, 1, "CDE", 0x4E}}},
      {"attribute 255 keeps the attributes", "xyz", 5, 1, kKeepAttr, {{5, 1, "xyz", kFillAttr}}},
      {"stops at the last cell of the screen", "ABCDEF", 25, 78, 0x70, {{25, 78, "ABC", 0x70}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    fill(kFillChar, kFillAttr);
    PrintAt(c.text, c.row, c.col, c.attr);
    size_t expectedChanges = 0;
    for (const CellRun& run : c.expected) {
      for (size_t i = 0; i < run.chars.size(); ++i) {
        const pc::Cell& written = cell(run.row, run.col + static_cast<int>(i));
        EXPECT_EQ(written, (pc::Cell{static_cast<uint8_t>(run.chars[i]), run.attr}))
            << c.name << ": row " << run.row << " column " << run.col + static_cast<int>(i);
      }
      expectedChanges += run.chars.size();
    }
    // Counting the cells that differ from the fill finds stray writes in hidden rows too. It works
    // because no expected character is '.', so even the kKeepAttr case changes each cell it
    // writes.
    size_t changes = 0;
    for (const pc::Cell& each : video().cells) changes += each != pc::Cell{kFillChar, kFillAttr};
    EXPECT_EQ(changes, expectedChanges) << c.name << ": no other cell of video memory changed";
  }
}

TEST_F(ScreenText, PrintAtWithAnEmptyTextChangesNothing) {
  // This must be a copy, because video() returns a reference to the live memory and comparing that
  // with itself would prove nothing.
  const pc::VideoMemory before = video();
  PrintAt("", 10, 10, 0x1F);
  EXPECT_EQ(video().cells, before.cells);
}

TEST_F(ScreenText, PrintAtOffTheScreenWritesOnlyScreenCells) {
  const pc::VideoMemory before = video();
  // Row 0, column 1 lies 80 cells before the first screen cell, so three characters end well short
  // of it.
  PrintAt("ABC", 0, 1, 0x1F);
  PrintAt("ABC", -4, -7, 0x1F);
  // Video memory goes on below row 25, so the screen's size has to stop this write, not the end of
  // the memory.
  PrintAt("ABC", 26, 1, 0x1F);
  PrintAt("ABC", 300, 300, 0x1F);
  EXPECT_EQ(video().cells, before.cells);
  // A text that starts above the screen shows its part that reaches row 1.
  PrintAt(std::string(80, 'x') + "AB", 0, 1, 0x1F);
  // The 80 'x' characters use up row 0 and are dropped, so "AB" lands in columns 1 and 2 of row 1.
  // The dot in column 3 shows that nothing follows.
  EXPECT_EQ(text(1, 1, 3), "AB.");
}

TEST_F(ScreenText, PrintAtCursorWritesAtTheCursorAndLeavesIt) {
  int present = 0;
  MouseReset(present);
  // The pointer has to be showing before the write, or the last check could not tell that it was
  // brought back.
  ShowMouse();
  machine().cursor.row = 4;
  machine().cursor.col = 78;
  PrintAtCursor("12345", 0x2F);
  EXPECT_EQ(text(4, 78, 80), "123");
  EXPECT_EQ(text(5, 1, 3), "45.");
  EXPECT_EQ(cell(5, 2).attr, 0x2F);
  // The first write left the cursor at column 78, so "ab" replaces "12" and the "3" stays. With
  // kKeepAttr the cells hold on to 0x2F.
  PrintAtCursorPlain("ab", kKeepAttr);
  EXPECT_EQ(text(4, 78, 80), "ab3");
  EXPECT_EQ(cell(4, 78).attr, 0x2F);
  EXPECT_EQ(machine().cursor.row, 4);
  EXPECT_EQ(machine().cursor.col, 78);
  EXPECT_TRUE(machine().mouse.visible()) << "the pointer is shown again after the write";
}

TEST_F(ScreenText, PrintLineWindowPadsEachRowToTheWidth) {
  const std::string lines[] = {"Hello world", "Hi", "", "0123456789"};
  struct Case {
    const char* name;
    // firstChar counts from 1: from 7, "Hello world" gives "world", and "0123456789" gives "6789"
    // and one blank to fill the width of 5.
    int rows, firstChar, width, attr;
    std::vector<std::string> expected;  // rows 5.. from column 9, two cells wider than the window
  };
  const Case cases[] = {
      {"window inside the lines", 4, 1, 5, 0x1E, {".Hello.", ".Hi   .", ".     .", ".01234."}},
      {"first character past a line's end", 4, 7, 5, 0x1E, {".world.", ".     .", ".     .", ".6789 ."}},
      {"fewer rows", 2, 2, 3, 0x1E, {".ell.", ".i  .", ".....", "....."}},
  };
  for (const Case& c : cases) {
    fill(kFillChar, kFillAttr);
    machine().cursor.row = 5;
    machine().cursor.col = 10;
    PrintLineWindow(lines, c.rows, c.firstChar, c.width, c.attr);
    // All four rows are read even when fewer are drawn, so the case with two rows also proves that
    // the lines after them stay off the screen.
    for (int r = 0; r < 4; ++r) {
      const std::string& row = c.expected[static_cast<size_t>(r)];
      EXPECT_EQ(text(5 + r, 9, 9 + static_cast<int>(row.size()) - 1), row) << c.name << " row " << r;
    }
    EXPECT_EQ(cell(5, 10).attr, 0x1E) << c.name;
    // The window's bottom right cell is padding in the second and third cases, after "6789" and
    // "i".
    EXPECT_EQ(cell(5 + c.rows - 1, 10 + c.width - 1).attr, 0x1E) << c.name << ": padding takes the attribute";
    EXPECT_EQ(machine().cursor.row, 5) << c.name;
  }
}

TEST_F(ScreenText, PrintLineWindowWithKeepAttrWritesCharactersOnly) {
  const std::string lines[] = {"ab", "c"};
  // Attributes run from 0x20 to 0x22 in row 1 and from 0x23 to 0x25 in row 2. Column 3 is padding
  // in both rows, so its cells turn blank but must keep 0x22 and 0x25.
  pattern(1, 1, 2, 3);
  machine().cursor.row = 1;
  machine().cursor.col = 1;
  PrintLineWindow(lines, 2, 1, 3, kKeepAttr);
  EXPECT_EQ(text(1, 1, 3), "ab ");
  EXPECT_EQ(text(2, 1, 3), "c  ");
  EXPECT_EQ(cell(1, 3).attr, 0x22);
  EXPECT_EQ(cell(2, 3).attr, 0x25);
}

// Cells that held a character CP437 lacks get plain ones; such characters
// are kept whole where the line has them, with or without an attribute.
TEST_F(ScreenText, PrintLineWindowOfCharactersReplacesEveryCellItCovers) {
  const Line lines[] = {Line(std::u32string_view(U"a\u00E9\u20AC")), Line(std::u32string_view(U"\u20ACb"))};
  for (const int attr : {0x1E, kKeepAttr}) {
    fill(kFillChar, kFillAttr);
    for (int col = 1; col <= 6; ++col) {
      // The window covers columns 2 to 5, so the snowmen in columns 1 and 6 must survive and those
      // between them must go, under padding as well.
      cell(3, col).setCharacter(U'\u2603');
      cell(4, col).setCharacter(U'\u2603');
    }
    machine().cursor.row = 3;
    machine().cursor.col = 2;
    PrintLineWindow(lines, 2, 1, 4, attr);
    const uint8_t written = attr == kKeepAttr ? kFillAttr : 0x1E;
    const struct {
      int row, col;
      char32_t character;
      uint8_t attr;
    } expected[] = {
        {3, 1, U'\u2603', kFillAttr}, {3, 2, U'a', written},        {3, 3, U'\u00E9', written},
        {3, 4, U'\u20AC', written},   {3, 5, U' ', written},        {3, 6, U'\u2603', kFillAttr},
        {4, 2, U'\u20AC', written},   {4, 3, U'b', written},        {4, 4, U' ', written},
        {4, 5, U' ', written},        {4, 6, U'\u2603', kFillAttr},
    };
    for (const auto& e : expected) {
      EXPECT_EQ(cell(e.row, e.col).character(), e.character)
          << "attr " << attr << " row " << e.row << " col " << e.col;
      EXPECT_EQ(cell(e.row, e.col).attr, e.attr) << "attr " << attr << " row " << e.row << " col " << e.col;
    }
    EXPECT_EQ(cell(3, 3).ch, 0x82) << "a character CP437 has is its code";
  }
}

TEST_F(ScreenText, PrintRecordWindowShowsFixedLengthRecords) {
  const std::string records = "ABCDEFGHIJKLMNO";
  machine().cursor.row = 2;
  machine().cursor.col = 1;
  // Records are 5 bytes long and shown from character 4, which leaves two characters and two
  // blanks. Reading on past a record's end would show "DEFG" in the first row.
  PrintRecordWindow(reinterpret_cast<const uint8_t*>(records.data()), 5, 3, 4, 4, 0x3F);
  EXPECT_EQ(text(2, 1, 5), "DE  .");
  EXPECT_EQ(text(3, 1, 5), "IJ  .");
  EXPECT_EQ(text(4, 1, 5), "NO  .");
  EXPECT_EQ(cell(4, 4).attr, 0x3F);
  EXPECT_EQ(text(5, 1, 5), ".....");
}

TEST_F(ScreenText, WindowRowsBelowTheScreenAreNotWritten) {
  const std::vector<std::string> lines(10, "xxxx");
  // Ten lines from row 22 would reach row 31, but only rows 22 to 25 are on the screen. Rows 26
  // and 31 are where the first and the last line too many would land.
  machine().cursor.row = 22;
  machine().cursor.col = 1;
  PrintLineWindow(lines.data(), 10, 1, 4, 0x1F);
  EXPECT_EQ(text(25, 1, 5), "xxxx.");
  EXPECT_EQ(text(26, 1, 5), ".....");
  EXPECT_EQ(text(31, 1, 5), ".....");
}

}  // namespace
}  // namespace vorn::console
