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
  PlainRuler.assign(kRulerLength, kTick);
  for (int k = 0; k < kRulerLength; k += kRulerStep) {
    PlainRuler[static_cast<size_t>(k)] = static_cast<char>('0' + (k % kRulerHundred) / kRulerStep);
    PlainRuler[static_cast<size_t>(k + kFiveOffset)] = kFiveMark;
  }
}

void Engine::makeMarkedRuler() {
  MarkedRuler = PlainRuler;
  const int margin = st().RightMargin;
  if (margin == 0 || MarkedRuler.size() < static_cast<size_t>(kRulerLength)) return;
  MarkedRuler[1] = kLeftMarginMark;
  if (margin + 1 <= kRulerLength) MarkedRuler[static_cast<size_t>(margin)] = kRightMarginMark;
}

std::string_view Engine::rulerSlice() const {
  const std::string_view ruler = MarkedRuler;
  const size_t from = static_cast<size_t>(st_->LeftCol);  // position LeftCol + 1
  if (from >= ruler.size() || st_->WinCols <= 0) return {};
  return ruler.substr(from, static_cast<size_t>(st_->WinCols));
}

}  // namespace vorn::editor
