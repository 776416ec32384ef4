/*
 * Checks how the rich-text editor finds and changes table cells, working on a real QTextDocument
 * filled from a model. TableData builds the model, the Doc fixture turns it into a document, and
 * Read turns the document back into the same model so that table changes can be compared there.
 * One test covers locating cells from a cursor, the other writes table and cell settings and
 * undoes them. Each Read overwrites the fixture's model, so results of an earlier Read have to be
 * copied if they are needed later.
 */
#include "foundation/richdoc/richedittables.h"

#include <gtest/gtest.h>

#include <QTextDocument>
#include <QTextTable>

#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"

namespace qx {
namespace {

// A paragraph, then a 3 x 3 table whose cells hold "r,c", the top-left cell spanning two columns.
TRichData TableData() {
  TRichData d;
  auto first = std::make_unique<TRichTextItem>();
  first->Text = "before";
  d.Document.Add(std::move(first));
  auto t = std::make_unique<TRichTableItem>(3, 3);
  t->BorderWidth = 1;
  t->CellBorderWidth = 1;
  t->RepeatText = "$repeat(x)";
  t->TableClass = "grid";
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      auto text = std::make_unique<TRichTextItem>();
      text->Text = std::to_string(r) + "," + std::to_string(c);
      // Cleared first so that the cell ends up with exactly one text item.
      t->Cell(r, c)->Document.Clear();
      t->Cell(r, c)->Document.Add(std::move(text));
    }
  t->Cell(1, 1)->Color = 0x0000FF;
  // Merging comes after the fill loop: the covered position (0, 1) has no cell afterwards, and the
  // loop dereferences Cell(r, c) for all nine positions.
  t->MergeCells(0, 0, 2, 1);
  d.Document.Add(std::move(t));
  return d;
}

struct Doc {
  TRichData data = TableData();
  QTextDocument doc;
  Doc() { RichToTextDocument(data, doc); }
  QTextTable* Table() {
    QTextCursor c(&doc);
    // The text "before" is the first block, so the next block is the first one inside the table.
    c.movePosition(QTextCursor::NextBlock);
    return c.currentTable();
  }
  QTextCursor InCell(int r, int c) { return Table()->cellAt(r, c).firstCursorPosition(); }
  // The returned reference points into data, and the next call rebuilds data. Item 1 is the table
  // because item 0 is the paragraph before it.
  const TRichTableItem& Read() {
    RichFromTextDocument(doc, data);
    return static_cast<const TRichTableItem&>(data.Document.Item(1));
  }
};

TEST(RichEditTables, CaretCellAndSelectedCellsInRowOrder) {
  Doc d;
  QTextCursor c = d.InCell(1, 2);
  ASSERT_EQ(RichCaretTable(c), d.Table());
  TRichCellPos cell;
  ASSERT_TRUE(RichEditedCell(c, cell));
  EXPECT_EQ(cell, (TRichCellPos{1, 2}));
  // A plain caret has an edited cell but no selected cells; a selection over several cells is the
  // reverse.
  EXPECT_TRUE(RichSelectedCells(c).empty());

  // From the bottom right back to the top left: the spanning cell counts once.
  QTextCursor sel = d.InCell(2, 2);
  sel.setPosition(d.InCell(0, 0).position(), QTextCursor::KeepAnchor);
  EXPECT_FALSE(RichEditedCell(sel, cell));
  const auto cells = RichSelectedCells(sel);
  const std::vector<TRichCellPos> want = {{0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
  EXPECT_EQ(cells, want);
  int r0, c0, nr, nc;
  // The range is first row, first column, row count and column count, so the merged cell does not
  // narrow it: 3 by 3, although eight cells are listed.
  ASSERT_TRUE(RichSelectedCellRange(sel, r0, c0, nr, nc));
  EXPECT_EQ(std::vector<int>({r0, c0, nr, nc}), std::vector<int>({0, 0, 3, 3}));

  QTextCursor outside(&d.doc);
  EXPECT_EQ(RichCaretTable(outside), nullptr);
  EXPECT_FALSE(RichEditedCell(outside, cell));
}

TEST(RichEditTables, SettingsTravelToTheModelAndBackInOneUndoStep) {
  Doc d;
  QTextTable* table = d.Table();
  TRichTableItem t = RichTableSettings(*table);
  EXPECT_EQ(t.RepeatText, "$repeat(x)");
  EXPECT_EQ(t.TableClass, "grid");
  EXPECT_EQ(RichCellSettings(*table, {1, 1}).Color, 0x0000FF);
  // A copy, not a reference, because the later Read calls replace the table it came from.
  const TRichTableItem before = d.Read();

  QTextCursor c = d.InCell(1, 1);
  {
    // The block lives in its own scope so that the edit is closed before the document is read and
    // undone.
    TRichEditBlock block(c, "Modify Table and Cells");
    t.Color = 0x00FF00;
    t.BorderStyle = tbLoweredColor;
    t.BorderWidth = 3;
    t.BorderLightColor = 0x123456;
    t.CellBorderWidth = 2;
    t.CellPadding = 4;
    t.BorderHSpacing = t.BorderVSpacing = t.CellHSpacing = t.CellVSpacing = 5;
    t.BestWidth = -50;
    t.RepeatText = "$repeat(y)";
    t.TableClass = "other";
    RichSetTableSettings(*table, t);
    TRichTableCell cell = RichCellSettings(*table, {1, 1});
    cell.Color = clNone;
    cell.VAlign = cvBottom;
    cell.BestWidth = 40;
    cell.BestHeight = 12;
    cell.VisibleLeft = false;
    cell.BorderColor = 0x0000FF;
    RichSetCellSettings(*table, {1, 1}, cell);
    // Writing the spanning cell's own settings back must not split it; ColSpan and the null
    // Cell(0, 1) are checked below.
    RichSetCellSettings(*table, {0, 0}, RichCellSettings(*table, {0, 0}));
  }
  const TRichTableItem& after = d.Read();
  EXPECT_EQ(after.Color, 0x00FF00);
  EXPECT_EQ(after.BorderStyle, tbLoweredColor);
  EXPECT_EQ(after.BorderWidth, 3);
  EXPECT_EQ(after.BorderLightColor, 0x123456);
  EXPECT_EQ(after.CellBorderWidth, 2);
  EXPECT_EQ(after.CellPadding, 4);
  EXPECT_EQ(after.CellVSpacing, 5);
  EXPECT_EQ(after.BestWidth, -50);
  EXPECT_EQ(after.RepeatText, "$repeat(y)");
  EXPECT_EQ(after.TableClass, "other");
  const TRichTableCell* cell = after.Cell(1, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->Color, clNone);
  EXPECT_EQ(cell->VAlign, cvBottom);
  EXPECT_EQ(cell->BestWidth, 40);
  EXPECT_EQ(cell->BestHeight, 12);
  EXPECT_FALSE(cell->VisibleLeft);
  EXPECT_EQ(cell->BorderColor, 0x0000FF);
  // The span and the text stay.
  ASSERT_NE(after.Cell(0, 0), nullptr);
  EXPECT_EQ(after.Cell(0, 0)->ColSpan, 2);
  EXPECT_EQ(after.Cell(0, 1), nullptr);
  EXPECT_EQ(RichLastUndoName(d.doc), "Modify Table and Cells");

  d.doc.undo();
  EXPECT_TRUE(d.Read().Equals(before));
  // Nothing is left to undo after one step, so the table and cell changes were joined and filling
  // the document recorded no step.
  EXPECT_FALSE(d.doc.isUndoAvailable());
}

}  // namespace
}  // namespace qx
