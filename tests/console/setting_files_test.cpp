#include "console/setting_files.h"

#include <gtest/gtest.h>

namespace vorn::console {
namespace {

// The shipped files sit in share/vorn beside the program's bin/ folder,
// wherever the tree was installed or unpacked.
TEST(SettingFiles, DataDirectoryIsBesideTheProgramsFolder) {
  struct Case {
    const char* program;
    const char* data;
  };
  const Case cases[] = {
      {"/usr/bin/vorn", "/usr/share/vorn"},
      {"/home/ann/.local/bin/vorn", "/home/ann/.local/share/vorn"},
      {"/tmp/root/usr/bin/vorn", "/tmp/root/usr/share/vorn"},
      {"/vorn", "/share/vorn"},
      {"", "/opt/prefix/share/vorn"},  // the program's path unknown: the configured one
  };
  for (const Case& c : cases)
    EXPECT_EQ(DataDirectoryFor(c.program, "/opt/prefix/share/vorn"), c.data) << c.program;
}

}  // namespace
}  // namespace vorn::console
