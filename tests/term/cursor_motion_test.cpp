#include "term/cursor_motion.h"

#include <gtest/gtest.h>

#include <string>

#include "support/vterm_view.h"

namespace vorn::term {
namespace {

constexpr int kRows = 25, kCols = 80;

// Each motion, played on libvterm from where it starts (with the scroll
// region and the margins set), leaves the cursor at its target; where a shorter form exists
// the motion is that form.
TEST(CursorMotion, ReachesTheTargetInTheShortestForm) {
  struct Case {
    const char* name;
    ScrollRegion region;
    int fromRow, fromCol;  // fromCol -1: not known (the terminal is at knownCol)
    int knownCol;
    int row, col;
    const char* expected;  // nullptr: any bytes that get there
  };
  const Case cases[] = {
      {"one row up needs no count", {0, 24}, 5, 7, 7, 4, 7, "\x1b[A"},
      {"a few rows down are line feeds", {0, 24}, 5, 7, 7, 8, 7, "\n\n\n"},
      {"far up to a one-digit row is VPA", {3, 20}, 21, 9, 9, 3, 9, "\x1b[4d"},
      {"VPA to the first row needs no row", {0, 24}, 15, 9, 9, 0, 9, "\x1b[d"},
      {"up out of the region is VPA, not a stopped CUU", {3, 20}, 10, 9, 9, 1, 9, "\x1b[2d"},
      {"down out of the region is VPA, not a scrolling LF", {3, 20}, 18, 30, 30, 22, 30, "\x1b[23d"},
      {"VPA and a short move back", {3, 20}, 21, 12, 12, 3, 10, "\x1b[4d\b\b"},
      {"unknown column and a new row is CUP", {0, 24}, 20, -1, 79, 2, 40, "\x1b[3;41H"},
      {"unknown column to the first is CUP", {0, 24}, 20, -1, 79, 2, 0, "\x1b[3H"},
      {"row and column far apart is CUP", {0, 24}, 21, 13, 13, 7, 60, "\x1b[8;61H"},
      {"same row is horizontal only", {0, 24}, 7, 60, 60, 7, 17, "\x1b[18G"},
      // Within left and right margins (columns 10..49 here) some terminals
      // stop CR, BS and the relative moves at a margin and some do not:
      // a motion crosses one only by an absolute move.
      {"within the margins a short move back is BS", {0, 24, 10, 49}, 5, 30, 30, 5, 28, "\b\b"},
      {"out over the right margin is CHA, not CUF", {0, 24, 10, 49}, 5, 45, 45, 5, 52, "\x1b[53G"},
      {"back over the left margin is CHA, not BS", {0, 24, 10, 49}, 5, 11, 11, 5, 8, "\x1b[9G"},
      {"to the first column past a left margin is CHA, not CR", {0, 24, 10, 49}, 5, 30, 30, 5, 0, "\x1b[G"},
      {"an unknown column past a left margin is CHA, not CR", {0, 24, 10, 49}, 5, -1, 49, 5, 0, "\x1b[G"},
      {"with the left margin at the first column CR is fine", {0, 24, 0, 49}, 5, -1, 49, 5, 0, "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VtermView vt(kRows, kCols);
    vt.feed("\x1b[" + std::to_string(c.region.top + 1) + ";" + std::to_string(c.region.bottom + 1) + "r");
    if (c.region.right < kCols)
      vt.feed("\x1b[?69h\x1b[" + std::to_string(c.region.left + 1) + ";" +
              std::to_string(c.region.right + 1) + "s");
    vt.feed("\x1b[" + std::to_string(c.fromRow + 1) + ";" + std::to_string(c.knownCol + 1) + "H");
    const std::string motion = CursorMotion({c.fromRow, c.fromCol}, c.row, c.col, c.region);
    vt.feed(motion);
    EXPECT_EQ(vt.cursor().row, c.row);
    EXPECT_EQ(vt.cursor().col, c.col);
    if (c.expected != nullptr) {
      EXPECT_EQ(motion, c.expected);
    }
  }
}

// With one tab stop known (all others cleared), a tab goes there from any
// column before it, and past it to the last column; never within margins,
// nor where the stops are the terminal's own.
TEST(CursorMotion, TabsGoToTheOneStopAndOnToTheLastColumn) {
  struct Case {
    const char* name;
    int tabStop;
    ScrollRegion region;
    int fromRow, fromCol, knownCol;  // fromCol -1: not known (the terminal is at knownCol)
    int row, col;
    const char* expected;
  };
  const ScrollRegion whole{0, 24};
  const ScrollRegion margins{0, 24, 0, 49};
  const Case cases[] = {
      {"to the stop", 77, whole, 5, 4, 4, 5, 77, "\t"},
      {"to the stop from a column next to it", 77, whole, 5, 70, 70, 5, 77, "\t"},
      {"past the stop to the last column", 77, whole, 5, 77, 77, 5, 79, "\t"},
      {"over the stop to the last column", 77, whole, 5, 4, 4, 5, 79, "\t\t"},
      {"with no stop left, to the last column", kNoTabStop, whole, 5, 4, 4, 5, 79, "\t"},
      {"down a row and to the stop", 77, whole, 5, 4, 4, 6, 77, "\n\t"},
      {"from an unknown column, back to the start first", 77, whole, 5, -1, 79, 6, 77, "\r\n\t"},
      {"a column before the stop is no tab", 77, whole, 5, 4, 4, 5, 76, "\x1b[77G"},
      {"the terminal's own stops are not used", kTabStopsUnknown, whole, 5, 4, 4, 5, 8, "\x1b[9G"},
      {"within margins a tab may stop at the margin", 40, margins, 5, 4, 4, 5, 40, "\x1b[41G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VtermView vt(kRows, kCols);
    if (c.region.right < kCols)
      vt.feed("\x1b[?69h\x1b[" + std::to_string(c.region.left + 1) + ";" +
              std::to_string(c.region.right + 1) + "s");
    vt.feed("\x1b[3g");
    if (c.tabStop >= 0) vt.feed("\x1b[1;" + std::to_string(c.tabStop + 1) + "H\x1bH");
    vt.feed("\x1b[" + std::to_string(c.fromRow + 1) + ";" + std::to_string(c.knownCol + 1) + "H");
    const std::string motion =
        CursorMotion({c.fromRow, c.fromCol}, c.row, c.col, c.region, {c.tabStop, kCols - 1});
    vt.feed(motion);
    EXPECT_EQ(vt.cursor().row, c.row);
    EXPECT_EQ(vt.cursor().col, c.col);
    EXPECT_EQ(motion, c.expected);
  }
}

// The painter weighs motions by their length without putting their bytes
// together: the length, planned or found on its own, must be that of the
// bytes, for every kind of move.
TEST(CursorMotion, PlannedLengthIsTheLengthOfTheBytes) {
  const ScrollRegion regions[] = {{0, 59}, {3, 20}, {0, 59, 10, 149}, {0, 59, 0, 49}};
  const int tabStops[] = {kTabStopsUnknown, kNoTabStop, 7, 120};
  for (const ScrollRegion& region : regions) {
    for (const int tabStop : tabStops) {
      for (int fromRow = -1; fromRow < 60; fromRow += 8) {
        for (int fromCol = -1; fromCol < 200; fromCol += 13) {
          for (int row = 0; row < 60; row += 5) {
            for (int col = 0; col < 200; col += 7) {
              const TabStops tabs{tabStop, 199};
              const CursorMove move = PlanCursorMotion({fromRow, fromCol}, row, col, region, tabs);
              std::string bytes;
              move.appendTo(bytes);
              ASSERT_EQ(CursorMotionSize({fromRow, fromCol}, row, col, region, tabs), move.size());
              ASSERT_EQ(static_cast<size_t>(move.size()), bytes.size())
                  << fromRow << "," << fromCol << " to " << row << "," << col << ": " << bytes.substr(1);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorn::term
