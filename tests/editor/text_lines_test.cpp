// The text's count of its lines: after any mix of writes, and whether the
// text was put in place, copied or moved, it is the last non-empty line.

#include "editor/text_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace vorn::editor {
namespace {

constexpr int kCapacity = 20;

// The last non-empty line, every line looked at.
int lastNonEmptyOf(const TextLines& text) {
  for (int line = text.capacity(); line >= 1; --line) {
    if (!text[line].empty()) return line;
  }
  return 0;
}

TEST(TextLines, TheLineCountFollowsEveryWrite) {
  struct Case {
    const char* name;
    std::function<void(TextLines&)> change;
  };
  const std::vector<Case> cases = {
      {"a line after the last", [](TextLines& t) { t[15] = "new"; }},
      {"the last line emptied", [](TextLines& t) { t[10].clear(); }},
      {"every line emptied",
       [](TextLines& t) {
         for (int line = 1; line <= kCapacity; ++line) t[line].clear();
       }},
      {"a line before the last", [](TextLines& t) { t[3] = "changed"; }},
      {"the last line of the array", [](TextLines& t) { t[kCapacity] = "end"; }},
      {"lines from an element on", [](TextLines& t) { t.element(4)[12] = "far"; }},
      {"another text put in place",
       [](TextLines& t) {
         TextLines other(kCapacity);
         other[18] = "other";
         t = other;
       }},
      {"another text moved in",
       [](TextLines& t) {
         TextLines other(kCapacity);
         other[17] = "moved";
         t = std::move(other);
       }},
  };
  for (const Case& c : cases) {
    TextLines text(kCapacity);
    text[1] = "one";
    text[10] = "ten";
    ASSERT_EQ(text.lastNonEmpty(), 10) << c.name;
    c.change(text);
    EXPECT_EQ(text.lastNonEmpty(), lastNonEmptyOf(text)) << c.name;
    EXPECT_EQ(text.lastNonEmpty(), lastNonEmptyOf(text)) << c.name << ", counted again";
    const TextLines copy(text);
    EXPECT_EQ(copy.lastNonEmpty(), lastNonEmptyOf(copy)) << c.name << ", in a copy";
  }
  EXPECT_EQ(TextLines().lastNonEmpty(), 0) << "a text of no lines";
}

}  // namespace
}  // namespace vorn::editor
