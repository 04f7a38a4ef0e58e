#include <algorithm>
#include <cstdint>

#include "console/console_state.h"
#include "console/keyboard_mouse.h"

namespace vorn::console {
namespace {

// ---------------------------------------------------------------- the driver
// The mouse driver's functions, acting on the machine's MouseDriver.

enum DriverFunction : int {
  kReset = 0x00,
  kShow = 0x01,
  kHide = 0x02,
  kState = 0x03,
  kSetPosition = 0x04,
  kPresses = 0x05,
  kHorizontalRange = 0x07,
  kVerticalRange = 0x08,
  kTextPointer = 0x0A,
  kMickeyRatio = 0x0F,
};

constexpr int kButtons = 3;
constexpr int kButtonBits = 0x07;
constexpr int kHiddenAfterReset = -1;
constexpr uint16_t kResetScreenMask = 0x77FF;
constexpr uint16_t kResetCursorMask = 0x7700;
constexpr int kSoftwarePointer = 0;
constexpr int kTrue = -1;

// Arguments and results share these fields, as in a register call. Fields left out of an
// initializer are 0, so Registers{kReset} sets ax alone.
struct Registers {
  int ax = 0, bx = 0, cx = 0, dx = 0;
};

// Reset: pointer hidden in the middle of the screen, the whole screen as its
// range, the standard text pointer, no presses counted.
void resetDriver(pc::Machine& machine) {
  pc::MouseDriver& mouse = machine.mouse;
  mouse.visibility = kHiddenAfterReset;
  mouse.minX = 0;
  const int pixelsWide = machine.video.columns * pc::kCellPixels;
  mouse.maxX = pixelsWide - 1;
  mouse.minY = 0;
  mouse.maxY = machine.video.rows * pc::kCellPixels - 1;
  mouse.moveTo(pixelsWide / 2, machine.video.rows * pc::kCellPixels / 2);
  mouse.presses = {};
  mouse.wheel = 0;
  mouse.pressX = {};
  mouse.pressY = {};
  mouse.screenMask = kResetScreenMask;
  mouse.cursorMask = kResetCursorMask;
}

// One driver request. Without a driver nothing answers and the registers stay;
// functions the program does not use leave them too.
void callDriver(Registers& r) {
  pc::Machine& machine = Machine();
  pc::MouseDriver& mouse = machine.mouse;
  if (!mouse.installed) return;
  switch (r.ax) {
    case kReset:
      resetDriver(machine);
      r.ax = kTrue;
      r.bx = kButtons;
      break;
    case kShow:
      // The counter never rises above the shown state.
      if (mouse.visibility < 0) ++mouse.visibility;
      break;
    case kHide:
      --mouse.visibility;
      break;
    case kState:
      r.bx = mouse.reportButtons() & kButtonBits;
      r.cx = mouse.x;
      r.dx = mouse.y;
      break;
    case kSetPosition:
      mouse.moveTo(r.cx, r.dx);
      break;
    case kPresses: {
      const int index = r.bx;
      r.ax = mouse.reportButtons() & kButtonBits;
      if (index < 0 || index >= kButtons) {
        r.bx = r.cx = r.dx = 0;
        break;
      }
      const auto i = static_cast<size_t>(index);
      r.bx = mouse.presses[i];
      r.cx = mouse.pressX[i];
      r.dx = mouse.pressY[i];
      // The press is now the event being handled: the shift state is the one
      // it came with, not that of a key read in the same pass.
      if (mouse.presses[i] != 0) machine.keyboard.shift = mouse.pressShift[i];
      mouse.presses[i] = 0;
      break;
    }
    case kHorizontalRange:
      mouse.minX = std::min(r.cx, r.dx);
      mouse.maxX = std::max(r.cx, r.dx);
      mouse.moveTo(mouse.x, mouse.y);
      break;
    case kVerticalRange:
      mouse.minY = std::min(r.cx, r.dx);
      mouse.maxY = std::max(r.cx, r.dx);
      mouse.moveTo(mouse.x, mouse.y);
      break;
    case kTextPointer:
      if (r.bx == kSoftwarePointer) {
        mouse.screenMask = static_cast<uint16_t>(r.cx);
        mouse.cursorMask = static_cast<uint16_t>(r.dx);
      }
      break;
    default:
      // The mickey ratio among them: a terminal reports cells, so there is no
      // motion-to-pixel ratio to set.
      break;
  }
}

// For requests whose results nobody needs: the registers are local and dropped after the call.
void callDriver(int function, int bx = 0, int cx = 0, int dx = 0) {
  Registers r{function, bx, cx, dx};
  callDriver(r);
}

bool present() { return Console().MousePresent; }

pc::Machine& polled() {
  pc::Machine& machine = Machine();
  machine.platform->pollInput(machine);
  return machine;
}

// ---------------------------------------------------------------- text pointer masks

constexpr int kByteMask = 0xFF;
constexpr int kOwnColour = -1;     // show the cell's own colour
constexpr int kInvertColour = -2;  // show the cell's colour inverted
constexpr uint16_t kKeepCharacter = 0x00FF;
constexpr uint16_t kForegroundBits = 0x0F;
constexpr uint16_t kForegroundColourBits = 0x07;
constexpr uint16_t kBackgroundBits = 0xF0;
constexpr uint16_t kBackgroundColourBits = 0x70;
constexpr int kBackgroundColours = 7;

// Moves a colour byte to the attribute half of a mask: 0x1E becomes 0x1E00.
uint16_t highByte(int value) { return static_cast<uint16_t>((value & kByteMask) << 8); }

// ---------------------------------------------------------------- pixel ranges

// 80-column text cells are 8 pixels square (7 high only under a DOS major
// version of 10 or more, which this system never reports).
constexpr int kCellWidth = pc::kCellPixels;
constexpr int kCellHeight = pc::kCellPixels;

// Cells count from 1 and pixels from 0, and the result is the cell's first pixel: column 1 gives
// 0, column 80 gives 632.
int pixelOf(int cell, int cellSize) { return ((cell - 1) & kByteMask) * cellSize; }

}  // namespace

// ---------------------------------------------------------------- operations

void MouseReset(int& presentFlag) {
  pc::Machine& machine = Machine();
  // callDriver would leave ax at 0 here anyway, but the early return settles both the flag and
  // MousePresent without a request.
  if (!machine.mouse.installed) {
    presentFlag = 0;
    Console().MousePresent = false;
    return;
  }
  Registers r{kReset};
  callDriver(r);
  presentFlag = r.ax;
  Console().MousePresent = r.ax != 0;
}

void ShowMouse() {
  if (present()) callDriver(kShow);
}

void HideMouse() {
  if (present()) callDriver(kHide);
}

void MouseState(int& x, int& y, int& buttons) {
  // Polled before the test for a mouse, so pending input is taken in even when the results stay 0.
  polled();
  x = y = buttons = 0;
  if (!present()) return;
  Registers r{kState};
  callDriver(r);
  buttons = r.bx;
  x = r.cx;
  y = r.dx;
}

void MousePresses(int button, int& status, int& count, int& x, int& y) {
  polled();
  status = count = x = y = 0;
  if (!present()) return;
  // Callers count buttons from 1, the driver from 0. A button outside 1 to 3 gets a count and
  // position of 0, but status still reports the buttons held.
  Registers r{kPresses, button - 1};
  callDriver(r);
  status = r.ax;
  count = r.bx;
  x = r.cx;
  y = r.dx;
}

// Asked right after the button reports, whose polls brought the input in.
int MouseWheel() {
  pc::MouseDriver& mouse = Machine().mouse;
  if (!present()) return 0;
  // Taking the notches empties the counter, so a turn is reported once.
  const int notches = mouse.wheel;
  mouse.wheel = 0;
  return notches;
}

void MouseRange(int ulRow, int ulCol, int lrRow, int lrCol) {
  if (!present()) return;
  callDriver(kHorizontalRange, 0, pixelOf(ulCol, kCellWidth), pixelOf(lrCol, kCellWidth));
  callDriver(kVerticalRange, 0, pixelOf(ulRow, kCellHeight), pixelOf(lrRow, kCellHeight));
}

void MouseTextCursor(int fg, int bg) {
  if (!present()) return;
  // The driver ANDs a cell with the screen mask, then XORs it with the cursor mask. A kept colour
  // has its bits set in the first mask alone, an inverted one in both, a fixed one in the second
  // alone. For fg 14 and bg 1 the masks are 0x00FF and 0x1E00: the character stays and the
  // attribute becomes 0x1E. Inverting both colours gives the same masks as a reset.
  uint16_t screenMask = kKeepCharacter;
  uint16_t cursorMask = 0;
  if (fg == kOwnColour) {
    screenMask |= kForegroundBits << 8;
  } else if (fg == kInvertColour) {
    screenMask |= kForegroundColourBits << 8;
    cursorMask |= kForegroundColourBits << 8;
  } else {
    cursorMask |= highByte(fg);
  }
  if (bg == kOwnColour) {
    screenMask |= kBackgroundBits << 8;
  } else if (bg == kInvertColour) {
    screenMask |= kBackgroundColourBits << 8;
    cursorMask |= kBackgroundColourBits << 8;
  } else {
    // Three bits are kept, so bg 9 acts as 1 and the top attribute bit stays clear.
    cursorMask |= highByte((bg & kBackgroundColours) * 16);
  }
  callDriver(kTextPointer, kSoftwarePointer, screenMask, cursorMask);
}

void MouseCall(int& ax, int& bx, int& cx, int& dx) {
  ConsoleState& console = Console();
  // Until a reset has found a driver, a reset request checks for one itself and answers ax 0 and
  // bx -1 when there is none, leaving cx and dx alone. Other requests go straight to callDriver,
  // which leaves all four values as they were without a driver. MousePresent is neither tested nor
  // changed here.
  if (ax == kReset && !console.MouseCallDriverSeen) {
    if (!console.machine->mouse.installed) {
      ax = 0;
      bx = -1;
      return;
    }
    console.MouseCallDriverSeen = true;
  }
  Registers r{ax, bx, cx, dx};
  callDriver(r);
  ax = r.ax;
  bx = r.bx;
  cx = r.cx;
  dx = r.dx;
}

}  // namespace vorn::console
