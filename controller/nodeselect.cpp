// Showing an explorer node's element or page on its open page window.

#include <QMdiArea>
#include <QMdiSubWindow>

#include "controller/activepage.h"
#include "controller/inspectorservices.h"
#include "controller/membership.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "designer/formdesigner.h"
#include "elements/condpanel.h"
#include "elements/designholder.h"
#include "model/element.h"
#include "model/page.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

constexpr int kConditionKind = 8;

// The walk starts at the control itself, so a surface counts as lying on itself. A null control
// gives false.
bool LiesOn(const QWidget* control, const QWidget* surface) {
  for (const QWidget* w = control; w; w = w->parentWidget())
    if (w == surface) return true;
  return false;
}

// Up like the window that was active before: maximized when it was.
void ShowPageWindow(TPageForm* window) {
  // A page window inside the main window has its QMdiSubWindow as parent. Without a sub-window or
  // an area it is shown as a plain top-level window.
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area) {
    window->show();
    window->raise();
    return;
  }
  // Read before anything is shown, since showing a sub-window can change which one is active. When
  // sub is already the active one, neither branch below runs and it keeps its state.
  QMdiSubWindow* before = area->activeSubWindow();
  if (before && before != sub && before->isMaximized())
    sub->showMaximized();
  else if (before != sub)
    sub->showNormal();
  area->setActiveSubWindow(sub);
}

}  // namespace

bool TProjectHandler::ActivateConditionOfElement(TBaseElement* element) {
  QWidget* control = ElementControlWidget(element);
  // The control of a condition is its tab, whose direct parent must be the panel. A condition
  // without a control, or one parented elsewhere, gives false.
  auto* panel = control ? qobject_cast<TEConditionPanel*>(control->parentWidget()) : nullptr;
  TEConditions* conditions = panel ? panel->Conditions() : nullptr;
  if (!conditions) return false;
  for (int i = 0; i < conditions->Count(); ++i)
    if (conditions->GetCondition(i)->Tab() == control) {
      panel->SetTabIndex(i);
      return true;
    }
  return false;
}

void TProjectHandler::SelectElementOnPage(TOMNode* node, bool showWindow) {
  auto* element = dynamic_cast<TBaseElement*>(node);
  if (!project_ || !element) return;
  const bool page = element->IsPage();
  if (page ? !IsProjectNode(project_.get(), element) : !ProjectContainsNode(project_.get(), element)) return;
  // A condition is selected through its panel: its tab comes to the front, then the panel element
  // takes its place for all that follows. If the owner is no element, the condition itself stays.
  if (element->GetElementType() == kConditionKind) {
    ActivateConditionOfElement(element);
    if (auto* panel = dynamic_cast<TBaseElement*>(element->GetOwner())) element = panel;
  }
  QWidget* control = ElementControlWidget(element);
  auto* window =
      qobject_cast<TPageForm*>(FindPageFormOfNode(dynamic_cast<TEPage*>(page ? element : element->GetPage())));
  if (!control || !window || window->IsDestroying() || !window->Page() || !LiesOn(control, window->Page())) return;
  if (showWindow) ShowPageWindow(window);
  if (!window->IsDesignMode()) return;
  // Must come before the selection and the inspected node change, so that a half-typed value still
  // goes to the node it was typed for.
  InspectorServices().PostPendingEdit();
  if (TFormDesigner* designer = window->PageDesigner()) {
    designer->ClearSelection();
    // The page's own surface is not added: for a page the selection stays empty and just the
    // inspector shows it.
    if (control != window->Page()) designer->AddToSelection(control);
  }
  InspectorServices().InspectNode(element);
  if (TDesignScrlBox* box = window->PageScrlBox(); box && control != window->Page())
    box->ensureWidgetVisible(control, 4, 4);
  window->FocusSelection();
}

}  // namespace qx
