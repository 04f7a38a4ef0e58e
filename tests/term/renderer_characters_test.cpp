/*
 * Puts Unicode characters and CP437 codes into a machine's video memory, renders them, and checks
 * what a libvterm screen then shows. Each test writes cells, feeds the bytes of render() to the
 * view, and compares text, colours or cursor with the cells written. The view must get every frame
 * in order, because a later frame holds only the changes from the one before. Some tests also
 * search the bytes themselves, for what the finished screen can't tell.
 */
#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"
#include "pc/utf8.h"
#include "support/vterm_view.h"
#include "term/colors.h"
#include "term/renderer.h"

namespace vorn::term {
namespace {

constexpr TerminalSize kSize{25, 80};

struct Characters : ::testing::Test {
  pc::Machine machine;
  VtermView view{kSize.rows, kSize.cols};

  // Row and column count from 1. Each code point takes one cell, however wide a terminal would
  // draw it, and nothing wraps at the row's end. The default 0x1F is foreground 0xF on background
  // 1, the pair the tests compare with.
  void put(int row, int col, std::u32string_view text, uint8_t attr = 0x1F) {
    for (const char32_t c : text) {
      pc::Cell& cell = machine.video.at(row, col++);
      cell.setCharacter(c);
      cell.attr = attr;
    }
  }
  Rgb foreground(int row, int col) const {
    const VTermColor c = view.rgb(view.shown(row, col).fg);
    return {c.rgb.red, c.rgb.green, c.rgb.blue};
  }
  Rgb background(int row, int col) const {
    const VTermColor c = view.rgb(view.shown(row, col).bg);
    return {c.rgb.red, c.rgb.green, c.rgb.blue};
  }
  // Goes through the adapter's palette, so n is an attribute's colour number, 0 to 15, and not an
  // EGA colour itself.
  Rgb color(int n) const { return EgaToRgb(machine.adapter.palette[static_cast<size_t>(n)]); }
};

std::string Utf8(char32_t c) {
  std::string out;
  pc::AppendUtf8(out, c);
  return out;
}

TEST_F(Characters, CharactersOfOneColumnShowAsThemselvesInTheirCells) {
  machine.adapter.blink = false;
  const std::u32string line = U"Caf\u00E9 \u20AC5 \u2014 \u201Cok\u201D \u0416\u03BB\u0159\u2591";
  put(4, 10, line);
  machine.cursor = {4, 16};
  Renderer renderer(ColorDepth::TrueColor);
  view.feed(renderer.render(machine, kSize));
  for (size_t i = 0; i < line.size(); ++i) {
    const int col = 10 + static_cast<int>(i);
    EXPECT_EQ(view.text(4, col), Utf8(line[i])) << "col " << col;
    // A space shows no ink, so its foreground is left unchecked.
    if (line[i] != U' ') {
      EXPECT_EQ(foreground(4, col), color(0xF)) << "col " << col;
    }
    EXPECT_EQ(background(4, col), color(1)) << "col " << col;
  }
  EXPECT_EQ(view.text(4, 10 + static_cast<int>(line.size())), " ");
  // The view counts from 0 and the machine from 1: {4, 16} reads back as row 3, column 15.
  EXPECT_EQ(view.cursor().row, 3);
  EXPECT_EQ(view.cursor().col, 15) << "the cursor on the euro sign's cell";
}

TEST_F(Characters, OthersShowAsOneCellStandInsInSwappedColours) {
  machine.adapter.blink = false;
  struct Case {
    const char* name;
    char32_t character;
    const char* standIn;
  };
  const Case cases[] = {
      {"CJK ideograph", U'\u4E2D', "\u00A4"},   {"emoji", U'\U0001F600', "\u00A4"},
      {"combining acute", U'\u0301', "\u00A6"}, {"zero-width joiner", U'\u200D', "\u00A6"},
      {"C1 control", U'\u009B', "\uFFFD"},
  };
  int row = 2;
  // The character lands in column 6, with b in 7 and the bar in 8. A glyph that the terminal took
  // as two columns wide, or as none, would shift both.
  for (const Case& c : cases) put(row++, 5, std::u32string(U"a") + c.character + U"b|");
  Renderer renderer(ColorDepth::TrueColor);
  const std::string out = renderer.render(machine, kSize);
  view.feed(out);
  row = 2;
  for (const Case& c : cases) {
    EXPECT_EQ(view.text(row, 5), "a") << c.name;
    EXPECT_EQ(view.text(row, 6), c.standIn) << c.name;
    EXPECT_EQ(foreground(row, 6), color(1)) << c.name << ": the cell's background";
    EXPECT_EQ(background(row, 6), color(0xF)) << c.name << ": the cell's foreground";
    EXPECT_EQ(view.text(row, 7), "b") << c.name << ": the columns after it stay";
    EXPECT_EQ(view.text(row, 8), "|") << c.name;
    EXPECT_EQ(background(row, 7), color(1)) << c.name;
    ++row;
  }
  // C2 9B is U+009B in UTF-8, which a terminal may obey as the start of a control sequence. The
  // bytes are searched because the screen wouldn't show it.
  EXPECT_EQ(out.find("\xC2\x9B"), std::string::npos) << "no C1 control reaches the terminal";
}

// The euro sign and the ideograph have no CP437 code, while U+00E9 has one.
TEST_F(Characters, WithoutUtf8EveryOtherCharacterIsAQuestionMark) {
  put(3, 3, U"\u20AC\u4E2D\u00E9");
  Renderer renderer(ColorDepth::TrueColor, true, TerminalKind{.utf8 = false});
  view.feed(renderer.render(machine, kSize));
  EXPECT_EQ(view.text(3, 3), "?");
  EXPECT_EQ(view.text(3, 4), "?");
  EXPECT_EQ(view.text(3, 5), "e") << "CP437's own letter as its plain letter";
}

// After a glyph in the last column the terminal waits to wrap, and the next
// glyph may go to the next row's start without a move; a shift to the
// line-drawing set between them ends the wait in some terminals, so a glyph
// that needs one gets a move first.
TEST(CharactersWithoutUtf8, AWrapIsTrustedOnlyForAGlyphThatNeedsNoShift) {
  struct Case {
    const char* name;
    uint8_t nextRowFirst;  // CP437 code at the next row's start
    // The bytes that come right after the b when no move is sent. For 0xC4 they are shift-out,
    // which selects G1, and q, its horizontal line.
    std::string afterLastColumn;
    bool wraps;
    const char* shown;
  };
  const Case cases[] = {
      {"a letter", 'x', "x", true, "x"},
      {"a line-drawing glyph", 0xC4, "\x0eq", false, "\u2500"},
  };
  for (const Case& c : cases) {
    pc::Machine machine;
    VtermView view(kSize.rows, kSize.cols);
    view.feed("\x1b)0");  // G1 is the line-drawing set, as the platform designates it
    Renderer renderer(ColorDepth::TrueColor, true, TerminalKind{.utf8 = false});
    for (int col = 1; col <= kSize.cols; ++col) machine.video.at(3, col) = {'a', 0x1F};
    view.feed(renderer.render(machine, kSize));
    // Only the last cell of row 3 and the first of row 4 change, so the second frame writes the
    // two glyphs one after the other.
    machine.video.at(3, kSize.cols) = {'b', 0x1F};
    machine.video.at(4, 1) = {c.nextRowFirst, 0x1F};
    const std::string out = renderer.render(machine, kSize);
    view.feed(out);
    EXPECT_EQ(out.find("b" + c.afterLastColumn) != std::string::npos, c.wraps) << c.name << ": " << out;
    EXPECT_EQ(view.text(3, kSize.cols), "b") << c.name;
    EXPECT_EQ(view.text(4, 1), c.shown) << c.name;
  }
}

TEST_F(Characters, ACellChangedToAnotherCharacterIsRedrawnAndOnlyIt) {
  put(6, 20, U"x\u20ACy");
  Renderer renderer(ColorDepth::TrueColor);
  view.feed(renderer.render(machine, kSize));
  put(6, 21, U"\u0416");
  const std::string out = renderer.render(machine, kSize);
  view.feed(out);
  EXPECT_EQ(view.text(6, 21), "\u0416");
  EXPECT_NE(out.find("\u0416"), std::string::npos);
  // A move such as ESC[6;21H takes 7 bytes and the letter 2, which leaves no room for the row's
  // other cells.
  EXPECT_LT(out.size(), 16u) << "a move and one glyph";
  // Anything left of the earlier U+0416, in the cell or in the renderer's record of it, would show
  // here.
  put(6, 21, U"-");
  view.feed(renderer.render(machine, kSize));
  EXPECT_EQ(view.text(6, 21), "-") << "back to a CP437 code";
}

}  // namespace
}  // namespace vorn::term
