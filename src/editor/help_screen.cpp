// The five-page help screen behind F1: a framed box with a shadow over the
// upper right of the screen, paged with Up, PgUp, Down and PgDn, closed by
// Escape, a left press or any other key (which then stays to be handled).

#include <cstddef>
#include <vector>

#include "console/keyboard_mouse.h"
#include "console/line_arrays.h"
#include "console/screen.h"
#include "editor/engine.h"
#include "pc/keyboard.h"

namespace vorn::editor {

using namespace console;

namespace {

// The box with its shadow: what is saved and restored.
constexpr int kSaveTop = 2, kSaveLeft = 22, kSaveBottom = 12, kSaveRight = 80;
constexpr int kBoxTop = 2, kBoxLeft = 22;
constexpr int kRecordLength = 57;
constexpr int kFrameRecords = 10;  // records 1..10: the box with its first page
constexpr int kPageRows = 8;
constexpr int kPageWidth = 56;  // the right edge, with the page indicator, stays
constexpr int kShadowAttr = 8;  // dark grey on black
constexpr int kIndicatorRow = 10, kIndicatorCol = 78;
constexpr char kOnePageMark = '\xBA';  // ║: there are no other pages
constexpr int kOnePageAttr = 79;       // white on red
constexpr char kPagesMark = 18;        // ↕
constexpr int kPagesAttr = 240;        // black on bright white

// A page is the record shown on the box's second row.
constexpr int kEditingKeysPage = 2;
constexpr int kBlockKeysPage = 11;
constexpr int kMouseMarkingPage = 19;
constexpr int kMouseScrollingPage = 27;
constexpr int kSearchKeysPage = 35;

// The two keyboard pages after the first need a display upkeep, the mouse
// scrolling page an event read since the initialisation, the mouse marking
// page both.
int previousPage(int page, bool keyHandled, bool eventLoopRan) {
  switch (page) {
    case kSearchKeysPage:
      return eventLoopRan ? kMouseScrollingPage : kBlockKeysPage;
    case kMouseScrollingPage:
      return keyHandled ? kMouseMarkingPage : kEditingKeysPage;
    case kMouseMarkingPage:
      return kBlockKeysPage;
    case kBlockKeysPage:
      return kEditingKeysPage;
    default:
      return keyHandled ? kSearchKeysPage : eventLoopRan ? kMouseScrollingPage : kEditingKeysPage;
  }
}

int nextPage(int page, bool keyHandled, bool eventLoopRan) {
  switch (page) {
    case kEditingKeysPage:
      return keyHandled ? kBlockKeysPage : eventLoopRan ? kMouseScrollingPage : kEditingKeysPage;
    case kBlockKeysPage:
      return eventLoopRan ? kMouseMarkingPage : kSearchKeysPage;
    case kMouseMarkingPage:
      return kMouseScrollingPage;
    case kMouseScrollingPage:
      return keyHandled ? kSearchKeysPage : kEditingKeysPage;
    default:
      return kEditingKeysPage;
  }
}

constexpr int kUp = -pc::kScanUp, kPgUp = -pc::kScanPgUp, kDown = -pc::kScanDown, kPgDn = -pc::kScanPgDn;

}  // namespace

void Engine::showHelp() {
  std::vector<pc::Cell> under(
      static_cast<size_t>(BoxCellCount(kSaveTop, kSaveLeft, kSaveBottom, kSaveRight)));
  SaveBox(kSaveTop, kSaveLeft, kSaveBottom, kSaveRight, under.data());
  std::vector<uint8_t> records(kHelpTextBytes);
  HelpText(records.data());
  auto record = [&](int n) { return records.data() + static_cast<std::ptrdiff_t>(n - 1) * kRecordLength; };
  const int attr = colors.HelpLine;

  DisableCursor();
  LocateCursor(kBoxTop, kBoxLeft);
  HideMouse();
  PrintRecordWindow(record(1), kRecordLength, kFrameRecords, 1, kRecordLength, attr);
  ShowMouse();
  SetBoxColor(kBoxTop + 1, kBoxLeft + kRecordLength, kBoxTop + kFrameRecords - 1, kSaveRight, kShadowAttr);
  SetBoxColor(kSaveBottom, kBoxLeft + 2, kSaveBottom, kSaveRight, kShadowAttr);
  LocateCursor(kIndicatorRow, kIndicatorCol);
  if (!KeyHandled && !EventLoopRan) {
    PrintAtCursor(std::string(1, kOnePageMark), kOnePageAttr);
  } else {
    PrintAtCursor(std::string(1, kPagesMark), kPagesAttr);
  }
  LocateCursor(kBoxTop + 1, kBoxLeft);
  int page = kEditingKeysPage;

  for (;;) {
    const int k = PeekKeyCode();
    if (k == kUp || k == kPgUp) {
      page = previousPage(page, KeyHandled, EventLoopRan);
    } else if (k == kDown || k == kPgDn) {
      page = nextPage(page, KeyHandled, EventLoopRan);
    } else if (k == kKeyEscape) {
      ReadKeyString();
      break;
    } else if (k != 0) {
      break;  // the key is the next event read
    }
    if (k != 0) {
      ReadKeyString();
      HideMouse();
      PrintRecordWindow(record(page), kRecordLength, kPageRows, 1, kPageWidth, attr);
      ShowMouse();
    }
    int status = 0, count = 0, x = 0, y = 0;
    MousePresses(kLeftButton, status, count, x, y);
    st().LeftPresses = toField(count);
    if (count != 0) {
      mouse.PressUsedUp = true;  // held on after the box closed, the button acts on nothing
      break;
    }
  }

  MouseWheel();  // the wheel turned no page, and it moves no text hidden behind the box
  RestoreBox(kSaveTop, kSaveLeft, kSaveBottom, kSaveRight, under.data());
}

}  // namespace vorn::editor
