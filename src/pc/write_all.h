#pragma once
// Writing a whole buffer to a file descriptor, the one loop every writer of
// the program shares: files, the emergency copy, the terminal and stderr.

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

namespace vorn::pc {

// The host's write call, or a test's stand-in for it.
using WriteCall = ssize_t (*)(int fd, const void* bytes, size_t count);

// Writes `count` bytes, retrying after a signal interrupts the call; returns
// how many were written. Fewer than `count` means a failure, with errno
// saying why (ENOSPC where the call wrote nothing and named no error).
// Async-signal-safe, so a signal handler may call it.
size_t WriteAll(int fd, const void* bytes, size_t count, WriteCall write = ::write);

}  // namespace vorn::pc
