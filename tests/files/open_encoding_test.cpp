// The encoding a text opens with, and the limits counted on the bytes on disk.

#include <gtest/gtest.h>

#include <string>

#include "files/file_prompt.h"
#include "pc/keyboard.h"
#include "temp_dir_fixture.h"

namespace vorn::files {
namespace {

// The tests share the layout of one OpenState, which they reset or prepare before opening; row
// reads the screen back where a message is the result.
class OpenEncoding : public TempDirFixture {
 protected:
  std::string row(int r) { return headless.machine.video.text(r); }
  OpenState s;
};

TEST_F(OpenEncoding, TheFileDecidesAndAsciiFollowsTheHost) {
  struct Case {
    const char* name;
    std::string bytes;
    bool hostUtf8;
    TextEncoding encoding;
    console::Line line1;
  };
  const Case cases[] = {
      {"UTF-8 text", "café ─\r\n", false, TextEncoding::Utf8, "caf\x82 \xC4"},
      {"DOS text on a UTF-8 host", "caf\x82\r\n", true, TextEncoding::Bytes, "caf\x82"},
      {"UTF-8 beyond CP437", "5 €\r\n", true, TextEncoding::Utf8, U"5 €"},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF—\r\n", false, TextEncoding::Utf8WithBom, U"—"},
      {"ASCII on a UTF-8 host", "abc\r\n", true, TextEncoding::Utf8, "abc"},
      {"ASCII on a byte host", "abc\r\n", false, TextEncoding::Bytes, "abc"},
      {"empty file on a UTF-8 host", "", true, TextEncoding::Utf8, ""},
      {"empty file on a byte host", "", false, TextEncoding::Bytes, ""},
  };
  for (const Case& c : cases) {
    writeFile("t.txt", c.bytes);
    headless.machine.hostUtf8 = c.hostUtf8;
    // A fresh state keeps the encoding of the case before from passing for this one's.
    s = OpenState{};
    s.FileName = "T.TXT";
    EXPECT_EQ(OpenNamedFile(s, s.Edit, s.ScreenRows), NextStep::EditingLoop) << c.name;
    EXPECT_EQ(s.Encoding, c.encoding) << c.name;
    EXPECT_EQ(s.Text[1], c.line1) << c.name;
  }
}

TEST_F(OpenEncoding, ANewTextFollowsTheHost) {
  for (const bool utf8 : {true, false}) {
    headless.machine.hostUtf8 = utf8;
    s = OpenState{};
    s.FileName = "NEW.TXT";
    // The answer is queued beforehand, as OpenNamedFile reads it before it returns.
    headless.key('y', 0);
    EXPECT_EQ(OpenNamedFile(s, s.Edit, s.ScreenRows), NextStep::EditingLoop);
    EXPECT_EQ(s.Encoding, utf8 ? TextEncoding::Utf8 : TextEncoding::Bytes);
  }
}

TEST_F(OpenEncoding, ByteLimitCountsTheBytesOnDisk) {
  struct Case {
    const char* name;
    std::string bytes;
    bool opens;
  };
  // 1850 times "x€", four bytes each: 7400 bytes on disk in 3700 characters.
  std::string atLimit;
  for (int i = 0; i < 1850; ++i) atLimit += "x€";
  const Case cases[] = {
      {"7400 bytes of UTF-8", atLimit, true},
      {"7401 bytes of UTF-8 in fewer characters", atLimit + "b", false},
      {"7400 bytes of a byte text", std::string(7400, '\xB0'), true},
      {"7401 bytes of a byte text", std::string(7401, '\xB0'), false},
  };
  for (const Case& c : cases) {
    writeFile("t.txt", c.bytes);
    s = OpenState{};
    s.FileName = "T.TXT";
    if (c.opens) {
      EXPECT_EQ(OpenNamedFile(s, s.Edit, s.ScreenRows), NextStep::EditingLoop) << c.name;
    } else {
      // No key is queued, so the script runs out when the refusal waits for one after its message,
      // and the exception is what ends the call.
      EXPECT_THROW(OpenNamedFile(s, s.Edit, s.ScreenRows), pc::ScriptExhausted) << c.name;
      EXPECT_EQ(row(2).substr(0, 14), "File too large") << c.name;
    }
  }
}

TEST_F(OpenEncoding, ARefusedFileKeepsTheOpenTextsEncoding) {
  writeFile("big.txt", std::string(7401, 'b'));
  s.FileName = "OLD.TXT";
  s.FileLoaded = -1;
  // big.txt is plain ASCII and would open as Utf8 or Bytes, so with this value a stored encoding
  // of the refused file would show.
  s.Encoding = TextEncoding::Utf8WithBom;
  // The keys in order: the name with Enter, one key to get past the message, and Escape, which
  // leaves the prompt with the open text still in place.
  headless.type("big.txt");
  headless.key(13, pc::kScanEnter);
  headless.type("x");  // after the message
  headless.key(27, pc::kScanEscape);
  EXPECT_EQ(FileNamePrompt(s, s.Edit, s.ScreenRows, true), NextStep::EditingLoop);
  EXPECT_EQ(s.FileName, "OLD.TXT");
  EXPECT_EQ(s.Encoding, TextEncoding::Utf8WithBom);
}

}  // namespace
}  // namespace vorn::files
