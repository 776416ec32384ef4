#pragma once
// Toolbar buttons show only their picture, so their tooltip names the
// command and its shortcut: "Save Page (Ctrl+S)". The shortcut is read when
// the tip shows, so one the user has changed is the one shown.

#include <QString>

class QAction;
class QToolBar;

namespace qx {

// The command's tooltip (its hint, else its caption) with the shortcut in
// brackets after it; the tooltip alone when the command has no shortcut or
// the tooltip already names it.
QString ToolTipWithShortcut(const QAction* action);

// The bar's buttons, also those added later, show ToolTipWithShortcut.
void ShowShortcutsInToolTips(QToolBar* bar);

}  // namespace qx
