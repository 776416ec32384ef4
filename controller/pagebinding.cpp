/*
 * Joins page models to their open windows: it builds a widget and an explorer row for each element
 * it can place, links the two both ways and wires the widget's events back to the handler.
 * BindPageWindow starts this for a whole page, and BuildElementControl then works down the element
 * tree; the observer calls the latter for single additions. ElementRemoved and the detach
 * functions undo the links. Binding, paste and insertion state is shared with the handlers, so
 * guards restore it on every exit. The page services at the end must be installed before page
 * windows can ask for them.
 */
#include "controller/pagebinding.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

#include "compiler/emit/support.h"
#include "controller/activepage.h"
#include "controller/controllermessages.h"
#include "controller/elementcommands.h"
#include "controller/explorer.h"
#include "controller/explorernodes.h"
#include "controller/inspectorservices.h"
#include "controller/membership.h"
#include "controller/projecthandler.h"
#include "designer/elementinsertion.h"
#include "elements/condpanel.h"
#include "elements/customcontrol.h"
#include "elements/custominput.h"
#include "elements/designholder.h"
#include "elements/elementcontrols.h"
#include "elements/elementfamily.h"
#include "elements/elementmap.h"
#include "elements/imagesim.h"
#include "elements/richtext.h"
#include "elements/textsim.h"
#include "foundation/eventlog.h"
#include "foundation/gui/winutils.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "model/geometry.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/elementutils.h"
#include "pagemodel/project.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

constexpr int kCondPanelKind = 7;
constexpr int kConditionKind = 8;
constexpr int kImageKind = 22;

// Pending events are taken only at the outermost level, and never user input:
// a click cannot close the window that is being bound.
int gPumpDepth = 0;
void PumpPending() {
  // An event handled inside the pump that leads back here returns at once, so event loops do not
  // nest. Without an application object there is nothing to process.
  if (gPumpDepth > 0 || !QCoreApplication::instance()) return;
  ++gPumpDepth;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
  --gPumpDepth;
}

// Calls fn at the end of the scope, also when an exception passes through. Guards in one scope run
// in reverse order of declaration, which the functions below rely on.
template <class F>
struct TFinally {
  F fn;
  ~TFinally() { fn(); }
};
template <class F>
TFinally(F) -> TFinally<F>;

// The condition tab of the condition that comes first by "seq".
void ShowFirstConditionTab(TEConditionPanel* panel, TBaseElement* element) {
  if (!panel || !element) return;
  // The first condition in sequence need not be the first child or the first tab, so the tab is
  // looked up by its control. If it has none, the present tab stays.
  const std::vector<TBaseElement*> seq = GetSequencedChildElements(element);
  if (seq.empty()) return;
  auto* tab = qobject_cast<TEConditionTab*>(ElementControlWidget(seq.front()));
  const int index = tab ? panel->Conditions()->IndexOfTab(tab) : -1;
  if (index >= 0) panel->SetTabIndex(index);
}

// Two families of widget can hold back alignment; for others this does nothing. Each call needs
// its EnableChildAlign on the same widget, or the children would no longer be laid out.
void DisableChildAlign(QWidget* w) {
  if (auto* c = qobject_cast<TECustomControl*>(w))
    c->DisableAlign();
  else if (auto* h = qobject_cast<TCustomDesignHolder*>(w))
    h->DisableAlign();
}

void EnableChildAlign(QWidget* w) {
  if (auto* c = qobject_cast<TECustomControl*>(w))
    c->EnableAlign();
  else if (auto* h = qobject_cast<TCustomDesignHolder*>(w))
    h->EnableAlign();
}

}  // namespace

// --- shared lookups -----------------------------------------------------------------------------

TBaseElement*& InsertionParentElement() {
  // A reference into the shared insertion context, so assigning to it sets the parent that
  // BuildElementControl compares with.
  return InsertionContext().InsertionParent;
}

bool& SizeWriteBackSuppressed() {
  return InsertionContext().BorderUpdate;
}

std::vector<QPointer<QWidget>>& GlobalPasteList() {
  // The entries are QPointers and turn null when their widget is destroyed, so a reader has to
  // test each one.
  static std::vector<QPointer<QWidget>> list;
  return list;
}

// An element keeps its own link to its control, while a page has none: its control is the surface
// of the window that shows it. A closed page therefore gives null, and so does an element whose
// control was never built.
QWidget* ElementControlWidget(const TBaseElement* element) {
  if (!element) return nullptr;
  if (auto* v = dynamic_cast<const TVElement*>(element)) {
    auto* f = dynamic_cast<TElementFamily*>(v->GetControl());
    return f ? f->Widget() : nullptr;
  }
  if (element->IsPage())
    if (TPageForm* w = WindowShowingPage(element)) return w->Page();
  return nullptr;
}

void SetElementControlLink(TBaseElement* element, QWidget* control) {
  // Sets the model's side of the link only; the control's side is set by AttachElementToControl.
  // Pages are skipped, as their surface is found through the window.
  if (auto* v = dynamic_cast<TVElement*>(element)) v->SetControl(AsElementFamily(control));
}

TPageForm* PageWindowOf(const QWidget* control) {
  for (const QWidget* w = control; w; w = w->parentWidget())
    if (auto* form = qobject_cast<const TPageForm*>(w)) return const_cast<TPageForm*>(form);
  return nullptr;
}

TPageForm* WindowShowingPage(const TBaseElement* page) {
  if (!page) return nullptr;
  // Compares the page object, not its name. A window being destroyed is passed over, so its page
  // counts as closed and no controls are built on it.
  for (TPageForm* w : PageWindows())
    if (w && !w->IsDestroying() && w->Page() && w->Page()->Page() == page) return w;
  return nullptr;
}

bool IsControlDestroying(const QWidget* control) {
  // The control answers for itself if it belongs to the element family; otherwise its page window
  // answers. A control on no page window counts as alive.
  if (auto* f = AsElementFamily(control)) return f->IsDestroying();
  if (TPageForm* w = PageWindowOf(control)) return w->IsDestroying();
  return false;
}

std::string ElementTypeName(int kind) {
  // A kind that is not in the element map still gets a usable word, since BuildElementControl
  // makes the control's object name from it.
  const TElementMapRow* row = ElementMapRow(ElementKindIndexByCode(kind));
  return row ? row->TypeName : "johndoe";
}

// --- the page window's services -----------------------------------------------------------------

void TControllerPageServices::BindPageWindow(TPageForm* window) {
  if (window) handler_.BindPageWindow(window->Page(), window->PageModel());
}

void TControllerPageServices::NotifyChanged() {
  handler_.NotifyChanged(false);
}

void TControllerPageServices::CommitFocusedEditor(TPageForm* window) {
  handler_.CommitFocusedEditorOf(window);
}

void TControllerPageServices::DetachDeleteHandlers(QWidget* control) {
  TProjectHandler::DetachDeleteHandlers(control);
}

bool TControllerPageServices::IsProjectNode(const TOMNode* node) const {
  // The qx:: prefix is needed: inside the class the plain name would find this method instead of
  // the free function. Without a project no node belongs.
  return handler_.Project() && qx::IsProjectNode(handler_.Project(), const_cast<TOMNode*>(node));
}

bool TControllerPageServices::PageContainsNode(const TVPage* page, const TOMNode* node) const {
  return qx::PageContainsNode(const_cast<TVPage*>(page), node);
}

std::string TControllerPageServices::GetPageFileName(const TVPage* page) const {
  return qx::GetPageFileName(const_cast<TVPage*>(page));
}

std::string TControllerPageServices::ProjectId() const {
  return handler_.Project() ? handler_.Project()->GetId() : std::string();
}

bool TControllerPageServices::PropertyEditorShowsPage(const TVPage* page) const {
  TOMNode* shown = InspectorServices().ShownNode();
  if (!shown || !page) return false;
  // True for the page itself and for an element on it, so a page about to go can tell whether the
  // inspector still depends on it.
  if (shown == page) return true;
  auto* element = dynamic_cast<TBaseElement*>(shown);
  return element && element->GetPage() == page;
}

void TControllerPageServices::ClearPropertyEditor() {
  // The order counts: a pending edit is written while its node is still inspected, and just then
  // is the node dropped and the caption cleared.
  InspectorServices().PostPendingEdit();
  InspectorServices().InspectNode(nullptr);
  InspectorServices().ClearCaption();
}

void TControllerPageServices::PostPendingEdit() {
  InspectorServices().PostPendingEdit();
}

void TControllerPageServices::DeletePage(TVPage* page) {
  handler_.DeletePage(page, false);
}

bool TControllerPageServices::NoToAll() const {
  return handler_.NoToAllPages;
}

void TControllerPageServices::SetNoToAll(bool on) {
  handler_.NoToAllPages = on;
}

void TControllerPageServices::ShowErrorBox(const std::string& message) {
  // Qualified so that it calls the free function and not itself.
  qx::ShowErrorBox(message);
}

void TControllerPageServices::RefreshPageNodeImage(TVPage* page) {
  if (page) handler_.Explorer().RefreshPageNodeImage(page, page->IsAjaxSourcePage(), -1);
}

void TControllerPageServices::ExpandPageNode(TVPage* page) {
  // Without an explorer or a row for the page there is nothing to expand, and the call has no
  // effect.
  if (TProjectExplorer* explorer = ProjectExplorerOf(&handler_))
    if (TExplorerNode* node = explorer->NodeOf(page)) node->setExpanded(true);
}

void TControllerPageServices::OpenElementEditor(TOMNode* node) {
  qx::OpenElementEditor(node);
}

void TControllerPageServices::LocateSelectedElement(bool focusExplorer) {
  qx::LocateSelectedElement(focusExplorer);
}

// --- binding ------------------------------------------------------------------------------------

TVPage* TProjectHandler::BindPageWindow(QWidget* surface, TVPage* page) {
  // Null means the page was not bound because the surface, the page or the project is missing, or
  // the page is not in this project. Failures later on are thrown instead.
  if (!surface || !page || !project_ || !IsProjectNode(project_.get(), page)) return nullptr;
  TPageForm* window = PageWindowOf(surface);
  QWidget* locked = window ? static_cast<QWidget*>(window) : surface;
  // The earlier values are kept, not assumed: a binding that starts within another one must leave
  // Binding set and painting off for the outer one.
  const bool wasBinding = Binding;
  const bool updates = OwnUpdatesEnabled(locked);
  Binding = true;
  locked->setUpdatesEnabled(false);
  // What binding adjusts is no change of the user's, and no undo step either.
  page->LockUndo("binding");
  // Undoes the lock, the painting and the flag on return and on exception alike. The alignment
  // guard inside the try block ends sooner, so the surface is laid out while painting is still
  // off.
  TFinally restore{[&] {
    page->UnlockUndo("binding");
    locked->setUpdatesEnabled(updates);
    Binding = wasBinding;
  }};
  try {
    if (auto* holder = qobject_cast<TCustomDesignHolder*>(surface)) holder->SetPage(page);
    TElementRect r;
    page->GetRect(r);
    // A page with no size yet still gets a surface of at least one pixel: 0 by 600 becomes 1 by
    // 600.
    const int width = std::max(1, r.Width), height = std::max(1, r.Height);
    // Set before setGeometry below, so the handlers already see that first resize, with Binding on
    // to mark it as not the user's.
    if (auto* holder = qobject_cast<TCustomDesignHolder*>(surface))
      holder->OnResize = [this](TCustomDesignHolder* s) { PageSurfaceResized(s); };
    else if (auto* f = AsElementFamily(surface))
      f->OnResize = [this](QWidget* c) { ContainerResized(c); };
    if (window) {
      window->SetPageMinWidth(width);
      window->SetPageMinHeight(height);
    }
    surface->setGeometry(0, 0, width, height);
    DisableChildAlign(surface);
    TFinally align{[&] { EnableChildAlign(surface); }};
    TElementList& children = page->Children();
    // Children are built from last to first. Building pumps pending events, which may shorten the
    // list, so the index is tested again in each round before it is used.
    for (int i = children.Count() - 1; i >= 0; --i) {
      if (i >= children.Count()) continue;
      TBaseElement* child = children.GetElement(i);
      if (child && !child->IsDeleted()) BuildElementControl(page, child);
    }
    // Comes after the children, because building them may have marked the page as modified.
    page->SetModified(false);
    return page;
  } catch (const EQXSysException&) {
    // The program's own exceptions pass unchanged; other standard ones are turned into that type,
    // so callers have one type to expect.
    throw;
  } catch (const std::exception& e) {
    throw CreateSysException(e.what());
  }
}

// Sets the control's pointer to its element and wires the events for its class. The first match
// wins and the general container comes last, so an input or rich text is not wired as a container.
void TProjectHandler::AttachElementToControl(TBaseElement* element, QWidget* control) {
  if (TElementFamily* f = AsElementFamily(control)) f->SetElement(element);
  if (qobject_cast<TECustomRichViewEdit*>(control))
    WireRichTextElement(control);
  else if (qobject_cast<TECustomMultiInput*>(control))
    WireMultiInputControl(control);
  else if (qobject_cast<TECustomInput*>(control))
    WireInputControl(control);
  else if (qobject_cast<TECustomControl*>(control))
    WireContainerControl(control);
  if (auto* image = qobject_cast<TEImageSim*>(control)) {
    // Ends the loading state that BuildElementControl began for an image. The map mark needs a
    // "map" property with more than blanks in it, so a value of two spaces counts as no map.
    image->SetLoading(false);
    if (element->GetElementType() == kImageKind) {
      TProperty* map = element->SubProperties().Find("map");
      image->SetHasMap(map && !Trim(map->GetValue()).empty());
    }
  }
}

void TProjectHandler::BuildElementControl(TBaseElement* parent, TBaseElement* element) {
  // A control that the window inserts is made by the window; an element
  // that a library drop creates gets its control here.
  if (!project_ || !parent || !element) return;
  // The parent and the inserted control are both tested, so other additions made during an
  // insertion are still built here.
  if (parent == InsertionParentElement() && InsertionContext().InsertedControl) return;
  // A parent without a row is not on show, so its new child needs neither a row nor a control.
  if (!explorer_->HasNode(parent)) return;
  explorer_->BeginUpdate();
  TFinally tree{[this] { explorer_->EndUpdate(); }};
  // Pumped before the window and the parent's control are looked up, since an event may close or
  // replace them.
  PumpPending();

  // Element rows exist only while their page is open: a page being read gets none.
  TPageForm* window = WindowShowingPage(element->GetPage());
  QWidget* parentControl = ElementControlWidget(parent);
  if (!window || !parentControl || PageWindowOf(parentControl) != window) return;
  const int kind = element->GetElementType();
  // The row comes before the control and is a condition for it: ElementRemoved returns when there
  // is no row, so a control without one would miss its clean-up.
  explorer_->AddElementNode(parent, element);
  if (!explorer_->HasNode(element)) return;

  QWidget* control = nullptr;
  auto* panel = qobject_cast<TEConditionPanel*>(parentControl);
  // The panel makes the control of a condition, as a tab of its own. Under a parent that is no
  // panel the condition keeps its row but gets no control.
  if (kind == kConditionKind) {
    if (panel)
      if (TECondition* condition = panel->Conditions()->Add()) control = condition->Tab();
  } else {
    TElementRect r;
    element->GetRect(r);
    // Every class of the element map is made by name, registered or not yet.
    if (const TElementMapRow* row = ElementMapRow(ElementKindIndexByCode(kind));
        row && !IsClassRegistered(row->ClassName))
      RegisterClass(row->ClassName);
    // Negative positions are raised to 0 for the creation alone; the element's real position is
    // set further down, after its properties.
    control = CreateElementControlOnPage(window, ElementKindIndexByCode(kind), parentControl, std::max(0, r.Left),
                                         std::max(0, r.Top), r.Width, r.Height);
    // Script, XSL, CSS and dummy placeholders picture their element's own icon.
    ShowElementIconOnPlaceholder(control, element);
  }
  PumpPending();

  if (control) {
    TElementFamily* family = AsElementFamily(control);
    BeginElementControlUpdate(control);
    // The guard closes the update if something throws on the way. The normal path clears the flag
    // first and closes the update itself, so it is never closed twice.
    bool open = true;
    TFinally closeUpdate{[&] {
      if (open) EndElementControlUpdate(control);
    }};
    // Only the element's side is linked at this point, because ApplyElementProperties finds the
    // control through it. The control learns of its element in AttachElementToControl.
    SetElementControlLink(element, control);
    auto* image = qobject_cast<TEImageSim*>(control);
    if (image) image->SetLoading(true);

    const std::string base = ElementTypeName(kind);
    control->setObjectName(
        QString::fromStdString(MakeElementName(window, kind == kConditionKind ? panel : nullptr, base)));
    if (qobject_cast<TECustomRichViewEdit*>(control)) WireRichTextEditor(control);

    ApplyElementProperties(element);

    if (kind != kConditionKind) {
      TElementRect r;
      element->GetRect(r);
      // An element wholly beyond the left or top edge is moved into view and keeps the control's
      // size. With Left -50 and Width 30 the right edge is -20, so x becomes 0. With Left -10 and
      // Width 30 it is 20, so the element stays at -10, partly cut off.
      if (r.Left + r.Width < 0 || r.Top + r.Height < 0) {
        QRect b = ControlBounds(control);
        b.moveTo(std::max(0, r.Left), std::max(0, r.Top));
        SetControlBounds(control, b);
      } else {
        SetControlBounds(control, QRect(r.Left, r.Top, r.Width, r.Height));
      }
      PumpPending();
    }

    ApplyDockAndAnchors(element);

    // The handlers are wired after the properties, bounds and docking are set, so they do not take
    // those changes for the user's.
    AttachElementToControl(element, control);

    // With a paste point the control keeps its distance from the paste origin: point 100, control
    // at 30 and origin 20 give x = 110. Without one (a negative coordinate) it is shifted by the
    // paste offset. A negative origin or offset counts as 0, and so does a negative result with a
    // paste point.
    if (element->HasState(nsPasting)) {
      const QRect before = ControlBounds(control);
      QRect b = before;
      const QPoint pastePoint = window->PastePoint();
      if (pastePoint.x() >= 0 && pastePoint.y() >= 0) {
        b.moveTo(std::max(0, pastePoint.x() + b.x() - std::max(0, PasteOriginX)),
                 std::max(0, pastePoint.y() + b.y() - std::max(0, PasteOriginY)));
      } else {
        b.translate(std::max(0, PasteOffsetX), std::max(0, PasteOffsetY));
      }
      if (b != before) {
        SetControlBounds(control, b);
        // The shifted place goes back to the model if the element has a "rect" of its own. The
        // bounds are read again because the control may have settled on others than those asked
        // for.
        if (element->SubProperties().Find("rect")) {
          const QRect now = ControlBounds(control);
          element->SetRect(now.x(), now.y(), now.width(), now.height());
        }
      }
      // Recorded just while a bulk paste runs and when the parent is marked nsPasted.
      // ObserverEndBulkChange selects what is collected here.
      if (parent->HasState(nsPasted) && BulkUpdate && kind != kConditionKind) {
        PastedControls.push_back(control);
        GlobalPasteList().push_back(control);
      }
    }

    if (family) {
      // Changing the border can change the control's size, which must not be written back to the
      // element. The earlier value is restored, as the flag may already be set by an outer step.
      const bool was = SizeWriteBackSuppressed();
      SizeWriteBackSuppressed() = true;
      TFinally unsuppress{[&] { SizeWriteBackSuppressed() = was; }};
      family->Border()->SetFlat(window->FlatElementBorders());
    }

    // Cleared before the call, so an exception from the closing itself does not make the guard
    // close the update again.
    open = false;
    EndElementControlUpdate(control);

    SetElementControlState(control, OptionsToDesignFlags(GetElementRules(element)));
    UpdateElementReadOnly(control);
    KeepUnreadRichTextReadOnly(control);
    const bool armed = InsertionContext().InsertArmed;
    if (!armed) ResetElementControl(control);
    if (qobject_cast<TEMultiEditBoxSim*>(control)) MultiInputResized(control);
  }

  TElementList& children = element->Children();
  // If no control was made, each child's call returns for want of a parent control, so the subtree
  // gets no rows either.
  if (element->IsContainerKind() && children.Count() > 0) {
    const bool condPanel = kind == kCondPanelKind;
    if (control && !condPanel) DisableChildAlign(control);
    {
      TFinally align{[&] {
        if (control && !condPanel) EnableChildAlign(control);
      }};
      // Conditions are built in list order, because each one adds its tab to the panel. Other
      // containers are built from last to first, as the page is.
      if (condPanel) {
        for (int i = 0; i < children.Count(); ++i)
          if (TBaseElement* child = children.GetElement(i); child && !child->IsDeleted())
            BuildElementControl(element, child);
      } else {
        for (int i = children.Count() - 1; i >= 0; --i) {
          if (i >= children.Count()) continue;
          if (TBaseElement* child = children.GetElement(i); child && !child->IsDeleted())
            BuildElementControl(element, child);
        }
      }
    }
    if (auto* cp = qobject_cast<TEConditionPanel*>(control); cp && condPanel) {
      // Tab 0 is the fallback. With conditions A and B in the list and B first in sequence, tab 0
      // shows A and the next step changes to B.
      cp->SetTabIndex(0);
      if (cp->Conditions()->Count() > 1) ShowFirstConditionTab(cp, element);
    }
  }
  element->ResetRulesCache(true);
}

void TProjectHandler::ElementRemoved(TOMNode* /*parent*/, TBaseElement* element) {
  // A missing row means the element was handled before or never shown. This lets extraction,
  // deletion and destruction all report the same element while the work is done once.
  if (!project_ || !element || !explorer_->HasNode(element)) return;
  TInspectorServices& inspector = InspectorServices();
  // Used twice: before the links are cut, so a pending edit still finds its element, and again
  // after the row is gone, in case that removal brought the element back into the inspector.
  auto clearInspector = [&] {
    if (inspector.ShownNode() == element) {
      inspector.PostPendingEdit();
      inspector.InspectNode(nullptr);
      inspector.ClearCaption();
    }
  };
  clearInspector();
  if (QWidget* control = ElementControlWidget(element)) {
    // Out of both paste lists, so the end of a paste does not select a control whose element is
    // gone.
    PastedControls.erase(std::remove(PastedControls.begin(), PastedControls.end(), control), PastedControls.end());
    auto& global = GlobalPasteList();
    global.erase(std::remove(global.begin(), global.end(), control), global.end());
    // The control may outlive its element; it must not point at it then.
    if (TElementFamily* f = AsElementFamily(control); f && f->Element() == element) f->SetElement(nullptr);
  }
  explorer_->BeginUpdate();
  // Closes the tree update before the inspector is checked again, so that check sees what the
  // finished update left behind.
  TFinally done{[&] {
    explorer_->EndUpdate();
    clearInspector();
  }};
  explorer_->ElementNodeRemoved(element);
  if (inspector.ConditionEditorPanel() == element) inspector.CloseConditionEditor();
}

void TProjectHandler::ElementDestroyed(TOMNode* parent, TBaseElement* element) {
  ElementRemoved(parent, element);
}

// --- wiring -------------------------------------------------------------------------------------

void TProjectHandler::WireRichTextEditor(QWidget* editor) {
  auto* rich = qobject_cast<TECustomRichViewEdit*>(editor);
  if (!rich) return;
  // Undo belongs to the page model, not to the editor.
  rich->setUndoRedoEnabled(false);
  // Once per editor: the element's wiring runs this again.
  if (rich->property("qxRichEventsAttached").toBool()) return;
  rich->setProperty("qxRichEventsAttached", true);
  AttachRichTextEvents(editor);
}

void TProjectHandler::WireRichTextElement(QWidget* editor) {
  // Repeats the editor wiring for controls that were not made by BuildElementControl; the mark on
  // the widget keeps its events from being attached twice.
  WireRichTextEditor(editor);
  TElementFamily* f = AsElementFamily(editor);
  if (!f) return;
  f->OnResize = [this](QWidget* c) { RichTextResized(c); };
  f->OnMoved = [this](QWidget* c) { RichTextResized(c); };
  f->OnEnter = [this](QWidget* c) { ElementEntered(c); };
  f->OnExit = [this](QWidget* c) { ElementExited(c); };
  // Destroying the control deletes its element, here and in the wirings below. Where the element
  // must outlive its control, DetachDeleteHandlers has to run first.
  f->OnBeforeDestroy = [this](QWidget* c) { DeleteElementOfControl(c); };
}

void TProjectHandler::WireInputControl(QWidget* control) {
  TElementFamily* f = AsElementFamily(control);
  if (!f) return;
  f->OnResize = [this](QWidget* c) { InputResized(c); };
  // Moves and resizes share one handler in each of these wirings, so position and size take the
  // same way back to the element.
  f->OnMoved = [this](QWidget* c) { InputResized(c); };
  f->OnEnter = [this](QWidget* c) { ElementEntered(c); };
  f->OnExit = [this](QWidget* c) { ElementExited(c); };
  f->OnBeforeDestroy = [this](QWidget* c) { DeleteElementOfControl(c); };
}

void TProjectHandler::WireMultiInputControl(QWidget* control) {
  TElementFamily* f = AsElementFamily(control);
  if (!f) return;
  f->OnResize = [this](QWidget* c) { MultiInputResized(c); };
  f->OnMoved = [this](QWidget* c) { MultiInputResized(c); };
  f->OnEnter = [this](QWidget* c) { ElementEntered(c); };
  f->OnExit = [this](QWidget* c) { ElementExited(c); };
  f->OnBeforeDestroy = [this](QWidget* c) { DeleteElementOfControl(c); };
}

void TProjectHandler::WireContainerControl(QWidget* control) {
  TElementFamily* f = AsElementFamily(control);
  if (!f) return;
  f->OnResize = [this](QWidget* c) { ContainerResized(c); };
  f->OnMoved = [this](QWidget* c) { ContainerResized(c); };
  f->OnEnter = [this](QWidget* c) { ElementEntered(c); };
  // Containers have no work to do on exit. Setting it to null also drops a handler that an earlier
  // wiring may have left.
  f->OnExit = nullptr;
  f->OnBeforeDestroy = [this](QWidget* c) { DeleteElementOfControl(c); };
}

void TProjectHandler::ElementEntered(QWidget* control) {
  TElementFamily* f = AsElementFamily(control);
  if (!f || f->IsDestroying()) return;
  // Entering a control on a page in design mode is no reason to notify; outside it the main window
  // is told.
  if (!f->IsDesigning()) NotifyChanged(false);
}

// --- detaching ----------------------------------------------------------------------------------

void TProjectHandler::DetachControlsFromElements(QWidget* control) {
  if (!control) return;
  TElementFamily* f = AsElementFamily(control);
  if (f) f->SetElement(nullptr);
  // Goes down through containers alone, one level of direct children at a time; widgets inside
  // other kinds of control are not visited.
  if (qobject_cast<TECustomControl*>(control))
    for (QWidget* child : control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      DetachControlsFromElements(child);
}

// The counterpart of DetachControlsFromElements: it follows the model tree and clears the
// elements' links, so it also reaches elements whose controls are nested elsewhere.
void TProjectHandler::DetachElementsFromControls(TBaseElement* element) {
  if (!element) return;
  SetElementControlLink(element, nullptr);
  TElementList& children = element->Children();
  for (int i = 0; i < children.Count(); ++i) DetachElementsFromControls(children.GetElement(i));
}

void TProjectHandler::DetachDeleteHandlers(QWidget* control) {
  if (!control) return;
  // Cuts the way from a dying control to its element, and nothing else: the links and the other
  // handlers stay. It has to run before the widgets are destroyed.
  if (TElementFamily* f = AsElementFamily(control)) f->OnBeforeDestroy = nullptr;
  if (qobject_cast<TECustomControl*>(control))
    for (QWidget* child : control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      DetachDeleteHandlers(child);
}

}  // namespace qx

namespace qx {

// The program's controller answers the page windows, the membership
// questions of the element controls and the page-window registry.
void TProjectHandler::InstallPageServices() {
  pageServices_ = std::make_unique<TControllerPageServices>(*this);
  // Services someone installed on purpose (a test's fakes) stay.
  if (ProjectHandler() != this || PageWindowServices()) return;
  SetPageWindowServices(pageServices_.get());
  // This hook captures the handler, and the services installed above refer to it too.
  // UninstallPageServices therefore has to run before the handler is destroyed.
  SetProjectMembershipHook(
      [this](const TBaseElement* element) { return project_ && ProjectContainsNode(project_.get(), element); });
  TPageWindowRegistry registry;
  registry.IsOnOpenPageSurface = [](QWidget* control) { return IsControlOnOpenPage(control); };
  registry.FindPageForm = [](TEPage* page) -> QWidget* { return WindowShowingPage(page); };
  SetPageWindowRegistry(std::move(registry));
  // The inspector and the element helpers see the page windows' locks and selections.
  SetPageWindowLockHook([](const TBaseElement* page) -> std::optional<bool> {
    const TPageForm* window = WindowShowingPage(page);
    // No value means that the page is not open, which is different from an open page that is not
    // locked.
    if (!window) return std::nullopt;
    return window->IsLocked();
  });
  SetDesignSelectionHook([](QObject*& window, TBaseElement*& page, std::vector<QObject*>& selected) {
    TPageForm* w = GetActivePageForm();
    // On false the caller's window, page and list are left untouched, as nothing is assigned
    // before this test.
    if (!w || !w->IsDesignMode() || !w->PageModel()) return false;
    window = w;
    page = w->PageModel();
    for (QWidget* control : w->GetSelectedControls()) selected.push_back(control);
    return true;
  });
  InstallInsertionServices(*this);
  // What the compiler and the expression language read of the controller.
  TControllerHooks compiler;
  compiler.GetActivePageModel = []() -> TBaseElement* { return ActivePageModel(); };
  compiler.ListSitePages = [](TOMNode* node, std::vector<TBaseElement*>& pages) { ListSitePageModels(node, pages); };
  SetControllerHooks(std::move(compiler));
}

void TProjectHandler::UninstallPageServices() {
  // Takes the hooks out only if the services in place are this handler's own. A handler that stood
  // back in InstallPageServices thus leaves the others' services alone.
  if (pageServices_ && PageWindowServices() == pageServices_.get()) {
    SetPageWindowServices(nullptr);
    SetProjectMembershipHook(nullptr);
    SetPageWindowRegistry(TPageWindowRegistry());
    SetPageWindowLockHook(nullptr);
    SetDesignSelectionHook(nullptr);
    UninstallInsertionServices(*this);
    SetControllerHooks(TControllerHooks());
  }
  // Freed last, after the registry has let go of its raw pointer to the object.
  pageServices_.reset();
}

}  // namespace qx
