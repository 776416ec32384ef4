/*
 * Carries out the table commands of a rich-text element, from settings and structure to inserting
 * tables and list-item tables. TableCommand dispatches: property, repeat, alignment and Tab
 * commands go to methods that open their own undo step, while the structure commands share one
 * step at its end. Settings travel in a record: ReadTableCellProps fills it, marking fields in
 * which the cells differ as unchanged, a dialog edits it, and ApplyTableCellProps writes back what
 * it decides. Dialogs run through RunTableDialog, and a cancelled one leaves the document as it
 * was.
 */
#include "controller/richtexttables.h"

#include <QApplication>
#include <QDialog>
#include <QSpinBox>
#include <QTextEdit>
#include <QTextTable>
#include <array>
#include <memory>

#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "designer/dialogs/listdialogs.h"
#include "designer/repeatdialog.h"
#include "designer/tabledialogs.h"
#include "elements/richtext.h"
#include "foundation/resourceguard.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"
#include "foundation/richdoc/richedittables.h"
#include "foundation/richdoc/richnumbers.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// The element's editor (the one whose undo history takes the change).
QTextEdit* EditorOf(QWidget* w) {
  return w ? qobject_cast<QTextEdit*>(GetOuterRichTextEditor(w)) : nullptr;
}

// The cells a command acts on: the one being edited, else the selected ones in row order.
std::vector<TRichCellPos> TargetCells(const QTextCursor& c, bool& edited) {
  // The edited cell wins over a selection. The list may be empty, which ReadTableCellProps tests
  // before it takes the first cell.
  TRichCellPos cell;
  edited = RichEditedCell(c, cell);
  if (edited) return {cell};
  return RichSelectedCells(c);
}

// The cell fields of the record, in the order they are compared.
enum CellField {
  // The enumerators index the arrays of CellValues and the mixed flags. A new field needs the same
  // position here and in CellValues, a line in PutCellValues and a higher kCellFields.
  cfColor,
  cfBorderColor,
  cfBorderLightColor,
  cfVAlign,
  cfWidth,
  cfHeight,
  cfLeft,
  cfRight,
  cfTop,
  cfBottom
};
constexpr int kCellFields = 10;

// The alignment becomes the dialog's code and the four sides become 0 or 1, so a plain integer
// comparison serves for all ten fields.
std::array<int, kCellFields> CellValues(const TRichTableCell& c) {
  return {c.Color,      c.BorderColor,  c.BorderLightColor, CellVAlignToDlgCode(c.VAlign),
          c.BestWidth,  c.BestHeight,   c.VisibleLeft,      c.VisibleRight,
          c.VisibleTop, c.VisibleBottom};
}

void PutCellValues(TQXRV_TableCellProps& p, const std::array<int, kCellFields>& v,
                   const std::array<bool, kCellFields>& mixed) {
  // A mixed field gets the value that ApplyCell leaves alone, vacNone for the alignment and -1 for
  // the others. Cells 50 and 80 wide give CellWidth -1, and applying that record keeps both
  // widths.
  auto pick = [&](int field, int unchanged) { return mixed[field] ? unchanged : v[field]; };
  p.CellColor = pick(cfColor, -1);
  p.CellOwnBorderColor = pick(cfBorderColor, -1);
  p.CellOwnBorderLightColor = pick(cfBorderLightColor, -1);
  p.CellVAlign = pick(cfVAlign, vacNone);
  p.CellWidth = pick(cfWidth, -1);
  p.CellHeight = pick(cfHeight, -1);
  p.LeftBorder = pick(cfLeft, -1);
  p.RightBorder = pick(cfRight, -1);
  p.TopBorder = pick(cfTop, -1);
  p.BottomBorder = pick(cfBottom, -1);
}

void ApplyCell(TRichTableCell& c, const TQXRV_TableCellProps& p) {
  if (p.CellWidth != -1) c.BestWidth = p.CellWidth;
  if (p.CellHeight != -1) c.BestHeight = p.CellHeight;
  if (p.CellVAlign != vacNone) c.VAlign = DlgVAlignToCellVAlign(p.CellVAlign);
  if (p.CellColor != -1) c.Color = p.CellColor;
  if (p.CellOwnBorderColor != -1) c.BorderColor = p.CellOwnBorderColor;
  if (p.CellOwnBorderLightColor != -1) c.BorderLightColor = p.CellOwnBorderLightColor;
  // Only the sides the record decides change; mixed ones keep their own.
  auto side = [](int flag, bool& visible) {
    // The -1 of a mixed side must match neither value; taking any nonzero flag as visible would
    // switch such sides on.
    if (flag == 0 || flag == 1) visible = flag == 1;
  };
  side(p.LeftBorder, c.VisibleLeft);
  side(p.RightBorder, c.VisibleRight);
  side(p.TopBorder, c.VisibleTop);
  side(p.BottomBorder, c.VisibleBottom);
}

// Colours use -1 and styles bscNone for unchanged, the other numbers tested here any negative
// value. The last three fields have no such mark and are written each time, so the record has to
// start from ReadTableCellProps, or defaults would replace the table's own width, repeat text and
// class.
void ApplyTable(TRichTableItem& t, const TQXRV_TableCellProps& p) {
  if (p.TableColor != -1) t.Color = p.TableColor;
  if (p.TableBorderColor != -1) t.BorderColor = p.TableBorderColor;
  if (p.TableBorderLightColor != -1) t.BorderLightColor = p.TableBorderLightColor;
  if (p.TableBorderWidth >= 0) t.BorderWidth = p.TableBorderWidth;
  if (p.TableBorderStyle != bscNone) t.BorderStyle = DlgBorderStyleToTableBorderStyle(p.TableBorderStyle);
  if (p.CellBorderColor != -1) t.CellBorderColor = p.CellBorderColor;
  if (p.CellBorderLightColor != -1) t.CellBorderLightColor = p.CellBorderLightColor;
  if (p.CellPadding >= 0) t.CellPadding = p.CellPadding;
  // The record has a single spacing, read from BorderHSpacing; here it is spread over border and
  // cell spacing in both directions.
  if (p.CellSpacing >= 0) t.BorderHSpacing = t.BorderVSpacing = t.CellHSpacing = t.CellVSpacing = p.CellSpacing;
  if (p.CellBorderWidth >= 0) t.CellBorderWidth = p.CellBorderWidth;
  if (p.CellBorderStyle != bscNone) t.CellBorderStyle = DlgBorderStyleToTableBorderStyle(p.CellBorderStyle);
  t.BestWidth = p.TableWidth;
  t.RepeatText = p.RepeatText;
  t.TableClass = p.TableClass;
}

// The editor shows the change at once.
void Reformat(QTextEdit* e) {
  // Marks the whole document and not just the table, as a table that grows or shrinks also moves
  // the text after it.
  e->document()->markContentsDirty(0, e->document()->characterCount());
  e->viewport()->update();
}

}  // namespace

// The record is reset first, so without an editor or a table at the caret the caller gets defaults
// and no remains of earlier use.
void TProjectHandler::ReadTableCellProps(QWidget* editor, bool withCells, TQXRV_TableCellProps& props) {
  props = TQXRV_TableCellProps{};
  QTextEdit* e = EditorOf(editor);
  if (!e) return;
  const QTextCursor c = e->textCursor();
  QTextTable* table = RichCaretTable(c);
  if (!table) return;
  const TRichTableItem t = RichTableSettings(*table);
  props.TableColor = t.Color;
  props.TableBorderColor = t.BorderColor;
  props.TableBorderLightColor = t.BorderLightColor;
  props.TableBorderWidth = t.BorderWidth;
  props.TableBorderStyle = TableBorderStyleToDlgCode(t.BorderStyle);
  props.CellBorderColor = t.CellBorderColor;
  props.CellBorderLightColor = t.CellBorderLightColor;
  props.CellPadding = t.CellPadding;
  props.CellSpacing = t.BorderHSpacing;
  props.CellBorderWidth = t.CellBorderWidth;
  props.CellBorderStyle = TableBorderStyleToDlgCode(t.CellBorderStyle);
  props.RowCount = table->rows();
  props.ColCount = table->columns();
  props.TableWidth = t.BestWidth;
  props.RepeatText = t.RepeatText;
  props.TableClass = t.TableClass;
  // These stand until PutCellValues overwrites them, which happens when cells were asked for and
  // found.
  props.CellColor = props.CellOwnBorderColor = props.CellOwnBorderLightColor = clNone;
  if (!withCells) return;

  bool edited = false;
  const std::vector<TRichCellPos> cells = TargetCells(c, edited);
  if (cells.empty()) return;
  const auto first = CellValues(RichCellSettings(*table, cells.front()));
  std::array<bool, kCellFields> mixed{};
  int mixedCount = 0;
  // Each further cell is compared with the first. A field already mixed is passed over, so
  // mixedCount counts fields and not differences, and the loop can stop once all ten are mixed.
  // Widths of 50, 50 and 80 set the cfWidth flag at the third cell.
  for (size_t i = 1; i < cells.size() && mixedCount < kCellFields; ++i) {
    const auto other = CellValues(RichCellSettings(*table, cells[i]));
    for (int f = 0; f < kCellFields; ++f)
      if (!mixed[f] && other[f] != first[f]) {
        mixed[f] = true;
        ++mixedCount;
      }
  }
  PutCellValues(props, first, mixed);
}

void TProjectHandler::ApplyTableCellProps(QWidget* editor, TQXRV_TableCellProps props, bool applyTable,
                                          bool applyCells) {
  QTextEdit* e = EditorOf(editor);
  if (!e || e->isReadOnly()) return;
  QTextCursor c = e->textCursor();
  QTextTable* table = RichCaretTable(c);
  if (!table) return;
  {
    // Table and cell changes fall into this one undo step. The surrounding braces close it before
    // Reformat runs.
    TRichEditBlock group(c, kUndoModifyTableAndCells);
    if (applyTable) {
      TRichTableItem t = RichTableSettings(*table);
      ApplyTable(t, props);
      RichSetTableSettings(*table, t);
    }
    if (applyCells) {
      bool edited = false;
      for (const TRichCellPos& at : TargetCells(c, edited)) {
        // Starting from the cell's present settings keeps whatever the record leaves undecided; a
        // fresh TRichTableCell would lose it.
        TRichTableCell cell = RichCellSettings(*table, at);
        ApplyCell(cell, props);
        RichSetCellSettings(*table, at, cell);
      }
    }
  }
  Reformat(e);
}

// Code is the dialog's alignment code, as in the record's CellVAlign, and is converted before it
// is stored.
void TProjectHandler::SetSelectedCellsVAlign(QWidget* editor, int code) {
  QTextEdit* e = EditorOf(editor);
  if (!e || e->isReadOnly()) return;
  QTextCursor c = e->textCursor();
  QTextTable* table = RichCaretTable(c);
  if (!table) return;
  {
    TRichEditBlock group(c, kUndoModifyCellVAlign);
    bool edited = false;
    for (const TRichCellPos& at : TargetCells(c, edited)) {
      TRichTableCell cell = RichCellSettings(*table, at);
      cell.VAlign = DlgVAlignToCellVAlign(code);
      RichSetCellSettings(*table, at, cell);
    }
  }
  Reformat(e);
}

// An empty answer stands both for no table at the caret and for a table without a repeat text.
std::string TProjectHandler::GetTableRepeatText(QWidget* editor) {
  QTextEdit* e = EditorOf(editor);
  QTextTable* table = e ? RichCaretTable(e->textCursor()) : nullptr;
  return table ? RichTableSettings(*table).RepeatText : std::string();
}

void TProjectHandler::SetTableRepeatText(QWidget* editor, const std::string& text) {
  QTextEdit* e = EditorOf(editor);
  if (!e || e->isReadOnly()) return;
  QTextCursor c = e->textCursor();
  QTextTable* table = RichCaretTable(c);
  if (!table) return;
  TRichTableItem t = RichTableSettings(*table);
  // Returns before the undo step opens, so confirming the dialog with the same text adds nothing
  // to the undo history.
  if (t.RepeatText == text) return;
  TRichEditBlock group(c, kUndoTableRepeat);
  t.RepeatText = text;
  RichSetTableSettings(*table, t);
}

bool TProjectHandler::IsTableCellSelection(QWidget* control) {
  QTextEdit* e = EditorOf(control);
  if (!e) return false;
  // These start without values and are read after RichSelectedCellRange has answered true, so the
  // order of the && terms matters.
  int r0, c0, nr, nc;
  return RichSelectedCellRange(e->textCursor(), r0, c0, nr, nc) && nr >= 1 && nc >= 1;
}

// --- the table commands ------------------------------------------------------------------------

std::function<bool(QWidget& dialog)>& TableDialogRunner() {
  // Starts empty, unlike ListDialogRunner; RunTableDialog then runs the dialog itself.
  static std::function<bool(QWidget&)> runner;
  return runner;
}

namespace {

// An installed runner decides alone. Without one the widget has to be a QDialog, and any other
// widget counts as cancelled.
bool RunTableDialog(QWidget& dialog) {
  if (TableDialogRunner()) return TableDialogRunner()(dialog);
  auto* d = qobject_cast<QDialog*>(&dialog);
  return d && d->exec() == QDialog::Accepted;
}

// EditorOf takes any QTextEdit; the commands below need this class for its edit cursor, document
// data and image hooks.
TECustomRichViewEdit* RichOf(QWidget* w) {
  return w ? qobject_cast<TECustomRichViewEdit*>(GetOuterRichTextEditor(w)) : nullptr;
}

// Frees a dialog after its command, also when the command raises.
template <class T>
struct DialogRelease {
  // Refers to the caller's own pointer variable, so that variable must be declared before the
  // DialogRelease and outlive it.
  T*& form;
  ~DialogRelease() { FreeAndNilOnWin9x(form); }
};

constexpr int kResourceLimit = 10;

// The callers take a negative answer as a missing style: InsertBulletRow then copies no bullet,
// and InsertListItemTable falls back to style 0.
int ParaStyleNamed(const TECustomRichViewEdit& e, const char* name) {
  return FindParaStyleByName(e.Data().Style.ParaStyles, name);
}

// The command's cursor is the editor's; the editor shows where it ends.
struct TCursorBack {
  TECustomRichViewEdit* e;
  QTextCursor& c;
  // Runs on each way out of the scope, also when nothing changed. The cursor is held by reference,
  // so the position it has at that moment is the one the editor gets.
  ~TCursorBack() {
    e->SetEditCursor(c);
    Reformat(e);
  }
};

// "Insert row below" of a list-item table: the new row repeats the selected
// row's bullet; a numbered list gets its first cell empty.
bool InsertBulletRow(TECustomRichViewEdit& e, QTextCursor& c) {
  QTextTable* table = RichCaretTable(c);
  int r0, c0, nr, nc;
  if (!table || !RichTargetRange(c, r0, c0, nr, nc)) return false;
  // The range is taken before the insertion. The new row goes below, so the last selected row
  // keeps its index: with r0 = 2 and nr = 2 the bullet is copied from row 3.
  const int row = RichTableInsertRow(c, true);
  if (row < 0) return false;
  QTextCharFormat bullet;
  QTextBlockFormat paragraph;
  const int bulletPara = ParaStyleNamed(e, "BulletParagraph");
  if (bulletPara >= 0 && RichCellBullet(*table, r0 + nr - 1, 0, bulletPara, bullet, paragraph))
    RichSetCellBullet(*table, row, 0, bullet, paragraph);
  // Column 0 holds the bullet, so the caret goes to the text cell beside it if there is one.
  RichCaretToCell(c, *table, row, table->columns() > 1 ? 1 : 0);
  return true;
}

bool SplitCells(QTextCursor& c, int code) {
  TRV_TableSplitForm* form = new TRV_TableSplitForm(QApplication::activeWindow());
  // This form is made anew for each split and deleted here on both ways out, so it needs no
  // DialogRelease and no reset.
  std::unique_ptr<TRV_TableSplitForm> owner(form);
  form->Count()->setValue(2);
  // "Split cell..." lets the user choose; the two fixed commands disable the choice.
  form->SetHorizontal(code != tcSplitVertically);
  form->EnableHorizontal(code == tcSplit);
  form->EnableVertical(code == tcSplit);
  if (!RunTableDialog(*form)) return false;
  RichSplitCells(c, form->GetSplitCount(), form->IsHorizontal());
  return true;
}

}  // namespace

// A table carries no mark of its own as a list: the paragraph style at the start of its first cell
// decides, which is the one InsertListItemTable sets. Giving that paragraph another style
// therefore changes which commands TableCommand allows.
bool TProjectHandler::IsListItemTable(QWidget* editor) {
  TECustomRichViewEdit* e = RichOf(editor);
  if (!e) return false;
  QTextTable* table = RichCaretTable(e->EditCursor());
  if (!table || table->rows() == 0 || table->columns() == 0) return false;
  const QTextTableCell first = table->cellAt(0, 0);
  const QTextBlock block = e->document()->findBlock(first.firstPosition());
  const int para = RichParaStyleNoOf(block.blockFormat());
  // Tested before the loop because a list-item style missing from the sheet may also give a
  // negative number, and the two would compare equal.
  if (para < 0) return false;
  for (const char* name : kListItemParagraphs)
    if (ParaStyleNamed(*e, name) == para) return true;
  return false;
}

// A false answer does not mean that nothing happened: a command passed to the host and a Tab that
// moved to the next cell also give false.
bool TProjectHandler::TableCommand(QWidget* editor, int code) {
  // A host that takes the commands itself (the tests of the key handling) gets them.
  if (RichTextHost().TableCommand) {
    RichTextHost().TableCommand(editor, code);
    return false;
  }
  TECustomRichViewEdit* e = RichOf(editor);
  if (!e || !e->AcceptsChanges()) return false;
  QTextCursor c = e->EditCursor();
  if (!RichCaretTable(c)) return false;
  const bool listTable = IsListItemTable(e);
  // The replacement comes before the two tests below, so they see the bullet code. It also lets
  // the Tab case ask for tcInsertRowBelow in both kinds of table.
  if (listTable && code == tcInsertRowBelow) code = tcInsertBulletItem;
  // Rests on the order of the codes: a new one placed between these two is refused in list-item
  // tables as well.
  if (listTable && code >= tcAddRow && code <= tcUnmergeRowsAndColumns) return false;
  if (!listTable && (code == tcInsertBulletItem || code == tcDeleteBulletItem)) return false;

  switch (code) {
    case tcTableProperties:
    case tcCellProperties: {
      if (!CheckSystemResources(kResourceLimit)) return false;
      const bool table = code == tcTableProperties;
      TQXRV_TableCellProps props;
      // Cells are read for the cell dialog alone, and the apply calls below pass matching flags,
      // so neither dialog writes the other's half.
      ReadTableCellProps(e, !table, props);
      if (table) {
        TRV_TableCellPropsForm* form = RV_TableCellPropsForm();
        DialogRelease<TRV_TableCellPropsForm> release{form};
        // Clears what an earlier use may have left in the form. After a cancel it is not cleared
        // again, so this call is needed before each filling.
        form->ResetTableDialog();
        form->SetTableProps(props);
        if (!RunTableDialog(*form)) return false;
        form->GetTableProps(props);
        ApplyTableCellProps(e, props, true, false);
        form->ResetTableDialog();
      } else {
        TRV_NewCellPropsForm* form = RV_NewCellPropsForm();
        DialogRelease<TRV_NewCellPropsForm> release{form};
        form->ResetCellDialog();
        form->SetCellProps(props);
        if (!RunTableDialog(*form)) return false;
        form->GetCellProps(props);
        ApplyTableCellProps(e, props, false, true);
        form->ResetCellDialog();
      }
      return true;
    }
    case tcTableRepeat: {
      if (!CheckSystemResources(kResourceLimit)) return false;
      TRepeatForm* form = RepeatForm();
      DialogRelease<TRepeatForm> release{form};
      form->ResetRepeatDialog();
      form->LoadRepeatInstruction(GetTableRepeatText(e));
      if (!RunTableDialog(*form)) {
        form->ResetRepeatDialog();
        return false;
      }
      SetTableRepeatText(e, form->BuildRepeatInstruction());
      form->ResetRepeatDialog();
      return true;
    }
    case tcVAlignTop:
    case tcVAlignMiddle:
    case tcVAlignBottom:
    // Maps by distance: tcVAlignTop gives dialog code 1 and the others count on from it, so the
    // order of these codes has to match the dialog's alignment codes.
    case tcVAlignDefault: SetSelectedCellsVAlign(e, code - tcVAlignTop + 1); return true;
    case tcTab: {
      try {
        TRichCellPos cell;
        if (!RichEditedCell(c, cell)) return false;
        QTextTable* table = RichCaretTable(c);
        if (!RichIsBottomRightCell(*table, cell)) {
          // Elsewhere Tab only moves on to the next cell.
          if (RichCaretToNextCell(c)) e->SetEditCursor(c);
          return false;
        }
        // The nested call makes its own undo step, works on its own cursor and gives that one to
        // the editor. From here on c is out of date, so the position is read from the editor
        // again.
        if (!TableCommand(e, tcInsertRowBelow)) return false;
        QApplication::processEvents();
        QTextCursor after = e->EditCursor();
        QTextTable* grown = RichCaretTable(after);
        if (!grown) return true;
        // In a list-item table of 3 rows and 2 columns, Tab in cell (2, 1) adds row 3 and puts the
        // caret into (3, 1), beside the bullet.
        RichCaretToCell(after, *grown, grown->rows() - 1, listTable && grown->columns() > 1 ? 1 : 0);
        e->SetEditCursor(after);
        return true;
      } catch (const std::exception& ex) {
        qWarning("Table Tab: %s", ex.what());
        return false;
      }
    }
    default: break;
  }

  // The structure commands: one undo step, and the editor shows the result also after an exception.
  bool changed = false;
  // Locals are destroyed in reverse order: group closes the undo step first, then back hands over
  // the cursor and reformats. With the two lines swapped, the editor would be refreshed inside the
  // open step.
  TCursorBack back{e, c};
  TRichEditBlock group(c, kUndoModifyTable);
  switch (code) {
    case tcAddRow:
      RichTableAddRow(c);
      changed = true;
      break;
    case tcAddColumn:
      RichTableAddColumn(c);
      changed = true;
      break;
    // The insert functions answer the index of the new row or column, and a negative number when
    // nothing was inserted.
    case tcInsertRowAbove: changed = RichTableInsertRow(c, false) >= 0; break;
    case tcInsertRowBelow: changed = RichTableInsertRow(c, true) >= 0; break;
    case tcInsertColumnLeft: changed = RichTableInsertColumn(c, false) >= 0; break;
    case tcInsertColumnRight: changed = RichTableInsertColumn(c, true) >= 0; break;
    case tcDeleteRows:
    case tcDeleteBulletItem:
      RichTableDeleteRows(c);
      changed = true;
      break;
    case tcDeleteColumns:
      RichTableDeleteColumns(c);
      changed = true;
      break;
    case tcMergeCells: changed = RichMergeCells(c); break;
    case tcSplit:
    case tcSplitVertically:
    case tcSplitHorizontally: changed = SplitCells(c, code); break;
    case tcUnmergeRows:
      RichUnmergeCells(c, true, false);
      changed = true;
      break;
    case tcUnmergeColumns:
      RichUnmergeCells(c, false, true);
      changed = true;
      break;
    case tcUnmergeRowsAndColumns:
      RichUnmergeCells(c, true, true);
      changed = true;
      break;
    case tcInsertBulletItem: changed = InsertBulletRow(*e, c); break;
    default: break;
  }
  return changed;
}

// Builds a borderless table of two columns apart from the document, with the bullets or numbers in
// column 0 and column 1 left for the text. The document is touched once the table is complete, so
// a cancelled dialog, a count of 0 or a list kind without a valid style changes nothing.
void TProjectHandler::InsertListItemTable(QWidget* editor) {
  if (!CheckSystemResources(kResourceLimit)) return;
  TECustomRichViewEdit* e = RichOf(editor);
  if (!e || !e->AcceptsChanges()) return;
  TRV_ListItemForm* form = RV_ListItemForm();
  DialogRelease<TRV_ListItemForm> release{form};
  if (!RunTableDialog(*form)) return;
  const int rows = form->GetItemCount();
  if (rows <= 0) return;
  auto t = std::make_unique<TRichTableItem>(rows, 2);
  t->BorderWidth = 0;
  t->BorderHSpacing = t->BorderVSpacing = 0;
  t->CellPadding = 0;
  t->CellVSpacing = 0;
  t->CellHSpacing = 2;
  t->CellBorderWidth = 0;
  const std::vector<QImage> bullets = BulletImagesNeeded();
  // Column 0 is as wide as the first bullet image, or 16 when there are none; numbered lists get
  // the same width.
  const int bulletWidth = bullets.empty() ? 16 : bullets.front().width();
  for (int r = 0; r < rows; ++r) t->Cell(r, 0)->BestWidth = bulletWidth;

  // Puts the item into column 0 of row R as its whole content and takes ownership of it. It
  // reaches the table through t, so it must not be called once t has moved into part.
  const auto fill = [&](int r, std::unique_ptr<TRichItem> item, int paraNo) {
    TRichDocument& d = t->Cell(r, 0)->Document;
    d.Clear();
    item->ParaNo = paraNo;
    item->Start = rsParagraph;
    d.Add(std::move(item));
  };
  bool filled = false;
  if (form->GetListKind() == 2) {
    const int style = form->GetNumberStyle();
    const int start = form->GetStartFrom();
    struct TNumbering {
      std::string (*Text)(int);
      const char* Para;
    };
    // Indexed by the number style minus 1, so the order has to match the dialog's choices. The
    // upper and lower forms of letters and Roman numbers share a paragraph style.
    static const TNumbering kNumberings[] = {
        {[](int n) { return std::to_string(n); }, "NumberBulletParagraph"},
        {IntToRoman, "RomanBulletParagraph"},
        {IntToAlpha, "AlphaBulletParagraph"},
        {[](int n) { return LowerCase(IntToAlpha(n)); }, "AlphaBulletParagraph"},
        {IntToRomanLower, "RomanBulletParagraph"},
    };
    // The range test guards the table lookup. A style outside it or a start below 1 leaves filled
    // false, and no table is inserted. With style 1 and a start of 3 the rows show 3, 4, 5.
    if (style >= 1 && style <= 5 && start > 0) {
      const TNumbering& n = kNumberings[style - 1];
      const int para = std::max(ParaStyleNamed(*e, n.Para), 0);
      for (int r = 0; r < rows; ++r) fill(r, std::make_unique<TRichTextItem>(n.Text(start + r), 0), para);
      filled = true;
    }
  } else if (form->GetListKind() == 1) {
    const int choice = form->GetBulletStyle();
    if (choice >= 1 && choice <= 3) {
      const int para = std::max(ParaStyleNamed(*e, "BulletParagraph"), 0);
      for (int r = 0; r < rows; ++r) {
        auto bullet = std::make_unique<TRichBulletItem>();
        bullet->ImageIndex = choice;
        bullet->Name = "bullet_" + std::to_string(choice);
        fill(r, std::move(bullet), para);
      }
      filled = true;
    }
  }
  if (!filled) return;
  TRichDocument part;
  part.Add(std::move(t));
  TRichQtImages images;
  images.Bullet = [e](int index) { return e->LoadBulletHook(index); };
  images.Picture = [e](const std::string& name) { return e->LoadImageHook(name); };
  QTextCursor c = e->EditCursor();
  {
    TRichEditBlock group(c, kUndoInsertBulletList);
    // Done inside the group, so a single undo takes the table away and brings the replaced text
    // back.
    if (c.hasSelection()) c.removeSelectedText();
    RichInsertDocument(c, e->Data(), part, images);
  }
  e->SetEditCursor(c);
  Reformat(e);
}

// The width for the new table is worked out in up to three ways: from the cell being edited, from
// a column's share of the table at the caret, or from the document as a whole. In w, 0 stands for
// not known yet.
void TProjectHandler::InsertTable(QWidget* control) {
  if (!CheckSystemResources(kResourceLimit)) return;
  TECustomRichViewEdit* e = RichOf(control);
  if (!e || !e->AcceptsChanges()) return;
  QTextCursor c = e->EditCursor();
  int w = 0;
  if (QTextTable* table = RichCaretTable(c)) {
    // A selection across several cells offers no single place for the table, so the command ends
    // before the dialog opens.
    if (c.hasComplexSelection()) return;
    TRichCellPos cell;
    if (RichEditedCell(c, cell)) {
      w = RichAvailableWidth(c, 0);
      if (w < 1) w = RichCellSettings(*table, cell).BestWidth;
    } else {
      const TRichTableItem t = RichTableSettings(*table);
      int width = t.BestWidth;
      if (width <= 0) width = static_cast<int>(table->format().width().rawValue());
      const int cols = std::max(table->columns(), 1);
      // Takes one column's share and subtracts the spacing and borders around a cell. A width of
      // 400 with 2 columns, spacing 2, padding 1 and cell border 1 gives (400 - 2 - 2) / 2 - (2 +
      // 2) = 194.
      w = (width - t.BorderHSpacing - 2 * t.CellPadding) / cols - (t.BorderHSpacing + 2 * t.CellBorderWidth);
    }
    // A narrow table can come out negative; as 0 it takes the measuring below.
    w = std::max(w, 0);
  }
  TRV_InsertNewTableForm* form = RV_InsertNewTableForm();
  DialogRelease<TRV_InsertNewTableForm> release{form};
  form->ResetDialog();
  if (!RunTableDialog(*form)) return;
  {
    TRichEditBlock group(c, kUndoInsertTable);
    if (w == 0) {
      // A new cursor stands at the start of the document, so the width is measured there, with the
      // viewport's width passed in, and not at the caret.
      QTextCursor outside(e->document());
      w = RichAvailableWidth(outside, e->viewport()->width());
    }
    std::unique_ptr<TRichTableItem> t = form->BuildTable(e->Data(), w);
    TRichDocument part;
    part.Add(std::move(t));
    if (c.hasSelection()) c.removeSelectedText();
    RichInsertDocument(c, e->Data(), part);
  }
  e->SetEditCursor(c);
  Reformat(e);
}

}  // namespace qx
