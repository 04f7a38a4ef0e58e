/*
 * Finds cells in video memory for the screen services, giving null for positions off the screen.
 */
#include "console/screen_cells.h"

#include "console/console_state.h"

namespace vorn::console {

pc::VideoMemory& ScreenMemory() {
  VideoAdapter();
  return Machine().video;
}

pc::Cell* ScreenCell(int row, int col) {
  pc::VideoMemory& video = ScreenMemory();
  // Checked per axis, since column 81 of an 80-column row would otherwise reach the next row.
  if (row < 1 || row > video.rows || col < 1 || col > video.columns) return nullptr;
  return &video.at(row, col);
}

pc::Cell* ScreenCellAt(int offset) {
  pc::VideoMemory& video = ScreenMemory();
  if (offset < 0 || offset >= video.rows * video.columns) return nullptr;
  return &video.cells.write(static_cast<size_t>(offset));
}

}  // namespace vorn::console
