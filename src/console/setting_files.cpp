#include "console/setting_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/dos_files.h"
#include "console/dos_host.h"
#include "console/strings.h"

// VORN_INSTALL_DATA_DIR, the install prefix's data folder, comes from the build.

namespace vorn::console {

namespace {

constexpr size_t kNameSlotLength = 12;  // an 8.3 name, as ListFileNames fills its slots

bool isRegular(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The regular file `name` in `directory`, in the exact spelling or else the
// first entry that differs only in case; empty when there is none.
std::string fileIn(const std::string& directory, std::string_view name) {
  if (directory.empty()) return {};
  std::string exact = directory + "/" + std::string(name);
  if (isRegular(exact)) return exact;
  std::string found;
  dos::ForEachEntry(directory, [&](std::string_view entry) {
    const std::string path = directory + "/" + std::string(entry);
    if (dos::WildcardMatch(name, entry) && isRegular(path) && (found.empty() || path < found)) found = path;
  });
  return found;
}

// A name as ListFileNames shows it: upper case, blank-padded to twelve.
std::string slotOf(std::string name) {
  UpperCase(name);
  name.resize(kNameSlotLength, ' ');
  return name;
}

// The regular files of `directory` matching `pattern`, as slots in DOS order.
std::vector<std::string> namesIn(const std::string& directory, std::string_view pattern) {
  std::vector<std::string> names;
  if (directory.empty()) return names;
  dos::ForEachEntry(directory, [&](std::string_view entry) {
    if (dos::WildcardMatch(pattern, entry) && isRegular(directory + "/" + std::string(entry)))
      names.push_back(slotOf(std::string(entry)));
  });
  std::sort(names.begin(), names.end());
  return names;
}

std::string userDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is to be ignored, as the base directory rules say.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/vorn";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/vorn";
  return {};
}

std::string programPath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

}  // namespace

std::string DataDirectoryFor(const std::string& program, const std::string& configured) {
  if (program.empty()) return configured;
  const std::string root = dos::ParentOf(dos::ParentOf(program));
  return (root == "/" ? "" : root) + "/share/vorn";
}

SettingDirectories& SettingDirs() {
  static SettingDirectories dirs{userDirectory(), DataDirectoryFor(programPath(), VORN_INSTALL_DATA_DIR)};
  return dirs;
}

bool SettingFileOpen(std::string_view name, int& handle) {
  handle = -1;
  const std::string here = FoundFileName(name);
  if (!here.empty()) {
    FileOpen(here, handle);
    return true;
  }
  for (const std::string* directory : {&SettingDirs().user, &SettingDirs().data}) {
    const std::string path = fileIn(*directory, name);
    if (!path.empty()) {
      HostFileOpenForReading(path, handle);
      return true;
    }
  }
  return false;
}

std::vector<std::string> SettingFileNames(std::string_view pattern) {
  const int here = FileCount(pattern);
  if (here > 0) {
    std::vector<std::string> slots(static_cast<size_t>(here), std::string(kNameSlotLength, ' '));
    ListFileNames(pattern, slots);
    return slots;
  }
  for (const std::string* directory : {&SettingDirs().user, &SettingDirs().data}) {
    std::vector<std::string> names = namesIn(*directory, pattern);
    if (!names.empty()) return names;
  }
  return {};
}

}  // namespace vorn::console
