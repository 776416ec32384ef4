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

// Selection operations the element edit commands carry. Each starts as a
// plain local version; the program may put the shared operations in.
struct TLayoutOperations {
  // 0 shrinks heights to the smallest, 1 grows them to the largest, 2 and 3 the same for widths.
  std::function<void(int kind)> ResizeSelection;
  std::function<void()> BringSelectionToFront;
  std::function<void()> SendSelectionToBack;
  std::function<void()> AlignSelectionToGrid;
  std::function<void()> NumberTabIndexes;
};
TLayoutOperations& LayoutOperations();

// The designer size command's pair (horizontal, vertical) of a resize kind.
void ResizeKindPair(int kind, int& horizontal, int& vertical);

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
