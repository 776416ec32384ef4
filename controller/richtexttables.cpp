#include "controller/richtexttables.h"

#include <QTextEdit>
#include <QTextTable>
#include <array>

#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "foundation/richdoc/richedit.h"
#include "foundation/richdoc/richedittables.h"

namespace qx {

namespace {

// The element's editor (the one whose undo history takes the change).
QTextEdit* EditorOf(QWidget* w) {
  return w ? qobject_cast<QTextEdit*>(GetOuterRichTextEditor(w)) : nullptr;
}

// The cells a command acts on: the one being edited, else the selected ones in row order.
std::vector<TRichCellPos> TargetCells(const QTextCursor& c, bool& edited) {
  TRichCellPos cell;
  edited = RichEditedCell(c, cell);
  if (edited) return {cell};
  return RichSelectedCells(c);
}

// The cell fields of the record, in the order they are compared.
enum CellField {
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

std::array<int, kCellFields> CellValues(const TRichTableCell& c) {
  return {c.Color,      c.BorderColor,  c.BorderLightColor, CellVAlignToDlgCode(c.VAlign),
          c.BestWidth,  c.BestHeight,   c.VisibleLeft,      c.VisibleRight,
          c.VisibleTop, c.VisibleBottom};
}

void PutCellValues(TQXRV_TableCellProps& p, const std::array<int, kCellFields>& v,
                   const std::array<bool, kCellFields>& mixed) {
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
    if (flag == 0 || flag == 1) visible = flag == 1;
  };
  side(p.LeftBorder, c.VisibleLeft);
  side(p.RightBorder, c.VisibleRight);
  side(p.TopBorder, c.VisibleTop);
  side(p.BottomBorder, c.VisibleBottom);
}

void ApplyTable(TRichTableItem& t, const TQXRV_TableCellProps& p) {
  if (p.TableColor != -1) t.Color = p.TableColor;
  if (p.TableBorderColor != -1) t.BorderColor = p.TableBorderColor;
  if (p.TableBorderLightColor != -1) t.BorderLightColor = p.TableBorderLightColor;
  if (p.TableBorderWidth >= 0) t.BorderWidth = p.TableBorderWidth;
  if (p.TableBorderStyle != bscNone) t.BorderStyle = DlgBorderStyleToTableBorderStyle(p.TableBorderStyle);
  if (p.CellBorderColor != -1) t.CellBorderColor = p.CellBorderColor;
  if (p.CellBorderLightColor != -1) t.CellBorderLightColor = p.CellBorderLightColor;
  if (p.CellPadding >= 0) t.CellPadding = p.CellPadding;
  if (p.CellSpacing >= 0) t.BorderHSpacing = t.BorderVSpacing = t.CellHSpacing = t.CellVSpacing = p.CellSpacing;
  if (p.CellBorderWidth >= 0) t.CellBorderWidth = p.CellBorderWidth;
  if (p.CellBorderStyle != bscNone) t.CellBorderStyle = DlgBorderStyleToTableBorderStyle(p.CellBorderStyle);
  t.BestWidth = p.TableWidth;
  t.RepeatText = p.RepeatText;
  t.TableClass = p.TableClass;
}

// The editor shows the change at once.
void Reformat(QTextEdit* e) {
  e->document()->markContentsDirty(0, e->document()->characterCount());
  e->viewport()->update();
}

}  // namespace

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
  props.CellColor = props.CellOwnBorderColor = props.CellOwnBorderLightColor = clNone;
  if (!withCells) return;

  bool edited = false;
  const std::vector<TRichCellPos> cells = TargetCells(c, edited);
  if (cells.empty()) return;
  const auto first = CellValues(RichCellSettings(*table, cells.front()));
  std::array<bool, kCellFields> mixed{};
  int mixedCount = 0;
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
    TRichEditBlock group(c, kUndoModifyTableAndCells);
    if (applyTable) {
      TRichTableItem t = RichTableSettings(*table);
      ApplyTable(t, props);
      RichSetTableSettings(*table, t);
    }
    if (applyCells) {
      bool edited = false;
      for (const TRichCellPos& at : TargetCells(c, edited)) {
        TRichTableCell cell = RichCellSettings(*table, at);
        ApplyCell(cell, props);
        RichSetCellSettings(*table, at, cell);
      }
    }
  }
  Reformat(e);
}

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
  if (t.RepeatText == text) return;
  TRichEditBlock group(c, kUndoTableRepeat);
  t.RepeatText = text;
  RichSetTableSettings(*table, t);
}

bool TProjectHandler::IsTableCellSelection(QWidget* control) {
  QTextEdit* e = EditorOf(control);
  if (!e) return false;
  int r0, c0, nr, nc;
  return RichSelectedCellRange(e->textCursor(), r0, c0, nr, nc) && nr >= 1 && nc >= 1;
}

}  // namespace qx
