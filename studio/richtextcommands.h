#pragma once
// The main window's rich-text side: the rich-text context menu
// (RVEditPopupMenu), the format bar as the controller's rich-text handlers show
// the caret's state on it, the rich-text action states, and the format and
// rich-text commands while a rich-text editor has the focus.

class QMenu;
class QWidget;

namespace qx {

class TMainForm;
class TMainFormCommands;

// Builds RVEditPopupMenu and installs the rich-text host for the window.
void InstallRichTextCommands(TMainForm* form, TMainFormCommands* commands);
// The window's RVEditPopupMenu (nil before the installation).
QMenu* RichTextPopupMenu(TMainForm* form);
// UpdateRichTextActions: the rich-text states for the editor holding Control.
void UpdateRichTextActions(TMainForm* form, QWidget* control, bool fromPopup);
// The rich-text element of the focused widget, or nil.
QWidget* FocusedRichTextEditor();

}  // namespace qx
