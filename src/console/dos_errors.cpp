/*
 * Keeps the one error number that the file services share and turns host errno values into DOS
 * error numbers. Services such as FileOpen clear the number on entry and set it on failure, so a
 * caller reads it before the next service call replaces it.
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

std::string parentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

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

int NumberForErrno(int err, const std::string& hostPath) {
  switch (err) {
    case ENOENT:
      // ENOENT alone does not say which part is missing, so the parent decides: for "/a/b.txt" the
      // answer is 53 when "/a" is a directory, else 76. An empty path has the parent ".".
      return isDirectory(parentOf(hostPath)) ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EROFS:
      return kWriteProtected;
    case ENAMETOOLONG:
      return kBadFileName;
    case EBADF:
      return kInvalidHandle;
    default:
      return kOtherFailure;
  }
}

}  // namespace dos

}  // namespace vorn::console
