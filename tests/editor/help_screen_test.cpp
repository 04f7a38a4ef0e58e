// The help box behind F1: its pages, how it closes, and the screen it leaves.

#include <optional>
#include <vector>

#include "console/line_arrays.h"
#include "editor/engine_fixture.h"

namespace vorn::editor::testing {
namespace {

// Opens the help box by handing F1 to the engine and watches its pages while the pass is still
// running. The box reads its own events inside that one pass, so each test queues the keys or
// mouse events first and then calls pass(). A poll hook records which page is on the screen, found
// by comparing the rows with the help records. After the pass the tests check the key returned,
// the screen left behind and what became of the event that closed the box.
constexpr int kRecordLength = 57;
constexpr char kEscapeKey[] = "\x1b";

class HelpTest : public EngineTest {
 protected:
  std::vector<uint8_t> records = std::vector<uint8_t>(console::kHelpTextBytes);
  std::vector<int> pagesShown;  // each page the box showed, in order, while it was open

  void SetUp() override {
    EngineTest::SetUp();
    console::HelpText(records.data());
    headless.onPoll = [this] {
      const int page = shownPage();
      // Polls come more often than pages change, so a page is added when it differs from the last
      // one, and a screen without a page is skipped.
      if (page != 0 && (pagesShown.empty() || pagesShown.back() != page)) pagesShown.push_back(page);
    };
  }

  // The first record of the page that rows 3-10 show, columns 22-77; 0 when none.
  int shownPage() const {
    // Each page is named by its first record, and its eight records follow on from there. Records
    // count from 1: page 2 starts at byte 57, the second record.
    for (int first : {2, 11, 19, 27, 35}) {
      bool same = true;
      for (int i = 0; i < 8 && same; ++i) {
        const auto* r = reinterpret_cast<const char*>(records.data()) + (first + i - 1) * kRecordLength;
        // Only 56 of the 57 characters are compared, because column 78 holds the indicator, which
        // is not part of the record's text.
        same = screenText(3 + i, 22, 77) == std::string(r, 56);
      }
      if (same) return first;
    }
    return 0;
  }
  // Starts the engine and runs one pass, so that every page is there.
  void startInUse() {
    numberLines(30);
    start();
    pass();
  }
};

struct PagingCase {
  const char* name;
  std::vector<uint8_t> scans;
  std::vector<int> pages;
};

TEST_F(HelpTest, PagingGoesRoundTheFivePages) {
  const PagingCase cases[] = {
      {"Down four times and once more", {80, 80, 80, 80, 80}, {2, 11, 19, 27, 35, 2}},
      {"PgDn as Down", {81, 81}, {2, 11, 19}},
      {"Up from the first page goes to the last", {72, 72, 72, 72, 72}, {2, 35, 27, 19, 11, 2}},
      {"PgUp as Up", {73}, {2, 35}},
      {"Down then Up", {80, 72}, {2, 11, 2}},
  };
  for (const PagingCase& c : cases) {
    pagesShown.clear();
    startInUse();
    // The keys are queued before the pass, with the Escape last: the box takes them one by one and
    // the pass returns when it has closed.
    for (uint8_t scan : c.scans) headless.extendedKey(scan);
    headless.key(27, pc::kScanEscape);
    EXPECT_EQ(pass(Extended(pc::kScanF1)), "") << c.name;
    EXPECT_EQ(pagesShown, c.pages) << c.name;
    EXPECT_EQ(shownPage(), 0) << c.name << ": the box is gone";
  }
}

TEST_F(HelpTest, TheBoxFrameShadowAndIndicator) {
  startInUse();
  std::optional<pc::VideoMemory> open;
  // This replaces the fixture's hook, so pagesShown stays empty here. The copy is taken at the
  // first poll, when the box is already drawn and no key has been read.
  headless.onPoll = [&] {
    if (!open) open = headless.machine.video;
  };
  headless.key(27, pc::kScanEscape);
  pass(Extended(pc::kScanF1));
  ASSERT_TRUE(open);
  auto at = [&](int row, int col) { return open->at(row, col); };
  const auto* r = reinterpret_cast<const char*>(records.data());
  std::string top, bottom;
  for (int col = 22; col <= 78; ++col) {
    top.push_back(static_cast<char>(at(2, col).ch));
    bottom.push_back(static_cast<char>(at(11, col).ch));
  }
  EXPECT_EQ(top, std::string(r, kRecordLength));
  // The first record is the top frame, eight records of text follow, and the tenth, at offset 9 *
  // 57, is the bottom frame.
  EXPECT_EQ(bottom, std::string(r + 9 * kRecordLength, kRecordLength));
  EXPECT_EQ(at(2, 22).attr, engine.colors.HelpLine);
  EXPECT_EQ(at(10, 78), (pc::Cell{18, 240})) << "more pages: the arrow indicator";
  // The shadow: two columns right of the box from its second row, one row below from its third column.
  for (int row = 3; row <= 12; ++row) {
    EXPECT_EQ(at(row, 79).attr, 8) << row;
    EXPECT_EQ(at(row, 80).attr, 8) << row;
    EXPECT_EQ(at(row, 79).ch, headless.machine.video.at(row, 79).ch) << "the characters stay";
  }
  for (int col = 24; col <= 80; ++col) EXPECT_EQ(at(12, col).attr, 8) << col;
  // The three cells just outside the shadow's ends: left of its lower row, above its right side
  // and below it.
  EXPECT_NE(at(12, 23).attr, 8);
  EXPECT_NE(at(2, 79).attr, 8);
  EXPECT_NE(at(13, 79).attr, 8);
}

TEST_F(HelpTest, ClosingRestoresTheScreenCellForCell) {
  startInUse();
  const auto before = headless.machine.video.cells;
  headless.extendedKey(pc::kScanDown);
  headless.key(27, pc::kScanEscape);
  pass(Extended(pc::kScanF1));
  // Proves that a second page was drawn, so the screen must come back from before the box was
  // opened and not from before the last page.
  ASSERT_EQ(pagesShown, (std::vector<int>{2, 11}));
  EXPECT_EQ(headless.machine.video.cells, before);
}

TEST_F(HelpTest, ALetterClosesTheBoxAndIsTyped) {
  startInUse();
  headless.type("q");
  EXPECT_EQ(pass(Extended(pc::kScanF1)), "q") << "the letter is the next event read";
  EXPECT_EQ(shownPage(), 0);
  // The caller's part: the returned letter is handed back in the next call, and that pass types
  // it.
  pass("q");
  EXPECT_EQ(text[1], "qline 1");
}

TEST_F(HelpTest, EscapeClosesTheBoxAndGoesNowhere) {
  startInUse();
  headless.key(27, pc::kScanEscape);
  headless.type("z");
  EXPECT_EQ(pass(Extended(pc::kScanF1)), "z") << "the Escape was used up by the box";
}

TEST_F(HelpTest, ALeftPressClosesTheBoxAndIsUsedUp) {
  int present = 0;
  console::MouseReset(present);
  startInUse();
  // Press and release are both queued before the pass, so the button is up again when the box has
  // closed.
  headless.mousePress(0, 1, 1);
  headless.mouseRelease(0, 1, 1);
  EXPECT_EQ(pass(Extended(pc::kScanF1)), "");
  EXPECT_EQ(pagesShown, (std::vector<int>{2}));
  EXPECT_EQ(shownPage(), 0);
  EXPECT_EQ(state.CurLine, 1) << "the press moved nothing";
  EXPECT_EQ(state.CurCol, 1);
}

// The button is still down in the passes after the box closed: over the
// window's arrows and tracks under the box it must not scroll or page.
TEST_F(HelpTest, ALeftPressHeldAfterClosingTheBoxActsOnNothing) {
  struct Case {
    const char* name;
    int row, col;
  };
  const Case cases[] = {
      {"the vertical track", 8, 78},
      {"the down arrow", 11, 78},
      {"the horizontal track", 12, 50},
  };
  int present = 0;
  console::MouseReset(present);
  numberLines(60);
  state.WinRows = 8;  // frame rows 3 and 12: its bottom edge under the box
  start();
  pass();
  double time = 1000;
  for (const Case& c : cases) {
    // Ten seconds between the cases, and one second between the held passes below, are enough for
    // a timed repeat to come due. An unchanged view therefore means that the held button is
    // ignored, not that it was too early.
    headless.midnightOffset = time += 10;
    headless.mousePress(0, c.row, c.col);
    std::string k = pass(Extended(pc::kScanF1));
    EXPECT_EQ(k, "") << c.name;
    for (int i = 1; i <= 3; ++i) {
      headless.midnightOffset = time + i;
      EXPECT_EQ(k = pass(k), "") << c.name << ": held, pass " << i;
    }
    EXPECT_EQ(state.TopLine, 1) << c.name;
    EXPECT_EQ(state.LeftCol, 1) << c.name;
    headless.mouseRelease(0, c.row, c.col);
    pass();
  }
  headless.mousePress(0, 6, 20);
  EXPECT_EQ(pass(), engine.KeyMouseMoved) << "the next press acts again";
  EXPECT_EQ(state.CurLine, 3);
}

TEST_F(HelpTest, ARightPressWhileShownIsEscapeAfterTheBoxClosed) {
  int present = 0;
  console::MouseReset(present);
  startInUse();
  // Button 1 is the right one. Its press does not close the box; the letter queued after it does,
  // and the pass then reports the press as Escape.
  headless.mousePress(1, 1, 1);
  headless.mouseRelease(1, 1, 1);
  headless.type("k");
  EXPECT_EQ(pass(Extended(pc::kScanF1)), kEscapeKey)
      << "the letter closed the box and is lost with the press";
}

// F1 handed in by the first driven call: the set-up's display upkeep ran, no
// event read yet, so the two mouse pages are not there.
TEST_F(HelpTest, BeforeTheFirstEventReadOnlyTheKeyboardPagesExist) {
  const PagingCase cases[] = {
      {"Down", {80, 80, 80}, {2, 11, 35, 2}},
      {"Up", {72, 72, 72}, {2, 35, 11, 2}},
  };
  numberLines(30);
  for (const PagingCase& c : cases) {
    pagesShown.clear();
    // No pass() follows, unlike in startInUse(), so F1 meets an engine that has read no event. The
    // pages 19 and 27 are then left out: Down goes from 11 straight to 35.
    start();
    for (uint8_t scan : c.scans) headless.extendedKey(scan);
    headless.key(27, pc::kScanEscape);
    pc::Cell indicator{};
    headless.onPoll = [&] {
      const int page = shownPage();
      if (page != 0 && (pagesShown.empty() || pagesShown.back() != page)) pagesShown.push_back(page);
      if (page != 0) indicator = cell(10, 78);
    };
    pass(Extended(pc::kScanF1));
    EXPECT_EQ(pagesShown, c.pages) << c.name;
    EXPECT_EQ(indicator, (pc::Cell{18, 240})) << c.name << ": more than one page";
  }
}

TEST_F(HelpTest, HelpInTheInitialisingCallHasOnlyTheFirstPage) {
  numberLines(30);
  pc::Cell indicator{};
  headless.onPoll = [&] {
    const int page = shownPage();
    // Repeats are kept here, unlike in the fixture's hook, so each poll is checked and not just
    // each change of page.
    if (page != 0) pagesShown.push_back(page);
    indicator = cell(10, 78);
  };
  headless.extendedKey(pc::kScanDown);
  headless.extendedKey(pc::kScanUp);
  headless.key(27, pc::kScanEscape);
  console::LocateCursor(3, 5);
  key = Extended(pc::kScanF1);
  action = kActionSetUp;
  // The engine is called directly, because F1 has to arrive in the set-up call itself. That call
  // also has to change the action to kActionPass and use up the key.
  engine.EditText(text, key, action, state);
  EXPECT_EQ(key, "");
  EXPECT_EQ(action, kActionPass);
  ASSERT_FALSE(pagesShown.empty());
  for (int page : pagesShown) EXPECT_EQ(page, 2) << "the paging keys redraw the first page";
  EXPECT_EQ(indicator, (pc::Cell{0xBA, 79})) << "a white-on-red double line";
  // Down, Up and Escape were all read by the box, though the first two had no page to go to.
  EXPECT_EQ(headless.pending(), 0u);
}

TEST_F(HelpTest, TheHelpStartsOnTheFirstPageEveryTime) {
  startInUse();
  headless.extendedKey(pc::kScanDown);
  headless.key(27, pc::kScanEscape);
  pass(Extended(pc::kScanF1));
  // Clears the pages of the first opening, which ended on page 11, so the list shows where the
  // second one starts.
  pagesShown.clear();
  headless.key(27, pc::kScanEscape);
  pass(Extended(pc::kScanF1));
  EXPECT_EQ(pagesShown, (std::vector<int>{2}));
}

}  // namespace
}  // namespace vorn::editor::testing
