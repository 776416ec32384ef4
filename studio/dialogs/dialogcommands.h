#pragma once
// The main window's side of the studio's settings dialogs: the commands that
// open the Options, Project Properties, browser list, shell commands and
// custom colours dialogs and apply what they give back. Each dialog is made
// on first use with the main window as owner and kept.

namespace qx {

class TMainForm;

// Puts the handlers of those commands into the window's command table.
void InstallStudioDialogCommands(TMainForm& form);

// The commands themselves.
void RunOptionsCommand(TMainForm& form);
void RunProjectPropertiesCommand(TMainForm& form);

}  // namespace qx
