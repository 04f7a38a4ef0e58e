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
constexpr int kMostLinkHops = 40;  // as the kernel follows them

bool writeAll(int fd, const uint8_t* bytes, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    const ssize_t n = dos::HostWrites().write(fd, bytes + done, static_cast<size_t>(count - done));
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

// The file a save writes: the path itself, or the end of the chain of
// symbolic links that it starts, which need not exist yet (a dangling link's
// target is created). False, with errno, when the chain cannot be followed.
bool saveTarget(std::string path, std::string& target) {
  for (int hop = 0; hop < kMostLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = path;
      return true;
    }
    std::vector<char> link(PATH_MAX + 1);
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size() - 1);
    if (n < 0) return false;
    const std::string next(link.data(), static_cast<size_t>(n));
    path = next.starts_with('/') ? next : directoryOf(path) + "/" + next;
  }
  errno = ELOOP;
  return false;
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
    case ELOOP:
      return dos::kPathNotFound;
    case ENAMETOOLONG:
      return dos::kBadFileName;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyOpenFiles;
    case EIO:
      return dos::kWriteFault;
    case EEXIST:
    default:
      return dos::kAccessDenied;
  }
}

void failWith(int errnoValue) { SetDosErrorNumber(WriteErrorNumber(errnoValue)); }

// Writes the bytes into the file itself: truncate, write, flush to the disk.
// Used where a new file could not keep what the old one is (its owner, its
// other links, a directory that takes no new names).
void writeInPlace(const std::string& path, const struct stat& old, const uint8_t* bytes, int64_t count) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    failWith(errno);
    return;
  }
  struct stat now {};
  if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev ||
      now.st_ino != old.st_ino) {
    ::close(fd);
    SetDosErrorNumber(dos::kAccessDenied);  // another file took the name meanwhile
    return;
  }
  const bool written =
      ::ftruncate(fd, 0) == 0 && writeAll(fd, bytes, count) && dos::HostWrites().fsync(fd) == 0;
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) failWith(written ? errno : writeErrno);
}

// The new directory entry must reach the disk too; a file system that cannot
// flush a directory has nothing more to do.
bool flushDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool flushed = dos::HostWrites().fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  const int err = errno;
  ::close(fd);
  errno = err;
  return flushed;
}

enum class Outcome { Done, WriteInPlace };

// Writes the bytes to a new file beside the target, with the old file's
// owner, group and permission bits, and renames it over the target. Asks for
// the write in place where the new file cannot have the old one's owner or
// the directory takes no new file.
Outcome replaceThroughNewFile(const std::string& path, const struct stat* old, const uint8_t* bytes,
                              int64_t count) {
  const std::string directory = directoryOf(path);
  const size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = (directory == "/" ? std::string("/") : directory + "/") + "." + base + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    if (old != nullptr && (errno == EACCES || errno == EPERM)) return Outcome::WriteInPlace;
    failWith(errno);
    return Outcome::Done;
  }
  struct stat made {};
  const bool sameOwner =
      old == nullptr || (::fstat(fd, &made) == 0 && made.st_uid == old->st_uid && made.st_gid == old->st_gid);
  if (!sameOwner && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Outcome::WriteInPlace;
  }
  // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
  const mode_t mode = old != nullptr ? old->st_mode & kPermissionBits : newFileMode();
  const bool written =
      ::fchmod(fd, mode) == 0 && writeAll(fd, bytes, count) && dos::HostWrites().fsync(fd) == 0;
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temp.c_str());
    failWith(written ? errno : writeErrno);
    return Outcome::Done;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temp.c_str());
    failWith(renameErrno);
    return Outcome::Done;
  }
  if (!flushDirectory(directory)) failWith(errno);
  return Outcome::Done;
}

}  // namespace

namespace dos {

HostWriteCalls& HostWrites() {
  static HostWriteCalls calls;
  return calls;
}

}  // namespace dos

void ReplaceFile(std::string_view name, const uint8_t* bytes, int64_t count, NewNameCase createCase) {
  SetDosErrorNumber(0);
  if (ValidFileName(name) == 0) {
    SetDosErrorNumber(dos::kBadFileName);
    return;
  }
  if (!dos::CheckName(name)) return;  // drive letters name no drive here
  std::string path;
  if (!saveTarget(HostPath(name, createCase), path)) {
    failWith(errno);
    return;
  }
  struct stat dirStat {};
  if (::stat(directoryOf(path).c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) {
    SetDosErrorNumber(dos::kPathNotFound);
    return;
  }
  struct stat old {};
  if (::stat(path.c_str(), &old) != 0) {
    if (errno != ENOENT) {
      failWith(errno);
    } else {
      replaceThroughNewFile(path, nullptr, bytes, count);
    }
    return;
  }
  if (!S_ISREG(old.st_mode)) {
    SetDosErrorNumber(dos::kAccessDenied);
    return;
  }
  if ((old.st_mode & S_IWUSR) == 0) {
    SetDosErrorNumber(dos::kReadOnlyFile);
    return;
  }
  // A new file would part the name from the file's other links.
  if (old.st_nlink > 1 || replaceThroughNewFile(path, &old, bytes, count) == Outcome::WriteInPlace)
    writeInPlace(path, old, bytes, count);
}

}  // namespace vorn::console
