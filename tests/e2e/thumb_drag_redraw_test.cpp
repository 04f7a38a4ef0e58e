// A thumb held down while the whole screen is drawn again (a colour scheme,
// the other screen height, a new terminal size): where the drag then puts the
// cursor stays inside the text, and a key typed afterwards reaches the file.

#include <gtest/gtest.h>

#include <string>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

// The window of a 25-row screen: text rows 4..21, columns 6..77; frame rows 3
// and 22, columns 5 and 78. Both thumbs start at the first cell of their track.
constexpr int kFrameLeft = 5, kFrameRight = 78, kFrameBottom = 22;
constexpr int kVThumbRow = 5, kHThumbCol = 15;
constexpr int kTextLines = 60;

enum class Redraw { SchemeKey, ScreenHeightKey, TerminalResize };

struct ThumbCase {
  const char* name;
  bool vertical;
  Redraw redraw;
};

class ThumbAcrossARedraw : public ShellSession {
 protected:
  static std::string lines() {
    std::string text;
    for (int n = 1; n <= kTextLines; ++n) text += "line " + std::to_string(n) + "\r\n";
    return text;
  }
  // The bottom edge of the frame: the row whose first frame cell is the corner.
  static int frameBottom(TerminalSession& vorn) {
    for (int r = vorn.rows(); r >= 1; --r) {
      if (vorn.cell(r, kFrameLeft).text == "\u2514") return r;  // └
    }
    return 0;
  }
  // The number shown in `width` cells from `col` of the bottom edge; 0 when it is none.
  static int indicator(TerminalSession& vorn, int col, int width) {
    std::string field;
    for (int c = col; c < col + width; ++c) field += vorn.cell(frameBottom(vorn), c).text;
    const size_t digits = field.find_first_not_of(' ');
    if (digits == std::string::npos) return 0;
    for (size_t i = digits; i < field.size(); ++i) {
      if (field[i] < '0' || field[i] > '9') return 0;
    }
    return std::stoi(field.substr(digits));
  }
  static int lineIndicator(TerminalSession& vorn) { return indicator(vorn, kFrameLeft + 1, 4); }
  static int columnIndicator(TerminalSession& vorn) { return indicator(vorn, kFrameLeft + 6, 3); }
};

TEST_F(ThumbAcrossARedraw, TheCursorStaysInTheTextAndTypingReachesTheFile) {
  const ThumbCase cases[] = {
      {"vertical thumb, Alt+2", true, Redraw::SchemeKey},
      {"vertical thumb, F2", true, Redraw::ScreenHeightKey},
      {"vertical thumb, a resize", true, Redraw::TerminalResize},
      {"horizontal thumb, Alt+2", false, Redraw::SchemeKey},
      {"horizontal thumb, F2", false, Redraw::ScreenHeightKey},
      {"horizontal thumb, a resize", false, Redraw::TerminalResize},
  };
  for (const ThumbCase& c : cases) {
    SCOPED_TRACE(c.name);
    write("notes.txt", lines());
    LaunchOptions options = launch({"notes.txt"});
    options.rows = 50;  // where F2 has a taller screen to switch to
    TerminalSession& vorn = startWith(options);
    // The screen starts with the terminal's 50 rows: F2 first makes it 25.
    ASSERT_TRUE(vorn.waitForText("F2=25")) << vorn.screenText();
    vorn.type(keys::kF2);
    ASSERT_TRUE(vorn.waitForText("F2=50")) << vorn.screenText();
    ASSERT_TRUE(vorn.waitForRow(4, "line 1 ")) << vorn.screenText();

    const int pressRow = c.vertical ? kVThumbRow : kFrameBottom;
    const int pressCol = c.vertical ? kFrameRight : kHThumbCol;
    vorn.mousePress(pressRow, pressCol);
    ASSERT_TRUE(vorn.waitForInputRead());
    switch (c.redraw) {
      case Redraw::SchemeKey:
        vorn.type(keys::Alt('2'));
        break;
      case Redraw::ScreenHeightKey:
        vorn.type(keys::kF2);
        ASSERT_TRUE(vorn.waitForText("F2=25")) << vorn.screenText();
        break;
      case Redraw::TerminalResize:
        vorn.resize(20, 70);
        break;
    }
    ASSERT_TRUE(vorn.waitForInputRead());
    vorn.pump(100);
    // Towards the screen's top or left edge, as far as the pointer is let go.
    for (int step = 1; step < (c.vertical ? pressRow : pressCol); ++step) {
      if (c.vertical) {
        vorn.mouseMove(pressRow - step, pressCol, true);
      } else {
        vorn.mouseMove(pressRow, pressCol - step, true);
      }
      ASSERT_TRUE(vorn.waitForInputRead());
      vorn.pump(20);  // each position is seen with the button held
    }
    vorn.mouseRelease(c.vertical ? 1 : pressRow, c.vertical ? pressCol : 1);
    ASSERT_TRUE(vorn.waitForInputRead());
    if (c.redraw == Redraw::TerminalResize) {
      vorn.resize(50, 80);
      ASSERT_TRUE(vorn.waitForInputRead());
    }
    vorn.type(keys::kEnd);
    vorn.type("Z");
    ASSERT_TRUE(vorn.waitForInputRead());
    vorn.pump(100);
    const std::string bottomEdge = vorn.row(frameBottom(vorn));
    EXPECT_GE(lineIndicator(vorn), 1) << bottomEdge;
    EXPECT_GE(columnIndicator(vorn), 1) << bottomEdge;

    vorn.type(keys::kF10);
    ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
    EXPECT_EQ(vorn.exitStatus(), 0);
    std::string saved = read("notes.txt");
    const size_t typed = saved.find('Z');
    EXPECT_NE(typed, std::string::npos) << "the Z is lost";
    if (typed != std::string::npos) {
      EXPECT_EQ(saved.erase(typed, 1), lines()) << "the old text with the Z typed into it";
    }
  }
}

}  // namespace
}  // namespace vorn::e2e
