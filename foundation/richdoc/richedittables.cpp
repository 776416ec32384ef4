#include "foundation/richdoc/richedittables.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cmath>

#include "foundation/richdoc/richdocqt.h"

namespace qx {

QTextTable* RichCaretTable(const QTextCursor& cursor) {
  if (cursor.isNull()) return nullptr;
  return cursor.currentTable();
}

bool RichSelectedCellRange(const QTextCursor& cursor, int& firstRow, int& firstCol, int& rowCount, int& colCount) {
  firstRow = firstCol = rowCount = colCount = -1;
  if (!RichCaretTable(cursor) || !cursor.hasComplexSelection()) return false;
  cursor.selectedTableCells(&firstRow, &rowCount, &firstCol, &colCount);
  if (firstRow < 0 || rowCount < 1 || colCount < 1) {
    firstRow = firstCol = rowCount = colCount = -1;
    return false;
  }
  return true;
}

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
      if (std::find(out.begin(), out.end(), at) == out.end()) out.push_back(at);
    }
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

}  // namespace qx
