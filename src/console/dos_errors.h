#pragma once
// The error numbers that the shared DOS error state holds (DosErrorNumber),
// the one list every layer names them from: the DOS numbers the file services
// report, and the program's own for memory and limits.

namespace vorn::console {

enum DosError : int {
  kErrorNone = 0,
  kErrorNoMemoryBlock = 7,      // no block of memory large enough for the file's bytes
  kErrorOutOfStringSpace = 14,  // the text does not fit into the free string space
  kErrorInvalidHandle = 52,     // a handle that names no open file
  kErrorFileNotFound = 53,      // the directory exists, the file does not
  kErrorDiskFull = 61,          // a write that wrote fewer bytes than asked
  kErrorEndOfFile = 62,         // a read that got fewer bytes than asked; for a whole file, an empty one
  kErrorBadFileName = 64,       // a name refused by its syntax or too long for the host
  kErrorDirectoryFull = 67,     // creation refused for a name that does not exist
  kErrorWriteProtected = 70,    // a file system mounted read-only
  kErrorWriteFault = 73,        // the device failed the transfer
  kErrorAccessDenied = 75,      // permission refused, a read-only file written, or not a regular file
  kErrorPathNotFound = 76,      // a directory of the name is missing
  kErrorInvalidDrive = 77,      // a drive letter: it names no drive here
  kErrorTooManyOpenFiles = 78,  // no file descriptor left
  kErrorSectorNotFound = 83,    // a zero-byte transfer, or a line longer than the buffer
  kErrorFileTooLarge = 100,     // more lines or bytes than the limits allow
  kErrorOtherFailure = 127,     // a host failure with no number of its own
};

}  // namespace vorn::console
