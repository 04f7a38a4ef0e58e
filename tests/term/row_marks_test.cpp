// The rows of the terminal model that may differ from the wanted frame are
// the only ones the renderer compares, and in a row found to differ only the
// columns where it does: whatever moves, writes, trials and frames come, a
// row that differs must be marked, and the columns kept for it must hold
// every cell that differs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/video.h"
#include "support/random_runs.h"
#include "term/cell_painter.h"
#include "term/move_planner.h"
#include "term/row_set.h"
#include "term/screen_moves.h"
#include "term/style_table.h"
#include "term/terminal_checkpoint.h"
#include "term/terminal_model.h"

namespace vorn::term {
namespace {

TEST(RowSet, MarksNotesAndSearchesAgreeWithAPlainListOfRows) {
  // Sizes about the eight rows the search takes at once.
  for (const int rows : {1, 7, 8, 9, 17, 63, 64, 65, 130}) {
    RandomChoices random(static_cast<uint32_t>(rows));
    enum State { kUnmarked, kMarked, kNoted };
    RowSet set;
    const bool allMarked = random.oneIn(2);
    set.reset(rows, allMarked);
    std::vector<State> plain(static_cast<size_t>(rows), allMarked ? kMarked : kUnmarked);
    RunSteps(random, 200, [&](int) {
      const int row = random.below(rows);
      const auto state = static_cast<State>(random.below(3));
      if (state == kMarked) set.mark(row);
      if (state == kNoted) set.note(row);
      if (state == kUnmarked) set.unmark(row);
      plain[static_cast<size_t>(row)] = state;
      // Rows marked in another set are marked here, without their notes.
      if (random.oneIn(10)) {
        RowSet other;
        other.reset(rows, false);
        const int marked = random.below(rows);
        other.note(marked);
        set.add(other);
        plain[static_cast<size_t>(marked)] = kMarked;
      }
      for (int r = 0; r < rows; ++r) {
        ASSERT_EQ(set.has(r), plain[static_cast<size_t>(r)] != kUnmarked) << rows << " rows, row " << r;
        ASSERT_EQ(set.noted(r), plain[static_cast<size_t>(r)] == kNoted) << rows << " rows, row " << r;
      }
      for (int from = 0; from <= rows; ++from) {
        int next = from;
        while (next < rows && plain[static_cast<size_t>(next)] == kUnmarked) ++next;
        ASSERT_EQ(set.next(from), next) << rows << " rows, from " << from;
      }
    });
  }
}

// The terminal model and the wanted frame of a small screen with few looks,
// so that moves find rows and cells that match.
class Screens {
 public:
  Screens(RandomChoices& random, int rows, int cols) : random_(random) {
    styles_.rebuild(pc::VideoAdapter{});
    for (const uint16_t value : {0x1F61, 0x1F62, 0x1F20, 0x4E61, 0x0720})
      looks_.push_back(styles_.cellLook(value));
    painter_.wanted().assign(rows, cols, kOutsideCell);
    term_.cells.assign(rows, cols, kOutsideCell);
    term_.styleKnown = true;
    term_.blankLook = kOutsideCell;
    term_.region = {0, rows - 1};
    term_.cursor = {0, 0};
    painter_.startFrame({0, 0});
  }

  uint32_t look() { return looks_[static_cast<size_t>(random_.below(static_cast<int>(looks_.size())))]; }
  int rows() const { return term_.cells.rows; }
  int cols() const { return term_.cells.cols; }
  VerticalMove band() {
    const int top = random_.below(rows()), bottom = random_.between(top, rows() - 1);
    const int d = random_.between(1, std::max(1, bottom - top));
    const int left = random_.below(cols()), right = random_.between(left, cols() - 1);
    return {top, bottom, left, right, random_.oneIn(2) ? d : -d, 0};
  }
  RowShift shift() {
    const int col = random_.below(cols()), right = random_.between(col, cols() - 1);
    const int k = random_.between(1, 8);
    return {col, right, random_.oneIn(2) ? k : -k, 0};
  }

  // A new frame as the renderer makes one: some rows of the wanted frame
  // written again (a band of them moved, a few cells changed), their marks
  // handed to the model.
  void nextFrame() {
    CellGrid& wanted = painter_.wanted();
    if (random_.oneIn(2)) ApplyVerticalMove(wanted, band(), look());
    if (random_.oneIn(3)) ApplyRowShift(wanted, random_.below(rows()), shift(), look());
    for (int n = random_.below(4); n > 0; --n)
      wanted.set(random_.below(rows()), random_.below(cols()), look());
    // A row written with what it held already stays marked.
    if (random_.oneIn(4)) wanted.writeRow(random_.below(rows()));
    term_.cells.mark(wanted.marks());
    wanted.clearMarks();
    painter_.startFrame({random_.below(rows()), random_.below(cols())});
  }
  void scrollModel() { ApplyVerticalMove(term_.cells, band(), look()); }
  void shiftModel() { ApplyRowShift(term_.cells, random_.below(rows()), shift(), look()); }
  void paintSome() {
    const int first = random_.below(rows()), last = random_.between(first, rows() - 1);
    std::string out;
    painter_.paintRows(out, term_, first, last);
  }
  // A trial as the planner makes them: moves within the rows it declares
  // touched, the rows of a range written; all of it taken back.
  void trial() {
    const int top = random_.below(rows()), bottom = random_.between(top, rows() - 1);
    const int first = random_.below(rows()), last = random_.between(first, rows() - 1);
    const CellGrid before = term_.cells;
    TerminalCheckpoint checkpoint;
    checkpoint.keep(term_, painter_.wanted(), top, bottom, first, last);
    VerticalMove move = band();
    move.top = top;
    move.bottom = bottom;
    if (random_.oneIn(2)) ApplyVerticalMove(term_.cells, move, look());
    if (random_.oneIn(2)) ApplyRowShift(term_.cells, random_.between(top, bottom), shift(), look());
    std::string out;
    painter_.paintRows(out, term_, first, last);
    checkpoint.restore(term_);
    EXPECT_TRUE(term_.cells == before) << "a trial taken back left cells changed";
  }
  // What the renderer does with a frame: the moves worth making, then the
  // cells; after it every row is right, and found so, unmarked.
  void draw(bool leftRightMargins) {
    std::string out;
    MovePlanner(painter_, term_, leftRightMargins).moveWhatMoved(out);
    painter_.paintRows(out, term_, 0, rows() - 1);
    EXPECT_TRUE(term_.cells == painter_.wanted()) << "the frame drawn differs from the one wanted";
    EXPECT_EQ(term_.cells.nextDiffering(painter_.wanted(), 0, rows() - 1), rows());
    for (int row = 0; row < rows(); ++row) EXPECT_FALSE(term_.cells.marked(row)) << "row " << row;
  }

  // Every row that differs from the wanted frame is marked.
  void expectDifferingRowsMarked(const char* step) const {
    for (int row = 0; row < rows(); ++row) {
      if (SameRow(term_.cells, painter_.wanted(), row)) continue;
      EXPECT_TRUE(term_.cells.marked(row)) << "after " << step << ", row " << row << " differs unmarked";
    }
  }
  // The columns given for each row, kept from before where they were found,
  // hold every cell that differs, and none where the row is right.
  void expectDifferingColumnsKept(const char* step) const {
    const CellGrid& wanted = painter_.wanted();
    for (int row = 0; row < rows(); ++row) {
      const ColumnSpan span = term_.cells.differingColumns(wanted, row);
      if (SameRow(term_.cells, wanted, row)) {
        EXPECT_GT(span.first, span.last) << "after " << step << ", row " << row << " is right";
        continue;
      }
      for (int col = 0; col < cols(); ++col) {
        if (term_.cells.at(row, col) == wanted.at(row, col)) continue;
        EXPECT_TRUE(col >= span.first && col <= span.last)
            << "after " << step << ", row " << row << " differs at " << col << " outside " << span.first
            << ".." << span.last;
      }
    }
  }

 private:
  RandomChoices& random_;
  StyleTable styles_{ColorDepth::TrueColor};
  CellPainter painter_{styles_, true};
  Terminal term_;
  std::vector<uint32_t> looks_;
};

TEST(RowMarks, NoRowThatDiffersIsLeftUnmarkedByFramesMovesWritesOrTrials) {
  struct Step {
    const char* name;
    int weight;
    void (*run)(Screens&, RandomChoices&);
  };
  const Step steps[] = {
      {"a new frame", 4, [](Screens& s, RandomChoices&) { s.nextFrame(); }},
      {"a scroll of the model", 2, [](Screens& s, RandomChoices&) { s.scrollModel(); }},
      {"a row shift of the model", 2, [](Screens& s, RandomChoices&) { s.shiftModel(); }},
      {"rows written", 2, [](Screens& s, RandomChoices&) { s.paintSome(); }},
      {"a trial", 4, [](Screens& s, RandomChoices&) { s.trial(); }},
      {"a frame drawn", 2, [](Screens& s, RandomChoices& r) { s.draw(r.oneIn(2)); }},
  };
  // Screens past 64 rows hold their marks in more than one word.
  const struct { int rows, cols; } sizes[] = {{5, 12}, {24, 30}, {70, 9}, {130, 6}};
  for (const auto& size : sizes) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      RandomChoices random(seed * 1000 + static_cast<uint32_t>(size.rows));
      Screens screens(random, size.rows, size.cols);
      RunSteps(random, 60, [&](int) {
        const Step& step = random.pick(steps);
        step.run(screens, random);
        screens.expectDifferingRowsMarked(step.name);
        // Asked for at some steps only, so that others find them unknown.
        if (random.oneIn(2)) screens.expectDifferingColumnsKept(step.name);
      });
    }
  }
}

}  // namespace
}  // namespace vorn::term
