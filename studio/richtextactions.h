#pragma once
// The main window's rich-text action states: what the focused rich-text editor
// holds at the caret, taken as a snapshot, and the rules that turn it into the
// states of the format bar, the rich-text commands and their context-menu twins.

#include <string>
#include <vector>

#include "studio/actionrules.h"

class QMenu;
class QWidget;

namespace qx {

struct TRichTextSnapshot {
  bool Usable = false;  // an editor outside the design state
  bool ControllerExists = false;
  bool HasStyle = false;      // the editor has a style sheet
  bool CanChange = false;     // live editing and not read-only
  bool PlainBullets = false;  // the caret's paragraph is a list of no numbered level
  bool Numbering = false;     // ... of numbered levels
  bool SelectionUniform = true;
  int CurrentKind = 0;      // the kind of the item at the caret (rkText ...)
  bool InTable = false;     // the current item is a table
  bool ListTable = false;   // a list-item table
  bool CellEdited = false;  // a cell holds the caret
  int VAlign = 4;           // 1 top, 2 middle, 3 bottom, 4 default, 0 mixed
  bool CanMerge = false;    // the selected cells can be merged
  std::string BackColor;    // "" none
};

// What the editor holding Control shows; a snapshot of nothing without one.
TRichTextSnapshot TakeRichTextSnapshot(QWidget* control, bool controllerExists);
// The vertical-alignment state of the table at the caret (codes as above).
int SelectedCellsVAlign(QWidget* editor);
// The table at the caret is a list-item table: its first cell starts with a list paragraph.
bool IsListItemTable(QWidget* editor);

// The rules of UpdateRichTextActions over a snapshot.
void RichTextActionRules(const TRichTextSnapshot& s, TRuleResult& r, bool fromPopup);

// The rich-text commands whose operation is built; the others stay disabled
// whatever the rules say.
bool RichCommandHasOperation(const char* name);
// Turns off, in R, what enables a command without an operation.
void DisableCommandsWithoutOperation(TRuleResult& r);

// The entries of RVEditPopupMenu in order: action names, "-" for a separator,
// ">Caption" opening a sub-menu and "<" closing it.
const std::vector<const char*>& RichTextPopupLayout();

}  // namespace qx
