#pragma once
// What terminals that are not xterm take from the program's output: the
// sequences the Linux console knows (console_codes(4), and its cursor-size
// sequence), and the 7-bit text a terminal in a locale without UTF-8 takes.
// Output is cut into pieces (escape sequences and UTF-8 characters whole),
// and each piece is checked on its own.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "output_pieces.h"
#include "term/csi_parameters.h"

namespace vorn::term {

namespace allow_list_detail {

inline bool DigitsAndSemicolons(std::string_view body) {
  for (char c : body)
    if (!((c >= '0' && c <= '9') || c == ';')) return false;
  return true;
}

// BEL, SO and SI, and the controls that move the cursor: BS, HT, LF and CR.
inline bool CursorControl(unsigned char b) {
  return b == 0x07 || b == 0x08 || b == 0x09 || b == 0x0A || b == 0x0D || b == 0x0E || b == 0x0F;
}

}  // namespace allow_list_detail

// The Linux console: its control bytes, reverse line feed, character-set choices and CSI
// sequences, SGR with the parameters it lists (not the 256-colour and RGB
// forms, which it folds into its sixteen colours), DEC private modes it has,
// and CSI ? n c, its cursor size. Bytes from 80h up are taken in UTF-8 mode.
inline bool LinuxConsoleKnows(std::string_view piece, bool utf8) {
  using namespace allow_list_detail;
  const auto first = static_cast<unsigned char>(piece[0]);
  if (first >= 0x80) return utf8;
  if (piece.size() == 1) return first >= 0x20 ? first != 0x7F : CursorControl(first);
  if (piece == "\x1bM" || piece == "\x1bH") return true;  // reverse line feed, tab set
  if (piece == "\x1b(B" || piece == "\x1b(0" || piece == "\x1b)B" || piece == "\x1b)0") return true;
  if (piece.size() < 3 || piece[1] != '[') return false;
  const char final = piece.back();
  std::string_view body = piece.substr(2, piece.size() - 3);
  const bool priv = !body.empty() && body[0] == '?';
  if (priv) body.remove_prefix(1);
  if (!DigitsAndSemicolons(body)) return false;
  const CsiParameters params(body);
  if (priv) {
    static const std::set<int> kModes = {1, 3, 5, 6, 7, 8, 9, 25, 1000};
    if (final == 'h' || final == 'l') return params.size() == 1 && kModes.count(params[0]) == 1;
    return final == 'c';
  }
  if (final == 'm') {
    for (const int p : params.numbers()) {
      const bool known = (p >= 0 && p <= 5) || p == 7 || (p >= 10 && p <= 12) || (p >= 21 && p <= 25) ||
                         p == 27 || (p >= 30 && p <= 37) || p == 39 || (p >= 40 && p <= 47) || p == 49 ||
                         (p >= 90 && p <= 97) || (p >= 100 && p <= 107);
      if (!known) return false;
    }
    return true;
  }
  static const std::string_view kFinals = "@ABCDEFGHJKLMPXacdefghlmnqrsu`";
  return kFinals.find(final) != std::string_view::npos;
}

// A terminal in a locale without UTF-8: ASCII only, the controls BEL, BS,
// HT, LF, CR, SO and SI, and escape sequences made of ASCII.
inline bool SevenBitTerminalTakes(std::string_view piece) {
  for (char c : piece) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) return false;
  }
  const auto first = static_cast<unsigned char>(piece[0]);
  if (piece.size() == 1) return first >= 0x20 ? first != 0x7F : allow_list_detail::CursorControl(first);
  return first == 0x1B;
}

// The pieces of the output that `takes` refuses, for a failure message.
template <typename Takes>
std::string RefusedPieces(std::string_view out, Takes takes) {
  std::string refused;
  for (const std::string& piece : OutputPieces(out)) {
    if (takes(piece)) continue;
    for (char c : piece) {
      const auto b = static_cast<unsigned char>(c);
      refused += b < 0x20 || b >= 0x7F
                     ? "\\x" + std::string(1, "0123456789abcdef"[b >> 4]) + "0123456789abcdef"[b & 15]
                     : std::string(1, c);
    }
    refused += ' ';
  }
  return refused;
}

}  // namespace vorn::term
