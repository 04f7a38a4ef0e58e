#include "console/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "console/text_line.h"
#include "pc/cp437.h"
#include "pc/keyboard.h"
#include "pc/utf8.h"
#include "screen_fixture.h"

namespace vorn::console {
namespace {

// The two attributes differ, so a cell left in the editing colour shows up after the return.
constexpr int kEditAttr = 31;
constexpr int kDoneAttr = 7;

// A key of the script: typed text, or one extended key when text is empty.
struct Key {
  std::string text;
  uint8_t scan = 0;
};
Key T(std::string s) { return Key{std::move(s), 0}; }
Key X(uint8_t scan) { return Key{"", scan}; }
Key C(uint8_t ch) { return Key{std::string(1, static_cast<char>(ch)), 0}; }

class InputFieldTest : public ScreenFixture {
 protected:
  // Queues the script without running it. A text that begins with a character below 32 sends that
  // one character alone, with scan code 0, so a control key needs an entry of its own.
  void play(const std::vector<Key>& keys) {
    for (const Key& k : keys) {
      if (k.text.empty()) {
        headless.extendedKey(k.scan);
      } else if (static_cast<uint8_t>(k.text[0]) < 32) {
        headless.key(static_cast<uint8_t>(k.text[0]), 0);
      } else {
        headless.type(k.text);
      }
    }
  }
  std::string text;
  int len = -1, exitCode = 0;
};

TEST_F(InputFieldTest, KeyTable) {
  struct Case {
    const char* name;
    std::string initial;
    int numericOnly, upperCase;
    std::vector<Key> keys;
    std::string text;
    int len, exitCode, cursorCol;  // cursor column relative to the field's first (1-based)
  };
  // clang-format off
  const Case cases[] = {
      {"one-cell field ends on the typed character", " ", 0, 0, {T("q")}, "q", 1, 'q', 1},
      {"typing into the last cell ends with its code", "    ", 0, 0, {T("abcd")}, "abcd", 4, 'd', 4},
      {"Enter ends with 13", "    ", 0, 0, {T("ab"), C(13)}, "ab  ", 2, 13, 3},
      {"Escape ends with 27", "xy  ", 0, 0, {C(27)}, "xy  ", 2, 27, 1},
      {"Tab ends with 9", "    ", 0, 0, {C(9)}, "    ", 0, 9, 1},
      {"Backspace on the first cell ends with 8", "ab  ", 0, 0, {C(8)}, "ab  ", 2, 8, 1},
      {"Backspace on the third cell pulls the rest left", "abcd", 0, 0, {X(pc::kScanRight), X(pc::kScanRight), C(8), C(13)}, "acd ", 3, 13, 2},
      {"Left on the first cell", "ab", 0, 0, {X(pc::kScanLeft)}, "ab", 2, -75, 1},
      {"Right on the last cell", "ab", 0, 0, {X(pc::kScanRight), X(pc::kScanRight)}, "ab", 2, -77, 2},
      {"Up ends with -72", "ab", 0, 0, {X(pc::kScanUp)}, "ab", 2, -72, 1},
      {"F1 ends with -59", "ab", 0, 0, {X(pc::kScanF1)}, "ab", 2, -59, 1},
      {"numeric field ignores x, takes e", "    ", 1, 0, {T("x1e"), C(13)}, "1e  ", 2, 13, 3},
      {"upper case stores A", "   ", 0, 1, {T("a"), C(13)}, "A  ", 1, 13, 2},
      {"upper case shows the initial text upper-cased", "ab ", 0, 1, {C(13)}, "AB ", 2, 13, 1},
      {"Alt-R restores the initial text, cursor stays", "ab  ", 0, 1, {T("zz"), X(pc::kScanAltR), C(13)}, "AB  ", 2, 13, 3},
      {"Alt-C clears", "abc ", 0, 0, {X(pc::kScanAltC), C(13)}, "    ", 0, 13, 1},
      {"insert pushes right, last lost", "abcd", 0, 0, {T("x"), C(13)}, "xabc", 4, 13, 2},
      {"Ins toggles to overwrite", "abcd", 0, 0, {X(pc::kScanIns), T("x"), C(13)}, "xbcd", 4, 13, 2},
      {"Del pulls the rest left", "abcd", 0, 0, {X(pc::kScanDel), C(13)}, "bcd ", 3, 13, 1},
      {"End goes after the last non-blank", "ab  ", 0, 0, {X(pc::kScanEnd), C(13)}, "ab  ", 2, 13, 3},
      {"End on a full field goes to the last cell", "abcd", 0, 0, {X(pc::kScanEnd), C(13)}, "abcd", 4, 13, 4},
      {"End on a blank field stays on the first", "    ", 0, 0, {X(pc::kScanEnd), C(13)}, "    ", 0, 13, 1},
      {"Home goes to the first cell", "abcd", 0, 0, {X(pc::kScanEnd), X(pc::kScanHome), C(13)}, "abcd", 4, 13, 1},
  };
  // clang-format on
  const int row = 3, col = 10;
  for (const Case& c : cases) {
    fill('.', 0x11);
    SetCursorShape(3, 7);  // a tall cursor: the field starts in insert mode
    play(c.keys);
    text = c.initial;
    len = -1;
    exitCode = 0;
    InputField(text, len, exitCode, c.numericOnly, c.upperCase, kDoneAttr, kEditAttr, row, col);
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(len, c.len) << c.name;
    EXPECT_EQ(exitCode, c.exitCode) << c.name;
    EXPECT_EQ(CursorColumn(), col + c.cursorCol - 1) << c.name;
    EXPECT_EQ(video().text(row, col, col + static_cast<int>(c.text.size()) - 1), c.text) << c.name;
    for (int i = 0; i < static_cast<int>(c.text.size()); ++i) {
      EXPECT_EQ(cell(row, col + i).attr, kDoneAttr) << c.name << " cell " << i;
    }
    EXPECT_EQ(cell(row, col + static_cast<int>(c.text.size())).ch, '.')
        << c.name << ": nothing beyond the field";
    EXPECT_EQ(headless.pending(), 0u) << c.name;
  }
}

TEST_F(InputFieldTest, ShortCursorStartsInOverwriteAndShapeIsRestored) {
  SetCursorShape(6, 7);
  text = "abc";
  headless.type("x");
  headless.key(13, pc::kScanEnter);
  InputField(text, len, exitCode, 0, 0, kDoneAttr, kEditAttr, 1, 1);
  EXPECT_EQ(text, "xbc") << "overwrite mode from a short cursor";

  SetCursorShape(2, 9);
  headless.extendedKey(pc::kScanUp);
  InputField(text, len, exitCode, 0, 0, kDoneAttr, kEditAttr, 1, 1);
  EXPECT_EQ(machine().cursor.startLine, 2) << "the caller's shape comes back";
  EXPECT_EQ(machine().cursor.endLine, 9);
}

TEST_F(InputFieldTest, EditingShapeWhileWaiting) {
  // The script runs out while the field waits: the shape then is the editing one.
  struct Case {
    const char* name;
    int adapter;
    int startLine, endLine;  // shape at the call
    int editStart, editEnd;
  };
  // Insert mode keeps the caller's tall shape. Overwrite mode sets a shape of its own, so on
  // monochrome 11 to 12 becomes 12 to 13.
  const Case cases[] = {
      {"colour, overwrite", 7, 6, 7, 6, 7},
      {"colour, insert", 7, 3, 7, 3, 7},
      {"monochrome, overwrite", 1, 11, 12, 12, 13},
      {"monochrome, insert", 2, 6, 13, 6, 13},
  };
  for (const Case& c : cases) {
    machine().adapter.code = c.adapter;
    BindMachine(machine());
    SetCursorShape(c.startLine, c.endLine);
    text = "ab";
    // The exception leaves the field before the caller's shape is put back, which is why the
    // editing shape can be read afterwards.
    EXPECT_THROW(InputField(text, len, exitCode, 0, 0, kDoneAttr, kEditAttr, 1, 1), pc::ScriptExhausted)
        << c.name;
    EXPECT_EQ(machine().cursor.startLine, c.editStart) << c.name;
    EXPECT_EQ(machine().cursor.endLine, c.editEnd) << c.name;
  }
}

// A paste types into the field; its line end and tab do not end the input.
TEST_F(InputFieldTest, APasteTypesAndDoesNotEndTheInput) {
  text = "          ";
  // Typed, the tab would end the input with 9 after "AB". Pasted, it is dropped like the CR, and c
  // follows directly as the third character.
  headless.paste("ab\tc\r");
  headless.key(13, pc::kScanEnter);
  InputField(text, len, exitCode, 0, 1, kDoneAttr, kEditAttr, 1, 1);
  EXPECT_EQ(text, "ABC       ");
  EXPECT_EQ(len, 3);
  EXPECT_EQ(exitCode, 13);
  EXPECT_EQ(headless.pending(), 0u);
}

// The field's cells hold CP437 characters: one outside it beeps and leaves the
// field as it was, selection and all.
TEST_F(InputFieldTest, ACharacterTheCellsCannotHoldBeeps) {
  text = "ab  ";
  headless.character(U'\u20AC');
  headless.type("x");
  headless.key(13, pc::kScanEnter);
  InputField(text, len, exitCode, 0, 0, kDoneAttr, kEditAttr, 1, 1, 1);
  EXPECT_EQ(text, "x   ");
  EXPECT_EQ(exitCode, 13);
  EXPECT_EQ(headless.bells, 1);
}

// A paste that reaches the field's end does not end the input: it stops there
// with one warning, its other keys are dropped, and a typed key ends the input.
TEST_F(InputFieldTest, APasteStopsAtTheFieldsEnd) {
  text = "    ";
  // The first four characters fill the field and e to h are dropped. The cursor stays on the last
  // cell, where the typed x takes the place of d and ends the input.
  headless.paste("abcdefgh");
  headless.type("x");
  headless.key(13, pc::kScanEnter);
  InputField(text, len, exitCode, 0, 0, kDoneAttr, kEditAttr, 1, 1);
  EXPECT_EQ(text, "abcx");
  EXPECT_EQ(exitCode, 'x');
  EXPECT_EQ(headless.bells, 1);
  EXPECT_EQ(headless.pending(), 1u);  // the Enter is the next key
}

// A field that starts with its text selected: the first character typed,
// Backspace or Del clears it; any other key keeps the text and ends the selection.
TEST_F(InputFieldTest, SelectedTextIsReplacedByTypingAndKeptByOtherKeys) {
  struct Case {
    const char* name;
    std::string initial;
    int numericOnly;
    std::vector<Key> keys;
    std::string text;
    int cursorCol;
  };
  const Case cases[] = {
      {"typing replaces it", "abc   ", 0, {T("xy"), C(13)}, "xy    ", 3},
      {"Backspace clears it", "abc   ", 0, {C(8), T("z"), C(13)}, "z     ", 2},
      {"Del clears it", "abc   ", 0, {X(pc::kScanDel), C(13)}, "      ", 1},
      {"Enter takes it as it is", "abc   ", 0, {C(13)}, "abc   ", 4},
      {"Left keeps it and moves into it", "abc   ", 0, {X(pc::kScanLeft), T("x"), C(13)}, "abxc  ", 4},
      {"Home keeps it, typing then inserts", "abc   ", 0, {X(pc::kScanHome), T("x"), C(13)}, "xabc  ", 2},
      {"a character the numeric field refuses keeps it selected", "123   ", 1, {T("x4"), C(13)}, "4     ", 2},
  };
  const int row = 2, col = 5;
  for (const Case& c : cases) {
    fill('.', 0x11);
    SetCursorShape(3, 7);
    play(c.keys);
    text = c.initial;
    std::vector<pc::Cell> waiting;  // the field as the first key finds it
    headless.onPoll = [&] {
      if (waiting.empty()) waiting.assign(&cell(row, col), &cell(row, col) + 6);
    };
    InputField(text, len, exitCode, c.numericOnly, 0, kDoneAttr, kEditAttr, row, col, 1);
    headless.onPoll = nullptr;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(exitCode, 13) << c.name;
    EXPECT_EQ(CursorColumn(), col + c.cursorCol - 1) << c.name;
    ASSERT_EQ(waiting.size(), 6u) << c.name;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(waiting[i].attr, 0xF1) << c.name << ": the text shows selected";
    EXPECT_EQ(waiting[3].attr, kEditAttr) << c.name << ": the blanks after it do not";
  }
}

TEST_F(InputFieldTest, EmptyTextReturnsAtOnce) {
  text = "";
  len = 5;
  exitCode = 3;
  // A field without cells leaves the length and exit code as they were, so a caller that may pass
  // an empty text must set both beforehand. No key is queued, so waiting for one would throw.
  InputField(text, len, exitCode, 0, 0, kDoneAttr, kEditAttr, 1, 1);
  EXPECT_EQ(len, 5);
  EXPECT_EQ(exitCode, 3);
  EXPECT_EQ(cell(1, 1).ch, '.');
}

// A line field: characters of any kind, scrolled sideways in its cells.
class LineFieldTest : public ScreenFixture {
 protected:
  static constexpr int kRow = 2, kCol = 5, kCells = 4;
  // Types the script's characters: those CP437 has as their codes, the others
  // as keys of their own; \r is Enter, \x1b Escape, \b Backspace, and
  // U+E000 + a scan code an extended key.
  void play(std::u32string_view keys) {
    for (const char32_t c : keys) {
      if (c >= kExtended && c < kExtended + 0x100) {
        headless.extendedKey(static_cast<uint8_t>(c - kExtended));
      } else if (c == U'\r') {
        headless.key(13, pc::kScanEnter);
      } else if (c < 32) {
        headless.key(static_cast<uint8_t>(c), 0);
      } else if (pc::HasByte(c)) {
        const uint8_t ch = pc::ByteOfCharacter(c);
        headless.key(ch, pc::ScanCodeOf(ch));
      } else {
        headless.character(c);
      }
    }
  }
  static constexpr char32_t kExtended = 0xE000;
  static constexpr char32_t X(uint8_t scan) { return kExtended + scan; }
  std::u32string cells() {
    std::u32string shown;
    pc::AppendValidUtf8(shown, video().utf8Text(kRow, kCol, kCol + kCells - 1));
    return shown;
  }
  int cursorCell() { return CursorColumn() - kCol + 1; }
  std::u32string text;
  int exitCode = 0;
};

TEST_F(LineFieldTest, EditsWithCharactersCp437Lacks) {
  const char32_t kLeft = X(pc::kScanLeft), kRight = X(pc::kScanRight), kHome = X(pc::kScanHome),
                 kEnd = X(pc::kScanEnd), kDel = X(pc::kScanDel), kIns = X(pc::kScanIns);
  struct Case {
    const char* name;
    std::u32string initial, keys;
    std::u32string text;   // what the field gives
    std::u32string shown;  // its cells afterwards
    int cursorCell;        // 1-based, within the field
  };
  const std::u32string kHomeEnd{kHome, kEnd};
  // clang-format off
  const Case cases[] = {
      {"typed after one another", U"", U"€—é\r", U"€—é", U"€—é ", 4},
      {"inserted between", U"", std::u32string(U"€—") + kLeft + U"x\r", U"€x—", U"€x— ", 3},
      {"overwritten", U"", std::u32string(U"ab") + kHome + kIns + U"€\r", U"€b", U"€b  ", 2},
      {"over a wide one", U"", std::u32string(U"€—") + kHome + kIns + U"x\r", U"x—", U"x—  ", 2},
      {"Backspace takes one out whole", U"", U"a€—\b\r", U"a€", U"a€  ", 3},
      {"Del takes one out whole", U"", std::u32string(U"€—a") + kHome + kDel + U"\r", U"—a", U"—a  ", 1},
      {"scrolled to the cursor at the end", U"", U"a€b—cd\r", U"a€b—cd", U"—cd ", 4},
      {"scrolled back by Home", U"", std::u32string(U"a€b—cd") + kHome + U"\r", U"a€b—cd", U"a€b—", 1},
      {"Right past the end and Left before the start keep it open", U"", std::u32string(U"€") + kRight + kHome + kLeft + U"—\r", U"—€", U"—€  ", 2},
      {"End after Home", U"", std::u32string(U"€—") + kHomeEnd + U"x\r", U"€—x", U"€—x ", 4},
      {"trailing blanks are not given", U"", U"€  \r", U"€", U"€   ", 4},
      {"Escape", U"€", U"—\x1b", U"—€", U"—€  ", 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    fill('.', 0x11);
    SetCursorShape(3, 7);  // a tall cursor: the field starts in insert mode
    play(c.keys);
    text = c.initial;
    LineField(text, exitCode, {.longest = 10, .onlyEnterAndEscapeEnd = true}, kDoneAttr, kEditAttr, kRow,
              kCol, kCells);
    EXPECT_EQ(Line(text), Line(c.text)) << c.name;
    EXPECT_EQ(Line(cells()), Line(c.shown)) << c.name;
    EXPECT_EQ(cursorCell(), c.cursorCell) << c.name;
    EXPECT_EQ(exitCode, c.keys.back() == U'\x1b' ? 27 : 13) << c.name;
    EXPECT_EQ(cell(kRow, kCol + kCells).ch, '.') << c.name << ": nothing beyond the field";
    EXPECT_EQ(headless.bells, 0) << c.name;
    EXPECT_EQ(headless.pending(), 0u) << c.name;
  }
}

// Offered selected: a typed character of any kind replaces the text, other keys keep it.
TEST_F(LineFieldTest, ASelectedTextIsReplacedByAnyCharacter) {
  struct Case {
    const char* name;
    std::u32string keys, text;
  };
  const Case cases[] = {
      {"a character CP437 lacks replaces it", U"€\r", U"€"},
      {"Home keeps it", std::u32string{X(pc::kScanHome)} + U"—\r", U"—€5"},
      {"Backspace clears it", U"\b—\r", U"—"},
      {"Tab keeps it, the field stays open", U"\t—\r", U"€5—"},
  };
  for (const Case& c : cases) {
    fill('.', 0x11);
    SetCursorShape(3, 7);
    play(c.keys);
    text = U"€5";
    std::vector<pc::Cell> waiting;  // the field as the first key finds it
    headless.onPoll = [&] {
      if (waiting.empty()) waiting.assign(&cell(kRow, kCol), &cell(kRow, kCol) + 3);
    };
    LineField(text, exitCode, {.longest = 10, .selected = true, .onlyEnterAndEscapeEnd = true}, kDoneAttr,
              kEditAttr, kRow, kCol, kCells);
    headless.onPoll = nullptr;
    EXPECT_EQ(Line(text), Line(c.text)) << c.name;
    ASSERT_EQ(waiting.size(), 3u) << c.name;
    EXPECT_EQ(waiting[0].attr, 0xF1) << c.name << ": the text shows selected";
    EXPECT_EQ(waiting[1].attr, 0xF1) << c.name;
    EXPECT_EQ(waiting[2].attr, kEditAttr) << c.name << ": the blank after it does not";
  }
}

// What a field refuses: characters CP437 lacks where only CP437 is taken
// (one beep for a paste), a number's field's other characters (silently), and
// characters past the longest text (a paste stops there with one beep).
TEST_F(LineFieldTest, RefusedCharactersLeaveTheTextAsItWas) {
  struct Case {
    const char* name;
    LineFieldRules rules;
    bool pasted;
    std::u32string keys, text;
    int bells;
  };
  const Case cases[] = {
      {"typed into a byte text's field", {.longest = 10, .anyCharacter = false}, false, U"a€b—", U"ab", 2},
      {"pasted into a byte text's field", {.longest = 10, .anyCharacter = false}, true, U"a€b—é", U"abé", 1},
      {"pasted into a UTF-8 text's field", {.longest = 10}, true, U"a€b—\r", U"a€b—", 0},
      {"a number's field", {.longest = 10, .numericOnly = true}, false, U"1€2x", U"12", 0},
      {"typed past the longest", {.longest = 3}, false, U"€—ab", U"€—a", 1},
      {"pasted past the longest", {.longest = 3}, true, U"€—abc", U"€—a", 1},
  };
  for (const Case& c : cases) {
    fill('.', 0x11);
    headless.bells = 0;
    if (c.pasted) {
      headless.paste(c.keys);
    } else {
      play(c.keys);
    }
    headless.key(13, pc::kScanEnter);
    text.clear();
    LineFieldRules rules = c.rules;
    rules.onlyEnterAndEscapeEnd = true;
    LineField(text, exitCode, rules, kDoneAttr, kEditAttr, kRow, kCol, kCells);
    EXPECT_EQ(Line(text), Line(c.text)) << c.name;
    EXPECT_EQ(headless.bells, c.bells) << c.name;
    EXPECT_EQ(exitCode, 13) << c.name;
    EXPECT_EQ(headless.pending(), 0u) << c.name;
  }
}

}  // namespace
}  // namespace vorn::console
