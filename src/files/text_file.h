#pragma once
// The text being edited and the file it came from: what the file-name prompt
// opens into and a save writes back. The shell's state holds it.

#include <string>

#include "console/dos_files.h"
#include "editor/text_lines.h"
#include "files/text_encoding.h"

namespace vorn::files {

inline constexpr int kNormalLineLimit = 100;
inline constexpr int kNormalByteLimit = 7400;
inline constexpr int kLargeLineLimit = 500;  // with "/!"
inline constexpr int kLargeByteLimit = 24000;
// With "/L": as many lines as the engine's 16-bit record holds with room to
// spare for the cursor and the view beyond the last line, and 4 MB.
inline constexpr int kHugeLineLimit = 32700;
inline constexpr int kHugeByteLimit = 4000000;

struct TextFile {
  std::string FileName;              // the file being edited, as the user spelled its name
  std::string SavedFileName;         // what Escape at the file-name prompt returns to
  int FileLoaded = 0;                // -1 once a text has been opened or created
  int LineLimit = kNormalLineLimit;  // most lines a file may have; line capacity of the text
  int ByteLimit = kNormalByteLimit;  // most bytes a file may have to be loaded
  int UnixText = 0;                  // -1 with "/U": lines end in LF alone
  int DosText = 0;                   // -1 with "/D": a new text's lines end in CR LF
  int ReadOnly = 0;                  // -1 when the text's file may be read but not written: its save fails
  int TextUnix = 0;        // -1 when the open text's lines end in LF alone: /U, or a file with LF and no CR
  editor::TextLines Text;  // the text being edited, owned for the whole run
  console::FileStamp
      TextStamp;  // the text's file as it was loaded or last saved; a save asks when it changed
  TextEncoding Encoding = TextEncoding::Bytes;  // how the text stands in its file
};

}  // namespace vorn::files
