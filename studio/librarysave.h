#pragma once
// Writing the selected page element to an element file (".qxel"): back to
// the library file it was taken from ("Save Element"), or to a file chosen in
// the save dialog in the element library or the project's "plib" ("Add
// Element to Library", "Add Element to Project Library").

#include <string>

class QWidget;

namespace qx {

class TMainForm;

// "Save Element": false with the message to show. The target must lie in the
// element library or the project's "plib"; a page asking for any other file
// is refused.
bool SaveLibraryElement(std::string& message, bool confirmOverwrite);

// The single selected element of the active page window into a file chosen
// in the save dialog; true when a file was written. FileName and
// OpenInEditor tell what was chosen. Raises on failure after the dialog.
bool AddElementToLibrary(QWidget* control, std::string& fileName, bool& openInEditor, bool toProjectLibrary);
bool SaveSelectedElementToLibrary(std::string& fileName, bool& openInEditor, bool toProjectLibrary);

// The state of the dialog's "Open with qxedit.exe after save" box between uses.
bool& RememberedOpenWithEditor();

// Binds "Save Element", "Add Element to Library" and "Add Element to Project Library".
void InstallLibrarySaveCommands(TMainForm& form);

}  // namespace qx
