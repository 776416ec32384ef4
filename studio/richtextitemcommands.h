#pragma once
// The main window's paragraph, picture, bookmark, link and line commands on
// the focused rich-text element, and the shared dialogs they reach: the link
// editor, the picture chooser and the colour palette.

namespace qx {

class TMainForm;
class TMainFormCommands;

void InstallRichTextItemCommands(TMainForm* form, TMainFormCommands* commands);
// "Hyperlink..." on the focused rich-text editor; false when none has the focus.
bool RunRichTextHyperlink(TMainForm* form);

}  // namespace qx
