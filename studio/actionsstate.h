#pragma once
// Parts of the command-state snapshot read from the studio's objects: the
// page window and the element the format commands act on. The main window
// adds what it knows itself (the project, the explorer node, its tool windows).

#include "studio/actionrules.h"

class QTreeWidgetItem;
class QWidget;

namespace qx {

class TPageForm;
class TProperty;
class TProjectHandler;

// The page window's state; "minimised" is the window's own state in the MDI area.
TWindowSnapshot PageWindowState(TPageForm* form, bool minimised);

// The format target: an element or the page itself. No target gives an empty
// snapshot; a failure while reading leaves what was read and the target not editable.
TTargetSnapshot TargetState(TProperty* target);

// The focused node of the project explorer: its kind, its file on disk and the
// page window of its page. No node gives kind None; what cannot be read stays false.
TNodeSnapshot ExplorerNodeState(const QTreeWidgetItem* node, TProjectHandler* controller);

}  // namespace qx
