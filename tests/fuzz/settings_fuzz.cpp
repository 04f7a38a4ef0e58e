// The setting-file readers: a colour-scheme file of any bytes loads without a
// crash and with every colour in range; a file written in the documented form
// reads back as written; the names of *.KBS and *.MSS files give settings only
// within their ranges.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/strings.h"
#include "files/color_scheme.h"
#include "files/input_settings.h"
#include "fuzz_dir.h"

namespace {

using namespace vorn;

// Both the writer and the loader take this number, so the file written under SchemeFileName is the
// one LoadColorScheme looks for.
constexpr int kScheme = 5;

// The working directory lasts for the whole process, so the files of one input must be gone before
// the next. A setting file left behind would make a failure depend on earlier inputs, and the kept
// input alone would not repeat it.
void ClearDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
    std::filesystem::remove_all(entry.path());
}

// One index runs over both lists, so the roles here must stand in the order of ActiveColors and
// number at least kColorEntries. A new colour entry needs its role added in the same place.
void CheckRoles(const files::ColorScheme& scheme) {
  const editor::ColorRoles& r = scheme.Roles;
  const int roles[] = {r.Background, r.Window,   r.WindowText,   r.WindowCursor, r.TaggedItem, r.TaggedCursor,
                       r.EditField,  r.HelpLine, r.PromptWindow, r.PromptEdit,   r.InfoWindow};
  for (int k = 0; k < files::kColorEntries; ++k) {
    const files::ColorPair& pair = scheme.ActiveColors[static_cast<size_t>(k)];
    FUZZ_CHECK(roles[k] == console::MakeAttr(pair.fg, pair.bg));
  }
}

// Any bytes as KT5.CFG.
void AnyFile(std::string_view bytes) {
  fuzz::WriteFile(files::SchemeFileName(kScheme), bytes);
  files::ColorScheme scheme;
  // No result is asked for: the range checks must hold for whatever stands in the scheme
  // afterwards, even where the bytes set no colour.
  files::LoadColorScheme(kScheme, scheme);
  for (const files::ColorPair& pair : scheme.ActiveColors) {
    FUZZ_CHECK(pair.fg >= 0 && pair.fg <= 15);
    FUZZ_CHECK(pair.bg >= 0 && pair.bg <= 15);
  }
  CheckRoles(scheme);
}

// A file in the documented form, its keys in any case and blanks around the values.
void DocumentedFile(std::string_view bytes) {
  // Takes one byte off the input, or 0 once it is used up, so a short input still makes a complete
  // file. From there on colours are 0,0, keys keep their case, one blank follows and lines end in
  // CR LF.
  auto next = [&bytes]() -> int {
    if (bytes.empty()) return 0;
    const int v = static_cast<uint8_t>(bytes[0]);
    bytes.remove_prefix(1);
    return v;
  };
  files::ColorTable colors{};
  files::PaletteTable palette{};
  std::string file;
  for (int k = 0; k < files::kColorEntries; ++k) {
    colors[static_cast<size_t>(k)] = {next() % 16, next() % 16};
    std::string key(files::ColorNames[static_cast<size_t>(k)]);
    if ((next() & 1) != 0) {
      for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
    }
    file += key + std::string(static_cast<size_t>(1 + next() % 3), ' ') +
            std::to_string(colors[static_cast<size_t>(k)].fg) + "," +
            std::to_string(colors[static_cast<size_t>(k)].bg) + ((next() & 1) != 0 ? "\n" : "\r\n");
  }
  file += "COLOR_PALETTE ";
  for (int i = 0; i < files::kPaletteRegisters; ++i) {
    // The remainder keeps each register within 0 to 63: a byte of 200 is written as 8.
    palette[static_cast<size_t>(i)] = next() % 64;
    file += (i > 0 ? "," : "") + std::to_string(palette[static_cast<size_t>(i)]);
  }
  file += "\r\n";
  fuzz::WriteFile(files::SchemeFileName(kScheme), file);
  files::ColorScheme scheme;
  files::LoadColorScheme(kScheme, scheme);
  FUZZ_CHECK(scheme.ActiveColors == colors);
  FUZZ_CHECK(scheme.ActivePalette == palette);
  CheckRoles(scheme);
}

// Up to three setting files, named by the bytes.
void SettingNames(std::string_view bytes) {
  const int haveMouse = !bytes.empty() && (bytes[0] & 1) != 0 ? -1 : 0;
  std::string name;
  int made = 0;
  // The first byte was spent on the mouse flag, so names start at index 1. The loop runs one step
  // past the end, where a made-up dot closes the last name.
  for (size_t i = 1; i <= bytes.size() && made < 3; ++i) {
    const char c = i < bytes.size() ? bytes[i] : '.';
    // A ninth character ends the name as a dot does and is itself dropped: "ABCDEFGHI" gives
    // ABCDEFGH and loses the I.
    if (c == '.' || name.size() == 8) {
      if (!name.empty()) {
        // The count and the first character choose the kind together, so one name can come in
        // both: "0.0" makes 0.KBS (0 + 48 is even), then 0.MSS (1 + 48 is odd).
        fuzz::WriteFile(name + ((made + static_cast<int>(name[0])) % 2 == 0 ? ".KBS" : ".MSS"), "");
        ++made;
      }
      name.clear();
    } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-') {
      name += c;
    }
  }
  const files::InputSettings settings = files::ReadInputSettings(haveMouse);
  if (settings.keyboard) {
    FUZZ_CHECK(settings.delay >= 0 && settings.delay <= 3);
    FUZZ_CHECK(settings.rate >= 2 && settings.rate <= 30);
  }
  if (settings.mouse) {
    FUZZ_CHECK(settings.keyboard && haveMouse != 0);
    FUZZ_CHECK(settings.horizontal >= 1 && settings.horizontal <= 255);
    FUZZ_CHECK(settings.vertical >= 1 && settings.vertical <= 255);
  }
}

}  // namespace

// This must come before the first input, since ClearDirectory deletes everything in whatever
// directory is current.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WorkInFreshDirectory();
  return 0;
}

// The first byte picks the check by its remainder, so 4 goes to DocumentedFile, and the rest is
// that check's input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  ClearDirectory();
  switch (data[0] % 3) {
    case 0:
      AnyFile(bytes);
      break;
    case 1:
      DocumentedFile(bytes);
      break;
    default:
      SettingNames(bytes);
      break;
  }
  return 0;
}
