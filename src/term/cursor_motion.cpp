#include "term/cursor_motion.h"

#include <vector>

namespace vorn::term {

namespace {

constexpr int kMaxRepeats = 4;  // LF and BS repeated rather than counted up to this

std::string Csi(int n, char final) { return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final; }

const std::string& Shorter(const std::string& a, const std::string& b) { return b.size() < a.size() ? b : a; }

// Up or down within the same column, or nothing when a region edge is in the way.
bool Vertical(int from, int to, ScrollRegion region, std::string& out) {
  if (to > from) {
    if (from <= region.bottom && to > region.bottom) return false;
    out = to - from <= kMaxRepeats ? std::string(static_cast<size_t>(to - from), '\n') : Csi(to - from, 'B');
  } else if (to < from) {
    if (from >= region.top && to < region.top) return false;
    out = Csi(from - to, 'A');
  }
  return true;
}

// Which side of the margins a column is on: -1 left of them, 0 within, 1 right.
int Side(int col, ScrollRegion region) {
  if (col < region.left) return -1;
  return col > region.right ? 1 : 0;
}

// A carriage return goes to the first column everywhere only where the left
// margin is there too.
std::string Horizontal(int from, int to, ScrollRegion region) {
  if (to == from) return {};
  const bool carriageReturn = region.left == 0;
  if (to == 0 && carriageReturn) return "\r";
  std::string best = Csi(to + 1, 'G');
  if (carriageReturn && Side(to, region) == 0) best = Shorter(best, "\r" + Csi(to, 'C'));
  if (from < 0 || Side(from, region) != Side(to, region)) return best;
  if (to > from) best = Shorter(best, Csi(to - from, 'C'));
  if (to < from) {
    best = Shorter(best, Csi(from - to, 'D'));
    if (from - to <= kMaxRepeats) best = Shorter(best, std::string(static_cast<size_t>(from - to), '\b'));
  }
  return best;
}

}  // namespace

std::string CursorMotion(CursorSpot from, int row, int col, ScrollRegion region) {
  if (from.row == row && from.col == col) return {};
  std::string best = "\x1b[";
  if (row > 0 || col > 0) best += std::to_string(row + 1);
  if (col > 0) best += ";" + std::to_string(col + 1);
  best += 'H';
  if (from.row < 0) return best;
  // Where the column is not known, a carriage return makes it known first,
  // where it goes to the first column.
  std::string start;
  int fromCol = from.col;
  if (fromCol < 0 && region.left == 0) {
    start = "\r";
    fromCol = 0;
  }
  // Up or down, or VPA to the row (which no region edge stops): whichever is shorter.
  std::vector<std::string> verticals;
  if (std::string relative; Vertical(from.row, row, region, relative)) verticals.push_back(relative);
  if (row != from.row) verticals.push_back(Csi(row + 1, 'd'));
  for (const std::string& vertical : verticals) {
    // CHA needs no carriage return.
    if (from.col < 0) best = Shorter(best, vertical + Csi(col + 1, 'G'));
    if (fromCol >= 0) best = Shorter(best, start + vertical + Horizontal(fromCol, col, region));
  }
  return best;
}

}  // namespace vorn::term
