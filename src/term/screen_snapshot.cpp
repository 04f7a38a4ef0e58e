/*
 * Gathers the visible state into a fresh Settings, compares it and the cells with the copy kept
 * from the last call, and replaces that copy only when something differs.
 */
#include "term/screen_snapshot.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vorn::term {

bool ScreenSnapshot::retake(const pc::Machine& machine) {
  const pc::VideoMemory& video = machine.video;
  const pc::MouseDriver& mouse = machine.mouse;
  Settings now;
  // Clamped before the cell count is derived, so at least one cell is compared and out-of-range
  // sizes count as the nearest limit.
  now.rows = std::clamp(video.rows, 1, pc::kMaxVideoRows);
  now.columns = std::clamp(video.columns, 1, pc::kMaxVideoColumns);
  now.blink = machine.adapter.blink;
  now.palette = machine.adapter.palette;
  now.cursorRow = machine.cursor.row;
  now.cursorCol = machine.cursor.col;
  now.cursorStart = machine.cursor.startLine;
  now.cursorEnd = machine.cursor.endLine;
  now.pointerInstalled = mouse.installed;
  now.pointerVisibility = mouse.visibility;
  now.pointerX = mouse.x;
  now.pointerY = mouse.y;
  now.screenMask = mouse.screenMask;
  now.cursorMask = mouse.cursorMask;
  // 25 rows of 80 columns give 2000 cells; changes past those go unnoticed. The size test precedes
  // memcmp, which therefore never reads beyond cells_.
  const auto shown = static_cast<size_t>(now.rows) * static_cast<size_t>(now.columns);
  // The cells are compared as the bytes they are.
  const bool same = taken_ && now == settings_ && cells_.size() == shown && video.savedAreas == savedAreas_ &&
                    std::memcmp(video.cells.data(), cells_.data(), shown * sizeof(pc::Cell)) == 0;
  if (same) return false;
  taken_ = true;
  settings_ = now;
  cells_.assign(video.cells.begin(), video.cells.begin() + static_cast<std::ptrdiff_t>(shown));
  savedAreas_ = video.savedAreas;
  return true;
}

}  // namespace vorn::term
