#pragma once
// The Property Editor in the studio: registered as the main window's tool
// window "ObjInspector", docked under the project explorer or at the right
// edge, with the property runner and the inspector services it brings.

namespace qx {

// Registers the tool-window maker; the main window makes and restores the window.
void InstallPropertyEditorWindow();

}  // namespace qx
