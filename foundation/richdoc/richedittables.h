#pragma once
// The table operations of the rich-text editor that the table commands need, on
// a QTextDocument built by the bridge (richdocqt.h): the table at the caret, its
// selected cells, the cell being edited, the settings of the table and its
// cells, and the width available for a new table. QtGui only, no widgets.
//
// A selection over several cells of a table is a rectangle of cells; a caret
// (or a selection) inside one cell edits that cell.

#include <QTextCursor>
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

}  // namespace qx
