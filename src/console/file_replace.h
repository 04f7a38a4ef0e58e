#pragma once
// Writing a whole file so that the old one survives any failure; reports
// through the DOS error state.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/dos_files.h"

namespace vorn::console {

// Replaces the contents of the file `name` (a DOS name) by `count` bytes so
// that the old contents survive any failure: the bytes go to a new file in
// the same directory, are flushed and renamed over the old file, which keeps
// its permission bits, owner and group. A symbolic link stays a link and its
// target is written (a dangling link's target is created). Where a new file
// cannot keep the file (another owner, hard links, a directory that takes no
// new file) the file is written in place and flushed, its disk room reserved
// first and its old bytes put back should the write fail. A read-only file is
// refused (75) and stays as it was; a new file is spelled as `createCase` says.
// The new file is ".NAME.vorn-XXXXXX", locked while it is written; those of
// earlier saves of the name that no process holds (a save was killed) are
// removed.
void ReplaceFile(std::string_view name, const uint8_t* bytes, int64_t count,
                 NewNameCase createCase = NewNameCase::AsGiven);

}  // namespace vorn::console
