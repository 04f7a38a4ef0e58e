#pragma once
// How keys become text: the typing mode, the codes typed as characters, and
// the paragraph mark of word wrap.

#include <string>

#include "console/text_line.h"

namespace vorn::editor {

using console::Line;

// The lowest code typed as text, but for the one key after Ctrl-P.
inline constexpr int kLowestTypableDefault = 32;

struct TypingState {
  int Mode = 0;           // -1 insert, 1 overwrite; 0 before the first initialisation
  int LowestTypable = 0;  // lowest code typed as text: 32, or 0 for one key after Ctrl-P
  // Highest code typed as text; the shell lowers it to 127 for a text whose
  // file encoding a byte from 80h up would break, and such a key beeps.
  int HighestTypable = 0xFF;
  bool AnyCharacter = false;  // the text takes characters that CP437 lacks (a UTF-8 text)
  Line ParagraphMark;         // character 20 in word-wrap mode, else empty
};

}  // namespace vorn::editor
