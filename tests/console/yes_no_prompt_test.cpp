/*
 * Checks the yes/no question: the result code for each kind of key, the answer shown on the
 * screen, and the cursor before and after. Keys are queued on the headless platform before the
 * prompt is called, because the call returns only once a key has answered it.
 */
#include "console/yes_no_prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "pc/keyboard.h"
#include "screen_fixture.h"

namespace vorn::console {
namespace {

constexpr int kPromptAttr = 7;
constexpr int kAnswerAttr = 31;

class YesNoPromptTest : public ScreenFixture {};

TEST_F(YesNoPromptTest, ResultCodes) {
  struct Case {
    const char* name;
    pc::BiosKey key;
    int result;
    char answer;
  };
  // The expected codes agree with clearing bit 0x20 of the character: 'y' (121) gives 89 and '1'
  // (49) gives 17. Where that leaves 0, as for space and F1, the result is the negative scan code.
  // Only Y and N change the answer.
  const Case cases[] = {
      {"y", {'y', 21}, 89, 'Y'},    {"N", {'N', 49}, 78, 'N'},      {"Escape", {27, 1}, 27, ' '},
      {"Enter", {13, 28}, 13, ' '}, {"space", {' ', 57}, -57, ' '}, {"a", {'a', 30}, 65, ' '},
      {"1", {'1', 2}, 17, ' '},     {"F1", {0, 59}, -59, ' '},
  };
  for (const Case& c : cases) {
    fill('.', 0x11);
    SetCursorShape(2, 9);
    headless.key(c.key.ch, c.key.scan);
    std::string answer = " ";
    int result = 0;
    YesNoPrompt(answer, "Q? ", result, kPromptAttr, kAnswerAttr, 4, 5);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(answer, std::string(1, c.answer)) << c.name;
    EXPECT_EQ(text(4, 5, 8), std::string("Q? ") + c.answer) << c.name;
    for (int col = 5; col <= 8; ++col) EXPECT_EQ(cell(4, col).attr, kPromptAttr) << c.name << " col " << col;
    // The prompt takes columns 5 to 7 and the answer column 8, so column 9 must keep the fill.
    EXPECT_EQ(cell(4, 9).ch, '.') << c.name;
    EXPECT_EQ(CursorRow(), 4) << c.name;
    EXPECT_EQ(CursorColumn(), 8) << c.name << ": the cursor stays on the answer cell";
    EXPECT_EQ(machine().cursor.startLine, 2) << c.name;
    EXPECT_EQ(machine().cursor.endLine, 9) << c.name;
  }
}

TEST_F(YesNoPromptTest, AnswerShowsInAnswerAttrWhileWaiting) {
  std::string answer = "N";
  int result = 0;
  // No key is queued, so the wait ends in an exception and leaves the screen as it looks while the
  // question is open.
  EXPECT_THROW(YesNoPrompt(answer, "Save File (Y/N) ", result, kPromptAttr, kAnswerAttr, 1, 1),
               pc::ScriptExhausted);
  EXPECT_EQ(text(1, 1, 17), "Save File (Y/N) N");
  EXPECT_EQ(cell(1, 17).attr, kAnswerAttr);
  EXPECT_EQ(machine().cursor.startLine, 6);
  EXPECT_EQ(machine().cursor.endLine, 7);
  EXPECT_EQ(CursorColumn(), 17);
}

// Pasted text never answers: "yes, no" pasted at the question is dropped
// with one warning, and the key typed after it answers.
TEST_F(YesNoPromptTest, APasteIsNoAnswer) {
  headless.paste("yes, no");
  headless.key('n', 49);
  std::string answer = " ";
  int result = 0;
  YesNoPrompt(answer, "Q? ", result, kPromptAttr, kAnswerAttr, 4, 5);
  EXPECT_EQ(result, 78);
  EXPECT_EQ(answer, "N");
  EXPECT_EQ(headless.bells, 1);
  EXPECT_EQ(headless.pending(), 0u);
}

}  // namespace
}  // namespace vorn::console
