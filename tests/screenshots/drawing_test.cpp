// The screenshot tool's font reading and PNG writing: what the pictures are
// made of, checked against files built by hand.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/screenshots/png_writer.h"
#include "tools/screenshots/psf_font.h"

namespace vorn::screenshots {
namespace {

namespace fs = std::filesystem;

// Builds font files byte by byte, loads them through PsfFont and compares single pixels with the
// pattern the bytes were made from. The PNG half goes the other way: WritePng writes an image, and
// Read takes the file apart into colour type, palette and unpacked rows for comparison with
// literal bytes. Both halves pass their data through files in the temporary directory, whose names
// carry the process id so that test processes running at once do not share them.
fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("vorn-drawing-" + std::to_string(::getpid()) + "-" + name);
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the file is
// complete before a load. Opening truncates, so a second write to a path replaces the first.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Glyph g of a test font: row y has only pixel (g + y) % 8 set.
uint8_t TestRow(int glyph, int y) { return static_cast<uint8_t>(0x80 >> ((glyph + y) % 8)); }

// A PSF 1 font of 256 glyphs, 4 rows high; glyph 1 is "A" and "Ä", glyph 2 is
// U+FFFD and, after a sequence marker, a sequence that names no character of its own.
std::vector<uint8_t> Psf1Font() {
  std::vector<uint8_t> b = {0x36, 0x04, 0x02, 4};
  for (int g = 0; g < 256; ++g)
    for (int y = 0; y < 4; ++y) b.push_back(TestRow(g, y));
  auto put16 = [&](uint16_t v) {
    // Low byte first, as PSF stores its numbers: 0xFFFD becomes FD FF.
    b.insert(b.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
  };
  for (int g = 0; g < 256; ++g) {
    if (g == 1) {
      put16('A');
      put16(0xC4);
    }
    if (g == 2) {
      put16(0xFFFD);
      put16(0xFFFE);
      put16('B');
      put16(0x0301);
    }
    // The table is positional, so a glyph without characters still needs its terminator; leaving
    // one out would shift the entries of the glyphs after it.
    put16(0xFFFF);
  }
  return b;
}

// A PSF 2 font of 3 glyphs, 10 pixels wide (two bytes a row) and 2 rows high,
// with a UTF-8 table: glyph 1 is "é", glyph 2 is "─".
std::vector<uint8_t> Psf2Font() {
  std::vector<uint8_t> b = {0x72, 0xB5, 0x4A, 0x86};
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // After the magic: version, header size, flags (1 announces the Unicode table), glyph count,
  // bytes per glyph, height, width. Bytes per glyph must agree with the size: 10 pixels take 2
  // bytes, times 2 rows is 4.
  put32(0), put32(32), put32(1), put32(3), put32(4), put32(2), put32(10);
  // Row 0 is blank but for glyph 1, whose 0x40 in the second byte is pixel 9. Row 1 has pixel 0
  // set in all three glyphs, so a blank there cannot come from any of them.
  for (int g = 0; g < 3; ++g) b.insert(b.end(), {0x00, static_cast<uint8_t>(g == 1 ? 0x40 : 0), 0x80, 0x00});
  b.push_back(0xFF);
  b.insert(b.end(), {0xC3, 0xA9, 0xFF});
  b.insert(b.end(), {0xE2, 0x94, 0x80, 0xFF});
  return b;
}

TEST(ScreenshotFont, GlyphsAreFoundThroughTheUnicodeTable) {
  const fs::path path1 = TempFile("font1.psf"), path2 = TempFile("font2.psf");
  WriteBytes(path1, Psf1Font());
  WriteBytes(path2, Psf2Font());
  PsfFont font1, font2;
  std::string error;
  ASSERT_TRUE(font1.load(path1.string(), error)) << error;
  ASSERT_TRUE(font2.load(path2.string(), error)) << error;
  EXPECT_EQ(font1.width(), 8);
  EXPECT_EQ(font1.height(), 4);
  struct Case {
    const char* name;
    char32_t c;
    int glyph;
  };
  const Case cases[] = {
      {"a character of the table", 'A', 1},
      {"a second character of the same glyph", 0xC4, 1},
      {"a character the font lacks shows as U+FFFD", 'Z', 2},
      {"a character only in a sequence is lacking too", 'B', 2},
  };
  // The leftmost pixel is the high bit: for 'A', glyph 1, row 2 is 0x80 >> 3, so only x = 3 may be
  // set.
  for (const Case& c : cases)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(font1.pixel(c.c, x, y), x == (c.glyph + y) % 8) << c.name << " at " << x << "," << y;

  EXPECT_EQ(font2.width(), 10);
  EXPECT_EQ(font2.height(), 2);
  EXPECT_TRUE(font2.pixel(U'é', 9, 0)) << "the second byte of a row holds pixels 8 and 9";
  EXPECT_FALSE(font2.pixel(U'─', 9, 0));
  EXPECT_TRUE(font2.pixel(U'─', 0, 1));
  EXPECT_FALSE(font2.pixel(U'x', 0, 1)) << "no replacement glyph: blank";
  fs::remove(path1);
  fs::remove(path2);
}

TEST(ScreenshotFont, WhatIsNoFontIsRefused) {
  const fs::path path = TempFile("nofont");
  WriteBytes(path, {'h', 'e', 'l', 'l', 'o'});
  PsfFont font;
  std::string error;
  EXPECT_FALSE(font.load(path.string(), error));
  EXPECT_NE(error.find("no PSF font"), std::string::npos) << error;
  std::vector<uint8_t> cut = Psf1Font();
  // The header stays whole, but 256 glyphs of 4 bytes need 1024 bytes after it, so the bitmaps end
  // early.
  cut.resize(100);
  WriteBytes(path, cut);
  EXPECT_FALSE(font.load(path.string(), error));
  EXPECT_NE(error.find("cut short"), std::string::npos) << error;
  EXPECT_FALSE(font.load(TempFile("missing").string(), error));
  fs::remove(path);
}

uint32_t Big32(const std::string& b, size_t at) {
  // Each char goes through uint8_t first, since a signed char of 0x80 or more would spread its
  // sign over the higher bytes.
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 | static_cast<uint8_t>(b[at + 1]) << 16 |
         static_cast<uint8_t>(b[at + 2]) << 8 | static_cast<uint8_t>(b[at + 3]);
}

// A PNG file read back: chunk CRCs checked, the image data inflated.
struct ReadPng {
  uint8_t colourType = 0;
  std::string palette;
  std::string rows;
  bool crcsRight = true;
};

ReadPng Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string b(std::istreambuf_iterator<char>(in), {});
  ReadPng png;
  std::string packed;
  // Chunks start after the 8-byte signature; each adds 12 bytes to its data, for length, type and
  // CRC.
  for (size_t at = 8; at + 12 <= b.size();) {
    const uint32_t length = Big32(b, at);
    const std::string type = b.substr(at + 4, 4), data = b.substr(at + 8, length);
    // The CRC covers the type and the data but not the length field, hence length + 4.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(b.data() + at + 4), length + 4);
    if (crc != Big32(b, at + 8 + length)) png.crcsRight = false;
    if (type == "IHDR") png.colourType = static_cast<uint8_t>(data[9]);
    if (type == "PLTE") png.palette = data;
    // The IDAT chunks together carry one zlib stream, so they are joined before inflating.
    if (type == "IDAT") packed += data;
    at += 12 + length;
  }
  png.rows.resize(1 << 16);
  // Passed in as the room available, and set by uncompress to the bytes produced.
  uLongf size = png.rows.size();
  uncompress(reinterpret_cast<Bytef*>(png.rows.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
             packed.size());
  png.rows.resize(size);
  return png;
}

TEST(ScreenshotPng, FewColoursAreIndexedManyAreRgb) {
  const fs::path path = TempFile("image.png");
  std::string error;
  const Image few{2, 2, {0xFF0000, 0x00FF00, 0x00FF00, 0xFF0000}};
  ASSERT_TRUE(WritePng(few, path.string(), error)) << error;
  ReadPng png = Read(path);
  EXPECT_TRUE(png.crcsRight);
  EXPECT_EQ(png.colourType, 3);
  EXPECT_EQ(png.palette, std::string("\x00\xFF\x00\xFF\x00\x00", 6)) << "the colours in order";
  // The palette is in ascending order, so green is 0 and red is 1: the rows are 1 0 and 0 1. The
  // explicit length keeps the zero bytes in the string.
  EXPECT_EQ(png.rows, std::string("\x00\x01\x00\x00\x00\x01", 6)) << "a filter byte, then an index a pixel";

  Image many{300, 1, {}};
  // 300 different colours are more than the 256 a PNG palette can hold.
  for (uint32_t i = 0; i < 300; ++i) many.pixels.push_back(i);
  ASSERT_TRUE(WritePng(many, path.string(), error)) << error;
  png = Read(path);
  EXPECT_TRUE(png.crcsRight);
  EXPECT_EQ(png.colourType, 2);
  ASSERT_EQ(png.rows.size(), 1u + 3 * 300);
  EXPECT_EQ(png.rows.substr(1 + 3 * 299, 3), std::string("\x00\x01\x2B", 3)) << "299 as RGB";
  fs::remove(path);

  EXPECT_FALSE(WritePng(few, "/nonexistent/image.png", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace vorn::screenshots
