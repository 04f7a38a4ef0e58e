#pragma once
// Where setting files are found: the current directory first, then the user's
// configuration directory, then the installed data directory (which ships the
// colour schemes), so that a user's own file wins over a shipped one.

#include <string>
#include <string_view>
#include <vector>

namespace vorn::console {

struct SettingDirectories {
  std::string user;  // $XDG_CONFIG_HOME/vorn, else ~/.config/vorn; empty without a home
  std::string data;  // the installed data directory
};

// Found once from the environment and the program's own location; tests set their own.
SettingDirectories& SettingDirs();

// The data directory of a program at `programPath`: share/vorn beside its
// bin/ folder, so that an installed tree works wherever it is unpacked or
// moved; `configured` (the install prefix's) when the program's path is
// unknown. A program run from its build tree so finds no shipped files,
// whatever is installed on the machine.
std::string DataDirectoryFor(const std::string& programPath, const std::string& configured);

// Opens setting file `name` (a bare name such as KT1.CFG) for reading. The
// current directory's file, matched without regard to case, is opened as
// FileOpen opens it; without one, the first directory of SettingDirs() that
// holds it (exact spelling first, then any case) is read. False when no
// directory has it; true when one has, with handle -1 and the error number
// set when it could not be opened.
bool SettingFileOpen(std::string_view name, int& handle);

// The names of the regular files that match a wildcard pattern (such as
// *.KBS) in the first place that has any: the current directory, else
// SettingDirs() in order. As ListFileNames gives them: upper case,
// blank-padded to twelve characters, in DOS order; empty when none anywhere.
std::vector<std::string> SettingFileNames(std::string_view pattern);

}  // namespace vorn::console
