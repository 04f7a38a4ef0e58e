/*
 * Drives a Renderer with a simulated PC screen, feeds the bytes it returns to a terminal emulator
 * and compares what the emulator shows with what the machine holds. A renderer sends the
 * difference from its earlier frames, so it and its view form a pair: output skipped or fed out of
 * order leaves them apart. Hiding the cursor is held back until releaseHeld, which the tests call
 * when the program goes idle. Some tests look at the bytes instead, to check how little was sent
 * or whether blanks were erased or written. Machine positions count from 1, viewport and view
 * cursor positions from 0.
 */
#include "term/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pc/cp437.h"
#include "support/random_runs.h"
#include "support/vterm_view.h"
#include "term/colors.h"

namespace vorn::term {
namespace {

constexpr TerminalSize kSize{25, 80};

// The renderer's output stripped of its escape sequences and of the cursor
// motions it makes with CR, LF and BS: what is left are the glyphs, which must
// hold no control byte.
std::string TextOutsideSequences(const std::string& out) {
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r' || out[i] == '\n' || out[i] == '\b') continue;
    if (out[i] != '\x1b') {
      text += out[i];
      continue;
    }
    // The loop's own increment steps past ESC, and the one here past the byte after it.
    if (i + 1 < out.size() && out[i + 1] != '[') {  // ESC and one byte: reverse index
      ++i;
      continue;
    }
    // '[' is 0x5B and so lies in the range of final bytes itself; it must be passed before the
    // search. For ESC [ 2 J, i goes from ESC to '[', the search stops on '2' because 'J' comes
    // next, and the last step lands on 'J'.
    ++i;  // '['
    while (i + 1 < out.size() && !(out[i + 1] >= 0x40 && out[i + 1] <= 0x7E)) ++i;
    ++i;  // the final byte
  }
  return text;
}

bool HasControlByte(const std::string& text) {
  for (char c : text) {
    // char may be signed: without the cast the UTF-8 bytes from 0x80 up would be negative and
    // count as control bytes.
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F) return true;
  }
  return false;
}

Rgb CellRgb(const VtermView& view, VTermColor color) {
  // A VTermColor is a union, so its rgb member has a meaning only once the colour is in RGB form.
  const VTermColor c = view.rgb(color);
  return {c.rgb.red, c.rgb.green, c.rgb.blue};
}

// Every cell of the screen as the terminal shows it must be what the machine holds.
void ExpectShows(const VtermView& view, const pc::Machine& m, const char* when) {
  // A failed ASSERT leaves this function but not the test that called it. Callers that go on to
  // further rounds wrap the call in ASSERT_NO_FATAL_FAILURE to stop at the first wrong frame.
  for (int row = 1; row <= m.video.rows; ++row) {
    for (int col = 1; col <= m.video.columns; ++col) {
      const pc::Cell& cell = m.video.at(row, col);
      ASSERT_EQ(view.text(row, col), pc::GlyphOf(cell.ch)) << when << " at " << row << "," << col;
      const VTermScreenCell raw = view.shown(row, col);
      // A blank shows no foreground, so the renderer is free to leave any colour there. Code 0
      // shows as a space too; 0xFF shows as a no-break space and still has its foreground
      // compared.
      const bool blank = cell.ch == ' ' || cell.ch == 0;
      if (!blank) {
        ASSERT_EQ(CellRgb(view, raw.fg), EgaToRgb(m.adapter.palette[cell.attr & 0x0F]))
            << when << " at " << row << "," << col;
      }
      // With blink on, bit 7 is not part of the background: attribute 0x9E gives background 1, and
      // with blink off it gives 9.
      const int background = m.adapter.blink ? (cell.attr >> 4) & 0x07 : cell.attr >> 4;
      ASSERT_EQ(CellRgb(view, raw.bg), EgaToRgb(m.adapter.palette[background]))
          << when << " at " << row << "," << col;
      // Bit 7 is expected to blink whatever adapter.blink says, so this function suits machines
      // that have blink on.
      ASSERT_EQ(raw.attrs.blink != 0, (cell.attr & 0x80) != 0) << when << " at " << row << "," << col;
    }
  }
}

struct RendererFixture : ::testing::Test {
  pc::Machine machine;
  Renderer renderer{ColorDepth::TrueColor};
  VtermView view{kSize.rows, kSize.cols};

  // Feeds the view before returning, which keeps it in step with the renderer. The bytes returned
  // are for inspection and must not be fed a second time.
  std::string frame(TerminalSize size = kSize) {
    std::string out = renderer.render(machine, size);
    view.feed(out);
    return out;
  }
};

TEST_F(RendererFixture, EveryCp437CodeShowsItsGlyphAndNoControlByteLeaks) {
  for (int code = 0; code < 256; ++code) {
    machine.video.cells.write(static_cast<size_t>(code)) = {static_cast<uint8_t>(code), 0x07};
  }
  const std::string out = frame();
  for (int code = 0; code < 256; ++code) {
    // Undoes the linear index used for writing: with 80 columns, code 200 lies in row 3, column
    // 41.
    const int row = code / pc::kScreenColumns + 1, col = code % pc::kScreenColumns + 1;
    EXPECT_EQ(view.text(row, col), pc::GlyphOf(static_cast<uint8_t>(code))) << "code " << code;
  }
  struct Case {
    int code;
    const char* glyph;
  };
  // The loop above has GlyphOf on one side of its comparison, so a wrong glyph table would agree
  // with itself there. These literals tie the table to known characters.
  const Case known[] = {{0, " "},         {1, "\u263A"},    {7, "\u2022"},    {8, "\u25D8"},
                        {10, "\u25D9"},   {13, "\u266A"},   {27, "\u2190"},   {127, "\u2302"},
                        {0x9B, "\u00A2"}, {0xB0, "\u2591"}, {0xC9, "\u2554"}, {0xDB, "\u2588"},
                        {0xE1, "\u00DF"}, {0xFF, "\u00A0"}};
  for (const Case& c : known)
    EXPECT_EQ(pc::GlyphOf(static_cast<uint8_t>(c.code)), c.glyph) << "code " << c.code;
  EXPECT_FALSE(HasControlByte(TextOutsideSequences(out)));
}

TEST_F(RendererFixture, CellsHoldingTerminalControlsShowGlyphsOnly) {
  // 0x9B is the one-byte form of ESC [ in 8-bit control sets, and must come out as a glyph like
  // the others.
  const uint8_t controls[] = {27, 7, 13, 10, 8, 9, 0, 127, 0x9B, 0x1B};
  for (size_t i = 0; i < sizeof controls; ++i) machine.video.at(5, static_cast<int>(i) + 1).ch = controls[i];
  // ESC [ 2 J spelled out in cells must not clear anything.
  machine.video.at(6, 1).ch = 27;
  machine.video.at(6, 2).ch = '[';
  machine.video.at(6, 3).ch = '2';
  machine.video.at(6, 4).ch = 'J';
  // Lies below the spelled-out sequence, so it would vanish if the terminal obeyed the clear.
  machine.video.at(7, 1).ch = 'k';
  const std::string out = frame();
  EXPECT_FALSE(HasControlByte(TextOutsideSequences(out)));
  ExpectShows(view, machine, "controls");
  EXPECT_EQ(view.text(7, 1), "k");
}

TEST_F(RendererFixture, AllAttributePairsInTrueColor) {
  // Frees bit 7 to select the backgrounds 8 to 15; with blink on, half of the 256 pairs would
  // repeat the dark backgrounds.
  machine.adapter.blink = false;
  for (int attr = 0; attr < 256; ++attr) {
    // The character must not be blank, or the foreground of the pair would not be visible.
    machine.video.cells.write(static_cast<size_t>(attr)) = {'X', static_cast<uint8_t>(attr)};
  }
  frame();
  for (int attr = 0; attr < 256; ++attr) {
    const int row = attr / pc::kScreenColumns + 1, col = attr % pc::kScreenColumns + 1;
    const VTermScreenCell raw = view.shown(row, col);
    EXPECT_EQ(CellRgb(view, raw.fg), EgaToRgb(pc::kDefaultPalette[attr & 0x0F])) << "attr " << attr;
    EXPECT_EQ(CellRgb(view, raw.bg), EgaToRgb(pc::kDefaultPalette[attr >> 4])) << "attr " << attr;
    EXPECT_FALSE(raw.attrs.blink) << "attr " << attr;
  }
}

TEST_F(RendererFixture, BlinkBitBlinksOnTheDarkBackgroundOrBrightensIt) {
  machine.video.at(1, 1) = {'B', 0x9E};  // blink, blue background, yellow text
  frame();
  VTermScreenCell raw = view.shown(1, 1);
  EXPECT_TRUE(raw.attrs.blink);
  EXPECT_EQ(CellRgb(view, raw.bg), EgaToRgb(machine.adapter.palette[1]));
  // No cell is written here: the change of the adapter's flag alone has to make the renderer send
  // the cell again, now with background 9 in place of 1 and blink.
  machine.adapter.blink = false;
  frame();
  raw = view.shown(1, 1);
  EXPECT_FALSE(raw.attrs.blink);
  EXPECT_EQ(CellRgb(view, raw.bg), EgaToRgb(machine.adapter.palette[9]));
}

TEST_F(RendererFixture, ChangedPaletteRegisterRecoloursTheScreen) {
  // Both cells use register 1, the first as its foreground and the second as its background, so
  // one change of the register has to reach both.
  machine.video.at(2, 2) = {'P', 0x01};
  machine.video.at(2, 3) = {'Q', 0x10};
  frame();
  // An EGA value has three bits of two-thirds strength (red 4, green 2, blue 1) and three of
  // one-third strength above them. 0x3C sets the strong red and all three weak bits, which gives
  // FF, 55, 55.
  machine.adapter.palette[1] = 0x3C;  // bright red in register 1
  EXPECT_FALSE(frame().empty());
  EXPECT_EQ(CellRgb(view, view.shown(2, 2).fg), (Rgb{0xFF, 0x55, 0x55}));
  EXPECT_EQ(CellRgb(view, view.shown(2, 3).bg), (Rgb{0xFF, 0x55, 0x55}));
  EXPECT_EQ(view.text(2, 2), "P");
}

TEST_F(RendererFixture, OnlyChangedCellsAreRewritten) {
  for (int row = 1; row <= 25; ++row) {
    // Neighbouring cells get different letters, so text sent beyond the changed cells would show
    // up in the comparisons below.
    for (int col = 1; col <= 80; ++col)
      machine.video.at(row, col) = {static_cast<uint8_t>('a' + col % 26), 0x1E};
  }
  frame();
  EXPECT_TRUE(frame().empty()) << "nothing changed";
  machine.video.at(10, 40) = {'#', 0x1E};
  const std::string out = frame();
  EXPECT_EQ(TextOutsideSequences(out), "#");
  // A full cursor move such as ESC [ 10;40 H takes 8 bytes and the glyph 1, which leaves at most 6
  // for anything else, such as the cursor's way back.
  EXPECT_LT(out.size(), 16u) << out;
  ExpectShows(view, machine, "one cell");
  // A typed character and the cells after it: one run, one move.
  for (int col = 20; col <= 30; ++col) machine.video.at(12, col).ch = '-';
  const std::string run = frame();
  EXPECT_EQ(TextOutsideSequences(run), std::string(11, '-'));
  ExpectShows(view, machine, "run");
}

// Random edits of characters, attributes, the cursor and the pointer; after
// every frame the terminal must show exactly the machine's screen.
TEST_F(RendererFixture, RandomEditsKeepTheTerminalInStep) {
  // The seed is fixed, so a round that fails fails again on the next run with the same edits.
  RandomChoices random(7);
  auto pick = [&](int n) { return random.below(n); };
  // Draws the whole screen once, so that the rounds test updates and not a first frame.
  frame();
  for (int round = 0; round < 200; ++round) {
    const int edits = 1 + pick(30);
    for (int e = 0; e < edits; ++e) {
      pc::Cell& cell = machine.video.at(1 + pick(25), 1 + pick(80));
      cell.ch = static_cast<uint8_t>(pick(256));
      // About two edits in three keep the attribute, so changes of character alone and changes of
      // both are mixed.
      if (pick(3) == 0) cell.attr = static_cast<uint8_t>(pick(256));
    }
    // Runs of blanks, as cleared lines and line ends make them.
    if (pick(2) == 0) {
      const int row = 1 + pick(25), first = 1 + pick(80), length = 1 + pick(40);
      const auto attr = static_cast<uint8_t>(pick(256));
      // The run is cut off at column 80 and does not wrap into the next row.
      for (int col = first; col <= std::min(80, first + length); ++col)
        machine.video.at(row, col) = {' ', attr};
    }
    machine.cursor.row = 1 + pick(25);
    machine.cursor.col = 1 + pick(80);
    frame();
    ASSERT_NO_FATAL_FAILURE(ExpectShows(view, machine, ("round " + std::to_string(round)).c_str()));
    // The machine counts its cursor from 1 and the emulator from 0.
    EXPECT_EQ(view.cursor().row, machine.cursor.row - 1);
    EXPECT_EQ(view.cursor().col, machine.cursor.col - 1);
  }
}

// The same on screens as large as larger terminals, whose shape changes now
// and then as a resized terminal changes it: a frame brings up to date only
// the rows that changed, and all of them after a change of shape.
TEST(Renderer, RandomEditsOnLargerScreensOfChangingShapeKeepTheTerminalInStep) {
  const TerminalSize shapes[] = {{40, 120}, {25, 80}, {60, 200}, {30, 160}, {60, 120}};
  RandomChoices random(23);
  pc::Machine machine;
  Renderer renderer(ColorDepth::TrueColor);
  TerminalSize shape{};
  VtermView view(shapes[0].rows, shapes[0].cols);
  for (int round = 0; round < 150; ++round) {
    // Round 0 has to choose a shape, because the edits below draw positions between 1 and its
    // sizes, which start at zero.
    if (round == 0 || random.oneIn(12)) {
      shape = round == 0 ? shapes[0] : random.among(shapes);
      // The machine's mode and the terminal change to the same shape together, so the whole screen
      // stays in view and ExpectShows can compare each cell directly.
      machine.video.rows = shape.rows;
      machine.video.columns = shape.cols;
      machine.video.display = {shape.rows, shape.cols};
      // The view must have the new size before the next frame is fed, since that frame is rendered
      // for the new shape.
      view.resize(shape.rows, shape.cols);
    }
    for (int e = 0; e < 1 + random.below(20); ++e) {
      pc::Cell& cell = machine.video.at(random.between(1, shape.rows), random.between(1, shape.cols));
      cell.ch = static_cast<uint8_t>(random.below(256));
      if (random.oneIn(3)) cell.attr = static_cast<uint8_t>(random.below(256));
    }
    // A whole row now and then, as a scroll changes every row of a window.
    if (random.oneIn(4)) {
      const int row = random.between(1, shape.rows);
      // Only the characters are replaced; the attributes the row has collected stay, so the row
      // keeps its mix of colours.
      for (int col = 1; col <= shape.cols; ++col)
        machine.video.at(row, col).ch = static_cast<uint8_t>('a' + col % 26);
    }
    machine.cursor.row = random.between(1, shape.rows);
    machine.cursor.col = random.between(1, shape.cols);
    view.feed(renderer.render(machine, shape));
    ASSERT_NO_FATAL_FAILURE(ExpectShows(view, machine, ("round " + std::to_string(round)).c_str()));
    EXPECT_EQ(view.cursor().row, machine.cursor.row - 1);
    EXPECT_EQ(view.cursor().col, machine.cursor.col - 1);
  }
}

TEST_F(RendererFixture, CursorHiddenWhileDrawingAndShownAgainCostsNoHideAndShow) {
  machine.cursor = {5, 10, 6, 7};
  frame();
  ASSERT_TRUE(view.cursorVisible());
  // Bit 5 of the start line hides the cursor, so 6 becomes 0x26.
  machine.cursor = {20, 30, 6 | 0x20, 7};  // hidden and moved while the program draws
  machine.video.at(20, 30) = {'d', 0x1E};
  std::string out = frame();
  // The same cursor as before the drawing: the hide still held back is now pointless and must be
  // dropped, not sent together with a show.
  machine.cursor = {5, 10, 6, 7};
  out += frame();
  out += renderer.releaseHeld();
  // Hide (ESC [ ?25l) and show (ESC [ ?25h) share this beginning, so one search rules out both.
  EXPECT_EQ(out.find("\x1b[?25"), std::string::npos) << out;
  EXPECT_TRUE(view.cursorVisible());
  EXPECT_EQ(view.cursor().row, 4);
  EXPECT_EQ(view.cursor().col, 9);
  // Still hidden when the program goes idle: hidden then.
  machine.cursor.startLine |= 0x20;
  frame();
  EXPECT_TRUE(view.cursorVisible()) << "held back while the program works";
  view.feed(renderer.releaseHeld());
  EXPECT_FALSE(view.cursorVisible());
  // Releasing sends what was held once; a second call has nothing left to send.
  EXPECT_TRUE(renderer.releaseHeld().empty());
}

TEST_F(RendererFixture, RunsOfBlanksAreErasedInTheirBackground) {
  for (int col = 1; col <= 80; ++col) machine.video.at(4, col) = {'t', 0x1E};
  frame();
  // The blanks end before column 71, so erasing to the end of the line would take the letters
  // after them too.
  for (int col = 11; col <= 70; ++col) machine.video.at(4, col) = {' ', 0x4F};
  const std::string out = frame();
  // An erase consists of an escape sequence alone, while a written space would be left over in the
  // stripped text.
  EXPECT_EQ(TextOutsideSequences(out), "") << "erased, not written";
  ExpectShows(view, machine, "blank run");
  EXPECT_EQ(view.text(4, 71), "t");
}

TEST(Renderer, BlanksAreWrittenWhereErasingLosesTheBackground) {
  pc::Machine machine;
  for (int col = 1; col <= 80; ++col) machine.video.at(1, col) = {' ', 0x1F};
  // The second argument false stands for a terminal whose erase does not keep the background
  // colour. These blue blanks must then be sent as 80 real spaces.
  Renderer renderer(ColorDepth::TrueColor, false);
  EXPECT_NE(TextOutsideSequences(renderer.render(machine, kSize)).find(std::string(80, ' ')),
            std::string::npos);
}

TEST(Renderer, BlanksThatShowUnderlineOrReverseAreWritten) {
  pc::Machine machine;
  // In monochrome 0x70 is shown as reverse video, so even a blank has a visible look.
  for (int col = 1; col <= 80; ++col) machine.video.at(1, col) = {' ', 0x70};
  Renderer renderer(ColorDepth::Monochrome);
  const std::string out = renderer.render(machine, kSize);
  // Terminals erase without the reverse attribute, so these blanks are written.
  EXPECT_NE(TextOutsideSequences(out).find(std::string(80, ' ')), std::string::npos);
  VtermView view(25, 80);
  view.feed(out);
  // Checks the cells themselves, as the spaces alone would not prove that reverse was on when they
  // were sent.
  for (int col = 1; col <= 80; ++col) EXPECT_TRUE(view.raw(1, col).attrs.reverse) << "column " << col;
}

TEST_F(RendererFixture, MousePointerIsDrawnOnItsCellButNotIntoVideoMemory) {
  machine.video.at(3, 5) = {'M', 0x1E};
  // 0 shows the pointer and -1 hides it; it is drawn only while the renderer has been told that it
  // was placed as well.
  machine.mouse.visibility = 0;
  // Pointer positions are pixels counted from 0: four cells across and two down is column 5, row
  // 3.
  machine.mouse.x = 4 * pc::kCellPixels;
  machine.mouse.y = 2 * pc::kCellPixels;
  // The high byte of each mask acts on the attribute and the low byte on the character: AND with
  // the screen mask, then XOR with the cursor mask. The low bytes FF and 00 leave the 'M' as it
  // is.
  machine.mouse.screenMask = 0x77FF;  // the shell's -2, -2 pointer: colours inverted
  machine.mouse.cursorMask = 0x7700;
  frame();
  EXPECT_EQ(CellRgb(view, view.shown(3, 5).bg), EgaToRgb(machine.adapter.palette[1]))
      << "no pointer before the terminal placed it";
  renderer.placePointer(true);
  frame();
  // 0x1E AND 0x77 is 0x16, and XOR 0x77 makes it 0x61.
  const uint8_t shown = (0x1E & 0x77) ^ 0x77;  // background 6, foreground 1
  EXPECT_EQ(view.text(3, 5), "M");
  EXPECT_EQ(CellRgb(view, view.shown(3, 5).fg), EgaToRgb(machine.adapter.palette[shown & 0x0F]));
  EXPECT_EQ(CellRgb(view, view.shown(3, 5).bg), EgaToRgb(machine.adapter.palette[shown >> 4]));
  // The masks are applied to the frame sent, so the cell the program reads back keeps its
  // attribute.
  EXPECT_EQ(machine.video.at(3, 5), (pc::Cell{'M', 0x1E}));
  machine.mouse.visibility = -1;
  frame();
  EXPECT_EQ(CellRgb(view, view.shown(3, 5).bg), EgaToRgb(machine.adapter.palette[1]));
  machine.mouse.visibility = 0;
  frame();
  // Makes sure the pointer is back on the screen; otherwise the check after placePointer(false)
  // would pass without testing anything.
  ASSERT_EQ(CellRgb(view, view.shown(3, 5).bg), EgaToRgb(machine.adapter.palette[shown >> 4]));
  renderer.placePointer(false);
  frame();
  EXPECT_EQ(CellRgb(view, view.shown(3, 5).bg), EgaToRgb(machine.adapter.palette[1])) << "hidden again";
}

TEST_F(RendererFixture, HardwareCursorPositionShapeAndVisibility) {
  struct Case {
    const char* name;
    int row, col;
    uint8_t start, end;
    bool visible;
    int shape;
  };
  // Two scan lines count as an underline and three already as a block. The positions include the
  // last column and the last row. The shape of the hidden case is a filler that is not compared.
  const Case cases[] = {
      {"underline of two lines", 5, 7, 6, 7, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
      {"block of eight lines", 6, 8, 0, 7, true, VTERM_PROP_CURSORSHAPE_BLOCK},
      {"block of three lines", 1, 80, 5, 7, true, VTERM_PROP_CURSORSHAPE_BLOCK},
      {"hidden by bit 5", 9, 9, 0x26, 7, false, 0},
      {"shown again", 25, 1, 6, 7, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
  };
  for (const Case& c : cases) {
    machine.cursor = {c.row, c.col, c.start, c.end};
    frame();
    // Without this the hide would still be held back and the hidden case would find a visible
    // cursor.
    view.feed(renderer.releaseHeld());  // the program went idle
    EXPECT_EQ(view.cursorVisible(), c.visible) << c.name;
    if (!c.visible) continue;
    EXPECT_EQ(view.cursor().row, c.row - 1) << c.name;
    EXPECT_EQ(view.cursor().col, c.col - 1) << c.name;
    EXPECT_EQ(view.cursorShape(), c.shape) << c.name;
  }
}

TEST(Renderer, ColourDepthsSelectTheirOwnColours) {
  pc::Machine machine;
  machine.video.at(1, 1) = {'a', 0x1C};  // light red on blue
  struct Case {
    const char* name;
    ColorDepth depth;
    int fgIndex, bgIndex;  // -1: RGB
  };
  // In the 256-colour cube an index is 16 + 36r + 6g + b. Light red is 203 = 16 + 180 + 6 + 1,
  // level 5 of red with level 1 of green and blue; blue is 19 = 16 + 3, level 3 of blue alone.
  const Case cases[] = {
      {"16 colours", ColorDepth::Ansi16, 9, 4},
      {"256 colours", ColorDepth::Indexed256, 203, 19},
  };
  for (const Case& c : cases) {
    Renderer renderer(c.depth);
    VtermView view(25, 80);
    view.feed(renderer.render(machine, kSize));
    const VTermScreenCell raw = view.raw(1, 1);
    // The index may be read only from an indexed colour, so this has to stop the test when it
    // fails.
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&raw.fg)) << c.name;
    EXPECT_EQ(raw.fg.indexed.idx, c.fgIndex) << c.name;
    EXPECT_EQ(raw.bg.indexed.idx, c.bgIndex) << c.name;
  }
}

TEST(Renderer, PcColoursMapToTheAnsiOrder) {
  // PC order black, blue, green, cyan, red, magenta, brown, light grey, then bright.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour) {
    pc::Machine machine;
    machine.video.at(1, 1) = {'a', static_cast<uint8_t>(colour)};
    Renderer renderer(ColorDepth::Ansi16);
    VtermView view(25, 80);
    view.feed(renderer.render(machine, kSize));
    EXPECT_EQ(view.raw(1, 1).fg.indexed.idx, ansi[colour]) << "colour " << colour;
  }
}

TEST(Renderer, MonochromeShowsAttributesAsBoldUnderlineAndReverse) {
  struct Case {
    const char* name;
    uint8_t attr;
    bool bold, underline, reverse;
  };
  // Bit 3 of the attribute turns on bold, foreground 1 means underline, and 0x70 means reverse.
  // 0x09 has both the bright bit and foreground 1 and so shows bold and underline together.
  const Case cases[] = {
      {"normal", 0x07, false, false, false},   {"bright", 0x0F, true, false, false},
      {"underline", 0x01, false, true, false}, {"bright underline", 0x09, true, true, false},
      {"reverse", 0x70, false, false, true},
  };
  for (const Case& c : cases) {
    pc::Machine machine;
    machine.video.at(1, 1) = {'m', c.attr};
    Renderer renderer(ColorDepth::Monochrome);
    VtermView view(25, 80);
    view.feed(renderer.render(machine, kSize));
    const VTermScreenCell raw = view.raw(1, 1);
    EXPECT_EQ(raw.attrs.bold != 0, c.bold) << c.name;
    EXPECT_EQ(raw.attrs.underline != 0, c.underline) << c.name;
    EXPECT_EQ(raw.attrs.reverse != 0, c.reverse) << c.name;
    // Monochrome must not set a colour, so the foreground stays the terminal's own default.
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&raw.fg)) << c.name;
  }
}

// A terminal smaller than the screen: every terminal cell shows the screen
// cell the view maps it to, the cursor sits on its own cell, and both stay in
// step while the cursor wanders and the view follows it.
TEST(Renderer, SmallTerminalShowsThePinnedViewAndStaysInStep) {
  struct Case {
    const char* name;
    int modeRows;
    TerminalSize size;
  };
  // One row too few, too few rows and columns, and a 50-row mode on a terminal of half its height.
  const Case cases[] = {{"80x24", 25, {24, 80}}, {"40x12", 25, {12, 40}}, {"50 rows on 80x25", 50, {25, 80}}};
  for (const Case& c : cases) {
    pc::Machine machine;
    machine.video.rows = c.modeRows;
    RandomChoices random(11);
    auto pick = [&](int n) { return random.below(n); };
    // The fill is in small letters and the edits are capitals, so each edit really changes its
    // cell.
    for (size_t i = 0; i < machine.video.cells.size(); ++i)
      machine.video.cells.write(i) = {static_cast<uint8_t>('a' + pick(26)), 0x1E};
    Renderer renderer(ColorDepth::TrueColor);
    VtermView view(c.size.rows, c.size.cols);
    for (int round = 0; round < 60; ++round) {
      for (int e = 0; e < 10; ++e)
        machine.video.at(1 + pick(c.modeRows), 1 + pick(80)).ch = static_cast<uint8_t>('A' + pick(26));
      machine.cursor.row = 1 + pick(c.modeRows);
      machine.cursor.col = 1 + pick(80);
      view.feed(renderer.render(machine, c.size));
      const Viewport& v = renderer.viewport();
      ASSERT_TRUE(v.pinned) << c.name;
      for (int row = 0; row < c.size.rows; ++row) {
        for (int col = 0; col < c.size.cols; ++col) {
          // The viewport maps from terminal cells to screen cells, both counted from 0; the
          // machine and the view's text count from 1, hence the additions.
          const CellPosition at = v.screenCellOf({row, col});
          ASSERT_EQ(view.text(row + 1, col + 1), pc::GlyphOf(machine.video.at(at.row + 1, at.col + 1).ch))
              << c.name << " round " << round << " at " << row << "," << col;
        }
      }
      EXPECT_EQ(v.screenRow(0), 0) << "the title row is pinned";
      // On 25 rows showing a 50-row mode, terminal row 24 must map to screen row 49 wherever the
      // band between the pinned rows stands.
      EXPECT_EQ(v.screenRow(c.size.rows - 1), c.modeRows - 1) << "the status line is pinned";
      ASSERT_TRUE(view.cursorVisible()) << c.name << " round " << round;
      // Maps the terminal's cursor back to the screen, which catches a cursor placed by a view
      // other than the one the cells were drawn with.
      const CellPosition cursor = v.screenCellOf({view.cursor().row, view.cursor().col});
      EXPECT_EQ(cursor, (CellPosition{machine.cursor.row - 1, machine.cursor.col - 1}))
          << c.name << " round " << round;
    }
  }
}

TEST(Renderer, AnOpenBoxComesIntoViewAndTheCursorOutsideItHides) {
  pc::Machine machine;
  for (int col = 34; col <= 45; ++col) machine.video.at(9, col).ch = 'B';
  machine.cursor.row = 20;
  machine.cursor.col = 5;
  Renderer renderer(ColorDepth::TrueColor);
  VtermView view(12, 40);
  view.feed(renderer.render(machine, {12, 40}));
  // Two of the 12 rows are pinned, which leaves a band of 10. Starting at screen row 10 it ends at
  // row 19, the cursor's row 20 counted from 0.
  EXPECT_EQ(renderer.viewport().screenRow(1), 10) << "the band follows the cursor";
  EXPECT_TRUE(view.cursorVisible());
  // The area covers rows 8 to 10 and columns 34 to 45, counted from 1, around the letters in row
  // 9. Its presence is what tells the view that a box is open.
  machine.video.savedAreas = {{8, 34, 10, 45}};
  view.feed(renderer.render(machine, {12, 40}));
  const std::optional<CellPosition> boxStart = renderer.viewport().terminalCellOf({8, 33});
  const std::optional<CellPosition> boxEnd = renderer.viewport().terminalCellOf({8, 44});
  // terminalCellOf gives no value for a cell out of view, so both must be checked before they are
  // read.
  ASSERT_TRUE(boxStart && boxEnd) << "the box row is in view";
  EXPECT_EQ(view.text(boxStart->row + 1, boxStart->col + 1), "B");
  EXPECT_EQ(view.text(boxEnd->row + 1, boxEnd->col + 1), "B");
  view.feed(renderer.releaseHeld());  // the program went idle
  EXPECT_FALSE(view.cursorVisible()) << "the cursor's cell is out of view, so the cursor hides";
  machine.video.savedAreas.clear();
  view.feed(renderer.render(machine, {12, 40}));
  // Showing the cursor is not held back as hiding is: the frame alone brings it back, without
  // releaseHeld.
  EXPECT_TRUE(view.cursorVisible()) << "the box closed: the view follows the cursor again";
}

TEST(Renderer, SmallerModeAfterALargerOneLeavesNoOldRows) {
  pc::Machine machine;
  machine.video.rows = 50;
  for (int row = 1; row <= 50; ++row) machine.video.at(row, 1).ch = 'r';
  Renderer renderer(ColorDepth::TrueColor);
  VtermView view(50, 80);
  view.feed(renderer.render(machine, {50, 80}));
  EXPECT_EQ(view.text(40, 1), "r");
  // Only the mode's row count changes and no cell is written, yet the terminal rows below 25 now
  // lie outside the screen and must be blanked.
  machine.video.rows = 25;
  view.feed(renderer.render(machine, {50, 80}));
  EXPECT_EQ(view.text(25, 1), "r");
  EXPECT_EQ(view.text(40, 1), " ");
}

}  // namespace
}  // namespace vorn::term
