// The table dialogs: the new table and its cell widths, resets, what the
// properties dialogs hand back unchanged, their previews and preview panes,
// the tri-state border buttons and the split count.
#include "designer/tabledialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

#include "foundation/colorutils.h"
#include "foundation/inifile.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "uikit/imagebox.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/maccolorselector.h"
#include "uikit/mac/mactabset.h"

namespace qx {
namespace {

// Steps from the first block into the next one, which lies in the table's first cell when the
// preview has a table. With no table there the cursor is in none, and the result is null, which
// the tests use to recognise an empty preview. The pointer belongs to the document, so fetch it
// again after each change that may rebuild the preview.
QTextTable* PreviewTableOf(QTextEdit* preview) {
  QTextCursor c(preview->document());
  c.movePosition(QTextCursor::NextBlock);
  return c.currentTable();
}

// Pictures for the eye, written only when asked for.
void Snapshot(QWidget& w, const char* name) {
  const QByteArray dir = qgetenv("QX_SCREENSHOT_DIR");
  // Without the variable nothing is grabbed or written, so the tests can call this freely.
  if (dir.isEmpty()) return;
  w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
}

// Each dialog keeps its position in the user's settings: a user of its own per test.
class DialogTest : public ::testing::Test {
protected:
  // Built before the test body and destroyed after the forms in it. The aliases below share this
  // one fixture and only give the tests their group names.
  test::TempUser user;
};
using InsertNewTableForm = DialogTest;
using TableCellPropsForm = DialogTest;
using NewCellPropsForm = DialogTest;
using TableSplitForm = DialogTest;

TEST(TableCellWidth, Rule) {
  const struct {
    int target, cols, spacing, padding, cell, table, width;
  } cases[] = {
      {400, 2, 1, 1, 1, 1, 193},  // smallest cell 13, smallest table 29, g = 198
      {10, 2, 1, 1, 1, 1, 8},     // below the smallest table
      {0, 5, 0, 0, 0, 0, 8},      {300, 2, 1, 1, 1, 1, 143},
      {1000, 3, 4, 2, 1, 2, 319},  // (1000 - 4 - 4) / 3 = 330; 330 - 4 - 6 = 320 ... minus rounding
  };
  for (const auto& c : cases) {
    // The least a cell may take: padding and border on both sides, one spacing, and 8 for the
    // content. With ones throughout this is 2 * 2 + 1 + 8 = 13, and a table of two columns needs 2
    // + 1 + 26 = 29.
    const int smallestCell = 2 * (c.padding + c.cell) + c.spacing + 8;
    const int smallestTable = 2 * c.table + c.spacing + c.cols * smallestCell;
    // The target is raised to the smallest table, the outer border and one spacing come off, and
    // the rest is divided in whole pixels. For 300 and two columns that is 297 / 2 = 148, less 1
    // for spacing and 4 for padding and border, so 143. A target of 10 is raised to 29 and gives
    // 13 - 5 = 8.
    const int g = std::max((std::max(c.target, smallestTable) - 2 * c.table - c.spacing) / c.cols, smallestCell) -
                  c.spacing - 2 * (c.padding + c.cell);
    EXPECT_EQ(TableCellWidth(c.target, c.cols, c.spacing, c.padding, c.cell, c.table), std::max(g, 8)) << c.target;
  }
  // Fixed results beside the repeated formula, so that a change made in both places at once still
  // shows.
  EXPECT_EQ(TableCellWidth(400, 2, 1, 1, 1, 1), 193);
  EXPECT_EQ(TableCellWidth(10, 2, 1, 1, 1, 1), 8);
}

TEST_F(InsertNewTableForm, BuildTable) {
  TRV_InsertNewTableForm form;
  TRichData data;
  const struct {
    const char* name;
    int width;  // the width value: 0 off, negative percent
    int rows, cols;
    int available;
    // BestWidth of the table is expected to keep the width value itself, percent included, while
    // the cells get pixels. At 50 percent of 600 the table keeps -50, and its cells are worked out
    // from 300, which gives 143. The row with both spins at 0 still expects one row and one
    // column.
    int bestWidth, cellWidth, wantRows, wantCols;
  } cases[] = {
      {"2 columns at 400", 0, 2, 2, 400, 0, 193, 2, 2},
      {"below the smallest table", 10, 2, 2, 400, 10, 8, 2, 2},
      {"50 percent of 600", -50, 2, 2, 600, -50, TableCellWidth(300, 2, 1, 1, 1, 1), 2, 2},
      {"width 0 is the available width", 0, 3, 4, 500, 0, TableCellWidth(500, 4, 1, 1, 1, 1), 3, 4},
      {"spins at 0", 0, 0, 0, 400, 0, TableCellWidth(400, 1, 1, 1, 1, 1), 1, 1},
      {"negative available width", -100, 1, 2, -20, -100, 8, 1, 2},
  };
  for (const auto& c : cases) {
    // The form is shared by all the rows, and the expected cell widths count on spacing, padding
    // and both borders being 1, so the defaults are restored first.
    form.ResetDialog();
    form.Width().SetValue(c.width);
    form.RowCount()->setValue(c.rows);
    form.ColCount()->setValue(c.cols);
    auto t = form.BuildTable(data, c.available);
    // Stops here on a null table, because the lines below read from it.
    ASSERT_TRUE(t) << c.name;
    EXPECT_EQ(t->BestWidth, c.bestWidth) << c.name;
    EXPECT_EQ(t->RowCount(), c.wantRows) << c.name;
    EXPECT_EQ(t->ColCount(), c.wantCols) << c.name;
    // With an available width of -20 the target falls below the smallest table, and the cells
    // still get their least width of 8.
    EXPECT_EQ(t->Cell(0, 0)->BestWidth, c.cellWidth) << c.name;
  }
}

TEST_F(InsertNewTableForm, EveryFieldReachesTheTable) {
  TRV_InsertNewTableForm form;
  // The boxes are chosen by index, and the checks below fix what each index means: 4 is
  // tbRaisedColor for the table, 2 is tbColor for the cells and 1 is cvMiddle.
  form.TableStyleBoxes()[4]->SetSelected(true);
  form.CellStyleBoxes()[2]->SetSelected(true);
  form.VAlignBoxes()[1]->SetSelected(true);
  form.TableBorderDark()->SetSelectedColor(0x0000FF);
  form.TableBorderLight()->SetSelectedColor(0x00FFFF);
  form.TableFill()->SetSelectedColor(0xEEEEEE);
  form.CellBorderDark()->SetSelectedColor(0x800000);
  form.CellBorderLight()->SetSelectedColor(0x808000);
  form.CellFill()->SetSelectedColor(0x00FF00);
  // The four numbers differ from each other and from the default of 1, so a value that lands in
  // the wrong field is noticed.
  form.TableBorderWidth()->setValue(3);
  form.CellPadding()->setValue(4);
  form.CellSpacing()->setValue(5);
  form.CellBorderWidth()->setValue(2);
  auto t = form.BuildTable(TRichData(), 400);
  EXPECT_EQ(t->BorderStyle, tbRaisedColor);
  EXPECT_EQ(t->CellBorderStyle, tbColor);
  EXPECT_EQ(t->BorderColor, 0x0000FF);
  EXPECT_EQ(t->BorderLightColor, 0x00FFFF);
  EXPECT_EQ(t->Color, 0xEEEEEE);
  EXPECT_EQ(t->CellBorderColor, 0x800000);
  EXPECT_EQ(t->CellBorderLightColor, 0x808000);
  EXPECT_EQ(t->BorderWidth, 3);
  EXPECT_EQ(t->CellPadding, 4);
  // One spacing field feeds both directions, the horizontal border spacing and the vertical cell
  // spacing.
  EXPECT_EQ(t->BorderHSpacing, 5);
  EXPECT_EQ(t->CellVSpacing, 5);
  EXPECT_EQ(t->CellBorderWidth, 2);
  // Two by two is what a new form offers, as the row and column counts were not touched.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(t->Cell(r, c)->Color, 0x00FF00);
      EXPECT_EQ(t->Cell(r, c)->VAlign, cvMiddle);
      // The cell border colours chosen in the dialog belong to the table. The cells keep clNone as
      // their own, so they do not override it.
      EXPECT_EQ(t->Cell(r, c)->BorderColor, clNone);
      EXPECT_EQ(t->Cell(r, c)->BorderLightColor, clNone);
    }
}

TEST_F(InsertNewTableForm, ResetSettingsBringsBackTheDefaults) {
  TRV_InsertNewTableForm form;
  // Everything is moved away from its default first; a field that the reset forgot would otherwise
  // go unnoticed.
  form.RowCount()->setValue(7);
  form.ColCount()->setValue(9);
  form.TableBorderWidth()->setValue(5);
  form.CellBorderWidth()->setValue(6);
  form.CellPadding()->setValue(3);
  form.CellSpacing()->setValue(3);
  form.TableStyleBoxes()[2]->SetSelected(true);
  form.CellStyleBoxes()[3]->SetSelected(true);
  form.VAlignBoxes()[0]->SetSelected(true);
  form.Width().SetValue(-40);
  form.CellFill()->SetSelectedColor(0x00FF00);
  form.show();
  QTest::mouseClick(form.ResetButton(), Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());  // it stays open
  EXPECT_EQ(form.RowCount()->value(), 2);
  EXPECT_EQ(form.ColCount()->value(), 2);
  EXPECT_EQ(form.TableBorderWidth()->value(), 1);
  EXPECT_EQ(form.CellBorderWidth()->value(), 1);
  EXPECT_EQ(form.CellPadding()->value(), 1);
  EXPECT_EQ(form.CellSpacing()->value(), 1);
  EXPECT_TRUE(form.TableStyleBoxes()[1]->Selected());  // "&Raised"
  EXPECT_TRUE(form.CellStyleBoxes()[0]->Selected());   // "&Lowered"
  EXPECT_TRUE(form.VAlignBoxes()[3]->Selected());      // "&Default"
  EXPECT_EQ(form.Width().Value(), 0);
  // Width 0 means that no width is asked for. The spin box is then disabled but still shows 100,
  // ready for when the width is switched on.
  EXPECT_FALSE(form.Width().Spin->isEnabled());
  EXPECT_EQ(form.Width().Spin->value(), 100);
  EXPECT_EQ(form.CellFill()->SelectedColor(), clNone);
  EXPECT_EQ(form.TableBorderDark()->SelectedColor(), clBtnShadow);
  EXPECT_EQ(form.TableBorderLight()->SelectedColor(), clBtnFace);
  // Building a table checks that the boxes selected after the reset also lead to the right styles,
  // not just that they look selected.
  auto t = form.BuildTable(TRichData(), 400);
  EXPECT_EQ(t->BorderStyle, tbRaised);
  EXPECT_EQ(t->CellBorderStyle, tbLowered);
  EXPECT_EQ(t->Cell(0, 0)->VAlign, cvDefault);
  form.close();
}

TEST_F(InsertNewTableForm, CaptionsSelectTheirBoxesAndTheTabsSwitchPages) {
  TRV_InsertNewTableForm form;
  form.show();
  // The caption under the third table style box.
  QWidget* caption = form.TablePage()->childAt(form.TableStyleBoxes()[2]->geometry().center() + QPoint(0, 32));
  // The caption is found by position, 32 pixels below the centre of its box, so a changed layout
  // can leave nothing there.
  ASSERT_NE(caption, nullptr);
  QTest::mouseClick(caption, Qt::LeftButton);
  EXPECT_TRUE(form.TableStyleBoxes()[2]->Selected());
  // Boxes within a group exclude each other, so the default second box must have given way.
  EXPECT_FALSE(form.TableStyleBoxes()[1]->Selected());
  EXPECT_TRUE(form.CellStyleBoxes()[0]->Selected());  // another group
  form.close();
}

TEST_F(InsertNewTableForm, PreviewPaneOpensAndClosesAtItsWidths) {
  TRV_InsertNewTableForm form;
  form.show();
  // The separator's left edge is the width of the closed form. The open width is measured from it.
  const int edge = form.SeparatorLeft();
  EXPECT_EQ(form.width(), edge);
  EXPECT_FALSE(form.PreviewOpen());
  // A closed pane holds no table at all.
  EXPECT_EQ(PreviewTableOf(form.Preview()), nullptr);
  // Near the right edge of the screen, opening moves the form back onto it.
  const QRect screen = form.screen()->availableGeometry();
  // Only 10 pixels are left on the right, so the 340 that the pane adds would run off the screen
  // unless the form moves.
  form.move(screen.right() - form.width() - 10, 50);
  QTest::mouseClick(form.PreviewButton(), Qt::LeftButton);
  EXPECT_TRUE(form.PreviewOpen());
  EXPECT_TRUE(form.PreviewButton()->isChecked());
  EXPECT_EQ(form.width(), edge + 340);
  EXPECT_EQ(form.PreviewPanel()->width(), 318);
  EXPECT_LE(form.frameGeometry().right(), screen.right());
  EXPECT_GE(form.x(), screen.left());
  QTextTable* shown = PreviewTableOf(form.Preview());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->rows(), 2);
  // While the pane is open, a change in a field must reach the preview at once. The table is
  // looked up again because the earlier pointer may belong to a replaced one.
  form.ColCount()->setValue(3);
  EXPECT_EQ(PreviewTableOf(form.Preview())->columns(), 3);
  QTest::mouseClick(form.PreviewButton(), Qt::LeftButton);
  EXPECT_FALSE(form.PreviewOpen());
  EXPECT_FALSE(form.PreviewButton()->isChecked());
  EXPECT_EQ(form.width(), edge);
  // Closing empties the preview as well as narrowing the form.
  EXPECT_EQ(PreviewTableOf(form.Preview()), nullptr);
  form.close();
}

TEST_F(InsertNewTableForm, LookAtTheDialogWithItsPreview) {
  TRV_InsertNewTableForm form;
  form.show();
  // The fields are set while the pane is closed, so this checks that opening it picks up the
  // values already there.
  form.RowCount()->setValue(3);
  form.ColCount()->setValue(2);
  form.TableStyleBoxes()[4]->SetSelected(true);
  form.TableBorderDark()->SetSelectedColor(0x0000C0);
  form.TableBorderLight()->SetSelectedColor(0x8080FF);
  form.TableBorderWidth()->setValue(3);
  form.TogglePreview();
  QApplication::processEvents();
  QTextTable* shown = PreviewTableOf(form.Preview());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->rows(), 3);
  EXPECT_EQ(shown->columns(), 2);
  // A TColor has red in its lowest byte, so 0x0000C0 has to arrive in Qt as red 0xC0 with no green
  // or blue.
  EXPECT_EQ(shown->format().borderBrush().color(), QColor(0xC0, 0, 0));
  Snapshot(form, "insert-table.png");
  form.Tabs()->SetSelected(1);
  Snapshot(form, "insert-table-cells.png");
  form.close();
}

TEST_F(InsertNewTableForm, TheRestoredWidthDecidesThePane) {
  // 434 is the closed width and 434 + 340 = 774 the open one. No flag for the pane is written; the
  // form has to work it out from the width.
  for (const auto& [width, open] : {std::pair{434 + 340, true}, std::pair{434, false}}) {
    {
      // The ini object lives in a block of its own, so it is gone before the form reads the same
      // file.
      TIniFile ini(GetPositionsIniPath());
      ini.WriteInteger("NewTableProps", "Left", 20);
      ini.WriteInteger("NewTableProps", "Top", 20);
      ini.WriteInteger("NewTableProps", "Width", width);
      ini.WriteInteger("NewTableProps", "Height", 450);
    }
    TRV_InsertNewTableForm form;
    // The form is never shown here: the position and the pane are already settled when the
    // constructor returns.
    EXPECT_EQ(form.PreviewOpen(), open) << width;
    EXPECT_EQ(form.width(), open ? 434 + 340 : 434);
  }
}

TEST_F(TableCellPropsForm, ARestoredPositionTogglesThePaneOnce) {
  {
    TIniFile ini(GetPositionsIniPath());
    // No width is stored, only a position, and that alone opens the pane. A user with nothing
    // stored starts with it closed, as PreviewPaneWidths shows.
    ini.WriteInteger("TableProps", "Left", 20);
    ini.WriteInteger("TableProps", "Top", 20);
  }
  TRV_TableCellPropsForm form;
  EXPECT_TRUE(form.PreviewOpen());
  // Had the pane been toggled a second time, the form would be back at its closed width.
  EXPECT_EQ(form.width(), form.SeparatorLeft() + 308);
}

TEST_F(TableCellPropsForm, TheColourDropDownOffersAutoOnlyWhereAsked) {
  std::vector<bool> asked;
  // This stands in for the palette: it notes whether an automatic colour was offered, picks green
  // and returns true for a choice made. It refers to the local list, so it must not outlive this
  // test.
  TableDialogColorPalette() = [&asked](TColor& color, bool withAuto, QPoint, QWidget*) {
    asked.push_back(withAuto);
    color = 0x00FF00;
    return true;
  };
  TRV_TableCellPropsForm form;
  form.show();
  // From here on only the clicks count as changes.
  form.ClearChanged();
  for (TmacColorSelector* s : {form.TableFill(), form.TableBorderDark(), form.CellBorderLight()})
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(5, 5));
  // The answers follow the order of the clicks: the table fill offers the automatic colour, the
  // two border colours do not.
  EXPECT_EQ(asked, std::vector<bool>({true, false, false}));
  TQXRV_TableCellProps out;
  form.GetTableProps(out);
  EXPECT_EQ(out.TableColor, 0x00FF00);
  EXPECT_EQ(out.TableBorderColor, 0x00FF00);
  EXPECT_EQ(out.CellBorderLightColor, 0x00FF00);
  // This selector was not clicked, so it comes back as -1 for unchanged.
  EXPECT_EQ(out.TableBorderLightColor, -1);
  TRV_NewCellPropsForm cells;
  cells.show();
  asked.clear();
  for (TmacColorSelector* s : {cells.Fill(), cells.BorderDark(), cells.BorderLight()})
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(5, 5));
  // In the cell dialog all three selectors offer it, the borders included.
  EXPECT_EQ(asked, std::vector<bool>({true, true, true}));
  // The checks above are EXPECT ones, which do not leave the test early, so a failed one cannot
  // keep this line from running.
  TableDialogColorPalette() = nullptr;
}

// A table with a distinct value in most fields, as a start for the property dialogs. Negative
// widths are percentages, so TableWidth is 75 percent here, while -1 in a colour means mixed or
// unchanged.
TQXRV_TableCellProps SampleTable() {
  TQXRV_TableCellProps p;
  p.TableColor = 0xFFFFFF;
  p.TableBorderColor = 0x404040;
  p.TableBorderLightColor = 0xC0C0C0;
  p.TableBorderWidth = 2;
  p.TableBorderStyle = bscLowered;
  p.CellBorderColor = 0x0000FF;
  p.CellBorderLightColor = -1;
  p.CellPadding = 3;
  // Zero is a real spacing. It lets the tests tell a spacing that is handed back from one reported
  // as unchanged, which is -1.
  p.CellSpacing = 0;
  p.CellBorderWidth = 1;
  p.CellBorderStyle = bscFlat;
  p.RowCount = 3;
  p.ColCount = 4;
  p.TableWidth = -75;
  p.CellWidth = 120;
  p.CellHeight = -1;
  p.RepeatText = "$repeat(items)";
  p.TableClass = "orders";
  p.CellColor = 0x00FF00;
  p.LeftBorder = 1;
  return p;
}

TEST_F(TableCellPropsForm, OKWithoutChangesHandsBackOnlyUnchangedValues) {
  TRV_TableCellPropsForm form;
  form.ResetTableDialog();
  form.SetTableProps(SampleTable());
  // This has to come last. Filling the fields is not a change by the user, and only changes made
  // after this point are handed back.
  form.ClearChanged();
  EXPECT_EQ(form.TableClass()->text(), "orders");
  EXPECT_EQ(form.Width().Value(), -75);
  EXPECT_TRUE(form.Width().Percent->isChecked());
  TQXRV_TableCellProps out;
  form.GetTableProps(out);
  // Starts from the defaults, which stand for unchanged. The fields set below are the ones that
  // come back even when nobody touched them, such as the sizes, the counts and the class.
  TQXRV_TableCellProps want;
  want.CellWidth = 120;
  want.CellHeight = -1;
  want.RepeatText = "$repeat(items)";
  want.TableWidth = -75;
  want.RowCount = 3;
  want.ColCount = 4;
  want.TableClass = "orders";
  EXPECT_EQ(out, want);

  // One change comes back, the rest stays unchanged.
  form.CellPadding()->setValue(7);
  form.TableStyleBoxes()[1]->SetSelected(true);
  form.GetTableProps(out);
  EXPECT_EQ(out.CellPadding, 7);
  EXPECT_EQ(out.TableBorderStyle, bscRaised);
  // The field shows 0, but as it was not edited the result is -1.
  EXPECT_EQ(out.CellSpacing, -1);
  EXPECT_EQ(out.TableColor, -1);
  EXPECT_TRUE(form.Changed(TRV_TableCellPropsForm::chCellPadding));
  // Resetting drops the change marks too, so one selection's edits cannot leak into the next.
  form.ResetTableDialog();
  EXPECT_FALSE(form.Changed(TRV_TableCellPropsForm::chCellPadding));
}

TEST_F(TableCellPropsForm, PreviewRowsAndColumnsAreLimited) {
  TRV_TableCellPropsForm form;
  form.show();
  form.TogglePreview();
  // The preview is kept between 1 and 10 both ways: 25 columns show as 10, and 0 or -4 rows show
  // as one.
  const struct {
    int rows, cols, wantRows, wantCols;
  } cases[] = {{0, 3, 1, 3}, {2, 25, 2, 10}, {-4, 0, 1, 1}, {10, 10, 10, 10}};
  for (const auto& c : cases) {
    TQXRV_TableCellProps p = SampleTable();
    p.RowCount = c.rows;
    p.ColCount = c.cols;
    // The usual order for seeding: reset, then set. The pane is already open, so the preview must
    // follow without being toggled.
    form.ResetTableDialog();
    form.SetTableProps(p);
    EXPECT_EQ(form.PreviewRows(), c.wantRows);
    EXPECT_EQ(form.PreviewCols(), c.wantCols);
    QTextTable* shown = PreviewTableOf(form.Preview());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rows(), c.wantRows);
    EXPECT_EQ(shown->columns(), c.wantCols);
  }
  // The tabs switch the pages; a tab without a page is refused.
  form.Tabs()->SetSelected(1);
  EXPECT_EQ(form.Pages()->currentIndex(), 1);
  Snapshot(form, "table-properties-cells.png");
  form.Tabs()->SetSelected(0);
  EXPECT_EQ(form.Pages()->currentIndex(), 0);
  form.close();
}

TEST_F(TableCellPropsForm, PreviewPaneWidths) {
  TRV_TableCellPropsForm form;
  form.show();
  const int edge = form.SeparatorLeft();
  // This form is 2 pixels narrower than its separator when closed, unlike the new table dialog,
  // which ends exactly at it.
  EXPECT_EQ(form.width(), edge - 2);
  EXPECT_FALSE(form.PreviewOpen());
  const QRect screen = form.screen()->availableGeometry();
  // The form touches the right edge of the screen, so opening the pane has to move it left.
  form.move(screen.right() - form.width(), 40);
  form.TogglePreview();
  EXPECT_EQ(form.width(), edge + 308);
  EXPECT_EQ(form.PreviewPanel()->width(), 288);
  EXPECT_LE(form.frameGeometry().right(), screen.right());
  form.TogglePreview();
  EXPECT_EQ(form.width(), edge - 2);
  form.close();
}

TEST_F(NewCellPropsForm, SeedingAndActions) {
  TRV_NewCellPropsForm form;
  form.show();
  // Reset, set and clear, in this order, as a caller opens the dialog. Without the last step the
  // values just filled in could count as edits.
  auto seed = [&form](const TQXRV_TableCellProps& p) {
    form.ResetCellDialog();
    form.SetCellProps(p);
    form.ClearChanged();
  };
  // Reads the result into a new record each time, in the order left, top, right, bottom, which is
  // also the numbering of the buttons.
  auto borders = [&form] {
    TQXRV_TableCellProps out;
    form.GetCellProps(out);
    return std::vector<int>{out.LeftBorder, out.TopBorder, out.RightBorder, out.BottomBorder};
  };

  // All four mixed: four flat buttons, and OK hands them back mixed.
  TQXRV_TableCellProps p;
  // The borders are left at their defaults, which the dialog takes as mixed.
  p.RowCount = p.ColCount = 2;
  seed(p);
  for (int side = 0; side < 4; ++side) {
    // Checked or not gives only two looks, so the mixed state is shown by a flat button, through
    // autoRaise.
    EXPECT_EQ(form.BorderButton(side)->State(), -1);
    EXPECT_TRUE(form.BorderButton(side)->autoRaise());
    EXPECT_FALSE(form.BorderButton(side)->isChecked());
  }
  EXPECT_EQ(borders(), std::vector<int>({-1, -1, -1, -1}));

  // One click on the left button: pressed, shown; the others stay mixed.
  QTest::mouseClick(form.BorderButton(0), Qt::LeftButton);
  EXPECT_EQ(form.BorderButton(0)->State(), 1);
  EXPECT_TRUE(form.BorderButton(0)->isChecked());
  EXPECT_EQ(borders(), std::vector<int>({1, -1, -1, -1}));
  QTest::mouseClick(form.BorderButton(0), Qt::LeftButton);
  // The second click goes to 0 and not back to mixed. Once a side has been clicked, its mixed
  // state returns only by seeding the form again.
  EXPECT_EQ(borders(), std::vector<int>({0, -1, -1, -1}));

  // Values above 1 are mixed too; 0 is up.
  p.LeftBorder = 1;
  p.TopBorder = 0;
  p.RightBorder = 5;
  seed(p);
  EXPECT_TRUE(form.BorderButton(0)->isChecked());
  EXPECT_FALSE(form.BorderButton(1)->isChecked());
  // Up and mixed are both unchecked; the raised frame is what tells 0 from -1.
  EXPECT_FALSE(form.BorderButton(1)->autoRaise());
  EXPECT_TRUE(form.BorderButton(2)->autoRaise());
  // The buttons show 1, 0 and mixed, yet all four come back as -1, because showing a value is not
  // changing it.
  EXPECT_EQ(borders(), std::vector<int>({-1, -1, -1, -1}));

  // A height of 30 percent.
  p.CellHeight = -30;
  p.CellWidth = 250;
  seed(p);
  // The sign picks the unit and the rest is the number: -30 ticks the box, selects percent and
  // shows 30, while a width of 250 selects pixels.
  EXPECT_TRUE(form.Height().Box->isChecked());
  EXPECT_TRUE(form.Height().Percent->isChecked());
  EXPECT_EQ(form.Height().Spin->value(), 30);
  EXPECT_TRUE(form.Height().Spin->isEnabled());
  EXPECT_TRUE(form.Width().Pixels->isChecked());
  EXPECT_EQ(form.Width().Spin->value(), 250);
  TQXRV_TableCellProps out;
  form.GetCellProps(out);
  EXPECT_EQ(out.CellHeight, -1);
  EXPECT_EQ(out.CellWidth, -1);
  // Switching the width off is an edit with a value of its own: it returns 0 for no width, where
  // -1 would mean unchanged.
  form.Width().Box->setChecked(false);
  form.GetCellProps(out);
  EXPECT_EQ(out.CellWidth, 0);
  form.close();
}

TEST_F(NewCellPropsForm, PreviewShowsTheTablesCellColourForAMixedOne) {
  TRV_NewCellPropsForm form;
  form.show();
  TQXRV_TableCellProps p = SampleTable();
  p.CellBorderColor = 0x0000FF;  // red
  // The cells' own border colour is mixed, so the preview has to borrow the table's cell border
  // colour, which is red.
  p.CellOwnBorderColor = -1;
  p.CellBorderWidth = 2;
  // A mixed side, a shown one and a hidden one together, to see how the preview treats each.
  p.LeftBorder = -1;
  p.TopBorder = 1;
  p.RightBorder = -1;
  p.BottomBorder = 0;
  form.ResetCellDialog();
  form.SetCellProps(p);
  form.ClearChanged();
  form.TogglePreview();
  EXPECT_EQ(form.width(), form.SeparatorLeft() + 400);
  EXPECT_EQ(form.PreviewPanel()->width(), 378);
  QApplication::processEvents();
  QTextTable* shown = PreviewTableOf(form.Preview());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->rows(), 3);
  EXPECT_EQ(shown->columns(), 4);
  const QTextTableCellFormat cf = shown->cellAt(0, 0).format().toTableCellFormat();
  // The borrowed red, with red in the lowest byte of the TColor.
  EXPECT_EQ(cf.leftBorderBrush().color(), QColor(255, 0, 0));
  EXPECT_EQ(cf.bottomBorder(), 0);  // hidden
  EXPECT_EQ(cf.leftBorder(), 2);    // mixed shows
  TQXRV_TableCellProps out;
  form.GetCellProps(out);
  // The colour borrowed for the preview must not slip into the result: the cells' own colour is
  // still reported as mixed.
  EXPECT_EQ(out.CellOwnBorderColor, -1);
  EXPECT_EQ(out.CellColor, -1);
  EXPECT_EQ(out.CellVAlign, vacNone);
  EXPECT_EQ(out.TableBorderWidth, -1);
  EXPECT_EQ(out.CellBorderStyle, bscNone);
  // The table's width and row count pass through unchanged, although this dialog is about cells.
  EXPECT_EQ(out.TableWidth, -75);
  EXPECT_EQ(out.RowCount, 3);
  Snapshot(form, "cell-properties.png");
  form.close();
}

TEST_F(TableSplitForm, CountAndDirection) {
  auto* form = new TRV_TableSplitForm();
  form->show();
  // Each pair is what is typed and what the form then holds: 1 is raised to 2, 500 is cut to 100,
  // and 7 is kept.
  for (const auto& [typed, held] : {std::pair{"1", 2}, std::pair{"500", 100}, std::pair{"7", 7}}) {
    form->Count()->setFocus();
    form->Count()->selectAll();
    QTest::keyClicks(form->Count(), typed);
    // The text stays as typed even when it is out of range. The limits are applied only when the
    // text is interpreted.
    EXPECT_EQ(form->Count()->text(), QString::fromLatin1(typed));
    form->Count()->interpretText();  // as leaving the field does
    EXPECT_EQ(form->GetSplitCount(), held) << typed;
  }
  EXPECT_TRUE(form->IsHorizontal());
  EXPECT_EQ(form->Picture()->ImageIndex(), 0);
  // The setter must carry the radio button and the picture along with it.
  form->SetHorizontal(false);
  EXPECT_FALSE(form->IsHorizontal());
  EXPECT_TRUE(form->Vertically()->isChecked());
  EXPECT_EQ(form->Picture()->ImageIndex(), 1);
  // Disabling the vertical split does not change the direction by itself, so the test sets it to
  // horizontal afterwards.
  form->EnableVertical(false);
  EXPECT_FALSE(form->Vertically()->isEnabled());
  form->SetHorizontal(true);
  EXPECT_FALSE(form->Vertically()->isChecked());
  EXPECT_EQ(form->Picture()->ImageIndex(), 0);
  // The picture stays disabled along with the vertical choice, even after the direction is set
  // back to horizontal.
  EXPECT_FALSE(form->Picture()->isEnabled());
  form->close();
  delete form;  // the caller frees it after every use
}

}  // namespace
}  // namespace qx
