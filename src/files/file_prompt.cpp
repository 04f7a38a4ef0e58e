#include "files/file_prompt.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "console/dos_errors.h"
#include "console/dos_files.h"
#include "console/error_beep.h"
#include "console/input_field.h"
#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/strings.h"
#include "console/yes_no_prompt.h"
#include "files/load_text.h"

namespace vorn::files {
namespace {

constexpr std::string_view kPrompt = "Filename(Esc to quit): ";
constexpr std::string_view kPressAnyKey = ".  Press any key...";
constexpr std::string_view kCutMark = "...";  // stands for the start of a name cut to fit
constexpr std::string_view kCreateQuestion = "File not found.  Create it? (Y/N) ";
constexpr int kFieldLength = 57;
constexpr int kFieldColumn = 24;
using console::kEditAttr;
using console::kPlainAttr;
constexpr int kPromptRows = 25;
constexpr int kYes = 'Y';
constexpr int kEmptyFileLines = 100;

// Why a name cannot name a file, for the status row.
std::string_view refusalOf(std::string_view name) {
  if (name.empty()) return "No file name given";
  if (name.find('?') != std::string_view::npos) return "A name cannot hold \"?\" here";
  return "Name too long for this system";
}

// A new empty text with the cursor at its start. Its lines end in LF, as a
// Linux text's do, unless /D asks for DOS text; a loaded file then keeps its own.
void newText(TextFile& s, editor::EditState& edit, int capacity, TextEncoding encoding) {
  s.Text = editor::TextLines(capacity);
  s.Encoding = encoding;
  s.TextUnix = s.UnixText != 0 || s.DosText == 0 ? -1 : 0;
  s.TextStamp = {};
  s.ReadOnly = 0;
  edit.CurLine = 0;
  edit.CurCol = 0;
}

// What the prompt works on: the text and its file, the engine's record whose
// cursor a new text resets, and the rows its messages clear.
struct Prompted {
  TextFile& s;
  editor::EditState& edit;
  int screenRows;
};

// How an open ends: in the editing loop, at the end, or back at the prompt
// with the field empty or holding the name.
enum class OpenOutcome { Editing, End, PromptRefused, PromptWithName };

OpenOutcome openFile(const Prompted& p) {
  TextFile& s = p.s;
  if (console::ValidHostName(s.FileName) == 0) {
    console::ErrorBeep();
    return OpenOutcome::PromptRefused;
  }
  const std::string& host = s.FileName;
  LoadBuffer buffer;
  // A file too large on disk is refused before it is read, so a huge file is
  // not read at all; the limits test the file that was opened.
  // The byte limit counts the bytes on disk, so that a text that loads also saves.
  const int count = ReadWholeFile(host, buffer, LineEnds{s.UnixText}, s.ByteLimit);
  const TextEncoding encoding = count > 0 ? DecodeLoadBuffer(buffer, NewTextEncoding()) : NewTextEncoding();
  const int64_t fileSize = count > 0 ? buffer.length : buffer.fileLength;
  if (fileSize > s.ByteLimit || count > s.LineLimit) console::SetDosErrorNumber(console::kErrorFileTooLarge);
  // Only the largest limits let a line be longer than the cursor column can reach.
  if (count > 0 && s.ByteLimit > editor::kLongestLine &&
      LongestLine(buffer.bytes.data(), buffer.length, buffer.ends) > editor::kLongestLine)
    console::SetDosErrorNumber(console::kErrorFileTooLarge);
  if (console::DosFailed() == 0) {
    newText(s, p.edit, s.LineLimit, encoding);
    SplitLines(s.Text, buffer, LineEnds{s.UnixText});
    // A file without any line end has none to keep: it ends its lines as a new text does.
    if (buffer.endsAnyLine || buffer.ends.unixText != 0) s.TextUnix = buffer.ends.unixText;
    s.TextStamp = buffer.stamp;
    s.ReadOnly = buffer.readOnly;
    return OpenOutcome::Editing;
  }
  console::ClearBox(1, 1, p.screenRows, pc::kMaxVideoColumns, kPlainAttr);
  const int error = console::DosErrorNumber();
  if (error == console::kErrorFileNotFound) {
    console::ClearBox(1, 1, p.screenRows, pc::kMaxVideoColumns, kPlainAttr);
    std::string answer = " ";
    int result = 0;
    console::YesNoPrompt(answer, kCreateQuestion, result, kPlainAttr, kEditAttr, 1, 1);
    if (result == kYes) {
      newText(s, p.edit, s.LineLimit, NewTextEncoding());
      return OpenOutcome::Editing;
    }
    console::ClearBox(1, 1, p.screenRows, pc::kMaxVideoColumns, kPlainAttr);
    // With a text open, No goes back to the prompt instead of losing that text.
    return s.FileLoaded != 0 ? OpenOutcome::PromptWithName : OpenOutcome::End;
  }
  if (error == console::kErrorEndOfFile) {
    newText(s, p.edit, kEmptyFileLines, NewTextEncoding());
    s.TextStamp = buffer.stamp;
    s.ReadOnly = buffer.readOnly;
    return OpenOutcome::Editing;
  }
  console::ErrorBeep();
  console::LocateCursor(2, 1);
  // A name that is no file says what it is rather than give a bare number.
  const std::string kind = error == console::kErrorAccessDenied ? console::NameKind(host) : std::string();
  const std::string message =
      kind.empty() ? OpenErrorMessage(error) : NotAFileMessage(console::HostPath(host), kind);
  console::PrintAt(std::u32string_view(console::NameCharacters(message + std::string(kPressAnyKey))), 2, 1,
                   kPlainAttr);
  console::GetKeyCode();
  return OpenOutcome::PromptWithName;
}

// Shows the prompt with the name as given (and a note on the status row, if
// any) until the user enters a name, which becomes FileName; what the shell
// does next when the user leaves.
std::optional<NextStep> askName(TextFile& s, int screenRows, std::string name, std::string_view note) {
  for (;;) {
    console::HideMouse();
    console::ClearBox(1, 1, kPromptRows, pc::kMaxVideoColumns, kPlainAttr);
    if (!note.empty()) console::PrintAt(note, screenRows, 1, kPlainAttr);
    console::LocateCursor(1, 1);
    console::PrintAtCursorPlain(kPrompt, kPlainAttr);
    int exitCode = 0;
    console::PathField(name, exitCode, kPlainAttr, kEditAttr, 1, kFieldColumn, kFieldLength);
    console::ShowMouse();
    if (exitCode == console::kKeyEscape) {
      if (s.FileLoaded == 0) return NextStep::EndProgram;
      s.FileName = s.SavedFileName;
      return NextStep::EditingLoop;
    }
    if (exitCode == console::kKeyEnter) {
      s.FileName = WithHomeDirectory(name);
      return std::nullopt;
    }
    console::ErrorBeep();
    note = {};
  }
}

// Opens FileName (after asking for it first when `name` holds the prompt's
// name), asking again after each failed open, until a name opens or the user leaves.
NextStep openOrAsk(const Prompted& p, std::optional<std::string> name) {
  std::string note;
  for (;;) {
    if (name) {
      if (const std::optional<NextStep> left = askName(p.s, p.screenRows, *name, note)) return *left;
    }
    note.clear();
    switch (openFile(p)) {
      case OpenOutcome::Editing:
        return NextStep::EditingLoop;
      case OpenOutcome::End:
        return NextStep::EndProgram;
      case OpenOutcome::PromptRefused:
        note = refusalOf(p.s.FileName);
        name = p.s.FileName;
        break;
      case OpenOutcome::PromptWithName:
        name = p.s.FileName;
        break;
    }
  }
}

}  // namespace

std::string OpenErrorMessage(int errorNumber) {
  switch (errorNumber) {
    case console::kErrorPathNotFound:
      return "Invalid drive or path";
    case console::kErrorInvalidDrive:
      return "Invalid Drive";
    case console::kErrorBadFileName:
      return "Invalid file name";
    case console::kErrorOutOfStringSpace:
      return "Insufficient memory";
    case console::kErrorFileTooLarge:
      return "File too large";
    default:
      return "File open error: " + console::IntToText(errorNumber);
  }
}

std::string WithHomeDirectory(std::string name) {
  const char* home = std::getenv("HOME");
  if (name.starts_with("~/") && home != nullptr && *home != '\0') name.replace(0, 1, home);
  return name;
}

std::string NotAFileMessage(std::string_view name, std::string_view kind) {
  const std::string tail = " is " + std::string(kind);
  const size_t room = static_cast<size_t>(pc::kScreenColumns) - kPressAnyKey.size() - tail.size();
  // The room is in characters, and a cut falls between them.
  const std::u32string characters = console::NameCharacters(name);
  if (characters.size() <= room) return std::string(name) + tail;
  const std::u32string_view kept =
      std::u32string_view(characters).substr(characters.size() - (room - kCutMark.size()));
  return std::string(kCutMark) + console::NameFromCharacters(kept) + tail;
}

NextStep FileNamePrompt(TextFile& file, editor::EditState& edit, int screenRows, bool fromEditing) {
  if (fromEditing) file.SavedFileName = file.FileName;
  return openOrAsk(Prompted{file, edit, screenRows}, std::string());
}

NextStep OpenNamedFile(TextFile& file, editor::EditState& edit, int screenRows) {
  return openOrAsk(Prompted{file, edit, screenRows}, std::nullopt);
}

}  // namespace vorn::files
