// The Linux console and terminals in a locale without UTF-8: what the program
// sends them, checked byte by byte, and how a terminal model shows it.

#include "term/terminal_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "output_allow_list.h"
#include "pc/machine.h"
#include "support/vterm_view.h"
#include "term/glyph_output.h"
#include "term/renderer.h"

namespace vorn::term {
namespace {

constexpr TerminalSize kSize{25, 80};
// The first flag is linuxConsole, the second utf8, so the four constants cover each pairing of the
// two.
constexpr TerminalKind kXterm{false, true}, kSevenBit{false, false}, kConsole{true, true},
    kSevenBitConsole{true, false};

// Makes the predicate that RefusedPieces puts its pieces to. The flag is captured by value because
// the lambda outlives this call.
auto ConsoleTakes(bool utf8) {
  return [utf8](const std::string& piece) { return LinuxConsoleKnows(piece, utf8); };
}

TEST(TerminalKind, FromTermAndLocale) {
  struct Case {
    const char* term;
    bool utf8Locale;
    TerminalKind kind;
  };
  // A name that starts with "linux" gives the console even with a suffix. A null name, as when
  // TERM is not set, and "screen" are treated like xterm, and the locale alone decides the utf8
  // flag.
  const Case cases[] = {
      {"xterm-256color", true, kXterm},           {"xterm", false, kSevenBit}, {"linux", true, kConsole},
      {"linux-16color", false, kSevenBitConsole}, {nullptr, true, kXterm},     {"screen", true, kXterm},
  };
  // The message tests the name first, since a null char pointer must not be streamed as a string.
  for (const Case& c : cases)
    EXPECT_EQ(DetectTerminalKind(c.term, c.utf8Locale), c.kind) << (c.term ? c.term : "no TERM");
}

TEST(TerminalKind, ModesUseOnlyWhatTheTerminalKnows) {
  for (const TerminalKind& kind : {kConsole, kSevenBitConsole}) {
    const TerminalModes modes = ModesFor(kind);
    // An empty result means that the console knows every piece of the string.
    for (const std::string& part : {modes.start, modes.queries, modes.end})
      EXPECT_EQ(RefusedPieces(part, ConsoleTakes(kind.utf8)), "") << "console, utf8 " << kind.utf8;
    EXPECT_NE(modes.end.find("\x1b[?0c"), std::string::npos) << "the console's own cursor back";
  }
  for (const TerminalKind& kind : {kSevenBit, kSevenBitConsole}) {
    const TerminalModes modes = ModesFor(kind);
    EXPECT_NE(modes.start.find("\x1b)0"), std::string::npos) << "G1 holds the line-drawing set";
    // Position 0 matters: if the program stops while G1 is in use, whatever follows would come out
    // as line drawing until the shift back.
    EXPECT_EQ(modes.end.find('\x0f'), 0u) << "the end shifts back to G0 first";
  }
  const TerminalModes xterm = ModesFor(kXterm);
  EXPECT_NE(xterm.start.find("\x1b[?1049h"), std::string::npos);
  // With UTF-8 the lines are sent as characters of their own, so G1 is left alone.
  EXPECT_EQ(xterm.start.find("\x1b)0"), std::string::npos);
  // The flag asks for a block when true and an underline when false. Xterm takes the shape as 1 or
  // 3 before " q", the console as 6 or 2 after "?".
  EXPECT_EQ(CursorShapeSequence(kXterm, true), "\x1b[1 q");
  EXPECT_EQ(CursorShapeSequence(kXterm, false), "\x1b[3 q");
  EXPECT_EQ(CursorShapeSequence(kConsole, true), "\x1b[?6c");
  EXPECT_EQ(CursorShapeSequence(kConsole, false), "\x1b[?2c");
}

TEST(NarrowGlyphs, EveryCodeHasASevenBitStandIn) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    const NarrowGlyph g = NarrowGlyphOf(static_cast<uint8_t>(code));
    EXPECT_TRUE(g.ch >= 0x20 && g.ch < 0x7F) << "code " << code;
    // The DEC set replaces 5Fh-7Eh only.
    if (g.lineDrawing) {
      EXPECT_TRUE(g.ch >= 0x5F && g.ch <= 0x7E) << "code " << code;
    }
    // Printable ASCII must stand for itself in the plain set: 71h gives 'q' with the flag false,
    // while C4h gives the same byte with the flag true and shows a line.
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(g, (NarrowGlyph{static_cast<char>(code), false})) << "code " << code;
    }
  }
  struct Case {
    uint8_t code;
    NarrowGlyph glyph;
  };
  const Case cases[] = {
      {0xC4, {'q', true}},  {0xB3, {'x', true}},  {0xDA, {'l', true}},  {0xBF, {'k', true}},
      {0xC0, {'m', true}},  {0xD9, {'j', true}},  {0xC5, {'n', true}},  {0xC2, {'w', true}},
      {0xCD, {'q', true}},  {0xBA, {'x', true}},  {0xC9, {'l', true}},  {0xBC, {'j', true}},
      {0xB1, {'a', true}},  {0xB0, {'a', true}},  {0x04, {'`', true}},  {0xFA, {'~', true}},
      {0xF8, {'f', true}},  {0xFE, {'#', false}}, {0x82, {'e', false}}, {0x18, {'^', false}},
      {0x00, {' ', false}}, {0xFF, {' ', false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NarrowGlyphOf(c.code), c.glyph) << "code " << static_cast<int>(c.code);
}

// The glyphs a terminal shows for the DEC set's letters.
std::string DecGlyph(char ch) {
  switch (ch) {
    case 'q':
      return "\u2500";
    case 'x':
      return "\u2502";
    case 'l':
      return "\u250C";
    case 'k':
      return "\u2510";
    case 'm':
      return "\u2514";
    case 'j':
      return "\u2518";
    case 't':
      return "\u251C";
    case 'u':
      return "\u2524";
    case 'v':
      return "\u2534";
    case 'w':
      return "\u252C";
    case 'n':
      return "\u253C";
    case 'a':
      return "\u2592";
    case '`':
      return "\u25C6";
    case '~':
      return "\u00B7";
    case 'f':
      return "\u00B0";
    case 'g':
      return "\u00B1";
    case 'y':  // libvterm shows these two as the slanted signs
      return "\u2A7D";
    case 'z':
      return "\u2A7E";
    case '{':
      return "\u03C0";
    case '}':
      return "\u00A3";
    default:
      return "?";
  }
}

TEST(Renderer, SevenBitTerminalShowsLinesFromTheDecSetAndAsciiElse) {
  for (const TerminalKind& kind : {kSevenBit, kSevenBitConsole}) {
    pc::Machine machine;
    // At 80 columns the 256 codes fill rows 1 to 3 and 16 cells of row 4, which leaves row 5 free
    // for the second frame.
    for (int code = 0; code < 256; ++code)
      machine.video.cells.write(static_cast<size_t>(code)) = {static_cast<uint8_t>(code), 0x07};
    Renderer renderer(kind.linuxConsole ? ColorDepth::LinuxConsole : ColorDepth::Ansi16, true, kind);
    VtermView view(kSize.rows, kSize.cols);
    std::string out = ModesFor(kind).start + renderer.render(machine, kSize);
    // A second frame with a few changes starts in whatever set the first one left.
    machine.video.at(5, 1) = {0xC4, 0x07};
    // The letter sits between two lines because C4h and 'q' are both sent as the byte 'q': only
    // the shifts between G0 and G1 tell them apart.
    machine.video.at(5, 2) = {'q', 0x07};
    machine.video.at(5, 3) = {0xB3, 0x07};
    out += renderer.render(machine, kSize);
    // The view gets the start sequence and both frames as one stream, in that order, since G1 must
    // hold the line-drawing set before the first shift to it.
    view.feed(out);
    EXPECT_EQ(RefusedPieces(out, SevenBitTerminalTakes), "");
    if (kind.linuxConsole) {
      EXPECT_EQ(RefusedPieces(out, ConsoleTakes(false)), "");
    }
    for (int code = 0; code < 256; ++code) {
      // The view counts from 1: code 81 is at row 81 / 80 + 1 = 2, column 81 % 80 + 1 = 2.
      const int row = code / pc::kScreenColumns + 1, col = code % pc::kScreenColumns + 1;
      const NarrowGlyph g = NarrowGlyphOf(static_cast<uint8_t>(code));
      EXPECT_EQ(view.text(row, col), g.lineDrawing ? DecGlyph(g.ch) : std::string(1, g.ch))
          << "code " << code;
    }
    EXPECT_EQ(view.text(5, 1), "\u2500");
    EXPECT_EQ(view.text(5, 2), "q") << "a letter after a line is a letter";
    EXPECT_EQ(view.text(5, 3), "\u2502");
    // A repaint starts on G0 whatever the terminal was left on.
    renderer.invalidate();
    // Byte 0Eh shifts the view to G1 without the renderer knowing. 'Q' lies below 5Fh and looks
    // the same in both sets, so it is the 'q' at row 5 that would turn into a line if the repaint
    // did not shift back.
    view.feed("\x0e");
    view.feed(renderer.render(machine, kSize));
    EXPECT_EQ(view.text(2, 2), "Q") << "code 81 after a repaint";
    EXPECT_EQ(view.text(5, 2), "q");
  }
}

TEST(Renderer, LinuxConsoleColoursThroughItsSixteenWithBrightBackgroundsByTheBlinkBit) {
  // PC order black, blue, green, cyan, red, magenta, brown, light grey, then bright.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  pc::Machine machine;
  // With blink off, the top bit of an attribute selects a bright background instead of blinking
  // text.
  machine.adapter.blink = false;
  for (int attr = 0; attr < 256; ++attr)
    machine.video.cells.write(static_cast<size_t>(attr)) = {'X', static_cast<uint8_t>(attr)};
  machine.cursor = {10, 10, 6, 7};
  Renderer renderer(ColorDepth::LinuxConsole, true, kConsole);
  VtermView view(kSize.rows, kSize.cols);
  std::string out = renderer.render(machine, kSize);
  machine.cursor = {10, 10, 0, 7};
  out += renderer.render(machine, kSize);
  view.feed(out);
  EXPECT_EQ(RefusedPieces(out, ConsoleTakes(true)), "");
  EXPECT_NE(out.find("\x1b[?2c"), std::string::npos) << "underline cursor";
  EXPECT_NE(out.find("\x1b[?6c"), std::string::npos) << "block cursor";
  for (int attr = 0; attr < 256; ++attr) {
    const int row = attr / pc::kScreenColumns + 1, col = attr % pc::kScreenColumns + 1;
    const VTermScreenCell raw = view.raw(row, col);
    // PC colours keep blue in bit 0 and red in bit 2, ANSI the reverse, so the table swaps those
    // bits. Attribute CFh has foreground ansi[15] = 15 and background ansi[12] = 9, seen as index
    // 9 % 8 = 1 with the blink bit set.
    const int fg = ansi[attr & 0x0F], bg = ansi[attr >> 4];
    // The colour is a union, so its index may be read only once the type is known to be indexed;
    // the assertion stops the test before that otherwise.
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&raw.fg) && VTERM_COLOR_IS_INDEXED(&raw.bg)) << "attr " << attr;
    EXPECT_EQ(raw.fg.indexed.idx, fg) << "attr " << attr;
    EXPECT_EQ(raw.bg.indexed.idx, bg % 8) << "attr " << attr;
    EXPECT_EQ(raw.attrs.blink != 0, bg >= 8) << "attr " << attr << ": a bright background sets the blink bit";
  }
}

}  // namespace
}  // namespace vorn::term
