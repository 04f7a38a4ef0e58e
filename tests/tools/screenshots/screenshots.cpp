// Makes the README's pictures from the real program's screen: runs vorn in a
// pseudo-terminal read through libvterm (the end-to-end tests' harness),
// draws each screen's cells in a console font and writes them as PNG files.
//   screenshots VORN_BINARY FONT.psf[.gz] OUTPUT_FOLDER

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/harness.h"
#include "png_writer.h"
#include "psf_font.h"

namespace vorn::screenshots {
namespace {

namespace fs = std::filesystem;
using e2e::keys::Alt;

// Used for both the pseudo-terminal and the picture, so that draw() asks for exactly the cells
// that exist.
constexpr int kRows = 25, kColumns = 80;
constexpr int kUnderlineRows = 2;  // an underline cursor's height in pixels

constexpr const char* kSampleText =
    "Vorn is a small full-screen text editor for Linux terminals.\r\n"
    "\r\n"
    "It shows the text in a framed window over a patterned background,\r\n"
    "with a title row and a status line. The window can be resized and\r\n"
    "moved with the mouse; the scroll bars have arrows and thumbs.\r\n"
    "\r\n"
    "Blocks are marked with Shift and the cursor keys or with the mouse,\r\n"
    "in stream or in column mode, and go into a paste buffer.\r\n"
    "\r\n"
    "  F1    help            F9   save\r\n"
    "  F3    another file    F10  save and exit\r\n"
    "  Alt+0 .. Alt+9        ten colour schemes\r\n"
    "\r\n"
    "Ctrl-Z takes the last change back, Ctrl-R makes it again.\r\n";

// Packs a colour as the 0xRRGGBB that Image holds, so each part must be within 0 to 255: 255, 128,
// 0 gives 0xFF8000.
uint32_t rgbOf(const e2e::Rgb& c) { return static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b; }

// The screen as the terminal shows it, one font cell per character.
Image draw(const e2e::TerminalSession& vorn, const PsfFont& font) {
  // A font of 8 by 16 pixels gives a picture of 640 by 400.
  Image image{kColumns * font.width(), kRows * font.height(), {}};
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  const e2e::CursorView cursor = vorn.cursor();
  // The terminal's rows and columns count from 1, the pixels from 0, hence the row - 1 and col - 1
  // below.
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      const e2e::CellView cell = vorn.cell(row, col);
      const uint32_t fg = rgbOf(cell.fg), bg = rgbOf(cell.bg);  // as shown, reverse video applied
      const bool cursorHere = cursor.visible && cursor.row == row && cursor.col == col;
      const char32_t c = FirstCodePoint(cell.text);
      for (int y = 0; y < font.height(); ++y) {
        // Shape 1 covers the whole cell; any other shape is drawn as an underline in the bottom
        // rows.
        const bool cursorRow = cursorHere && (cursor.shape == 1 || y >= font.height() - kUnderlineRows);
        for (int x = 0; x < font.width(); ++x) {
          // Under the cursor the two colours swap: the glyph's set pixels take the background and
          // the others the foreground, so the character stays readable inside a block cursor.
          const bool ink = font.pixel(c, x, y) != cursorRow;
          // With an 8 by 16 font, row 2, column 3, x = 1, y = 0 lands at 16 * 640 + 16 + 1 =
          // 10257.
          const size_t at = static_cast<size_t>((row - 1) * font.height() + y) * image.width +
                            static_cast<size_t>((col - 1) * font.width() + x);
          image.pixels[at] = ink ? fg : bg;
        }
      }
    }
  }
  return image;
}

// Takes one picture of the current screen. Both waits must come before draw(), which reads the
// cells as they stand at that moment, so keys typed just before would otherwise be missing from
// the picture.
bool shoot(e2e::TerminalSession& vorn, const PsfFont& font, const fs::path& file) {
  vorn.waitForInputRead();
  vorn.pump(300);
  std::string error;
  if (!WritePng(draw(vorn, font), file.string(), error)) {
    std::fprintf(stderr, "screenshots: %s\n", error.c_str());
    return false;
  }
  std::printf("%s\n", file.c_str());
  return true;
}

// Plays one fixed session from start to exit. Each picture builds on the state the keys before it
// left behind, so moving or dropping a step changes the later pictures as well.
int run(const std::string& program, const std::string& fontPath, const fs::path& output) {
  PsfFont font;
  std::string error;
  if (!font.load(fontPath, error)) {
    std::fprintf(stderr, "screenshots: %s\n", error.c_str());
    return 1;
  }
  fs::create_directories(output);
  // The process id keeps runs going on at the same time out of each other's folder.
  const fs::path work = fs::temp_directory_path() / ("vorn-screenshots-" + std::to_string(::getpid()));
  fs::create_directories(work);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the program opens it.
  std::ofstream(work / "NOTES.TXT", std::ios::binary) << kSampleText;

  e2e::LaunchOptions options;
  options.program = fs::absolute(program).string();  // the program starts in another folder
  options.args = {"NOTES.TXT"};
  options.cwd = work.string();
  options.rows = kRows;
  options.cols = kColumns;
  options.env = {{"COLORTERM", "truecolor"}};
  bool ok = true;
  {
    // The block ends the session before the work folder, which is the program's current folder, is
    // removed.
    e2e::TerminalSession vorn(options);
    // The sample text does not contain these words, so finding them means the program has drawn
    // its own screen, not just the file.
    if (!vorn.waitForText("Save/Exit")) {
      std::fprintf(stderr, "screenshots: vorn did not start:\n%s\n", vorn.screenText().c_str());
      ok = false;
    } else {
      // The text, in the scheme the program starts with.
      for (int i = 0; i < 6; ++i) vorn.type(e2e::keys::kDown);
      for (int i = 0; i < 10; ++i) vorn.type(e2e::keys::kRight);
      // After one failed picture the rest are skipped, but the keys are still typed, so the
      // program is still led to its exit.
      ok = ok && shoot(vorn, font, output / "text.png");
      // A stream block over three lines.
      for (int i = 0; i < 2; ++i) vorn.type(e2e::keys::kShiftDown);
      // Two steps down from the starting line make the three lines, and these steps move the
      // block's end eight columns on.
      for (int i = 0; i < 8; ++i) vorn.type(e2e::keys::kShiftRight);
      ok = ok && shoot(vorn, font, output / "block.png");
      vorn.type(e2e::keys::kLeft);  // any key but Escape ends the marking
      vorn.type(e2e::keys::kF1);
      ok = ok && shoot(vorn, font, output / "help.png");
      vorn.type(e2e::keys::kEscape);
      vorn.type(Alt('0'));
      ok = ok && shoot(vorn, font, output / "scheme-classic.png");
      // Follows straight on from the previous picture: only the scheme changes, the text and
      // cursor stay as they were.
      vorn.type(Alt('6'));
      ok = ok && shoot(vorn, font, output / "scheme-amber.png");
      // The answer is typed only after waiting for the question, so that the y does not go into
      // the text instead.
      vorn.type(e2e::keys::kEscape);
      vorn.waitForText("EXIT (Y/N)");
      vorn.type("y");
      vorn.waitForExit();
    }
  }
  // Reached on failure too, so no work folder is left behind; the finished pictures are in the
  // output folder.
  fs::remove_all(work);
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace vorn::screenshots

// Exits with 2 for wrong usage, 1 when the font, the start or a picture failed, and 0 when all the
// pictures were written.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: screenshots VORN_BINARY FONT.psf[.gz] OUTPUT_FOLDER\n");
    return 2;
  }
  return vorn::screenshots::run(argv[1], argv[2], argv[3]);
}
