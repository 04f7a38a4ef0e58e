#include "term/cell_painter.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <utility>

#include "term/sequences.h"

namespace vorn::term {

namespace {

constexpr int kMaxRewriteGap = 4;  // unchanged cells rewritten rather than jumped over, at most

// Bytes appended to a fixed buffer: a character, a string or a UTF-8
// glyph, whose four bytes are copied at once and its length counted.
template <size_t N>
class ByteBuffer {
 public:
  void operator+=(char c) { bytes_[size_++] = c; }
  void operator+=(std::string_view s) {
    for (const char c : s) bytes_[size_++] = c;
  }
  void operator+=(const Utf8Glyph& glyph) {
    std::copy_n(glyph.bytes.begin(), glyph.bytes.size(), bytes_.begin() + static_cast<ptrdiff_t>(size_));
    size_ += glyph.size;
  }
  char operator[](size_t i) const { return bytes_[i]; }
  size_t size() const { return size_; }
  std::string_view view() const { return {bytes_.data(), size_}; }

 protected:
  static constexpr size_t kCapacity = N;
  void clear() { size_ = 0; }

 private:
  std::array<char, N> bytes_{};
  size_t size_ = 0;
};

// The bytes of a glyph, or of the few glyphs of a short gap, put together
// before the move to their cells is sent: UTF-8 glyphs or shifts and
// characters, up to kMaxRewriteGap of them, and room for the last glyph's
// four bytes copied at once.
class GlyphBytes : public ByteBuffer<size_t{4} * (kMaxRewriteGap + 1)> {};

// The glyphs of a run of cells written one after another, gathered in a
// buffer and sent a buffer at a time (or counted) rather than one by one.
class RunBytes : public ByteBuffer<256> {
 public:
  explicit RunBytes(PaintOutput& out) : out_(out) {}
  // Room for the next glyph; where there is none, the buffer is sent first.
  void makeRoom() {
    if (size() + kGlyphRoom > kCapacity) send();
  }
  void send() {
    out_ += view();
    clear();
  }

 private:
  static constexpr size_t kGlyphRoom = 4;  // the most one glyph takes: four bytes of UTF-8
  PaintOutput& out_;
};

// Appends the glyph that shows a look.
template <typename Bytes>
void putGlyph(GlyphOutput& glyphs, Bytes& out, uint32_t look) {
  if (look != kOutsideCell && IsOtherCharacter(look)) {
    glyphs.putOther(out, OtherCharacterOf(look));
  } else if (glyphs.utf8()) {
    out += kUtf8Glyphs[CodeOfLook(look)];
  } else {
    glyphs.put(out, CodeOfLook(look));
  }
}

TabStops tabStopsOf(const Terminal& t) { return {t.tabStop, t.cells.cols - 1}; }

}  // namespace

// Where a blank's changed neighbours were found last. A row is written from
// left to right, and writing a cell changes only it and the cells after it:
// what was found for a blank holds for the next blanks of its run, so that a
// run of changed blanks is walked once, not once for each of them.
uint32_t ChangedNeighbours::before(int row, int col) {
  uint32_t found = kUnknownCell;
  for (int c = col - 1; c >= 0 && changed(row, c); --c) {
    const uint32_t look = want_.at(row, c);
    if (!IsBlank(look)) {
      found = look;
      break;
    }
    if (row == beforeRow_ && c == beforeCol_) {
      found = beforeFound_;
      break;
    }
  }
  beforeRow_ = row;
  beforeCol_ = col;
  beforeFound_ = found;
  return found;
}

uint32_t ChangedNeighbours::after(int row, int col) {
  if (row == afterRow_ && afterFrom_ < col && col < afterStop_) return afterFound_;
  uint32_t found = kUnknownCell;
  int c = col + 1;
  for (; c < want_.cols && changed(row, c); ++c) {
    const uint32_t look = want_.at(row, c);
    if (!IsBlank(look)) {
      found = look;
      break;
    }
  }
  afterRow_ = row;
  afterFrom_ = col;
  afterStop_ = c;
  afterFound_ = found;
  return found;
}

void CellPainter::startFrame(CursorSpot cursorTarget) {
  cursorTarget_ = cursorTarget;
  paintedCount_ = 0;
  paintedNext_ = 0;
  inStyleRows_.resize(static_cast<size_t>(wanted_.rows));
  changedColumns_.resize(static_cast<size_t>(wanted_.rows));
  unpaintedColumns_.resize(static_cast<size_t>(wanted_.rows));
  for (InStyleRow& kept : inStyleRows_) kept.known = false;
}

// What an erase or a scroll leaves in a cell in the terminal's current style.
// Terminals erase without underline and reverse; a coloured background only
// where the terminal erases in it.
uint32_t CellPainter::eraseFill(const Terminal& t) const {
  if (!t.styleKnown || t.style.underline || t.style.reverse) return kUnknownCell;
  if (t.blankLook == kOutsideCell) return kOutsideCell;
  return eraseFillsBackground_ ? t.blankLook : kUnknownCell;
}

// Where the cursor comes to the column that wants a tab stop, the other
// stops go and it gets one.
void CellPainter::moveTo(std::string& out, Terminal& t, int row, int col) const {
  PaintOutput output(&out);
  moveTo(output, t, row, col);
}

void CellPainter::moveTo(PaintOutput& out, Terminal& t, int row, int col) const {
  if (t.cursor.row != row || t.cursor.col != col) {
    if (out.counting()) {
      out.counted(static_cast<size_t>(CursorMotionSize(t.cursor, row, col, t.region, tabStopsOf(t))));
    } else {
      out += PlanCursorMotion(t.cursor, row, col, t.region, tabStopsOf(t));
    }
  }
  t.cursor = {row, col};
  if (col == tabColumn_ && t.tabStop != col) {
    if (t.tabStop != kNoTabStop) out += seq::kClearAllTabs;
    out += seq::kTabSet;
    t.tabStop = col;
  }
}

bool CellPainter::narrowMargins(const Terminal& t) const {
  return t.region.left > 0 || t.region.right < wanted_.cols - 1;
}

// Sets the left and right margins, and DECLRMM first where it is off (a
// terminal may bring back the margins it had before, so they are always set
// after it). Setting them homes the cursor. They stay until something else
// needs other ones.
void CellPainter::setMargins(std::string& out, Terminal& t, int left, int right) const {
  const bool full = left == 0 && right >= wanted_.cols - 1;
  if (full && !narrowMargins(t)) return;
  if (!full && t.marginsMode && t.region.left == left && t.region.right == right) return;
  if (!t.marginsMode) {
    out += seq::kMarginsModeOn;
    t.marginsMode = true;
  }
  if (full) {
    out += seq::kFullMargins;
    t.region.left = 0;
    t.region.right = INT_MAX;
  } else {
    out += seq::CsiPair(left + 1, right + 1, seq::kSetLeftRightMargins);
    t.region.left = left;
    t.region.right = right;
  }
  t.cursor = {0, 0};
}

void CellPainter::paintInStyle(std::string& out, Terminal& t, int first, int last, bool untilOther,
                               int firstCol) {
  inStyleRowList_.clear();
  for (const int row : t.cells.rowsDiffering(wanted_, first, last)) {
    findChanges(t, row);
    inStyleRowList_.push_back(row);
  }
  const bool firstDiffers = !inStyleRowList_.empty() && inStyleRowList_.front() == first;
  PaintOutput output(&out);
  paintRowsInStyle(output, t, inStyleRowList_, untilOther, firstDiffers ? firstCol : 0);
}

// The columns of a row that differ. Writing only puts cells right, so the
// list stays one that holds every cell that differs while the row is written.
void CellPainter::findChanges(const Terminal& t, int row) {
  std::vector<int>& changed = changedColumns_[static_cast<size_t>(row)];
  const ColumnSpan span = t.cells.differingColumns(wanted_, row);
  changed.resize(static_cast<size_t>(std::max(0, span.last - span.first + 1)));
  const uint32_t* want = wanted_.row(row);
  const uint32_t* have = t.cells.row(row);
  size_t count = 0;
  for (int col = span.first; col <= span.last; ++col) {
    changed[count] = col;
    count += have[col] != want[col] ? 1 : 0;
  }
  changed.resize(count);
}

// Whether a look shows in a style that stays the same while a pass writes:
// found once for the characters of each attribute, once for its blank.
class StyleFits {
 public:
  StyleFits(const StyleTable& styles, const Style& style) : styles_(styles), style_(style) { fits_.fill(-1); }
  bool operator()(uint32_t look) {
    const bool blank = (look & ~0xFF00u) == ' ';
    int8_t& fit = look == kOutsideCell ? outsideFits_ : fits_[(blank ? 256 : 0) + AttrOfLook(look)];
    if (fit < 0) fit = styles_.showsInStyle(look, style_) ? 1 : 0;
    return fit == 1;
  }

 private:
  const StyleTable& styles_;
  const Style& style_;
  std::array<int8_t, 512> fits_;  // -1: not found yet
  int8_t outsideFits_ = -1;
};

// Writes the cells of `rows` that differ and show in the current style; with
// `untilOther`, only up to the first that needs another. The first row's
// cells before `firstCol` are right already. Only the columns found to
// differ when the rows' changes were last found are looked at.
void CellPainter::paintRowsInStyle(PaintOutput& out, Terminal& t, std::span<const int> rows, bool untilOther,
                                   int firstCol) const {
  // A wrap is trusted only after glyphs alone (not an SGR) since the last column.
  t.cursor.wrapPending = false;
  StyleFits shows(styles_, t.style);
  // Within margins a glyph in the right margin's column leaves the cursor
  // there in some terminals and after it in others, and the next one wraps in
  // some: no run of glyphs or erase goes on past that column, and no wrap is
  // trusted.
  const bool narrow = narrowMargins(t);
  const int margin = narrow ? t.region.right : wanted_.cols - 1;
  ChangedNeighbours near(t.cells, wanted_);
  for (const int row : rows) {
    const uint32_t* wantRow = wanted_.row(row);
    const uint32_t* haveRow = t.cells.row(row);
    // The column after the last one written or erased.
    int next = row == rows.front() ? firstCol : 0;
    // Writing a row by row comes back for each style along it: the columns
    // before the first are passed over at once.
    const std::vector<int>& changed = changedColumns_[static_cast<size_t>(row)];
    auto it = next > 0 ? std::lower_bound(changed.begin(), changed.end(), next) : changed.begin();
    for (; it != changed.end(); ++it) {
      const int col = *it;
      if (col < next) continue;
      next = col + 1;
      const uint32_t want = wantRow[col];
      if (haveRow[col] == want) continue;
      if (!shows(want)) {
        if (untilOther) return;
        continue;
      }
      if (!untilOther && IsBlank(want) && blankGoesWithOther(near, shows, row, col)) continue;
      rewriteGap(out, t, row, col, margin, shows);
      next = writeRun(out, t, row, col, {narrow, margin, untilOther}, shows, near);
    }
  }
}

// A short run of unchanged cells that show in the current style between the
// cursor and `col` may cost less rewritten than jumped over.
[[gnu::always_inline]] inline void CellPainter::rewriteGap(PaintOutput& out, Terminal& t, int row, int col,
                                                           int margin, StyleFits& shows) const {
  const int from = t.cursor.col;
  if (t.cursor.row != row || from < 0 || col <= from || col - from > kMaxRewriteGap ||
      (from <= margin && margin < col))
    return;
  GlyphBytes gap;
  GlyphOutput glyphs = t.glyphs;
  for (int c = from; c < col; ++c) {
    const uint32_t have = t.cells.at(row, c);
    if (have == kUnknownCell || have != wanted_.at(row, c) || !shows(have)) return;
    putGlyph(glyphs, gap, have);
  }
  if (gap.size() >= static_cast<size_t>(CursorMotionSize(t.cursor, row, col, t.region, tabStopsOf(t))))
    return;
  out += gap.view();
  t.glyphs = glyphs;
  t.cursor.col = col;
}

// Writes the cell at row, col, which shows in the current style, and the
// cells right after it that differ and show in it too, as one run of glyphs;
// or erases the run of blanks from it. The column after what it wrote or
// erased; where a blank that waits for another style ends the run, the
// column after that blank. Inlined, as the other steps of writing a cell
// are: they run for every run written.
[[gnu::always_inline]] inline int CellPainter::writeRun(PaintOutput& out, Terminal& t, int row, int col,
                                                        RunBounds bounds, StyleFits& shows,
                                                        ChangedNeighbours& near) const {
  const uint32_t want = wanted_.at(row, col);
  GlyphBytes glyph;
  GlyphOutput glyphs = t.glyphs;
  putGlyph(glyphs, glyph, want);
  const bool wraps = moveToWrite(out, t, row, col, bounds.narrow, glyph[0]);
  const uint32_t fill = eraseFill(t);
  if (!wraps && IsBlank(want) && fill == want) {
    const int erasable = erasableBlanks(row, col, bounds.margin);
    if (erasable > 0) return eraseBlanks(out, t, row, col, erasable);
  }
  // The run goes on while the cursor stays where the next glyph goes: up to
  // the right margin's column, or the last, and not onto the column that
  // wants a tab stop it lacks.
  const int cols = wanted_.cols;
  const uint32_t* wantRow = wanted_.row(row);
  const int end = col <= bounds.margin ? bounds.margin + 1 : cols;
  uint32_t* cells = t.cells.writeRow(row);
  RunBytes bytes(out);
  bytes += glyph.view();
  cells[col] = want;
  int c = col + 1;
  int next = -1;
  for (; c < end; ++c) {
    const uint32_t w = wantRow[c];
    if (cells[c] == w || !shows(w) || (c == tabColumn_ && t.tabStop != c)) break;
    const int blank = IsBlank(w) ? runBlank(row, c, bounds, fill, shows, near) : kBlankWritten;
    if (blank == kBlankLeftForOther) {
      next = c + 1;
      break;
    }
    if (blank > 0) {
      bytes.send();
      t.glyphs = glyphs;
      t.cursor = {row, c};
      return eraseBlanks(out, t, row, c, blank);
    }
    bytes.makeRoom();
    putGlyph(glyphs, bytes, w);
    cells[c] = w;
  }
  bytes.send();
  t.glyphs = glyphs;
  // After the last column the terminal waits to wrap; its column is not to be trusted.
  if (c - 1 == bounds.margin || c == cols) {
    t.cursor = {row, -1, !bounds.narrow && c == cols};
  } else {
    t.cursor = {row, c};
  }
  return next >= 0 ? next : c;
}

// Takes the cursor to row, col for a glyph whose first byte is `firstByte`:
// whether it gets there by the wrap after the last column. A glyph after the
// last column wraps to the next row's start, unless the row is the scroll
// region's bottom; the terminal waits to wrap only while nothing but glyphs
// comes.
[[gnu::always_inline]] inline bool CellPainter::moveToWrite(PaintOutput& out, Terminal& t, int row, int col,
                                                            bool narrow, char firstByte) const {
  const bool wraps = !narrow && t.cursor.wrapPending && col == 0 && row == t.cursor.row + 1 &&
                     t.cursor.row != t.region.bottom && static_cast<unsigned char>(firstByte) >= 0x20;
  if (wraps) t.cursor = {row, col};
  // Most cells come right after the one written before them: no move then.
  if (t.cursor.row != row || t.cursor.col != col || col == tabColumn_) {
    moveTo(out, t, row, col);
  } else {
    t.cursor.wrapPending = false;
  }
  return wraps;
}

// What a run does with a changed blank it comes to, which shows in the
// current style (an erase leaves `fill`): writes it, leaves it to be written
// with its neighbours in another style, or erases the blanks from it (how
// many).
[[gnu::always_inline]] inline int CellPainter::runBlank(int row, int col, RunBounds bounds, uint32_t fill,
                                                        StyleFits& shows, ChangedNeighbours& near) const {
  if (!bounds.untilOther && blankGoesWithOther(near, shows, row, col)) return kBlankLeftForOther;
  return wanted_.at(row, col) == fill ? erasableBlanks(row, col, bounds.margin) : kBlankWritten;
}

// The run of blanks from row, col that want what an erase leaves, where
// erasing them takes fewer bytes than writing them: its length, or 0.
[[gnu::always_inline]] inline int CellPainter::erasableBlanks(int row, int col, int margin) const {
  const int cols = wanted_.cols;
  const uint32_t* wantRow = wanted_.row(row);
  const uint32_t want = wantRow[col];
  const int end = col <= margin ? margin + 1 : cols;
  int run = 1;
  while (col + run < end && wantRow[col + run] == want) ++run;
  // To the line's end the erase needs no count.
  const int eraseSize =
      col + run == cols ? static_cast<int>(seq::kEraseToLineEnd.size()) : seq::CsiCountSize(run);
  return eraseSize < run ? run : 0;
}

// Erases `run` blanks from row, col, the cursor's cell; erasing leaves the
// cursor where it is. The column after them.
int CellPainter::eraseBlanks(PaintOutput& out, Terminal& t, int row, int col, int run) const {
  if (col + run == wanted_.cols) {
    out += seq::kEraseToLineEnd;
  } else {
    out.csiCount(run, seq::kEraseCharacters);
  }
  std::fill_n(t.cells.writeRow(row) + col, run, wanted_.at(row, col));
  return col + run;
}

// A blank among changed characters of another style that it shows in is
// written with them, in one run, rather than on its own.
// `shows`: whether a look shows in the terminal's style.
bool CellPainter::blankGoesWithOther(ChangedNeighbours& near, StyleFits& shows, int row, int col) const {
  uint32_t next = near.before(row, col);
  if (next == kUnknownCell) next = near.after(row, col);
  return next != kUnknownCell && !shows(next) &&
         styles_.showsInStyle(wanted_.at(row, col), styles_.styleOf(next));
}

// Whether writing a row's cells in the terminal's style writes any: a cell
// differs, shows in the style and is no blank that waits for another style.
// Rows are weighed again and again in a frame while few of them change: the
// answer is kept with the row it was found for.
bool CellPainter::writesInStyle(const Terminal& t, int row) {
  if (!t.cells.differsFrom(wanted_, row)) return false;
  InStyleRow& kept = inStyleRows_[static_cast<size_t>(row)];
  const uint32_t* cells = t.cells.row(row);
  if (kept.known && kept.style == t.style && std::equal(kept.cells.begin(), kept.cells.end(), cells))
    return kept.writes;
  kept.known = true;
  kept.style = t.style;
  kept.cells.assign(cells, cells + wanted_.cols);
  kept.writes = false;
  ChangedNeighbours near(t.cells, wanted_);
  StyleFits shows(styles_, t.style);
  const ColumnSpan span = t.cells.differingColumns(wanted_, row);
  for (int col = span.first; col <= span.last && !kept.writes; ++col) {
    const uint32_t want = wanted_.at(row, col);
    kept.writes =
        cells[col] != want && shows(want) && !(IsBlank(want) && blankGoesWithOther(near, shows, row, col));
  }
  return kept.writes;
}

// The looks that the cells still to write need, gathered for the choice of
// the next style: a character's switch costs the same as any other's of its
// attribute, so only the lowest character of each attribute is kept, and
// each attribute met is weighed once.
class LooksToWrite {
 public:
  LooksToWrite() { lowestCharacter_.fill(kUnknownCell); }
  void add(uint32_t look) {
    ++cells_;
    if (look == kOutsideCell) {
      outside_ = true;
      return;
    }
    const uint8_t attr = AttrOfLook(look);
    if (IsBlank(look)) {
      blank_[attr] = true;
    } else {
      ++characters_;
      lowestCharacter_[attr] = std::min(lowestCharacter_[attr], look);
    }
    if (!met_[attr]) attrs_[attrCount_++] = attr;
    met_[attr] = true;
  }
  int cells() const { return cells_; }
  // Of the cells, those that are no blank: each takes at least a byte.
  size_t characters() const { return characters_; }
  // Calls `weigh` with each look kept.
  template <typename Weigh>
  void forEach(Weigh weigh) const {
    if (outside_) weigh(kOutsideCell);
    for (size_t i = 0; i < attrCount_; ++i) {
      const uint8_t attr = attrs_[i];
      if (blank_[attr]) weigh(' ' | static_cast<uint32_t>(attr) << 8);
      if (lowestCharacter_[attr] != kUnknownCell) weigh(lowestCharacter_[attr]);
    }
  }

 private:
  int cells_ = 0;
  size_t characters_ = 0;
  bool outside_ = false;
  std::array<uint32_t, 256> lowestCharacter_;
  std::array<bool, 256> blank_{};
  std::array<bool, 256> met_{};
  std::array<uint8_t, 256> attrs_;  // the attributes met, in the order met
  size_t attrCount_ = 0;
};

// Writes the cells of rows first..last that differ, one style after another
// so that each colour is sent once: the current one first, then each time the
// one that costs the fewest bytes to switch to. Where that puts no cell right
// (its blanks wait for a neighbour's style), the rest go in the order their
// first cells come. It stops where its bytes and a byte for each character
// still to write come to more than `limit`: it cannot cost that little then.
CellPainter::ByStyle CellPainter::paintByStyle(PaintOutput& out, Terminal& t, std::span<const int> rows,
                                               size_t limit) {
  if (t.styleKnown) paintRowsInStyle(out, t, rows, false, 0);
  // The cells that differ are counted as the looks they need are gathered; a
  // pass that puts none of them right is the last.
  for (int left = -1;;) {
    LooksToWrite looks;
    for (const int row : rows) gatherLooks(looks, t, row);
    if (looks.cells() == 0 && left == -1) return t.styleKnown ? ByStyle::kInOneStyle : ByStyle::kPainted;
    if (looks.cells() == 0) return ByStyle::kPainted;
    if (out.size() + looks.characters() > limit) return ByStyle::kStopped;
    if (looks.cells() == left) break;
    left = looks.cells();
    switchStyle(out, t, cheapestSwitch(t, looks));
    paintRowsInStyle(out, t, rows, false, 0);
  }
  return paintInOrder(out, t, rows, limit) ? ByStyle::kPainted : ByStyle::kStopped;
}

// Adds the looks of a row's cells that still differ; the cells put right go
// from the row's list. Inlined: it runs for every row of every pass.
[[gnu::always_inline]] inline void CellPainter::gatherLooks(LooksToWrite& looks, const Terminal& t, int row) {
  std::vector<int>& changed = changedColumns_[static_cast<size_t>(row)];
  std::erase_if(changed, [&](int col) { return t.cells.at(row, col) == wanted_.at(row, col); });
  for (const int col : changed) looks.add(wanted_.at(row, col));
}

// The look that costs the fewest bytes to switch to; among equal ones, the
// lowest, whatever order they are weighed in.
uint32_t CellPainter::cheapestSwitch(const Terminal& t, const LooksToWrite& looks) {
  uint32_t cheapest = kUnknownCell;
  size_t cheapestCost = SIZE_MAX;
  looks.forEach([&](uint32_t look) {
    const size_t cost = styles_.switchCost(t, look);
    if (cost < cheapestCost || (cost == cheapestCost && look < cheapest)) {
      cheapest = look;
      cheapestCost = cost;
    }
  });
  return cheapest;
}

// Writes the cells of `rows` that still differ in the order they come, each
// in its own style and with the cells after it that show in that style;
// false where it stopped, at a row's start, because its bytes had come to
// more than `limit`.
bool CellPainter::paintInOrder(PaintOutput& out, Terminal& t, std::span<const int> rows, size_t limit) const {
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = rows[i];
    if (out.size() > limit) return false;
    for (const int col : changedColumns_[static_cast<size_t>(row)]) {
      if (t.cells.at(row, col) == wanted_.at(row, col)) continue;
      switchStyle(out, t, wanted_.at(row, col));
      paintRowsInStyle(out, t, rows.subspan(i), false, 0);
    }
  }
  return true;
}

void CellPainter::switchStyle(PaintOutput& out, Pen& pen, uint32_t look) const {
  if (out.counting()) {
    out.counted(styles_.countSwitch(pen, look));
  } else {
    styles_.switchStyle(out.bytes(), pen, look);
  }
}

// Writes the cells of `rows` that differ in the order they come; false where
// it stopped, at a row's start, because its bytes had come to `limit`.
bool CellPainter::paintByRow(PaintOutput& out, Terminal& t, std::span<const int> rows, size_t limit) const {
  for (const int& row : rows) {
    if (!t.cells.differsFrom(wanted_, row)) continue;
    if (out.size() >= limit) return false;
    for (const int col : changedColumns_[static_cast<size_t>(row)]) {
      if (t.cells.at(row, col) == wanted_.at(row, col)) continue;
      if (!t.styleKnown || !styles_.showsInStyle(wanted_.at(row, col), t.style))
        switchStyle(out, t, wanted_.at(row, col));
      // What comes before the column was written or right already.
      paintRowsInStyle(out, t, std::span<const int>(&row, 1), true, col);
    }
  }
  return true;
}

// The cells are taken out while the rest is copied, so that only the rows
// painted are copied.
void CellPainter::keepRows(PaintedRows& kept, Terminal& t) const {
  CellGrid cells = std::move(t.cells);
  kept.state = t;
  t.cells = std::move(cells);
  kept.cells.clear();
  for (const int row : differingRows_)
    kept.cells.insert(kept.cells.end(), t.cells.row(row), t.cells.row(row) + wanted_.cols);
}

void CellPainter::restoreRows(Terminal& t, const PaintedRows& kept) const {
  CellGrid cells = std::move(t.cells);
  t = kept.state;
  t.cells = std::move(cells);
  const auto cols = static_cast<size_t>(wanted_.cols);
  for (size_t i = 0; i < differingRows_.size(); ++i)
    std::copy_n(kept.cells.begin() + static_cast<ptrdiff_t>(i * cols), cols,
                t.cells.writeRow(differingRows_[i]));
}

void CellPainter::paintRows(std::string& out, Terminal& t, int first, int last) {
  PaintOutput output(&out);
  paintRows(output, t, first, last);
}

size_t CellPainter::paintCost(Terminal& t, int first, int last) {
  PaintOutput output(nullptr);
  paintRows(output, t, first, last);
  return output.size();
}

// Writes the cells of rows first..last that differ, in the order that costs
// fewer bytes.
void CellPainter::paintRows(PaintOutput& out, Terminal& t, int first, int last) {
  // Writing leaves rows that are right as they are: only those that differ
  // now are looked at, and only they are kept and put back between the ways.
  differingRows_.clear();
  for (const int row : t.cells.rowsDiffering(wanted_, first, last)) differingRows_.push_back(row);
  keepRows(unpainted_, t);
  // The ways of drawing weighed in a frame often come to the same screen
  // before its cells are written: the whole screen's writing is done once,
  // its bytes kept for the way taken. The other rows hold the wanted cells
  // in both. Other writing is weighed counting only.
  const bool whole = first == 0 && last == wanted_.rows - 1;
  if (whole && replayPainted(out, t)) return;
  const bool counting = out.counting() && !whole;
  // The second way stops once it costs more than the first: it cannot win then.
  // The first narrows the lists of changed columns as it goes: the second
  // takes them as they were.
  for (const int row : differingRows_) {
    findChanges(t, row);
    unpaintedColumns_[static_cast<size_t>(row)] = changedColumns_[static_cast<size_t>(row)];
  }
  byStyleBytes_.clear();
  byRowBytes_.clear();
  PaintOutput byStyleOutput(counting ? nullptr : &byStyleBytes_);
  PaintOutput byRowOutput(counting ? nullptr : &byRowBytes_);
  // Where every cell showed in the terminal's style, writing by row sends
  // the same cells with the same moves, less the wraps from one row to the
  // next that a pass over all rows trusts: it cannot cost less. Otherwise
  // the cheaper way is taken, by style where they cost the same. The way
  // that won the last time goes first, and the other stops once it cannot
  // cost less.
  bool& byRowWon = byRowWonLast_[whole ? 1 : 0];
  bool byRow = false;
  if (!byRowWon) {
    const ByStyle byStyle = paintByStyle(byStyleOutput, t, differingRows_, SIZE_MAX);
    if (byStyle != ByStyle::kInOneStyle) {
      const size_t styleCost = byStyleOutput.size() + finishCost(t);
      keepPaintedFirst(t);
      byRow = paintByRow(byRowOutput, t, differingRows_, styleCost) &&
              byRowOutput.size() + finishCost(t) < styleCost;
      if (!byRow) restoreRows(t, paintedFirst_);
    }
    byRowWon = byRow;
  } else {
    paintByRow(byRowOutput, t, differingRows_, SIZE_MAX);
    const size_t rowCost = byRowOutput.size() + finishCost(t);
    keepPaintedFirst(t);
    const ByStyle byStyle = paintByStyle(byStyleOutput, t, differingRows_, rowCost);
    byRow = byStyle == ByStyle::kStopped ||
            (byStyle == ByStyle::kPainted && rowCost < byStyleOutput.size() + finishCost(t));
    if (byRow) restoreRows(t, paintedFirst_);
    byRowWon = byRow;
  }
  const PaintOutput& chosen = byRow ? byRowOutput : byStyleOutput;
  if (whole) keepPainted(t, chosen.bytes());
  if (counting) {
    out.counted(chosen.size());
  } else {
    out += chosen.bytes();
  }
}

// Keeps the terminal as the way tried first left it, and puts it back as
// it was for the other way, with the lists of changed columns.
void CellPainter::keepPaintedFirst(Terminal& t) {
  keepRows(paintedFirst_, t);
  restoreRows(t, unpainted_);
  for (const int row : differingRows_)
    changedColumns_[static_cast<size_t>(row)] = unpaintedColumns_[static_cast<size_t>(row)];
}

// Where the whole screen was written from the same state before in this
// frame, the same bytes again and the terminal as they left it.
bool CellPainter::replayPainted(PaintOutput& out, Terminal& t) const {
  for (size_t i = 0; i < paintedCount_; ++i) {
    const PaintedScreen& p = paintedScreens_[i];
    if (p.rows == differingRows_ && p.before.state == unpainted_.state &&
        p.before.cells == unpainted_.cells) {
      out += p.bytes;
      restoreRows(t, p.after);
      return true;
    }
  }
  return false;
}

// Keeps the writing of the whole screen from unpainted_: its bytes and the
// terminal it left, `t`.
void CellPainter::keepPainted(Terminal& t, const std::string& bytes) {
  PaintedScreen& p = paintedScreens_[paintedNext_];
  p.rows = differingRows_;
  std::swap(p.before, unpainted_);
  p.bytes = bytes;
  keepRows(p.after, t);
  paintedNext_ = (paintedNext_ + 1) % paintedScreens_.size();
  paintedCount_ = std::min(paintedCount_ + 1, paintedScreens_.size());
}

// The fewest bytes any way of writing rows first..last can take: a byte for
// each character that differs (blanks may go in runs by an erase).
size_t CellPainter::leastPaintCost(const Terminal& t, int first, int last) const {
  size_t n = 0;
  for (const int row : t.cells.rowsDiffering(wanted_, first, last)) {
    const ColumnSpan span = t.cells.differingColumns(wanted_, row);
    for (int col = span.first; col <= span.last; ++col) {
      const uint32_t want = wanted_.at(row, col);
      n += t.cells.at(row, col) != want && !IsBlank(want) ? 1 : 0;
    }
  }
  return n;
}

// The bytes still to come after a way of drawing: the cursor's last move.
size_t CellPainter::finishCost(const Terminal& t) const {
  if (cursorTarget_.row < 0) return 0;
  return static_cast<size_t>(
      CursorMotionSize(t.cursor, cursorTarget_.row, cursorTarget_.col, t.region, tabStopsOf(t)));
}

}  // namespace vorn::term
