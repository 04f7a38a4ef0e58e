#include "files/color_scheme.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_dir_fixture.h"

namespace vorn::files {
namespace {

constexpr int kWindowText = 2;  // index of WINDOW_TEXT_COLOR

class ColorSchemeTest : public TempDirFixture {
 protected:
  ColorScheme scheme;
  PaletteTable machinePalette() {
    PaletteTable p{};
    for (int i = 0; i < kPaletteRegisters; ++i) p[i] = headless.machine.adapter.palette[i];
    return p;
  }
};

ColorTable withEntry(ColorTable table, int k, ColorPair pair) {
  table[k] = pair;
  return table;
}

TEST_F(ColorSchemeTest, FileLines) {
  const PaletteTable zeros{};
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
    scheme = ColorScheme{};
    writeFile("kt4.cfg", c.contents);
    LoadColorScheme(4, scheme);
    EXPECT_EQ(scheme.ActiveColors, c.colors) << c.name;
    EXPECT_EQ(scheme.ActivePalette, c.palette) << c.name;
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
  scheme.ActiveColors[0] = {1, 1};
  LoadColorScheme(0, scheme);
  EXPECT_EQ(scheme.ActiveColors, DefaultColors);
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
  LoadColorScheme(3, scheme);
  EXPECT_EQ(scheme.ActiveColors[0], (ColorPair{1, 2})) << "the previous scheme's entry stays";
  EXPECT_EQ(scheme.ActiveColors[kWindowText], (ColorPair{14, 1}));
  EXPECT_EQ(machinePalette(), DefaultPalette);
}

TEST_F(ColorSchemeTest, MissingFileUsesTheBuiltInSetByTheMarker) {
  scheme.ActiveColors[0] = {1, 1};
  LoadColorScheme(5, scheme);
  EXPECT_EQ(scheme.ActiveColors, DefaultColors) << "as delivered the marker selects the defaults";
  EXPECT_EQ(scheme.ActivePalette, DefaultPalette);

  std::string stored = "@@REG@@";
  for (int i = 0; i < 2 * kColorEntries + kPaletteRegisters; ++i)
    stored += (i ? "," : "") + std::string("07");
  LoadColorScheme(5, scheme, stored);
  for (const ColorPair& pair : scheme.ActiveColors) EXPECT_EQ(pair, (ColorPair{7, 7}));
  EXPECT_EQ(machinePalette(), (PaletteTable{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(scheme.Roles.Window, 0x77);
}

TEST_F(ColorSchemeTest, UnopenableFileKeepsTheEntriesAndResetsThePalette) {
  writeFile("KT1.CFG", "BACKGROUND_COLOR 1,2\r\nCOLOR_PALETTE 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n");
  writeFile("KT7.CFG", "BACKGROUND_COLOR 5,6\r\n");
  ::chmod((dir / "KT7.CFG").c_str(), 0444);  // the open asks for reading and writing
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
    writeFile("KT3.CFG", "WINDOW_TEXT_COLOR 14,1" + c.lineEnd + "BACKGROUND_COLOR 2,3" + c.lineEnd +
                             "COLOR_PALETTE 9,8,7" + c.lineEnd + "INFO_WINDOW_COLOR 4,5");
    LoadColorScheme(3, scheme);
    EXPECT_EQ(scheme.ActiveColors[kWindowText], (ColorPair{14, 1})) << c.name;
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
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    if (c.fifo) {
      makeFifo("KT2.CFG");
    } else {
      std::filesystem::create_directory(dir / "KT2.CFG");
    }
    if (c.regularTwin) writeFile("kt2.cfg", "WINDOW_TEXT_COLOR 14,1\r\n");
    scheme = ColorScheme{};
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
  EXPECT_EQ(scheme.ActiveColors[kWindowText], (ColorPair{1, 2}));
  EXPECT_EQ(scheme.ActiveColors[0], DefaultColors[0]) << "lines after the overlong one are not read";
}

}  // namespace
}  // namespace vorn::files
