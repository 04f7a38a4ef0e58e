// The loader and the saver, bytes to text to bytes: any file loads without a
// crash, the save writes exactly the text's image, and that image loads as
// the same text in the same encoding, for every kind of text (CP437 bytes,
// UTF-8, UTF-8 with characters CP437 lacks; CR LF or Unix line ends).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/dos_files.h"
#include "console/dos_host.h"
#include "editor/text_lines.h"
#include "files/load_text.h"
#include "files/save_text.h"
#include "files/text_encoding.h"
#include "fuzz_dir.h"

namespace {

using namespace vorn;

struct Loaded {
  bool ok = false;
  editor::TextLines lines;
  files::TextEncoding encoding = files::TextEncoding::Bytes;
  int unixText = 0;
};

// Loads as the file prompt does, with a line capacity that fits.
Loaded Load(const std::string& name, files::LineEnds ends, files::TextEncoding asciiOnly) {
  Loaded loaded;
  files::LoadBuffer buffer;
  const int count = files::ReadWholeFile(name, buffer, ends);
  if (console::DosErrorNumber() != 0 || count <= 0) return loaded;
  loaded.encoding = files::DecodeLoadBuffer(buffer, asciiOnly);
  loaded.lines = editor::TextLines(count + 1);
  files::SplitLines(loaded.lines, buffer, ends);
  if (console::DosErrorNumber() != 0) return loaded;
  loaded.unixText = buffer.ends.unixText;
  loaded.ok = true;
  return loaded;
}

std::vector<console::Line> LinesOf(const editor::TextLines& text) {
  int last = text.capacity();
  while (last > 0 && text[last].empty()) --last;
  std::vector<console::Line> lines;
  for (int i = 1; i <= last; ++i) lines.push_back(text[i]);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WorkInFreshDirectory();
  // What reaches the disk is the same without the flush, which costs most of a save.
  console::dos::HostWrites().fsync = [](int) { return 0; };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const files::LineEnds ends{(data[0] & 1) != 0 ? -1 : 0};
  const files::TextEncoding asciiOnly =
      (data[0] & 2) != 0 ? files::TextEncoding::Utf8 : files::TextEncoding::Bytes;
  fuzz::WriteFile("IN.TXT", std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  console::SetDosErrorNumber(0);
  const Loaded first = Load("IN.TXT", ends, asciiOnly);
  if (!first.ok) return 0;

  console::SetDosErrorNumber(0);
  files::WriteTextFile("OUT.TXT", first.lines, first.unixText, first.encoding);
  FUZZ_CHECK(console::DosErrorNumber() == 0);
  const std::vector<uint8_t> image = files::TextImage(first.lines, first.unixText, first.encoding);
  const std::string saved = fuzz::ReadFile("OUT.TXT");
  FUZZ_CHECK(saved == std::string(image.begin(), image.end()));
  for (const console::Line& line : LinesOf(first.lines)) {
    std::vector<uint8_t> bytes;
    files::AppendFileBytes(bytes, line, first.encoding);
    FUZZ_CHECK(files::FileLength(line, first.encoding) == static_cast<int64_t>(bytes.size()));
  }
  // A text without lines saves as what comes before the lines alone (nothing,
  // or the byte order mark), which tells no line ends.
  if (saved.size() == files::FilePrefix(first.encoding).size()) {
    FUZZ_CHECK(LinesOf(first.lines).empty());
    return 0;
  }

  console::SetDosErrorNumber(0);
  const Loaded again = Load("OUT.TXT", ends, asciiOnly);
  FUZZ_CHECK(again.ok);
  FUZZ_CHECK(LinesOf(again.lines) == LinesOf(first.lines));
  FUZZ_CHECK(again.encoding == first.encoding);
  FUZZ_CHECK((again.unixText != 0) == (first.unixText != 0));
  return 0;
}
