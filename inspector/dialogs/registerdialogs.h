#pragma once
// Puts the colour palette, the font editor, the theme chooser, the note
// dialog, the process list editor, the Conditions window, the link editor, the params and
// event-queue editors, the code, XML and list editors into the value-dialog registry, so that
// the runner, the Property Editor window and every other caller reach these shared instances.

namespace qx {

void RegisterChooserDialogs();
// The link editor, the params editor and the event-queue editor; the call
// above makes it too.
void RegisterLinkAndListDialogs();

}  // namespace qx
