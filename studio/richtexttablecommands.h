#pragma once
// The main window's table commands on the focused rich-text element (the
// "Table" menus and their context-menu twins, "New table...", "Bullet list...",
// "Bullet item" and "Delete bullet item"), and the dialogs the table dialogs
// reach: the colour drop-down of their colour selectors and the sort,
// parameters and data-source dialogs of the table repeat dialog.

#include <vector>

namespace qx {

class TMainForm;
class TMainFormCommands;

void InstallRichTextTableCommands(TMainForm* form, TMainFormCommands* commands);

// Each action that runs a table command and its code; the context-menu twins too.
struct TTableCommandAction {
  const char* Name;
  int Code;
};
const std::vector<TTableCommandAction>& TableCommandActions();

}  // namespace qx
