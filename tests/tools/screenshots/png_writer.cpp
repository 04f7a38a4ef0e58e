/*
 * Turns an image into PNG bytes in memory and then writes them to disk in one go. A first pass
 * over the pixels decides between palette and 24-bit colour, and that choice also settles the row
 * layout, the colour type in the header and whether a PLTE chunk is written. The rows are packed
 * into a single zlib stream, and putChunk wraps each part with its length and checksum.
 */
#include "png_writer.h"

#include <zlib.h>

#include <cstdio>
#include <map>

namespace vorn::screenshots {

namespace {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kColourIndexed = 3, kColourRgb = 2;
constexpr size_t kMostPaletteEntries = 256;
constexpr uint8_t kFilterNone = 0;

// PNG numbers are big-endian, so the high byte goes first: 640 becomes 00 00 02 80.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk: its length, type, data and the CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  // Kept as an offset, not a pointer, because the inserts below may move the buffer. It lies past
  // the length, which the CRC must not cover.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
}

}  // namespace

bool WritePng(const Image& image, const std::string& path, std::string& error) {
  std::map<uint32_t, uint8_t> palette;
  for (uint32_t p : image.pixels) {
    // Stops at 257 colours: that already rules out a palette, and the rest of the pixels cannot
    // change it.
    if (palette.size() > kMostPaletteEntries) break;
    palette.emplace(p, 0);
  }
  const bool indexed = palette.size() <= kMostPaletteEntries;
  std::vector<uint8_t> plte;
  if (indexed) {
    uint8_t next = 0;
    // The map is sorted, so indices follow colour order and match the PLTE entries appended in the
    // same loop. With 0xFF0000 and 0x0000FF, blue gets 0 and red 1.
    for (auto& [colour, index] : palette) {
      index = next++;
      plte.insert(plte.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                               static_cast<uint8_t>(colour)});
    }
  }
  // Each row: a filter byte, then one index or three bytes a pixel.
  std::vector<uint8_t> raw;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(kFilterNone);
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
      if (indexed) {
        raw.push_back(palette.at(p));
      } else {
        raw.insert(raw.end(),
                   {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)});
      }
    }
  }
  // Goes in as the buffer's capacity and comes back as the packed length, hence the resize below.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) !=
      Z_OK) {
    error = "compression failed";
    return false;
  }
  packed.resize(packedSize);

  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(image.width));
  put32(header, static_cast<uint32_t>(image.height));
  // Bit depth 8, the colour type, then the standard compression and filter methods and no
  // interlacing.
  header.insert(header.end(), {8, indexed ? kColourIndexed : kColourRgb, 0, 0, 0});
  std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
  // PNG fixes this order: IHDR first, PLTE before IDAT, IEND last.
  putChunk(out, "IHDR", header);
  if (indexed) putChunk(out, "PLTE", plte);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});

  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // Buffered bytes may reach the disk only on closing, so a failed fclose counts as a failed
  // write.
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) error = "cannot write " + path;
  return written;
}

}  // namespace vorn::screenshots
