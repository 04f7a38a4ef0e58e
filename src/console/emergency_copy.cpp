/*
 * Works in two phases that share static path buffers. While the program runs normally, the
 * planning call looks up the home directory and builds both candidate paths, since those steps
 * allocate or query the user database. The writing call then uses only these buffers and the
 * stack: it tries the path beside the file, falls back to the home path if that fails, and
 * composes a note telling the outcome. Planning must come first, because an unplanned path is
 * empty and counts as a failure.
 */
#include "console/emergency_copy.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/dos_host.h"
#include "console/owned_fd.h"
#include "pc/cp437.h"
#include "pc/utf8.h"
#include "pc/write_all.h"

namespace vorn::console {
namespace {

constexpr mode_t kCopyMode = 0600;  // the text may be private: only its owner reads the copy
constexpr int kMostTries = 1000;    // NAME.save, NAME.save.1 .. NAME.save.999
constexpr size_t kPathBytes = PATH_MAX;
// Room for both candidate paths, each shorter than PATH_MAX, plus the wording around them.
constexpr size_t kNoteBytes = size_t{3} * PATH_MAX;
constexpr size_t kWriteChunk = 4096;
constexpr uint8_t kFirstUpperHalf = 0x80;
constexpr std::string_view kSuffix = ".save";

// Filled while the program runs normally, read by the copy.
char gBeside[kPathBytes];  // the file's path with ".save", or empty
char gHome[kPathBytes];    // the home directory's copy name, or empty
char gNote[kNoteBytes];

// ---------------------------------------------------------------------------
// Text without allocation: appending to fixed buffers.

struct Buffer {
  char* bytes;
  size_t capacity;
  size_t length = 0;
  bool overflowed = false;

  // Appends all of the text or none of it. One byte stays reserved for the terminator: with a
  // capacity of 4096 and 4090 bytes used, 5 more fit but 6 set the overflow flag.
  void add(std::string_view text) {
    if (length + text.size() >= capacity) {
      overflowed = true;
      return;
    }
    std::memcpy(bytes + length, text.data(), text.size());
    length += text.size();
    bytes[length] = '\0';
  }
  // Takes n from zero up. Digits are filled in from the right end, and the do loop makes 0 come
  // out as one digit.
  void addNumber(int n) {
    char digits[12];
    size_t i = sizeof digits;
    do {
      digits[--i] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0);
    add(std::string_view(digits + i, sizeof digits - i));
  }
};

// Returns literals instead of calling strerror, which is not async-signal-safe.
std::string_view reasonOf(int err) {
  switch (err) {
    case EROFS:
      return "read-only file system";
    case ENOSPC:
    case EDQUOT:
      return "no space left";
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENOENT:
      return "no such directory";
    case ENOTDIR:
      return "not a directory";
    case ENAMETOOLONG:
      return "name too long";
    case EEXIST:
      return "every name is taken";
    case EIO:
      return "input/output error";
    case EMFILE:
    case ENFILE:
      return "too many open files";
    default:
      return "failed";
  }
}

// ---------------------------------------------------------------------------
// Writing the copy.

// Collects the file's bytes in chunks and writes each chunk when it is full.
struct ChunkWriter {
  int fd;
  char chunk[kWriteChunk];
  size_t used = 0;
  // Once set, later chunks are dropped, so no further write can replace the errno of the first
  // failure.
  bool failed = false;

  void put(std::string_view bytes) {
    for (char c : bytes) {
      // A full chunk is written only when another byte arrives, so the last one needs the closing
      // flush in writeLines.
      if (used == kWriteChunk) flush();
      chunk[used++] = c;
    }
  }
  void flush() {
    if (!failed && pc::WriteAll(fd, chunk, used) != used) failed = true;
    used = 0;
  }
};

bool lineEmpty(const EmergencyLines& text, int i) {
  return text.characters != nullptr ? text.characters[i].empty() : text.lines[i].empty();
}

// Lines "a", "", "b", "", "" give 3: the inner empty line stays, the trailing two go. A text of
// empty lines gives 0, leaving just the prefix.
int lastSavedLine(const EmergencyLines& text) {
  int last = text.count;
  while (last > 0 && lineEmpty(text, last - 1)) --last;
  return last;
}

void putBytes(ChunkWriter& out, const std::string& line, bool utf8) {
  for (size_t k = 0; k < line.size(); ++k) {
    const auto byte = static_cast<uint8_t>(line[k]);
    out.put(utf8 && byte >= kFirstUpperHalf ? pc::GlyphOf(byte) : std::string_view(&line[k], 1));
  }
}

void putCharacters(ChunkWriter& out, const Line& line, bool utf8) {
  for (const char32_t c : line) {
    if (utf8) {
      char bytes[4];
      const int n = pc::EncodeUtf8(c, bytes);
      out.put(std::string_view(bytes, static_cast<size_t>(n)));
    } else {
      const char byte = static_cast<char>(pc::ByteOfCharacter(c));
      out.put(std::string_view(&byte, 1));
    }
  }
}

bool writeLines(int fd, const EmergencyLines& text) {
  ChunkWriter out{fd, {}};
  out.put(text.prefix);
  for (int i = 0, last = lastSavedLine(text); i < last; ++i) {
    if (text.characters != nullptr) {
      putCharacters(out, text.characters[i], text.utf8);
    } else {
      putBytes(out, text.lines[i], text.utf8);
    }
    out.put(text.unixLines ? "\n" : "\r\n");
  }
  out.flush();
  return !out.failed && ::fsync(fd) == 0;
}

// Writes the copy under the first free name that starts with `base`; 0 and
// the name in `written`, or the errno value of the failure.
int writeCopy(const char* base, const EmergencyLines& text, char* written) {
  if (base[0] == '\0') return ENOENT;
  for (int n = 0; n < kMostTries; ++n) {
    Buffer name{written, kPathBytes};
    name.add(base);
    if (n > 0) {
      name.add(".");
      name.addNumber(n);
    }
    // Checked before the open, so a path cut short is never created.
    if (name.overflowed) return ENAMETOOLONG;
    // O_EXCL never follows a link: a name that exists in any form is passed over.
    OwnedFd fd(::open(written, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kCopyMode));
    if (!fd.valid() && errno == EEXIST) continue;
    if (!fd.valid()) return errno;
    // The umask can take bits away from the mode given to open; fchmod sets it exactly.
    const bool done = ::fchmod(fd.get(), kCopyMode) == 0 && writeLines(fd.get(), text);
    // Kept now, because the close and unlink below may change errno.
    const int err = errno;
    if (!done || !fd.close()) {
      fd.reset();
      ::unlink(written);
      // The text was written and flushed but closing failed, which is reported as an input/output
      // error.
      return done ? EIO : err;
    }
    return 0;
  }
  return EEXIST;
}

void setPath(char* target, std::string_view first, std::string_view second) {
  Buffer path{target, kPathBytes};
  path.add(first);
  path.add(second);
  path.add(kSuffix);
  // A path that does not fit becomes empty, which writeCopy refuses with ENOENT.
  if (path.overflowed) target[0] = '\0';
}

std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

void PlanEmergencyCopy(const std::string& hostPath) {
  pc::GlyphOf(kFirstUpperHalf);  // the code page's tables exist before the copy may need them
  setPath(gBeside, hostPath, "");
  const std::string base = dos::LastComponentOf(hostPath);
  const std::string home = homeDirectory();
  if (home.empty()) {
    gHome[0] = '\0';
  } else {
    // Home "/home/u" and base "A.TXT" give "/home/u/A.TXT.save"; a home of "/" gets no second
    // slash.
    setPath(gHome, home.back() == '/' ? home : home + "/", base);
  }
}

const char* WriteEmergencyCopy(const EmergencyLines& text) {
  char written[kPathBytes];
  Buffer note{gNote, kNoteBytes};
  const int besideError = writeCopy(gBeside, text, written);
  int homeError = 0;
  // The second attempt rebuilds the name from the start of the same buffer, so after a success it
  // holds the path really used.
  if (besideError != 0) homeError = gHome[0] == '\0' ? ENOENT : writeCopy(gHome, text, written);
  if (besideError == 0 || homeError == 0) {
    note.add("vorn: the changed text was saved in ");
    note.add(written);
  } else {
    note.add("vorn: the changed text could not be saved: ");
    note.add(gBeside[0] != '\0' ? std::string_view(gBeside) : "beside the file");
    note.add(": ");
    note.add(reasonOf(besideError));
    note.add("; ");
    note.add(gHome[0] != '\0' ? std::string_view(gHome) : "no home directory");
    if (gHome[0] != '\0') {
      note.add(": ");
      note.add(reasonOf(homeError));
    }
  }
  note.add("\n");
  // Points to static storage: it stays valid after the return, until the next call overwrites it.
  return gNote;
}

}  // namespace vorn::console
