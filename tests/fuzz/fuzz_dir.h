#pragma once
// What the file fuzz targets share: a headless machine bound to the console
// services and a working directory of their own, made once per process.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/console_state.h"
#include "pc/headless_platform.h"
#include "support/temp_dir.h"

namespace vorn::fuzz {

inline void WorkInFreshDirectory() {
  // In memory where there is room: a save's rename costs a disk flush.
  if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
  static pc::HeadlessPlatform platform;
  static TempDir dir;
  console::BindMachine(platform.machine);
  std::filesystem::current_path(dir.path());
}

inline void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A failed check: libFuzzer keeps the input that made it.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

}  // namespace vorn::fuzz
