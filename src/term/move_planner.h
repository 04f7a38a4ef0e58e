#pragma once
// The move planner: before the cells are written, lets the terminal move what
// only moved. A band of rows scrolls (a scroll region, within left and right
// margins where the terminal has them), and a row's cells shift by inserting
// or deleting characters, each only where that and the repairs after it cost
// fewer bytes than writing the cells as they are.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "term/cell_painter.h"
#include "term/screen_moves.h"
#include "term/terminal_checkpoint.h"
#include "term/terminal_model.h"

namespace vorn::term {

class MovePlanner {
 public:
  // Plans on `term`, the terminal as the renderer knows it, toward the
  // painter's wanted frame; `leftRightMargins`: the terminal has DECSLRM.
  MovePlanner(CellPainter& painter, Terminal& term, bool leftRightMargins)
      : painter_(painter), wanted_(painter.wanted()), term_(term), leftRightMargins_(leftRightMargins) {}

  // Sends the moves worth making: a few band scrolls, then row shifts; or,
  // where many rows shift alike, their shifts made down the columns.
  void moveWhatMoved(std::string& out);

 private:
  void moveBand(std::string& out, Terminal& t, const VerticalMove& move) const;
  void eraseInMostNeeded(std::string& out, Terminal& t, const std::map<uint32_t, int>& blanks) const;
  void shiftRow(std::string& out, Terminal& t, int row, const RowShift& shift) const;
  void paintBesideBand(std::string& out, Terminal& t, const VerticalMove& move) const;
  bool beatsWriting(size_t cost, int first, int last);
  size_t writingCost(int first, int last);
  std::optional<size_t> runWritingCost(int row);
  size_t finishCostFrom(CursorSpot from);
  bool cellsDiffer(int least) const;
  std::vector<VerticalMove> movesToTry(const VerticalMove& found) const;
  size_t moveCost(const VerticalMove& move);
  bool tryVerticalMove(std::string& out, int maxShift);
  std::vector<RowShift> rowShiftsToTry(const RowShift& found, int row) const;
  // A row shift that pays, and whether it is sent as one insert or delete at the cursor.
  struct PayingShift {
    RowShift shift;
    bool atCursorAlone = false;
  };
  std::optional<PayingShift> rowShiftThatPays(const RowShift& found, int row);
  // A row shift to try, as it was tried on the terminal model.
  struct ShiftTrial {
    RowShift shift;
    size_t bytes = 0;           // its own
    size_t leastCost = 0;       // its bytes and a byte for each character still wrong after it
    bool alone = false;         // it is one insert or delete at the cursor
    std::vector<uint32_t> row;  // the row after it, where there are others to try
  };
  std::vector<ShiftTrial> shiftTrials(const std::vector<RowShift>& shifts, int row);
  bool byChance(const std::vector<ShiftTrial>& trials, int row) const;
  const ShiftTrial* cheapestShift(const std::vector<ShiftTrial>& trials, int row,
                                  std::optional<size_t> writing, bool needed, size_t& cost);
  std::vector<int> rowsToWriteFirst(int row) const;
  void paintInStyleOver(std::string& out, Terminal& t, const std::vector<int>& rows) const;
  bool othersFirstPays(int row, const PayingShift& paying, const std::vector<int>& others);
  std::pair<CursorSpot, CursorSpot> cellsInStyle(const std::vector<int>& rows) const;
  void tryRowShift(std::string& out, int row);
  // False where it stopped, its bytes having come to more than `budget`.
  bool shiftEachRow(std::string& out, size_t budget = SIZE_MAX);
  std::vector<std::pair<int, RowShift>> sharedRowShifts() const;
  // The ways of making the shared shifts: down the columns row by row, or
  // within margins the columns of their rows at once, with the rows beside
  // them written first or not.
  enum class SharedWay { ByColumn, Columns, ColumnsBesideFirst };
  void drawSharedWay(std::string& out, SharedWay way, const std::vector<std::pair<int, RowShift>>& shifts);
  void redrawSharedWay(SharedWay way, const std::vector<std::pair<int, RowShift>>& shifts);
  bool bandMayScroll(const std::vector<std::pair<int, RowShift>>& shifts) const;
  size_t costAfter(const std::string& bytes);
  bool writesBeside(int first, int last);
  // True where a band was scrolled.
  bool scrollBands(std::string& out);
  size_t rowByRowCost(const std::vector<std::pair<int, RowShift>>& shifts) const;
  size_t shiftAloneCost(CursorSpot& cursor, int row, int first, int last, int count) const;
  void shiftRows(std::string& out, Terminal& t, const std::vector<std::pair<int, RowShift>>& shifts) const;
  void shiftColumns(std::string& out, Terminal& t, const std::vector<std::pair<int, RowShift>>& shifts) const;
  // False where it stopped, its bytes having come to more than `budget`.
  bool scrollAndShiftEachRow(std::string& out, size_t budget = SIZE_MAX);

  CellPainter& painter_;
  const CellGrid& wanted_;
  Terminal& term_;
  bool leftRightMargins_;
  TerminalCheckpoint checkpoint_;  // what the trial being weighed may change, to be put back
  TerminalCheckpoint start_;       // the terminal before the ways of making shared shifts
};

}  // namespace vorn::term
