// The editor in terminals with fewer rows or columns than its screen: the
// title and the status line stay in view with every question and message
// written there, the rows between follow the cursor, a box shows whole, and
// the mouse maps through the same view.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

const std::string kLongLine = "line 26 " + std::string(50, 'x') + "z";

std::string ThirtyLines() {
  std::string text;
  for (int n = 1; n <= 30; ++n) {
    const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    text += (n == 26 ? kLongLine : "line " + number) + "\r\n";
  }
  return text;
}

// The cursor is shown, on a row that holds `rowText`, on the cell that shows `cellText`.
bool CursorOn(const TerminalSession& vorn, const std::string& rowText, const std::string& cellText) {
  const CursorView c = vorn.cursor();
  return c.visible && vorn.row(c.row).find(rowText) != std::string::npos &&
         vorn.cell(c.row, c.col).text == cellText;
}

std::string Where(const TerminalSession& vorn) {
  const CursorView c = vorn.cursor();
  return "cursor at " + std::to_string(c.row) + "," + std::to_string(c.col) + (c.visible ? "" : " (hidden)") +
         "\n" + vorn.screenText();
}

struct SmallTerminal {
  const char* name;
  int rows, cols;
  bool fiftyRows;  // started with /50 and switched with F2
  // A failure names the case, not its bytes.
  friend void PrintTo(const SmallTerminal& c, std::ostream* out) { *out << c.name; }
};

class SmallTerminalSession : public ShellSession, public ::testing::WithParamInterface<SmallTerminal> {};

TEST_P(SmallTerminalSession, EveryQuestionAndMessageIsInView) {
  const SmallTerminal& t = GetParam();
  write("notes.txt", ThirtyLines());
  LaunchOptions options = launch(t.fiftyRows ? std::vector<std::string>{"/50", "notes.txt"}
                                             : std::vector<std::string>{"notes.txt"});
  options.rows = t.rows;
  options.cols = t.cols;
  TerminalSession& vorn = startWith(options);
  const int last = t.rows;
  ASSERT_TRUE(vorn.waitUntil([&] { return CursorOn(vorn, "line 01", "l"); })) << Where(vorn);
  if (t.fiftyRows) {
    vorn.type(keys::kF2);
    ASSERT_TRUE(vorn.waitUntil([&] { return vorn.row(last).find("F2=25") != std::string::npos; }))
        << Where(vorn);
    ASSERT_TRUE(vorn.waitUntil([&] { return CursorOn(vorn, "line 01", "l"); })) << Where(vorn);
  }
  EXPECT_NE(vorn.row(1).find("\u25A0 Vorn - The Pell Trevasc Editor \u25A0"), std::string::npos)
      << Where(vorn);
  EXPECT_EQ(vorn.row(last).rfind("ESC=Exit \u2592 F1=Hlp \u2592 ", 0), 0u) << Where(vorn);

  if (t.rows == 24 && t.cols == 80) {
    // Only a wallpaper row is lost: the window's frame shows whole, top and bottom.
    EXPECT_NE(vorn.row(3).find("t kt\u2666\u252C"), std::string::npos) << Where(vorn);
    EXPECT_NE(vorn.row(3).find("\u2510t "), std::string::npos) << Where(vorn);
    EXPECT_NE(vorn.row(22).find("kt k\u2514   1:  1"), std::string::npos) << Where(vorn);
    EXPECT_NE(vorn.row(22).find("\u2192\u2666kt"), std::string::npos) << Where(vorn);
  }

  // Down to a line below the first view, then to the end of a long line.
  for (int i = 0; i < 25; ++i) vorn.type(keys::kDown);
  ASSERT_TRUE(vorn.waitUntil([&] { return CursorOn(vorn, "line 26", "l"); })) << Where(vorn);
  EXPECT_EQ(vorn.row(1).rfind("kt", 0), 0u) << "the title row stays\n" << Where(vorn);
  EXPECT_EQ(vorn.row(last).rfind("ESC=Exit", 0), 0u) << "the status line stays\n" << Where(vorn);
  vorn.type(keys::kEnd);
  ASSERT_TRUE(vorn.waitUntil([&] {
    const CursorView c = vorn.cursor();
    return CursorOn(vorn, "xz", " ") && vorn.cell(c.row, c.col - 1).text == "z";
  })) << Where(vorn);

  // The EXIT box shows whole, frame and caption.
  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitForText("\u2502EXIT (Y/N)\u2502")) << Where(vorn);
  EXPECT_TRUE(vorn.contains("\u250C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2510"))
      << Where(vorn);
  EXPECT_TRUE(vorn.contains("\u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2518"))
      << Where(vorn);
  EXPECT_EQ(vorn.row(last).rfind("ESC=Exit", 0), 0u) << Where(vorn);
  vorn.type("n");
  ASSERT_TRUE(vorn.waitUntil([&] { return !vorn.contains("EXIT (Y/N)") && CursorOn(vorn, "xz", " "); }))
      << Where(vorn);

  // The help box shows whole where the terminal is wide enough for it.
  if (t.cols >= 80) {
    vorn.type(keys::kF1);
    ASSERT_TRUE(vorn.waitUntil([&] {
      return vorn.contains("\u2561 Help \u255E") && vorn.contains("\u2561 Press Escape to exit help \u255E");
    })) << Where(vorn);
    EXPECT_EQ(vorn.row(last).rfind("ESC=Exit", 0), 0u) << Where(vorn);
    vorn.type(keys::kEscape);
    ASSERT_TRUE(vorn.waitUntil([&] { return !vorn.contains("exit help") && CursorOn(vorn, "xz", " "); }))
        << Where(vorn);
  }

  // A failed save's message on the status line reads from its start.
  ::chmod((dir / "notes.txt").c_str(), 0444);
  vorn.type("!");
  vorn.type(keys::kF9);
  ASSERT_TRUE(vorn.waitUntil([&] { return vorn.row(last).rfind("Save failed: Access denied.", 0) == 0; }))
      << Where(vorn);
  vorn.type(" ");
  ASSERT_TRUE(vorn.waitUntil([&] {
    return vorn.row(last).rfind("ESC=Exit", 0) == 0 && CursorOn(vorn, "z!", " ");
  })) << Where(vorn);

  // A click shows the pointer on the very cell clicked, though the view has moved.
  const CursorView before = vorn.cursor();
  vorn.click(before.row, before.col - 20);
  ASSERT_TRUE(vorn.waitUntil([&] {
    return !(vorn.cell(before.row, before.col - 20).bg == vorn.cell(before.row, before.col - 21).bg);
  })) << Where(vorn);
  EXPECT_EQ(vorn.cell(before.row, before.col - 19).bg, vorn.cell(before.row, before.col - 21).bg)
      << Where(vorn);
  // The editor puts the cursor on the character clicked.
  EXPECT_TRUE(vorn.waitUntil([&] {
    const CursorView c = vorn.cursor();
    return c.visible && c.row == before.row && c.col == before.col - 20;
  })) << Where(vorn);

  // The exit question on the first row, with the cursor after it.
  vorn.type(keys::kEscape);
  ASSERT_TRUE(vorn.waitForText("EXIT (Y/N)")) << Where(vorn);
  vorn.type("y");
  ASSERT_TRUE(vorn.waitUntil([&] {
    return vorn.row(1).rfind("Save File (Y/N) ", 0) == 0 && vorn.cursor().visible && vorn.cursor().row == 1;
  })) << Where(vorn);
  vorn.type("n");
  ASSERT_TRUE(vorn.waitForExit()) << Where(vorn);
  EXPECT_EQ(vorn.exitStatus(), 0);
}

// A terminal narrower than the screen: the status line gives the room of key
// hints to the name and the read-only mark, and takes them back when the
// terminal grows to the screen's width.
TEST_F(ShellSession, ANarrowTerminalsStatusLineShowsTheNameAndTheReadOnlyMark) {
  write("notes.txt", ThirtyLines());
  ::chmod((dir / "notes.txt").c_str(), 0444);
  LaunchOptions options = launch({"notes.txt"});
  options.rows = 20;
  options.cols = 60;
  TerminalSession& vorn = startWith(options);
  const auto statusStarts = [&](const std::string& text) {
    return vorn.row(vorn.rows()).rfind(text, 0) == 0;
  };
  ASSERT_TRUE(vorn.waitUntil([&] {
    return statusStarts("ESC=Exit \u2592 F1=Hlp \u2592 F3=Load \u2592 F9=Save \u2592 notes.txt (r/o) ");
  })) << Where(vorn);
  vorn.resize(25, 80);
  ASSERT_TRUE(vorn.waitUntil([&] {
    return statusStarts(
        "ESC=Exit \u2592 F1=Hlp \u2592 F2=50 \u2592 F3=Load \u2592 F9=Save \u2592 F10=Save/Exit \u2592 "
        "notes.txt (r/o)\u2592");
  })) << Where(vorn);
  vorn.resize(20, 60);
  ASSERT_TRUE(vorn.waitUntil([&] {
    return statusStarts("ESC=Exit \u2592 F1=Hlp \u2592 F3=Load \u2592 F9=Save \u2592 notes.txt (r/o) ");
  })) << Where(vorn);
  quit(vorn);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallTerminalSession,
                         ::testing::Values(SmallTerminal{"80x24", 24, 80, false},
                                           SmallTerminal{"40x12", 12, 40, false},
                                           SmallTerminal{"fifty rows on 80x25", 25, 80, true}),
                         [](const auto& param) {
                           std::string name;
                           for (const char c : std::string(param.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
}  // namespace vorn::e2e
