#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_state.h"
#include "console/keyboard_mouse.h"
#include "pc/headless_platform.h"

namespace vorn::console {
namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { BindMachine(headless.machine); }
  pc::KeyboardBuffer& buffer() { return headless.machine.keyboard; }
  pc::HeadlessPlatform headless;
};

TEST_F(Keyboard, KeyForms) {
  struct Case {
    const char* name;
    pc::BiosKey key;
    int keyCode;
    KeyString keyString;
  };
  const Case cases[] = {
      {"F1", {0, pc::kScanF1}, -59, std::string("\0;", 2)},
      {"Up", {0, pc::kScanUp}, -72, ExtendedKey(72)},
      {"Del", {0, pc::kScanDel}, -83, ExtendedKey(83)},
      {"Enter", {13, pc::kScanEnter}, 13, "\r"},
      {"letter", {'a', 30}, 'a', "a"},
      {"Ctrl-Y", {25, 21}, 25, "\x19"},
      {"code page 437 character", {0xE1, 0}, 0xE1, "\xE1"},
      {"Alt-X", {0, 45}, -45, ExtendedKey(45)},
  };
  for (const Case& c : cases) {
    headless.key(c.key.ch, c.key.scan);
    EXPECT_EQ(PeekKeyCode(), c.keyCode) << c.name;
    EXPECT_EQ(ReadKeyString(), c.keyString) << c.name;
    headless.key(c.key.ch, c.key.scan);
    EXPECT_EQ(GetKeyCode(), c.keyCode) << c.name;
    EXPECT_TRUE(buffer().keys.empty()) << c.name;
  }
}

// A paste is text: it reads as typed keys, but never answers a question.
TEST_F(Keyboard, PastedKeysReadAsTypedButNeverAnswerAQuestion) {
  headless.paste("ab");
  EXPECT_EQ(ReadKeyString(), "a");
  EXPECT_EQ(ReadKeyString(), "b");
  EXPECT_EQ(headless.bells, 0);

  // Two pastes while the question waits: both dropped, one warning each.
  headless.paste("yes");
  headless.paste("no");
  headless.type("x");
  EXPECT_EQ(GetKeyCode(), 'x');
  EXPECT_EQ(headless.bells, 2);
  EXPECT_TRUE(buffer().keys.empty());
}

// The keys of a refused paste are dropped as they arrive (the scripted
// machine delivers one per query), up to the first key of something else.
TEST_F(Keyboard, ARefusedPasteIsDroppedWholeWithOneWarning) {
  struct Case {
    const char* name;
    bool pasted;        // "abcd" came in a paste, else typed
    std::string after;  // what the reads after the refusal give
    int bells;
  };
  const Case cases[] = {
      {"pasted", true, "z", 1},
      {"typed", false, "bcdz", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessPlatform fresh;
    BindMachine(fresh.machine);
    if (c.pasted) {
      fresh.paste("abcd");
    } else {
      fresh.type("abcd");
    }
    fresh.type("z");
    ASSERT_EQ(ReadKeyString(), "a");
    RefusePaste();
    RefusePaste();  // told twice, it still warns once
    std::string after;
    while (fresh.pending() > 0 || !fresh.machine.keyboard.keys.empty()) after += ReadKeyString();
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(fresh.bells, c.bells);
  }
}

TEST_F(Keyboard, NoKeyAnswersAtOnce) {
  EXPECT_EQ(ReadKeyString(), "");
  EXPECT_EQ(PeekKeyCode(), 0);
  EXPECT_EQ(headless.polls, 2) << "each query asks the platform for input first";
}

TEST_F(Keyboard, PeekKeyCodeLeavesTheKey) {
  headless.type("xy");
  EXPECT_EQ(PeekKeyCode(), 'x');
  EXPECT_EQ(PeekKeyCode(), 'x');
  EXPECT_EQ(ReadKeyString(), "x");
  EXPECT_EQ(ReadKeyString(), "y");
  EXPECT_EQ(ReadKeyString(), "");
}

TEST_F(Keyboard, GetKeyCodeDiscardsTypeAhead) {
  for (char c : std::string("abc"))
    buffer().push({static_cast<uint8_t>(c), pc::ScanCodeOf(static_cast<uint8_t>(c))});
  headless.advance(1);
  headless.type("n");
  EXPECT_EQ(GetKeyCode(), 'n');
  EXPECT_TRUE(buffer().keys.empty());
}

TEST_F(Keyboard, GetKeyCodeWaitsForAKey) { EXPECT_THROW(GetKeyCode(), pc::ScriptExhausted); }

TEST_F(Keyboard, ShiftAndCtrlAnswerForTheMomentOfTheCall) {
  EXPECT_EQ(ShiftPressed(), 0);
  headless.shiftState({.shift = true});
  EXPECT_EQ(ShiftPressed(), -1);
  EXPECT_EQ(CtrlPressed(), 0);
  headless.shiftState({.shift = false, .ctrl = true});
  EXPECT_EQ(CtrlPressed(), -1);
  EXPECT_EQ(ShiftPressed(), 0);
  // A key answers for the state once it is taken, whatever came with the keys typed after it.
  headless.key('a', 30, {.ctrl = false});
  headless.key('b', 48, {.ctrl = true});
  EXPECT_EQ(ReadKeyString(), "a");
  EXPECT_EQ(CtrlPressed(), 0) << "the state that came with the key taken last";
  EXPECT_EQ(ReadKeyString(), "b");
  EXPECT_EQ(CtrlPressed(), -1);
}

TEST_F(Keyboard, SetTypematicChecksItsBounds) {
  struct Case {
    const char* name;
    int delay, rate;
    std::vector<int> passed;
  };
  const Case cases[] = {
      {"fastest", 0, 30, {0, 30}},
      {"slowest", 3, 2, {3, 2}},
      {"rate 31", 1, 31, {}},
      {"rate 1", 1, 1, {}},
      {"delay 4", 4, 20, {}},
      {"negative delay", -1, 20, {}},
      {"8-bit values", 0x101, 0x114, {1, 20}},
  };
  for (const Case& c : cases) {
    headless.typematic.clear();
    SetTypematic(c.delay, c.rate);
    EXPECT_EQ(headless.typematic, c.passed) << c.name;
  }
}

}  // namespace
}  // namespace vorn::console
