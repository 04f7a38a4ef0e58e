#pragma once
// Where the parts of the window frame sit, for the drawing and the mouse's
// hit-testing alike. Offsets count from WinLeft on the bottom edge.

namespace vorn::editor {

inline constexpr int kMinWinRows = 3;       // the narrowest window: text rows
inline constexpr int kMinWinCols = 11;      // and text columns
inline constexpr int kLineNoWidth = 4;      // the line indicator, from WinLeft
inline constexpr int kSeparatorOffset = 4;  // then the separator, the column indicator after it
inline constexpr int kColNoWidth = 3;
inline constexpr int kLeftArrowOffset = 8;
inline constexpr int kHTrackOffset = 9;  // the first horizontal track cell
inline constexpr int kHTrackSpare = 10;  // bottom-edge cells that are not horizontal track
// The right edge beside the text rows is an arrow, WinRows - 2 track cells and
// an arrow: the vertical thumb's offsets run 0 .. WinRows - kVTrackSpare.
inline constexpr int kVTrackSpare = 3;
inline constexpr int kNoMarginThumbScale =
    256;  // the columns the horizontal track stands for without word wrap

}  // namespace vorn::editor
