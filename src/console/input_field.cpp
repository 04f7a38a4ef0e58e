#include "console/input_field.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "console/console_state.h"
#include "console/dos_files.h"
#include "console/error_beep.h"
#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/screen_cells.h"
#include "pc/cp437.h"

namespace vorn::console {
namespace {

constexpr int kTallCursorLines = 4;  // end minus start of a cursor the editor shows in insert mode
constexpr int kFirstPrintable = 32;

struct CursorShape {
  int start, end;
};

// Monochrome adapters have cells of 14 scan lines.
CursorShape editingShape(bool insert) {
  const int adapter = VideoAdapter();
  if (adapter == 1 || adapter == 2) return insert ? CursorShape{6, 13} : CursorShape{12, 13};
  return insert ? CursorShape{3, 7} : CursorShape{6, 7};
}

// The editing attribute with its foreground and background exchanged.
int selectedAttr(int editAttr) { return ((editAttr & 0x0F) << 4) | ((editAttr >> 4) & 0x0F); }

uint8_t upperIf(uint8_t ch, int upperCase) {
  return (upperCase == 1 && ch >= 'a' && ch <= 'z') ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
}

bool numericChar(uint8_t ch) {
  return (ch >= '0' && ch <= '9') || ch == '-' || ch == '+' || ch == '.' || ch == 'E' || ch == 'e';
}

// The field's cells on the screen: row, first and last column.
class Field {
 public:
  Field(int row, int first, int last) : row_(row), first_(first), last_(last) {}
  pc::Cell& cell(int col) { return Machine().video.at(row_, col); }
  int first() const { return first_; }
  int last() const { return last_; }
  int width() const { return last_ - first_ + 1; }

  void write(std::string_view text, int upperCase, int attr) {
    for (int col = first_; col <= last_; ++col) {
      cell(col) =
          pc::Cell{upperIf(static_cast<uint8_t>(text[col - first_]), upperCase), static_cast<uint8_t>(attr)};
    }
  }
  // Cells from col to the right edge move one right; the rightmost is lost.
  void shiftRight(int col) {
    for (int c = last_; c > col; --c) {
      cell(c).ch = cell(c - 1).ch;
      cell(c).wide = cell(c - 1).wide;
    }
  }
  // Cells right of col move one left with their attributes; the last becomes a blank.
  void deleteAt(int col) {
    for (int c = col; c < last_; ++c) cell(c) = cell(c + 1);
    WriteChar(cell(last_), ' ', kKeepAttr);
  }
  void paint(int first, int last, int attr) {
    for (int c = first; c <= last; ++c) cell(c).attr = static_cast<uint8_t>(attr);
  }
  // Columns up to and including the last non-blank character.
  int usedLength() {
    for (int c = last_; c >= first_; --c) {
      if (cell(c).ch != ' ') return c - first_ + 1;
    }
    return 0;
  }

 private:
  int row_, first_, last_;
};

// A fixed field being edited: its cells, the cursor in them, insert or
// overwrite, and the initial text selected until the first key.
class FieldEditor {
 public:
  FieldEditor(Field field, const std::string& text, int upperCase, int editAttr, bool insert, bool selected)
      : field_(field), text_(text), upperCase_(upperCase), editAttr_(editAttr), insert_(insert) {
    field_.write(text_, upperCase_, editAttr_);
    at_ = field_.first();
    selection_ = selected && field_.usedLength() > 0;
    if (selection_) {
      field_.paint(field_.first(), field_.first() + field_.usedLength() - 1, selectedAttr(editAttr_));
      at_ = afterText();
    }
  }
  Field& field() { return field_; }
  int at() const { return at_; }
  bool insert() const { return insert_; }

  // One key; the code that ends the input, or 0.
  int handle(const pc::BiosKey& key) {
    if (selection_ && endSelection(key)) return 0;
    if (key.ch >= kFirstPrintable) return type(key);
    if (key.ch == kKeyBackspace) return backspace();
    if (key.ch != 0) return key.ch;
    return extendedKey(key.scan);
  }

 private:
  // The cell after the text's last non-blank, the last cell when the text fills the field.
  int afterText() {
    const int used = field_.usedLength();
    return used == field_.width() ? field_.last() : field_.first() + used;
  }
  void clear() {
    field_.write(std::string(static_cast<size_t>(field_.width()), ' '), 0, editAttr_);
    at_ = field_.first();
  }
  // The first key ends the selection: a character, Backspace or Del clears
  // the field first. True when the key is used up by it.
  bool endSelection(const pc::BiosKey& key) {
    selection_ = false;
    const bool erases = key.ch == kKeyBackspace || (key.ch == 0 && key.scan == pc::kScanDel);
    if (key.ch >= kFirstPrintable || erases) {
      clear();
      return erases;
    }
    field_.paint(field_.first(), field_.last(), editAttr_);
    return false;
  }
  int type(const pc::BiosKey& key) {
    if (insert_) field_.shiftRight(at_);
    const uint8_t ch = upperIf(key.ch, upperCase_);
    field_.cell(at_).ch = ch;
    if (at_ != field_.last()) {
      ++at_;
      return 0;
    }
    // Typed, the last cell ends the input; a paste is never an answer and stops there.
    if (key.paste == 0) return ch;
    RefusePaste();
    return 0;
  }
  int backspace() {
    if (at_ == field_.first()) return kKeyBackspace;
    --at_;
    field_.deleteAt(at_);
    return 0;
  }
  // An extended key edits or moves; one that does neither, or moves out of
  // the field, ends the input with its scan code negated.
  int extendedKey(uint8_t scan) {
    switch (scan) {
      case pc::kScanLeft:
        if (at_ == field_.first()) return -pc::kScanLeft;
        --at_;
        break;
      case pc::kScanRight:
        if (at_ == field_.last()) return -pc::kScanRight;
        ++at_;
        break;
      case pc::kScanDel:
        field_.deleteAt(at_);
        break;
      case pc::kScanHome:
        at_ = field_.first();
        break;
      case pc::kScanEnd:
        at_ = afterText();
        break;
      case pc::kScanAltC:
        clear();
        break;
      case pc::kScanAltR:
        field_.write(text_, upperCase_, editAttr_);
        break;
      case pc::kScanIns:
        insert_ = !insert_;
        break;
      default:
        return -static_cast<int>(scan);
    }
    return 0;
  }

  Field field_;
  const std::string& text_;  // the initial text, which Alt-R brings back
  int upperCase_, editAttr_;
  int at_ = 0;              // the cursor's column
  bool insert_;             // typing inserts, else overwrites
  bool selection_ = false;  // the initial text is selected
};

}  // namespace

void InputField(std::string& text, int& textLen, int& exitCode, int numericOnly, int upperCase, int doneAttr,
                int editAttr, int row, int col, int selected) {
  pc::Cursor& cursor = Machine().cursor;
  const CursorShape saved{cursor.startLine, cursor.endLine};
  if (text.empty()) {
    SetCursorShape(saved.start, saved.end);
    return;
  }
  const int width = static_cast<int>(text.size());
  FieldEditor editor(Field(row, col, col + width - 1), text, upperCase, editAttr,
                     saved.end - saved.start >= kTallCursorLines, selected == 1);
  int code = 0;
  while (code == 0) {
    const CursorShape shape = editingShape(editor.insert());
    SetCursorShape(shape.start, shape.end);
    LocateCursor(row, editor.at());
    const pc::BiosKey key = TakeKey(PasteRule::TypesPrintable);  // a paste types into the field
    if (key.wide != 0) {  // a character the field's CP437 cells cannot hold
      ErrorBeep();
      continue;
    }
    if (key.ch >= kFirstPrintable && numericOnly == 1 && !numericChar(key.ch)) continue;
    code = editor.handle(key);
  }

  exitCode = code;
  Field& field = editor.field();
  textLen = field.usedLength();
  for (int c = field.first(); c <= field.last(); ++c) {
    text[c - field.first()] = static_cast<char>(field.cell(c).ch);
    field.cell(c).attr = static_cast<uint8_t>(doneAttr);
  }
  SetCursorShape(saved.start, saved.end);
}

namespace {

// What a field of characters takes, and how much.
struct CharacterRules {
  bool anyCharacter = true;  // characters CP437 lacks are taken, else they beep
  bool numericOnly = false;  // only the characters of a number; others are ignored
  bool selected = false;     // the initial text starts selected
  size_t longest = 0;        // the most the text holds, as `measure` counts it
  size_t (*measure)(std::u32string_view) = nullptr;
  // A typed character the text has no room for ends the field with its code,
  // as the fixed field's last cell does; else it beeps and the field stays.
  bool fullEnds = false;
};

size_t characterCount(std::u32string_view text) { return text.size(); }
size_t nameBytes(std::u32string_view text) { return NameFromCharacters(text).size(); }

// A text of characters being edited, the cursor in it, and the part the cells show.
class CharacterEditor {
 public:
  CharacterEditor(std::u32string text, const CharacterRules& rules, int row, int col, int width)
      : rules_(rules),
        text_(std::move(text)),
        original_(text_),
        row_(row),
        col_(col),
        width_(static_cast<size_t>(width)) {
    selection_ = rules.selected && text_.find_first_not_of(U' ') != std::u32string::npos;
    if (selection_) at_ = text_.size();
  }

  // The cells show the text around the cursor, which stays in the field; a
  // selected text in the editing colours exchanged.
  void show(int attr) {
    if (at_ < offset_) offset_ = at_;
    if (at_ >= offset_ + width_) offset_ = at_ - width_ + 1;
    for (size_t c = 0; c < width_; ++c) {
      const size_t i = offset_ + c;
      const char32_t character = i < text_.size() ? text_[i] : U' ';
      const int cellAttr = selection_ && i < text_.size() ? selectedAttr(attr) : attr;
      WriteCharacter(Machine().video.at(row_, col_ + static_cast<int>(c)), character, cellAttr);
    }
  }
  void placeCursor() const { LocateCursor(row_, col_ + static_cast<int>(at_ - offset_)); }

  // One key; the code that ends the field, or 0.
  int handle(const pc::BiosKey& key) {
    if (key.wide != 0 || key.ch >= kFirstPrintable) return type(key);
    if (key.ch == kKeyBackspace) {
      if (dropSelection(true)) return 0;
      if (at_ == 0) return kKeyBackspace;
      text_.erase(--at_, 1);
      return 0;
    }
    if (key.ch != 0) {
      dropSelection(false);
      return key.ch;
    }
    if (dropSelection(key.scan == pc::kScanDel)) return 0;
    return extended(key.scan);
  }

  // The text without trailing blanks, shown from where the view stands.
  std::u32string finish(int attr) {
    selection_ = false;
    const size_t used = text_.find_last_not_of(U' ');
    text_.resize(used == std::u32string::npos ? 0 : used + 1);
    at_ = std::min(at_, text_.size());
    offset_ = std::min(offset_, at_);
    show(attr);
    return text_;
  }

  bool insert = true;  // insert mode, else overwrite

 private:
  // The first key after the field opened with its text selected: an erasing
  // key clears the text (true: nothing more to do), any other key keeps it.
  bool dropSelection(bool erases) {
    if (!selection_) return false;
    selection_ = false;
    if (!erases) return false;
    text_.clear();
    at_ = 0;
    return true;
  }

  int type(const pc::BiosKey& key) {
    const char32_t character = key.wide != 0 ? key.wide : pc::CharacterOfByte(key.ch);
    if (rules_.numericOnly && (key.wide != 0 || !numericChar(key.ch))) return 0;
    if (key.wide != 0 && !rules_.anyCharacter) {
      RefuseCharacter();  // once for a paste, as typing into a text does
      return 0;
    }
    dropSelection(true);
    const bool grows = insert || at_ == text_.size();
    if (grows &&
        rules_.measure(text_) + rules_.measure(std::u32string_view(&character, 1)) > rules_.longest) {
      if (key.paste != 0) {
        RefusePaste();
        return 0;
      }
      if (rules_.fullEnds && key.wide == 0) return key.ch;
      ErrorBeep();  // the text is as long as it may be
      return 0;
    }
    if (grows) {
      text_.insert(at_, 1, character);
    } else {
      text_[at_] = character;
    }
    ++at_;
    return 0;
  }

  int extended(uint8_t scan) {
    switch (scan) {
      case pc::kScanLeft:
        if (at_ == 0) return -pc::kScanLeft;
        --at_;
        return 0;
      case pc::kScanRight:
        if (at_ == text_.size()) return -pc::kScanRight;
        ++at_;
        return 0;
      case pc::kScanDel:
        if (at_ < text_.size()) text_.erase(at_, 1);
        return 0;
      case pc::kScanHome:
        at_ = 0;
        return 0;
      case pc::kScanEnd:
        at_ = text_.size();
        return 0;
      case pc::kScanAltC:
        text_.clear();
        at_ = 0;
        return 0;
      case pc::kScanAltR:
        text_ = original_;
        at_ = std::min(at_, text_.size());
        return 0;
      case pc::kScanIns:
        insert = !insert;
        return 0;
      default:
        return -static_cast<int>(scan);
    }
  }

  const CharacterRules rules_;
  std::u32string text_;
  const std::u32string original_;
  int row_, col_;
  size_t width_;
  size_t at_ = 0;           // cursor position in the text, 0-based
  size_t offset_ = 0;       // the text position the field's first cell shows
  bool selection_ = false;  // the whole text is selected
};

// Edits until a key ends the field; that key's code. `keepsOpen` names the
// ending keys the field goes on after instead.
template <typename KeepsOpen>
int editField(CharacterEditor& editor, int editAttr, KeepsOpen keepsOpen) {
  pc::Cursor& cursor = Machine().cursor;
  const CursorShape saved{cursor.startLine, cursor.endLine};
  editor.insert = saved.end - saved.start >= kTallCursorLines;
  int code = 0;
  while (code == 0) {
    editor.show(editAttr);
    const CursorShape shape = editingShape(editor.insert);
    SetCursorShape(shape.start, shape.end);
    editor.placeCursor();
    code = editor.handle(TakeKey(PasteRule::TypesPrintable));  // a paste types into the field
    if (keepsOpen(code)) code = 0;
  }
  SetCursorShape(saved.start, saved.end);
  return code;
}

}  // namespace
void PathField(std::string& text, int& exitCode, int doneAttr, int editAttr, int row, int col, int width) {
  const CharacterRules rules{.anyCharacter = Machine().hostUtf8,  // a byte host's names hold CP437 only
                             .longest = kLongestPath,
                             .measure = nameBytes,
                             .fullEnds = true};
  CharacterEditor editor(NameCharacters(text), rules, row, col, width);
  exitCode = editField(editor, editAttr, [](int) { return false; });
  text = NameFromCharacters(editor.finish(doneAttr));
}

void LineField(std::u32string& text, int& exitCode, const LineFieldRules& rules, int doneAttr, int editAttr,
               int row, int col, int width) {
  const CharacterRules characterRules{.anyCharacter = rules.anyCharacter,
                                      .numericOnly = rules.numericOnly,
                                      .selected = rules.selected,
                                      .longest = rules.longest,
                                      .measure = characterCount};
  CharacterEditor editor(text, characterRules, row, col, width);
  exitCode = editField(editor, editAttr, [&rules](int code) {
    return rules.onlyEnterAndEscapeEnd && code != kKeyEnter && code != kKeyEscape;
  });
  text = editor.finish(doneAttr);
}

}  // namespace vorn::console
