/*
 * Checks how a screen of 25 or 50 rows is fitted into a terminal of another size. Most tests build
 * a Viewport with ViewportFor from an earlier view, the cursor, an optional box and the terminal's
 * size, then read it back through its row, column and cell mappings. When the view is pinned, the
 * first and last screen rows stay in place and the rows between form a band that scrolls. Cursors
 * and areas count from 1, while the cells the view maps count from 0, hence the many additions and
 * subtractions of one. The last test covers OpenBox, which picks the box from the saved screen
 * areas.
 */
#include "term/viewport.h"

#include <gtest/gtest.h>

#include <optional>

namespace vorn::term {
namespace {

// Top, left, bottom, right, counted from 1 with both ends included: 3 rows by 12 columns.
constexpr pc::ScreenArea kExitBox{8, 34, 10, 45};
// 11 rows by 59 columns: one row too many for the 10 band rows of a 12-row terminal.
constexpr pc::ScreenArea kHelpBox{2, 22, 12, 80};

// Only the position varies between cases; the other two values stay fixed.
pc::Cursor CursorAt(int row, int col) { return pc::Cursor{row, col, 6, 7}; }

// What the view shows, 1-based: the first screen row and column of the rows
// between, and the first column of each pinned row.
struct Shown {
  bool pinned;
  int bandTop, bandLeft, topLeft, bottomLeft;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// In a pinned view terminal row 0 holds the title, so the band starts at row 1; otherwise it
// starts at row 0.
Shown ShownBy(const Viewport& v) {
  const int firstBandRow = v.pinned ? 1 : 0;
  return {v.pinned, v.screenRow(firstBandRow) + 1, v.colOffsetOf(firstBandRow) + 1, v.topColOffset + 1,
          v.bottomColOffset + 1};
}

// Lets a failed comparison print the fields by name; it must stay in the namespace of Shown for
// gtest to find it.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << "{pinned " << s.pinned << ", band from row " << s.bandTop << " column " << s.bandLeft
            << ", top row from column " << s.topLeft << ", bottom row from column " << s.bottomLeft << "}";
}

// A band too short for the cursor ends on it: with 12 rows the band has 10, so a cursor on row 20
// gives 20 - 10 + 1 = 11 as its first row.
TEST(Viewport, PinsTitleAndStatusFollowsTheCursorAndKeepsBoxesWhole) {
  struct Case {
    const char* name;
    int screenRows;
    TerminalSize size;
    int cursorRow, cursorCol;
    std::optional<pc::ScreenArea> box;
    Shown shown;
  };
  // clang-format off
  const Case cases[] = {
      {"80x24, cursor in the window: rows 2-23, the last wallpaper row lost", 25, {24, 80}, 4, 5, {}, {true, 2, 1, 1, 1}},
      {"80x24, cursor on the last wallpaper row", 25, {24, 80}, 24, 1, {}, {true, 3, 1, 1, 1}},
      {"80x24, cursor on the status line", 25, {24, 80}, 25, 10, {}, {true, 2, 1, 1, 1}},
      {"80x24, the EXIT box", 25, {24, 80}, 21, 70, kExitBox, {true, 2, 1, 1, 1}},
      {"80x24, the help box", 25, {24, 80}, 3, 22, kHelpBox, {true, 2, 1, 1, 1}},
      {"40x12, cursor low and right", 25, {12, 40}, 20, 60, {}, {true, 11, 21, 1, 1}},
      {"40x12, EXIT box first, the cursor cannot be shown with it", 25, {12, 40}, 4, 5, kExitBox, {true, 2, 6, 1, 1}},
      {"40x12, EXIT box and the cursor below it both shown", 25, {12, 40}, 12, 40, kExitBox, {true, 3, 6, 1, 1}},
      {"40x12, EXIT box, cursor far below: the box wins", 25, {12, 40}, 20, 5, kExitBox, {true, 2, 6, 1, 1}},
      {"40x12, the help box does not fit: the cursor leads", 25, {12, 40}, 3, 22, kHelpBox, {true, 2, 1, 1, 1}},
      {"40x12, a question on the first row followed sideways", 25, {12, 40}, 1, 60, {}, {true, 2, 1, 21, 1}},
      {"40x12, a message on the status line reads from its start", 25, {12, 40}, 10, 70, {}, {true, 2, 31, 1, 1}},
      {"40x12, typing on the status line", 25, {12, 40}, 25, 45, {}, {true, 2, 1, 1, 6}},
      {"80x25 with 50 rows, cursor at the window's top", 50, {25, 80}, 4, 5, {}, {true, 2, 1, 1, 1}},
      {"80x25 with 50 rows, cursor at the window's bottom", 50, {25, 80}, 47, 5, {}, {true, 25, 1, 1, 1}},
      {"80x25 with 50 rows, the EXIT box", 50, {25, 80}, 47, 5, kExitBox, {true, 2, 1, 1, 1}},
      {"two rows: nothing pinned, the cursor leads", 25, {2, 80}, 10, 1, {}, {false, 9, 1, 1, 1}},
      {"as many rows as the screen: nothing pinned", 25, {25, 60}, 25, 70, {}, {false, 1, 11, 1, 1}},
      {"a larger terminal shows the screen at the top left", 25, {40, 120}, 20, 79, kExitBox, {false, 1, 1, 1, 1}},
      {"a cursor off the screen moves nothing", 25, {12, 40}, 0, 0, {}, {true, 2, 1, 1, 1}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each case starts from a default view, so no earlier scroll position affects the result.
    const Viewport v =
        ViewportFor(Viewport{}, c.screenRows, CursorAt(c.cursorRow, c.cursorCol), c.box, c.size);
    EXPECT_EQ(ShownBy(v), c.shown) << c.name;
    EXPECT_EQ(v.rows, std::min(c.size.rows, c.screenRows)) << c.name;
    EXPECT_EQ(v.cols, std::min(c.size.cols, 80)) << c.name;
    if (v.pinned) {
      EXPECT_EQ(v.screenRow(0), 0) << c.name;
      EXPECT_EQ(v.screenRow(v.rows - 1), c.screenRows - 1) << c.name;
    }
    // The cursor is always on a cell in view when no box keeps it out.
    const std::optional<CellPosition> at = v.terminalCellOf({c.cursorRow - 1, c.cursorCol - 1});
    if (at) {
      EXPECT_EQ(v.screenCellOf(*at), (CellPosition{c.cursorRow - 1, c.cursorCol - 1})) << c.name;
    } else {
      EXPECT_TRUE(c.box || c.cursorRow < 1) << c.name << ": the cursor is out of view";
    }
    // The box must be whole only if it fits, and the two pinned rows do not count as room for it.
    if (c.box && v.rows - (v.pinned ? 2 : 0) >= c.box->bottom - c.box->top + 1 &&
        v.cols >= c.box->right - c.box->left + 1) {
      // Two opposite corners are enough, as the band shows one unbroken block of the screen and
      // both boxes start below the title row.
      for (const CellPosition corner :
           {CellPosition{c.box->top - 1, c.box->left - 1}, CellPosition{c.box->bottom - 1, c.box->right - 1}})
        EXPECT_TRUE(v.terminalCellOf(corner).has_value()) << c.name << ": the box is whole";
    }
  }
}

TEST(Viewport, MovesOnlyAsFarAsTheCursorLeavesIt) {
  struct Step {
    const char* name;
    int screenRows, cursorRow;
    std::optional<pc::ScreenArea> box;
    TerminalSize size;
    int bandTop;
  };
  // The order matters: each step starts from the view the one before it left. Row 15 moves the
  // band to 6-15, so row 10 then needs no move, and row 5 pulls it up by just one.
  const Step steps[] = {
      {"start", 25, 4, {}, {12, 40}, 2},
      {"down past the band", 25, 15, {}, {12, 40}, 6},
      {"back up inside it: no move", 25, 10, {}, {12, 40}, 6},
      {"up past its top", 25, 5, {}, {12, 40}, 5},
      {"onto the status line: no move", 25, 25, {}, {12, 40}, 5},
      {"a new size starts again", 25, 10, {}, {13, 40}, 2},
      {"50 rows on 25 start at the top", 50, 10, {}, {25, 80}, 2},
      {"the cursor at the window's bottom", 50, 47, {}, {25, 80}, 25},
      {"the EXIT box opens: up just far enough", 50, 47, kExitBox, {25, 80}, 8},
      {"the box closes: back to the cursor", 50, 47, {}, {25, 80}, 25},
  };
  Viewport v;
  for (const Step& s : steps) {
    v = ViewportFor(v, s.screenRows, CursorAt(s.cursorRow, 5), s.box, s.size);
    // Every step has fewer terminal rows than screen rows and is pinned, so terminal row 1 is the
    // band's first.
    EXPECT_EQ(v.screenRow(1) + 1, s.bandTop) << s.name;
  }
}

TEST(Viewport, MapsCellsBothWaysThroughPinnedRowsAndTheBand) {
  // 40x12 on 25 rows, the cursor at row 20, column 60: the band shows rows
  // 11-20 from column 21; the pinned rows show columns 1-40.
  const Viewport v = ViewportFor(Viewport{}, 25, CursorAt(20, 60), std::nullopt, {12, 40});
  struct Case {
    const char* name;
    CellPosition terminal, screen;
  };
  const Case cases[] = {
      {"title row, first cell", {0, 0}, {0, 0}}, {"title row, last cell", {0, 39}, {0, 39}},
      {"band, first cell", {1, 0}, {10, 20}},    {"band, cursor cell", {10, 39}, {19, 59}},
      {"status line", {11, 5}, {24, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(v.screenCellOf(c.terminal), c.screen) << c.name;
    EXPECT_EQ(v.terminalCellOf(c.screen), c.terminal) << c.name;
  }
  // One cell past each edge of the band, whose 0-based rows are 10-19 and columns 20-59, then
  // cells on the two pinned rows beyond their columns 0-39.
  const CellPosition outOfView[] = {{9, 59}, {20, 59}, {15, 19}, {15, 60}, {0, 40}, {24, 45}};
  for (const CellPosition& p : outOfView)
    EXPECT_FALSE(v.terminalCellOf(p).has_value()) << "screen cell " << p.row << "," << p.col;
}

TEST(Viewport, OpenBoxIsTheLatestSavedAreaSmallerThanTheScreen) {
  pc::VideoMemory video;
  EXPECT_FALSE(OpenBox(video).has_value()) << "nothing saved";
  video.savedAreas = {{1, 1, 25, 80}};
  EXPECT_FALSE(OpenBox(video).has_value()) << "a copy of the whole screen is no box";
  // The full-screen copy stays in the list, and must not hide the box saved after it.
  video.savedAreas.push_back(kExitBox);
  EXPECT_EQ(OpenBox(video), kExitBox);
  // The same 25-row area that was the whole screen above now counts as a box, since the size is
  // judged against the current row count.
  video.rows = 50;
  video.savedAreas = {{1, 1, 25, 80}};
  EXPECT_EQ(OpenBox(video), (pc::ScreenArea{1, 1, 25, 80})) << "25 rows of 50 cover a part only";
}

}  // namespace
}  // namespace vorn::term
