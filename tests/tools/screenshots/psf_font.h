#pragma once
// A Linux console font (PSF 1 or 2, gzip-compressed or not) with its Unicode
// table: the bitmap of each character, for drawing a terminal's cells.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vorn::screenshots {

// The first character of a UTF-8 text (a terminal cell's), 0 for none.
char32_t FirstCodePoint(const std::string& utf8);

class PsfFont {
 public:
  // Reads the font; false, with `error` set, when it cannot be read or is no PSF.
  bool load(const std::string& path, std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  // Whether pixel (x, y) of the glyph for `codePoint` is set; a character the
  // font lacks shows as its replacement glyph, or blank.
  bool pixel(char32_t codePoint, int x, int y) const;

 private:
  int glyphFor(char32_t codePoint) const;
  void readUnicodeTable1(const std::vector<uint8_t>& bytes, size_t at, int glyphs);
  void readUnicodeTable2(const std::vector<uint8_t>& bytes, size_t at, int glyphs);

  int width_ = 0, height_ = 0;
  int bytesPerRow_ = 0, bytesPerGlyph_ = 0;
  std::vector<uint8_t> glyphs_;          // bitmaps, row by row, high bit leftmost
  std::map<char32_t, int> byCodePoint_;  // from the Unicode table
};

}  // namespace vorn::screenshots
