#pragma once
// An open host file descriptor that closes itself, so that no path of a file
// service leaves a file open.

#include <unistd.h>

#include <cerrno>

namespace vorn::console {

class OwnedFd {
 public:
  explicit OwnedFd(int fd = -1) : fd_(fd) {}
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.release()) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  // Closes without touching errno, which may still tell why a call failed.
  ~OwnedFd() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Hands the descriptor over to a caller that closes it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor held and takes `fd`, keeping errno.
  void reset(int fd = -1) {
    if (fd_ >= 0) {
      const int err = errno;
      ::close(fd_);
      errno = err;
    }
    fd_ = fd;
  }
  // Closes now and says whether the close succeeded (errno tells why not): a
  // failed close may have lost written bytes.
  bool close() { return ::close(release()) == 0; }

 private:
  int fd_;
};

}  // namespace vorn::console
