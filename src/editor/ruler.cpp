// The ruler of the top frame: one character per text column, digits every ten.

#include "editor/engine.h"

namespace vorn::editor {

namespace {

constexpr int kRulerLength = 260;
constexpr int kRulerStep = 10;
constexpr int kRulerHundred = 100;
constexpr char kTick = '\xC2';         // ┬
constexpr char kFiveMark = '\xC5';     // ┼
constexpr char kLeftMarginMark = 16;   // ►, over text column 1
constexpr char kRightMarginMark = 17;  // ◄, over the margin column
constexpr int kFiveOffset = 5;

}  // namespace

// Ruler position p (1-based) stands for text column p - 1.
void Engine::buildPlainRuler() {
  frame.PlainRuler.assign(kRulerLength, kTick);
  for (int k = 0; k < kRulerLength; k += kRulerStep) {
    frame.PlainRuler[static_cast<size_t>(k)] = static_cast<char>('0' + (k % kRulerHundred) / kRulerStep);
    frame.PlainRuler[static_cast<size_t>(k) + kFiveOffset] = kFiveMark;
  }
}

void Engine::makeMarkedRuler() {
  frame.MarkedRuler = frame.PlainRuler;
  const int margin = st().RightMargin;
  if (margin == 0 || frame.MarkedRuler.size() < static_cast<size_t>(kRulerLength)) return;
  frame.MarkedRuler[1] = kLeftMarginMark;
  if (margin + 1 <= kRulerLength) frame.MarkedRuler[static_cast<size_t>(margin)] = kRightMarginMark;
}

// The ruler goes on past its 260 positions for lines longer than that: its
// digits repeat every hundred columns.
std::string Engine::rulerSlice() const {
  const std::string& ruler = frame.MarkedRuler;
  if (ruler.size() < static_cast<size_t>(kRulerLength) || st_->WinCols <= 0) return {};
  std::string slice(static_cast<size_t>(st_->WinCols), kTick);
  for (size_t j = 0; j < slice.size(); ++j) {
    const size_t at = static_cast<size_t>(st_->LeftCol) + j;  // position LeftCol + 1 + j
    slice[j] = ruler[at < ruler.size() ? at : kRulerHundred + at % kRulerHundred];
  }
  return slice;
}

}  // namespace vorn::editor
