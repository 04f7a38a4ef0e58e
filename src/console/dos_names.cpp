// DOS names: their syntax, their parts, and the host paths they stand for.

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_state.h"
#include "console/dos_files.h"
#include "console/dos_host.h"
#include "pc/cp437.h"
#include "pc/utf8.h"

namespace vorn::console {

namespace {

// These bind ValidFileName alone. The slash is refused there, while components and
// SplitHostDirectory accept it as a separator.
constexpr std::string_view kForbiddenChars = "\"/[]*?|<>+=;,";
constexpr char kFirstVisibleChar = '!';
constexpr size_t kDriveColonIndex = 1;    // "C:" puts the colon second
constexpr char kNoSuchCharacter = '?';    // stands for a host byte that is no UTF-8; refused in names
constexpr size_t kMaxDosNameLength = 64;  // the DOS name buffer holds 64 characters and a NUL

// Names are UTF-8 on a UTF-8 host; the file services used without a machine see bytes.
bool hostUtf8() { return Console().machine != nullptr && Console().machine->hostUtf8; }

// Plain ranges instead of isalpha keep the answer free of the locale, and no byte above 0x7F
// counts as a letter.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Works byte by byte, which is sound for UTF-8 because its multi-byte characters contain no ASCII
// bytes. Letters outside A-Z must match exactly: é and É differ.
bool caseBlindEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDriveLetter(std::string_view name) {
  return name.size() > kDriveColonIndex && name[kDriveColonIndex] == ':' && isLetter(name[0]);
}

// The parts are views into path, so its characters must outlive them. Leading, doubled and
// trailing separators yield no empty parts: \A\\B gives A and B. The parts "." and ".." are kept
// like others.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The entry of `directory` that the DOS name `component` names, as the host
// spells it: the exact spelling when it exists, else the first (in byte
// order) that differs only in case; empty when none.
std::string matchEntry(const std::string& directory, std::string_view component) {
  std::string spelled(component);
  struct stat info {};
  // lstat lets a link with a missing target count as an exact match.
  if (::lstat((directory + "/" + spelled).c_str(), &info) == 0) return spelled;
  std::string best;
  dos::ForEachEntry(directory, [&](std::string_view entryName) {
    // Directory order is arbitrary, so the smallest match is kept to make the result repeatable:
    // for readme, with README and Readme both present, README wins. Entries that cannot improve on
    // the best so far skip the conversion.
    if (best.empty() || entryName < best) {
      const std::optional<std::string> dosName = dos::DosCharacters(entryName);
      if (dosName && caseBlindEqual(*dosName, component)) best = entryName;
    }
  });
  return best;
}

// The target keeps its size: longer text is cut, and after shorter text the old characters remain.
// The lengths that SplitFileSpec hands back tell where a part ends.
void copyInto(std::string& target, std::string_view text) {
  const size_t count = std::min(target.size(), text.size());
  std::copy_n(text.begin(), count, target.begin());
}

}  // namespace

int ValidFileName(std::string_view name) {
  // The limit counts characters, so a UTF-8 name of 64 accented letters passes although it takes
  // more bytes. The checks below look at single bytes.
  if (name.empty() || NameCharacters(name).size() > kMaxDosNameLength) return 0;
  bool dotSeen = false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const char before = i > 0 ? name[i - 1] : '\0';
    // The cast matters where char is signed: bytes above 0x7F would be negative and every accented
    // letter refused. Blanks and control characters fall below the limit.
    if (static_cast<unsigned char>(c) < kFirstVisibleChar) return 0;
    if (kForbiddenChars.find(c) != std::string_view::npos) return 0;
    if (c == ':' && (i != kDriveColonIndex || !isLetter(before))) return 0;
    if (c == '.') {
      if (i == 0 || before == '\\' || before == ':' || dotSeen) return 0;
      dotSeen = true;
    }
    // A dot is allowed in the last part only, so no backslash may follow one: DIR\A.TXT passes,
    // A.B\C does not.
    if (c == '\\' && (dotSeen || before == '\\')) return 0;
  }
  const char last = name.back();
  // A name that ends here, such as C: or DIR\, has no last part to name a file.
  return last == ':' || last == '\\' ? 0 : -1;
}

int ValidHostName(std::string_view name) {
  // "?" stands for a byte of the host's name that is no UTF-8: no file could be named so.
  return dos::HostNameFits(name) && name.find(kNoSuchCharacter) == std::string_view::npos ? -1 : 0;
}

void SplitFileSpec(std::string_view spec, std::string& drive, int& hasDrive, std::string& path, int& pathLen,
                   std::string& name, int& nameLen) {
  hasDrive = 0;
  pathLen = 0;
  nameLen = 0;
  if (spec.empty()) return;
  // Only the backslash and the colon divide a name here; a slash stays inside its part. For
  // C:\DOS\EDIT.COM the separator is at 6 and the colon at 1, which gives drive C, path \DOS with
  // length 4 and name EDIT.COM with length 8.
  const size_t separator = spec.find_last_of("\\:");
  const std::string_view namePart = separator == std::string_view::npos ? spec : spec.substr(separator + 1);
  // The length is that of the whole part, even when the caller's string was too short to take it
  // all.
  nameLen = static_cast<int>(namePart.size());
  copyInto(name, namePart);
  if (separator == std::string_view::npos) return;

  const size_t colon = spec.find_last_of(':', separator);
  if (colon != std::string_view::npos && colon > 0) {
    copyInto(drive, spec.substr(colon - 1, 1));
    hasDrive = 1;
  }
  // C:NAME has a drive but no directory, so pathLen stays 0.
  if (spec[separator] == ':') return;

  const size_t pathStart = colon == std::string_view::npos ? 0 : colon + 1;
  std::string_view pathPart = spec.substr(pathStart, separator - pathStart);
  // For \NAME or C:\NAME nothing lies before the last backslash. The root is written out as one
  // backslash, since a length of 0 would mean no directory was given.
  if (pathPart.empty()) pathPart = "\\";
  pathLen = static_cast<int>(pathPart.size());
  copyInto(path, pathPart);
}

// Goes down one component at a time, because each is looked up in the directory already found.
// With a host directory Docs, docs\NEW.TXT becomes Docs/NEW.TXT, or Docs/new.txt with Lower if no
// such file exists. Missing directories keep the given spelling, so the result may name nothing.
std::string HostPath(std::string_view dosName, NewNameCase createCase) {
  const std::vector<std::string_view> parts = components(dosName);
  std::string result = !dosName.empty() && isSeparator(dosName.front()) ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    // A relative name starts its search in the current directory, but the "." is not put into the
    // result.
    const std::string directory = result.empty() ? "." : result;
    std::string spelled = matchEntry(directory, parts[i]);
    if (spelled.empty()) {
      spelled = std::string(parts[i]);
      const bool lastPart = i + 1 == parts.size();
      if (lastPart && createCase == NewNameCase::Lower)
        std::transform(spelled.begin(), spelled.end(), spelled.begin(), lowerAscii);
    }
    // The root already ends in a slash, so a second one is not added.
    if (!result.empty() && result.back() != '/') result += '/';
    result += spelled;
  }
  return result;
}

std::string DosNameFromHost(std::string_view hostName) {
  if (!hostUtf8()) return std::string(hostName);
  std::string name;
  for (size_t at = 0; at < hostName.size();) {
    const pc::Utf8Sequence sequence = pc::DecodeUtf8Sequence(hostName.substr(at));
    if (sequence.kind == pc::Utf8Sequence::Kind::Character) {
      name += hostName.substr(at, sequence.length);
    } else {
      name += kNoSuchCharacter;
    }
    at += sequence.length;
  }
  return name;
}

std::u32string NameCharacters(std::string_view name) {
  std::u32string characters;
  // The name is judged as a whole: one bad byte turns all of it into CP437 characters, so the two
  // readings do not mix within a name.
  if (hostUtf8() && pc::CheckUtf8(name) != pc::Utf8Validity::Invalid) {
    pc::AppendValidUtf8(characters, name);
    return characters;
  }
  for (const char byte : name) characters += pc::CharacterOfByte(static_cast<uint8_t>(byte));
  return characters;
}

std::string NameFromCharacters(std::u32string_view characters) {
  std::string name;
  for (const char32_t character : characters) {
    if (hostUtf8()) {
      pc::AppendUtf8(name, character);
    } else {
      name += static_cast<char>(pc::ByteOfCharacter(character));
    }
  }
  return name;
}

namespace dos {

std::optional<std::string> DosCharacters(std::string_view hostText) {
  // matchEntry passes over an entry that gives nothing here, so a name that is no UTF-8 is not
  // found by a case-blind search.
  if (hostUtf8() && pc::CheckUtf8(hostText) == pc::Utf8Validity::Invalid) return std::nullopt;
  return std::string(hostText);
}

bool HostNameFits(std::string_view name) {
  // A NUL would end the path early in the host calls, and they would reach a different file.
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  if (name.size() > kMaxPathBytes) return false;
  for (std::string_view part : components(name)) {
    if (part.size() > kMaxComponentBytes) return false;
  }
  return true;
}

bool CheckName(std::string_view dosName) {
  if (!HostNameFits(dosName)) {
    SetDosErrorNumber(kErrorBadFileName);
    return false;
  }
  // Comes after the length test, so an overlong name with a drive gives 64, not 77. ValidFileName
  // accepts a drive letter, so passing it does not mean that a name resolves.
  if (hasDriveLetter(dosName)) {
    SetDosErrorNumber(kErrorInvalidDrive);
    return false;
  }
  return true;
}

// Success says nothing about whether the file exists; the call that uses the path finds that out.
// A refused name leaves hostPath as it was.
bool ResolveName(std::string_view dosName, std::string& hostPath) {
  if (!CheckName(dosName)) return false;
  hostPath = HostPath(dosName);
  return true;
}

void SplitHostDirectory(std::string_view dosName, std::string& hostDirectory, std::string& lastComponent) {
  const size_t separator = dosName.find_last_of("\\/");
  if (separator == std::string_view::npos) {
    hostDirectory = ".";
    lastComponent = std::string(dosName);
    return;
  }
  // For \*.TXT the part before the separator is empty and HostPath would return an empty string,
  // so the root is named directly. The last component is not looked up, which lets it be a
  // pattern.
  hostDirectory = separator == 0 ? "/" : HostPath(dosName.substr(0, separator));
  lastComponent = std::string(dosName.substr(separator + 1));
}

namespace {

// The bytes of the name's first character: a UTF-8 sequence on a UTF-8 host.
size_t characterLength(std::string_view name) {
  if (!hostUtf8()) return 1;
  const pc::Utf8Sequence sequence = pc::DecodeUtf8Sequence(name);
  // A malformed byte counts as one character, so the match still moves forward.
  return sequence.kind == pc::Utf8Sequence::Kind::Character ? sequence.length : 1;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Greedy match with one backtrack point: the last "*" seen.
  size_t p = 0;
  size_t n = 0;
  size_t starAt = std::string_view::npos;
  size_t resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for an empty run; p and n remember where to resume if that proves
      // too short.
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      // Skips a whole character: é takes two bytes in UTF-8, yet one "?" covers it.
      n += characterLength(name.substr(n));
    } else if (p < pattern.size() && lowerAscii(pattern[p]) == lowerAscii(name[n])) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      // Lets the last star take one more byte and tries again behind it. With *.TXT and A.B.TXT,
      // the dot first matches at 1, T fails against B, and the retries reach 3, where .TXT fits to
      // the end.
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so what is left of the pattern may only be stars, which match nothing: A*
  // matches A.
  return p == pattern.size();
}

bool IsReadOnlyFile(const std::string& hostPath) {
  struct stat info {};
  return ::stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

bool IsOtherThanRegularFile(const std::string& hostPath) {
  struct stat info {};
  // A missing name gives false, which lets CreateEmptyFile go on to create it. stat follows links,
  // so a link to a directory counts as a directory.
  return ::stat(hostPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace dos

}  // namespace vorn::console
