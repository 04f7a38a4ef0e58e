#pragma once
// A libvterm screen that output is fed into, read back cell by cell: the
// renderer's tests feed it directly, the end-to-end tests with what the
// program writes to its pty.

#include <vterm.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace vorn {

// A code point as UTF-8.
inline void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

class VtermView {
 public:
  VtermView(int rows, int cols) : rows_(rows), cols_(cols), vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &VtermView::onOutput, this);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = &VtermView::onProp;
      return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~VtermView() { vterm_free(vt_); }
  VtermView(const VtermView&) = delete;
  VtermView& operator=(const VtermView&) = delete;

  void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  // A new window size, as a terminal takes it when its window is resized.
  void resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
  }

  VTermScreenCell raw(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return cell;
  }
  // The cell as it shows: under reverse video its colours swapped.
  VTermScreenCell shown(int row, int col) const {
    VTermScreenCell cell = raw(row, col);
    if (cell.attrs.reverse) std::swap(cell.fg, cell.bg);
    return cell;
  }
  // The cell's characters as UTF-8, " " when empty.
  std::string text(int row, int col) const {
    const VTermScreenCell cell = raw(row, col);
    if (cell.chars[0] == 0) return " ";
    std::string out;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) AppendUtf8(out, cell.chars[i]);
    return out;
  }
  // A colour resolved to RGB.
  VTermColor rgb(VTermColor color) const {
    vterm_screen_convert_color_to_rgb(screen_, &color);
    return color;
  }
  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }
  bool altScreen() const { return altScreen_; }
  int mouseMode() const { return mouseMode_; }  // 0 off, 1 click, 2 drag, 3 motion
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // Where the terminal's answers (device attributes and the like) go; dropped without one.
  void onAnswer(std::function<void(std::string_view)> answer) { answer_ = std::move(answer); }

 private:
  static int onProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VtermView*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = value->number;
    if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean;
    if (prop == VTERM_PROP_MOUSE) self->mouseMode_ = value->number;
    return 1;
  }
  static void onOutput(const char* bytes, size_t len, void* user) {
    auto* self = static_cast<VtermView*>(user);
    if (self->answer_) self->answer_(std::string_view(bytes, len));
  }

  int rows_, cols_;
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool altScreen_ = false;
  int mouseMode_ = 0;
  std::function<void(std::string_view)> answer_;
};

}  // namespace vorn
