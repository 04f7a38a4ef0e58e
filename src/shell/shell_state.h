#pragma once
// The shell's run-wide values, created at start-up and alive until the program
// ends.

#include <string>

#include "console/dos_files.h"
#include "editor/edit_state.h"
#include "editor/text_lines.h"
#include "files/text_file.h"

namespace vorn::shell {

inline constexpr int kNormalLineLimit = files::kNormalLineLimit;
inline constexpr int kNormalByteLimit = files::kNormalByteLimit;
inline constexpr int kLargeLineLimit = files::kLargeLineLimit;  // with "/!"
inline constexpr int kLargeByteLimit = files::kLargeByteLimit;
inline constexpr int kDefaultWindowWidth = 72;
inline constexpr int kMinWindowWidth = 10;
inline constexpr int kMaxWindowWidth = 78;
inline constexpr int kNormalScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kDefaultSchemeNumber = 2;

// The text and its file are the files layer's part (TextFile), which the
// file-name prompt opens into.
struct ShellState : files::TextFile {
  // Extended key strings: a zero character, then the scan code.
  static inline const std::string KeyF2{'\0', '\x3c'};   // scan 60
  static inline const std::string KeyF3{'\0', '\x3d'};   // scan 61
  static inline const std::string KeyF9{'\0', '\x43'};   // scan 67
  static inline const std::string KeyF10{'\0', '\x44'};  // scan 68

  int MaxRows = kNormalScreenRows;     // the larger height F2 switches to; 25 = F2 not offered
  int ScreenRows = kNormalScreenRows;  // current screen height in rows
  int RowsSwitch = 0;  // 1 when "/50" or "/43" was given; reset argument of F2's SetScreenLines
  int ScreenColumns = kScreenColumns;  // current screen width: 80, or a wider terminal's
  int WindowWidth =
      kDefaultWindowWidth;  // text columns of the editing window, 10..78 (a wider screen's width less 2)
  bool WindowWidthGiven = false;            // "/W=" set it; else the window keeps the default's margins
  int SchemeNumber = kDefaultSchemeNumber;  // colour scheme in use, 0..9
  int HaveMouse = 0;                        // -1 when a mouse driver answered
  std::string EngineKey;                    // key variable shared with the editor engine
  int EngineAction = 0;                     // action variable shared with the editor engine
  editor::EditState Edit;                   // the record shared with the engine
};

}  // namespace vorn::shell
