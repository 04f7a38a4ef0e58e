// Blocks in the real program: marking with Shift and the keys as the terminal
// sends them, deleting, pasting, and the saved file.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

constexpr std::string_view kShiftInsert = "\x1b[2;2~";

class BlocksInTheProgram : public ShellSession {
 protected:
  // Starts the program on a file holding `contents`, once its first line shows.
  TerminalSession& edit(const std::string& contents, std::string_view firstLine) {
    write("notes.txt", contents);
    TerminalSession& vorn = start({"notes.txt"});
    EXPECT_TRUE(vorn.waitForText(firstLine)) << vorn.screenText();
    return vorn;
  }
  // F9, then waits until the file holds what is expected.
  bool savedAs(TerminalSession& vorn, const std::string& expected) {
    vorn.type(keys::kF9);
    return vorn.waitUntil([&] { return read("notes.txt") == expected; });
  }
};

TEST_F(BlocksInTheProgram, ThreeLinesMarkedDeletedAndPastedLowerDownAreSavedThere) {
  TerminalSession& vorn = edit("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\n", "three");
  // From column 1 down three lines: the three lines and nothing of the fourth.
  vorn.type(std::string(keys::kShiftDown) + std::string(keys::kShiftDown) + std::string(keys::kShiftDown));
  vorn.type(keys::kDelete);
  ASSERT_TRUE(vorn.waitForRow(4, "\u2502four ")) << vorn.screenText();
  vorn.type(std::string(keys::kDown) + std::string(keys::kDown));
  vorn.type(kShiftInsert);
  ASSERT_TRUE(vorn.waitForRow(6, "\u2502one ")) << vorn.screenText();
  // The block's last line, of which nothing was marked, comes back as an empty line.
  EXPECT_TRUE(savedAs(vorn, "four\r\nfive\r\none\r\ntwo\r\nthree\r\n\r\nsix\r\n")) << read("notes.txt");
}

TEST_F(BlocksInTheProgram, AColumnMarkedWithShiftRightAndShiftDownIsPastedElsewhere) {
  TerminalSession& vorn = edit("abcdef\r\nghijkl\r\n\r\nxy\r\n", "ghijkl");
  vorn.type(std::string(keys::kRight) + std::string(keys::kRight));
  vorn.type(std::string(keys::kShiftRight) + std::string(keys::kShiftRight) + std::string(keys::kShiftDown));
  // Any other key captures the block; this one moves on as well.
  vorn.type(std::string(keys::kDown) + std::string(keys::kDown));
  vorn.type(kShiftInsert);
  ASSERT_TRUE(vorn.waitForText("xy  cd")) << vorn.screenText();
  EXPECT_TRUE(savedAs(vorn, "abcdef\r\nghijkl\r\n\r\nxy  cd\r\n    ij\r\n")) << read("notes.txt");
}

// The keypad's digits with Shift, as a terminal with the kitty keyboard
// protocol and one in application keypad mode send them: 6 marks to the right,
// "." deletes, 0 pastes.
TEST_F(BlocksInTheProgram, ShiftWithTheKeypadMarksDeletesAndPastes) {
  struct Terminal {
    const char* name;
    std::string right, deleteKey, paste;
  };
  const Terminal terminals[] = {
      {"kitty keyboard protocol", "\x1b[57405;2u", "\x1b[57409;2u", "\x1b[57399;2u"},
      {"application keypad", "\x1bO2v", "\x1bO2n", "\x1bO2p"},
  };
  for (const Terminal& t : terminals) {
    SCOPED_TRACE(t.name);
    TerminalSession& vorn = edit("abcdef\r\n", "abcdef");
    vorn.type(t.right + t.right + t.deleteKey);
    ASSERT_TRUE(vorn.waitForText("cdef  ")) << vorn.screenText();
    vorn.type(keys::kEnd);
    vorn.type(t.paste);
    ASSERT_TRUE(vorn.waitForText("cdefab")) << vorn.screenText();
    EXPECT_TRUE(savedAs(vorn, "cdefab\r\n")) << read("notes.txt");
    vorn.type(keys::kF10);
    ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  }
}

}  // namespace
}  // namespace vorn::e2e
