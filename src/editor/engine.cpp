// The engine call: initialisation, set-up, the close sequence and the return path.

#include "editor/engine.h"

#include <utility>

#include "console/dos_files.h"
#include "console/screen.h"
#include "console/strings.h"
#include "editor/frame_geometry.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr char kParagraphMarkChar = 20;
constexpr int kTallScreenRows = 50;
constexpr int kDosVersionTen = 1000;  // 10.00, whose mouse driver counts 7 pixel rows a text row
constexpr int kTallScreenRowPixels = 7;
constexpr int kRowPixels = 8;

}  // namespace

void Engine::EditText(TextLines& text, std::string& key, int& action, EditState& state) {
  // The arguments are kept as pointers for the members to reach, so they hold only for this call;
  // the other state lasts from call to call.
  text_ = &text;
  st_ = &state;
  key_ = &key;
  action_ = &action;

  switch (action) {
    case kActionClose:
      closeSequence();
      // Closing empties the saved screen and the rulers, so the action is left at the one that
      // initialises again.
      action = kActionSetUp;
      return;
    case kActionModal:
    case kActionSetUp: {
      // The shell opens a text just loaded or created with the cursor on line 0;
      // its history starts from the text as the window first shows it.
      const bool newText = state.CurLine <= 0;
      // Raises a CurLine of 0 to 1, so newText has to be worked out before it.
      initialise();
      setUp();
      if (newText && StartLine > 0) {
        goToLine(StartLine);
        StartLine = 0;
      }
      if (newText) forgetHistory();
      break;
    }
    case kActionReflowSetUp:
    case kActionParagraphSetUp:
      setUp();
      break;
    case kActionPass:
      break;
    default:
      return;  // no such action
  }
  // A pass needs the screen image and the rulers that the initialisation makes.
  if (screen.Saved.empty()) return;
  runPasses();
}

void Engine::initialise() {
  EditState& s = st();
  s.ErrorCode = 0;
  s.TabWidth = toField(LargerInt(s.TabWidth, 1));
  screen.ReservedTop = 1;
  screen.ReservedBottom = 1;

  // Ins switches the mode by changing its sign, which would do nothing to 0; a mode already chosen
  // is kept.
  if (typing.Mode == 0) typing.Mode = -1;
  typing.LowestTypable = kLowestTypableDefault;
  frame.LineNoField = "    ";
  frame.ColNoField = "   ";

  buildPlainRuler();
  EventLoopRan = false;
  KeyHandled = false;

  int mode = 0, page = 0, pageSize = 0, rows = 0, columns = 0;
  GetVideoInfo(mode, page, pageSize, rows, columns);
  screen.Height = rows;
  screen.Width = columns;
  screen.MouseRowPixels = kRowPixels;
  if (screen.Height == kTallScreenRows && DosVersion() == kDosVersionTen)
    screen.MouseRowPixels = kTallScreenRowPixels;

  const int f = s.Framed != 0 ? 1 : 0;
  // The screen cursor marks the window's upper left corner on entry; a frame takes that cell and
  // the text starts one further in.
  const int row = CursorRow();
  const int col = CursorColumn();
  s.WinTop = toField(row + f);
  s.WinLeft = toField(col + f);
  // The screen limit is applied after the minimum and so wins: 25 screen rows, a start at row 1
  // and a frame leave at most 23.
  s.WinRows = toField(SmallerInt(LargerInt(s.WinRows, kMinWinRows), screen.Height - row + 1 - 2 * f));
  s.WinCols = toField(SmallerInt(LargerInt(s.WinCols, kMinWinCols), screen.Width + 1 - col - 2 * f));

  frame.LastTop = s.WinTop - f;
  frame.LastLeft = s.WinLeft - f;
  frame.LastBottom = s.WinTop + s.WinRows - 1 + f;
  frame.LastRight = s.WinLeft + s.WinCols - 1 + f;

  screen.Saved.assign(static_cast<size_t>(screen.Width) * static_cast<size_t>(screen.Height), pc::Cell{});
  // Saved before setUp draws the window, for closeSequence to put back; the buffer must have its
  // full size first.
  SaveBox(1, 1, screen.Height, screen.Width, screen.Saved.data());

  for (int16_t* field : {&s.LeftCol, &s.CurCol, &s.TopLine, &s.CurLine}) {
    if (*field <= 0) *field = 1;
  }
  bringCursorIntoView();
}

void Engine::setUp() {
  EditState& s = st();
  endDragForRedraw();
  if (s.RightMargin != 0) {
    typing.ParagraphMark = Line(1, kParagraphMarkChar);
    // A margin of 5 becomes 10 and one of 300 becomes 255; 0 stays 0, as it turns word wrap off.
    s.RightMargin = toField(LargerInt(SmallerInt(s.RightMargin, kMaxRightMargin), kMinRightMargin));
  } else {
    typing.ParagraphMark.clear();
  }

  s.LineCount = toField(text().lastNonEmpty());

  if (s.RightMargin != 0) {
    // Action 4 works from the cursor line only; every other set-up reflows the whole text.
    if (action() == kActionParagraphSetUp) {
      breakLines();
      pullUp();
    } else {
      reflow();
    }
  }

  makeMarkedRuler();

  int fg = 0, bg = 0;
  SplitAttr(colors.Window, fg, bg, 0);
  // The window's two colours change places; displayUpkeep prints the ruler with this.
  frame.Inverse = MakeAttr(bg, fg);

  drawWindow();
  setCursorShape();
}

void Engine::closeSequence() {
  // After a close, or before any initialisation, there is no image; the height test keeps an empty
  // image from matching a screen of size 0.
  if (static_cast<int>(screen.Saved.size()) == screen.Width * screen.Height && screen.Height > 0) {
    RestoreBox(1, 1, screen.Height, screen.Width, screen.Saved.data());
  }
  // An empty image also stops EditText from running passes until the next initialisation.
  screen.Saved = {};
  frame.PlainRuler = {};
  frame.MarkedRuler = {};
  releasePasteBuffer();
  frame.RowBuffer.clear();
  SetCursorShape(st().CursorEndLine - 1, st().CursorEndLine);
}

// Hands the typing mode to the caller through the record; the engine itself goes on using
// typing.Mode.
void Engine::returnPath() { st().InsertMode = toField(typing.Mode); }

}  // namespace vorn::editor
