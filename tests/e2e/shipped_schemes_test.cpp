// The shipped colour schemes as the real program reads them: from share/vorn
// beside its bin/ folder, after the current directory and the user's folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

namespace fs = std::filesystem;

// What tells schemes apart on the screen: the wallpaper, the status line and the text.
using Look = std::tuple<Rgb, Rgb, Rgb, Rgb>;

class ShippedSchemes : public ShellSession {
 protected:
  void SetUp() override {
    ShellSession::SetUp();
    // An installed or unpacked program is run where it is; one from the build
    // tree is copied into a tree of its own, beside the source's schemes.
    const fs::path binary = std::getenv("VORN_BINARY");
    shipped = binary.parent_path().parent_path() / "share" / "vorn";
    program = binary;
    if (!fs::is_directory(shipped)) {
      fs::create_directories(dir / "bin");
      program = dir / "bin" / "vorn";
      fs::copy_file(binary, program);
      shipped = dir / "share" / "vorn";
      fs::create_directories(shipped);
      for (const auto& entry : fs::directory_iterator(VORN_SHIPPED_DATA_DIR))
        fs::copy_file(entry.path(), shipped / entry.path().filename());
    }
    fs::create_directories(dir / "work");
    std::ofstream(dir / "work" / "notes.txt") << "Shipped schemes\r\n";
  }

  TerminalSession& startIn(const std::vector<std::pair<std::string, std::string>>& env,
                           const std::vector<std::string>& unset = {}) {
    LaunchOptions options = launch({"notes.txt"});
    options.program = program.string();
    options.cwd = (dir / "work").string();
    options.env = env;
    options.unset = unset;
    TerminalSession& vorn = startWith(options);
    EXPECT_TRUE(vorn.waitForText("Shipped schemes")) << vorn.screenText();
    return vorn;
  }

  static Look lookOf(const TerminalSession& vorn) {
    const CellView wallpaper = vorn.cell(2, 2);
    const CellView status = vorn.cell(vorn.rows(), 2);
    int textRow = 1;
    while (textRow < vorn.rows() && vorn.row(textRow).find("Shipped schemes") == std::string::npos) ++textRow;
    const CellView text = vorn.cell(textRow, static_cast<int>(vorn.row(textRow).find("Shipped")) + 1);
    return {wallpaper.fg, wallpaper.bg, status.bg, text.fg};
  }

  static Look lookAfter(TerminalSession& vorn, char digit) {
    vorn.type(keys::Alt(digit));
    EXPECT_TRUE(vorn.waitForInputRead());
    vorn.pump(100);
    return lookOf(vorn);
  }

  fs::path program;
  fs::path shipped;
};

TEST_F(ShippedSchemes, EachAltDigitGivesALookOfItsOwn) {
  TerminalSession& vorn = startIn({{"XDG_CONFIG_HOME", (dir / "config").string()}});
  std::vector<Look> looks;
  for (char digit = '0'; digit <= '9'; ++digit) {
    const Look look = lookAfter(vorn, digit);
    for (size_t seen = 0; seen < looks.size(); ++seen)
      EXPECT_NE(look, looks[seen]) << "Alt+" << digit << " looks as Alt+" << seen;
    looks.push_back(look);
  }
  EXPECT_EQ(lookAfter(vorn, '2'), looks[2]) << "the same scheme again";
  quit(vorn);
}

// A user's own file wins over the shipped one, the current directory's over both.
TEST_F(ShippedSchemes, TheCurrentDirectoryThenTheUsersFolderThenTheShippedOne) {
  enum class Background { Red, Green, Shipped };
  const std::string red = "BACKGROUND_COLOR 15,4\n", green = "BACKGROUND_COLOR 15,2\n";
  struct Case {
    const char* name;
    std::string here;    // KT1.CFG in the current directory, or none
    std::string config;  // kt1.cfg in the user's folder, or none
    bool xdg;            // the user's folder named by XDG_CONFIG_HOME, else ~/.config/vorn
    Background background;
  };
  const Case cases[] = {
      {"the current directory over both", red, green, true, Background::Red},
      {"the user's folder over the shipped one", "", green, true, Background::Green},
      {"the user's folder under HOME", "", green, false, Background::Green},
      {"the shipped one alone", "", "", true, Background::Shipped},
  };
  Rgb shippedBackground;
  {
    TerminalSession& vorn = startIn({{"XDG_CONFIG_HOME", (dir / "none").string()}});
    shippedBackground = std::get<1>(lookAfter(vorn, '1'));
    quit(vorn);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "home");
    fs::remove(dir / "work" / "KT1.CFG");
    const fs::path config = c.xdg ? dir / "home" / "xdg" / "vorn" : dir / "home" / ".config" / "vorn";
    fs::create_directories(config);
    if (!c.here.empty()) std::ofstream(dir / "work" / "KT1.CFG") << c.here;
    if (!c.config.empty()) std::ofstream(config / "kt1.cfg") << c.config;
    std::vector<std::pair<std::string, std::string>> env = {{"HOME", (dir / "home").string()}};
    std::vector<std::string> unset;
    if (c.xdg) {
      env.push_back({"XDG_CONFIG_HOME", (dir / "home" / "xdg").string()});
    } else {
      unset.push_back("XDG_CONFIG_HOME");
    }
    TerminalSession& vorn = startIn(env, unset);
    const Rgb background = std::get<1>(lookAfter(vorn, '1'));
    switch (c.background) {
      case Background::Red:
        EXPECT_GT(background.r, background.g);
        break;
      case Background::Green:
        EXPECT_GT(background.g, background.r);
        break;
      case Background::Shipped:
        EXPECT_EQ(background, shippedBackground);
        EXPECT_EQ(background.r, background.g) << "neither red nor green";
        break;
    }
    quit(vorn);
  }
}

}  // namespace
}  // namespace vorn::e2e
