// The renderer's scrolls, inserts and deletes: the terminal (libvterm) must
// show exactly what video memory holds after every frame, whatever moved, at
// any terminal size, with and without left and right margins (kept from
// frame to frame, and used only in ways every terminal with them agrees on),
// and in a terminal that erases in its own colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "margin_rules.h"
#include "pc/cp437.h"
#include "support/random_runs.h"
#include "support/vterm_view.h"
#include "term/colors.h"
#include "term/renderer.h"

namespace vorn::term {
namespace {

constexpr int kModeRows = 25;

Rgb RgbOf(const VtermView& view, VTermColor color) {
  const VTermColor c = view.rgb(color);
  return {c.rgb.red, c.rgb.green, c.rgb.blue};
}

// Every terminal cell shows the screen cell the viewport puts there; beyond
// the screen, a blank in the terminal's own colours.
void ExpectTerminalShows(const VtermView& view, const pc::Machine& m, const Viewport& v,
                         const std::string& when) {
  for (int row = 1; row <= view.rows(); ++row) {
    for (int col = 1; col <= view.cols(); ++col) {
      const std::string at = when + " at terminal " + std::to_string(row) + "," + std::to_string(col);
      const VTermScreenCell raw = view.shown(row, col);
      if (row > v.rows || col > v.cols) {
        ASSERT_EQ(view.text(row, col), " ") << at;
        ASSERT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&raw.bg)) << at;
        continue;
      }
      const CellPosition screen = v.screenCellOf({row - 1, col - 1});
      const pc::Cell& cell = m.video.at(screen.row + 1, screen.col + 1);
      ASSERT_EQ(view.text(row, col), pc::GlyphOf(cell.ch)) << at;
      if (cell.ch != ' ' && cell.ch != 0) {
        ASSERT_EQ(RgbOf(view, raw.fg), EgaToRgb(m.adapter.palette[cell.attr & 0x0F])) << at;
      }
      const int background = m.adapter.blink ? (cell.attr >> 4) & 0x07 : cell.attr >> 4;
      ASSERT_EQ(RgbOf(view, raw.bg), EgaToRgb(m.adapter.palette[background])) << at;
    }
  }
}

// A terminal that erases, scrolls, inserts and deletes in its own colours
// (GNU screen by default): the renderer's bytes with the background reset
// around each such operation, then set again.
class WithoutColouredErase {
 public:
  std::string operator()(std::string_view bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
      size_t end = i + 1;
      if (bytes[i] == '\x1b' && end < bytes.size() && bytes[end] == '[') {
        ++end;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ++end;
      } else if (bytes[i] == '\x1b') {
        ++end;
      }
      const std::string_view piece = bytes.substr(i, end - i);
      const char final = piece.back();
      const bool csi = piece.size() > 2 && piece[1] == '[';
      if (csi && final == 'm') noteBackground(piece.substr(2, piece.size() - 3));
      const bool erases = piece == "\n" || piece == "\x1bM" ||
                          (csi && std::string_view("XKJ@P~}").find(final) != std::string_view::npos);
      if (erases) {
        out += "\x1b[49m";
        out += piece;
        out += "\x1b[" + background_ + "m";
      } else {
        out += piece;
      }
      i = end;
    }
    return out;
  }

 private:
  void noteBackground(std::string_view params) {
    std::vector<std::string> p(1);
    for (char c : params) {
      if (c == ';') {
        p.emplace_back();
      } else {
        p.back() += c;
      }
    }
    for (size_t k = 0; k < p.size(); ++k) {
      if (p[k].empty() || p[k] == "0" || p[k] == "49") {
        background_ = "49";
      } else if (p[k] == "38") {
        k += p[k + 1] == "2" ? 4 : 2;
      } else if (p[k] == "48") {
        const size_t n = p[k + 1] == "2" ? 4 : 2;
        background_ = "48";
        for (size_t j = 1; j <= n; ++j) background_ += ";" + p[k + j];
        k += n;
      }
    }
  }
  std::string background_ = "49";
};

// An editor's screen: a wallpaper whose pattern moves a column on each row,
// a framed window of text lines with a scroll bar, a status line; and the
// edits the program makes to it.
class EditorScreen {
 public:
  EditorScreen(pc::Machine& m, RandomChoices& random) : m_(m), random_(random) {
    for (int i = 0; i < kLines; ++i) lines_[i] = randomLine(pick(3) == 0 ? 70 : 40);
    drawAll();
  }

  void randomEdit() {
    switch (pick(11)) {
      case 0:  // the window scrolls by some lines
        top_ = std::clamp(top_ + (pick(2) == 0 ? 1 : -1) * (1 + pick(pick(4) == 0 ? 10 : 2)), 0,
                          kLines - height_);
        break;
      case 1: {  // a line is inserted or deleted inside the window
        const int at = top_ + pick(height_);
        if (pick(2) == 0) {
          std::rotate(lines_ + at, lines_ + kLines - 1, lines_ + kLines);
          lines_[at] = randomLine(pick(60));
        } else {
          std::rotate(lines_ + at, lines_ + at + 1, lines_ + kLines);
        }
        break;
      }
      case 2:
      case 3: {  // typing or deleting in a long line
        std::string& line = lines_[top_ + pick(height_)];
        const size_t at = static_cast<size_t>(pick(static_cast<int>(line.size()) + 1));
        if (pick(2) == 0) {
          line.insert(at, std::string(static_cast<size_t>(1 + pick(3)), static_cast<char>('a' + pick(26))));
        } else if (at < line.size()) {
          line.erase(at, static_cast<size_t>(1 + pick(3)));
        }
        break;
      }
      case 4:  // the window moves
        left_ = 1 + pick(20);
        row_ = 2 + pick(5);
        height_ = 8 + pick(m_.video.rows - row_ - 9);
        width_ = 30 + pick(80 - left_ - 31);
        top_ = std::min(top_, kLines - height_);
        break;
      case 5:  // colours of a few cells
        for (int i = 0; i < 1 + pick(4); ++i)
          m_.video.at(1 + pick(m_.video.rows), 1 + pick(80)).attr = static_cast<uint8_t>(pick(256));
        return;
      case 7:  // a box opens over the window, or closes
        if (m_.video.savedAreas.empty()) {
          const int top = 2 + pick(m_.video.rows - 10), left = 1 + pick(40);
          m_.video.savedAreas.push_back({top, left, top + 4 + pick(4), left + 20 + pick(18)});
        } else {
          m_.video.savedAreas.pop_back();
        }
        break;
      case 8:
      case 9: {  // typing on in one line, key after key
        std::string& line = lines_[std::clamp(typingLine_, top_, top_ + height_ - 1)];
        typingAt_ = std::min(typingAt_ + 1, line.size());
        line.insert(typingAt_, 1, static_cast<char>('a' + pick(26)));
        if (pick(12) == 0) {
          typingLine_ = top_ + pick(height_);
          typingAt_ = static_cast<size_t>(pick(40));
        }
        break;
      }
      case 10:  // the view moves sideways by some columns
        offset_ = std::clamp(offset_ + (pick(2) == 0 ? 1 : -1) * (1 + pick(pick(4) == 0 ? 8 : 2)), 0, 40);
        break;
      default:  // a line changes
        lines_[top_ + pick(height_)] = randomLine(10 + pick(70));
        break;
    }
    drawAll();
  }
  // The cursor in the window, or in the box while one is open.
  void placeCursor() const {
    if (m_.video.savedAreas.empty()) {
      m_.cursor.row = row_ + 1 + pick(height_);
      m_.cursor.col = 1 + pick(80);
    } else {
      const pc::ScreenArea& box = m_.video.savedAreas.back();
      m_.cursor.row = box.top + 1 + pick(box.bottom - box.top - 1);
      m_.cursor.col = box.left + 1 + pick(box.right - box.left - 1);
    }
  }

 private:
  static constexpr int kLines = 60;
  static constexpr uint8_t kWallpaper = 0x83, kFrame = 0x8F, kText = 0x8B, kBar = 0x78, kStatus = 0x30,
                           kBox = 0x4F;

  int pick(int n) const { return random_.below(n); }
  std::string randomLine(int length) const {
    std::string s;
    for (int i = 0; i < length; ++i) s += pick(6) == 0 ? ' ' : static_cast<char>('a' + pick(26));
    return s;
  }
  void put(int row, int col, uint8_t ch, uint8_t attr) { m_.video.at(row, col) = {ch, attr}; }

  void drawAll() {
    static const char kPattern[] = "kt ";
    for (int row = 1; row <= m_.video.rows; ++row) {
      for (int col = 1; col <= 80; ++col)
        put(row, col, static_cast<uint8_t>(kPattern[((row - 1) * 80 + col - 1) % 3]), kWallpaper);
    }
    for (int col = 1; col <= 80; ++col) put(m_.video.rows, col, col < 30 ? 'S' : ' ', kStatus);
    const int bottom = row_ + height_ + 1, right = left_ + width_ + 1;
    for (int col = left_; col <= right; ++col) {
      put(row_, col, 0xCD, kFrame);
      put(bottom, col, 0xCD, kFrame);
    }
    for (int r = row_ + 1; r < bottom; ++r) {
      put(r, left_, 0xBA, kFrame);
      put(r, right, 0xB0, kBar);
      const std::string& line = lines_[top_ + r - row_ - 1];
      for (int i = 0; i < width_; ++i) {
        const auto at = static_cast<size_t>(offset_ + i);
        put(r, left_ + 1 + i, at < line.size() ? static_cast<uint8_t>(line[at]) : ' ', kText);
      }
    }
    put(row_ + 1 + top_ * (height_ - 1) / (kLines - height_), right, 0x08, kBar);
    for (const pc::ScreenArea& box : m_.video.savedAreas) {
      for (int r = box.top; r <= box.bottom; ++r) {
        for (int col = box.left; col <= box.right; ++col) {
          const bool edge = r == box.top || r == box.bottom || col == box.left || col == box.right;
          put(r, col, edge ? 0xC4 : static_cast<uint8_t>('a' + (r + col) % 26), kBox);
        }
      }
    }
  }

  pc::Machine& m_;
  RandomChoices& random_;
  std::string lines_[kLines];
  int top_ = 0, row_ = 3, left_ = 5, height_ = 18, width_ = 70;
  int offset_ = 0;  // the first column of the lines the window shows
  int typingLine_ = 5;
  size_t typingAt_ = 10;
};

struct RandomCase {
  const char* name;
  TerminalSize size;
  bool margins, eraseFills;
  int modeRows = kModeRows;
  // A failure names the case, not its bytes.
  friend void PrintTo(const RandomCase& c, std::ostream* out) { *out << c.name; }
};

class RandomMoves : public ::testing::TestWithParam<RandomCase> {};

// Now and then the terminal's window is resized (to a narrower one and back),
// which repaints with whatever margins the terminal has in force.
TEST_P(RandomMoves, ScrollsInsertsAndWindowMovesKeepTheTerminalInStep) {
  const RandomCase& c = GetParam();
  RandomChoices random(11);
  pc::Machine machine;
  machine.adapter.blink = false;
  machine.video.rows = c.modeRows;
  EditorScreen screen(machine, random);
  Renderer renderer(ColorDepth::TrueColor, c.eraseFills);
  renderer.setLeftRightMargins(c.margins);
  VtermView view(c.size.rows, c.size.cols);
  MarginRules rules(c.size.cols);
  WithoutColouredErase ownColours;
  TerminalSize size = c.size;
  for (int round = 0; round < 300; ++round) {
    const std::string when = std::string(c.name) + ", round " + std::to_string(round);
    if (random.oneIn(40)) {
      size = size == c.size ? TerminalSize{c.size.rows - 3, c.size.cols - 9} : c.size;
      view.resize(size.rows, size.cols);
      rules.resize(size.cols);
    }
    for (int e = 0; e < 1 + random.below(2); ++e) screen.randomEdit();
    screen.placeCursor();
    const std::string bytes = renderer.render(machine, size);
    const std::string broken = rules.feed(view, c.eraseFills ? bytes : ownColours(bytes));
    ASSERT_EQ(broken, "") << when;
    ASSERT_NO_FATAL_FAILURE(ExpectTerminalShows(view, machine, renderer.viewport(), when));
    const std::optional<CellPosition> at =
        renderer.viewport().terminalCellOf({machine.cursor.row - 1, machine.cursor.col - 1});
    ASSERT_TRUE(at) << when;
    EXPECT_EQ(view.cursor().row, at->row) << when;
    EXPECT_EQ(view.cursor().col, at->col) << when;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, RandomMoves,
    ::testing::Values(RandomCase{"80x25", {25, 80}, false, true},
                      RandomCase{"80x25_with_margins", {25, 80}, true, true},
                      RandomCase{"80x25_without_erasing_in_colour", {25, 80}, false, false},
                      RandomCase{"80x25_with_margins_without_erasing_in_colour", {25, 80}, true, false},
                      RandomCase{"80x24_part_of_the_screen", {24, 80}, false, true},
                      RandomCase{"80x24_with_margins", {24, 80}, true, true},
                      RandomCase{"100x30_larger_than_the_screen", {30, 100}, false, true},
                      RandomCase{"100x30_with_margins", {30, 100}, true, true},
                      RandomCase{"60x25_narrower_than_the_screen", {25, 60}, false, true},
                      RandomCase{"60x20_with_margins", {20, 60}, true, true},
                      RandomCase{"50_rows_on_80x25_title_and_status_pinned", {25, 80}, false, true, 50},
                      RandomCase{"50_rows_on_80x25_with_margins", {25, 80}, true, true, 50}),
    [](const auto& param) { return std::string(param.param.name); });

// A framed band of text on a wallpaper, as a window shows it.
void DrawBand(pc::Machine& m, int firstLine) {
  for (int row = 1; row <= kModeRows; ++row) {
    for (int col = 1; col <= 80; ++col)
      m.video.at(row, col) = {static_cast<uint8_t>("kt "[(row * 80 + col) % 3]), 0x83};
  }
  for (int row = 4; row <= 21; ++row) {
    m.video.at(row, 5) = {0xBA, 0x8F};
    m.video.at(row, 78) = {0xBA, 0x8F};
    // Each line differs from the next in most of its cells, and fills most of the row.
    std::string text;
    for (int i = 0; i < 66; ++i) text += static_cast<char>('a' + (firstLine + row) * 7 % 13 + i * 5 % 11);
    for (int col = 6; col <= 77; ++col) {
      const size_t i = static_cast<size_t>(col - 6);
      m.video.at(row, col) = {static_cast<uint8_t>(i < text.size() ? text[i] : ' '), 0x8B};
    }
  }
}

// The window's text seen `columns` further right (left where negative): each
// text row's cells move left, and new ones show at the other edge.
void ViewSideways(pc::Machine& m, int columns) {
  for (int row = 4; row <= 21; ++row) {
    std::vector<pc::Cell> text;
    for (int col = 6; col <= 77; ++col) text.push_back(m.video.at(row, col));
    for (int col = 6; col <= 77; ++col) {
      const int from = col - 6 + columns;
      m.video.at(row, col) = from >= 0 && from < static_cast<int>(text.size())
                                 ? text[static_cast<size_t>(from)]
                                 : pc::Cell{static_cast<uint8_t>('A' + row), 0x8B};
    }
  }
}

TEST(RendererMoves, MovedCellsAreMovedByTheTerminal) {
  struct Case {
    const char* name;
    bool margins;
    void (*edit)(pc::Machine&);
    const char* sequence;  // what the terminal is asked to do
    size_t most;           // bytes at most
  };
  // clang-format off
  const Case cases[] = {
      {"window scrolls up", false, [](pc::Machine& m) { DrawBand(m, 2); }, "\x1b[4;21r", 600},
      {"window scrolls up within margins", true, [](pc::Machine& m) { DrawBand(m, 2); }, "\x1b[6;", 250},
      {"window scrolls down", false, [](pc::Machine& m) { DrawBand(m, 0); }, "\x1bM", 600},
      {"character typed in a row", false, [](pc::Machine& m) {for (int col = 77; col > 10; --col) m.video.at(8, col).ch = m.video.at(8, col - 1).ch; m.video.at(8, 10).ch = 'X';}, "\x1b[@", 60},
      {"character deleted in a row", false, [](pc::Machine& m) {for (int col = 10; col < 77; ++col) m.video.at(8, col).ch = m.video.at(8, col + 1).ch; m.video.at(8, 77).ch = ' ';}, "\x1b[P", 40},
      {"character deleted in a row within margins", true, [](pc::Machine& m) {for (int col = 10; col < 77; ++col) m.video.at(8, col).ch = m.video.at(8, col + 1).ch; m.video.at(8, 77).ch = ' ';}, "\x1b[P", 40},
      {"view moves sideways", false, [](pc::Machine& m) { ViewSideways(m, 1); }, "\x1b[P\n\x1b[P", 300},
      {"view moves sideways by two", false, [](pc::Machine& m) { ViewSideways(m, 2); }, "\x1b[2P\n\x1b[2P", 350},
      {"view moves back sideways", false, [](pc::Machine& m) { ViewSideways(m, -1); }, "\x1b[@\n\x1b[@", 300},
      {"view moves sideways within margins", true, [](pc::Machine& m) { ViewSideways(m, 1); }, "\x1b['~", 250},
      {"view moves back sideways within margins", true, [](pc::Machine& m) { ViewSideways(m, -1); }, "\x1b['}", 250},
  };
  // clang-format on
  for (const Case& c : cases) {
    pc::Machine machine;
    machine.adapter.blink = false;
    machine.cursor = {8, 10, 6, 7};
    DrawBand(machine, 1);
    Renderer renderer(ColorDepth::TrueColor);
    renderer.setLeftRightMargins(c.margins);
    VtermView view(kModeRows, 80);
    view.feed(renderer.render(machine, {kModeRows, 80}));
    c.edit(machine);
    const std::string out = renderer.render(machine, {kModeRows, 80});
    view.feed(out);
    EXPECT_NE(out.find(c.sequence), std::string::npos) << c.name << ": " << out.size();
    EXPECT_LE(out.size(), c.most) << c.name;
    ExpectTerminalShows(view, machine, renderer.viewport(), c.name);
  }
}

// A character typed in a row: the cells col..right-1 move right by one.
void TypeInRow(pc::Machine& m, int row, int col, int right, uint8_t ch) {
  for (int c = right; c > col; --c) m.video.at(row, c).ch = m.video.at(row, c - 1).ch;
  m.video.at(row, col).ch = ch;
}

// A character deleted in a row: the cells col+1..right move left by one.
void DeleteInRow(pc::Machine& m, int row, int col, int right, uint8_t last) {
  for (int c = col; c < right; ++c) m.video.at(row, c).ch = m.video.at(row, c + 1).ch;
  m.video.at(row, right).ch = last;
}

// Two rows shift, and rows between them change a few cells in the style the
// terminal is in, which may be written before the first shift so that the
// style is not sent again: the later row that shifts is not among them, or
// it would be written whole instead of shifted.
TEST(RendererMoves, ARowWrittenBeforeAnotherRowsShiftIsNotOneThatShiftsItself) {
  for (const bool margins : {false, true}) {
    SCOPED_TRACE(margins ? "with margins" : "without margins");
    pc::Machine machine;
    machine.adapter.blink = false;
    machine.cursor = {16, 77, 6, 7};
    DrawBand(machine, 1);
    Renderer renderer(ColorDepth::TrueColor);
    renderer.setLeftRightMargins(margins);
    VtermView view(kModeRows, 80);
    view.feed(renderer.render(machine, {kModeRows, 80}));
    // A frame that ends in the text's style.
    machine.video.at(16, 70).ch = 'Z';
    view.feed(renderer.render(machine, {kModeRows, 80}));
    DeleteInRow(machine, 4, 9, 77, 'Q');
    DeleteInRow(machine, 16, 6, 77, 'Q');
    for (const int row : {6, 12}) {
      machine.video.at(row, 6).ch = 'X';
      machine.video.at(row, 7).ch = 'Y';
    }
    const std::string out = renderer.render(machine, {kModeRows, 80});
    view.feed(out);
    size_t deletes = 0;
    for (size_t at = out.find("\x1b[P"); at != std::string::npos; at = out.find("\x1b[P", at + 1)) ++deletes;
    EXPECT_EQ(deletes, 2U);
    EXPECT_LE(out.size(), 70U);
    ExpectTerminalShows(view, machine, renderer.viewport(), "after the shifts");
  }
}

// Many rows shift alike while rows below them (past one that stays) scroll:
// the shared shift leaves the scroll to be found, and both are made.
TEST(RendererMoves, RowsShiftingAlikeLeaveABandBesideThemToScroll) {
  for (const bool margins : {false, true}) {
    SCOPED_TRACE(margins ? "with margins" : "without margins");
    pc::Machine machine;
    machine.adapter.blink = false;
    machine.cursor = {8, 10, 6, 7};
    DrawBand(machine, 1);
    // Text that matches itself nowhere but where it moved.
    RandomChoices random(5);
    for (int row = 4; row <= 21; ++row) {
      for (int col = 6; col <= 77; ++col)
        machine.video.at(row, col).ch = static_cast<uint8_t>('a' + random.below(26));
    }
    Renderer renderer(ColorDepth::TrueColor);
    renderer.setLeftRightMargins(margins);
    VtermView view(kModeRows, 80);
    view.feed(renderer.render(machine, {kModeRows, 80}));
    // A frame that ends in the wallpaper's style, so that no text is written
    // beside the band before it scrolls.
    machine.video.at(24, 2).ch = 'Z';
    view.feed(renderer.render(machine, {kModeRows, 80}));
    for (int row = 4; row <= 12; ++row) DeleteInRow(machine, row, 6, 77, 'Q');
    for (int row = 14; row < 21; ++row) {
      for (int col = 6; col <= 77; ++col) machine.video.at(row, col) = machine.video.at(row + 1, col);
    }
    for (int col = 6; col <= 77; ++col)
      machine.video.at(21, col).ch = static_cast<uint8_t>('a' + random.below(26));
    const std::string out = renderer.render(machine, {kModeRows, 80});
    view.feed(out);
    EXPECT_NE(out.find("\x1b[14;21r"), std::string::npos);
    EXPECT_LE(out.size(), margins ? 250U : 400U);
    ExpectTerminalShows(view, machine, renderer.viewport(), "after the shifts and the scroll");
  }
}

// The margins an insert set stay for the next one, and stay right through
// what could break them: a row written across the whole width, the window
// moved, a repaint after a size change. Every frame must mean the same in
// every terminal with margins.
TEST(RendererMoves, MarginsKeptFromFrameToFrameStayRight) {
  struct Step {
    const char* name;
    void (*edit)(pc::Machine&);
    TerminalSize size;
    std::vector<std::string> has, lacks;  // sequences the frame holds, and must not
  };
  const std::string kSetMargins = ";77s";  // the right margin at the window's last text column
  const std::string kAnyMargins = "margins";
  // clang-format off
  const Step steps[] = {
      {"first frame", [](pc::Machine&) {}, {kModeRows, 80}, {}, {}},
      {"a character typed sets the margins", [](pc::Machine& m) { TypeInRow(m, 8, 10, 77, 'X'); }, {kModeRows, 80}, {kSetMargins, "\x1b[@"}, {"\x1b[P"}},
      {"the next one needs only the insert", [](pc::Machine& m) { TypeInRow(m, 8, 11, 77, 'Y'); }, {kModeRows, 80}, {"\x1b[@"}, {kAnyMargins, "\x1b[P"}},
      {"a row written across the whole width", [](pc::Machine& m) {for (int col = 1; col <= 80; ++col) m.video.at(25, col) = {static_cast<uint8_t>('A' + col % 26), 0x30};}, {kModeRows, 80}, {}, {kAnyMargins}},
      {"the margins are still there", [](pc::Machine& m) { TypeInRow(m, 9, 20, 77, 'Z'); }, {kModeRows, 80}, {"\x1b[@"}, {kAnyMargins}},
      {"the window moves and is typed in", [](pc::Machine& m) {DrawBand(m, 3); for (int row = 4; row <= 21; ++row) {for (int col = 60; col <= 77; ++col) m.video.at(row, col) = {'k', 0x83}; m.video.at(row, 59) = {0xBA, 0x8F};} TypeInRow(m, 10, 30, 58, 'W');}, {kModeRows, 80}, {";58s"}, {}},
      {"a size change repaints with the margins off first", [](pc::Machine& m) { TypeInRow(m, 10, 31, 58, 'V'); }, {kModeRows - 2, 70}, {"\x1b[?69l\x1b[r"}, {}},
      {"and the margins are set again after", [](pc::Machine& m) { TypeInRow(m, 10, 32, 58, 'U'); }, {kModeRows - 2, 70}, {"\x1b[?69h\x1b[", "\x1b[@"}, {}},
  };
  // clang-format on
  pc::Machine machine;
  machine.adapter.blink = false;
  machine.cursor = {8, 10, 6, 7};
  DrawBand(machine, 1);
  Renderer renderer(ColorDepth::TrueColor);
  renderer.setLeftRightMargins(true);
  VtermView view(kModeRows, 80);
  MarginRules rules(80);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.edit(machine);
    if (step.size.rows != view.rows() || step.size.cols != view.cols()) {
      view.resize(step.size.rows, step.size.cols);
      rules.resize(step.size.cols);
    }
    const std::string out = renderer.render(machine, step.size);
    ASSERT_EQ(rules.feed(view, out), "");
    for (const std::string& has : step.has) EXPECT_NE(out.find(has), std::string::npos) << has;
    for (const std::string& lacks : step.lacks) {
      if (lacks == kAnyMargins) {
        EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[[0-9;]*s"))) << "margins set again";
      } else {
        EXPECT_EQ(out.find(lacks), std::string::npos) << lacks;
      }
    }
    ExpectTerminalShows(view, machine, renderer.viewport(), step.name);
  }
}

// The wallpaper beside a window scrolled across the whole width is written
// again in every row: the cursor goes from its left part to its right part by
// a tab, to a stop set at the column where the right part starts (the
// terminal's own stops cleared first). The stop follows the window, and is
// set anew after a repaint.
TEST(RendererMoves, TheWallpaperBesideAScrolledWindowIsReachedByATab) {
  struct Step {
    const char* name;
    void (*edit)(pc::Machine&);
    TerminalSize size;
    std::vector<std::string> has, lacks;  // sequences the frame holds, and must not
  };
  const std::string kClearAndSet = "\x1b[3g\x1bH";
  // clang-format off
  const Step steps[] = {
      {"first frame: the stop at the right wallpaper's first column", [](pc::Machine&) {}, {kModeRows, 80}, {kClearAndSet, "\t"}, {}},
      {"a scroll reaches the right wallpaper by tabs", [](pc::Machine& m) { DrawBand(m, 2); }, {kModeRows, 80}, {"\t"}, {"\x1b[3g", "\x1b[79G"}},
      {"the window narrower: the stop moves", [](pc::Machine& m) {DrawBand(m, 3); for (int row = 4; row <= 21; ++row) {for (int col = 60; col <= 80; ++col) m.video.at(row, col) = {static_cast<uint8_t>("kt "[(row * 80 + col) % 3]), 0x83}; m.video.at(row, 59) = {0xBA, 0x8F};}}, {kModeRows, 80}, {kClearAndSet}, {}},
      {"and serves its scrolls", [](pc::Machine& m) {DrawBand(m, 4); for (int row = 4; row <= 21; ++row) {for (int col = 60; col <= 80; ++col) m.video.at(row, col) = {static_cast<uint8_t>("kt "[(row * 80 + col) % 3]), 0x83}; m.video.at(row, 59) = {0xBA, 0x8F};}}, {kModeRows, 80}, {"\t"}, {"\x1b[3g", "\x1b[61G"}},
      {"a size change repaints and sets the stop again", [](pc::Machine& m) { DrawBand(m, 5); }, {kModeRows - 1, 80}, {"\x1b[2J", kClearAndSet}, {}},
  };
  // clang-format on
  pc::Machine machine;
  machine.adapter.blink = false;
  machine.cursor = {8, 10, 6, 7};
  DrawBand(machine, 1);
  Renderer renderer(ColorDepth::TrueColor);
  VtermView view(kModeRows, 80);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.edit(machine);
    if (step.size.rows != view.rows() || step.size.cols != view.cols())
      view.resize(step.size.rows, step.size.cols);
    const std::string out = renderer.render(machine, step.size);
    view.feed(out);
    for (const std::string& has : step.has) EXPECT_NE(out.find(has), std::string::npos) << has;
    for (const std::string& lacks : step.lacks) EXPECT_EQ(out.find(lacks), std::string::npos) << lacks;
    // A frame that sets the stop uses it only after.
    const size_t set = out.find("\x1bH");
    if (set != std::string::npos) {
      EXPECT_EQ(out.rfind('\t', set), std::string::npos) << "a tab before its stop";
    }
    ExpectTerminalShows(view, machine, renderer.viewport(), step.name);
  }
  EXPECT_TRUE(renderer.changedTabStops());
}

}  // namespace
}  // namespace vorn::term
