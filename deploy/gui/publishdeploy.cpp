#include "deploy/gui/publishdeploy.h"

#include <QEvent>

#include "deploy/gui/publishprogress.h"
#include "deploy/gui/publishwar.h"
#include "deploy/publish/publishrun.h"
#include "deploy/runstate.h"
#include "foundation/pathorganizer.h"
#include "foundation/resourceguard.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

// The list is built when the dialog becomes active, and again on later activations.
class TActivationRefresh : public QObject {
public:
  TActivationRefresh(TPublish& run, QObject* parent) : QObject(parent), run_(run) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate || (event->type() == QEvent::Show && !shown_)) {
      shown_ = true;
      run_.RefreshList();
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TPublish& run_;
  bool shown_ = false;
};

void MakeWarFile(TPublish& run, QWidget* owner) {
  const std::string folder = run.WarFolder();
  if (folder.empty()) return;
  try {
    TZipProgressForm form(owner);
    form.SetFolder(folder);
    form.SetWarFileName(run.WarFileName());
    form.exec();
  } catch (const std::exception&) {
    // A WAR that could not be made leaves the publish as it is.
  }
}

}  // namespace

void PublishDeployment(TDepConfig* config, void*, bool autoMode, QWidget* owner) {
  BuildRun().HasSubApp = false;
  if (!CheckSystemResources(10) || !config) return;
  PathOrganizer().SetConfiguration(&config->PathView());
  TPublish run(config);
  SetCurrentPublish(&run);
  if (!run.LockDependencyFiles() || !run.Prepare()) {
    SetCurrentPublish(nullptr);
    return;
  }
  run.CreateWorker();
  {
    TProgressDlg dlg(owner);
    dlg.SetRun(&run);
    dlg.SetPackage(run.IsPackage());
    dlg.SetConfig(config);
    dlg.SetAuto(autoMode);
    dlg.SetIncludeFramework(run.IncludeFramework());
    dlg.SetSteps(run.Steps());
    dlg.OnAbort = [&run] { run.Abort(); };
    dlg.OnStart = [&run] { run.Start(); };
    dlg.OnRefresh = [&] {
      run.SetIncludeFramework(dlg.IncludeFrameworkButton());
      run.RefreshList();
    };
    dlg.OnViewChange = [&] {
      run.SetTreeLayout(dlg.TreeLayoutShown());
      run.RefreshListCached();
    };
    dlg.OnResetList = [&run] { run.ResetList(); };
    run.SetView(&dlg);
    dlg.installEventFilter(new TActivationRefresh(run, &dlg));
    const int result = dlg.exec();
    run.StopWorker();
    run.SetView(nullptr);
    if (result == QDialog::Accepted && run.Kind() == pkLocal) MakeWarFile(run, owner);
  }
  SetCurrentPublish(nullptr);
}

}  // namespace qx
