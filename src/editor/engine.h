#pragma once
// The editing engine: one object whose members are the engine's statics,
// driven one call at a time through EditText. Each area of the engine
// defines its member functions in a file of its own (named below).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "editor/color_roles.h"
#include "editor/edit_state.h"
#include "editor/marking_state.h"
#include "editor/mouse_controller.h"
#include "editor/paste_buffer.h"
#include "editor/text_lines.h"
#include "editor/undo_history.h"

namespace vorn::editor {

// Action codes of the engine call.
inline constexpr int kActionModal = 0;           // set up, then passes until Escape
inline constexpr int kActionSetUp = 1;           // initialise, set up and draw
inline constexpr int kActionReflowSetUp = 2;     // set up with a full reflow
inline constexpr int kActionPass = 3;            // one pass
inline constexpr int kActionParagraphSetUp = 4;  // set up with a reflow of the cursor's paragraph
inline constexpr int kActionClose = 5;           // close sequence only

class Engine {
 public:
  // action: 0 modal run, 1 set up and draw, 2/4 set up with reflow, 3 one pass, 5 close.
  void EditText(TextLines& text, std::string& key, int& action, EditState& state);

  // The colour scheme in use; the shell sets it before every action-1 call.
  ColorRoles colors;

  // ---- statics kept between calls ----
  int TypingMode = 0;     // -1 insert, 1 overwrite; 0 before the first initialisation
  int LowestTypable = 0;  // lowest code typed as text: 32, or 0 for one key after Ctrl-P
  // Highest code typed as text; the shell lowers it to 127 for a text whose
  // file encoding a byte from 80h up would break, and such a key beeps.
  int HighestTypable = 0xFF;
  std::string ParagraphMark;  // character 20 in word-wrap mode, else empty
  bool RedrawText = false;    // full redraw of the text area at the end of the pass
  std::string RowBuffer;      // WinCols blanks; one text row is copied into it before printing
  std::string PlainRuler;     // 260 characters
  std::string MarkedRuler;    // 260 characters, with the margin markers
  std::vector<console::CellValue> SavedScreen;  // the whole screen as it was at initialisation
  int LastFrameTop = 0, LastFrameLeft = 0, LastFrameBottom = 0, LastFrameRight = 0;
  int ScreenHeight = 0;                                      // screen rows found at initialisation
  int MouseRowPixels = 8;                                    // pixel rows per text row
  int ReservedTop = 0, ReservedBottom = 0;                   // rows a window move may not enter
  bool EventLoopRan = false;                                 // an event has been read since initialisation
  bool KeyHandled = false;                                   // a display upkeep has run since initialisation
  std::string LineNoField, ColNoField;                       // 4 and 3 characters: the indicator fields
  std::string KeyMouseMoved, KeyMouseMarkClick, KeyRefresh;  // pseudo keys
  int ShownLineNo = 0, ShownColNo = 0, ShownLeftCol = 0;     // what the frame last showed
  int VThumb = 0, HThumb = 0;                                // thumb offsets as last drawn
  int FrameInverse = 0;  // WINDOW_COLOR with foreground and background exchanged
  MarkingState marking;  // the block being marked (block_marking.cpp)
  PasteBuffer paste;     // the block captured last (block_capture.cpp, paste.cpp)
  bool markingActive() const { return marking.MarkActive; }
  // The left button as the last event read reported it.
  int LeftStatus = 0;                  // buttons held down now (bit mask)
  int LeftPressX = 0, LeftPressY = 0;  // pixel position of its last press
  MouseController mouse;               // the press, the drag and its timing (mouse.cpp, mouse_drags.cpp)
  UndoHistory undo;  // the changes of the text that Ctrl-Z takes back and Ctrl-R makes again

 private:
  // The call's parameters, valid during EditText.
  TextLines* text_ = nullptr;
  EditState* st_ = nullptr;
  std::string* key_ = nullptr;
  int* action_ = nullptr;
  TextLines& text() { return *text_; }
  EditState& st() { return *st_; }
  std::string& key() { return *key_; }
  int& action() { return *action_; }
  // The line the cursor is on.
  std::string& cursorLine() { return text()[st().CurLine]; }

  // ---- call contract, initialisation, set-up, close (engine.cpp) ----
  void initialise();
  void setUp();
  void closeSequence();
  void returnPath();

  // ---- ruler and window frame (ruler.cpp, window_frame.cpp) ----
  void buildPlainRuler();
  void makeMarkedRuler();
  // W characters of the marked ruler from the window's first column on.
  std::string rulerSlice() const;
  void drawWindow();
  void restoreStrip(int top, int left, int bottom, int right);
  // Copies a line from LeftCol on into RowBuffer, blank-padded or cut to WinCols.
  void fillRowBuffer(const std::string& line);
  void showLineIndicator();
  void showColumnIndicator();
  // Prints the window's text rows from the cursor on, width cells from firstChar.
  void printTextWindow(int firstChar, int width, int attr);

  // ---- the pass (pass.cpp) ----
  void runPasses();
  void placeCursor();
  // Step 2; true when Escape ends a modal run.
  bool handleKey();
  // Step 6: the key, the button reports and the wheel; true when the left button is active.
  bool readEvent();

  // ---- cursor keys (cursor_keys.cpp) ----
  // Step 2 for the movement keys and F1; false for any other extended key.
  bool handleCursorKey(uint8_t scan);
  int arrowSteps(uint8_t scan);
  void moveLeft(int steps);
  void moveRight(int steps);
  void wordLeft();
  void wordRight();
  void homeKey();
  void pageUp();
  void pageDown();
  void endOfText();
  bool isDelimiterAt(int col);

  // ---- block marking (block_marking.cpp) ----
  // The anchor of a marking at the cursor, with the view it was set in.
  void setMarkAnchor();
  // A marking begins at the anchor; its mode is decided by the first movement.
  void startMarking();
  void updateHighlight();
  // MarkTop .. MarkRight from the anchor and the cursor.
  void computeMarkBounds();
  bool inMarkedBlock(int line, int col) const;
  void preprocessBlock();
  bool isMarkingMovement(const std::string& k);

  // ---- capture and block delete (block_capture.cpp) ----
  // The cursor line from column 1 to its end as a one-line column block (Ctrl-Y).
  void markCursorLine();
  // The marked block into the paste buffer; a refusal drops the key.
  void captureBlock();
  bool captureColumnBlock();
  bool captureSentenceBlock();
  void refuseCapture();
  void deleteBlock();
  void releasePasteBuffer();

  // ---- pasting the paste buffer (paste.cpp) ----
  void pasteBlock();
  // The longest line the paste would make (with word wrap, before the reflow
  // breaks it): a paste past kLongestLine is refused.
  int64_t longestPastedLine();
  void pasteColumnRow();
  // False when the text ran out of lines.
  bool pasteColumnRows();
  bool pasteFlowing();
  bool pasteLines();
  // A new line at `line`, the lines below moving down; false when every line
  // is in use, for then the last one would be pushed out of the text.
  bool insertNewLine(int line, std::string contents);

  // ---- mouse: the press, the release and the wheel (mouse.cpp) ----
  // Step 7 of the pass: a new left press, or a button held down.
  void handleMouse();
  // No button is down: ends a press that was active, or one the help box used up.
  void releaseMouse();
  void classifyPress();
  void pressInText();
  // The window and its frame (the text area alone when frameless) hold the pointer.
  void confineToWindow();
  // Wheel notches scroll the view three rows each, in a pass without a key.
  void scrollByWheel();

  // ---- mouse: what the held button does (mouse_drags.cpp) ----
  void dragStep();
  // A timed step with this period is due at time `now` (seconds since midnight); it restarts the period.
  bool stepDue(float now, float period);
  // Wakes a program that sleeps while the button is held when that step comes due.
  void scheduleNextStep(float period);
  void dragText();
  void dragVThumb();
  void dragHThumb();
  void resizeFromLowerRight();
  void resizeFromUpperLeft();
  void moveWindow();
  void dragMargin();
  void repeatStep();
  // The arrow icons' one-row scrolls of the view; false at the end of the range.
  bool scrollViewUp();
  bool scrollViewDown();

  // ---- help screen (help_screen.cpp) ----
  void showHelp();

  // ---- display and scrolling (display.cpp) ----
  void setCursorShape();
  void redrawRow(int attr);
  void bringCursorIntoView();
  void followDown();
  void followUp();
  void followLeft();
  void followRight();
  void displayUpkeep();

  // ---- editing keys (editing_keys.cpp) ----
  // Step 2 of the pass for a one-character key; runs the low-memory check after it.
  void handleOneCharKey(uint8_t code);
  // Step 2 for Ins, Del and Shift-Tab; false for any other extended key.
  bool handleEditingKey(uint8_t scan);
  bool canEdit();
  void checkLowMemory();

  // ---- typing within a line (typing.cpp) ----
  void typeChar(uint8_t c);
  void backspaceKey();
  void tabKey();
  void shiftTabKey();

  // ---- keys that split, join, delete and insert lines (line_keys.cpp) ----
  void enterKey();
  void deleteKey();
  void deleteLine();
  void insertLine();

  // ---- line-array edits shared by the editing keys and word wrap (line_edits.cpp) ----
  bool wordWrapOn() const { return st_->RightMargin != 0; }
  bool holdsParagraphMark(const std::string& line) const;
  bool isParagraphMarkAlone(const std::string& line) const;
  // Removes a line of the text, the lines below moving up; LineCount drops by one.
  void removeLine(int line);
  // Puts `contents` in as the line `line` (LineCount already counts it), the lines below moving down.
  void insertLineAt(int line, std::string contents);
  // LineCount := the last non-empty line of the whole array.
  void recountLines();

  // ---- undo and redo (undo_redo.cpp) ----
  TextView currentView() const;
  // How the key about to be handled would change the text.
  ChangeCause changeCauseOf(const std::string& k) const;
  // Keeps what the text changed since the last record in the history.
  void recordChange(ChangeCause cause);
  void forgetHistory();
  size_t historyByteLimit() const;
  void undoChange();
  void redoChange();
  // Puts the cursor and the view where they were and has the window drawn again.
  void showChangedText(const TextView& view);

  // ---- word wrap (word_wrap.cpp) ----
  // Break from CurLine; returns the last line it worked on.
  int breakLines();
  // Break after Backspace or Del joined two lines; the cursor stays in the window.
  void breakJoinedLine();
  void pullUp();
  // Pulls up and breaks every paragraph from firstLine to the end of the text.
  void reflow(int firstLine = 1);
};

}  // namespace vorn::editor
