#pragma once
// The table operations of the rich-text editor that the table commands need, on
// a QTextDocument built by the bridge (richdocqt.h): the table at the caret, its
// selected cells, the cell being edited, the settings of the table and its
// cells, and the width available for a new table. QtGui only, no widgets.
//
// A selection over several cells of a table is a rectangle of cells; a caret
// (or a selection) inside one cell edits that cell.

#include <QTextCursor>
#include <QTextFormat>
#include <vector>

#include "foundation/richdoc/richdoc.h"

class QTextTable;

namespace qx {

struct TRichCellPos {
  int Row = -1;
  int Col = -1;
  bool operator==(const TRichCellPos&) const = default;
};

// The innermost table that holds the caret; nullptr outside tables.
QTextTable* RichCaretTable(const QTextCursor& cursor);
// The cell of the caret's table being edited (the caret or the selection inside
// one cell); false when no cell is, or when several cells are selected.
bool RichEditedCell(const QTextCursor& cursor, TRichCellPos& cell);
// The cells selected in the caret's table, in row order (rows top to bottom, cells
// left to right), each spanning cell once at its top-left place; empty when the
// selection does not cover several cells.
std::vector<TRichCellPos> RichSelectedCells(const QTextCursor& cursor);
// The rectangle of selected cells: first row and column and their counts; false
// (and -1s) when the selection does not cover cells.
bool RichSelectedCellRange(const QTextCursor& cursor, int& firstRow, int& firstCol, int& rowCount, int& colCount);

// The settings of the table (its rows stay empty) and of one of its cells.
TRichTableItem RichTableSettings(const QTextTable& table);
TRichTableCell RichCellSettings(const QTextTable& table, TRichCellPos cell);
// Each setter is undoable; a command runs them inside one TRichEditBlock.
void RichSetTableSettings(QTextTable& table, const TRichTableItem& settings);
void RichSetCellSettings(QTextTable& table, TRichCellPos cell, const TRichTableCell& settings);

// The width a new table has at the caret: the width of the cell being edited, else
// ClientWidth (the editor's) less the document's margins; never negative. The
// document must be laid out (it is while an editor shows it).
int RichAvailableWidth(const QTextCursor& cursor, int clientWidth);

// --- structure operations ----------------------------------------------------
// Each changes the table at the cursor and leaves the cursor where the user goes
// on; the caller wraps them in one TRichEditBlock, the one undo step of a command.

// The cells the structure operations act on: the selected rectangle, else the
// edited cell with its spans. False outside a cell.
bool RichTargetRange(const QTextCursor& cursor, int& firstRow, int& firstCol, int& rowCount, int& colCount);
// A row after the last row (a column after the last column), its cells with the
// settings of the last ones; the new row (column) is selected.
void RichTableAddRow(QTextCursor& cursor);
void RichTableAddColumn(QTextCursor& cursor);
// One row above or below (a column left or right of) the target range, its
// cells with the settings of their neighbours. Answers the new row (column).
int RichTableInsertRow(QTextCursor& cursor, bool below);
int RichTableInsertColumn(QTextCursor& cursor, bool right);
// The rows (columns) of the target range go; all of them: the table goes.
void RichTableDeleteRows(QTextCursor& cursor);
void RichTableDeleteColumns(QTextCursor& cursor);
// The whole table item at the cursor is selected and deleted.
void RichDeleteTable(QTextCursor& cursor);
// Several cells are selected and their rectangle holds no cell that reaches out of it.
bool RichCanMergeCells(const QTextCursor& cursor);
bool RichMergeCells(QTextCursor& cursor);
// Each cell of the target range becomes Count cells: Horizontal stacks them
// (new rows), else side by side (new columns). The new rows (columns) span the
// neighbouring cells, so that the rest of the table keeps its look.
void RichSplitCells(QTextCursor& cursor, int count, bool horizontal);
// The spanning cells of the target range are undone by rows, by columns, or both.
void RichUnmergeCells(QTextCursor& cursor, bool rows, bool columns);
// The cell whose last row and column are the table's last.
bool RichIsBottomRightCell(const QTextTable& table, TRichCellPos cell);
// The caret into the cell that covers Row, Col.
void RichCaretToCell(QTextCursor& cursor, const QTextTable& table, int row, int col);
// The caret into the next cell in row order (the first one after the last); false without one.
bool RichCaretToNextCell(QTextCursor& cursor);
// The first bullet of the cell at Row, Col in a paragraph of style ParaNo: the
// bullet's format and its paragraph's format; false when the cell has none.
bool RichCellBullet(const QTextTable& table, int row, int col, int paraNo, QTextCharFormat& bullet,
                    QTextBlockFormat& paragraph);
// The cell at Row, Col is emptied and holds that bullet alone, in that paragraph.
void RichSetCellBullet(QTextTable& table, int row, int col, const QTextCharFormat& bullet,
                       const QTextBlockFormat& paragraph);

}  // namespace qx
