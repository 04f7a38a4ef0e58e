#pragma once
// Writes an RGB image as a PNG file: indexed colour when it has at most 256
// colours (as a text screen has), else 24-bit; compressed with zlib.

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::screenshots {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
};

// False, with `error` set, when the file cannot be written.
bool WritePng(const Image& image, const std::string& path, std::string& error);

}  // namespace vorn::screenshots
