// Host paths: their parts, and the entries of a host directory.

#include <dirent.h>

#include <memory>
#include <string>

#include "console/dos_host.h"

namespace vorn::console::dos {

// Splits host paths at the last slash and lists directories; "/a" has the parent "/" and a bare
// "a" has ".".
std::string ParentOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
}

std::string LastComponentOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

bool ForEachEntry(const std::string& directory, const std::function<void(std::string_view name)>& visit) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
  // A directory that cannot be opened gives false without a visit; otherwise "." and ".." are
  // visited too, if readdir reports them.
  if (dir == nullptr) return false;
  while (const dirent* entry = ::readdir(dir.get())) visit(entry->d_name);
  return true;
}

}  // namespace vorn::console::dos
