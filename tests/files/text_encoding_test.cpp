#include "files/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "files/load_text.h"
#include "files/save_text.h"
#include "temp_dir_fixture.h"

namespace vorn::files {
namespace {

using namespace std::string_literals;

struct Case {
  const char* name;
  std::string bytes;      // the file
  TextEncoding encoding;  // how it loads where a file of ASCII only is a byte text
  std::string held;       // its text as held, where the file's bytes are not
};

// CR LF files, so that a save of the unedited text writes the same bytes.
// clang-format off
const Case kCases[] = {
    {"ASCII only", "plain text\r\nline two\r\n", TextEncoding::Bytes, ""},
    {"UTF-8 within CP437", "café déjà vu\r\n┌──┐ ½ ü\r\n", TextEncoding::Utf8, "caf\x82 d\x82j\x85 vu\r\n\xDA\xC4\xC4\xBF \xAB \x81\r\n"},
    {"UTF-8 with control characters", "\x01\tcafé\x7F\r\n", TextEncoding::Utf8, "\x01\tcaf\x82\x7F\r\n"},
    {"UTF-8 beyond CP437", "5 € café\r\n", TextEncoding::Utf8, "5 ? caf\x82\r\n"},
    {"UTF-8 with a section sign", "§ 3\r\n", TextEncoding::Utf8, "? 3\r\n"},
    {"byte-order mark at the start", "\xEF\xBB\xBF" "café\r\n", TextEncoding::Utf8WithBom, "caf\x82\r\n"},
    {"invalid UTF-8 (Latin-1)", "caf\xE9\r\n", TextEncoding::Bytes, ""},
    {"CP437 box drawing", "\xC9\xCD\xCD\xBB\r\n\xC8\xCD\xCD\xBC\r\n", TextEncoding::Bytes, ""},
    {"CP437 letters", "caf\x82 na\xA8ve\r\n", TextEncoding::Bytes, ""},
    // The CP437 "├⌐" reads as the UTF-8 "é": it loads as é and saves back as the same two bytes.
    {"CP437 bytes that are UTF-8", "\xC3\xA9\r\n", TextEncoding::Utf8, "\x82\r\n"},
    {"lone continuation byte", "ab\x80\r\n", TextEncoding::Bytes, ""},
    {"overlong form", "caf\xE0\x83\xA9\r\n", TextEncoding::Bytes, ""},
    {"truncated sequence", "caf\xC3\r\n", TextEncoding::Bytes, ""},
    {"binary", "\x00\xFF\xFE\x80\r\n"s, TextEncoding::Bytes, ""},
};
// clang-format on

TEST(TextEncoding, Decision) {
  for (const Case& c : kCases) {
    EXPECT_EQ(EncodingOf(c.bytes, TextEncoding::Bytes), c.encoding) << c.name;
    // Only a file of ASCII alone takes the encoding a new text would have.
    const bool asciiOnly = std::string_view(c.name) == "ASCII only";
    EXPECT_EQ(EncodingOf(c.bytes, TextEncoding::Utf8), asciiOnly ? TextEncoding::Utf8 : c.encoding) << c.name;
  }
}

class TextEncodingFiles : public TempDirFixture {
 protected:
  // Loads the file as the file prompt does.
  editor::TextLines load(const std::string& name, TextEncoding& encoding) {
    LoadBuffer buffer;
    ReadWholeFile(name, buffer);
    // Decoding changes the buffer in place and must come between the read and the split, or the
    // lines would hold the UTF-8 bytes.
    encoding = DecodeLoadBuffer(buffer, TextEncoding::Bytes);
    editor::TextLines text(100);
    SplitLines(text, buffer);
    return text;
  }
};

TEST_F(TextEncodingFiles, LoadHoldsCp437AndSaveWritesTheSameBytes) {
  for (const Case& c : kCases) {
    writeFile("T.TXT", c.bytes);
    TextEncoding encoding{};
    const editor::TextLines text = load("T.TXT", encoding);
    EXPECT_EQ(encoding, c.encoding) << c.name;
    std::string held;
    for (int i = 1; i <= text.capacity() && !text[i].empty(); ++i) held += text[i].cp437() + "\r\n";
    EXPECT_EQ(held, c.held.empty() ? c.bytes : c.held) << c.name;
    WriteTextFile("T.TXT", text, 0, encoding);
    EXPECT_EQ(readFile("T.TXT"), c.bytes) << c.name << ": the round trip is exact";
  }
}

TEST_F(TextEncodingFiles, UnixTextRoundTripsToo) {
  const std::string file = "café\n┌─┐\n";
  writeFile("T.TXT", file);
  LoadBuffer buffer;
  ReadWholeFile("T.TXT", buffer);
  ASSERT_EQ(DecodeLoadBuffer(buffer, TextEncoding::Bytes), TextEncoding::Utf8);
  editor::TextLines text(100);
  SplitLines(text, buffer);
  EXPECT_EQ(text[1], "caf\x82");
  // The line ending found at the load is passed on. With 0 both lines would end in CR LF and the
  // file would grow by two bytes.
  WriteTextFile("T.TXT", text, buffer.ends.unixText, TextEncoding::Utf8);
  EXPECT_EQ(readFile("T.TXT"), file);
}

TEST_F(TextEncodingFiles, TypedCharactersAreSavedInTheTextsEncoding) {
  struct Typed {
    const char* name;
    TextEncoding encoding;
    std::string line, file;
  };
  // The first two rows hold the same bytes and differ only in encoding: 81h is saved as C3h BCh in
  // the UTF-8 text and stays 81h in the byte text.
  const Typed cases[] = {
      {"UTF-8 text", TextEncoding::Utf8, "\x81\xAB \xDA\xC4", "ü½ ┌─\r\n"},
      {"byte text", TextEncoding::Bytes, "\x81\xAB \xDA\xC4", "\x81\xAB \xDA\xC4\r\n"},
      {"UTF-8 text, Unix lines", TextEncoding::Utf8, "\x82", "é\n"},
  };
  for (const Typed& c : cases) {
    editor::TextLines text(100);
    text[1] = c.line;
    const int unixText = c.file.ends_with("\r\n") ? 0 : -1;
    WriteTextFile("OUT.TXT", text, unixText, c.encoding);
    EXPECT_EQ(readFile("OUT.TXT"), c.file) << c.name;
    // The image built in memory must match what the save put on disk, byte for byte.
    EXPECT_EQ(TextImage(text, unixText, c.encoding), std::vector<uint8_t>(c.file.begin(), c.file.end()))
        << c.name;
  }
}

TEST_F(TextEncodingFiles, LoadBufferLengthIsTheFilesBytes) {
  writeFile("T.TXT", "é─\r\n");  // 2 + 3 + 2 bytes on disk
  LoadBuffer buffer;
  ReadWholeFile("T.TXT", buffer);
  EXPECT_EQ(buffer.length, 7);
  EXPECT_EQ(DecodeLoadBuffer(buffer, TextEncoding::Bytes), TextEncoding::Utf8);
  EXPECT_EQ(buffer.length, 7) << "the byte limit counts the bytes on disk";
  EXPECT_EQ(buffer.bytes.size() % 2, 0u) << "whole 16-bit words";
}

}  // namespace
}  // namespace vorn::files
