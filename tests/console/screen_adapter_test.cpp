/*
 * Checks how the console drives the video adapter: cursor shape, palette, blinking, row count and
 * the reported mode. Each test chooses an adapter by setting the machine's adapter code, calls the
 * console function and then looks at the machine's own state. The console keeps the code it first
 * detects, so a test that tries several adapters must bind the machine again before each one, or
 * the later cases would still run with the first adapter's rules.
 */
#include <string>

#include "console/console_state.h"
#include "console/screen.h"
#include "screen_fixture.h"

namespace vorn::console {
namespace {

using ScreenAdapter = ScreenFixture;

TEST_F(ScreenAdapter, CursorPositionAndShape) {
  LocateCursor(7, 42);
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 42);
  SetCursorShape(3, 7);
  // Hiding sets bit 5 of the start line, turning 3 into 0x23, and leaves the end line alone.
  // Enabling clears bits 5 to 7, so the original 3 returns and 0xE6 below becomes 6.
  DisableCursor();
  EXPECT_TRUE(machine().cursor.hidden());
  EXPECT_EQ(machine().cursor.startLine, 0x23);
  EXPECT_EQ(machine().cursor.endLine, 7);
  EnableCursor();
  EXPECT_FALSE(machine().cursor.hidden());
  EXPECT_EQ(machine().cursor.startLine, 3) << "the shape comes back exactly";
  SetCursorShape(0xE6, 7);
  EnableCursor();
  EXPECT_EQ(machine().cursor.startLine, 6) << "bits 5-7 of the start line are cleared";
}

TEST_F(ScreenAdapter, AdapterIsDetectedOnceAndKept) {
  machine().adapter.code = 6;
  EXPECT_EQ(VideoAdapter(), 6);
  EXPECT_EQ(Console().AdapterCode, 6);
  // The hardware code changes after detection, so an answer of 6 can only come from the stored
  // value.
  machine().adapter.code = 7;
  EXPECT_EQ(VideoAdapter(), 6);
}

TEST_F(ScreenAdapter, ScreenOperationsDetectTheAdapterFirst) {
  machine().adapter.code = 6;
  // Nothing has asked for the adapter yet, so PrintAt itself has to trigger the detection.
  PrintAt("x", 1, 1, 7);
  EXPECT_EQ(Console().AdapterCode, 6);
}

TEST_F(ScreenAdapter, SetPaletteRegisterRefusesBadArguments) {
  struct Case {
    const char* name;
    int code, reg, colour;
    int regAfter, colourAfter;
    int changed;  // the register that received the colour, or -1
    uint8_t value;
  };
  // Register and colour are passed by reference, and a refused argument comes back as -1 while the
  // other keeps its value. A colour can be accepted and still be stored differently: on a VGA 65
  // stays 65 for the caller, but the register receives 65 & 63 = 1. On a CGA neither argument is
  // checked, so even 16 and 64 come back unchanged.
  const Case cases[] = {
      {"VGA sets the register", 7, 3, 42, 3, 42, 3, 42},
      {"register 16 is refused", 7, 16, 5, -1, 5, -1, 0},
      {"register -1 counts as 255", 7, -1, 5, -1, 5, -1, 0},
      {"EGA refuses colour 64", 5, 2, 64, 2, -1, -1, 0},
      {"EGA takes colour 63", 4, 2, 63, 2, 63, 2, 63},
      {"VGA keeps six bits of colour 65", 6, 1, 65, 1, 65, 1, 1},
      {"CGA has no palette", 3, 16, 64, 16, 64, -1, 0},
      {"MCGA refuses register 16 too", 9, 16, 5, -1, 5, -1, 0},
      {"MCGA sets nothing", 9, 2, 5, 2, 5, -1, 0},
      {"code 10 sets nothing", 10, 2, 5, 2, 5, -1, 0},
  };
  for (const Case& c : cases) {
    BindMachine(machine());
    machine().adapter.code = c.code;
    // The palette belongs to the machine and survives binding, so a colour set by one case would
    // otherwise disturb the next.
    machine().adapter.palette = pc::kDefaultPalette;
    int reg = c.reg;
    int colour = c.colour;
    SetPaletteRegister(reg, colour);
    EXPECT_EQ(reg, c.regAfter) << c.name;
    EXPECT_EQ(colour, c.colourAfter) << c.name;
    // Looking at all sixteen registers also catches a colour written to the wrong one.
    for (int i = 0; i < 16; ++i) {
      const uint8_t expected = i == c.changed ? c.value : pc::kDefaultPalette[static_cast<size_t>(i)];
      EXPECT_EQ(machine().adapter.palette[static_cast<size_t>(i)], expected) << c.name << " register " << i;
    }
  }
}

TEST_F(ScreenAdapter, SetBlinkFollowsTheAdapterAndMode) {
  struct Case {
    const char* name;
    int code, mode, flag;
    bool blink;  // starting from blinking on
  };
  // Every case starts with blinking on, so true after a flag of 0 means that the request was
  // ignored. Only the low byte of the flag is used: 0x100 has a low byte of 0 and turns blinking
  // off.
  const Case cases[] = {
      {"VGA bright backgrounds", 7, 3, 0, false},
      {"VGA blink again", 7, 3, 1, true},
      {"only the low byte counts", 7, 3, 0x100, false},
      {"monochrome text mode", 6, 7, 0, false},
      {"CGA", 3, 3, 0, false},
      {"EGA switch code 10", 10, 3, 0, false},
      {"MCGA has no control", 9, 3, 0, true},
      {"graphics mode", 7, 0x12, 0, true},
  };
  for (const Case& c : cases) {
    BindMachine(machine());
    machine().adapter.code = c.code;
    machine().adapter.mode = c.mode;
    machine().adapter.blink = true;
    SetBlink(c.flag);
    EXPECT_EQ(machine().adapter.blink, c.blink) << c.name;
  }
}

TEST_F(ScreenAdapter, SetScreenLinesSwitchesRowsWhereTheAdapterCan) {
  struct Case {
    const char* name;
    int code, lines, reset;
    int rows;
    bool cleared;  // a mode set clears the screen
  };
  // Codes 6 and 7 change rows through a mode set, which clears the screen even when no reset is
  // asked for. Codes 4 and 5 change only the font unless reset is given, and with reset a request
  // for 50 rows ends at 43.
  const Case cases[] = {
      {"VGA 50 rows", 7, 50, 0, 50, true},
      {"VGA 43 rows", 6, 43, 0, 43, true},
      {"VGA back to 25", 7, 25, 0, 25, true},
      {"EGA 43 rows by font", 5, 43, 0, 43, false},
      {"EGA 25 rows by font", 4, 25, 0, 25, false},
      {"EGA 25 rows with reset", 5, 25, 1, 25, true},
      {"EGA 50 rows without reset", 5, 50, 0, 30, false},
      {"EGA 50 rows with reset shows 43", 5, 50, 1, 43, true},
      {"CGA cannot", 3, 50, 1, 30, false},
      {"MCGA cannot", 9, 50, 1, 30, false},
      {"code 10 cannot", 10, 43, 1, 30, false},
      {"other row counts", 7, 30, 1, 30, false},
  };
  for (const Case& c : cases) {
    BindMachine(machine());
    machine().adapter.code = c.code;
    // A row count still at 30 afterwards means that the request was refused.
    video().rows = 30;  // a marker: no rows count of the program
    fill(kFillChar, kFillAttr);
    SetScreenLines(c.lines, c.reset);
    EXPECT_EQ(video().rows, c.rows) << c.name;
    EXPECT_EQ(cell(1, 1).ch, c.cleared ? ' ' : kFillChar) << c.name;
    // Row 50 lies below the shown rows in the 25-row and 43-row cases, so this checks that a mode
    // set clears the hidden part of video memory as well.
    EXPECT_EQ(cell(50, 80).ch, c.cleared ? ' ' : kFillChar) << c.name;
  }
}

TEST_F(ScreenAdapter, ModeSetResetsCursorPaletteAndBlinkButAnEgaKeepsItsCursor) {
  machine().adapter.code = 7;
  machine().adapter.blink = false;
  machine().adapter.palette[1] = 9;
  // A start line of 0x20 hides the cursor, so finding it visible later proves that the mode set
  // replaced the shape.
  SetCursorShape(0x20, 7);
  LocateCursor(10, 10);
  SetScreenLines(50, 0);
  EXPECT_EQ(machine().cursor.row, 1);
  EXPECT_EQ(machine().cursor.col, 1);
  EXPECT_FALSE(machine().cursor.hidden());
  EXPECT_TRUE(machine().adapter.blink);
  EXPECT_EQ(machine().adapter.palette, pc::kDefaultPalette);
  EXPECT_EQ(cell(1, 1).attr, 7);

  // Without binding again, the stored code 7 would hide the change to 5 and the cursor would be
  // reset as on a VGA.
  BindMachine(machine());
  machine().adapter.code = 5;
  SetCursorShape(4, 5);
  SetScreenLines(25, 1);
  EXPECT_EQ(machine().cursor.startLine, 4);
  EXPECT_EQ(machine().cursor.endLine, 5);
}

TEST_F(ScreenAdapter, GetVideoInfoReportsTheShownRows) {
  struct Case {
    int code;
    int rows;
    int pageSize;
  };
  // A VGA with a monochrome display shows 43 and 50 rows as well, and says so.
  const Case cases[] = {{7, 25, 4096}, {7, 43, 6912}, {7, 50, 8192}, {6, 50, 8192}};
  for (const Case& c : cases) {
    BindMachine(machine());
    machine().adapter.code = c.code;
    video().rows = c.rows;
    int mode = -1, page = -1, pageSize = -1, rows = -1, columns = -1;
    GetVideoInfo(mode, page, pageSize, rows, columns);
    EXPECT_EQ(mode, 3) << c.rows;
    EXPECT_EQ(page, 0) << c.rows;
    EXPECT_EQ(pageSize, c.pageSize) << c.rows;
    EXPECT_EQ(rows, c.rows) << "adapter " << c.code;
    EXPECT_EQ(columns, 80) << c.rows;
  }
}

}  // namespace
}  // namespace vorn::console
