#pragma once
// The settings of the rich-text table at the caret and of its selected cells
// travel to the table dialogs and back in one TQXRV_TableCellProps record
// (designer/tablecellprops.h, with the code maps of the dialogs). The transfer
// itself is made of members of TProjectHandler (projecthandler.h):
// ReadTableCellProps, ApplyTableCellProps, SetSelectedCellsVAlign,
// GetTableRepeatText, SetTableRepeatText and IsTableCellSelection.

#include <functional>

#include "designer/tablecellprops.h"

class QWidget;

namespace qx {

// The names of the undo steps of the transfer.
inline constexpr const char* kUndoModifyTableAndCells = "Modify Table and Cells";
inline constexpr const char* kUndoModifyCellVAlign = "Modify Cell Vertical Alignment";
inline constexpr const char* kUndoTableRepeat = "Modify Table Repeat";
inline constexpr const char* kUndoModifyTable = "Modify table";
inline constexpr const char* kUndoInsertBulletList = "Insert bullet list";
inline constexpr const char* kUndoInsertTable = "Insert table";

// The table command codes (TProjectHandler::TableCommand).
enum TTableCommandCode : int {
  tcAddRow = 0,
  tcAddColumn = 1,
  tcInsertRowAbove = 2,
  tcInsertRowBelow = 3,
  tcInsertColumnLeft = 4,
  tcInsertColumnRight = 5,
  tcDeleteRows = 6,
  tcDeleteColumns = 7,
  tcMergeCells = 8,
  tcSplit = 9,
  tcSplitVertically = 10,
  tcSplitHorizontally = 11,
  tcUnmergeRows = 12,
  tcUnmergeColumns = 13,
  tcUnmergeRowsAndColumns = 14,
  tcInsertBulletItem = 15,
  tcDeleteBulletItem = 16,
  tcTableProperties = 17,
  tcCellProperties = 18,
  tcTab = 19,
  tcTableRepeat = 20,
  tcVAlignTop = 21,
  tcVAlignMiddle = 22,
  tcVAlignBottom = 23,
  tcVAlignDefault = 24,
};

// The four paragraph styles that make a table a list-item table.
inline constexpr const char* kListItemParagraphs[] = {"BulletParagraph", "NumberBulletParagraph",
                                                      "AlphaBulletParagraph", "RomanBulletParagraph"};

// Shows a table command's dialog (the split, table, cell, repeat, list-item and
// new-table dialogs) and answers whether it was accepted. Unset, each dialog runs
// modally; tests put one in that fills the dialog and answers.
std::function<bool(QWidget& dialog)>& TableDialogRunner();

}  // namespace qx
