/*
 * Asks Linux about free memory, the local time and the console keyboard, and reads the character
 * set out of locale strings. The calls are independent and keep no state between them. For memory,
 * two helpers each give a byte count or -1 for no figure, and the smaller known one is reported.
 */
#include "term/system_info.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace vorn::term {

namespace {

constexpr int64_t kKilobyte = 1024;
constexpr int kDelayStepMs = 250;
constexpr int kMaxDelay = 3, kMinRate = 2, kMaxRate = 30;
constexpr double kTypematicUnitMs = 4.17;  // the BIOS repeat period is (8 + low) * 2^high of these

int64_t memAvailableBytes() {
  std::FILE* file = std::fopen("/proc/meminfo", "r");
  if (!file) return -1;
  char line[256];
  int64_t kb = -1;
  while (std::fgets(line, sizeof line, file)) {
    long long value = 0;
    if (std::sscanf(line, "MemAvailable: %lld kB", &value) == 1) {
      kb = value;
      break;
    }
  }
  std::fclose(file);
  return kb < 0 ? -1 : kb * kKilobyte;
}

// The first number in statm is the process's whole virtual size in pages, which is what RLIMIT_AS
// limits; -1 also means that no limit is set.
int64_t addressSpaceLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return -1;
  long long pages = 0;
  const int read = std::fscanf(file, "%lld", &pages);
  std::fclose(file);
  if (read != 1) return -1;
  const int64_t used = pages * sysconf(_SC_PAGESIZE);
  // Held at 0, since a negative result would read as no limit.
  return std::max<int64_t>(static_cast<int64_t>(limit.rlim_cur) - used, 0);
}

}  // namespace

pc::MemoryMeasures AvailableMemory() {
  pc::MemoryMeasures m;
  int64_t free = memAvailableBytes();
  const int64_t left = addressSpaceLeft();
  if (left >= 0 && (free < 0 || left < free)) free = left;
  // With neither figure known, the measures keep their defaults.
  if (free >= 0) {
    m.freeStringSpace = free;
    m.largestFreeBlock = free;
  }
  return m;
}

double LocalSecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(now.tv_nsec) / 1e9;
}

bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* locale = nullptr;
  for (const char* value : {lcAll, lcCtype, lang}) {
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  if (locale == nullptr) return false;
  // language_TERRITORY.codeset@modifier; the codeset is spelled UTF-8 or utf8.
  const std::string_view name = locale;
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string codeset;
  // Without an '@' the count is still larger than what remains, so substr stops at the end of the
  // name. "en_US.UTF-8@euro" gives "utf8".
  for (const char c : name.substr(dot + 1, name.find('@', dot) - dot - 1)) {
    if (c != '-') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return codeset == "utf8";
}

void SetConsoleTypematic(int fd, int delay, int rate) {
  if (delay < 0 || delay > kMaxDelay || rate < kMinRate || rate > kMaxRate) return;
  char type = 0;
  if (ioctl(fd, KDGKBTYPE, &type) != 0) return;  // not a Linux virtual console
  const int code = kMaxRate - rate;
  kbd_repeat repeat{};
  repeat.delay = (delay + 1) * kDelayStepMs;
  // Rate 30 is code 0: 8 * 1 * 4.17, cut to 33 ms. Rate 2 is code 28, low 4 and high 3: 12 * 8 *
  // 4.17, cut to 400 ms.
  repeat.period = static_cast<int>((8 + (code & 7)) * (1 << ((code >> 3) & 3)) * kTypematicUnitMs);
  ioctl(fd, KDKBDREP, &repeat);
}

}  // namespace vorn::term
