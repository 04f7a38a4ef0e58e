// The editor on the Linux console and in a locale without UTF-8: every byte
// it sends is one those terminals know, and the screen still reads right.

#include <gtest/gtest.h>

#include <string>

#include "e2e/shell_fixture.h"
#include "term/output_allow_list.h"

namespace vorn::e2e {
namespace {

// Runs the same short edit session, from opening a file to leaving through the exit box, once for
// each combination of terminal type and locale in a table. Each run is judged twice: by what the
// screen model shows, and after the exit by the raw bytes sent. The table's two flags choose the
// expected glyphs and colours as well as the allow-lists the bytes must pass.
struct Kind {
  const char* name;
  const char* term;
  const char* lang;
  bool linuxConsole, utf8;
};

// A null lang means the locale is set through LC_ALL instead of LANG.
const Kind kKinds[] = {
    {"Linux console", "linux", "C.UTF-8", true, true},
    {"C locale", "xterm-256color", "C", false, false},
    {"Linux console in the C locale", "linux", "C", true, false},
    {"POSIX locale through LC_ALL", "xterm-256color", nullptr, false, false},
};

TEST_F(ShellSession, OtherTerminalsGetOnlyWhatTheyKnowAndShowTheScreen) {
  write("notes.txt", "first line\r\n");
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    LaunchOptions options = launch({"notes.txt"});
    options.env = {{"TERM", k.term}};
    if (k.lang != nullptr) {
      options.env.emplace_back("LANG", k.lang);
    } else {
      // LC_ALL takes precedence over LANG and the other LC_ variables.
      options.env.emplace_back("LC_ALL", "POSIX");
    }
    TerminalSession& vorn = startWith(options);
    // The shade and line characters are expected without UTF-8 too, as this compares what the
    // screen shows, not the bytes that drew it.
    ASSERT_TRUE(vorn.waitForRow(25, "ESC=Exit \u2592 F1=Hlp \u2592 F2=50 \u2592 F3=Load \u2592"))
        << vorn.screenText();
    const std::string box = k.utf8 ? "\u25A0" : "#";
    // Searching backwards from position 0 can match only there, so this tests how the row starts.
    EXPECT_EQ(vorn.row(1).rfind("kt" + box + " Vorn - The Pell Trevasc Editor " + box, 0), 0u) << vorn.row(1);
    EXPECT_NE(vorn.row(4).find("\u2502first line"), std::string::npos) << vorn.screenText();
    EXPECT_EQ(vorn.altScreen(), !k.linuxConsole) << "the console has no alternate screen";
    // The wallpaper's dark grey background: a bright one, on the console through the blink bit.
    const CellView paper = vorn.cell(2, 2);
    EXPECT_EQ(paper.blink, k.linuxConsole) << "wallpaper";
    if (k.linuxConsole) {
      EXPECT_EQ(paper.bg, (Rgb{0, 0, 0})) << "the console's own black, blinking";
    }
    vorn.type(keys::kEscape);
    ASSERT_TRUE(vorn.waitForText("\u2502EXIT (Y/N)\u2502")) << vorn.screenText();
    EXPECT_TRUE(vorn.contains("\u250C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2510"))
        << vorn.screenText();
    vorn.type("y");
    ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
    EXPECT_EQ(vorn.exitStatus(), 0);
    EXPECT_TRUE(vorn.cursor().visible);

    const std::string& out = vorn.output();
    // The two checks add up: the console in the C locale must pass both, the UTF-8 console only
    // the first, and the xterm kinds only the second. Since the program has ended, the output
    // includes what it sent while leaving.
    if (k.linuxConsole) {
      EXPECT_EQ(
          term::RefusedPieces(out, [&](const std::string& p) { return term::LinuxConsoleKnows(p, k.utf8); }),
          "");
    }
    if (!k.utf8) {
      EXPECT_EQ(term::RefusedPieces(out, term::SevenBitTerminalTakes), "");
    }
  }
}

}  // namespace
}  // namespace vorn::e2e
