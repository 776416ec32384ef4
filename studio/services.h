#pragma once
// What the studio installs once at start, before the main window exists:
// the core services of the model, the compiler and the build engine, and
// the windows' parts of builds. The batch build runs on the same services.

namespace qx {

// Installs everything; a step that fails is reported on standard error and skipped.
void InstallStudioServices();
// The XML data viewer shows its files in the studio's XML editor.
void InstallXmlDataViewerEditor();

}  // namespace qx
