#pragma once
// Within left and right margins terminals differ: xterm keeps the cursor in
// the right margin's column after a glyph there and wraps the next glyph to
// the left margin, sends CR to the left margin, stops BS and the relative
// moves at a margin and scrolls on a line feed only inside the margins;
// libvterm, which the tests read the screen through, does none of that. The
// checker feeds the renderer's bytes to libvterm piece by piece and reports
// every piece whose meaning depends on which of them the terminal is.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "output_pieces.h"
#include "support/vterm_view.h"
#include "term/csi_parameters.h"

namespace vorn::term {

class MarginRules {
 public:
  explicit MarginRules(int cols) : cols_(cols), right_(cols - 1) {}

  // The terminal's window was resized; the margins stay as they were.
  void resize(int cols) {
    cols_ = cols;
    right_ = std::min(right_, cols - 1);
  }

  // Feeds the bytes to the view; what broke a rule, empty when none did.
  std::string feed(VtermView& view, std::string_view bytes) {
    std::string broken;
    for (const std::string& piece : OutputPieces(bytes)) {
      const VTermPos before = view.cursor();
      view.feed(piece);
      const VTermPos after = view.cursor();
      if (broken.empty()) broken = check(piece, before, after, bottom_ < 0 ? view.rows() - 1 : bottom_);
    }
    return broken;
  }

 private:
  bool narrow() const { return mode_ && (left_ > 0 || right_ < cols_ - 1); }
  int side(int col) const { return col < left_ ? -1 : col > right_ ? 1 : 0; }

  std::string check(const std::string& piece, VTermPos before, VTermPos after, int bottom) {
    const auto first = static_cast<unsigned char>(piece[0]);
    const std::string at = " at row " + std::to_string(before.row + 1) + ", column " +
                           std::to_string(before.col + 1) + " within margins " + std::to_string(left_ + 1) +
                           ".." + std::to_string(right_ + 1);
    if (marginsOwed_ && !(piece.size() > 2 && piece[1] == '[' && piece.back() == 's'))
      return "DECLRMM on without the margins set right after it (a terminal may bring back old ones)";
    if (first >= 0x20 && first != 0x7F && first != 0x1b) {
      const bool wasAfterMargin = afterMarginGlyph_;
      afterMarginGlyph_ = narrow() && before.col == right_;
      if (narrow() && wasAfterMargin) return "a glyph right after one in the right margin's column" + at;
      return {};
    }
    const bool csi = piece.size() > 2 && piece[1] == '[';
    const char final = piece.back();
    // Only colours and the shifts between character sets leave the cursor waiting at the margin.
    if (!(csi && final == 'm') && piece != "\x0e" && piece != "\x0f") afterMarginGlyph_ = false;
    if (piece == "\x1b[?69h") {
      mode_ = true;
      marginsOwed_ = true;
    } else if (piece == "\x1b[?69l") {
      mode_ = false;
      left_ = 0;
      right_ = cols_ - 1;
    } else if (csi && final == 's' && mode_) {
      const CsiParameters p(piece.substr(2, piece.size() - 3));
      left_ = std::max(p[0], 1) - 1;
      right_ = p.size() > 1 && p[1] > 0 ? std::min(p[1], cols_) - 1 : cols_ - 1;
      marginsOwed_ = false;
    } else if (csi && final == 'r') {
      const CsiParameters p(piece.substr(2, piece.size() - 3));
      top_ = std::max(p[0], 1) - 1;
      bottom_ = p.size() > 1 && p[1] > 0 ? p[1] - 1 : -1;
    } else if (piece == "\r" && narrow() && left_ > 0) {
      return "a carriage return with a left margin set" + at;
    } else if ((piece == "\b" || (csi && (final == 'C' || final == 'D'))) && narrow() &&
               side(before.col) != side(after.col)) {
      return "a relative move across a margin" + at;
    } else if (piece == "\n" && narrow() && before.row == bottom && side(before.col) != 0) {
      return "a line feed on the region's bottom outside the margins" + at;
    } else if (piece == "\x1bM" && narrow() && before.row == top_ && side(before.col) != 0) {
      return "a reverse index on the region's top outside the margins" + at;
    }
    return {};
  }

  int cols_;
  bool mode_ = false;
  int left_ = 0, right_;
  int top_ = 0, bottom_ = -1;      // -1: the screen's last row
  bool afterMarginGlyph_ = false;  // the last glyph went into the right margin's column
  bool marginsOwed_ = false;       // DECLRMM came on; the margins are to follow at once
};

}  // namespace vorn::term
