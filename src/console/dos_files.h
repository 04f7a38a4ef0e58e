#pragma once
// DOS-style file access on POSIX files, with the shared error state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::console {

struct DosErrorState {
  int errorNumber = 0;  // 0 = no error
};
// The error state every file service sets and DosErrorNumber reads.
DosErrorState& DosErrors();

// -1 when the last file operation failed, else 0.
int DosFailed();
// The last file operation's error number (dos_errors.h), 0 after a success.
int DosErrorNumber();
// Sets the error number, as the file operations and their callers do.
void SetDosErrorNumber(int n);
// The DOS version as major * 100 + minor: 622.
int DosVersion();
// The time of day in seconds since midnight, to hundredths of a second.
float TimeOfDay();
// Tells the machine when a step timed by TimeOfDay comes due next, so that a
// program that polls meanwhile is woken for it.
void ScheduleTimedStep(float timeOfDay);
// -1 when a regular file matches spec ("?" and "*" in its last part), else 0.
int FileExists(std::string_view spec);
// How many regular files match spec.
int FileCount(std::string_view spec);
// The size of the file spec names (the exact spelling before a case twin);
// -1 and error 53 when none. Sizes past 2 GiB read as the largest.
int32_t FileSize(std::string_view spec);
// The name of the regular file that FileSize would measure, as it is spelled
// on the host (in DOS characters), with spec's directory part; empty when no
// regular file matches.
// Opening it reaches that very file, not a case twin or a FIFO of the name.
std::string FoundFileName(std::string_view spec);
// Writes the names of the files matching spec into the slots, one each, in
// upper case and blank-padded to twelve; error 53 when none, 83 when a slot
// is missing or shorter than twelve.
void ListFileNames(std::string_view spec, std::vector<std::string>& slots);
// Opens a regular file for reading and writing; its handle, or -1 with the
// error number (75 for a read-only file, a directory, a device).
void FileOpen(std::string_view name, int& handle);
// Opens a DOS name for reading only, as a text is loaded: a regular file that
// may be read, read-only or not; a directory, device, FIFO or socket gives 75.
void FileOpenForReading(std::string_view name, int& handle);
// -1 when the regular file a DOS name reaches can be read but not written by
// this user (no owner's write bit counts as read-only, also for root), else 0.
// It does not touch the error state.
int FileReadOnly(std::string_view name);
// What a DOS name that exists as something other than a regular file is: "a
// directory", "a device", "a FIFO" or "a socket"; empty for anything else.
// It does not touch the error state.
std::string NameKind(std::string_view name);
// Opens a host path (no DOS name rules) for reading only, as the setting
// files outside the current directory are: a regular file, or error 75.
void HostFileOpenForReading(const std::string& hostPath, int& handle);
// Creates the file empty, or empties it (75 for a read-only file).
void CreateEmptyFile(std::string_view name);
// Closes a handle of FileOpen (52 for one that names no open file).
void FileClose(int handle);
// Reads count bytes from the file position on and returns how many: fewer
// (error 62) where the file ends first; 83 for count 0.
uint16_t ReadBlock(int handle, uint8_t* buffer, uint16_t count);
// Writes count bytes at the file position (61 when not all fit, 83 for count 0).
void WriteBlock(int handle, const uint8_t* buffer, uint16_t count);
// Reads the next line: up to CR LF, a lone CR or a lone LF (not kept), a
// final Ctrl-Z dropped; 62 at the end of the file, 83 when the line is longer
// than lineBuffer, whose size bounds the read. The line is a view of
// lineBuffer's first characters.
std::string_view ReadLine(int handle, std::string& lineBuffer);
// The open file's length; its position stays.
int32_t OpenFileLength(int handle);
// -1 when the name follows the DOS rules (1-64 visible characters, none of
// "/[]*?|<>+=;, or a quote, one dot in the last part, a colon only after a
// drive letter, no backslash at the end), else 0.
int ValidFileName(std::string_view name);
// -1 when a name can name a file here: any path Linux takes (1 to 4095 bytes
// as the host spells it, no NUL, no component longer than 255 bytes) without
// "?", which stands for a host byte that is no UTF-8; every name ValidFileName
// accepts is one. Else 0.
int ValidHostName(std::string_view name);
// Cuts a DOS name into its drive letter, directory path and last part, each
// copied into the start of its string (as far as it reaches) with its length.
void SplitFileSpec(std::string_view spec, std::string& drive, int& hasDrive, std::string& path, int& pathLen,
                   std::string& name, int& nameLen);

// What tells whether another program changed a file: its identity, size and
// modification time, or that there is no file of the name.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of the file a DOS name reaches (a symbolic link followed), and of
// an open file. Neither touches the error state.
FileStamp FileStampOf(std::string_view name);
FileStamp OpenFileStamp(int handle);

// The host path that a DOS name stands for: "\" becomes "/", each component
// matched to the directory's entries without regard to case (of A-Z only).
// `createCase` spells a new last component: as given, or in lower case.
enum class NewNameCase { AsGiven, Lower };
std::string HostPath(std::string_view dosName, NewNameCase createCase = NewNameCase::AsGiven);

// Names are the host's bytes: UTF-8 on a UTF-8 host, where a name from the
// host (a command-line argument) keeps its characters and each byte that is
// no UTF-8 becomes "?", which no valid file name holds.
std::string DosNameFromHost(std::string_view hostName);

// A name as the characters it shows: its UTF-8 on a UTF-8 host, else (and
// for bytes that are no UTF-8) each byte as its CP437 character.
std::u32string NameCharacters(std::string_view name);
// Characters as a name: UTF-8 on a UTF-8 host, else their CP437 bytes.
std::string NameFromCharacters(std::u32string_view characters);

}  // namespace vorn::console
