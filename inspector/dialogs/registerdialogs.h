#pragma once
// Puts the colour palette, the font editor, the theme chooser and the note
// dialog into the value-dialog registry, so that the runner, the Property
// Editor window and every other caller reach these shared instances.

namespace qx {

void RegisterChooserDialogs();

}  // namespace qx
