// The engine call: initialisation, set-up, the close sequence and the return path.

#include "editor/engine.h"

#include "console/dos_files.h"
#include "console/line_arrays.h"
#include "console/screen.h"
#include "console/strings.h"

namespace vorn::editor {

using namespace console;

namespace {

constexpr int kMinWinRows = 3;
constexpr int kMinWinCols = 11;
constexpr int kLastColumn = 80;
constexpr int kMinRightMargin = 10;
constexpr int kMaxRightMargin = 255;
constexpr int kLowestTypableDefault = 32;
constexpr char kParagraphMarkChar = 20;
constexpr int kTallScreenRows = 50;
constexpr int kDosVersionTen = 1000;  // 10.00, whose mouse driver counts 7 pixel rows a text row
constexpr int kTallScreenRowPixels = 7;
constexpr int kRowPixels = 8;
constexpr char kPseudoRefresh = 1;
constexpr char kPseudoMouseMoved = 3;
constexpr char kPseudoMouseMarkClick = 4;

}  // namespace

void Engine::EditText(TextLines& text, std::string& key, int& action, EditState& state) {
  text_ = &text;
  st_ = &state;
  key_ = &key;
  action_ = &action;

  switch (action) {
    case kActionClose:
      closeSequence();
      action = kActionSetUp;
      return;
    case kActionModal:
    case kActionSetUp: {
      // The shell opens a text just loaded or created with the cursor on line 0;
      // its history starts from the text as the window first shows it.
      const bool newText = state.CurLine <= 0;
      initialise();
      setUp();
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
  if (SavedScreen.empty()) return;
  runPasses();
}

void Engine::initialise() {
  EditState& s = st();
  s.ErrorCode = 0;
  s.TabWidth = static_cast<int16_t>(LargerInt(s.TabWidth, 1));
  ReservedTop = 1;
  ReservedBottom = 1;

  if (TypingMode == 0) TypingMode = -1;
  LowestTypable = kLowestTypableDefault;
  LineNoField = "    ";
  ColNoField = "   ";
  KeyRefresh = std::string{'\0', kPseudoRefresh};
  KeyMouseMoved = std::string{'\0', kPseudoMouseMoved};
  KeyMouseMarkClick = std::string{'\0', kPseudoMouseMarkClick};

  buildPlainRuler();
  EventLoopRan = false;
  KeyHandled = false;

  int mode = 0, page = 0, pageSize = 0, rows = 0, columns = 0;
  GetVideoInfo(mode, page, pageSize, rows, columns);
  ScreenHeight = rows;
  MouseRowPixels = kRowPixels;
  if (ScreenHeight == kTallScreenRows && DosVersion() == kDosVersionTen)
    MouseRowPixels = kTallScreenRowPixels;

  const int f = s.Framed != 0 ? 1 : 0;
  const int row = CursorRow();
  const int col = CursorColumn();
  s.WinTop = static_cast<int16_t>(row + f);
  s.WinLeft = static_cast<int16_t>(col + f);
  s.WinRows =
      static_cast<int16_t>(SmallerInt(LargerInt(s.WinRows, kMinWinRows), ScreenHeight - row + 1 - 2 * f));
  s.WinCols =
      static_cast<int16_t>(SmallerInt(LargerInt(s.WinCols, kMinWinCols), kLastColumn + 1 - col - 2 * f));

  LastFrameTop = s.WinTop - f;
  LastFrameLeft = s.WinLeft - f;
  LastFrameBottom = s.WinTop + s.WinRows - 1 + f;
  LastFrameRight = s.WinLeft + s.WinCols - 1 + f;

  SavedScreen.assign(static_cast<size_t>(kLastColumn * ScreenHeight), pc::Cell{});
  SaveBox(1, 1, ScreenHeight, kLastColumn, SavedScreen.data());

  for (int16_t* field : {&s.LeftCol, &s.CurCol, &s.TopLine, &s.CurLine}) {
    if (*field <= 0) *field = 1;
  }
  bringCursorIntoView();
}

void Engine::setUp() {
  EditState& s = st();
  if (s.RightMargin != 0) {
    ParagraphMark = std::string(1, kParagraphMarkChar);
    s.RightMargin =
        static_cast<int16_t>(LargerInt(SmallerInt(s.RightMargin, kMaxRightMargin), kMinRightMargin));
  } else {
    ParagraphMark.clear();
  }

  const int capacity = text().capacity();
  s.LineCount = static_cast<int16_t>(capacity > 0 ? LastNonEmpty(text().element(capacity), capacity) : 0);

  if (s.RightMargin != 0) {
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
  FrameInverse = MakeAttr(bg, fg);

  drawWindow();
  setCursorShape();
}

void Engine::closeSequence() {
  if (static_cast<int>(SavedScreen.size()) == kLastColumn * ScreenHeight && ScreenHeight > 0) {
    RestoreBox(1, 1, ScreenHeight, kLastColumn, SavedScreen.data());
  }
  SavedScreen = {};
  PlainRuler = {};
  MarkedRuler = {};
  releasePasteBuffer();
  RowBuffer.clear();
  SetCursorShape(st().CursorEndLine - 1, st().CursorEndLine);
}

void Engine::returnPath() { st().InsertMode = static_cast<int16_t>(TypingMode); }

}  // namespace vorn::editor
