#include <algorithm>

#include "console/console_state.h"
#include "console/screen.h"
#include "console/screen_cells.h"

namespace vorn::console {
namespace {

// ---------------------------------------------------------------- adapter features

// Codes 1-3 are the old adapters, 4 and 5 the EGA, 6 and 7 the VGA; 8, 9 and 11
// (MCGA, VGA monochrome on the colour port) have none of the features.
constexpr int kCodeEgaMono = 4;
constexpr int kCodeEgaColour = 5;
constexpr int kCodeVgaColour = 7;
constexpr int kCodeMcgaMono = 8;
constexpr int kCodeEgaSwitches = 10;
constexpr int kLastOldAdapter = 3;

bool isEga(int code) { return code == kCodeEgaMono || code == kCodeEgaColour; }
bool hasRowsAndPalette(int code) { return code >= kCodeEgaMono && code <= kCodeVgaColour; }
bool hasBlinkControl(int code) { return code >= 1 && (code <= kCodeVgaColour || code == kCodeEgaSwitches); }

// ---------------------------------------------------------------- video modes

constexpr int kModeColourText = 3;  // 80-column colour text
constexpr int kModeMonoText = 7;    // 80-column monochrome text
constexpr int kLastCgaTextMode = 3;
constexpr uint8_t kModeCursorStart = 6;  // the cursor a mode set gives: scan lines 6-7
constexpr uint8_t kModeCursorEnd = 7;
constexpr uint8_t kModeClearAttr = 7;

constexpr int kRows25 = 25;
constexpr int kRows43 = 43;
constexpr int kRows50 = 50;

bool isTextMode(int mode) { return mode <= kLastCgaTextMode || mode == kModeMonoText; }

// A mode set: text mode 3, all of video memory blank, the cursor home with the
// mode's shape, the default palette and blinking attributes.
void setColourTextMode() {
  pc::Machine& machine = Machine();
  machine.adapter.mode = kModeColourText;
  machine.video.columns = pc::kScreenColumns;
  machine.video.cells.fill(pc::Cell{kBlankChar, kModeClearAttr});
  machine.cursor.row = 1;
  machine.cursor.col = 1;
  machine.cursor.startLine = kModeCursorStart;
  machine.cursor.endLine = kModeCursorEnd;
  machine.adapter.palette = pc::kDefaultPalette;
  machine.adapter.blink = true;
}

// The page size the BIOS keeps: the page's bytes rounded up to 256.
constexpr int kPageRounding = 256;
int pageSizeFor(int rows, int columns) {
  const int bytes = rows * columns * 2;
  return (bytes + kPageRounding - 1) / kPageRounding * kPageRounding;
}

// ---------------------------------------------------------------- cursor bits

constexpr uint8_t kCursorOffBit = 0x20;
constexpr uint8_t kScanLineBits = 0x1F;

constexpr int kPaletteRegisters = 16;
constexpr int kEgaColours = 64;
constexpr uint8_t kColourBits = 0x3F;

}  // namespace

// ---------------------------------------------------------------- cursor

void LocateCursor(int row, int col) {
  pc::Cursor& cursor = Machine().cursor;
  cursor.row = row & kByteMask;
  cursor.col = col & kByteMask;
}

int CursorRow() { return Machine().cursor.row; }

int CursorColumn() { return Machine().cursor.col; }

void SetCursorShape(int startLine, int endLine) {
  pc::Cursor& cursor = Machine().cursor;
  cursor.startLine = static_cast<uint8_t>(startLine);
  cursor.endLine = static_cast<uint8_t>(endLine);
}

void EnableCursor() { Machine().cursor.startLine &= kScanLineBits; }

void DisableCursor() { Machine().cursor.startLine |= kCursorOffBit; }

// ---------------------------------------------------------------- adapter

int VideoAdapter() {
  ConsoleState& console = Console();
  if (console.AdapterCode == 0) console.AdapterCode = console.machine->adapter.code;
  return console.AdapterCode;
}

void GetVideoInfo(int& mode, int& page, int& pageSize, int& rows, int& columns) {
  const pc::Machine& machine = Machine();
  mode = machine.adapter.mode;
  page = 0;
  rows = machine.video.rows;
  columns = machine.video.columns;
  pageSize = pageSizeFor(rows, columns);
}

void DisplaySize(int& rows, int& columns) {
  const pc::DisplaySize& display = Machine().video.display;
  rows = std::clamp(display.rows, kRows25, pc::kMaxVideoRows);
  columns = std::clamp(display.columns, pc::kScreenColumns, pc::kMaxVideoColumns);
}

int ShownColumns() {
  const pc::VideoMemory& video = Machine().video;
  return std::clamp(video.display.columns, 1, video.columns);
}

void SetScreenSize(int rows, int columns) {
  setColourTextMode();
  pc::VideoMemory& video = Machine().video;
  video.rows = std::clamp(rows, kRows25, pc::kMaxVideoRows);
  video.columns = std::clamp(columns, pc::kScreenColumns, pc::kMaxVideoColumns);
}

void SetScreenLines(int lines, int reset) {
  const int code = VideoAdapter();
  if (!hasRowsAndPalette(code)) return;
  pc::Machine& machine = Machine();
  const pc::Cursor shape = machine.cursor;
  const bool ega = isEga(code);
  int rows = 0;
  switch (lines) {
    case kRows25:
      // An EGA keeps its mode and only takes the 8x14 font back.
      if (!ega || reset != 0) setColourTextMode();
      rows = kRows25;
      break;
    case kRows43:
      // An EGA shows 43 rows by loading the 8x8 font into its 350-line mode.
      if (!ega) setColourTextMode();
      rows = kRows43;
      break;
    case kRows50:
      if (ega && reset == 0) return;
      setColourTextMode();
      rows = ega ? kRows43 : kRows50;  // an EGA has no 400-line mode
      break;
    default:
      return;
  }
  machine.video.rows = rows;
  if (ega) {
    machine.cursor.startLine = shape.startLine;
    machine.cursor.endLine = shape.endLine;
  }
}

void SetBlink(int flag) {
  pc::Machine& machine = Machine();
  if (!isTextMode(machine.adapter.mode)) return;
  if (!hasBlinkControl(VideoAdapter())) return;
  machine.adapter.blink = (flag & kByteMask) != 0;
}

void SetPaletteRegister(int& reg, int& colour) {
  const int code = VideoAdapter();
  if (code >= 1 && code <= kLastOldAdapter) return;
  if ((reg & kByteMask) >= kPaletteRegisters) {
    reg = -1;
    return;
  }
  if (isEga(code) && (colour & kByteMask) >= kEgaColours) {
    colour = -1;
    return;
  }
  if (code >= kCodeMcgaMono) return;
  Machine().adapter.palette[static_cast<size_t>(reg & kByteMask)] =
      static_cast<uint8_t>(colour & kColourBits);
}

}  // namespace vorn::console
