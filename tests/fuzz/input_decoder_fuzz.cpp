// The input decoder, bytes in and events out: never a crash, the same events
// however the bytes are cut into reads, nothing left waiting after the
// flush, mouse positions on the screen, and ordinary keys after any garbage
// decoded as themselves.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz_dir.h"
#include "term/input_decoder.h"

namespace {

using vorn::term::InputDecoder;
using vorn::term::InputEvent;

bool SameEvent(const InputEvent& a, const InputEvent& b) {
  return a.kind == b.kind && a.key.ch == b.key.ch && a.key.scan == b.key.scan && a.key.paste == b.key.paste &&
         a.shift == b.shift && a.button == b.button && a.notches == b.notches && a.row == b.row &&
         a.col == b.col && a.reply == b.reply;
}

void Append(std::vector<InputEvent>& to, const std::vector<InputEvent>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto text = (data[0] & 1) != 0 ? vorn::term::TypedText::Utf8OrLatin1 : vorn::term::TypedText::Utf8;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  InputDecoder whole(text);
  std::vector<InputEvent> once = whole.feed(bytes);
  Append(once, whole.flush());
  FUZZ_CHECK(!whole.pending() && !whole.pasting());

  // The same bytes in reads of 1 to 8 bytes, cut where the first byte says.
  InputDecoder pieces(text);
  std::vector<InputEvent> cut;
  uint32_t state = data[0];
  for (size_t at = 0; at < bytes.size();) {
    state = state * 1103515245u + 12345u;
    const size_t n = std::min<size_t>(1 + (state >> 16) % 8, bytes.size() - at);
    Append(cut, pieces.feed(bytes.substr(at, n)));
    at += n;
  }
  Append(cut, pieces.flush());
  FUZZ_CHECK(once.size() == cut.size());
  for (size_t i = 0; i < once.size(); ++i) FUZZ_CHECK(SameEvent(once[i], cut[i]));

  for (const InputEvent& e : once) {
    if (e.kind == InputEvent::Kind::Key || e.kind == InputEvent::Kind::Reply) continue;
    FUZZ_CHECK(e.row >= 1 && e.col >= 1);
    if (e.kind == InputEvent::Kind::MousePress || e.kind == InputEvent::Kind::MouseRelease)
      FUZZ_CHECK(e.button >= 0 && e.button <= 2);
    if (e.kind == InputEvent::Kind::MouseWheel) FUZZ_CHECK(e.notches == -1 || e.notches == 1);
  }

  // Whatever came before, typed letters afterwards are letters again.
  const std::vector<InputEvent> after = whole.feed("az");
  FUZZ_CHECK(after.size() == 2);
  FUZZ_CHECK(after[0].kind == InputEvent::Kind::Key && after[0].key.ch == 'a' && after[0].key.paste == 0);
  FUZZ_CHECK(after[1].kind == InputEvent::Kind::Key && after[1].key.ch == 'z' && after[1].key.paste == 0);
  return 0;
}
