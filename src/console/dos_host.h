#pragma once
// What the DOS file services share inside the console: the errno
// translation, host paths and the name checks.

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/dos_errors.h"

namespace vorn::console::dos {

inline constexpr size_t kMaxPathBytes = 4095;      // the longest path the host takes
inline constexpr size_t kMaxComponentBytes = 255;  // the longest name of one directory entry

// The error number for the errno value of a failed host call, from the one
// table every file service uses. ENOENT of `hostPath` is a missing file (53)
// where its directory exists, else a missing directory (76); with no path it
// is a missing directory. An errno value the table lacks gives `unlisted`.
int NumberForErrno(int err, const std::string& hostPath, int unlisted = kErrorOtherFailure);

// The directory part of a host path ("." when there is none, "/" for the root's
// entries) and its last component.
std::string ParentOf(const std::string& hostPath);
std::string LastComponentOf(const std::string& hostPath);

// Calls `visit` with the name of each entry of a host directory, "." and ".."
// included; false, with errno, when the directory cannot be read.
bool ForEachEntry(const std::string& directory, const std::function<void(std::string_view name)>& visit);

// A host's name as the program's names are: the same bytes; nothing when a
// UTF-8 host's name is no UTF-8.
std::optional<std::string> DosCharacters(std::string_view hostText);

// A name the host can take: 1 to 4095 bytes as it spells it, no NUL, no
// component longer than 255 bytes.
bool HostNameFits(std::string_view name);

// Checks a name (or a pattern): one that HostNameFits, without a drive letter.
// A refused name sets the error number (64, or 77 for a drive) and gives false.
bool CheckName(std::string_view dosName);

// Checks a DOS name as CheckName does and finds its host path.
bool ResolveName(std::string_view dosName, std::string& hostPath);

// The directory part and the last component of a DOS name, the directory
// matched to the host without regard to case ("." when there is none); the
// component stays in DOS characters.
void SplitHostDirectory(std::string_view dosName, std::string& hostDirectory, std::string& lastComponent);

// ASCII letters compare without regard to case; "?" is one character, "*" any run.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// A regular file on the host without its owner's write bit: read-only, for root too.
bool IsReadOnlyFile(const std::string& hostPath);

// A name that exists as something other than a regular file (a directory, a
// device, a FIFO, a socket): no text, and never opened.
bool IsOtherThanRegularFile(const std::string& hostPath);

// The host calls that put a file's bytes on the disk. Tests replace them to
// make a write come short or a flush fail.
struct HostWriteCalls {
  ssize_t (*write)(int fd, const void* bytes, size_t count) = ::write;
  int (*fsync)(int fd) = ::fsync;
};
HostWriteCalls& HostWrites();

// The host call that reads a file's bytes. Tests replace it to make a file
// hold fewer bytes than its length says.
struct HostReadCalls {
  ssize_t (*read)(int fd, void* bytes, size_t count) = ::read;
};
HostReadCalls& HostReads();

}  // namespace vorn::console::dos
