/*
 * Keeps the one error number that the file services share and turns errno values into DOS numbers.
 * DosVersion, like the services that report errors, clears the number first, so a caller reads it
 * before making the next call. NumberForErrno settles ENOENT by looking at the parent directory
 * and other values by the table.
 */
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "console/dos_files.h"
#include "console/dos_host.h"

namespace vorn::console {

namespace {

constexpr int kDosVersion = 622;  // the services behave as DOS 6.22 with its extended errors

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

struct ErrnoNumber {
  int err;
  int number;
};

// The errno values a file service meets and their DOS numbers; ENOENT is
// decided by the path.
constexpr ErrnoNumber kErrnoNumbers[] = {
    {ENOTDIR, kErrorPathNotFound},     {ELOOP, kErrorPathNotFound},      {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},       {EISDIR, kErrorAccessDenied},     {EEXIST, kErrorAccessDenied},
    {EMFILE, kErrorTooManyOpenFiles},  {ENFILE, kErrorTooManyOpenFiles}, {ENOSPC, kErrorDiskFull},
    {EDQUOT, kErrorDiskFull},          {EFBIG, kErrorDiskFull},          {EROFS, kErrorWriteProtected},
    {ENAMETOOLONG, kErrorBadFileName}, {EBADF, kErrorInvalidHandle},     {EIO, kErrorWriteFault},
};

}  // namespace

// Built on the first call, so it is ready even when another file's static initialiser asks for it.
DosErrorState& DosErrors() {
  static DosErrorState state;
  return state;
}

int DosFailed() { return DosErrors().errorNumber != 0 ? -1 : 0; }

int DosErrorNumber() { return DosErrors().errorNumber; }

void SetDosErrorNumber(int n) { DosErrors().errorNumber = n; }

int DosVersion() {
  SetDosErrorNumber(0);
  return kDosVersion;
}

namespace dos {

// The stat made for ENOENT can overwrite errno, so the caller's value comes in as a copy. For a
// missing docs/a.txt, an existing docs gives 53, a missing docs 76.
int NumberForErrno(int err, const std::string& hostPath, int unlisted) {
  if (err == ENOENT)
    return !hostPath.empty() && isDirectory(ParentOf(hostPath)) ? kErrorFileNotFound : kErrorPathNotFound;
  for (const ErrnoNumber& entry : kErrnoNumbers) {
    if (entry.err == err) return entry.number;
  }
  return unlisted;
}

}  // namespace dos

}  // namespace vorn::console
