#include "shell/editing_loop.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "console/console_state.h"
#include "console/dos_files.h"
#include "console/emergency_copy.h"
#include "console/error_beep.h"
#include "console/input_field.h"
#include "console/keyboard_mouse.h"
#include "console/screen.h"
#include "console/strings.h"
#include "console/yes_no_prompt.h"
#include "editor/frame_geometry.h"
#include "files/file_prompt.h"
#include "files/save_text.h"
#include "pc/cp437.h"

namespace vorn::shell {
namespace {

constexpr std::string_view kTitle = "\xFE Vorn - The Pell Trevasc Editor \xFE";
// The status line's key hints before the name, in their order; F2's entry
// comes after the first two.
constexpr std::string_view kStatusStart[] = {"ESC=Exit \xB1 ", "F1=Hlp \xB1 "};
constexpr std::string_view kStatusRest[] = {"F3=Load \xB1 ", "F9=Save \xB1 ", "F10=Save/Exit \xB1 "};
constexpr std::string_view kSeparator = " \xB1 ";
constexpr char kStatusEnd = '\xB1';
constexpr std::string_view kWallpaperPattern = "kt ";
constexpr char kWallpaperFill = '\xFA';
constexpr std::string_view kExitCaption = "EXIT (Y/N)";
constexpr std::string_view kSaveCaption = "SAVE (Y/N)";
constexpr std::string_view kSaveQuestion = "Save File (Y/N) ";
constexpr std::string_view kSaveAsPrompt = "Save as: ";
constexpr std::string_view kSaveFailed = "Save failed: ";
constexpr std::string_view kChangedOnDisk = "File changed on disk.  Save anyway? (Y/N) ";
constexpr std::string_view kPressAnyKey = ".  Press any key...";

constexpr int kStatusEndWidth = 1;                    // the status line's last cell holds its end mark
constexpr std::string_view kReadOnlyMark = " (r/o)";  // after the name: the file cannot be written
constexpr char kCutMark = '\xAE';                     // stands for the cut start of a long name
constexpr int kSaveAsWidth = 70;
constexpr int kSaveAsColumn = 10;
using console::kEditAttr;
using console::kPlainAttr;
constexpr int kFrameRows = 7;     // rows of the screen outside the window's text
constexpr int kFrameColumns = 8;  // and columns
constexpr int kTabWidth = 4;
constexpr int kTrue = -1;
constexpr int kYes = 'Y';
constexpr int kNo = 'N';
constexpr int kLowerCaseOffset = 32;
constexpr int kFirstLowerCase = 97;
constexpr int kBoxTop = 8, kBoxLeft = 34, kBoxBottom = 10, kBoxRight = 45;
constexpr int kBoxCells = 3 * 12;
constexpr int kSingleLine = 1;
constexpr int kTitleColumn = 3;
constexpr int kWindowRow = 3, kWindowColumn = 5;
constexpr int kMouseShows = 3;
constexpr int kLastOldAdapter = 3;  // CGA; later codes have row counts and palettes

bool colourTextAdapter(int code) { return code == 3 || code == 5 || code == 7; }

// The name part of a file name: after the last backslash or colon.
std::string_view namePart(std::string_view spec) {
  const size_t cut = spec.find_last_of("\\:");
  return cut == std::string_view::npos ? spec : spec.substr(cut + 1);
}

// As much of a name as `room` cells hold: a longer one keeps its end, after a mark for the cut.
std::u32string fitted(std::u32string_view name, size_t room) {
  if (name.size() <= room) return std::u32string(name);
  if (room == 0) return {};
  return pc::CharacterOfByte(static_cast<uint8_t>(kCutMark)) +
         std::u32string(name.substr(name.size() - (room - 1)));
}

std::string wallpaper(int rows, int columns) {
  std::string paper(static_cast<size_t>(rows * columns), kWallpaperFill);
  const size_t pattern = kWallpaperPattern.size();
  for (size_t at = 0; at + pattern <= paper.size(); at += pattern)
    paper.replace(at, pattern, kWallpaperPattern);
  return paper;
}

// The window moved as little and made as small as it must be to fit between
// the title row and the status line of a screen of that size.
WindowPlace fitted(WindowPlace w, int screenRows, int screenColumns) {
  const int lastRow = screenRows - 1;  // the frame's last row, above the status line
  w.rows = std::min(w.rows, lastRow - w.top - 1);
  if (w.rows < editor::kMinWinRows) {
    w.rows = editor::kMinWinRows;
    w.top = lastRow - w.rows - 1;
  }
  w.cols = std::min(w.cols, screenColumns - w.left - 1);
  if (w.cols < editor::kMinWinCols) {
    w.cols = editor::kMinWinCols;
    w.left = screenColumns - w.cols - 1;
  }
  return w;
}

}  // namespace

WindowPlace Shell::defaultPlace() const {
  return {kWindowRow, kWindowColumn, s.ScreenRows - kFrameRows,
          s.WindowWidthGiven ? s.WindowWidth : s.ScreenColumns - kFrameColumns};
}

WindowPlace Shell::currentPlace() const {
  const editor::EditState& e = s.Edit;
  return {e.WinTop - 1, e.WinLeft - 1, e.WinRows, e.WinCols};
}

// A terminal taller than 25 rows shows a screen of its rows, or of 25 rows
// at its top after F2. On a shorter one the screen keeps the rows F2 chose.
int Shell::displayRows() const {
  int rows = 0, columns = 0;
  console::DisplaySize(rows, columns);
  return rows;
}

bool Shell::takeDisplaySize() {
  int rows = 0, columns = 0;
  console::DisplaySize(rows, columns);
  const bool tall = rows > kNormalScreenRows;
  if (tall && shortScreen_) rows = kNormalScreenRows;
  // A larger height stays on a short terminal only where F2 chose it; any
  // other came from a taller terminal (start-up's too, before the loop ran).
  const bool rowsOfF2 = !displayRows_ && s.ScreenRows == s.MaxRows;
  if (!tall) rows = rowsOfF2 ? s.ScreenRows : kNormalScreenRows;
  // Also when the screen has the size already: start-up gave it a tall terminal's rows.
  displayRows_ = tall && !shortScreen_;
  if (rows == s.ScreenRows && columns == s.ScreenColumns) return false;
  console::HideMouse();
  if (tall || rows == kNormalScreenRows) {
    console::SetScreenSize(rows, columns);
  } else {
    // The rows F2 chose, now on a wider screen.
    console::SetScreenLines(rows, s.RowsSwitch);
    int mode = 0, page = 0, pageSize = 0, shownRows = 0, shownColumns = 0;
    console::GetVideoInfo(mode, page, pageSize, shownRows, shownColumns);
    if (columns != shownColumns) console::SetScreenSize(shownRows, columns);
  }
  int mode = 0, page = 0, pageSize = 0;
  console::GetVideoInfo(mode, page, pageSize, s.ScreenRows, s.ScreenColumns);
  return true;
}

void Shell::FollowDisplaySize() {
  const WindowPlace before = currentPlace();
  const bool atDefault = before == defaultPlace();
  if (!takeDisplaySize()) {
    // The same screen on a display of other columns: the status line is laid out for them.
    if (console::ShownColumns() != statusShownColumns_) DrawStatusLine();
    return;
  }
  drawScreen(atDefault ? defaultPlace() : fitted(before, s.ScreenRows, s.ScreenColumns));
}

int Shell::otherScreenRows() const {
  const int tallRows = displayRows() > kNormalScreenRows ? displayRows() : s.MaxRows;
  return s.ScreenRows == kNormalScreenRows ? tallRows : kNormalScreenRows;
}

bool Shell::rowsSwitchOffered() const {
  return s.MaxRows > kNormalScreenRows || displayRows() > kNormalScreenRows;
}

void Shell::EditingLoop() {
  noteTextFile();
  for (;;) {
    engine.EditText(s.Text, s.EngineKey, s.EngineAction, s.Edit);
    FollowDisplaySize();
    if (s.EngineKey == ShellState::KeyF2 && rowsSwitchOffered()) ToggleScreenRows();
    switchSchemeOnAltDigit();
    if (s.EngineKey == std::string(1, static_cast<char>(console::kKeyEscape))) askToLeave();
    if (s.EngineKey == ShellState::KeyF3 && mayLeaveForThePrompt()) {
      console::ClearBox(1, 1, s.ScreenRows, s.ScreenColumns, kPlainAttr);
      return;
    }
    if (s.EngineKey == ShellState::KeyF9) SaveText();
    if (s.EngineKey == ShellState::KeyF10 && SaveText()) EndProgram();
  }
}

void Shell::switchSchemeOnAltDigit() {
  if (s.EngineKey.size() != 2) return;
  const uint8_t c = static_cast<uint8_t>(s.EngineKey[1]);
  if (c < pc::kScanAlt1 || c > pc::kScanAlt0) return;
  s.SchemeNumber = c == pc::kScanAlt0 ? 0 : c - pc::kScanAlt1 + 1;
  files::LoadColorScheme(s.SchemeNumber, scheme);
  RedrawScreen();
}

void Shell::askToLeave() {
  if (console::CtrlPressed() != 0) EndProgramAtOnce();
  if (ConfirmBox(kExitCaption) == kYes) {
    ExitSequence();
  } else {
    s.EngineKey.clear();
  }
}

bool Shell::mayLeaveForThePrompt() {
  if (s.Edit.Modified == 0) return true;
  const int k = ConfirmBox(kSaveCaption);
  if (k == console::kKeyEscape) return false;
  // A failed save keeps the text open rather than dropping its changes.
  return k != kYes || SaveText();
}

void Shell::RedrawScreen() {
  takeDisplaySize();
  drawScreen(defaultPlace());
}

void Shell::drawScreen(const WindowPlace& window) {
  console::ClearBox(1, 1, s.ScreenRows, s.ScreenColumns, 0);
  files::LoadColorScheme(s.SchemeNumber, scheme);
  console::SetBlink(0);
  console::LocateCursor(1, 1);
  console::HideMouse();
  console::PrintAt(wallpaper(s.ScreenRows, s.ScreenColumns), 1, 1, scheme.Roles.Background);
  console::PrintAt(kTitle, 1, kTitleColumn, scheme.Roles.HelpLine);
  DrawStatusLine();
  editor::EditState& e = s.Edit;
  e.TextColor =
      static_cast<int16_t>(colourTextAdapter(console::VideoAdapter()) ? scheme.Roles.WindowText : kPlainAttr);
  e.RightMargin = 0;
  e.Framed = kTrue;
  e.WinRows = static_cast<int16_t>(window.rows);
  e.WinCols = static_cast<int16_t>(window.cols);
  e.TabWidth = kTabWidth;
  console::LocateCursor(window.top, window.left);
  for (int i = 0; i < kMouseShows; ++i) console::ShowMouse();
  s.EngineAction = editor::kActionSetUp;
  engine.colors = scheme.Roles;
  engine.typing.AnyCharacter = files::IsUtf8(s.Encoding);
  engine.EditText(s.Text, s.EngineKey, s.EngineAction, s.Edit);
  if (e.Framed != 0) {
    console::MouseRange(e.WinTop - 1, e.WinLeft - 1, e.WinTop + e.WinRows, e.WinLeft + e.WinCols);
  } else {
    console::MouseRange(e.WinTop, e.WinLeft, e.WinTop + e.WinRows - 1, e.WinLeft + e.WinCols - 1);
  }
}

// On a display narrower than the screen the name and the read-only mark are
// what must be seen: the key hints give way, F2's entry first, then the
// others from the right, until both fit in the columns shown.
void Shell::DrawStatusLine() {
  std::vector<std::string> hints(std::begin(kStatusStart), std::end(kStatusStart));
  const bool rowsSwitch = rowsSwitchOffered();
  if (rowsSwitch) hints.push_back("F2=" + console::IntToText(otherScreenRows()) + std::string(kSeparator));
  hints.insert(hints.end(), std::begin(kStatusRest), std::end(kStatusRest));
  const std::u32string name = console::NameCharacters(namePart(s.FileName));
  const std::string_view mark = s.ReadOnly != 0 ? kReadOnlyMark : std::string_view();
  const size_t width = static_cast<size_t>(s.ScreenColumns - kStatusEndWidth);
  statusShownColumns_ = console::ShownColumns();
  const bool narrow = statusShownColumns_ < s.ScreenColumns;
  const size_t shown = narrow ? static_cast<size_t>(statusShownColumns_) : width;
  size_t hintsSize = 0;
  for (const std::string& hint : hints) hintsSize += hint.size();
  const auto giveWay = [&](size_t hint) {
    hintsSize -= hints[hint].size();
    hints.erase(hints.begin() + static_cast<std::ptrdiff_t>(hint));
  };
  const auto fits = [&] { return !narrow || hintsSize + name.size() + mark.size() <= shown; };
  if (rowsSwitch && !fits()) giveWay(std::size(kStatusStart));
  while (!hints.empty() && !fits()) giveWay(hints.size() - 1);

  std::string text;
  for (const std::string& hint : hints) text += hint;
  const size_t room = shown - std::min(shown, text.size() + mark.size());
  // The name shows as its characters, whatever CP437 has.
  console::Line line(text);
  line += fitted(name, room);
  line += console::Line(mark);
  line.resize(width, U' ');
  line += pc::CharacterOfByte(static_cast<uint8_t>(kStatusEnd));
  console::PrintAt(std::u32string_view(line), s.ScreenRows, 1, scheme.Roles.HelpLine);
}

void Shell::ToggleScreenRows() {
  if (!rowsSwitchOffered()) return;
  console::HideMouse();
  if (displayRows() > kNormalScreenRows) {
    shortScreen_ = s.ScreenRows != kNormalScreenRows;
    RedrawScreen();
    return;
  }
  console::ClearBox(1, 1, s.ScreenRows, s.ScreenColumns, 0);
  s.ScreenRows = s.ScreenRows == kNormalScreenRows ? s.MaxRows : kNormalScreenRows;
  console::SetScreenLines(s.ScreenRows, s.RowsSwitch);
  // A terminal wider than 80 columns keeps its width in either height.
  if (s.ScreenColumns > kScreenColumns) console::SetScreenSize(s.ScreenRows, s.ScreenColumns);
  const int adapter = console::VideoAdapter();
  const bool egaSmallFont = s.ScreenRows == 43 && (adapter == 4 || adapter == 5);
  s.Edit.CursorEndLine = static_cast<int16_t>(egaSmallFont ? 5 : 7);
  console::SetCursorShape(s.Edit.CursorEndLine - 1, s.Edit.CursorEndLine);
  RedrawScreen();
}

int Shell::ConfirmBox(std::string_view caption) {
  std::vector<pc::Cell> box(kBoxCells);
  console::SaveBox(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, box.data());
  console::DrawFrame(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, kSingleLine, scheme.Roles.PromptWindow);
  console::PrintAt(caption, kBoxTop + 1, kBoxLeft + 1, scheme.Roles.PromptWindow);
  int k = 0;
  do {
    k = console::GetKeyCode();
    if (k >= kFirstLowerCase) k -= kLowerCaseOffset;
  } while (k != kNo && k != kYes && k != console::kKeyEscape);
  console::RestoreBox(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, box.data());
  return k;
}

bool Shell::SaveText() {
  const std::string& name = s.FileName;
  const bool textsFile = s.FileName == textFileName_;
  if (textsFile && !confirmChangedFile(name)) return false;
  files::WriteTextFile(name, s.Text, s.TextUnix, s.Encoding);
  if (console::DosFailed() == 0) {
    noteTextFile();
    s.TextStamp = console::FileStampOf(name);
    if (s.ReadOnly != 0) {
      s.ReadOnly = 0;  // saved elsewhere: that file could be written
      DrawStatusLine();
    }
    noteLimitsPassed();
    return true;
  }
  // A write in place that failed put the old bytes back, which gave the
  // file a new time: no other program's change for the next save to ask about.
  if (textsFile) s.TextStamp = console::FileStampOf(name);
  // A name that could not be written keeps the emergency save beside the old one.
  reportSaveFailure(console::DosErrorNumber());
  return false;
}

void Shell::noteLimitsPassed() {
  const int lines = s.Edit.LineCount;
  const int64_t bytes = s.TextStamp.size;  // the limits count the bytes on disk
  if (lines <= s.LineLimit && bytes <= s.ByteLimit) return;
  std::string message = "Saved past the load limits; ";
  if (lines <= kLargeLineLimit && bytes <= kLargeByteLimit) {
    message += "open it with /! next time";
  } else if (lines <= files::kHugeLineLimit && bytes <= files::kHugeByteLimit) {
    message += "open it with /L next time";
  } else {
    message += "past /L too: split it to open it";
  }
  message += kPressAnyKey;
  message.resize(static_cast<size_t>(s.ScreenColumns), ' ');
  console::PrintAt(message, s.ScreenRows, 1, kPlainAttr);
  console::GetKeyCode();
  DrawStatusLine();
}

bool Shell::confirmChangedFile(const std::string& name) {
  const console::FileStamp now = console::FileStampOf(name);
  // A file that is gone holds nothing that the save could overwrite.
  if (!now.exists || now == s.TextStamp) return true;
  console::PrintAt(std::string(static_cast<size_t>(s.ScreenColumns), ' '), s.ScreenRows, 1, kPlainAttr);
  std::string answer = " ";
  int result = 0;
  console::YesNoPrompt(answer, kChangedOnDisk, result, kPlainAttr, kEditAttr, s.ScreenRows, 1);
  DrawStatusLine();
  return result == kYes;
}

void Shell::reportSaveFailure(int errorNumber) {
  console::ErrorBeep();
  std::string message =
      std::string(kSaveFailed) + files::SaveErrorMessage(errorNumber) + std::string(kPressAnyKey);
  message.resize(static_cast<size_t>(s.ScreenColumns), ' ');
  console::PrintAt(message, s.ScreenRows, 1, kPlainAttr);
  console::GetKeyCode();
  DrawStatusLine();
}

void Shell::ExitSequence() {
  for (;;) {
    console::HideMouse();
    console::ClearBox(1, 1, s.ScreenRows, s.ScreenColumns, kPlainAttr);
    console::SetScreenLines(kNormalScreenRows, 0);
    s.ScreenRows = kNormalScreenRows;
    s.ScreenColumns = kScreenColumns;
    displayRows_ = false;
    if (s.Edit.Modified == 0) EndProgram();
    std::string answer = " ";
    int a = 0;
    console::YesNoPrompt(answer, kSaveQuestion, a, kPlainAttr, kEditAttr, 1, 1);
    if (a == kYes) {
      if (AskSaveAsName() == console::kKeyEscape) continue;
      if (SaveText()) EndProgram();
      // The text stays open after a failed save.
      s.EngineKey.clear();
      RedrawScreen();
      return;
    }
    if (a == kNo) EndProgram();
    console::ErrorBeep();
  }
}

int Shell::AskSaveAsName() {
  console::ClearBox(1, 1, s.ScreenRows, s.ScreenColumns, kPlainAttr);
  console::LocateCursor(1, 1);
  console::PrintAtCursorPlain(kSaveAsPrompt, kPlainAttr);
  std::string name = s.FileName;
  int exitCode = 0;
  console::PathField(name, exitCode, kPlainAttr, kEditAttr, 1, kSaveAsColumn, kSaveAsWidth);
  s.FileName = files::WithHomeDirectory(name);
  return exitCode;
}

void Shell::EndProgram() {
  console::ClearBox(1, 1, s.ScreenRows, s.ScreenColumns, kPlainAttr);
  console::SetBlink(1);
  console::HideMouse();
  if (console::VideoAdapter() > kLastOldAdapter) {
    console::SetScreenLines(kNormalScreenRows, 1);
    for (int i = 0; i < files::kPaletteRegisters; ++i) {
      int reg = i;
      int colour = files::DefaultPalette[i];
      console::SetPaletteRegister(reg, colour);
    }
  }
  console::ClearBox(1, 1, kNormalScreenRows, kScreenColumns, kPlainAttr);
  console::SetCursorShape(6, 7);
  console::EnableCursor();
  pc::Machine& machine = console::Machine();
  machine.platform->endProgram(machine, 0);
  std::abort();  // endProgram does not come back
}

void Shell::EndProgramAtOnce() {
  // The file stays untouched; a changed text goes to its emergency copy rather than being lost.
  if (const char* note = EmergencySave()) console::Machine().platform->noteOnExit(note);
  EndProgram();
}

void Shell::noteTextFile() {
  textFileName_ = s.FileName;
  console::PlanEmergencyCopy(console::HostPath(textFileName_));
}

const char* Shell::EmergencySave() const {
  if (s.FileLoaded == 0 || s.Edit.Modified == 0 || s.Text.capacity() == 0) return nullptr;
  // The same bytes a save writes: its line ends, its encoding and its byte order mark.
  return console::WriteEmergencyCopy(
      console::EmergencyLines{nullptr, s.Text.capacity(), s.TextUnix != 0, files::IsUtf8(s.Encoding),
                              std::as_const(s.Text).element(1), files::FilePrefix(s.Encoding)});
}

}  // namespace vorn::shell
