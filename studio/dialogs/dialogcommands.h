#pragma once
// The main window's side of the studio's settings dialogs: the commands that
// open the Options, Project Properties, browser list, shell commands and
// custom colours dialogs and apply what they give back. Each dialog is made
// on first use with the main window as owner and kept.

#include <functional>

namespace qx {

class TMainForm;

// What follows the lists these dialogs change: the menus that list the
// browsers and the shell commands (and the library explorer's shell menu)
// are rebuilt by those who own them.
struct TStudioDialogHooks {
  std::function<void()> BrowsersChanged;
  std::function<void()> ShellCommandsChanged;
};
TStudioDialogHooks& StudioDialogHooks();

// Puts the handlers of those commands into the window's command table.
void InstallStudioDialogCommands(TMainForm& form);

// The commands themselves.
void RunOptionsCommand(TMainForm& form);
void RunProjectPropertiesCommand(TMainForm& form);
void RunBrowsersCommand(TMainForm& form);
void RunShellCommandsCommand(TMainForm& form);
void RunCustomColorsCommand(TMainForm& form);

}  // namespace qx
