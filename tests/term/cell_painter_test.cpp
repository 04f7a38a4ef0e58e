#include "term/cell_painter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "term/style_table.h"

namespace vorn::term {
namespace {

constexpr int kRows = 12, kCols = 40;

// A terminal whose cells are a few looks at random, with the pen, the
// cursor, the margins and the character set as a frame may leave them.
Terminal RandomTerminal(std::mt19937& random, const std::vector<uint32_t>& looks, bool utf8) {
  Terminal t;
  t.cells.assign(kRows, kCols, kUnknownCell);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) t.cells.set(row, col, looks[random() % looks.size()]);
  t.glyphs = GlyphOutput(utf8);
  t.region = {0, kRows - 1};
  if (random() % 3 == 0) {
    t.marginsMode = true;
    t.region.left = static_cast<int>(random() % 5);
    t.region.right = kCols - 1 - static_cast<int>(random() % 5);
  }
  t.cursor = {static_cast<int>(random() % kRows), static_cast<int>(random() % kCols) - 1};
  t.tabStop = random() % 2 == 0 ? kTabStopsUnknown : static_cast<int>(random() % kCols);
  return t;
}

// The move planner weighs its trials by what painting would cost, counting
// only: the count must be the bytes painting sends, and leave the terminal
// as painting does, for a whole screen, a few rows or one.
// Cells in runs of a look each, as rows of text and frame come.
void FillWithRuns(std::mt19937& random, CellGrid& cells, const std::vector<uint32_t>& looks) {
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols;) {
      const uint32_t look = looks[random() % looks.size()];
      for (int end = std::min(kCols, col + 1 + static_cast<int>(random() % 12)); col < end; ++col)
        cells.set(row, col, look);
    }
  }
}

std::vector<uint32_t> SomeLooks(const StyleTable& styles) {
  return {
      LookOfCode('a', 0x1E),   LookOfCode('b', 0x1E),
      styles.cellLook(0x1E20), LookOfCode(0xC4, 0x1F),
      LookOfCode('x', 0x70),   styles.cellLook(0x7020),
      styles.cellLook(0x0720), LookOfOtherCharacter(U'\u4E2D', 0x1E),
  };
}

TEST(CellPainter, CountedCostIsTheBytesPaintingSends) {
  StyleTable styles(ColorDepth::TrueColor);
  styles.rebuild(pc::VideoAdapter{});
  const std::vector<uint32_t> looks = SomeLooks(styles);
  std::mt19937 random(7);
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    const bool utf8 = trial % 4 != 0;
    CellPainter painter(styles, trial % 2 == 0);
    painter.wanted() = RandomTerminal(random, looks, utf8).cells;
    Terminal start = RandomTerminal(random, looks, utf8);
    // Most rows of a frame are right already.
    for (int row = 0; row < kRows; ++row) {
      if (random() % 3 != 0) std::copy_n(painter.wanted().row(row), kCols, start.cells.writeRow(row));
    }
    if (random() % 2 == 0) {
      std::string ignored;
      styles.switchStyle(ignored, start, looks[random() % looks.size()]);
    }
    const int first = trial % 3 == 0 ? 0 : static_cast<int>(random() % kRows);
    const int last = trial % 3 == 0 ? kRows - 1 : first + static_cast<int>(random() % (kRows - first));
    const CursorSpot cursorTarget{static_cast<int>(random() % kRows), static_cast<int>(random() % kCols)};
    painter.startFrame(cursorTarget);
    Terminal counted = start;
    const size_t cost = painter.paintCost(counted, first, last);
    painter.startFrame(cursorTarget);
    Terminal painted = start;
    std::string bytes;
    painter.paintRows(bytes, painted, first, last);
    EXPECT_EQ(cost, bytes.size());
    EXPECT_TRUE(counted == painted);
  }
}

// The painter tries first the order that won the last time and stops the
// other once it cannot cost less: the bytes must be those of the cheaper
// order all the same. A painter that has painted many frames before, of
// scattered cells and of runs, writes each frame as a new one does.
TEST(CellPainter, OrderTriedFirstLeavesTheBytesAsTheyWere) {
  StyleTable styles(ColorDepth::TrueColor);
  styles.rebuild(pc::VideoAdapter{});
  const std::vector<uint32_t> looks = SomeLooks(styles);
  std::mt19937 random(11);
  CellPainter seasoned(styles, true);
  for (int trial = 0; trial < 600; ++trial) {
    SCOPED_TRACE(trial);
    CellPainter fresh(styles, true);
    fresh.wanted() = RandomTerminal(random, looks, true).cells;
    Terminal start = RandomTerminal(random, looks, true);
    if (trial % 4 != 0) {
      FillWithRuns(random, fresh.wanted(), looks);
      FillWithRuns(random, start.cells, looks);
    }
    seasoned.wanted() = fresh.wanted();
    for (int row = 0; row < kRows; ++row) {
      if (random() % 4 == 0) std::copy_n(fresh.wanted().row(row), kCols, start.cells.writeRow(row));
    }
    std::string ignored;
    styles.switchStyle(ignored, start, looks[random() % looks.size()]);
    const bool whole = trial % 2 == 0;
    const int first = whole ? 0 : static_cast<int>(random() % kRows);
    const int last = whole ? kRows - 1 : first + static_cast<int>(random() % (kRows - first));
    const CursorSpot cursorTarget{static_cast<int>(random() % kRows), static_cast<int>(random() % kCols)};
    fresh.startFrame(cursorTarget);
    seasoned.startFrame(cursorTarget);
    Terminal byFresh = start, bySeasoned = start;
    std::string freshBytes, seasonedBytes;
    fresh.paintRows(freshBytes, byFresh, first, last);
    seasoned.paintRows(seasonedBytes, bySeasoned, first, last);
    EXPECT_EQ(seasonedBytes, freshBytes);
    EXPECT_TRUE(bySeasoned == byFresh);
  }
}

}  // namespace
}  // namespace vorn::term
