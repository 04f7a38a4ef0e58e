#pragma once
// A fresh temporary directory for the tests that work with files, removed
// with everything in it.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vorn {

class TempDir {
 public:
  // Empty path() when no directory could be made.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  // A test may have taken the directory's own write bit away.
  ~TempDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The host path of a name inside the directory.
  std::string host(const std::string& name) const { return path_ + "/" + name; }
  // The same as a DOS name: backslashes throughout.
  std::string dos(const std::string& name) const {
    std::string text = host(name);
    for (char& c : text) {
      if (c == '/') c = '\\';
    }
    return text;
  }

  void write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
    std::ofstream(host(name), std::ios::binary) << bytes;
    ::chmod(host(name).c_str(), mode);
  }
  void makeDir(const std::string& name) const { std::filesystem::create_directories(host(name)); }
  bool makeFifo(const std::string& name) const { return ::mkfifo(host(name).c_str(), 0644) == 0; }
  // A listening socket's name; the socket stays open until close.
  int makeSocket(const std::string& name) const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    host(name).copy(address.sun_path, sizeof address.sun_path - 1);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(host(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(host(name)); }

 private:
  std::string path_;
};

}  // namespace vorn
