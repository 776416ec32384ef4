#pragma once
// Puts the colour palette, the font editor, the theme chooser, the note
// dialog, the process list editor and the Conditions window into the value-dialog registry, so that the runner, the Property
// Editor window and every other caller reach these shared instances.

namespace qx {

void RegisterChooserDialogs();

}  // namespace qx
