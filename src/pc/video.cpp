/*
 * Reads a stretch of one screen row back as a string, without attributes.
 */
#include "pc/video.h"

namespace vorn::pc {

std::string VideoMemory::text(int row, int first, int last) const {
  std::string out;
  for (int col = first; col <= last; ++col) out += static_cast<char>(at(row, col).ch);
  return out;
}

}  // namespace vorn::pc
