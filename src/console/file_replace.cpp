#include "console/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "console/dos_host.h"

namespace vorn::console {
namespace {

constexpr mode_t kNewFileMode = 0666;  // before the umask
constexpr mode_t kPermissionBits = 07777;

bool writeAll(int fd, const uint8_t* bytes, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, bytes + done, static_cast<size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += n;
  }
  return true;
}

std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A symbolic link is followed, so that the file it names is replaced, not the link.
std::string resolvedTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::vector<char> resolved(PATH_MAX + 1);
  if (::realpath(path.c_str(), resolved.data()) == nullptr) return path;
  return std::string(resolved.data());
}

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kNewFileMode & ~mask;
}

// The DOS error number that stands for an errno value of a failed write.
int WriteErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos::kDiskFull;
    case EROFS:
      return dos::kWriteProtected;
    case ENOENT:
    case ENOTDIR:
      return dos::kPathNotFound;
    case ENAMETOOLONG:
      return dos::kBadFileName;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyOpenFiles;
    case EEXIST:
    default:
      return dos::kAccessDenied;
  }
}

}  // namespace

void ReplaceFile(std::string_view name, const uint8_t* bytes, int64_t count, NewNameCase createCase) {
  SetDosErrorNumber(0);
  if (ValidFileName(name) == 0) {
    SetDosErrorNumber(dos::kBadFileName);
    return;
  }
  if (!dos::CheckName(name)) return;  // drive letters name no drive here
  const std::string path = resolvedTarget(HostPath(name, createCase));
  const std::string directory = directoryOf(path);
  struct stat dirStat {};
  if (::stat(directory.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) {
    SetDosErrorNumber(dos::kPathNotFound);
    return;
  }
  mode_t mode = newFileMode();
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode) || !S_ISREG(old.st_mode)) {
      SetDosErrorNumber(dos::kAccessDenied);
      return;
    }
    if ((old.st_mode & S_IWUSR) == 0) {
      SetDosErrorNumber(dos::kReadOnlyFile);
      return;
    }
    mode = old.st_mode & kPermissionBits;
  } else if (errno != ENOENT) {
    SetDosErrorNumber(WriteErrorNumber(errno));
    return;
  }

  const size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = (directory == "/" ? std::string("/") : directory + "/") + "." + base + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    SetDosErrorNumber(WriteErrorNumber(errno));
    return;
  }
  const bool written = writeAll(fd, bytes, count) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temp.c_str());
    SetDosErrorNumber(WriteErrorNumber(written ? errno : writeErrno));
    return;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temp.c_str());
    SetDosErrorNumber(WriteErrorNumber(renameErrno));
    return;
  }
  // The new directory entry must reach the disk too.
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

NewFileResult WriteNewHostFile(const std::string& hostPath, const uint8_t* bytes, int64_t count) {
  SetDosErrorNumber(0);
  const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0) {
    const bool taken = errno == EEXIST;
    SetDosErrorNumber(WriteErrorNumber(errno));
    return taken ? NewFileResult::NameTaken : NewFileResult::Failed;
  }
  const bool written = writeAll(fd, bytes, count) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  ::close(fd);
  if (!written) {
    ::unlink(hostPath.c_str());
    SetDosErrorNumber(WriteErrorNumber(writeErrno));
    return NewFileResult::Failed;
  }
  return NewFileResult::Written;
}

}  // namespace vorn::console
