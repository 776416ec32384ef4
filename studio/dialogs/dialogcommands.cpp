#include "studio/dialogs/dialogcommands.h"

#include <QMdiArea>
#include <QPointer>

#include "foundation/pathorganizer.h"
#include "foundation/resourceguard.h"
#include "model/libmaint.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/dialogs/sysoptionsform.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"

namespace qx {

namespace {

template <class T>
T& KeptDialog(QPointer<T>& dialog, TMainForm& form) {
  if (!dialog) dialog = new T(&form);
  return *dialog;
}

QPointer<TSystemOptionsForm> OptionsForm;

}  // namespace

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
  TProjectCommandHooks& project = form.ProjectCommands().Hooks();
  if (form.Project().IsOpen && form.Project().IsOpen() && project.ServerRunning && project.ServerRunning() &&
      project.StartServer)
    RunLogged([&project] { project.StartServer(); });

  form.ApplyingOptions = true;
  form.MdiArea()->setUpdatesEnabled(false);
  form.PageDefaults() = dialog.TakePageDefaults(form.PageDefaults());
  form.MdiArea()->setUpdatesEnabled(true);
  form.ApplyingOptions = false;
}

void InstallStudioDialogCommands(TMainForm& form) {
  TMainActions& a = form.Commands().Actions();
  TMainForm* f = &form;
  a.SetHandler("actToolSystemOptions1", [f] { RunOptionsCommand(*f); });
}

}  // namespace qx
