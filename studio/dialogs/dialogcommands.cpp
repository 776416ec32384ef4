#include "studio/dialogs/dialogcommands.h"

#include <QComboBox>
#include <QMdiArea>
#include <QPointer>

#include "controller/controllerlists.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "model/libmaint.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/browsersform.h"
#include "studio/dialogs/customcolorform.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/dialogs/projectpropsform.h"
#include "studio/dialogs/shellcommandsform.h"
#include "studio/dialogs/sysoptionsform.h"
#include "studio/formatbarcommands.h"
#include "studio/mainform.h"
#include "studio/mainsettings.h"
#include "studio/projectcommands.h"

namespace qx {

namespace {

template <class T>
T& KeptDialog(QPointer<T>& dialog, TMainForm& form) {
  if (!dialog) dialog = new T(&form);
  return *dialog;
}

QPointer<TSystemOptionsForm> OptionsForm;
QPointer<TProjectPropsForm> ProjectPropsForm;
QPointer<TBrowsersForm> BrowsersForm;
QPointer<TShellCommandsForm> ShellCommandsForm;
QPointer<TCustomColorForm> CustomColorForm;

void ReloadLibraryWhenChanged(TMainForm& form, const std::string& libraryBefore) {
  if (SameText(libraryBefore, PathOrganizer().GetLibraryDir()) || !form.Hooks().ReloadLibrary) return;
  RunLogged([&form] {
    LibMaintainer().Load();
    form.Hooks().ReloadLibrary();
  });
}

void RestartRunningServer(TMainForm& form) {
  TProjectCommandHooks& project = form.ProjectCommands().Hooks();
  if (form.Project().IsOpen && form.Project().IsOpen() && project.ServerRunning && project.ServerRunning() &&
      project.StartServer)
    RunLogged([&project] { project.StartServer(); });
}

}  // namespace

TStudioDialogHooks& StudioDialogHooks() {
  static TStudioDialogHooks hooks;
  return hooks;
}

void RunOptionsCommand(TMainForm& form) {
  if (!CheckSystemResources(10)) return;
  TSystemOptionsForm& dialog = KeptDialog(OptionsForm, form);
  dialog.SetPageDefaults(form.PageDefaults());
  if (dialog.exec() != QDialog::Accepted) return;

  RunLogged([&form] {
    PathOrganizer().ReloadSettings();
    form.ProjectCommands().SetLastProjectFolder(PathOrganizer().GetProjectsDir());
  });
  // The library explorer is there when it can be reloaded.
  if (dialog.LibraryChanged() && form.Hooks().ReloadLibrary)
    RunLogged([&form] {
      LibMaintainer().Load();
      form.Hooks().ReloadLibrary();
    });
  RunLogged([&form] { form.ReadOtherSettings(); });
  RestartRunningServer(form);

  form.ApplyingOptions = true;
  form.MdiArea()->setUpdatesEnabled(false);
  form.PageDefaults() = dialog.TakePageDefaults(form.PageDefaults());
  form.MdiArea()->setUpdatesEnabled(true);
  form.ApplyingOptions = false;
}

void RunProjectPropertiesCommand(TMainForm& form) {
  TProject* project = form.ProjectCommands().GetProject();
  if (!project || !CheckSystemResources(10)) return;
  TProjectPropsForm& dialog = KeptDialog(ProjectPropsForm, form);
  dialog.SetProject(project);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string libraryBefore = PathOrganizer().GetLibraryDir();
  RunLogged([] { PathOrganizer().ReloadSettings(); });
  RunLogged([&form] { form.ProjectCommands().ApplyProjectPageDesign(); });
  ReloadLibraryWhenChanged(form, libraryBefore);
  RestartRunningServer(form);
  form.Commands().UpdateSaveActions();
}

void RunBrowsersCommand(TMainForm& form) {
  if (!CheckSystemResources(10)) return;
  if (!BrowsersForm) BrowsersForm = new TBrowsersForm(BrowsersList(), &form);
  if (BrowsersForm->exec() != QDialog::Accepted) return;
  if (StudioDialogHooks().BrowsersChanged) RunLogged(StudioDialogHooks().BrowsersChanged);
}

void RunShellCommandsCommand(TMainForm& form) {
  if (!CheckSystemResources(10)) return;
  if (!ShellCommandsForm) ShellCommandsForm = new TShellCommandsForm(ShellCommandList(), &form);
  if (ShellCommandsForm->exec() != QDialog::Accepted) return;
  ShellCommandList().SaveToIni(GetMainIniPath());
  if (StudioDialogHooks().ShellCommandsChanged) RunLogged(StudioDialogHooks().ShellCommandsChanged);
}

void RunCustomColorsCommand(TMainForm& form) {
  if (!CheckSystemResources(10)) return;
  if (!CustomColorForm) CustomColorForm = new TCustomColorForm(CustomColorList(), &form);
  if (CustomColorForm->exec() != QDialog::Accepted) return;
  RunLogged([&form] { form.WriteCustomColors(); });
  FillColorCombos(form.Commands().Actions(), CustomColorList());
}

void InstallStudioDialogCommands(TMainForm& form) {
  TMainActions& a = form.Commands().Actions();
  TMainForm* f = &form;
  a.SetHandler("actToolSystemOptions1", [f] { RunOptionsCommand(*f); });
  a.SetHandler("actPreviewEditBrowsers1", [f] { RunBrowsersCommand(*f); });
  a.SetHandler("actToolShellCommands", [f] { RunShellCommandsCommand(*f); });
  a.SetHandler("actToolCustomColors", [f] { RunCustomColorsCommand(*f); });
  form.ProjectCommands().Hooks().ProjectProperties = [f] { RunProjectPropertiesCommand(*f); };
}

}  // namespace qx
