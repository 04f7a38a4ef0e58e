#pragma once
// The shell's run-wide values, created at start-up and alive until the program
// ends. Header only: the file prompt and the loader include it as well.

#include <string>

#include "console/dos_files.h"
#include "editor/edit_state.h"
#include "editor/text_lines.h"
#include "files/text_encoding.h"

namespace vorn::shell {

inline constexpr int kNormalLineLimit = 100;
inline constexpr int kNormalByteLimit = 7400;
inline constexpr int kLargeLineLimit = 500;  // with "/!"
inline constexpr int kLargeByteLimit = 24000;
inline constexpr int kDefaultWindowWidth = 72;
inline constexpr int kMinWindowWidth = 10;
inline constexpr int kMaxWindowWidth = 78;
inline constexpr int kNormalScreenRows = 25;
inline constexpr int kDefaultSchemeNumber = 2;

struct ShellState {
  // Extended key strings: a zero character, then the scan code.
  static inline const std::string KeyF2{'\0', '\x3c'};   // scan 60
  static inline const std::string KeyF3{'\0', '\x3d'};   // scan 61
  static inline const std::string KeyF9{'\0', '\x43'};   // scan 67
  static inline const std::string KeyF10{'\0', '\x44'};  // scan 68

  int MaxRows = kNormalScreenRows;     // the larger height F2 switches to; 25 = F2 not offered
  int ScreenRows = kNormalScreenRows;  // current screen height in rows
  int RowsSwitch = 0;                // 1 when "/50" or "/43" was given; reset argument of F2's SetScreenLines
  int LineLimit = kNormalLineLimit;  // most lines a file may have; line capacity of the text
  int ByteLimit = kNormalByteLimit;  // most bytes a file may have to be loaded
  int WindowWidth = kDefaultWindowWidth;    // text columns of the editing window, 10..78
  int SchemeNumber = kDefaultSchemeNumber;  // colour scheme in use, 0..9
  std::string FileName;                     // the file being edited, upper case
  std::string
      SpelledFileName;  // the command line's name as the user spelled it; a new file takes this spelling
  std::string SavedFileName;  // what Escape at the file-name prompt returns to
  int FileLoaded = 0;         // -1 once a text has been opened or created
  int HaveMouse = 0;          // -1 when a mouse driver answered
  int UnixText = 0;           // -1 with "/U": lines end in LF alone
  int TextUnix = 0;        // -1 when the open text's lines end in LF alone: /U, or a file with LF and no CR
  std::string EngineKey;   // key variable shared with the editor engine
  int EngineAction = 0;    // action variable shared with the editor engine
  editor::TextLines Text;  // the text being edited, owned for the whole run
  console::FileStamp
      TextStamp;  // the text's file as it was loaded or last saved; a save asks when it changed
  files::TextEncoding Encoding = files::TextEncoding::Bytes;  // how the text stands in its file
  editor::EditState Edit;                                     // the record shared with the engine
};

}  // namespace vorn::shell
