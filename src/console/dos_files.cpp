// Opening, creating, reading, writing and closing files through DOS handles.

#include "console/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>

#include "console/dos_host.h"
#include "console/owned_fd.h"
#include "pc/write_all.h"

namespace vorn::console {

namespace {

constexpr int kFirstFileHandle = 5;  // 0-4 are the standard devices
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kEndOfFileMark = 0x1A;
constexpr uint8_t kLineFeed = 0x0A;
constexpr mode_t kNewFileMode = 0666;

// For failures on an open handle, where no path is at hand; ENOENT would come out as 76.
void failWithErrno(int err) { SetDosErrorNumber(dos::NumberForErrno(err, {})); }

// Keeps every open file above the standard devices, so that FileClose can close it.
OwnedFd aboveStandardDevices(int fd) {
  // A failed open (-1) and a descriptor from 5 up pass through. When a standard stream is closed,
  // open can return 0 to 4; the duplicate then takes the lowest free number from 5 up, and the low
  // one is closed on return.
  if (fd < 0 || fd >= kFirstFileHandle) return OwnedFd(fd);
  const OwnedFd low(fd);
  return OwnedFd(::fcntl(fd, F_DUPFD_CLOEXEC, kFirstFileHandle));
}

// Reads until count bytes or the end of the file; the bytes read, or -1.
ssize_t readUpTo(int handle, uint8_t* buffer, size_t count) {
  // One read may deliver less than was asked without the file being at its end, so the loop goes
  // on until a read gives 0. A total below count therefore means the end of the file. An
  // interrupted read is repeated; another failure gives -1, even after some bytes have arrived.
  size_t done = 0;
  while (done < count) {
    const ssize_t got = dos::HostReads().read(handle, buffer + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// After a CR that was the last byte read: moves past an LF that follows it.
void skipLineFeed(int handle) {
  // Whether an LF follows can be told only by reading one more byte. Any other byte belongs to the
  // next line and is given back by stepping the position back one; at the end of the file there is
  // nothing to give back.
  uint8_t next = 0;
  if (readUpTo(handle, &next, 1) == 1 && next != kLineFeed && ::lseek(handle, -1, SEEK_CUR) < 0)
    failWithErrno(errno);
}

// Asks the open descriptor, not the name, so the answer holds for the file that was really opened.
bool isRegularFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Opens a regular file with `access` (O_RDWR or O_RDONLY): its handle, or
// the error number. The open does not block, in case a FIFO or device took
// the name since the caller's tests.
void openRegularFile(const std::string& host, int access, int& handle) {
  // The handle is written on success only, so callers set it to -1 beforehand.
  OwnedFd fd = aboveStandardDevices(::open(host.c_str(), access | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) {
    SetDosErrorNumber(dos::NumberForErrno(errno, host));
    return;
  }
  // O_NONBLOCK served the open alone; it is cleared so that later reads and writes wait as usual.
  if (!isRegularFile(fd.get()) || ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0) {
    SetDosErrorNumber(kErrorAccessDenied);
    return;
  }
  handle = fd.release();  // FileClose closes it
}

// A file of 3 GiB reads as 2147483647 instead of wrapping to a negative length.
int32_t clampedLength(off_t length) {
  return static_cast<int32_t>(std::min<off_t>(length, std::numeric_limits<int32_t>::max()));
}

// The status of a named file, for the queries that leave the error state as
// it was: false when the name does not resolve or the file cannot be seen.
bool statOfName(std::string_view name, std::string& host, struct stat& info) {
  // ResolveName sets the error number for a refused name, so the number is put back before the
  // stat.
  const int saved = DosErrorNumber();
  const bool resolved = dos::ResolveName(name, host);
  SetDosErrorNumber(saved);
  return resolved && ::stat(host.c_str(), &info) == 0;
}

}  // namespace

namespace dos {

HostReadCalls& HostReads() {
  static HostReadCalls calls;
  return calls;
}

}  // namespace dos

void FileOpen(std::string_view name, int& handle) {
  SetDosErrorNumber(0);
  handle = -1;
  std::string host;
  if (!dos::ResolveName(name, host)) return;
  // The tests come before the open, so that a device or FIFO is not touched. The read-only test is
  // needed for root, whom the host would let open such a file for writing.
  if (dos::IsOtherThanRegularFile(host) || dos::IsReadOnlyFile(host)) {
    SetDosErrorNumber(kErrorAccessDenied);
    return;
  }
  openRegularFile(host, O_RDWR, handle);
}

void FileOpenForReading(std::string_view name, int& handle) {
  SetDosErrorNumber(0);
  handle = -1;
  std::string host;
  if (!dos::ResolveName(name, host)) return;
  if (dos::IsOtherThanRegularFile(host)) {
    SetDosErrorNumber(kErrorAccessDenied);
    return;
  }
  HostFileOpenForReading(host, handle);
}

int FileReadOnly(std::string_view name) {
  std::string host;
  struct stat info {};
  if (!statOfName(name, host, info) || !S_ISREG(info.st_mode)) return 0;
  // The owner's bit is tested by itself because access grants root writing whatever the bits say;
  // access then covers files of other users and read-only mounts.
  return (info.st_mode & S_IWUSR) == 0 || ::access(host.c_str(), W_OK) != 0 ? -1 : 0;
}

std::string NameKind(std::string_view name) {
  std::string host;
  struct stat info {};
  if (!statOfName(name, host, info)) return {};
  if (S_ISDIR(info.st_mode)) return "a directory";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  if (S_ISFIFO(info.st_mode)) return "a FIFO";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return {};
}

void HostFileOpenForReading(const std::string& hostPath, int& handle) {
  SetDosErrorNumber(0);
  handle = -1;
  openRegularFile(hostPath, O_RDONLY, handle);
}

void CreateEmptyFile(std::string_view name) {
  SetDosErrorNumber(0);
  std::string host;
  if (!dos::ResolveName(name, host)) return;
  if (dos::IsOtherThanRegularFile(host)) {
    SetDosErrorNumber(kErrorAccessDenied);
    return;
  }
  // Must come before the open: O_TRUNC empties the file at once, and root would get past the
  // missing write bit.
  if (dos::IsReadOnlyFile(host)) {
    SetDosErrorNumber(kErrorAccessDenied);
    return;
  }
  OwnedFd fd(
      ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, kNewFileMode));
  if (!fd.valid()) {
    // Saved because the lstat below may overwrite errno.
    const int err = errno;
    struct stat info {};
    // lstat does not follow links, so a link whose target is missing counts as an existing name.
    const bool exists = ::lstat(host.c_str(), &info) == 0;
    // Refused although nothing has the name: the directory does not let an entry be made, which is
    // 67. A refusal for an existing name gives 75 through the table.
    if ((err == EACCES || err == EPERM) && !exists) {
      SetDosErrorNumber(kErrorDirectoryFull);
    } else {
      SetDosErrorNumber(dos::NumberForErrno(err, host));
    }
    return;
  }
  if (!fd.close()) failWithErrno(errno);
}

void FileClose(int handle) {
  SetDosErrorNumber(0);
  // Also catches the -1 of a failed open. Handles 0 to 4 are refused so that the standard streams
  // stay open.
  if (handle < kFirstFileHandle) {
    SetDosErrorNumber(kErrorInvalidHandle);
    return;
  }
  if (::close(handle) != 0) failWithErrno(errno);
}

uint16_t ReadBlock(int handle, uint8_t* buffer, uint16_t count) {
  SetDosErrorNumber(0);
  if (count == 0) {
    SetDosErrorNumber(kErrorSectorNotFound);
    return 0;
  }
  const ssize_t got = readUpTo(handle, buffer, count);
  if (got < 0) {
    failWithErrno(errno);
    return 0;
  }
  // The bytes that did arrive are still good: asking for 512 with 100 left returns 100 and sets
  // 62.
  if (got < count) SetDosErrorNumber(kErrorEndOfFile);
  return static_cast<uint16_t>(got);
}

void WriteBlock(int handle, const uint8_t* buffer, uint16_t count) {
  SetDosErrorNumber(0);
  if (count == 0) {
    SetDosErrorNumber(kErrorSectorNotFound);
    return;
  }
  const size_t put = pc::WriteAll(handle, buffer, count);
  // When nothing was written, errno decides the number. A partial write gives 61 whatever stopped
  // it, as do ENOSPC and EDQUOT with nothing written.
  if (put == 0 && errno != ENOSPC && errno != EDQUOT) {
    failWithErrno(errno);
  } else if (put < count) {
    SetDosErrorNumber(kErrorDiskFull);
  }
}

std::string_view ReadLine(int handle, std::string& lineBuffer) {
  SetDosErrorNumber(0);
  // The buffer's size is the limit for the read and is not changed here, so the caller sizes it
  // before the call.
  if (lineBuffer.empty()) {
    SetDosErrorNumber(kErrorSectorNotFound);
    return {};
  }
  auto* bytes = reinterpret_cast<uint8_t*>(lineBuffer.data());
  // Reads a whole buffer at a time and later seeks back over what lies behind the line, so the
  // handle must be seekable.
  const ssize_t got = readUpTo(handle, bytes, lineBuffer.size());
  if (got < 0) {
    failWithErrno(errno);
    return {};
  }
  if (got == 0) {
    SetDosErrorNumber(kErrorEndOfFile);
    return {};
  }
  const size_t n = static_cast<size_t>(got);
  const uint8_t* end =
      std::find_if(bytes, bytes + n, [](uint8_t b) { return b == kCarriageReturn || b == kLineFeed; });
  const bool endFound = end != bytes + n;
  size_t length = static_cast<size_t>(end - bytes);
  if (endFound) {
    // The next read starts past the line end: CR LF, a lone CR or a lone LF.
    size_t next = length + 1;
    if (*end == kCarriageReturn && next < n && bytes[next] == kLineFeed) ++next;
    // With a buffer of 10 holding AB, CR, LF and CDEFGH, length is 2 and next is 4, so the
    // position moves by 4 - 10 = -6 and the next call starts at C.
    if (::lseek(handle, static_cast<off_t>(next) - static_cast<off_t>(n), SEEK_CUR) < 0) {
      failWithErrno(errno);
    } else if (*end == kCarriageReturn && next == n) {
      skipLineFeed(handle);
    }
  }
  // Only a mark in the line's last place is dropped; one further inside stays part of the text.
  if (length > 0 && bytes[length - 1] == kEndOfFileMark) --length;
  // The full buffer is returned along with the error, and the position stays behind it, so another
  // call continues the same line.
  if (!endFound && n == lineBuffer.size()) SetDosErrorNumber(kErrorSectorNotFound);
  return std::string_view(lineBuffer.data(), length);
}

namespace {

FileStamp stampOf(const struct stat& info) {
  return FileStamp{true,
                   static_cast<uint64_t>(info.st_dev),
                   static_cast<uint64_t>(info.st_ino),
                   static_cast<int64_t>(info.st_size),
                   static_cast<int64_t>(info.st_mtim.tv_sec),
                   static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace

FileStamp FileStampOf(std::string_view name) {
  std::string host;
  struct stat info {};
  // The default stamp has exists false, so two stamps of a missing file compare equal.
  if (!statOfName(name, host, info)) return {};
  return stampOf(info);
}

FileStamp OpenFileStamp(int handle) {
  struct stat info {};
  return ::fstat(handle, &info) == 0 ? stampOf(info) : FileStamp{};
}

int32_t OpenFileLength(int handle) {
  SetDosErrorNumber(0);
  const off_t position = ::lseek(handle, 0, SEEK_CUR);
  // The length is found by moving to the end, so the position is saved first and restored after.
  // If the first seek fails the second is skipped, which leaves errno as the first one set it.
  const off_t length = position < 0 ? -1 : ::lseek(handle, 0, SEEK_END);
  if (length < 0 || ::lseek(handle, position, SEEK_SET) < 0) {
    failWithErrno(errno);
    return -1;
  }
  return clampedLength(length);
}

}  // namespace vorn::console
