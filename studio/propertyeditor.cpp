/*
 * Builds the property editor window and hands it to the main window as a set of callbacks
 * registered under "ObjInspector". Creating the window also creates the shared property runner and
 * installs the inspector and insertion services, which then depend on that window's lifetime. When
 * the window is destroyed, they are withdrawn and the runner is freed.
 */
#include "studio/propertyeditor.h"

#include <QPointer>
#include <QSplitter>
#include <memory>

#include "controller/inspectorservices.h"
#include "controller/membership.h"
#include "controller/projecthandler.h"
#include "controller/targetelement.h"
#include "inspector/peditform.h"
#include "inspector/proprunner.h"
#include "inspector/valuedialogs.h"
#include "pagemodel/insertionservices.h"
#include "pagemodel/project.h"
#include "studio/mainform.h"

namespace qx {

namespace {

// Holds the one runner. It is empty before the first window is created and after a window is
// destroyed.
std::unique_ptr<TPropRunner>& Runner() {
  static std::unique_ptr<TPropRunner> runner;
  return runner;
}

TPEditForm* CreatePropertyEditor(QWidget* owner) {
  // A guarded pointer, because the host callbacks can be called after the main window is gone. It
  // is also null when the owner is not a TMainForm.
  QPointer<TMainForm> main = dynamic_cast<TMainForm*>(owner);
  TPEditHost host;
  host.MainWindowAlive = [main] { return !main.isNull(); };
  host.DockPanel = [main](int site) -> QWidget* {
    if (!main) return nullptr;
    // Site 2 is the right panel; any other site number gives the bottom one.
    return site == 2 ? main->PEditPanel_Right() : main->PEditPanel_Bottom();
  };
  host.ExplorerPanelHeight = [main] { return main && main->ExplorerPanel() ? main->ExplorerPanel()->height() : 0; };
  host.FirstStart = [main] { return main && main->FirstRun(); };
  host.RefreshInspectorSelection = [] {
    if (TProjectHandler* handler = ProjectHandler()) handler->RefreshInspectorSelection(CurrentProject(), true);
  };
  host.RefreshActivePageSelection = [] { RefreshActivePageSelection(); };
  auto* form = new TPEditForm(owner, std::move(host));

  // The main window's property runner and the services the controller calls
  // live as long as the window.
  if (!Runner()) {
    Runner() = std::make_unique<TPropRunner>();
    SetMainPropRunner(Runner().get());
  }
  SetInspectorServices(&PEditInspectorServices());
  TInsertionServices insertion;
  insertion.RunPropertyEditor = [](TBaseElement* element, TProperty* property) {
    // An element outside the current project is ignored, so a request for a removed node does
    // nothing.
    if (!element || !property || !ProjectContainsNode(CurrentProject(), element)) return;
    RunPropertyRunner(element, property);
  };
  SetInsertionServices(std::move(insertion));
  // The form's own destructor has already run here, so the handler uses only shared state. The
  // runner's pointer is withdrawn before the runner is freed.
  QObject::connect(form, &QObject::destroyed, [] {
    SetInspectorServices(nullptr);
    SetInsertionServices({});
    SetMainPropRunner(nullptr);
    Runner().reset();
    FreeValueDialogs();
  });
  return form;
}

// A first start docks and shows the window whatever StartVisible and StartDocked say. The docked
// sizes are loaded last, once the window is placed and shown.
void RestorePropertyEditor(TPEditForm* form, bool firstStart) {
  if (firstStart) {
    form->SetDocked(true);
    form->show();
    form->LoadDockedSizes();
  } else if (form->StartVisible) {
    form->SetDocked(form->StartDocked);
    form->show();
    form->LoadDockedSizes();
  } else {
    form->hide();
  }
}

}  // namespace

void InstallPropertyEditorWindow() {
  TToolWindowMaker maker;
  maker.Create = [](QWidget* owner) -> QWidget* { return CreatePropertyEditor(owner); };
  maker.SetDocked = [](QWidget* w, bool docked) {
    if (auto* form = dynamic_cast<TPEditForm*>(w)) form->SetDocked(docked);
  };
  maker.IsDocked = [](QWidget* w) {
    auto* form = dynamic_cast<TPEditForm*>(w);
    return form && form->IsDocked();
  };
  maker.Restore = [](QWidget* w, bool firstStart) {
    if (auto* form = dynamic_cast<TPEditForm*>(w)) RestorePropertyEditor(form, firstStart);
  };
  maker.DockSite = [](QWidget* w) {
    auto* form = dynamic_cast<TPEditForm*>(w);
    return form ? form->GetDockSite() : 1;
  };
  RegisterToolWindowMaker("ObjInspector", std::move(maker));
}

}  // namespace qx
