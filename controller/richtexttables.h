#pragma once
// The settings of the rich-text table at the caret and of its selected cells
// travel to the table dialogs and back in one TQXRV_TableCellProps record
// (designer/tablecellprops.h, with the code maps of the dialogs). The transfer
// itself is made of members of TProjectHandler (projecthandler.h):
// ReadTableCellProps, ApplyTableCellProps, SetSelectedCellsVAlign,
// GetTableRepeatText, SetTableRepeatText and IsTableCellSelection.

#include "designer/tablecellprops.h"

namespace qx {

// The names of the undo steps of the transfer.
inline constexpr const char* kUndoModifyTableAndCells = "Modify Table and Cells";
inline constexpr const char* kUndoModifyCellVAlign = "Modify Cell Vertical Alignment";
inline constexpr const char* kUndoTableRepeat = "Modify Table Repeat";

}  // namespace qx
