// The controller's one observer of the model's broadcasts: it turns every
// model event into work on the explorer rows, the element controls of the
// open pages, the inspector and the main window.

#include <QCoreApplication>
#include <algorithm>

#include "controller/activepage.h"
#include "controller/inspectorservices.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "elements/customcontrol.h"
#include "elements/designholder.h"
#include "elements/elementfamily.h"
#include "foundation/eventlog.h"
#include "foundation/gui/winutils.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "model/notify.h"
#include "model/page.h"
#include "pagemodel/project.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

constexpr int kConditionKind = 8;

// Runs fn when the scope ends, by return or by exception. It is meant to be built in place: a copy
// would run fn a second time. The destructor is implicitly noexcept, so an exception leaving fn
// ends the program.
template <class F>
struct TFinally {
  F fn;
  ~TFinally() { fn(); }
};
template <class F>
TFinally(F) -> TFinally<F>;

// For steps whose failure must not stop the broadcast that is being handled: the exception goes to
// the event log and the caller carries on.
void LogSwallowed(const std::exception& e) {
  EQXSysException::LogTo(&e, GetEventHandler());
}

// Like the four tests below, it goes by the dynamic type and gives false for null.
bool IsDesignerPage(const TOMNode* node) {
  return dynamic_cast<const TVPage*>(node) != nullptr;
}
bool IsDesignerElement(const TOMNode* node) {
  return dynamic_cast<const TVElement*>(node) != nullptr;
}
bool IsSite(const TOMNode* node) {
  return dynamic_cast<const TProjectSite*>(node) != nullptr;
}
bool IsFolder(const TOMNode* node) {
  return dynamic_cast<const TEFolder*>(node) != nullptr;
}
bool IsFileItem(const TOMNode* node) {
  return dynamic_cast<const TFileItem*>(node) != nullptr;
}

// The page window of a node: a page's own, an element's page's; none when it is not live.
TPageForm* NodeWindow(TOMNode* node) {
  // Null comes back for a node that is no element, for a page that is not open and for a window on
  // its way out, so callers need a single test.
  auto* element = dynamic_cast<TBaseElement*>(node);
  if (!element) return nullptr;
  TPageForm* w = WindowShowingPage(element->IsPage() ? element : element->GetPage());
  return w && !w->IsDestroying() ? w : nullptr;
}

// Depth of the ObserverRefreshElement calls now running. The outermost one switches the window's
// painting off and on; nested calls leave it alone.
int gRefreshLocks = 0;

}  // namespace

void TProjectHandler::RegisterObserver() {
  if (!observerLink_) observerLink_ = std::make_unique<TOMNotifyLink>();
  // The registry is handed a raw pointer to this link, and the lambdas capture this. So the link
  // has to be unregistered before it or the handler is freed.
  TOMNotifyLink& l = *observerLink_;
  l.Data = this;
  l.OnNodeAdded = [this](TOMNode* o, TOMNode* n, TOMNodeList* list) { ObserverItemAdded(o, n, list); };
  l.OnNodeExtracted = [this](TOMNode* o, TOMNode* n, TOMNodeList* list) { ObserverItemExtracted(o, n, list); };
  l.OnNodeDeleted = [this](TOMNode* o, TOMNode* n, TOMNodeList* list) { ObserverItemDeleted(o, n, list); };
  // The list's owner comes as the node of a clearing.
  l.OnListCleared = [this](TOMNode*, TOMNode* owner, TOMNodeList* list) { ObserverListCleared(owner, list); };
  l.OnNodeReleased = [this](TOMNode* o, TOMNode* n) { ObserverNodeDestroyed(o, n); };
  l.OnModifiedChanged = [this](TOMNode* n) { ObserverModifiedChanged(n); };
  l.OnRenamed = [this](TOMNode* n, const std::string&, const std::string& name) { ObserverRenamed(n, name); };
  // The old value is passed on because it is gone from the node by now; the new one is read from
  // the node itself.
  l.OnValueChanged = [this](TOMNode* n, const std::string& old, const std::string&) { ObserverValueChanged(n, old); };
  l.OnCaptionChanged = [this](TOMNode* n, const std::string& caption) { ObserverCaptionChanged(n, caption); };
  l.OnPasteStarted = [this](TOMNode* n) { ObserverBeginBulkChange(n); };
  l.OnPasteFinished = [this](TOMNode* n) { ObserverEndBulkChange(n); };
  l.OnThemedElementReset = [this](TOMNode* n) { ObserverRefreshElement(n); };
  RegisterNotifyLink(observerLink_.get());
}

void TProjectHandler::UnregisterObserver() {
  if (!observerLink_) return;
  // Unregistered first, then freed; the other way round the model would broadcast through a dead
  // link.
  UnregisterNotifyLink(observerLink_.get());
  observerLink_.reset();
}

// --- lists --------------------------------------------------------------------------------------

void TProjectHandler::ObserverItemAdded(TOMNode* owner, TOMNode* node, TOMNodeList* /*list*/) {
  // The same guard opens the other list handlers: during a checking pass, or with no project,
  // model events leave the explorer and the controls alone.
  if (CheckingPass || !project_ || !owner || !node) return;
  if (auto* page = dynamic_cast<TVPage*>(node); page && (IsSite(owner) || IsDesignerPage(owner))) {
    explorer_->AddPageNode(owner, page);
    return;
  }
  // Below the project the pair of owner and node decides. An element under a page or element gets
  // its control and row from BuildElementControl, while folders and file items get just a row.
  // Other pairs are ignored. Directly under the project, sites are what gets rows here, apart from
  // the pages handled above.
  if (owner != project_.get()) {
    if (IsDesignerElement(node) && (IsDesignerPage(owner) || IsDesignerElement(owner)))
      BuildElementControl(static_cast<TBaseElement*>(owner), static_cast<TBaseElement*>(node));
    else if (auto* folder = dynamic_cast<TEFolder*>(node); folder && (IsSite(owner) || IsFolder(owner)))
      explorer_->AddFolderNodes(owner, folder);
    else if (auto* item = dynamic_cast<TFileItem*>(node);
             item && (IsSite(owner) || IsFolder(owner) || IsDesignerPage(owner)))
      explorer_->AddFileItemNode(owner, item);
    return;
  }
  if (auto* site = dynamic_cast<TProjectSite*>(node)) explorer_->AddSiteNodes(site);
}

namespace {

// The explorer frees the row of a removed node by its kind.
void RemoveRow(TExplorerSeam& explorer, TOMNode* owner, TOMNode* node) {
  // The order of the tests matters: a site is asked for before a page, so a node that passes both
  // tests is removed as a site. A node of no listed kind has no row to free.
  if (IsDesignerElement(node))
    explorer.ElementNodeRemoved(node);
  else if (IsSite(node))
    explorer.SiteNodeRemoved(owner, node);
  else if (dynamic_cast<TEPage*>(node))
    explorer.PageNodeRemoved(owner, node);
  else if (IsFolder(node))
    explorer.FolderNodeRemoved(owner, node);
  else if (IsFileItem(node))
    explorer.FileNodeRemoved(owner, node);
}

}  // namespace

void TProjectHandler::ObserverItemExtracted(TOMNode* owner, TOMNode* node, TOMNodeList* /*list*/) {
  if (CheckingPass || !project_ || !owner || !node) return;
  // Taking an element out of its list needs the same clean-up as deleting it. A deletion that
  // follows finds no row any more, and ElementRemoved then returns at once.
  if (owner != project_.get() && IsDesignerElement(node)) {
    ElementDestroyed(owner, static_cast<TBaseElement*>(node));
    return;
  }
  if (IsFolder(node) || IsFileItem(node) || IsDesignerPage(node) || IsSite(node)) RemoveRow(*explorer_, owner, node);
}

void TProjectHandler::ObserverItemDeleted(TOMNode* owner, TOMNode* node, TOMNodeList* /*list*/) {
  if (CheckingPass || !project_ || !owner || !node) return;
  if (IsDesignerElement(node)) {
    ElementRemoved(owner, static_cast<TBaseElement*>(node));
    return;
  }
  // Unlike on extraction, a site that is not also a designer page is taken here only when the
  // project itself owns it.
  if (IsDesignerPage(node) || IsFolder(node) || IsFileItem(node) || (IsSite(node) && owner == project_.get()))
    RemoveRow(*explorer_, owner, node);
}

void TProjectHandler::ObserverNodeDestroyed(TOMNode* owner, TOMNode* node) {
  if (CheckingPass || !project_ || !owner || !node) return;
  if (IsDesignerElement(node)) {
    ElementRemoved(owner, static_cast<TBaseElement*>(node));
    return;
  }
  if (IsDesignerPage(node) || IsFolder(node) || IsFileItem(node)) RemoveRow(*explorer_, owner, node);
}

void TProjectHandler::ObserverListCleared(TOMNode* owner, TOMNodeList* list) {
  if (CheckingPass || !project_ || !owner || !list) return;
  // A page has two lists, told apart by address. Clearing its sub-pages merely resets the current
  // template through the host and leaves the rows to other events; clearing its child elements
  // takes their rows away through RemoveElementNodes.
  auto* page = dynamic_cast<TEPage*>(owner);
  if (page && list == &page->SubPages()) {
    if (host_.ClearCurrentTemplate) host_.ClearCurrentTemplate();
    return;
  }
  auto* element = dynamic_cast<TBaseElement*>(owner);
  if (element && (element->IsPage() || owner->GetKind() == okElement) && list == &element->Children())
    RemoveElementNodes(owner);
}

void TProjectHandler::RemoveElementNodes(TOMNode* node) {
  if (!node) return;
  // Done before the row test below, so the control leaves the paste list even if the node has no
  // row.
  if (QWidget* control = ElementControlWidget(dynamic_cast<TBaseElement*>(node)))
    PastedControls.erase(std::remove(PastedControls.begin(), PastedControls.end(), control), PastedControls.end());
  TInspectorServices& inspector = InspectorServices();
  // A failure to close the editor is logged and no more, so that the rows are still removed.
  try {
    if (inspector.ConditionEditorPanel() == node) inspector.CloseConditionEditor();
  } catch (const std::exception& e) {
    LogSwallowed(e);
  }
  if (!explorer_->HasNode(node)) return;
  // Removing a row can lead back here for the same node; the inner call then leaves the work to
  // the outer one.
  if (std::find(NodesBeingRemoved.begin(), NodesBeingRemoved.end(), node) != NodesBeingRemoved.end()) return;
  explorer_->BeginUpdate();
  NodesBeingRemoved.push_back(node);
  // Takes the node off the list and closes the explorer update even when a removal throws.
  // Otherwise the node would stay marked and later calls for it would return without removing
  // anything.
  TFinally done{[&] {
    NodesBeingRemoved.erase(std::remove(NodesBeingRemoved.begin(), NodesBeingRemoved.end(), node),
                            NodesBeingRemoved.end());
    explorer_->EndUpdate();
  }};
  // A copy of the child rows, so the removals below do not disturb the loop that walks them.
  std::vector<TOMNode*> rows = explorer_->ChildNodes(node);
  if (IsDesignerElement(node)) {
    for (TOMNode* row : rows) RemoveRow(*explorer_, node, row);
  } else if (IsDesignerPage(node)) {
    // Sub-pages and files keep their rows; only element rows go.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      TOMNode* row = *it;
      if (!row || dynamic_cast<TEPage*>(row) || IsFileItem(row) || IsFolder(row)) continue;
      // A child that is already being removed further up the call stack is left to that call.
      if (std::find(NodesBeingRemoved.begin(), NodesBeingRemoved.end(), row) != NodesBeingRemoved.end()) continue;
      RemoveRow(*explorer_, node, row);
    }
  }
}

// --- values and names ---------------------------------------------------------------------------

void TProjectHandler::ObserverModifiedChanged(TOMNode* node) {
  // An element's own flag changes nothing here; the project and its pages are what reaches
  // OnChange, and not while notifications are suspended.
  if (CheckingPass || !project_ || !node) return;
  // The main window's save actions follow OnChange.
  if ((node == project_.get() || dynamic_cast<TEPage*>(node)) && OnChange && !IsNotifySuspended()) OnChange(this);
}

void TProjectHandler::ObserverRenamed(TOMNode* node, const std::string& newName) {
  if (CheckingPass || !project_ || !node) return;
  TInspectorServices& inspector = InspectorServices();
  // The name is read back from the project instead of taken from newName. A project named "shop"
  // shows "shop" in its row and "shop.qxpr" in the window caption.
  if (node == project_.get()) {
    const std::string name = project_->GetProjectName();
    explorer_->SetProjectNodeText(name);
    if (host_.UpdateCaption) host_.UpdateCaption(name + ".qxpr");
    return;
  }
  // A node without a row can still be the one in the inspector. Its name row is set and the
  // inspector is filled again, and there is no tree text to change.
  if (!explorer_->HasNode(node) && inspector.ShownNode() == node) {
    inspector.SetNameRowText(newName);
    inspector.Reinspect();
    return;
  }
  if (auto* element = dynamic_cast<TVElement*>(node)) {
    explorer_->SetElementNodeText(node, newName);
    // The condition editor shows the conditions of one panel, so it is told only when that panel
    // owns the renamed condition.
    if (element->GetElementType() == kConditionKind && inspector.ConditionEditorPanel() == element->GetOwner())
      inspector.ConditionRenamed(element, newName);
    return;
  }
  // The tree's own rename unlinks the row first, so it is not renamed twice.
  if (IsDesignerPage(node)) {
    // A site's node shows its caption, not its name.
    if (!IsSite(node)) explorer_->SetPageNodeText(static_cast<TEPage*>(node), newName);
    return;
  }
  // An attribute that has just been named "caption" gives its owner a caption, so its present
  // value is applied as if it had changed. A TProperty of that name does not count.
  if (SameText(newName, "caption") && dynamic_cast<TAttribute*>(node) && !dynamic_cast<TProperty*>(node)) {
    ObserverCaptionChanged(node->GetOwner(), static_cast<TAttribute*>(node)->GetValue());
    return;
  }
  if (!IsSite(node) && !IsFolder(node) && AsElement(node) && explorer_->HasNode(node))
    explorer_->SetElementNodeText(node, newName);
}

void TProjectHandler::ObserverCaptionChanged(TOMNode* node, const std::string& caption) {
  if (CheckingPass || !project_ || !node || !explorer_->HasNode(node)) return;
  if (auto* site = dynamic_cast<TProjectSite*>(node)) {
    explorer_->SetSiteNodeText(site, caption);
    if (InspectorServices().ShownNode() == node) InspectorServices().Reinspect();
  } else if (auto* folder = dynamic_cast<TEFolder*>(node)) {
    // A folder with an empty caption falls back to its name, so its row is never left blank by a
    // cleared caption.
    explorer_->SetFolderNodeText(folder, caption.empty() ? node->GetName() : caption);
  }
}

void TProjectHandler::ObserverValueChanged(TOMNode* node, const std::string& oldValue) {
  if (CheckingPass || !project_ || !node) return;
  // Plain attributes end here: a caption updates the owner's row and the rest have no effect on
  // the controls. Just real properties go on below.
  if (auto* attribute = dynamic_cast<TAttribute*>(node); attribute && !dynamic_cast<TProperty*>(node)) {
    if (SameText(node->GetName(), "caption")) ObserverCaptionChanged(node->GetOwner(), attribute->GetValue());
    return;
  }
  auto* property = dynamic_cast<TProperty*>(node);
  if (!property || AsElement(property)) return;
  // Properties can be nested, so the walk goes up to the nearest page or element and hands it the
  // property that changed, not the outer one. With neither above it, the change is dropped.
  TOMNode* owner = property->GetOwner();
  while (owner && !IsDesignerPage(owner) && !IsDesignerElement(owner)) owner = owner->GetOwner();
  if (owner) PropertyValueChanged(static_cast<TBaseElement*>(owner), property, oldValue);
}

void TProjectHandler::InspectorPropertyChanged(TBaseElement* element, TProperty* property,
                                               const std::string& oldValue) {
  // The inspector's own edits arrive here with their element known, so there is no walk up the
  // owners and no test of CheckingPass.
  if (element && property) PropertyValueChanged(element, property, oldValue);
}

// --- paste --------------------------------------------------------------------------------------

void TProjectHandler::ObserverBeginBulkChange(TOMNode* node) {
  if (CheckingPass || !project_) return;
  try {
    // Both lists start empty, because BuildElementControl fills them while BulkUpdate is set and
    // controls from an earlier paste would be selected again at the end.
    PastedControls.clear();
    GlobalPasteList().clear();
    BulkUpdate = true;
    if (TPageForm* window = NodeWindow(node); window && window->IsDesignMode()) {
      window->PageDesigner()->ClearSelection();
      if (host_.StartProgressGauge) host_.StartProgressGauge();
      // Painting stays off over the whole paste. ObserverEndBulkChange turns it on again, so each
      // start needs its finish.
      window->setUpdatesEnabled(false);
    }
  } catch (const std::exception& e) {
    LogSwallowed(e);
  }
}

void TProjectHandler::ObserverEndBulkChange(TOMNode* node) {
  if (CheckingPass || !project_) return;
  TPageForm* window = NodeWindow(node);
  const bool design = window && window->IsDesignMode();
  try {
    if (!PastedControls.empty() && design) {
      // Cleared before the selection is made, so that the designer's reactions to it no longer run
      // as part of the bulk change.
      BulkUpdate = false;
      window->PageDesigner()->ClearSelection();
      for (QWidget* control : PastedControls) window->PageDesigner()->AddToSelection(control);
    }
  } catch (const std::exception& e) {
    LogSwallowed(e);
  }
  // From here on everything runs whether or not the selection failed: the flag, the painting and
  // the progress gauge must not stay as the paste left them. BulkUpdate is cleared again since the
  // block above may have been skipped.
  BulkUpdate = false;
  if (window) window->setUpdatesEnabled(true);
  PastedControls.clear();
  if (host_.StopProgressGauge) host_.StopProgressGauge();
  if (design) {
    // With painting on again, hiding and showing the handles places them afresh around the
    // finished selection.
    window->HideHandles();
    window->ShowHandles();
  }
  NotifyChanged(true);
}

void TProjectHandler::ObserverRefreshElement(TOMNode* node) {
  if (CheckingPass || !project_ || !node) return;
  TPageForm* window = GetActivePageForm();
  if (!window) return;
  // The first call sees 0 and becomes the outer one, raising the depth to 1; a call made from
  // within sees 1 and is not. Only the outer call changes the painting state, and it puts back the
  // state it found, which may have been off.
  const bool outer = gRefreshLocks++ == 0;
  const bool updates = OwnUpdatesEnabled(window);
  if (outer) window->setUpdatesEnabled(false);
  // Declared before the kind test below, whose early return also has to lower the depth again.
  TFinally unlock{[&] {
    if (--gRefreshLocks == 0 && outer) window->setUpdatesEnabled(updates);
  }};
  auto* element = dynamic_cast<TBaseElement*>(node);
  if (!element || !(node->GetKind() == okElement || node->GetKind() == okPage)) return;
  // A std::function, because a lambda held in a plain auto variable could not name itself for the
  // recursion. The parent's properties are applied before its children's.
  std::function<void(TBaseElement*)> refresh = [&](TBaseElement* e) {
    ApplyElementProperties(e);
    TElementList& children = e->Children();
    if (children.Count() == 0) return;
    QWidget* control = ElementControlWidget(e);
    // Alignment is held back just for a container inside the active window. An element of another
    // page still gets its properties applied, but without this bracket.
    auto* container = control && window->isAncestorOf(control) ? qobject_cast<TECustomControl*>(control) : nullptr;
    if (container) container->DisableAlign();
    // The children are laid out once, after the last of them is refreshed. Inner containers are
    // released before outer ones, since the guards end in the order of the recursion.
    TFinally align{[&] {
      if (container) container->EnableAlign();
    }};
    for (int i = 0; i < children.Count(); ++i)
      if (TBaseElement* child = children.GetElement(i)) refresh(child);
  };
  refresh(element);
}

}  // namespace qx
