#include "term/style_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn::term {
namespace {

// The painter weighs style switches by their cost without sending them: the
// cost must be what the switch sends, from any pen to any look, at every
// colour depth, with and without the colours swapped under reverse video.
TEST(StyleTable, SwitchCostIsWhatTheSwitchSends) {
  const ColorDepth depths[] = {ColorDepth::Monochrome, ColorDepth::Ansi16, ColorDepth::Indexed256,
                               ColorDepth::TrueColor, ColorDepth::LinuxConsole};
  for (const ColorDepth depth : depths) {
    for (const bool blink : {true, false}) {
      SCOPED_TRACE(testing::Message() << "depth " << static_cast<int>(depth) << " blink " << blink);
      StyleTable styles(depth);
      pc::VideoAdapter adapter;
      adapter.blink = blink;
      styles.rebuild(adapter);
      std::vector<uint32_t> looks = {kOutsideCell};
      for (int attr = 0; attr < 256; ++attr) {
        looks.push_back(styles.cellLook(static_cast<uint16_t>(' ' | attr << 8)));
        looks.push_back(LookOfCode('x', static_cast<uint8_t>(attr)));
      }
      // Pens in the state each switch leaves, and one whose state is not known.
      std::vector<Pen> pens = {Pen{}};
      for (const uint32_t look : {LookOfCode('x', 0x1E), LookOfCode('x', 0x70), LookOfCode('x', 0xCF),
                                  LookOfCode(' ', 0x4E), kOutsideCell}) {
        for (const bool mayReverse : {false, true}) {
          Pen pen = pens.back();
          std::string ignored;
          styles.switchStyle(ignored, pen, look, mayReverse);
          pens.push_back(pen);
        }
      }
      for (const Pen& pen : pens) {
        for (const uint32_t look : looks) {
          for (const bool mayReverse : {false, true}) {
            Pen switched = pen;
            std::string bytes;
            styles.switchStyle(bytes, switched, look, mayReverse);
            ASSERT_EQ(styles.switchCost(pen, look, mayReverse), bytes.size())
                << "look " << std::hex << look << " bytes " << bytes.substr(1);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorn::term
