/*
 * Checks what WriteTextFile leaves on disk: the bytes, the owner, mode and links of the file, and
 * the names beside it. A save goes through a temporary file that is renamed over the old one, or
 * writes in place where a new file could not keep the links or the owner. Failures are provoked by
 * permissions, small memory measures, replaced host calls and a full tmpfs. Saves that need
 * another user, a private mount or a kill run in a forked child, and the parent reads its exit
 * status.
 */
#include "files/save_text.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "console/dos_host.h"
#include "files/load_text.h"
#include "support/replaced_call.h"
#include "temp_dir_fixture.h"

namespace vorn::files {
namespace {

// Line i goes to element i + 1, as elements count from 1, so the lines must not outnumber the
// capacity. Elements left over stay empty, and the save drops them from the end.
editor::TextLines textOf(const std::vector<std::string>& lines, int capacity = 100) {
  editor::TextLines text(capacity);
  for (size_t i = 0; i < lines.size(); ++i) text[static_cast<int>(i) + 1] = lines[i];
  return text;
}

class SaveText : public TempDirFixture {};

TEST_F(SaveText, FileImage) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int unixText;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty lines inside kept, after the last dropped", {"a", "", "b", "", ""}, 0, "a\r\n\r\nb\r\n"},
      {"all-empty text gives 0 bytes", {}, 0, ""},
      {"line of three blanks", {"   "}, 0, "   \r\n"},
      {"control characters and zero bytes unchanged", {"\t\0\x1a\x1b"s}, 0, "\t\0\x1a\x1b\r\n"s},
      {"Unix text ends lines with LF", {"a", "", "b"}, -1, "a\n\nb\n"},
  };
  for (const Case& c : cases) {
    // The old bytes give the row with 0 bytes its meaning: the save has to empty the file, not
    // leave it alone.
    writeFile("OUT.TXT", "old contents");
    WriteTextFile("OUT.TXT", textOf(c.lines), c.unixText);
    EXPECT_EQ(console::DosErrorNumber(), 0) << c.name;
    EXPECT_EQ(readFile("OUT.TXT"), c.bytes) << c.name;
  }
}

TEST_F(SaveText, LoadThenSaveNormalises) {
  using namespace std::string_literals;
  // The zero bytes and the 1Ah at the end go, the lone LF stays inside its line because the file
  // has CRs, and the last line gains the CR LF it lacked.
  writeFile("IN.TXT", "one\r\ntwo\nstill two\r\nthree\x1a\0\0"s);
  LoadBuffer buffer;
  ReadWholeFile("IN.TXT", buffer);
  editor::TextLines text(100);
  SplitLines(text, buffer);
  WriteTextFile("IN.TXT", text);
  EXPECT_EQ(readFile("IN.TXT"), "one\r\ntwo\nstill two\r\nthree\r\n");
}

TEST_F(SaveText, NewFileIsCreated) {
  WriteTextFile("NEW.TXT", textOf({"x"}));
  EXPECT_EQ(console::DosErrorNumber(), 0);
  EXPECT_EQ(readFile("NEW.TXT"), "x\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"NEW.TXT"}) << "no temporary file is left behind";
}

// 0640 differs from the 0644 that a new file commonly gets under a umask of 022, so the bits have
// to be carried over.
TEST_F(SaveText, ReplacingKeepsPermissionBits) {
  writeFile("P.TXT", "old");
  ::chmod((dir / "P.TXT").c_str(), 0640);
  WriteTextFile("P.TXT", textOf({"new"}));
  EXPECT_EQ(console::DosErrorNumber(), 0);
  EXPECT_EQ(readFile("P.TXT"), "new\r\n");
  EXPECT_EQ(mode("P.TXT"), 0640u);
  EXPECT_EQ(entries(), std::vector<std::string>{"P.TXT"});
}

TEST_F(SaveText, FailuresLeaveTheOldFile) {
  struct Case {
    const char* name;
    std::string target;
    int64_t largestFreeBlock;
    int error;
  };
  std::filesystem::create_directory(dir / "SUB");
  writeFile("RO.TXT", "read-only contents");
  ::chmod((dir / "RO.TXT").c_str(), 0444);
  writeFile("BIG.TXT", "old big");
  // Root may write a file of mode 0444, so for root the refusal has to come from the mode bits and
  // not from a failed open. The small block leaves 3 bytes above the 1280 held back, while "new
  // text" with its CR LF needs 10.
  const Case cases[] = {
      {"read-only file refused", "RO.TXT", 1 << 30, 75}, {"no memory for the image", "BIG.TXT", 1280 + 3, 7},
      {"a directory is no file", "SUB", 1 << 30, 75},    {"missing directory", "NODIR\\X.TXT", 1 << 30, 76},
      {"drive letter", "C:X.TXT", 1 << 30, 77},          {"bad name", std::string(256, 'N'), 1 << 30, 64},
  };
  for (const Case& c : cases) {
    headless.memoryMeasures.largestFreeBlock = c.largestFreeBlock;
    WriteTextFile(c.target, textOf({"new text"}));
    EXPECT_EQ(console::DosErrorNumber(), c.error) << c.name;
  }
  EXPECT_EQ(readFile("RO.TXT"), "read-only contents");
  EXPECT_EQ(readFile("BIG.TXT"), "old big");
  EXPECT_EQ(entries(), (std::vector<std::string>{"BIG.TXT", "RO.TXT", "SUB"}));
}

// lstat looks at a link itself and not at its target, which shows whether a link is still a link.
// If it fails the result stays zero, which is no file type.
struct stat statOf(const std::filesystem::path& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

TEST_F(SaveText, LinksStayAsTheyAre) {
  writeFile("T.TXT", "old");
  std::filesystem::create_symlink("T.TXT", dir / "L.TXT");
  std::filesystem::create_directory(dir / "SUB");
  writeFile("SUB/IN.TXT", "old");
  std::filesystem::create_symlink("SUB/IN.TXT", dir / "REL.TXT");
  std::filesystem::create_symlink("L.TXT", dir / "CHAIN.TXT");
  std::filesystem::create_symlink("made.txt", dir / "D.TXT");
  writeFile("A.TXT", "old");
  std::filesystem::create_hard_link(dir / "A.TXT", dir / "B.TXT");
  struct Case {
    const char* name;
    std::string saved;    // the name the save is given
    std::string written;  // the file that must then hold the text
  };
  const Case cases[] = {
      {"a symbolic link: its target is written", "L.TXT", "T.TXT"},
      {"a link into another directory", "REL.TXT", "SUB/IN.TXT"},
      {"a link to a link", "CHAIN.TXT", "T.TXT"},
      {"a dangling link: its target is created", "D.TXT", "made.txt"},
      {"a hard link: the other name sees the text", "A.TXT", "B.TXT"},
  };
  for (const Case& c : cases) {
    const struct stat before = statOf(dir / c.saved);
    // The case name is the text, so T.TXT, which two rows write, shows which save reached it last.
    WriteTextFile(c.saved, textOf({c.name}));
    EXPECT_EQ(console::DosErrorNumber(), 0) << c.name;
    EXPECT_EQ(readFile(c.written), std::string(c.name) + "\r\n") << c.name;
    EXPECT_EQ(statOf(dir / c.saved).st_mode & S_IFMT, before.st_mode & S_IFMT)
        << c.name << ": a link stays a link";
  }
  // A rename over A.TXT would give it a new inode and leave the old text under B.TXT.
  EXPECT_EQ(statOf(dir / "A.TXT").st_ino, statOf(dir / "B.TXT").st_ino) << "still one file";
  EXPECT_EQ(statOf(dir / "A.TXT").st_nlink, 2u);
  EXPECT_EQ(entries(), (std::vector<std::string>{"A.TXT", "B.TXT", "CHAIN.TXT", "D.TXT", "L.TXT", "REL.TXT",
                                                 "SUB", "T.TXT", "made.txt"}))
      << "no temporary file is left behind";
}

TEST_F(SaveText, AnotherOwnersFileKeepsItsOwnerAndGroup) {
  writeFile("THEIRS.TXT", "old");
  if (::chown((dir / "THEIRS.TXT").c_str(), 4242, 4343) != 0)
    GTEST_SKIP() << "this user cannot give files away";
  ::chmod((dir / "THEIRS.TXT").c_str(), 0664);
  WriteTextFile("THEIRS.TXT", textOf({"new"}));
  EXPECT_EQ(console::DosErrorNumber(), 0);
  EXPECT_EQ(readFile("THEIRS.TXT"), "new\r\n");
  const struct stat after = statOf(dir / "THEIRS.TXT");
  EXPECT_EQ(after.st_uid, 4242u);
  EXPECT_EQ(after.st_gid, 4343u);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
}

// Runs the save in a child process as the user nobody, or as this user when
// it is not root; the DOS error number it left, or -1 when that was not possible.
constexpr uid_t kNobody = 65534;
// The error number lives in the child's copy of memory, so the exit status carries it back. That
// holds 8 bits, with 255 kept for a failed change of user. _exit skips the exit handlers and
// stream flushes inherited from the parent.
int savedAsAUser(const std::function<void()>& save) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The groups have to change before the user: after setuid the process is no longer root and
    // may not change them.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(255);
    save();
    ::_exit(console::DosErrorNumber());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveText, WhereANewFileCannotKeepTheFileTheSaveWritesInPlace) {
  // As root the saves run as another user, who owns the files in SHUT; as
  // any other user the first case cannot be made and is left out.
  const bool root = ::geteuid() == 0;
  std::filesystem::create_directory(dir / "OPEN");
  std::filesystem::create_directory(dir / "SHUT");
  writeFile("OPEN/ROOTS.TXT", "old");
  writeFile("SHUT/MINE.TXT", "old");
  writeFile("SHUT/LOCKED.TXT", "locked");
  ::chmod((dir / "OPEN/ROOTS.TXT").c_str(), 0666);  // root's file, writable for all
  if (root) {
    ASSERT_EQ(::chown((dir / "SHUT/MINE.TXT").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown((dir / "SHUT/LOCKED.TXT").c_str(), kNobody, kNobody), 0);
  }
  ::chmod((dir / "SHUT/LOCKED.TXT").c_str(), 0444);
  ::chmod(dir.c_str(), 0755);
  ::chmod((dir / "OPEN").c_str(), 0777);
  ::chmod((dir / "SHUT").c_str(), 0555);  // takes no new file
  struct Case {
    const char* name;
    std::string file;
    int error;
    std::string contents;
  };
  // In OPEN a new file can be created, but an ordinary user may not give it to root; in SHUT no
  // new file can be created. Both leave writing in place as the way to save, and the unchanged
  // inode proves it.
  const Case cases[] = {
      {"another owner's file: the owner cannot be given to a new file", "OPEN/ROOTS.TXT", 0, "new\r\n"},
      {"a writable file in a directory that is not", "SHUT/MINE.TXT", 0, "new\r\n"},
      {"a read-only file stays refused", "SHUT/LOCKED.TXT", 75, "locked"},
  };
  for (const Case& c : cases) {
    if (!root && c.file.starts_with("OPEN")) continue;
    const struct stat before = statOf(dir / c.file);
    std::string dosName = c.file;
    std::replace(dosName.begin(), dosName.end(), '/', '\\');
    EXPECT_EQ(savedAsAUser([&] { WriteTextFile(dosName, textOf({"new"})); }), c.error) << c.name;
    EXPECT_EQ(readFile(c.file), c.contents) << c.name;
    const struct stat after = statOf(dir / c.file);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name << ": the same file";
    EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
  }
  ::chmod((dir / "SHUT").c_str(), 0755);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "OPEN"), {}), 1)
      << "no temporary file left";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "SHUT"), {}), 2);
}

// Host calls that fail the way a full or failing disk does.
int gWrites = 0;
// The first call writes half and returns the short count, so the caller has to go on with the
// rest, and that next call finds the disk full. Of 102 bytes passed at once, 51 are written first.
// The counter must be 0 again before the next case.
ssize_t halfThenFull(int fd, const void* bytes, size_t count) {
  if (gWrites++ > 0) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, bytes, count / 2);
}
// The writes have succeeded by then, so a save that ignored the result of the flush would report
// success.
int failingFsync(int) {
  errno = EIO;
  return -1;
}

class SaveFailures : public SaveText {};

TEST_F(SaveFailures, AreReportedAndNeverLeaveAHalfFileInPlaceOfTheOld) {
  struct Case {
    const char* name;
    bool hardLinked;  // the save writes in place
    bool shortWrite;  // else the flush fails
    int error;
  };
  const Case cases[] = {
      {"disk full, new file", false, true, 61},
      {"flush fails, new file", false, false, 73},
      {"disk full, in place", true, true, 61},
      {"flush fails, in place", true, false, 73},
  };
  for (const Case& c : cases) {
    // G.TXT has to go as well, since create_hard_link fails when the new name exists.
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
    writeFile("F.TXT", "old contents");
    if (c.hardLinked) std::filesystem::create_hard_link(dir / "F.TXT", dir / "G.TXT");
    gWrites = 0;
    {
      // The block ends the life of both replacements before the checks. The call not under test is
      // replaced by itself, so a case has one cause of failure.
      console::dos::HostWriteCalls& calls = console::dos::HostWrites();
      const ReplacedCall write(calls.write, c.shortWrite ? &halfThenFull : calls.write);
      const ReplacedCall fsync(calls.fsync, c.shortWrite ? calls.fsync : &failingFsync);
      WriteTextFile("F.TXT", textOf({std::string(100, 'n')}));
    }
    EXPECT_EQ(console::DosErrorNumber(), c.error) << c.name;
    EXPECT_EQ(readFile("F.TXT"), "old contents") << c.name;
    if (c.hardLinked) {
      EXPECT_EQ(readFile("G.TXT"), "old contents") << c.name;
    } else {
      EXPECT_EQ(entries(), std::vector<std::string>{"F.TXT"}) << c.name << ": the new file is gone";
    }
  }
}

// A save on a file system with no room left, in a child process of its own
// mount namespace that mounts a small tmpfs at dir/SMALL. The old file there
// holds two pages, which the filler leaves as the only room; the new text
// needs three. The child's exit status: the save's error number when the old
// file and its other name came through whole, 200 when not, 255 when no
// tmpfs could be mounted.
constexpr int kFileHarmed = 200;
constexpr int kNoSmallFileSystem = 255;
int saveOnAFullFileSystem(const std::filesystem::path& dir, bool hardLinked) {
  const std::filesystem::path small = dir / "SMALL";
  // The test calls this twice with the same dir, and create_directory accepts a directory that is
  // there. The first child's tmpfs has gone with its mount namespace, so the second child starts
  // with an empty one.
  std::filesystem::create_directory(small);
  // 8100 bytes take two pages of 4096. The new text is 100 lines of 90 letters and CR LF, 9200
  // bytes, which is more than the 8192 of two pages.
  const std::string old(8100, 'o');
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The mount tree is made private first, or the tmpfs could spread to the parent's namespace
    // and stay mounted there.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
      ::_exit(kNoSmallFileSystem);
    if (!std::ofstream(small / "F.TXT", std::ios::binary).write(old.data(), std::ssize(old)))
      ::_exit(kNoSmallFileSystem);
    if (hardLinked) std::filesystem::create_hard_link(small / "F.TXT", small / "G.TXT");
    {
      std::ofstream filler(small / "FILLER", std::ios::binary);
      const std::string page(4096, 'f');
      // The flush hands the page to the kernel at once, so the loop ends at the first one that
      // finds no room.
      while (filler.write(page.data(), std::ssize(page)) && filler.flush()) {
      }
    }
    WriteTextFile("SMALL\\F.TXT", textOf(std::vector<std::string>(100, std::string(90, 'n'))));
    auto contents = [&](const char* name) {
      std::ifstream in(small / name, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const bool whole = contents("F.TXT") == old && (!hardLinked || contents("G.TXT") == old);
    ::_exit(whole ? console::DosErrorNumber() : kFileHarmed);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child that died from a signal proves nothing about the old file, so it counts as harm.
  return WIFEXITED(status) ? WEXITSTATUS(status) : kFileHarmed;
}

TEST_F(SaveFailures, AFullFileSystemLeavesTheOldFileWhole) {
  for (const bool hardLinked : {false, true}) {
    const char* path = hardLinked ? "in place (hard link)" : "through a new file";
    const int result = saveOnAFullFileSystem(dir, hardLinked);
    // This comes before the checks, since 255 is not harm but would fail the comparison with 61.
    if (result == kNoSmallFileSystem) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_NE(result, kFileHarmed) << path << ": the old file was cut";
    EXPECT_EQ(result, 61) << path;
  }
}

// A save killed before its rename leaves its temporary file; the next save
// of that file removes it, and only it: a temporary that another save holds,
// the temporaries of other files and names that merely look alike stay.
ssize_t killedWhileWriting(int, const void*, size_t) {
  ::raise(SIGKILL);
  // Not reached, as SIGKILL cannot be caught; for the same reason no cleanup in the save can run.
  return -1;
}

TEST_F(SaveText, ASaveRemovesTheTemporaryFilesThatKilledSavesLeft) {
  writeFile("F.TXT", "old");
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The call is set without a ReplacedCall because the change stays in the child's copy of
    // memory; the parent's save below writes as usual.
    console::dos::HostWrites().write = killedWhileWriting;
    WriteTextFile("F.TXT", textOf({"never"}));
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Had the save ended without calling write, the child would have exited with 0 and the test
  // would stop here.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(entries().size(), 2u) << "the killed save left its temporary file";
  // Held01 has a fitting name and is spared for its lock, AbC123 belongs to G.TXT, and backup
  // lacks the vorn- part.
  const std::vector<std::string> kept = {".F.TXT.backup", ".F.TXT.vorn-Held01", ".G.TXT.vorn-AbC123"};
  for (const std::string& name : kept) writeFile(name, "keep");
  std::filesystem::create_directory(dir / ".F.TXT.vorn-Dir001");
  // flock ties the lock to this open file, so another open of the same name conflicts with it even
  // within one process. The descriptor has to stay open until the save is done.
  const int held = ::open((dir / ".F.TXT.vorn-Held01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // as a save that is writing it holds it
  WriteTextFile("F.TXT", textOf({"new"}));
  ::close(held);
  EXPECT_EQ(console::DosErrorNumber(), 0);
  EXPECT_EQ(readFile("F.TXT"), "new\r\n");
  EXPECT_EQ(entries(), (std::vector<std::string>{".F.TXT.backup", ".F.TXT.vorn-Dir001", ".F.TXT.vorn-Held01",
                                                 ".G.TXT.vorn-AbC123", "F.TXT"}));
  for (const std::string& name : kept) EXPECT_EQ(readFile(name), "keep") << name;
}

}  // namespace
}  // namespace vorn::files
