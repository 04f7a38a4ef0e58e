#pragma once
// The editing engine: one object whose members are the engine's statics,
// driven one call at a time through EditText. Each area of the engine
// defines its member functions in a file of its own (named below).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/color_roles.h"
#include "editor/edit_state.h"
#include "editor/frame_state.h"
#include "editor/marking_state.h"
#include "editor/mouse_controller.h"
#include "editor/paste_buffer.h"
#include "editor/screen_facts.h"
#include "editor/search_state.h"
#include "editor/text_lines.h"
#include "editor/text_search.h"
#include "editor/typing_state.h"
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

  // Pseudo keys: two-character keys no keyboard sends, that the engine hands
  // back in the key variable.
  static inline const std::string KeyRefresh{'\0', '\1'};         // a block was cancelled, deleted or pasted
  static inline const std::string KeyMouseMoved{'\0', '\3'};      // the mouse moved the cursor or the view
  static inline const std::string KeyMouseMarkClick{'\0', '\4'};  // a click captures the marked block

  // The colour scheme in use; the shell sets it before every action-1 call.
  ColorRoles colors;

  // ---- statics kept between calls, one small struct per area ----
  TypingState typing;         // the typing mode and what is typed as text (typing.cpp, editing_keys.cpp)
  FrameState frame;           // the window as last drawn (window_frame.cpp, ruler.cpp, display.cpp)
  ScreenFacts screen;         // the screen found at initialisation (engine.cpp)
  MarkingState marking;       // the block being marked (block_marking.cpp)
  PasteBuffer paste;          // the block captured last (block_capture.cpp, paste.cpp)
  MouseController mouse;      // the button, the press, the drag and its timing (mouse.cpp, mouse_drags.cpp)
  bool EventLoopRan = false;  // an event has been read since initialisation
  bool KeyHandled = false;    // a display upkeep has run since initialisation
  bool markingActive() const { return marking.MarkActive; }
  UndoHistory undo;    // the changes of the text that Ctrl-Z takes back and Ctrl-R makes again
  SearchState search;  // the last search and replacement, and the note they left (find_replace.cpp)
  // The line the next text opened starts at (+N on the command line), used up
  // by it; 0 for its first line.
  int StartLine = 0;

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
  Line& cursorLine() { return text()[st().CurLine]; }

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
  // Copies a line from LeftCol on into the row buffer, blank-padded or cut to WinCols.
  void fillRowBuffer(const Line& line);
  // The line and column numbers with the separator between them.
  void showIndicatorNumbers();
  void showLineIndicator();
  void showColumnIndicator();
  // Prints the window's text rows from the cursor on, width cells from firstChar.
  void printTextWindow(int firstChar, int width, int attr);

  // ---- the pass (pass.cpp) ----
  void runPasses();
  void placeCursor();
  // The key handling; true when Escape ends a modal run.
  bool handleKey();
  // The event read: the key, the button reports and the wheel; true when the left button is active.
  bool readEvent();

  // ---- cursor keys (cursor_keys.cpp) ----
  // The key handling of the movement keys and F1; false for any other extended key.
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
  // The columns of a line that the marked block covers, first..last (none when first > last).
  struct ColumnSpan {
    int first, last;
  };
  ColumnSpan markedColumns(int line) const;
  bool inMarkedBlock(int line, int col) const;
  // The window columns of a line that the block covers, from the window's left edge.
  ShownHighlight::Span markedWindowColumns(int line) const;
  // Gives a window row's cells the attributes the block gives them, where they differ.
  void paintHighlightRow(int screenRow, ShownHighlight::Span span, const ShownHighlight::Layout& layout);
  // Repaints a row whose cells show the block as `was` had it: only the cells that `now` changes.
  void repaintSpanChange(int screenRow, ShownHighlight::Span was, ShownHighlight::Span now,
                         const ShownHighlight::Layout& layout);
  void preprocessBlock();
  // A key while marked, or Ctrl-Y: captures and ends the marking, or cancels it.
  void keyDuringMarking(std::string& k);
  // Ends a find's match at the key, as no block; true when the key is used up by it.
  bool endFoundMatch(std::string& k);
  void extendFoundMatch(uint8_t scan);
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
  // One of the block's middle lines at line t, t moving on to where the next
  // goes; false when the text ran out of lines.
  bool pasteMiddleLine(const Line& middle, int& t);
  // t to the next line, a new empty one inside the text; false when there is none.
  bool openLineAfter(int& t);
  bool pasteLines();
  // A new line at `line`, the lines below moving down; false when every line
  // is in use, for then the last one would be pushed out of the text.
  bool insertNewLine(int line, Line contents);

  // ---- mouse: the press, the release and the wheel (mouse.cpp) ----
  // The mouse handling of the pass: a new left press, or a button held down.
  void handleMouse();
  // No button is down: ends a press that was active, or one the help box used up.
  void releaseMouse();
  void classifyPress();
  // A press on one side of the frame (corners on the top and bottom sides).
  void pressOnRightSide(int r, int c);
  void pressOnLeftSide(int r);
  void pressOnBottomSide(int r, int c);
  void pressOnTopSide(int r, int c);
  void pressInText();
  // A set-up ends a press in progress; the button acts again at its next press.
  void endDragForRedraw();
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
  // The key handling of a one-character key; runs the low-memory check after it.
  void handleOneCharKey(uint8_t code);
  void handleCharacterKey(char32_t character);
  // The key handling of Ins, Del and Shift-Tab; false for any other extended key.
  bool handleEditingKey(uint8_t scan);
  bool canEdit();
  void checkLowMemory();

  // ---- typing within a line (typing.cpp) ----
  void typeChar(uint8_t code);
  void typeCharacter(char32_t c);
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
  bool holdsParagraphMark(const Line& line) const;
  bool isParagraphMarkAlone(const Line& line) const;
  // Removes a line of the text, the lines below moving up; LineCount drops by one.
  void removeLine(int line);
  // Puts `contents` in as the line `line` (LineCount already counts it), the lines below moving down.
  void insertLineAt(int line, Line contents);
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

  // ---- find and replace (find_replace.cpp) ----
  void findKey();
  // "Find: ", offering the last search; nothing after Escape.
  std::optional<Line> askFindText();
  // The text can hold the character: a byte text only those its encoding has.
  bool textCanHold(char32_t character) const;
  // The last search's next match after the cursor, or the one before it.
  void findAgain(bool forward);
  void markMatch(const TextMatch& m);
  // Moves the view the least that shows the columns of the line (the line
  // itself comes to the window's middle).
  void placeViewOn(int line, int firstCol, int lastCol);
  void replaceKey();
  // From the cursor round the end of the text back to it, asking at each match.
  void replaceMatches(const SearchPattern& pattern, const Line& replacement);
  // Shows the match marked and asks whether to replace it: Y, N, A or Escape.
  int askToReplace(const TextMatch& m);
  // The cursor on the match handled last and the view on it; from the first
  // changed line on (0 for none) the text is reflowed and counted again.
  void endReplace(const TextMatch& last, int firstChanged);

  // ---- go to line (go_to_line.cpp) ----
  void goToLineKey();
  // The cursor to the start of the line, clamped to the text, and the line in view.
  void goToLine(int64_t line);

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
