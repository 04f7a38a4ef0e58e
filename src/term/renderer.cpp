#include "term/renderer.h"

#include <algorithm>

namespace vorn::term {

namespace {

constexpr uint32_t kUnknownCell = 0xFFFFFFFF;
constexpr int kMaxRewriteGap = 4;  // unchanged cells rewritten rather than jumped over
constexpr int kMinEraseRun = 8;    // blanks erased in one sequence rather than written
constexpr int kBlockMinLines = 3;  // a cursor of this many scan lines shows as a block
constexpr uint8_t kCursorLineMask = 0x1F;

const char kClearScreen[] = "\x1b[0m\x1b[H\x1b[2J";

uint8_t Foreground(uint8_t attr) { return attr & 0x0F; }

}  // namespace

void Renderer::rebuildStyles(const pc::VideoAdapter& adapter) {
  const bool monochrome = depth_ == ColorDepth::Monochrome;
  for (int attr = 0; attr < 256; ++attr) {
    Style& s = styles_[attr];
    s = Style{};
    const auto a = static_cast<uint8_t>(attr);
    const uint8_t background = adapter.blink ? (a >> 4) & 0x07 : a >> 4;
    s.blink = adapter.blink && (a & 0x80) != 0;
    if (monochrome) {
      s.bold = (a & 0x08) != 0;
      s.underline = (a & 0x07) == 1 && background == 0;
      s.reverse = (background & 0x07) == 7 && (a & 0x07) == 0;
    } else {
      s.fg = ColorParameters(EgaToRgb(adapter.palette[Foreground(a)]), depth_, false);
      const Rgb backgroundColor = EgaToRgb(adapter.palette[background]);
      s.bg = ColorParameters(backgroundColor, depth_, true);
      s.blink = s.blink || BackgroundNeedsBlink(backgroundColor, depth_);
    }
  }
}

void Renderer::moveTo(std::string& out, int row, int col) {
  if (row == row_ && col == col_) return;
  if (row == row_ && col_ >= 0 && col > col_) {
    out += "\x1b[" + std::to_string(col - col_) + "C";
  } else if (col == 0) {
    out += "\x1b[" + std::to_string(row + 1) + "H";
  } else {
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  }
  row_ = row;
  col_ = col;
}

// Sends only what differs from the terminal's state: flags switched off one
// by one, colours only when they change.
void Renderer::switchStyle(std::string& out, const Style& style) {
  if (styleKnown_ && style == style_) return;
  std::string params;
  auto add = [&](const std::string& p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  if (!styleKnown_) {
    add("0");
    style_ = Style{};
  }
  auto flag = [&](bool want, bool have, const char* on, const char* off) {
    if (want != have) add(want ? on : off);
  };
  flag(style.bold, style_.bold, "1", "22");
  flag(style.underline, style_.underline, "4", "24");
  flag(style.blink, style_.blink, "5", "25");
  flag(style.reverse, style_.reverse, "7", "27");
  if (style.fg != style_.fg) add(style.fg.empty() ? "39" : style.fg);
  if (style.bg != style_.bg) add(style.bg.empty() ? "49" : style.bg);
  out += "\x1b[" + params + "m";
  style_ = style;
  styleKnown_ = true;
}

bool Renderer::pointerShown(const pc::MouseDriver& mouse) const {
  return pointerPlaced_ && mouse.installed && mouse.visible();
}

uint16_t Renderer::shownValue(const pc::Machine& machine, int screenRow, int screenCol) const {
  const pc::Cell& cell = machine.video.cells[screenRow * pc::kScreenColumns + screenCol];
  auto value = static_cast<uint16_t>(cell.ch | cell.attr << 8);
  const pc::MouseDriver& mouse = machine.mouse;
  if (pointerShown(mouse) && mouse.y / pc::kCellPixels == screenRow &&
      mouse.x / pc::kCellPixels == screenCol) {
    value = static_cast<uint16_t>((value & mouse.screenMask) ^ mouse.cursorMask);
  }
  return value;
}

// The length of the run of identical blanks starting at a cell when it is long
// enough to be erased rather than written (0 otherwise). Underline and reverse
// show on blanks, and erasing would lose them.
int Renderer::blankRun(const pc::Machine& machine, int row, int col, uint16_t want) const {
  const int screenRow = viewport_.screenRow(row), colOffset = viewport_.colOffsetOf(row);
  const uint8_t ch = want & 0xFF;
  const Style& style = styles_[want >> 8];
  if (!eraseFillsBackground_ || (ch != ' ' && ch != 0) || style.underline || style.reverse) return 0;
  int run = 1;
  while (col + run < viewport_.cols && shownValue(machine, screenRow, col + run + colOffset) == want) ++run;
  return run >= kMinEraseRun ? run : 0;
}

void Renderer::repaint(std::string& out, const pc::Machine& machine) {
  const TerminalSize size = source_.size;
  shown_.assign(static_cast<size_t>(size.rows) * size.cols, kUnknownCell);
  out += kClearScreen;
  glyphs_.reset(out);
  row_ = 0;
  col_ = 0;
  style_ = Style{};
  styleKnown_ = true;
  cursorShown_ = -1;
  cursorShape_ = -1;
  rebuildStyles(machine.adapter);
}

// Rows that show other screen cells than before hold what the terminal must redraw.
void Renderer::forgetMovedRows(const Viewport& before) {
  const int cols = source_.size.cols;
  for (int row = 0; row < viewport_.rows; ++row) {
    if (row < before.rows && viewport_.screenRow(row) == before.screenRow(row) &&
        viewport_.colOffsetOf(row) == before.colOffsetOf(row))
      continue;
    std::fill_n(shown_.begin() + static_cast<ptrdiff_t>(row) * cols, cols, kUnknownCell);
  }
}

void Renderer::placeCursor(std::string& out, const pc::Cursor& cursor) {
  const std::optional<CellPosition> at = viewport_.terminalCellOf({cursor.row - 1, cursor.col - 1});
  const bool show = at && !cursor.hidden();
  if (show) {
    moveTo(out, at->row, at->col);
    const int lines = (cursor.endLine & kCursorLineMask) - (cursor.startLine & kCursorLineMask) + 1;
    const bool block = lines >= kBlockMinLines || lines <= 0;
    if (static_cast<int>(block) != cursorShape_) {
      out += CursorShapeSequence(kind_, block);
      cursorShape_ = block;
    }
  }
  if (static_cast<int>(show) != cursorShown_) {
    out += show ? "\x1b[?25h" : "\x1b[?25l";
    cursorShown_ = show;
  }
}

std::string Renderer::render(const pc::Machine& machine, TerminalSize size) {
  Source now;
  now.cells = machine.video.cells;
  now.modeRows = std::clamp(machine.video.rows, 1, pc::kMaxScreenRows);
  now.blink = machine.adapter.blink;
  now.palette = machine.adapter.palette;
  now.cursorRow = machine.cursor.row;
  now.cursorCol = machine.cursor.col;
  now.cursorStart = machine.cursor.startLine;
  now.cursorEnd = machine.cursor.endLine;
  now.pointerShown = pointerShown(machine.mouse);
  if (now.pointerShown) {
    now.pointerX = machine.mouse.x;
    now.pointerY = machine.mouse.y;
    now.screenMask = machine.mouse.screenMask;
    now.cursorMask = machine.mouse.cursorMask;
  }
  now.box = OpenBox(machine.video);
  now.size = {std::max(size.rows, 1), std::max(size.cols, 1)};
  if (valid_ && now == source_) return {};

  std::string out;
  const bool looksChanged = !valid_ || now.size != source_.size || now.modeRows != source_.modeRows ||
                            now.blink != source_.blink || now.palette != source_.palette;
  const Viewport before = viewport_;
  source_ = now;
  viewport_ = ViewportFor(viewport_, now.modeRows, machine.cursor, now.box, now.size);
  if (looksChanged) repaint(out, machine);
  forgetMovedRows(before);

  const int cols = source_.size.cols;
  for (int row = 0; row < viewport_.rows; ++row) {
    const int screenRow = viewport_.screenRow(row), colOffset = viewport_.colOffsetOf(row);
    for (int col = 0; col < viewport_.cols; ++col) {
      const uint16_t want = shownValue(machine, screenRow, col + colOffset);
      uint32_t& have = shown_[static_cast<size_t>(row) * cols + col];
      if (have == want) continue;
      // A short run of unchanged cells in the current style costs less
      // rewritten than jumped over.
      if (row == row_ && col_ >= 0 && col > col_ && col - col_ <= kMaxRewriteGap) {
        bool sameStyle = true;
        for (int c = col_; c < col && sameStyle; ++c) {
          const uint32_t gap = shown_[static_cast<size_t>(row) * cols + c];
          sameStyle = gap != kUnknownCell && styles_[gap >> 8] == style_;
        }
        if (sameStyle) {
          for (int c = col_; c < col; ++c)
            glyphs_.put(out, shown_[static_cast<size_t>(row) * cols + c] & 0xFF);
          col_ = col;
        }
      }
      moveTo(out, row, col);
      switchStyle(out, styles_[want >> 8]);
      if (const int run = blankRun(machine, row, col, want); run > 0) {
        // Erasing fills with the background and leaves the cursor where it is.
        out += "\x1b[" + std::to_string(run) + "X";
        std::fill_n(shown_.begin() + static_cast<ptrdiff_t>(row) * cols + col, run, want);
        col += run - 1;
        continue;
      }
      glyphs_.put(out, want & 0xFF);
      have = want;
      // After the last column the terminal waits to wrap; its position is not to be trusted.
      col_ = col + 1 < cols ? col + 1 : -1;
    }
  }
  placeCursor(out, machine.cursor);
  valid_ = true;
  return out;
}

}  // namespace vorn::term
