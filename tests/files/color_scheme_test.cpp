/*
 * Loads numbered KTn.CFG files with LoadColorScheme and compares the color pairs, the palette and
 * the role attributes that come out. The load works on the scheme it is handed: pairs the file
 * does not name keep their old values, while the palette starts from the default set each time.
 * Loops over cases therefore begin with a fresh ColorScheme, and tests of what is kept put a
 * telltale pair in first. The palette is also written to the machine's adapter, which some tests
 * read back. Later tests settle which of several files is taken and when the built-in set steps
 * in.
 */
#include "files/color_scheme.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir_fixture.h"

namespace vorn::files {
namespace {

constexpr int kWindowText = 2;  // index of WINDOW_TEXT_COLOR

class ColorSchemeTest : public TempDirFixture {
 protected:
  ColorScheme scheme;
  // Copies the adapter's registers, so a test can compare what reached the machine and not just
  // what the scheme has noted in ActivePalette.
  PaletteTable machinePalette() {
    PaletteTable p{};
    for (int i = 0; i < kPaletteRegisters; ++i) p[i] = headless.machine.adapter.palette[i];
    return p;
  }
};

// The table comes in by value, so DefaultColors itself stays unchanged and each case gets its own
// copy with one pair replaced.
ColorTable withEntry(ColorTable table, int k, ColorPair pair) {
  table[k] = pair;
  return table;
}

TEST_F(ColorSchemeTest, FileLines) {
  const PaletteTable zeros{};
  // Each case gives the whole expected tables, so it also shows that no other entry moved. The
  // built-in pair for window text is 11,8: with "14" alone the 8 stays, and so it does after a bad
  // background. A bad foreground drops the whole line, even if its background is good.
  struct Case {
    const char* name;
    std::string contents;
    ColorTable colors;
    PaletteTable palette;
  };
  // clang-format off
  const Case cases[] = {
      {"one entry", "WINDOW_TEXT_COLOR 14,1\r\n", withEntry(DefaultColors, kWindowText, {14, 1}), DefaultPalette},
      {"lower case", "window_text_color 14,1\r\n", withEntry(DefaultColors, kWindowText, {14, 1}), DefaultPalette},
      {"foreground only", "WINDOW_TEXT_COLOR 14\r\n", withEntry(DefaultColors, kWindowText, {14, 8}), DefaultPalette},
      {"16,1 changes nothing", "WINDOW_TEXT_COLOR 16,1\r\n", DefaultColors, DefaultPalette},
      {"good foreground, bad background", "WINDOW_TEXT_COLOR 4,-1\r\n", withEntry(DefaultColors, kWindowText, {4, 8}), DefaultPalette},
      {"blanks between digits ignored", "WINDOW_TEXT_COLOR 1 4,1\r\n", withEntry(DefaultColors, kWindowText, {14, 1}), DefaultPalette},
      {"a leading blank hides the line", " WINDOW_TEXT_COLOR 14,1\r\n", DefaultColors, DefaultPalette},
      {"empty palette line gives all black", "COLOR_PALETTE\r\n", DefaultColors, zeros},
      {"a later line wins", "WINDOW_TEXT_COLOR 1,2\r\nWINDOW_TEXT_COLOR 5,6\r\n", withEntry(DefaultColors, kWindowText, {5, 6}), DefaultPalette},
      {"short palette line fills with 0", "COLOR_PALETTE 9, 8 ,7\r\n", DefaultColors, PaletteTable{9, 8, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"garbage lines ignored", "\x01\x02garbage\r\n,,,,\r\nWINDOW_TEXT_COLOR\r\n=\r\n\r\n", DefaultColors, DefaultPalette},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Without a fresh scheme an entry set by one case would still be there in the next.
    scheme = ColorScheme{};
    // The name is in lower case on purpose; scheme 4 finds it all the same.
    writeFile("kt4.cfg", c.contents);
    LoadColorScheme(4, scheme);
    EXPECT_EQ(scheme.ActiveColors, c.colors) << c.name;
    EXPECT_EQ(scheme.ActivePalette, c.palette) << c.name;
    // A role is a text attribute with the background in the high four bits: the pair 14,8 gives 8
    // * 16 + 14 = 142, or 0x8E.
    EXPECT_EQ(scheme.Roles.WindowText, (c.colors[kWindowText].bg * 16 + c.colors[kWindowText].fg) & 255)
        << c.name;
  }
}

TEST_F(ColorSchemeTest, DefaultsFileMatchesTheBuiltInSet) {
  writeFile("KT0.CFG",
            "COLOR_PALETTE 0,1,2,3,4,5,20,7,56,57,58,59,60,61,62,63\r\nBACKGROUND_COLOR 3,8\r\nWINDOW_COLOR "
            "15,8\r\n"
            "WINDOW_TEXT_COLOR 11,8\r\nWINDOW_CURSOR_COLOR 0,11\r\nTAGGED_ITEM_COLOR 11,4\r\n"
            "TAGGED_CURSOR_COLOR 3,14\r\nEDIT_FIELD_COLOR 14,8\r\nHELP_LINE_COLOR 15,8\r\n"
            "PROMPT_WINDOW_COLOR 0,11\r\nPROMPT_EDIT_COLOR 1,11\r\nINFO_WINDOW_COLOR 12,11\r\n");
  // Entry 0 is spoiled first, so the match below can only come from the load.
  scheme.ActiveColors[0] = {1, 1};
  LoadColorScheme(0, scheme);
  EXPECT_EQ(scheme.ActiveColors, DefaultColors);
  // The file's 3,8 is foreground 3 on background 8, so the digits appear in reverse order in the
  // attribute.
  EXPECT_EQ(scheme.Roles.Background, 0x83);
  EXPECT_EQ(scheme.Roles.HelpLine, 0x8F);
  EXPECT_EQ(scheme.Roles.PromptWindow, 0xB0);
  EXPECT_EQ(scheme.Roles.InfoWindow, 0xBC);
}

TEST_F(ColorSchemeTest, SwitchingKeepsUnsetEntriesButResetsThePalette) {
  writeFile("KT1.CFG", "BACKGROUND_COLOR 1,2\r\nCOLOR_PALETTE 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n");
  writeFile("KT3.CFG", "WINDOW_TEXT_COLOR 14,1\r\n");
  LoadColorScheme(1, scheme);
  EXPECT_EQ(machinePalette(), (PaletteTable{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  // KT3.CFG names neither the background nor a palette. Entry 0 therefore still comes from scheme
  // 1, but the registers go back to the default.
  LoadColorScheme(3, scheme);
  EXPECT_EQ(scheme.ActiveColors[0], (ColorPair{1, 2})) << "the previous scheme's entry stays";
  EXPECT_EQ(scheme.ActiveColors[kWindowText], (ColorPair{14, 1}));
  EXPECT_EQ(machinePalette(), DefaultPalette);
}

TEST_F(ColorSchemeTest, MissingFileUsesTheBuiltInSetByTheMarker) {
  // A pair unlike the built-in one shows that a missing file replaces entries, where a file that
  // is present but silent would keep them.
  scheme.ActiveColors[0] = {1, 1};
  LoadColorScheme(5, scheme);
  EXPECT_EQ(scheme.ActiveColors, DefaultColors) << "as delivered the marker selects the defaults";
  EXPECT_EQ(scheme.ActivePalette, DefaultPalette);

  // The stored set is the marker followed by numbers with commas between them: two for each color
  // entry, then one for each palette register. With 11 entries and 16 registers that is 22 + 16 =
  // 38 numbers.
  std::string stored = "@@REG@@";
  for (int i = 0; i < 2 * kColorEntries + kPaletteRegisters; ++i)
    stored += (i ? "," : "") + std::string("07");
  LoadColorScheme(5, scheme, stored);
  for (const ColorPair& pair : scheme.ActiveColors) EXPECT_EQ(pair, (ColorPair{7, 7}));
  EXPECT_EQ(machinePalette(), (PaletteTable{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
  // Foreground and background are both 7, so the role is 7 * 16 + 7 = 0x77.
  EXPECT_EQ(scheme.Roles.Window, 0x77);
}

TEST_F(ColorSchemeTest, UnopenableFileKeepsTheEntriesAndResetsThePalette) {
  writeFile("KT1.CFG", "BACKGROUND_COLOR 1,2\r\nCOLOR_PALETTE 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n");
  writeFile("KT7.CFG", "BACKGROUND_COLOR 5,6\r\n");
  ::chmod((dir / "KT7.CFG").c_str(), 0444);  // the open asks for reading and writing
  // Scheme 1 makes the three possible outcomes differ: 1,2 if the entry is kept, 5,6 if KT7.CFG is
  // read, 3,8 if the built-in set is used.
  LoadColorScheme(1, scheme);
  LoadColorScheme(7, scheme);
  EXPECT_EQ(scheme.ActiveColors[0], (ColorPair{1, 2})) << "neither read nor replaced by the built-in set";
  EXPECT_EQ(machinePalette(), DefaultPalette);
}

TEST_F(ColorSchemeTest, LinesEndAtCrLfLfOrCr) {
  struct Case {
    const char* name;
    std::string lineEnd;
  };
  const Case cases[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
  for (const Case& c : cases) {
    scheme = ColorScheme{};
    // The last line has no line end, so it also shows that the end of the file closes a line.
    writeFile("KT3.CFG", "WINDOW_TEXT_COLOR 14,1" + c.lineEnd + "BACKGROUND_COLOR 2,3" + c.lineEnd +
                             "COLOR_PALETTE 9,8,7" + c.lineEnd + "INFO_WINDOW_COLOR 4,5");
    LoadColorScheme(3, scheme);
    EXPECT_EQ(scheme.ActiveColors[kWindowText], (ColorPair{14, 1})) << c.name;
    // If only half of a CR LF were taken, the other half would stand in front of this line's name.
    EXPECT_EQ(scheme.ActiveColors[0], (ColorPair{2, 3})) << c.name << ": the next line is whole";
    EXPECT_EQ(scheme.ActivePalette[0], 9) << c.name;
    EXPECT_EQ(scheme.ActiveColors[10], (ColorPair{4, 5})) << c.name;
  }
}

TEST_F(ColorSchemeTest, OnlyARegularFileIsAScheme) {
  struct Case {
    const char* name;
    bool fifo;         // KT2.CFG is a FIFO, else a directory
    bool regularTwin;  // a regular kt2.cfg stands beside it
    ColorPair text;
  };
  const Case cases[] = {
      {"a FIFO beside the regular file: the regular file's spelling is read", true, true, {14, 1}},
      {"a directory beside the regular file", false, true, {14, 1}},
      {"a FIFO alone is a missing file", true, false, DefaultColors[kWindowText]},
      {"a directory alone is a missing file", false, false, DefaultColors[kWindowText]},
  };
  for (const Case& c : cases) {
    // The directory is emptied first, because the FIFO or directory of the last case has the name
    // this one needs. The two spellings can stand side by side only where the host tells upper and
    // lower case apart.
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    if (c.fifo) {
      makeFifo("KT2.CFG");
    } else {
      std::filesystem::create_directory(dir / "KT2.CFG");
    }
    if (c.regularTwin) writeFile("kt2.cfg", "WINDOW_TEXT_COLOR 14,1\r\n");
    scheme = ColorScheme{};
    // The regular file does not name entry 0, so 1,1 survives when it is read and disappears when
    // the built-in set is loaded.
    scheme.ActiveColors[0] = {1, 1};
    LoadColorScheme(2, scheme);  // a read of the FIFO would wait for ever
    EXPECT_EQ(scheme.ActiveColors[kWindowText], c.text) << c.name;
    EXPECT_EQ(scheme.ActiveColors[0], (c.regularTwin ? ColorPair{1, 1} : DefaultColors[0]))
        << c.name << ": the built-in set only for a missing file";
  }
}

TEST_F(ColorSchemeTest, OverlongLineEndsTheReading) {
  writeFile("KT6.CFG", "WINDOW_TEXT_COLOR 1,2\r\n" + std::string(3000, 'x') + "\r\nBACKGROUND_COLOR 5,5\r\n");
  LoadColorScheme(6, scheme);
  // What was read before the long line stays in force; the load is cut short, not undone.
  EXPECT_EQ(scheme.ActiveColors[kWindowText], (ColorPair{1, 2}));
  EXPECT_EQ(scheme.ActiveColors[0], DefaultColors[0]) << "lines after the overlong one are not read";
}

// A scheme is read from the current directory, else the user's directory,
// else the shipped one; the first that has the file wins, whatever the others hold.
TEST_F(ColorSchemeTest, CurrentDirectoryThenTheUsersThenTheShippedFile) {
  struct Case {
    const char* name;
    const char* here;  // the file's name in each place, or nullptr
    const char* user;
    const char* shipped;
    ColorPair background;
  };
  // The three places hold different pairs, so the result tells which file was read.
  const ColorPair hereColour{1, 2}, userColour{3, 4}, shippedColour{5, 6};
  const Case cases[] = {
      {"the current directory over both", "KT1.CFG", "KT1.CFG", "KT1.CFG", hereColour},
      {"the current directory's, any case", "kt1.cfg", nullptr, "KT1.CFG", hereColour},
      {"the user's over the shipped one", nullptr, "KT1.CFG", "KT1.CFG", userColour},
      {"the user's, any case", nullptr, "Kt1.Cfg", "KT1.CFG", userColour},
      {"the shipped one alone", nullptr, nullptr, "KT1.CFG", shippedColour},
      {"the shipped one, any case", nullptr, nullptr, "kt1.cfg", shippedColour},
      {"another scheme's files do not count", "KT2.CFG", "KT3.CFG", "KT4.CFG", DefaultColors[0]},
      {"none anywhere: the built-in set", nullptr, nullptr, nullptr, DefaultColors[0]},
  };
  for (const Case& c : cases) {
    // This also removes "user" and "data" with their files, so both are made again for every case.
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    std::filesystem::create_directories(dir / "user");
    std::filesystem::create_directories(dir / "data");
    if (c.here) writeFile(c.here, "BACKGROUND_COLOR 1,2\n");
    if (c.user) writeFile(std::string("user/") + c.user, "BACKGROUND_COLOR 3,4\n");
    if (c.shipped) writeFile(std::string("data/") + c.shipped, "BACKGROUND_COLOR 5,6\n");
    scheme = ColorScheme{};
    LoadColorScheme(1, scheme);
    EXPECT_EQ(scheme.ActiveColors[0], c.background) << c.name;
  }
}

// Shipped and user's files are only read: installed files the user may not
// write, in directories whose names are longer than a DOS name, still count.
TEST_F(ColorSchemeTest, ReadOnlyFilesOutsideTheCurrentDirectoryAreRead) {
  const std::string deep = "data/" + std::string(40, 'd') + "/" + std::string(40, 'e');
  std::filesystem::create_directories(dir / deep);
  // The shipped files' directory is moved to one whose parts have 40 characters each, well past
  // the eight and three of a DOS name.
  console::SettingDirs().data = (dir / deep).string();
  writeFile(deep + "/KT8.CFG", "WINDOW_TEXT_COLOR 14,1\nCOLOR_PALETTE 9,9\n");
  ::chmod((dir / deep / "KT8.CFG").c_str(), 0444);
  // A file with the same mode in the current directory is refused, since it is opened for reading
  // and writing; here reading is enough.
  LoadColorScheme(8, scheme);
  EXPECT_EQ(scheme.ActiveColors[kWindowText], (ColorPair{14, 1}));
  EXPECT_EQ(machinePalette()[1], 9);
}

// What a shipped file holds is what the program shows: every shipped scheme
// sets all eleven entries, and no two look the same.
TEST_F(ColorSchemeTest, ShippedSchemesAreWholeAndDistinct) {
  console::SettingDirs() = {"", VORN_SHIPPED_DATA_DIR};
  std::vector<ColorTable> seen;
  for (int n = 0; n <= 9; ++n) {
    scheme = ColorScheme{};
    // A file cannot set -1, so an entry that still has it was never given. Testing the background
    // is enough: a line with only a foreground leaves it at -1 too.
    for (ColorPair& pair : scheme.ActiveColors) pair = {-1, -1};
    LoadColorScheme(n, scheme);
    for (int k = 0; k < kColorEntries; ++k)
      EXPECT_NE(scheme.ActiveColors[k].bg, -1) << "KT" << n << ".CFG lacks " << ColorNames[k];
    // Each new table is compared with all earlier ones, which covers every pair of schemes. The
    // index is also the scheme's number, as the loop adds them in order from 0.
    for (size_t m = 0; m < seen.size(); ++m)
      EXPECT_NE(scheme.ActiveColors, seen[m]) << n << " looks as " << m;
    seen.push_back(scheme.ActiveColors);
  }
  EXPECT_EQ(seen[0], DefaultColors) << "scheme 0 is the built-in set";
}

}  // namespace
}  // namespace vorn::files
