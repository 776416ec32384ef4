#pragma once
// The main window's layout commands: the Align & Size and Dock & Anchors
// commands, the stacking order (also from the explorer), Align to Grid and
// the tab-index numbering, each forwarded to one operation of the
// controller; the anchor and dock commands also keep their check marks in
// step with the target element, and compute their own enabled states.

#include <functional>
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace qx {

class TMainForm;
class TMainFormCommands;
class TOMNode;

void InstallLayoutCommands(TMainForm* form, TMainFormCommands* commands);

// The dock and anchor states of the target element: enabled sides, anchor
// buttons, check marks. Does nothing while an anchor or dock command runs.
void UpdateLayoutActions(TMainForm* form);

// The explorer's variants: the element of the node (a condition's own
// panel for a condition) moves to the front (back) of its list, and its
// control in a page window follows. False when nothing moved.
bool BringNodeElementToFront(TOMNode* node);
bool SendNodeElementToBack(TOMNode* node);

// The designer context menu's sub-menus, in their order ("-" separates).
const std::vector<std::string>& DesignerAlignmentMenuItems();
const std::vector<std::string>& DesignerSizeMenuItems();
const std::vector<std::string>& DesignerDockMenuItems();
// A sub-menu of the window's actions: "Alignment", "Size" or "Dock".
QMenu* MakeDesignerLayoutMenu(TMainForm* form, const std::string& title, QWidget* parent);

}  // namespace qx
