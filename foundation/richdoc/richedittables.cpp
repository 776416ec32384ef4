/*
 * Answers questions about the table that holds the caret and changes its rows, columns, cells and
 * settings. Most operations find the table with RichCaretTable, turn the selection or the edited
 * cell into a rectangle of grid places with RichTargetRange, change the QTextTable, and finally
 * put the caret into a cell that still exists. Merged cells shape much of the code: a cell answers
 * for all the places it covers, so a cell is identified by its top-left place. Settings pass
 * through the bridge's read and write functions. Nothing here begins an edit block, so grouping
 * into one undo step is up to the caller.
 */
#include "foundation/richdoc/richedittables.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cmath>

#include "foundation/richdoc/richdocqt.h"

namespace qx {

// Gives the innermost table around the caret, or null for a null cursor and for a caret outside
// tables.
QTextTable* RichCaretTable(const QTextCursor& cursor) {
  if (cursor.isNull()) return nullptr;
  return cursor.currentTable();
}

// True only for a selection that spans several cells. On false all four values are -1, which
// RichTargetRange passes on when it finds no cell either.
bool RichSelectedCellRange(const QTextCursor& cursor, int& firstRow, int& firstCol, int& rowCount, int& colCount) {
  firstRow = firstCol = rowCount = colCount = -1;
  if (!RichCaretTable(cursor) || !cursor.hasComplexSelection()) return false;
  // Qt takes first row, row count, first column, column count, an order unlike that of this
  // function's own parameters.
  cursor.selectedTableCells(&firstRow, &rowCount, &firstCol, &colCount);
  if (firstRow < 0 || rowCount < 1 || colCount < 1) {
    firstRow = firstCol = rowCount = colCount = -1;
    return false;
  }
  return true;
}

// On false the cell is reset to its default. Otherwise it holds the top-left place of the cell,
// even when the caret's cell is merged.
bool RichEditedCell(const QTextCursor& cursor, TRichCellPos& cell) {
  cell = {};
  QTextTable* table = RichCaretTable(cursor);
  if (!table || cursor.hasComplexSelection()) return false;
  // A plain selection that leaves the cell (into the text after the table) edits no cell.
  const QTextTableCell at = table->cellAt(cursor.position());
  const QTextTableCell from = table->cellAt(cursor.anchor());
  if (!at.isValid() || !from.isValid() || at.row() != from.row() || at.column() != from.column()) return false;
  cell = {at.row(), at.column()};
  return true;
}

std::vector<TRichCellPos> RichSelectedCells(const QTextCursor& cursor) {
  std::vector<TRichCellPos> out;
  int r0, c0, nr, nc;
  if (!RichSelectedCellRange(cursor, r0, c0, nr, nc)) return out;
  QTextTable* table = RichCaretTable(cursor);
  for (int r = r0; r < r0 + nr; ++r)
    for (int c = c0; c < c0 + nc; ++c) {
      const QTextTableCell qc = table->cellAt(r, c);
      if (!qc.isValid()) continue;
      const TRichCellPos at{qc.row(), qc.column()};
      // A merged cell comes back for every place it covers, so it is added once.
      if (std::find(out.begin(), out.end(), at) == out.end()) out.push_back(at);
    }
  // Visiting order is not enough: a cell that starts above the rectangle is met late. With (1,0)
  // and then a cell (0,1) spanning into row 1, the scan yields (1,0), (0,1), and sorting puts
  // (0,1) first.
  std::sort(out.begin(), out.end(), [](const TRichCellPos& a, const TRichCellPos& b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col;
  });
  return out;
}

TRichTableItem RichTableSettings(const QTextTable& table) {
  TRichTableItem t;
  RichReadTableFields(table, t);
  return t;
}

TRichTableCell RichCellSettings(const QTextTable& table, TRichCellPos cell) {
  TRichTableCell c;
  RichReadCellFields(table, cell.Row, cell.Col, c);
  return c;
}

void RichSetTableSettings(QTextTable& table, const TRichTableItem& settings) {
  RichWriteTableFields(table, settings);
}

void RichSetCellSettings(QTextTable& table, TRichCellPos cell, const TRichTableCell& settings) {
  RichWriteCellFields(table, cell.Row, cell.Col, settings);
}

// Inside a table this is the laid-out width of the cell's first paragraph; elsewhere it is the
// client width less both document margins, so 300 with a margin of 4 gives 292. The result is
// never negative.
int RichAvailableWidth(const QTextCursor& cursor, int clientWidth) {
  QTextDocument* doc = cursor.isNull() ? nullptr : cursor.document();
  if (!doc) return std::max(clientWidth, 0);
  if (QTextTable* table = RichCaretTable(cursor)) {
    const QTextTableCell cell = table->cellAt(cursor.position());
    if (cell.isValid() && doc->documentLayout()) {
      const QRectF r = doc->documentLayout()->blockBoundingRect(cell.firstCursorPosition().block());
      return std::max(static_cast<int>(std::lround(r.width())), 0);
    }
  }
  return std::max(clientWidth - static_cast<int>(std::lround(2 * doc->documentMargin())), 0);
}

// --- structure operations ----------------------------------------------------

namespace {

// A cell by its top-left place and spans. The last row and column are inclusive: Row 1 with
// RowSpan 3 ends at row 3.
struct TCellRect {
  int Row, Col, RowSpan, ColSpan;
  int LastRow() const { return Row + RowSpan - 1; }
  int LastCol() const { return Col + ColSpan - 1; }
};

TCellRect RectOf(const QTextTableCell& c) {
  return {c.row(), c.column(), c.rowSpan(), c.columnSpan()};
}

// The distinct cells that cover the places of a rectangle, in row order.
std::vector<TCellRect> CellsIn(const QTextTable& table, int r0, int c0, int nr, int nc) {
  std::vector<TCellRect> out;
  for (int r = r0; r < r0 + nr; ++r)
    for (int c = c0; c < c0 + nc; ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      if (!cell.isValid()) continue;
      const TCellRect rect = RectOf(cell);
      // The rectangle kept is the whole cell, which may reach outside the asked range;
      // RichCanMergeCells depends on seeing that.
      if (std::none_of(out.begin(), out.end(),
                       [&](const TCellRect& x) { return x.Row == rect.Row && x.Col == rect.Col; }))
        out.push_back(rect);
    }
  return out;
}

// The cells of row (column) At take the settings of the cells of row (column) From.
void CopyRowSettings(QTextTable& table, int at, int from) {
  // Without a neighbour to copy from, the new cells keep the settings they were created with.
  if (from < 0 || from >= table.rows()) return;
  for (int c = 0; c < table.columns(); ++c) {
    const QTextTableCell cell = table.cellAt(at, c);
    // A place covered by a cell that starts elsewhere is skipped. Such a cell merely grew through
    // the new row, and writing here would change the settings of that older cell.
    if (!cell.isValid() || cell.row() != at || cell.column() != c) continue;
    const QTextTableCell src = table.cellAt(from, c);
    RichSetCellSettings(table, {at, c}, RichCellSettings(table, {src.row(), src.column()}));
  }
}

// The column counterpart of CopyRowSettings: cells that start in another row or column are left
// alone in the same way.
void CopyColumnSettings(QTextTable& table, int at, int from) {
  if (from < 0 || from >= table.columns()) return;
  for (int r = 0; r < table.rows(); ++r) {
    const QTextTableCell cell = table.cellAt(r, at);
    if (!cell.isValid() || cell.row() != r || cell.column() != at) continue;
    const QTextTableCell src = table.cellAt(r, from);
    RichSetCellSettings(table, {r, at}, RichCellSettings(table, {src.row(), src.column()}));
  }
}

void CopyCellFrom(QTextTable& table, int row, int col, int fromRow, int fromCol) {
  RichSetCellSettings(table, {row, col}, RichCellSettings(table, {fromRow, fromCol}));
}

// Anchor and position land in the two corner cells, which makes a cell selection. When both
// corners are the same cell it is a plain selection inside it, which RichTargetRange still
// resolves through RichEditedCell.
void SelectCells(QTextCursor& cursor, const QTextTable& table, int r0, int c0, int r1, int c1) {
  cursor.setPosition(table.cellAt(r0, c0).firstPosition());
  cursor.setPosition(table.cellAt(r1, c1).lastPosition(), QTextCursor::KeepAnchor);
}

}  // namespace

// A cell selection wins over the edited cell. An edited merged cell counts with its full span, so
// a row inserted below a cell covering rows 1 and 2 goes in at row 3.
bool RichTargetRange(const QTextCursor& cursor, int& firstRow, int& firstCol, int& rowCount, int& colCount) {
  if (RichSelectedCellRange(cursor, firstRow, firstCol, rowCount, colCount)) return true;
  TRichCellPos at;
  if (!RichEditedCell(cursor, at)) return false;
  const QTextTableCell cell = RichCaretTable(cursor)->cellAt(at.Row, at.Col);
  firstRow = cell.row();
  firstCol = cell.column();
  rowCount = cell.rowSpan();
  colCount = cell.columnSpan();
  return true;
}

void RichTableAddRow(QTextCursor& cursor) {
  QTextTable* table = RichCaretTable(cursor);
  if (!table) return;
  table->appendRows(1);
  const int last = table->rows() - 1;
  CopyRowSettings(*table, last, last - 1);
  SelectCells(cursor, *table, last, 0, last, table->columns() - 1);
}

void RichTableAddColumn(QTextCursor& cursor) {
  QTextTable* table = RichCaretTable(cursor);
  if (!table) return;
  table->appendColumns(1);
  const int last = table->columns() - 1;
  CopyColumnSettings(*table, last, last - 1);
  SelectCells(cursor, *table, 0, last, table->rows() - 1, last);
}

// Returns the number of the new row, or -1 when there is no target.
int RichTableInsertRow(QTextCursor& cursor, bool below) {
  QTextTable* table = RichCaretTable(cursor);
  int r0, c0, nr, nc;
  if (!table || !RichTargetRange(cursor, r0, c0, nr, nc)) return -1;
  const int at = below ? r0 + nr : r0;
  table->insertRows(at, 1);
  // Inserting above pushes the old first row down by one, so the model row is then at + 1. For a
  // range of rows 1 to 2, above inserts at 1 and copies from 2; below inserts at 3 and copies from
  // 2.
  CopyRowSettings(*table, at, below ? at - 1 : at + 1);
  RichCaretToCell(cursor, *table, at, c0);
  return at;
}

int RichTableInsertColumn(QTextCursor& cursor, bool right) {
  QTextTable* table = RichCaretTable(cursor);
  int r0, c0, nr, nc;
  if (!table || !RichTargetRange(cursor, r0, c0, nr, nc)) return -1;
  const int at = right ? c0 + nc : c0;
  table->insertColumns(at, 1);
  CopyColumnSettings(*table, at, right ? at - 1 : at + 1);
  RichCaretToCell(cursor, *table, r0, at);
  return at;
}

// The table pointer must not be used after this call, which is why the delete operations return at
// once.
void RichDeleteTable(QTextCursor& cursor) {
  QTextTable* table = RichCaretTable(cursor);
  if (!table) return;
  // One position before the first cell and one after the last take in the characters that open and
  // close the table's frame. Without them only the contents of the cells would go.
  const int from = table->firstPosition() - 1;
  const int to = table->lastPosition() + 1;
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

void RichTableDeleteRows(QTextCursor& cursor) {
  QTextTable* table = RichCaretTable(cursor);
  int r0, c0, nr, nc;
  if (!table || !RichTargetRange(cursor, r0, c0, nr, nc)) return;
  // Removing every row ends the table, and the caret step below needs a live one, so this case
  // leaves early.
  if (r0 == 0 && nr >= table->rows()) return RichDeleteTable(cursor);
  table->removeRows(r0, nr);
  // The range may have been at the end: removing rows 3 and 4 of five leaves three, and the caret
  // goes to row 2.
  RichCaretToCell(cursor, *table, std::min(r0, table->rows() - 1), std::min(c0, table->columns() - 1));
}

void RichTableDeleteColumns(QTextCursor& cursor) {
  QTextTable* table = RichCaretTable(cursor);
  int r0, c0, nr, nc;
  if (!table || !RichTargetRange(cursor, r0, c0, nr, nc)) return;
  if (c0 == 0 && nc >= table->columns()) return RichDeleteTable(cursor);
  table->removeColumns(c0, nc);
  RichCaretToCell(cursor, *table, std::min(r0, table->rows() - 1), std::min(c0, table->columns() - 1));
}

// Needs at least two distinct cells, all lying wholly inside the rectangle. A selection of rows 0
// to 1 that touches a cell covering rows 1 to 2 is refused.
bool RichCanMergeCells(const QTextCursor& cursor) {
  int r0, c0, nr, nc;
  if (!RichSelectedCellRange(cursor, r0, c0, nr, nc) || nr * nc < 2) return false;
  const std::vector<TCellRect> cells = CellsIn(*RichCaretTable(cursor), r0, c0, nr, nc);
  if (cells.size() < 2) return false;
  return std::all_of(cells.begin(), cells.end(), [&](const TCellRect& x) {
    return x.Row >= r0 && x.Col >= c0 && x.LastRow() < r0 + nr && x.LastCol() < c0 + nc;
  });
}

bool RichMergeCells(QTextCursor& cursor) {
  if (!RichCanMergeCells(cursor)) return false;
  int r0, c0, nr, nc;
  RichSelectedCellRange(cursor, r0, c0, nr, nc);
  QTextTable* table = RichCaretTable(cursor);
  table->mergeCells(r0, c0, nr, nc);
  RichCaretToCell(cursor, *table, r0, c0);
  return true;
}

// Splits each target cell into count parts by adding rows (horizontal) or columns, while
// unselected neighbours grow to fill the added places. In a 2 by 2 table, splitting (0,0) into 3
// rows inserts two rows at 1; (1,0) and (2,0) become new cells with its settings, and (0,1) then
// spans three rows.
void RichSplitCells(QTextCursor& cursor, int count, bool horizontal) {
  QTextTable* table = RichCaretTable(cursor);
  int r0, c0, nr, nc;
  if (!table || count < 2 || !RichTargetRange(cursor, r0, c0, nr, nc)) return;
  const std::vector<TCellRect> selected = CellsIn(*table, r0, c0, nr, nc);
  const auto isSelected = [&](const QTextTableCell& c) {
    return std::any_of(selected.begin(), selected.end(),
                       [&](const TCellRect& x) { return x.Row == c.row() && x.Col == c.column(); });
  };
  const int extra = count - 1;
  if (horizontal) {
    // From the bottom up, so that the rows above keep their numbers.
    for (int r = r0 + nr - 1; r >= r0; --r) {
      // New rows are needed only under a row where a selected cell ends.
      if (std::none_of(selected.begin(), selected.end(), [&](const TCellRect& x) { return x.LastRow() == r; }))
        continue;
      table->insertRows(r + 1, extra);
      for (int c = 0; c < table->columns();) {
        const QTextTableCell cell = table->cellAt(r, c);
        // Taken before the merges below, so the step to the next column uses the cell's original
        // extent.
        const TCellRect x = RectOf(cell);
        // A cell that spans over the new rows already grew with them.
        if (x.LastRow() == r) {
          if (isSelected(cell)) {
            // Inserted places are single cells, so those under a wide cell are first joined to its
            // width, then given its settings.
            if (x.ColSpan > 1)
              for (int k = 1; k <= extra; ++k) table->mergeCells(r + k, x.Col, 1, x.ColSpan);
            for (int k = 1; k <= extra; ++k) CopyCellFrom(*table, r + k, x.Col, x.Row, x.Col);
          } else {
            table->mergeCells(x.Row, x.Col, x.RowSpan + extra, x.ColSpan);
          }
        }
        c = x.Col + x.ColSpan;
      }
    }
  } else {
    // From right to left, because the rectangles in selected were taken before the first insertion
    // and their column numbers must still match.
    for (int c = c0 + nc - 1; c >= c0; --c) {
      if (std::none_of(selected.begin(), selected.end(), [&](const TCellRect& x) { return x.LastCol() == c; }))
        continue;
      table->insertColumns(c + 1, extra);
      for (int r = 0; r < table->rows();) {
        const QTextTableCell cell = table->cellAt(r, c);
        const TCellRect x = RectOf(cell);
        if (x.LastCol() == c) {
          if (isSelected(cell)) {
            if (x.RowSpan > 1)
              for (int k = 1; k <= extra; ++k) table->mergeCells(x.Row, c + k, x.RowSpan, 1);
            for (int k = 1; k <= extra; ++k) CopyCellFrom(*table, x.Row, c + k, x.Row, x.Col);
          } else {
            // An unselected cell that ends in this column widens over the new ones, so that its
            // row shows no additional cells.
            table->mergeCells(x.Row, x.Col, x.RowSpan, x.ColSpan + extra);
          }
        }
        r = x.Row + x.RowSpan;
      }
    }
  }
  // Insertions happened below or to the right of this place, so its numbers still hold.
  RichCaretToCell(cursor, *table, r0, c0);
}

// Undoes the row span, the column span or both of the target cells. Splitting leaves the grid's
// size alone, so the rectangles collected up front stay valid throughout the loop.
void RichUnmergeCells(QTextCursor& cursor, bool rows, bool columns) {
  QTextTable* table = RichCaretTable(cursor);
  int r0, c0, nr, nc;
  if (!table || !(rows || columns) || !RichTargetRange(cursor, r0, c0, nr, nc)) return;
  for (const TCellRect& x : CellsIn(*table, r0, c0, nr, nc)) {
    if ((!rows || x.RowSpan == 1) && (!columns || x.ColSpan == 1)) continue;
    // For a cell of 2 rows by 3 columns with only rows set, the split keeps 1 by 3, and the three
    // single cells freed in the second row are then merged into one of width 3.
    const int keepRows = rows ? 1 : x.RowSpan;
    const int keepCols = columns ? 1 : x.ColSpan;
    table->splitCell(x.Row, x.Col, keepRows, keepCols);
    // What splitCell frees are single cells; the kept direction spans again.
    if (rows && !columns && x.ColSpan > 1)
      for (int k = 1; k < x.RowSpan; ++k) table->mergeCells(x.Row + k, x.Col, 1, x.ColSpan);
    if (columns && !rows && x.RowSpan > 1)
      for (int k = 1; k < x.ColSpan; ++k) table->mergeCells(x.Row, x.Col + k, x.RowSpan, 1);
  }
  RichCaretToCell(cursor, *table, r0, c0);
}

// The place may be any one the cell covers: in a 3 by 3 table a cell at (1,1) spanning two rows
// and two columns counts as the last.
bool RichIsBottomRightCell(const QTextTable& table, TRichCellPos at) {
  const QTextTableCell cell = table.cellAt(at.Row, at.Col);
  if (!cell.isValid()) return false;
  const TCellRect x = RectOf(cell);
  return x.LastRow() == table.rows() - 1 && x.LastCol() == table.columns() - 1;
}

// Drops any selection. A place outside the table leaves the cursor as it was; a covered place
// leads to the cell that covers it.
void RichCaretToCell(QTextCursor& cursor, const QTextTable& table, int row, int col) {
  const QTextTableCell cell = table.cellAt(row, col);
  if (cell.isValid()) cursor.setPosition(cell.firstCursorPosition().position());
}

// Moves in row order and answers false, with the caret unmoved, after the last cell.
bool RichCaretToNextCell(QTextCursor& cursor) {
  QTextTable* table = RichCaretTable(cursor);
  if (!table) return false;
  const QTextTableCell cell = table->cellAt(cursor.position());
  if (!cell.isValid()) return false;
  int r = cell.row(), c = cell.column() + cell.columnSpan();
  while (r < table->rows()) {
    if (c >= table->columns()) {
      ++r;
      c = 0;
      continue;
    }
    const QTextTableCell next = table->cellAt(r, c);
    // Only a cell's top-left place is a stop, so a merged cell is not visited again from its lower
    // rows. If (0,0) spans two rows in a 2 by 2 table, the way is (0,0), (0,1), (1,1).
    if (next.row() == r && next.column() == c) {
      cursor.setPosition(next.firstCursorPosition().position());
      return true;
    }
    c = next.column() + next.columnSpan();
  }
  return false;
}

// Finds the first bullet among the cell's paragraphs of style paraNo. Both outputs are written
// only when the answer is true.
bool RichCellBullet(const QTextTable& table, int row, int col, int paraNo, QTextCharFormat& bullet,
                    QTextBlockFormat& paragraph) {
  const QTextTableCell cell = table.cellAt(row, col);
  if (!cell.isValid()) return false;
  for (auto it = cell.begin(); !it.atEnd(); ++it) {
    const QTextBlock block = it.currentBlock();
    if (!block.isValid() || RichParaStyleNoOf(block.blockFormat()) != paraNo) continue;
    for (auto f = block.begin(); !f.atEnd(); ++f) {
      const QTextCharFormat cf = f.fragment().charFormat();
      // Other pictures are image formats too, so the item kind has to be checked as well.
      if (cf.isImageFormat() && RichItemKindOf(cf) == rkBullet) {
        bullet = cf;
        paragraph = block.blockFormat();
        return true;
      }
    }
  }
  return false;
}

// Replaces everything in the cell with one paragraph holding just the bullet.
void RichSetCellBullet(QTextTable& table, int row, int col, const QTextCharFormat& bullet,
                       const QTextBlockFormat& paragraph) {
  const QTextTableCell cell = table.cellAt(row, col);
  if (!cell.isValid()) return;
  QTextCursor c = cell.firstCursorPosition();
  // The selection stays within the cell's own positions, so removing it empties the cell without
  // touching the table's structure.
  c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  c.removeSelectedText();
  c.setBlockFormat(paragraph);
  // QTextDocument holds an inline picture as this character with an image format, so inserting it
  // with the given format carries over all the bullet's properties.
  c.insertText(QString(QChar::ObjectReplacementCharacter), bullet);
}

}  // namespace qx
