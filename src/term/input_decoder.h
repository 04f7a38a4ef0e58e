#pragma once
// The input decoder: the bytes a terminal sends (keys in xterm, VT, kitty and
// modifyOtherKeys forms, SGR mouse reports, bracketed paste, answers to
// queries) turned into events. A pure unit: bytes in, events out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "term/csi_parameters.h"
#include "term/input_event.h"

namespace vorn::term {

// How typed bytes beyond ASCII are read: strictly as UTF-8 (in a UTF-8
// locale), or as UTF-8 where they form it and otherwise each byte as its
// Latin-1 character (in another locale, whose terminal may send either).
enum class TypedText { Utf8, Utf8OrLatin1 };

class InputDecoder {
 public:
  explicit InputDecoder(TypedText text = TypedText::Utf8) : text_(text) {}
  // Decodes what is complete; an unfinished sequence waits for more bytes.
  std::vector<InputEvent> feed(std::string_view bytes);
  // No more bytes came in time: a lone ESC is Escape, ESC with one more byte
  // is Alt with it, anything else unfinished is dropped. A paste whose end
  // never came ends here, and so does an overlong sequence, so keys work again.
  std::vector<InputEvent> flush();
  // Bytes are waiting for the rest of a sequence (an overlong one too).
  bool pending() const { return !buffer_.empty() || skipping_; }
  bool pasting() const { return pasting_; }

 private:
  size_t skipSequence(std::string_view s);
  size_t decodeOne(std::string_view s, bool final, std::vector<InputEvent>& out);
  size_t decodePasted(std::string_view s, bool final, std::vector<InputEvent>& out);
  size_t decodePastedByte(std::string_view s, bool final, std::vector<InputEvent>& out);
  size_t decodePlain(std::string_view s, bool alt, bool final, std::vector<InputEvent>& out);
  // A CSI sequence as read: its private marker (<, =, > or ?, else 0), the
  // parameter bytes after it, their numbers, the final byte and the bytes used.
  struct Csi {
    char marker;
    std::string_view body;
    CsiParameters params;
    char finalByte;
    size_t used;
  };
  size_t decodeCsi(std::string_view s, bool final, std::vector<InputEvent>& out);
  std::optional<size_t> decodeMouse(std::string_view s, const Csi& csi, bool final,
                                    std::vector<InputEvent>& out);
  void decodeReply(const Csi& csi, std::vector<InputEvent>& out);
  size_t decodeCsiKey(std::string_view s, const Csi& csi, bool final, std::vector<InputEvent>& out);
  void decodeTildeKey(const CsiParameters& p, pc::ShiftState mods, std::vector<InputEvent>& out);
  size_t decodeSs3(std::string_view s, bool final, std::vector<InputEvent>& out);
  void run(bool final, std::vector<InputEvent>& out);

  size_t decodeText(std::string_view s, bool final, char32_t& cp) const;

  TypedText text_;         // how bytes beyond ASCII are read
  std::string buffer_;     // bytes of an unfinished sequence
  bool pasting_ = false;   // inside bracketed paste
  bool pastedCr_ = false;  // the last pasted byte was CR, so a LF after it is the same line end
  uint8_t paste_ = 0;      // the number of the latest paste, which its keys carry
  bool skipping_ = false;  // inside an overlong sequence: its bytes up to the final one are dropped
};

}  // namespace vorn::term
