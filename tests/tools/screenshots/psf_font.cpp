/*
 * Reads a console font into one flat array of glyph bitmaps plus a map from code point to glyph
 * number. The loader tells the two PSF versions apart by their magic bytes, sets the cell size and
 * row layout from the header, and hands the rest of the file to the table reader for that version.
 * Drawing then goes from a character through glyphFor to a glyph number, and from there to a
 * single bit. A font must be loaded successfully before its pixels are asked for.
 */
#include "psf_font.h"

#include <zlib.h>

namespace vorn::screenshots {

namespace {

constexpr uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr uint8_t kPsf1Has512 = 0x01, kPsf1HasTable = 0x02, kPsf1HasSequences = 0x04;
constexpr uint16_t kPsf1Separator = 0xFFFF, kPsf1StartSequence = 0xFFFE;
constexpr uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HasTable = 0x01;
// Neither byte can occur in valid UTF-8, so both can stand between characters. PSF 1 stores 16-bit
// units instead and has its own pair of markers.
constexpr uint8_t kPsf2Separator = 0xFF, kPsf2StartSequence = 0xFE;
constexpr char32_t kReplacement = 0xFFFD;

uint32_t little32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened first, since shifting it as an int could run into the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// gzread reads a plain file as it is, so both forms come through here.
bool readAll(const std::string& path, std::vector<uint8_t>& bytes) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  uint8_t chunk[1 << 14];
  int got = 0;
  while ((got = gzread(in, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  gzclose(in);
  // gzread gives 0 at the end of the data and a negative number on an error, so only a complete
  // read succeeds.
  return got == 0;
}

// One UTF-8 character from bytes[at]; at moves past it.
char32_t nextUtf8(const std::vector<uint8_t>& b, size_t& at) {
  const uint8_t lead = b[at++];
  // The lead byte tells how many continuation bytes follow, each adding six bits. E2 96 88 starts
  // with 2 and grows to 0x96 and then 0x2588. Text that ends early ends the character too.
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
  while (more-- > 0 && at < b.size()) c = c << 6 | (b[at++] & 0x3F);
  return c;
}

}  // namespace

char32_t FirstCodePoint(const std::string& utf8) {
  if (utf8.empty()) return 0;
  const std::vector<uint8_t> bytes(utf8.begin(), utf8.end());
  size_t at = 0;
  return nextUtf8(bytes, at);
}

bool PsfFont::load(const std::string& path, std::string& error) {
  std::vector<uint8_t> b;
  if (!readAll(path, b)) {
    error = "cannot read " + path;
    return false;
  }
  if (b.size() >= 4 && b[0] == kPsf1Magic[0] && b[1] == kPsf1Magic[1]) {
    const uint8_t mode = b[2];
    const int glyphs = mode & kPsf1Has512 ? 512 : 256;
    width_ = 8;
    height_ = b[3];
    bytesPerRow_ = 1;
    bytesPerGlyph_ = height_;
    // The header is 4 bytes and each row one byte, so 256 glyphs of 16 rows end at 4 + 256 * 16 =
    // 4100, where the Unicode table begins.
    const size_t end = 4 + static_cast<size_t>(glyphs) * bytesPerGlyph_;
    if (b.size() < end) {
      error = path + " is cut short";
      return false;
    }
    glyphs_.assign(b.begin() + 4, b.begin() + static_cast<long>(end));
    if (mode & (kPsf1HasTable | kPsf1HasSequences)) readUnicodeTable1(b, end, glyphs);
    return true;
  }
  if (b.size() >= 32 && std::equal(std::begin(kPsf2Magic), std::end(kPsf2Magic), b.begin())) {
    const uint32_t headerSize = little32(b, 8), flags = little32(b, 12), glyphs = little32(b, 16);
    bytesPerGlyph_ = static_cast<int>(little32(b, 20));
    height_ = static_cast<int>(little32(b, 24));
    width_ = static_cast<int>(little32(b, 28));
    // Rows are padded to whole bytes: a 12-pixel row takes 2.
    bytesPerRow_ = (width_ + 7) / 8;
    const size_t end = headerSize + static_cast<size_t>(glyphs) * bytesPerGlyph_;
    // A glyph may take more bytes than its rows need, but not fewer, or pixel() would read into
    // the next glyph.
    if (b.size() < end || bytesPerGlyph_ < bytesPerRow_ * height_) {
      error = path + " is cut short";
      return false;
    }
    glyphs_.assign(b.begin() + headerSize, b.begin() + static_cast<long>(end));
    if (flags & kPsf2HasTable) readUnicodeTable2(b, end, static_cast<int>(glyphs));
    return true;
  }
  error = path + " is no PSF font";
  return false;
}

void PsfFont::readUnicodeTable1(const std::vector<uint8_t>& b, size_t at, int glyphs) {
  for (int glyph = 0; glyph < glyphs && at + 1 < b.size(); ++glyph) {
    bool inSequence = false;
    for (; at + 1 < b.size(); at += 2) {
      const uint16_t code = static_cast<uint16_t>(b[at] | b[at + 1] << 8);
      // The separator ends this glyph's entry; the step after the loop skips it, so the next glyph
      // starts on its own first unit.
      if (code == kPsf1Separator) break;
      if (code == kPsf1StartSequence) inSequence = true;
      // Sequences of combined characters come after the single ones and are skipped up to the
      // separator. emplace keeps the first glyph listed for a code point.
      if (!inSequence) byCodePoint_.emplace(code, glyph);
    }
    at += 2;
  }
}

void PsfFont::readUnicodeTable2(const std::vector<uint8_t>& b, size_t at, int glyphs) {
  for (int glyph = 0; glyph < glyphs && at < b.size(); ++glyph) {
    bool inSequence = false;
    // The separator is looked for only between characters, as nextUtf8 takes a whole character at
    // a time.
    while (at < b.size() && b[at] != kPsf2Separator) {
      if (b[at] == kPsf2StartSequence) {
        inSequence = true;
        ++at;
        continue;
      }
      const char32_t c = nextUtf8(b, at);
      if (!inSequence) byCodePoint_.emplace(c, glyph);
    }
    ++at;
  }
}

int PsfFont::glyphFor(char32_t codePoint) const {
  // Without a table the code point itself is the glyph number, as long as the font has that many
  // glyphs.
  if (byCodePoint_.empty())
    return codePoint < glyphs_.size() / bytesPerGlyph_ ? static_cast<int>(codePoint) : -1;
  auto found = byCodePoint_.find(codePoint);
  if (found == byCodePoint_.end()) found = byCodePoint_.find(kReplacement);
  return found == byCodePoint_.end() ? -1 : found->second;
}

bool PsfFont::pixel(char32_t codePoint, int x, int y) const {
  const int glyph = glyphFor(codePoint);
  if (glyph < 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  // The high bit is leftmost: in a 12-pixel row, x = 9 is in the second byte, shifted right by 6.
  const uint8_t row = glyphs_[static_cast<size_t>(glyph) * bytesPerGlyph_ + y * bytesPerRow_ + x / 8];
  return (row >> (7 - x % 8)) & 1;
}

}  // namespace vorn::screenshots
