/*
 * Writes a buffer piece by piece, resuming after short or interrupted writes, until done or
 * failed.
 */
#include "pc/write_all.h"

#include <cerrno>
#include <cstdint>

namespace vorn::pc {

size_t WriteAll(int fd, const void* bytes, size_t count, WriteCall write) {
  const auto* next = static_cast<const uint8_t*>(bytes);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = write(fd, next + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return need not set errno, which could hold a stale reason.
      if (n == 0) errno = ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

}  // namespace vorn::pc
