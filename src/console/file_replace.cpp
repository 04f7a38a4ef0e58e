#include "console/file_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/dos_host.h"
#include "console/owned_fd.h"
#include "pc/write_all.h"

namespace vorn::console {
namespace {

constexpr mode_t kNewFileMode = 0666;  // before the umask
constexpr mode_t kPermissionBits = 07777;
constexpr int kMostLinkHops = 40;  // as the kernel follows them

bool writeAll(int fd, const uint8_t* bytes, int64_t count) {
  return pc::WriteAll(fd, bytes, static_cast<size_t>(count), dos::HostWrites().write) ==
         static_cast<size_t>(count);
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
    if (next.starts_with('/')) {
      path = next;
    } else {
      path = dos::ParentOf(path);
      path += '/';
      path += next;
    }
  }
  errno = ELOOP;
  return false;
}

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kNewFileMode & ~mask;
}

// A failed write's errno value as its DOS number; one the table lacks denies access.
void failWith(int errnoValue) { SetDosErrorNumber(dos::NumberForErrno(errnoValue, {}, kErrorAccessDenied)); }

// Reserves the disk room for the file's first `count` bytes before anything
// is changed, so that a full disk fails the save with the file as it was. A
// file system that cannot reserve room lets the write go on: the kept copy
// of the old bytes covers it.
bool reserveRoom(int fd, int64_t count) {
  if (count == 0) return true;
  int result = 0;
  do {
    result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, count);
  } while (result != 0 && errno == EINTR);
  return result == 0 || errno == EOPNOTSUPP;
}

// The file's bytes as they are, to be put back when the new ones fail.
bool readWhole(int fd, int64_t size, std::vector<uint8_t>& bytes) {
  bytes.resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // cut shorter meanwhile: what is there is what to keep
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return true;
}

// Writes `count` bytes over the file from its start, cuts it there and flushes it.
bool overwrite(int fd, const uint8_t* bytes, int64_t count) {
  return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, bytes, count) && ::ftruncate(fd, count) == 0 &&
         dos::HostWrites().fsync(fd) == 0;
}

// Puts the old bytes back after a failed write in place. They go into the
// room they had, which the disk still holds for them, so the host's own
// calls write them, not the test's stand-ins for a failing disk.
void restore(int fd, const std::vector<uint8_t>& old) {
  const auto size = static_cast<off_t>(old.size());
  if (::lseek(fd, 0, SEEK_SET) == 0 && pc::WriteAll(fd, old.data(), old.size()) == old.size() &&
      ::ftruncate(fd, size) == 0)
    ::fsync(fd);
}

// Writes the bytes into the file itself, flushed to the disk. Used where a
// new file could not keep what the old one is (its owner, its other links, a
// directory that takes no new names). The room is reserved first and the old
// bytes are kept until the new ones are on the disk, so a failed save leaves
// the file as it was.
void writeInPlace(const std::string& path, const struct stat& old, const uint8_t* bytes, int64_t count) {
  constexpr int kFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  OwnedFd fd(::open(path.c_str(), O_RDWR | kFlags));
  // A file its user may write but not read is written without a kept copy.
  const bool readable = fd.valid();
  if (!readable && errno == EACCES) fd.reset(::open(path.c_str(), O_WRONLY | kFlags));
  if (!fd.valid()) {
    failWith(errno);
    return;
  }
  struct stat now {};
  if (::fstat(fd.get(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev ||
      now.st_ino != old.st_ino) {
    SetDosErrorNumber(kErrorAccessDenied);  // another file took the name meanwhile
    return;
  }
  std::vector<uint8_t> kept;
  if ((readable && !readWhole(fd.get(), now.st_size, kept)) || !reserveRoom(fd.get(), count)) {
    failWith(errno);
    return;
  }
  if (!overwrite(fd.get(), bytes, count)) {
    const int writeErrno = errno;
    if (readable) restore(fd.get(), kept);
    failWith(writeErrno);
    return;
  }
  if (!fd.close()) failWith(errno);
}

// The new directory entry must reach the disk too; a file system that cannot
// flush a directory has nothing more to do.
bool flushDirectory(const std::string& directory) {
  const OwnedFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return true;
  return dos::HostWrites().fsync(fd.get()) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// Temporary files are named ".NAME.vorn-XXXXXX" beside the file NAME; the
// saver holds an advisory lock on its temporary file from its creation to
// its close, so one that nobody holds was left by a save that died.
constexpr std::string_view kTempMarker = ".vorn-";
constexpr size_t kTempUniqueChars = 6;  // what mkstemp puts in place of the XXXXXX

std::string tempPrefix(const std::string& path) {
  return "." + dos::LastComponentOf(path) + std::string(kTempMarker);
}

bool isTempNameOf(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + kTempUniqueChars || !entry.starts_with(prefix)) return false;
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files of earlier saves of `path` that no process
// holds: a save killed before its rename leaves one. Each is locked before it
// is removed, so a save that is writing one keeps it.
void removeStaleTemporaries(const std::string& path) {
  const std::string directory = dos::ParentOf(path);
  const std::string prefix = tempPrefix(path);
  dos::ForEachEntry(directory, [&](std::string_view entry) {
    if (!isTempNameOf(entry, prefix)) return;
    const std::string name = directory + "/" + std::string(entry);
    const OwnedFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat held {};
    if (!fd.valid() || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
        held.st_uid != ::geteuid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
      return;
    struct stat named {};
    if (::lstat(name.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      ::unlink(name.c_str());
  });
}

// Makes the temporary file beside `path` and takes its lock. A cleaner of
// another save may have removed the name between the two: then a new one.
OwnedFd makeTemporary(const std::string& path, std::string& temp) {
  const std::string directory = dos::ParentOf(path);
  for (;;) {
    temp = (directory == "/" ? std::string("/") : directory + "/") + tempPrefix(path) + "XXXXXX";
    OwnedFd fd(::mkstemp(temp.data()));
    if (!fd.valid()) return fd;
    struct stat made {};
    if (::flock(fd.get(), LOCK_EX) != 0 || ::fstat(fd.get(), &made) != 0) {
      const int err = errno;
      fd.reset();
      ::unlink(temp.c_str());
      errno = err;
      return OwnedFd();
    }
    if (made.st_nlink > 0) return fd;
  }
}

enum class Outcome { Done, WriteInPlace };

// Writes the bytes to a new file beside the target, with the old file's
// owner, group and permission bits, and renames it over the target. Asks for
// the write in place where the new file cannot have the old one's owner or
// the directory takes no new file.
Outcome replaceThroughNewFile(const std::string& path, const struct stat* old, const uint8_t* bytes,
                              int64_t count) {
  const std::string directory = dos::ParentOf(path);
  std::string temp;
  OwnedFd fd = makeTemporary(path, temp);
  if (!fd.valid()) {
    if (old != nullptr && (errno == EACCES || errno == EPERM)) return Outcome::WriteInPlace;
    failWith(errno);
    return Outcome::Done;
  }
  struct stat made {};
  const bool sameOwner = old == nullptr || (::fstat(fd.get(), &made) == 0 && made.st_uid == old->st_uid &&
                                            made.st_gid == old->st_gid);
  if (!sameOwner && ::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
    fd.reset();
    ::unlink(temp.c_str());
    return Outcome::WriteInPlace;
  }
  // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
  const mode_t mode = old != nullptr ? old->st_mode & kPermissionBits : newFileMode();
  const bool written = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), bytes, count) &&
                       dos::HostWrites().fsync(fd.get()) == 0 && fd.close();
  if (!written) {
    const int writeErrno = errno;
    fd.reset();
    ::unlink(temp.c_str());
    failWith(writeErrno);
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
  if (!dos::CheckName(name)) return;  // drive letters name no drive here
  std::string path;
  if (!saveTarget(HostPath(name, createCase), path)) {
    failWith(errno);
    return;
  }
  struct stat dirStat {};
  if (::stat(dos::ParentOf(path).c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) {
    SetDosErrorNumber(kErrorPathNotFound);
    return;
  }
  removeStaleTemporaries(path);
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
    SetDosErrorNumber(kErrorAccessDenied);
    return;
  }
  if ((old.st_mode & S_IWUSR) == 0) {
    SetDosErrorNumber(kErrorAccessDenied);
    return;
  }
  // A new file would part the name from the file's other links.
  if (old.st_nlink > 1 || replaceThroughNewFile(path, &old, bytes, count) == Outcome::WriteInPlace)
    writeInPlace(path, old, bytes, count);
}

}  // namespace vorn::console
