// The table and cell settings of a rich-text element going into the record of
// the table dialogs and back: mixed cell values, unchanged fields, the
// visible-border rule, one undo step, read-only editors and the code maps.
#include "controller/richtexttables.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextTable>

#include "controller/projecthandler.h"
#include "designer/tabledialogs.h"
#include "elements/richtext.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"
#include "foundation/richdoc/richedittables.h"

namespace qx {
namespace {

// Gives each test a table whose cells differ in fill and in hidden sides, so that a selection can
// read as mixed. The helpers read the settings back from the live text document.
class RichTables : public ::testing::Test {
protected:
  void SetUp() override {
    window.resize(500, 400);
    edit = new TERichViewEdit(&window);
    edit->setGeometry(10, 10, 460, 300);
    edit->setReadOnly(false);
    // "before", then a 2 x 3 table; cell (r, c) has the fill Colors[r][c].
    TRichData d = edit->Data();
    d.Document.Clear();
    // Gives the tests a place outside the table and makes the table's first cell the second block,
    // which Table() relies on.
    d.Document.Add(std::make_unique<TRichTextItem>("before", 0));
    auto t = std::make_unique<TRichTableItem>(2, 3);
    t->BorderStyle = tbRaised;
    t->BorderWidth = 1;
    t->CellBorderWidth = 1;
    t->Color = 0xEEEEEE;
    t->RepeatText = "$repeat(rows)";
    t->TableClass = "list";
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) t->Cell(r, c)->Color = colors[r][c];
    // Three sides are hidden, each in a different cell, and no right side. Over the whole table
    // left, top and bottom are therefore mixed, and right is the same in every cell.
    t->Cell(0, 1)->VisibleTop = false;
    t->Cell(1, 2)->VisibleBottom = false;
    t->Cell(0, 0)->VisibleLeft = false;
    // Lets the table begin a paragraph of its own instead of continuing the line of "before".
    t->Start = rsParagraph;
    d.Document.Add(std::move(t));
    edit->LoadData(d);
    window.show();
    QApplication::processEvents();
  }

  // Steps from the start of the document to the next block, the first cell, and asks for the table
  // there. It is looked up on each call, so no pointer is kept across an edit or an undo.
  QTextTable* Table() {
    QTextCursor c(edit->document());
    c.movePosition(QTextCursor::NextBlock);
    return c.currentTable();
  }
  void CaretIn(int r, int c) { edit->setTextCursor(Table()->cellAt(r, c).firstCursorPosition()); }
  // Cells (0, 0) to (R, C) selected.
  void Select(int r, int c) {
    QTextCursor cur = Table()->cellAt(0, 0).firstCursorPosition();
    // The start of the last cell is far enough: a Qt selection that reaches from one cell into
    // another covers whole cells, as a rectangle.
    cur.setPosition(Table()->cellAt(r, c).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    edit->setTextCursor(cur);
  }
  TRichTableItem Settings() { return RichTableSettings(*Table()); }
  TRichTableCell Cell(int r, int c) { return RichCellSettings(*Table(), {r, c}); }
  // Starts from a fresh record each time, so whatever the read doesn't fill in shows its reset
  // value.
  TQXRV_TableCellProps Read(bool withCells = true) {
    TQXRV_TableCellProps p;
    TProjectHandler::ReadTableCellProps(edit, withCells, p);
    return p;
  }

  // The first row has three different fills; the second repeats the fill of (0, 0). A selection
  // that includes (0, 1) and another cell is therefore mixed.
  const TColor colors[2][3] = {{0x0000FF, 0x00FF00, 0xFF0000}, {0x0000FF, 0x0000FF, 0x0000FF}};
  QWidget window;
  TERichViewEdit* edit = nullptr;
};

// With a plain caret the cell values are those of the one cell around it, here (0, 1).
TEST_F(RichTables, ReadsTheTableAndTheEditedCell) {
  CaretIn(0, 1);
  const TQXRV_TableCellProps p = Read();
  EXPECT_EQ(p.TableColor, 0xEEEEEE);
  EXPECT_EQ(p.TableBorderStyle, bscRaised);
  EXPECT_EQ(p.CellBorderStyle, bscLowered);
  EXPECT_EQ(p.TableBorderWidth, 1);
  EXPECT_EQ(p.CellSpacing, 2);
  EXPECT_EQ(p.RowCount, 2);
  EXPECT_EQ(p.ColCount, 3);
  EXPECT_EQ(p.RepeatText, "$repeat(rows)");
  EXPECT_EQ(p.TableClass, "list");
  EXPECT_EQ(p.CellColor, 0x00FF00);
  EXPECT_EQ(p.CellOwnBorderColor, clNone);
  EXPECT_EQ(p.CellVAlign, vacDefault);
  // The order is left, right, top, bottom; the 0 is the top side hidden in SetUp.
  EXPECT_EQ(std::vector<int>({p.LeftBorder, p.RightBorder, p.TopBorder, p.BottomBorder}),
            std::vector<int>({1, 1, 0, 1}));

  // Without the cells just the table's fields are filled; the cell fields keep their reset values,
  // -1 for a border flag and clNone for the fill.
  const TQXRV_TableCellProps tableOnly = Read(false);
  EXPECT_EQ(tableOnly.CellColor, clNone);
  EXPECT_EQ(tableOnly.LeftBorder, -1);

  // Outside a table the record stays reset.
  edit->setTextCursor(QTextCursor(edit->document()));
  EXPECT_EQ(Read(), TQXRV_TableCellProps{});
  EXPECT_FALSE(TProjectHandler::IsTableCellSelection(edit));
  EXPECT_EQ(TProjectHandler::GetTableRepeatText(edit), "");
}

TEST_F(RichTables, MixedColoursReadAsUnchangedAndStayOnApply) {
  Select(1, 2);
  ASSERT_TRUE(TProjectHandler::IsTableCellSelection(edit));
  TQXRV_TableCellProps p = Read();
  // -1 stands for differing fills and is not the same as clNone, the value of a field that was not
  // read.
  EXPECT_EQ(p.CellColor, -1);
  EXPECT_EQ(p.CellVAlign, vacDefault);  // the same in every cell
  // Left is hidden in (0, 0), top in (0, 1) and bottom in (1, 2), so these three are mixed; right
  // is shown everywhere and reads 1.
  EXPECT_EQ(p.LeftBorder, -1);
  EXPECT_EQ(p.RightBorder, 1);
  EXPECT_EQ(p.TopBorder, -1);
  EXPECT_EQ(p.BottomBorder, -1);
  // The one field changed. The mixed -1 values go back as they were read and have to leave each
  // cell's own value alone.
  p.CellVAlign = vacBottom;
  TProjectHandler::ApplyTableCellProps(edit, p, true, true);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(Cell(r, c).Color, colors[r][c]) << r << "," << c;
      EXPECT_EQ(Cell(r, c).VAlign, cvBottom);
    }
  EXPECT_FALSE(Cell(0, 1).VisibleTop);
  EXPECT_FALSE(Cell(1, 2).VisibleBottom);
}

// bscNone leaves the style as it is, an unknown code such as 7 becomes lowered, and the bit 0x80
// on a known code is ignored.
TEST_F(RichTables, BorderStyleCodes) {
  CaretIn(0, 0);
  struct Case {
    int code;
    int style;
  } cases[] = {{bscNone, tbRaised}, {7, tbLowered}, {bscFlat, tbColor}, {0x80 | bscRaisedColor, tbRaisedColor}};
  for (const Case& k : cases) {
    TRichTableItem t = Settings();
    // Set back for each case, since otherwise the result of the case before would be what bscNone
    // leaves unchanged.
    t.BorderStyle = tbRaised;
    RichSetTableSettings(*Table(), t);
    TQXRV_TableCellProps p = Read();
    p.TableBorderStyle = k.code;
    TProjectHandler::ApplyTableCellProps(edit, p, true, false);
    EXPECT_EQ(Settings().BorderStyle, k.style) << k.code;
  }
}

// Starts from a reset record, in which the other flags are -1, so the left side of (0, 0) is shown
// while the hidden top of (0, 1) and bottom of (1, 2) stay hidden. The fills stay too.
TEST_F(RichTables, OneVisibleBorderFlagWithTheOthersMixed) {
  Select(1, 2);
  TQXRV_TableCellProps p;
  p.LeftBorder = 1;
  // The last two arguments say which half of the record is applied, first the table and then the
  // cells.
  TProjectHandler::ApplyTableCellProps(edit, p, false, true);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      const TRichTableCell cell = Cell(r, c);
      EXPECT_TRUE(cell.VisibleLeft);
      EXPECT_EQ(cell.VisibleTop, !(r == 0 && c == 1));
      EXPECT_EQ(cell.VisibleBottom, !(r == 1 && c == 2));
      EXPECT_TRUE(cell.VisibleRight);
      EXPECT_EQ(cell.Color, colors[r][c]);
    }
}

// Table and cell are changed by one call, and one undo has to bring back both; two separate steps
// would leave the table or the cell changed.
TEST_F(RichTables, ATableChangeIsUndoneInOneStep) {
  CaretIn(1, 1);
  // Taken before the change, to be compared in full after the undo, including fields not checked
  // one by one.
  const TRichTableItem table = Settings();
  const TRichTableCell cell = Cell(1, 1);
  TQXRV_TableCellProps p = Read();
  p.TableColor = 0x112233;
  p.TableBorderWidth = 4;
  p.TableBorderStyle = bscLoweredColor;
  p.TableBorderLightColor = 0x445566;
  p.CellPadding = 6;
  p.CellSpacing = 0;
  p.CellBorderWidth = 3;
  p.CellBorderStyle = bscFlat;
  p.TableWidth = -80;
  p.TableClass = "wide";
  p.RepeatText = "";
  p.CellColor = 0x778899;
  p.CellWidth = 120;
  p.CellHeight = -30;
  p.CellVAlign = vacCenter;
  p.TopBorder = 0;
  TProjectHandler::ApplyTableCellProps(edit, p, true, true);
  const TRichTableItem changed = Settings();
  EXPECT_EQ(changed.Color, 0x112233);
  EXPECT_EQ(changed.BorderWidth, 4);
  EXPECT_EQ(changed.CellVSpacing, 0);
  // A negative width is a value in its own right and goes through with its sign, as the negative
  // cell height does below.
  EXPECT_EQ(changed.BestWidth, -80);
  EXPECT_EQ(changed.TableClass, "wide");
  EXPECT_EQ(changed.RepeatText, "");
  EXPECT_EQ(Cell(1, 1).Color, 0x778899);
  EXPECT_EQ(Cell(1, 1).BestHeight, -30);
  EXPECT_FALSE(Cell(1, 1).VisibleTop);
  EXPECT_EQ(Cell(0, 0).Color, colors[0][0]);  // only the edited cell
  EXPECT_EQ(RichLastUndoName(*edit->document()), kUndoModifyTableAndCells);

  edit->document()->undo();
  TRichTableItem back = Settings();
  EXPECT_TRUE(back.Equals(table));
  EXPECT_EQ(Cell(1, 1), cell);
  // The record read after the undo shows it as well: the table was built without a width, which
  // reads as 0.
  EXPECT_EQ(Read().TableWidth, 0);
}

// Reading still works on a read-only editor, so the record is filled; the three setters have to do
// nothing.
TEST_F(RichTables, AReadOnlyEditorChangesNothing) {
  CaretIn(0, 0);
  edit->setReadOnly(true);
  const TRichTableItem table = Settings();
  // Qt raises the revision with each change to the document, so an equal number also rules out a
  // change that was made and taken back.
  const int revision = edit->document()->revision();
  TQXRV_TableCellProps p = Read();
  p.TableColor = 0x112233;
  p.CellColor = 0x445566;
  p.TableClass = "x";
  TProjectHandler::ApplyTableCellProps(edit, p, true, true);
  TProjectHandler::SetSelectedCellsVAlign(edit, vacTop);
  TProjectHandler::SetTableRepeatText(edit, "$repeat(other)");
  EXPECT_TRUE(Settings().Equals(table));
  EXPECT_EQ(Cell(0, 0).Color, colors[0][0]);
  EXPECT_EQ(edit->document()->revision(), revision);
}

// The alignment goes to the selected cells (0, 0) and (0, 1); one neighbour in the row and one in
// the next row show that it stops there.
TEST_F(RichTables, VerticalAlignmentAndRepeatText) {
  Select(0, 1);
  TProjectHandler::SetSelectedCellsVAlign(edit, vacTop);
  EXPECT_EQ(RichLastUndoName(*edit->document()), kUndoModifyCellVAlign);
  EXPECT_EQ(Cell(0, 0).VAlign, cvTop);
  EXPECT_EQ(Cell(0, 1).VAlign, cvTop);
  EXPECT_EQ(Cell(0, 2).VAlign, cvDefault);
  EXPECT_EQ(Cell(1, 1).VAlign, cvDefault);
  EXPECT_EQ(TProjectHandler::GetTableRepeatText(edit), "$repeat(rows)");
  TProjectHandler::SetTableRepeatText(edit, "$repeat(other)");
  EXPECT_EQ(TProjectHandler::GetTableRepeatText(edit), "$repeat(other)");
  // The stored form keeps it.
  edit->ReadBack();
  EXPECT_NE(edit->GetXmlValue().find("repeatby=\"$repeat(other)\""), std::string::npos);
}

// Outside a table the width is the client width less the document margin on both sides. In a cell
// it is what the cell leaves, less than half here, as three columns share the table.
TEST_F(RichTables, AvailableWidthAtTheCaret) {
  QTextCursor outside(edit->document());
  const int client = edit->viewport()->width();
  EXPECT_EQ(RichAvailableWidth(outside, client), client - 2 * static_cast<int>(edit->document()->documentMargin()));
  CaretIn(0, 0);
  const int inCell = RichAvailableWidth(edit->textCursor(), client);
  EXPECT_GT(inCell, 0);
  EXPECT_LT(inCell, client / 2);
}

// The road of "Table Properties..." and "Cell Properties...": read, seed the dialog,
// change one field each, hand back, apply.
TEST_F(RichTables, ThroughThePropertiesDialogsOnlyTheChangedFieldsChange) {
  // Four cells with mixed fills, a mixed left side from (0, 0) and a mixed top side from (0, 1).
  Select(1, 1);
  TQXRV_TableCellProps p = Read();
  TRV_TableCellPropsForm tableForm;
  tableForm.ResetTableDialog();
  tableForm.SetTableProps(p);
  // Comes after the seeding, so that filling the form doesn't count as a change and the padding
  // set next is the one changed field.
  tableForm.ClearChanged();
  tableForm.CellPadding()->setValue(5);
  // A fresh record: fields the form doesn't hand back stay reset, and applying them leaves the
  // table as it was.
  TQXRV_TableCellProps back;
  tableForm.GetTableProps(back);
  TProjectHandler::ApplyTableCellProps(edit, back, true, false);
  TRichTableItem t = Settings();
  EXPECT_EQ(t.CellPadding, 5);
  EXPECT_EQ(t.BorderStyle, tbRaised);
  EXPECT_EQ(t.Color, 0xEEEEEE);
  EXPECT_EQ(t.RepeatText, "$repeat(rows)");
  EXPECT_EQ(t.TableClass, "list");

  TRV_NewCellPropsForm cellForm;
  cellForm.ResetCellDialog();
  // Reads again, so the form sees the table as the first dialog left it; the selection is still
  // the same four cells.
  cellForm.SetCellProps(Read());
  cellForm.ClearChanged();
  cellForm.BorderButton(1)->click();  // top: from mixed to shown
  cellForm.GetCellProps(back);
  // The record still holds the padding from the table dialog, but only its cell half is applied
  // here.
  TProjectHandler::ApplyTableCellProps(edit, back, false, true);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      EXPECT_TRUE(Cell(r, c).VisibleTop);
      EXPECT_EQ(Cell(r, c).Color, colors[r][c]);
      // Left was mixed and its button wasn't touched, so the hidden left side of (0, 0) has to
      // stay hidden.
      EXPECT_EQ(Cell(r, c).VisibleLeft, !(r == 0 && c == 0));
    }
  // Outside the selection, and shown from the start.
  EXPECT_TRUE(Cell(1, 2).VisibleTop);
  EXPECT_EQ(Settings().CellPadding, 5);
}

// Known codes map both ways. The bit 0x80 is dropped on the way from the dialog, so the way back
// gives the plain code.
TEST(TableCodeMaps, BothWays) {
  const std::pair<int, int> styles[] = {{bscLowered, tbLowered},
                                        {bscRaised, tbRaised},
                                        {bscFlat, tbColor},
                                        {bscLoweredColor, tbLoweredColor},
                                        {bscRaisedColor, tbRaisedColor}};
  for (const auto& [code, style] : styles) {
    EXPECT_EQ(DlgBorderStyleToTableBorderStyle(code), style);
    EXPECT_EQ(DlgBorderStyleToTableBorderStyle(code | 0x80), style);
    EXPECT_EQ(TableBorderStyleToDlgCode(style), code);
  }
  // Codes without a style fall back to lowered; 0x80 alone is 0 once the bit is dropped.
  for (int code : {0, 6, 7, 0x80, 255}) EXPECT_EQ(DlgBorderStyleToTableBorderStyle(code), tbLowered) << code;
  // A style the dialog doesn't know gives bscNone, the code that ApplyTableCellProps takes as
  // "leave unchanged".
  EXPECT_EQ(TableBorderStyleToDlgCode(17), bscNone);
  const std::pair<int, int> aligns[] = {
      {vacTop, cvTop}, {vacCenter, cvMiddle}, {vacBottom, cvBottom}, {vacDefault, cvDefault}};
  for (const auto& [code, valign] : aligns) {
    EXPECT_EQ(DlgVAlignToCellVAlign(code), valign);
    EXPECT_EQ(CellVAlignToDlgCode(valign), code);
  }
  for (int code : {0, 5, 0x80}) EXPECT_EQ(DlgVAlignToCellVAlign(code), cvDefault);
  // The way back keeps an unknown alignment apart from the default: it gives vacNone, whereas
  // unknown dialog codes become cvDefault.
  EXPECT_EQ(CellVAlignToDlgCode(9), vacNone);
}

}  // namespace
}  // namespace qx
