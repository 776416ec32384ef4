#include "studio/services.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "compiler/expr/evaluator.h"
#include "deploy/buildrun.h"
#include "deploy/buildsubsystem.h"
#include "deploy/gui/buildprogress.h"
#include "deploy/gui/wizardform.h"
#include "deploy/server/localserver.h"
#include "deploy/server/wizardfile.h"
#include "foundation/buildstate.h"
#include "foundation/uiservices.h"
#include "inspector/core/processlist.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/datasourcepicker.h"
#include "inspector/dialogs/registerdialogs.h"
#include "pagemodel/objectmodelservices.h"
#include "studio/propertyeditor.h"
#include "studio/startup.h"

namespace qx {

namespace {

template <class F>
void Step(const char* what, F&& f) {
  try {
    f();
  } catch (const EHaltRequested&) {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "start-up step %s skipped: %s\n", what, e.what());
  }
}

}  // namespace

void InstallStudioServices() {
  Step("core", [] { StartCoreServices(); });
  Step("expressions", [] {
    InstallExpressionServices();
    // process-list() reads "proclist" values in page compiles and batch builds alike.
    InstallProcessListModel();
  });
  Step("build subsystem", [] {
    InstallBuildSubsystem();
    InstallWizardDefinitionReader();
    BuildRunHooks().InBuildMode = [] { return BuildMode(); };
  });
  Step("build windows", [] {
    InstallBuildProgressDialog();
    // In a batch the log is on standard output; no log window waits for a click.
    if (BuildMode()) BuildRunHooks().ShowLatestBuildLog = nullptr;
  });
  Step("value dialogs", [] {
    RegisterChooserDialogs();
    RegisterDataSourceDialogs();
    WizardCallbacks().EditColor = WizardEditColor;
    WizardCallbacks().PickPaletteColor = WizardPickPaletteColor;
    WizardCallbacks().PickDataSource = WizardPickDataSource;
  });
  Step("property editor", [] { InstallPropertyEditorWindow(); });
  Step("local server", [] {
    if (!LocalServer()) SetLocalServer(std::make_unique<TWizTomcat>());
  });
}

}  // namespace qx
