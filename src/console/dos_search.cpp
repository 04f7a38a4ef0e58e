// Directory searches: the regular files that match a name or a wildcard pattern.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "console/dos_files.h"
#include "console/dos_host.h"
#include "console/strings.h"

namespace vorn::console {

namespace {

constexpr size_t kSlotChars = 12;  // a DOS name: eight characters, the dot, three

struct Match {
  std::string name;  // in DOS characters
  int64_t size = 0;
};

std::string upperCased(std::string name) {
  UpperCase(name);
  return name;
}

// The regular files matching spec, in the order DOS would list them. On a bad
// name or a directory that cannot be read the error number is set and the
// list is empty.
std::vector<Match> findMatches(std::string_view spec) {
  std::vector<Match> matches;
  if (!dos::CheckName(spec)) return matches;
  std::string directory;
  std::string pattern;
  dos::SplitHostDirectory(spec, directory, pattern);
  const bool read = dos::ForEachEntry(directory, [&](std::string_view entry) {
    // A name that DOS characters cannot spell is not seen.
    const std::optional<std::string> name = dos::DosCharacters(entry);
    if (!name || !dos::WildcardMatch(pattern, *name)) return;
    const std::string path = directory + "/" + std::string(entry);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    matches.push_back({*name, static_cast<int64_t>(info.st_size)});
  });
  if (!read) {
    SetDosErrorNumber(dos::NumberForErrno(errno, directory + "/" + pattern));
    return matches;
  }
  // In the order of the names as DOS shows them, upper case.
  std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    return std::pair(upperCased(a.name), a.name) < std::pair(upperCased(b.name), b.name);
  });
  return matches;
}

// The file an open of the same name reaches: the exact spelling before a case twin.
const Match& firstMatch(std::string_view spec, const std::vector<Match>& matches) {
  std::string directory;
  std::string last;
  dos::SplitHostDirectory(spec, directory, last);
  const auto exact =
      std::find_if(matches.begin(), matches.end(), [&](const Match& m) { return m.name == last; });
  return exact != matches.end() ? *exact : matches.front();
}

// Sizes beyond 32 bits read as the largest, so that every limit test refuses them.
int32_t clampedSize(int64_t size) {
  return static_cast<int32_t>(std::min<int64_t>(size, std::numeric_limits<int32_t>::max()));
}

}  // namespace

int FileExists(std::string_view spec) {
  SetDosErrorNumber(0);
  return findMatches(spec).empty() ? 0 : -1;
}

int FileCount(std::string_view spec) {
  SetDosErrorNumber(0);
  return static_cast<int>(findMatches(spec).size());
}

int32_t FileSize(std::string_view spec) {
  SetDosErrorNumber(0);
  const std::vector<Match> matches = findMatches(spec);
  if (matches.empty()) {
    if (!DosFailed()) SetDosErrorNumber(kErrorFileNotFound);
    return -1;
  }
  return clampedSize(firstMatch(spec, matches).size);
}

std::string FoundFileName(std::string_view spec) {
  SetDosErrorNumber(0);
  const std::vector<Match> matches = findMatches(spec);
  if (matches.empty()) return {};
  const size_t separator = spec.find_last_of("\\/");
  const std::string_view directory = separator == std::string_view::npos ? "" : spec.substr(0, separator + 1);
  return std::string(directory) + firstMatch(spec, matches).name;
}

void ListFileNames(std::string_view spec, std::vector<std::string>& slots) {
  SetDosErrorNumber(0);
  const std::vector<Match> matches = findMatches(spec);
  if (matches.empty()) {
    if (!DosFailed()) SetDosErrorNumber(kErrorFileNotFound);
    return;
  }
  for (size_t i = 0; i < matches.size(); ++i) {
    if (i >= slots.size() || slots[i].size() < kSlotChars) {
      SetDosErrorNumber(kErrorSectorNotFound);
      return;
    }
    // Names come back as DOS shows them: upper case, blank-padded to twelve.
    std::string name = upperCased(matches[i].name.substr(0, kSlotChars));
    name.resize(kSlotChars, ' ');
    std::copy(name.begin(), name.end(), slots[i].begin());
  }
}

}  // namespace vorn::console
