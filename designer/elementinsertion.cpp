/*
 * Puts new elements onto a page along two routes and answers the form designer's permission
 * questions. With the insert tool, the designer has already made a control, and
 * PageDesignerAfterInsertComponent gets a model element for it from the insertion host, or deletes
 * the control. With a drop, the model element is added first and its control is looked up
 * afterwards; that work is queued, then run inside the modal loop of TElementDragDropForm, which
 * ends in DropInsertElement. Both routes share the context returned by InsertionContext(), whose
 * flags keep a second drop out and mark which tool or drag is live. InstallInsertionHandlers
 * connects all this to a window's designer and has to run before its events get here.
 */
#include "designer/elementinsertion.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "designer/pageform.h"
#include "elements/bandaction.h"
#include "elements/condpanel.h"
#include "elements/customcontrol.h"
#include "elements/custominput.h"
#include "elements/custompanel.h"
#include "elements/designholder.h"
#include "elements/elementcontrols.h"
#include "elements/elementfamily.h"
#include "elements/elementmap.h"
#include "elements/formcontrol.h"
#include "elements/grtext.h"
#include "elements/optionlist.h"
#include "elements/placeholder.h"
#include "elements/richtext.h"
#include "elements/textsim.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/sysexception.h"
#include "model/notify.h"
#include "pagemodel/insertionservices.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"
#include "pagemodel/wizard.h"

namespace qx {

namespace {

// Runs the callable when the scope ends, by early return and by exception as well. Locals are
// destroyed in reverse order, so a TFinally declared after a TUpdatesLock runs before the lock's
// own destructor; that is why the clean-ups below call Release() themselves at the point where
// painting has to resume.
template <class F>
struct TFinally {
  F fn;
  ~TFinally() { fn(); }
};
template <class F>
TFinally(F) -> TFinally<F>;

// Holds a widget's painting off and gives it back as it was.
class TUpdatesLock {
public:
  // Remembers whether updates were on, so a lock on a widget that is already locked leaves it
  // locked when it ends.
  explicit TUpdatesLock(QWidget* w) : w_(w), was_(w && w->updatesEnabled()) {
    if (w_) w_->setUpdatesEnabled(false);
  }
  ~TUpdatesLock() { Release(); }
  // May be called more than once: the pointer is cleared, so the destructor does nothing after an
  // explicit release. A widget destroyed in the meantime reads as null and is skipped.
  void Release() {
    if (w_ && was_) w_->setUpdatesEnabled(true);
    w_ = nullptr;
  }

private:
  QPointer<QWidget> w_;
  bool was_;
};

void LogIgnored(const char* where, const std::exception& e) {
  LogToHandler(GetEventHandler(), std::string(where) + ": " + e.what(), 1);
}

// Tests the class by name through the meta-object, which also matches classes derived from it.
bool IsContainerElementControl(const QWidget* w) {
  return w && w->inherits("qx::TECustomPanel");
}

// The model a control stands for as a parent: the page of a surface, the element of any element control.
TBaseElement* ParentModelOf(const QWidget* w) {
  if (auto* h = qobject_cast<const TCustomDesignHolder*>(w)) return h->Page();
  return GetElementControlNode(w);
}

TPageWindowServices* Services() {
  return PageWindowServices();
}

// A page may be accepted by the window services alone; any other element, and a page they don't
// accept, needs the host's ProjectContainsNode. Without that callback the answer is no.
bool InProject(const TBaseElement* element) {
  if (!element) return false;
  TPageWindowServices* s = Services();
  if (element->IsPage() && s && s->IsProjectNode(element)) return true;
  const TInsertionHost& h = InsertionHost();
  return h.ProjectContainsNode && h.ProjectContainsNode(element);
}

// Goes from model to widget. Yields null when the element is not a TVElement, has no control yet,
// or its control is not of the element family, so callers have to test the result.
QWidget* ControlOf(TBaseElement* element) {
  auto* v = dynamic_cast<TVElement*>(element);
  auto* f = v ? dynamic_cast<TElementFamily*>(v->GetControl()) : nullptr;
  return f ? f->Widget() : nullptr;
}

bool IsPlaceholderControl(const QWidget* control) {
  return qobject_cast<const TECustomPlaceholderControl*>(control) || qobject_cast<const TEDummyText*>(control);
}

// With a host callback, disarming is left to it entirely. Without one the context is changed here,
// and PendingClass survives unless clearPending is set.
void ReleaseTool(bool clearPending) {
  if (InsertionHost().ReleaseInsertTool) {
    InsertionHost().ReleaseInsertTool(clearPending);
  } else {
    InsertionContext().InsertArmed = false;
    if (clearPending) InsertionContext().PendingClass.clear();
  }
}

// The deletion is bracketed by the designer's update calls, with EndUpdate after the control is
// gone. A QPointer to the control becomes null here, which the caller's clean-up relies on.
void FreeInsertedControl(TPageForm* window, QWidget* control) {
  TFormDesigner* designer = window->PageDesigner();
  designer->BeginUpdate();
  TFinally end{[&] { designer->EndUpdate(); }};
  delete control;
}

// Descends only through element controls, children before their parent. A condition tab does not
// get the flag itself, but its children do.
void ApplyFlatTree(QWidget* control, bool flag) {
  for (QWidget* child : control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (IsPageElementControl(child)) ApplyFlatTree(child, flag);
  if (!qobject_cast<TEConditionTab*>(control)) SetElementFlatBorder(control, flag);
}

}  // namespace

// --- state ------------------------------------------------------------------------------------

TInsertionContext& InsertionContext() {
  static TInsertionContext context;
  return context;
}

// Assigns into the one existing object, so references obtained earlier from InsertionContext()
// stay valid and see the idle state.
void ResetInsertionContext() {
  InsertionContext() = TInsertionContext{};
}

TInsertionHost& InsertionHost() {
  static TInsertionHost host;
  return host;
}

QObject* ExplorerDragSource() {
  if (QObject* tree = InsertionHost().ExplorerTree.data()) return tree;
  static QObject standIn;
  return &standIn;
}

// With step 8, 13 has remainder 5, 0.625 rounds to 1, and the result is 16; 12 has remainder 4,
// 0.5 rounds to 0, and the result is 8. Negative values have a negative remainder, whose quotient
// never rounds to 1, so they move toward zero: -5 gives 0. A step of zero or less returns the
// value unchanged and avoids a division by zero.
int SnapToGridStep(int value, int step) {
  if (step <= 0) return value;
  const int r = value % step;
  // nearbyint rounds halves to the even neighbour.
  if (std::nearbyint(static_cast<double>(r) / step) == 1.0) return value + (step - r);
  return value - r;
}

// --- the insert tool ------------------------------------------------------------------------

QPoint InsertionTopLeft(const QRect& bounds, bool snap, int stepX, int stepY) {
  int left = bounds.x(), top = bounds.y();
  if (snap) {
    left = SnapToGridStep(left, stepX);
    top = SnapToGridStep(top, stepY);
  }
  return QPoint(std::max(0, left), std::max(0, top));
}

// The edges are snapped, not the size. With step 8, left 16 and width 20, the right edge 36 snaps
// to 32 and the width becomes 16. With width 3, the edge 19 snaps back to 16, so it is pushed to
// 24 and the width is 8. Without snap the size is kept as it is, even when it is zero.
QRect InsertedRect(QPoint topLeft, QSize size, bool snap, int stepX, int stepY) {
  const int l = topLeft.x(), t = topLeft.y();
  int r = l + size.width(), b = t + size.height();
  if (snap) {
    r = SnapToGridStep(r, stepX);
    b = SnapToGridStep(b, stepY);
    if (r <= l) r = l + stepX;
    if (b <= t) b = t + stepY;
  }
  return QRect(l, t, r - l, b - t);
}

// Editing is refused first, so it stays refused even while the page loads.
bool LockedPageAllows(bool loading, TDesignAction action) {
  if (action == atEdit) return false;
  if (loading) return action != atSelect && action != atDelete;
  return action == atShow;
}

void ShowElementIconOnPlaceholder(QWidget* control, TBaseElement* element) {
  if (!control || !element || !IsPlaceholderControl(control) || !InsertionHost().ElementIconBitmap) return;
  auto* placeholder = qobject_cast<TECustomControl*>(control);
  if (!placeholder) return;
  const QImage icon = InsertionHost().ElementIconBitmap(element);
  if (!icon.isNull()) placeholder->SetDesignImage(&icon);
}

// Does nothing unless the tool is armed, so a control that the designer reports at other times
// keeps whatever model it has. The flag is cleared before the element is made, so one arming
// serves one insertion.
void PageDesignerAfterInsertComponent(TPageForm* window, QWidget* control) {
  TInsertionContext& ctx = InsertionContext();
  if (!window || !control || !window->IsDesignMode() || !window->PageModel() || !Services() || !ctx.InsertArmed) return;
  TVPage* page = window->PageModel();
  TFormDesigner* designer = window->PageDesigner();
  // The control can disappear on the way, through FreeInsertedControl or during the host's
  // callback, so later steps and the clean-up test this pointer and not the raw argument.
  QPointer<QWidget> made = control;

  page->BeginUndoGroupNamed("element inserted");
  ctx.InsertedControl = control;
  // Remembered so that the clean-up does not lift a lock that somebody else had set before.
  const bool notificationsWereLocked = OMNotificationsLocked();
  LockOMNotifications();
  window->SetInserting(true);
  ApplicationElementInsertion() = true;
  TUpdatesLock updates(window);
  ctx.InsertArmed = false;

  // Runs on each return below. The inserting flags fall first, painting resumes before the
  // relayout, and the undo group closes before the explorer is refreshed. The insert rectangle is
  // reset here, so the body has to read it before it returns.
  TFinally cleanup{[&] {
    window->SetInserting(false);
    ApplicationElementInsertion() = false;
    updates.Release();
    ctx.InsertionParent = nullptr;
    ctx.InsertedControl = nullptr;
    if (made) RelayoutElementTree(made);
    if (!notificationsWereLocked) UnlockOMNotifications();
    ctx.InsertionPoint = QPoint(-1, -1);
    window->ResetInsertRect();
    page->EndUndoGroupNamed("element inserted");
    if (InsertionHost().RefreshExplorerTree) InsertionHost().RefreshExplorerTree();
  }};

  const int index = ElementIndexByClass(control->metaObject());
  const QRect insertRect = window->InsertRect();
  // QRect's right edge is left + width - 1, so equal edges mean a rectangle of one pixel: a click
  // without dragging.
  const bool click = insertRect.left() == insertRect.right() && insertRect.top() == insertRect.bottom();
  const bool snap = window->IsSnapToGrid();
  const int sx = designer->GridStepX(), sy = designer->GridStepY();

  const QRect b = ControlBounds(control);
  const QPoint topLeft = InsertionTopLeft(b, snap, sx, sy);
  // A drag hands the host the control's size at the snapped position. A click hands over right and
  // bottom edges of -1, because no size was drawn; the size is then taken from the element once it
  // exists.
  QRect requested;
  if (click)
    requested.setCoords(topLeft.x(), topLeft.y(), -1, -1);
  else
    requested = QRect(topLeft, b.size());

  QWidget* parent = control->parentWidget();
  const std::string className = control->metaObject()->className();
  // The parent is checked again now that the control exists. On refusal the control is deleted,
  // pending events other than user input are handled, and the tool is released together with its
  // pending class.
  if (!parent || !CanInsertIntoContainer(parent, className)) {
    FreeInsertedControl(window, control);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ReleaseTool(true);
    return;
  }
  // Only map rows 1 to 24 have an element to make; the row lookup below depends on this check.
  if (index < 1 || index > 24) {
    // No element can stand behind a control of another class.
    FreeInsertedControl(window, control);
    return;
  }

  const TElementMapRow* row = ElementMapRow(index);
  TBaseElement* parentModel = ParentModelOf(parent);
  ctx.InsertionParent = parentModel;
  // A new rich-text element still has its own styles: they take the font of
  // what it was put into, unless that is rich text itself.
  if (auto* rich = qobject_cast<TERichViewEdit*>(control); rich && !qobject_cast<TECustomRichViewEdit*>(parent)) {
    const QFont font = parent->font();
    rich->ResetStylesFromFont(&font);
  }
  TBaseElement* element = nullptr;
  // Both the host callback and a parent model are needed. If either is missing, or the host
  // returns null, the control is removed, so that none stays on the page without an element.
  if (InsertionHost().CreateElementForControl && parentModel)
    element = InsertionHost().CreateElementForControl(parentModel, row->Kind, requested, control, window);
  if (!element) {
    if (made) FreeInsertedControl(window, made);
    return;
  }

  // A failure while placing is only logged: the element exists by now and is kept, with whatever
  // geometry it had reached.
  try {
    QSize size = b.size();
    if (click) {
      const QRect def = GetElementRect(element);
      size = QSize(def.right() - def.left(), def.bottom() - def.top());
    }
    const QRect rect = InsertedRect(topLeft, size, snap, sx, sy);
    // The drawn rectangle is stored in the model first, and only for an element that has a "rect"
    // property. After a click there is no drawn size to store.
    if (!click && element->SubProperties().Find("rect"))
      element->SetRect(rect.x(), rect.y(), rect.width(), rect.height());
    if (made) ShowElementIconOnPlaceholder(made, element);
    element->MoveToFirst();
    if (made) {
      SetControlBounds(made, rect);
      ResetElementControl(made);
      // ResetElementControl may change the control's size, so the size is read back and stored in
      // the model, while the position stays the snapped one.
      const QRect now = ControlBounds(made);
      element->SetRect(rect.x(), rect.y(), now.width(), now.height());
      SetElementFlatBorder(made, window->FlatElementBorders());
      RelayoutParentElement(made);
    }
  } catch (const std::exception& e) {
    LogIgnored("Placing the new element", e);
  }
  if (Services()->IsProjectNode(page)) page->SetModified(true);
}

// A locked window is decided by LockedPageAllows alone. On an unlocked one, an instance that is
// null or not a widget may undergo any action but editing.
bool PageDesignerAction(TPageForm* window, QObject* instance, TDesignAction action) {
  if (action == atEdit || !window) return false;
  if (window->IsLocked()) return LockedPageAllows(window->IsLoading(), action);
  if (!instance || !instance->isWidgetType()) return true;
  switch (action) {
    case atSelect: return !window->IsBusy() && CanSelectElementControl(instance);
    case atDelete: return CanDeleteElementControl(instance);
    case atInsertInto: {
      // While the page loads, undoes, redoes or runs an insertion, controls are created by the
      // program and not by the tool, so PendingClass says nothing about them and is not checked.
      if (window->IsLoading() || window->IsUndoingOrRedoing() || ApplicationElementInsertion()) return true;
      if (CanInsertIntoContainer(instance, InsertionContext().PendingClass)) return true;
      // This question has a side effect: a refused parent also disarms the tool and clears the
      // pending class.
      if (InsertionContext().InsertArmed || window->PageDesigner()->IsInsertArmed()) ReleaseTool(true);
      return false;
    }
    case atMove: return CanMoveElementControl(instance);
    case atResize: return CanResizeElementControl(instance);
    case atShow: return true;
    case atEdit: return false;
  }
  return true;
}

// --- drops ------------------------------------------------------------------------------------

bool IsControlOnEditablePage(const QWidget* control) {
  if (!control || qobject_cast<const TPageForm*>(control)) return false;
  try {
    TBaseElement* model = nullptr;
    // The surface and containers are asked about themselves, since the drop goes into them. For
    // other element controls the parent's model is asked, because the new element becomes a
    // sibling.
    if (qobject_cast<const TCustomDesignHolder*>(control) || IsContainerElementControl(control))
      model = ParentModelOf(control);
    else if (IsPageElementControl(control))
      model = ParentModelOf(control->parentWidget());
    if (!model || !InProject(model)) return false;
    return model->AllowsAddChild();
  } catch (const std::exception& e) {
    LogIgnored("Drop target", e);
    return false;
  }
}

// Starts with the node itself, so a page is its own answer.
TEPage* FindElementPage(TOMNode* node) {
  for (TOMNode* n = node; n; n = n->GetOwner()) {
    if (auto* page = dynamic_cast<TEPage*>(n)) return page;
    if (!AsElement(n)) return nullptr;
  }
  return nullptr;
}

bool AcceptElementDrop(QWidget* target, QObject* source) {
  const TInsertionHost& h = InsertionHost();
  TLibraryDrag lib;
  // Once the library explorer claims the source, its answer is final and the project explorer's
  // test below is not reached.
  if (source && h.LibraryDragSource && h.LibraryDragSource(source, lib))
    return lib.HasDragObject && lib.HasFocusedNode && IsControlOnEditablePage(target) &&
           (lib.Kind == dkLibraryElement || lib.Kind == dkLibraryReference);
  if (source && source == ExplorerDragSource()) {
    // The tree accepts only the palette's programmatic drop, marked by ExplorerDrag.Active; a drag
    // that the user started in the tree is refused.
    const bool userDrag = h.ExplorerTreeDragging && h.ExplorerTreeDragging();
    return InsertionContext().ExplorerDrag.Active && IsControlOnEditablePage(target) && !userDrag;
  }
  return false;
}

bool PageDesignerDragOver(TPageForm* window, QObject* source, QWidget* target) {
  if (!window || window->isMinimized() || window->IsLocked()) return false;
  return AcceptElementDrop(target, source);
}

void PageDesignerDragDrop(TPageForm* window, QObject* source, int x, int y, QWidget* target) {
  TInsertionContext& ctx = InsertionContext();
  // DropWindow also serves as the guard against re-entry: the modal loop below goes on delivering
  // events, so another drop can arrive while this one runs.
  if (!window || !window->PageModel() || ctx.DropWindow || window->IsDestroying()) return;
  if (window->isMinimized() || !IsControlOnEditablePage(target)) return;
  const TInsertionHost& h = InsertionHost();
  QWidget* library = h.LibraryExplorerWindow ? h.LibraryExplorerWindow() : nullptr;
  TElementDragDropForm dropWindow(library);
  ctx.DropWindow = &dropWindow;
  if (h.SetLibraryDropping) h.SetLibraryDropping(true);
  TVPage* page = window->PageModel();
  page->BeginUndoGroupNamed("PageDesignerDragDrop");
  // Declared after dropWindow, so it runs while that window still exists, and also when RunDrop
  // throws. The notification and the focus change below still fall inside the undo group.
  TFinally cleanup{[&] {
    page->EndUndoGroupNamed("PageDesignerDragDrop");
    if (h.SetLibraryDropping) h.SetLibraryDropping(false);
    ctx.DropWindow = nullptr;
    if (h.RefreshExplorerTree) h.RefreshExplorerTree();
  }};
  ctx.DropPoint = QPoint(x, y);
  // An error of the insertion reaches the application's handler, which shows it.
  QWidget* made = dropWindow.RunDrop(window, target, source, x, y);
  if (made) {
    if (Services()) Services()->NotifyChanged();
    window->FocusSelection();
  }
}

// Window, source and target can all be destroyed before the queued call runs. Without the window
// or target nothing happens; a vanished source arrives as null, which AcceptElementDrop refuses.
void PostPageDesignerDrop(TPageForm* window, QObject* source, QWidget* target, QPoint point) {
  QPointer<TPageForm> w = window;
  QPointer<QObject> from = source;
  QPointer<QWidget> into = target;
  QMetaObject::invokeMethod(
      window,
      [w, from, into, point] {
        if (w && into) PageDesignerDragDrop(w, from, point.x(), point.y(), into);
      },
      Qt::QueuedConnection);
}

// --- the drop window ------------------------------------------------------------------------

TElementDragDropForm::TElementDragDropForm(QWidget* keepActive)
    : TUnscaledForm(nullptr), keepActive_(keepActive), closeTimer_(new QTimer(this)) {
  setObjectName("ElementDragDropForm");
  setWindowTitle("Drag & Drop");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  resize(108, 36);
  closeTimer_->setInterval(50);
  // Calls the base class's done() directly, bypassing the override that can refuse to close. Each
  // tick closes the window only if the insertion has finished and the window is showing.
  connect(closeTimer_, &QTimer::timeout, this, [this] {
    if (done_ && isVisible()) QDialog::done(Accepted);
  });
}

TElementDragDropForm::~TElementDragDropForm() {
  if (InsertionContext().DropWindow == this) InsertionContext().DropWindow = nullptr;
}

// exec() shows the window, showEvent queues Insert(), and Insert() leaves result_ or error_ behind
// before the loop ends. The fields are reset first because the same window could be run again.
QWidget* TElementDragDropForm::RunDrop(TPageForm* window, QWidget* target, QObject* source, int x, int y) {
  TInsertionContext& ctx = InsertionContext();
  if (ctx.DropRunning || ctx.DropInserting) return nullptr;
  window_ = window;
  target_ = target;
  source_ = source;
  x_ = x;
  y_ = y;
  result_ = nullptr;
  error_ = nullptr;
  done_ = false;
  ctx.DropRunning = true;
  // Clears both flags even if the loop ended without Insert() having run; otherwise later drops
  // would be turned away at the top.
  TFinally end{[&] {
    ctx.DropRunning = false;
    ctx.DropInserting = false;
    closeTimer_->stop();
  }};
  exec();
  // The error is carried out of the modal loop and thrown again here, because Qt does not support
  // exceptions passing through its event loop.
  if (error_) std::rethrow_exception(error_);
  return result_;
}

void TElementDragDropForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  // As small as a window the system still shows, so that it stays modal.
  resize(1, 1);
  keepLook_.Hold(keepActive_);
  // The insertion runs in the window's own modal loop, once it is up.
  if (InsertionContext().DropRunning) QTimer::singleShot(0, this, [this] { Insert(); });
}

void TElementDragDropForm::hideEvent(QHideEvent* event) {
  keepLook_.Release();
  keepActive_ = nullptr;
  TUnscaledForm::hideEvent(event);
}

// Moves the drop from waiting to inserting, so a second queued call returns at once. One of the
// two flags is set until the work ends, which is what done() looks at.
void TElementDragDropForm::Insert() {
  TInsertionContext& ctx = InsertionContext();
  if (!ctx.DropRunning) return;
  ctx.DropRunning = false;
  ctx.DropInserting = true;
  // The drag has ended before anything is made.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  try {
    result_ = window_ && target_ ? DropInsertElement(window_, target_, source_, x_, y_) : nullptr;
  } catch (...) {
    error_ = std::current_exception();
  }
  ctx.DropInserting = false;
  done_ = true;
  // An error closes the window immediately; success leaves the closing to the timer's next tick.
  if (error_)
    QDialog::done(Rejected);
  else
    closeTimer_->start();
}

// Escape and the window's close request arrive here through QDialog::reject(), so neither can end
// the modal loop while the drop is under way.
void TElementDragDropForm::done(int result) {
  if (InsertionContext().DropRunning || InsertionContext().DropInserting) return;
  QDialog::done(result);
}

namespace {

QWidget* InsertBasicElement(TPageForm* window, TBaseElement* parentModel, QWidget* parentControl, int x, int y) {
  TInsertionContext& ctx = InsertionContext();
  const TElementMapRow* row = ElementMapRow(ctx.ExplorerDrag.MapRow);
  if (!row) return nullptr;
  TVPage* page = window->PageModel();
  TFormDesigner* designer = window->PageDesigner();
  const std::string name = parentModel->Children().MakeUniqueElementName(row->TypeName, "");
  window->SetDropInserting(true);
  designer->HideHandles();
  TUpdatesLock updates(window);
  // The undo group belongs to the page of the parent element; the window's page stands in when the
  // parent has none.
  TBaseElement* pageOfElement = parentModel->IsPage() ? parentModel : parentModel->GetPage();
  if (!pageOfElement) pageOfElement = page;
  pageOfElement->BeginUndoGroupNamed("insert basic element");
  TFinally cleanup{[&] {
    pageOfElement->EndUndoGroupNamed("insert basic element");
    updates.Release();
    window->SetDropInserting(false);
    designer->ShowHandles();
  }};
  TBaseElement* element = parentModel->Children().AddElement(name, row->Kind);
  if (!element) return nullptr;
  TBaseElement::EnsureElementId(element);
  QWidget* control = ControlOf(element);
  // A control outside this window, or none at all, is not positioned, but the element is still
  // kept.
  if (control && window->isAncestorOf(control)) {
    QRect b = ControlBounds(control);
    b.moveTo(x, y);
    SetControlBounds(control, b);
    if (!ApplicationElementInsertion()) {
      designer->Select(control);
      // AlignToGrid works on the selection, so it runs only when the new control is the whole
      // selection; otherwise other controls would move too.
      if (designer->SelectedCount() == 1 && designer->IsSelected(control)) designer->AlignToGrid();
    }
  }
  element->MoveToFirst();
  if (control && IsControlOnEditablePage(control) && IsContainerElementControl(control) && parentControl) {
    const QRect client = ClientRectOf(parentControl);
    QRect b = ControlBounds(control);
    // A container is shrunk to end at its parent's client edge, but not below 20. At x 180 with
    // width 100 in a client 250 wide, its edge 280 is too far and the width becomes 70; at x 240
    // it becomes 20 and still reaches past the edge.
    if (b.right() + 1 > client.width()) b.setWidth(std::max(20, client.width() - b.x()));
    if (b.bottom() + 1 > client.height()) b.setHeight(std::max(20, client.height() - b.y()));
    SetControlBounds(control, b);
    SetElementFlatBorder(control, window->FlatElementBorders());
  }
  return control;
}

QWidget* InsertLibraryElement(TPageForm* window, TBaseElement* parentModel, QWidget* parentControl,
                              const TLibraryDrag& drag, int x, int y) {
  // Checked before any flag is set or the model is touched, so this error needs no clean-up.
  if (!ProjectOrLibraryFileExists(drag.FileName))
    throw EqxSafeException(
        Format("File \"%s\" does not exist.", ToDisplayPath(ResolveNotationPath(drag.FileName, false))));
  TInsertionContext& ctx = InsertionContext();
  TFormDesigner* designer = window->PageDesigner();
  const std::string base = ExtractFileTitle(drag.FileName);
  const std::string name = parentModel->Children().MakeUniqueElementName(base, "");
  const std::string controlName = MakeElementName(window, parentControl, base);
  window->SetDropInserting(true);
  // While this is set, PageDesignerAction lets controls be inserted without checking the pending
  // class, which the nested controls of a definition depend on.
  ApplicationElementInsertion() = true;
  if (PageWindowHost()) PageWindowHost()->StartGauge();
  designer->HideHandles();
  TUpdatesLock updates(window);
  ctx.InsertionParent = parentModel;
  // Texts left by an earlier wizard are cleared, so what is read after the insertion can only come
  // from this one.
  ctx.PostInsertName.clear();
  ClearWizardResults();
  TFinally cleanup{[&] {
    ctx.InsertionParent = nullptr;
    window->SetDropInserting(false);
    ApplicationElementInsertion() = false;
    if (PageWindowHost()) PageWindowHost()->StopGauge();
    updates.Release();
    designer->ShowHandles();
  }};
  TBaseElement* element = nullptr;
  auto* list = dynamic_cast<TVElementList*>(&parentModel->Children());
  // Compared in the error branch to tell whether the failed call had already added something to
  // the parent.
  const int before = parentModel->Children().Count();
  try {
    if (!list) return nullptr;
    // Where the element list places the new element in its container.
    DropPosition() = {x, y};
    element = list->AddComponentInstance(name, drag.FileName, !drag.AsReference);
    // Only a wizard that this drop ran leaves these texts.
    const TWizardResults& results = LastWizardResults();
    ctx.PostInsertCommand = results.Text1;
    ctx.PostInsertName = results.Text2;
    // The wizard's name replaces the generated one. If the model rejects it, the element keeps the
    // generated name and the insertion goes on.
    if (element && !ctx.PostInsertName.empty()) {
      try {
        element->SetName(ctx.PostInsertName);
      } catch (const std::exception& e) {
        LogIgnored("Name left by the wizard", e);
      }
    }
  } catch (const std::exception& e) {
    updates.Release();
    // A half-made element is looked for at index 0 and freed, unless it is the one already
    // returned in element, which is taken out of its owner list instead. Painting is turned on
    // again before this.
    if (parentModel->Children().Count() > before)
      if (TBaseElement* partial = parentModel->Children().GetElement(0); partial && partial != element)
        TOMNode::Free(partial);
    if (element && element->GetOwnerList()) element->GetOwnerList()->Remove(element);
    throw CreateSysException(e.what());
  }
  if (!element) return nullptr;
  TBaseElement::EnsureElementId(element);
  QWidget* control = ControlOf(element);
  // Only a control directly on the surface is named and positioned here. Inside a container, the
  // position handed over through DropPosition() stands.
  if (control && control->parentWidget() == window->Page()) {
    // controlName was chosen before the element was made. If another object in the window carries
    // it by now, a new name is generated.
    if (!TEDesignController::UniqueControlName(window, controlName).empty() &&
        window->findChild<QObject*>(QString::fromStdString(controlName)) &&
        window->findChild<QObject*>(QString::fromStdString(controlName)) != control)
      control->setObjectName(QString::fromStdString(MakeElementName(window, nullptr, base)));
    else
      control->setObjectName(QString::fromStdString(controlName));
    QRect b = ControlBounds(control);
    int l = x, t = y;
    if (window->IsSnapToGrid()) {
      l = SnapToGridStep(l, designer->GridStepX());
      t = SnapToGridStep(t, designer->GridStepY());
    }
    // Snapped first and then kept at zero or more, as InsertionTopLeft does for the tool.
    b.moveTo(std::max(0, l), std::max(0, t));
    SetControlBounds(control, b);
    ApplyFlatTree(control, window->FlatElementBorders());
    element->MoveToFirst();
  }
  // The flags clear before the new control is selected: a busy window refuses the selection.
  window->SetDropInserting(false);
  ApplicationElementInsertion() = false;
  if (control && window->IsDesignMode()) designer->Select(control);
  return control;
}

}  // namespace

QWidget* DropInsertElement(TPageForm* window, QWidget* target, QObject* source, int x, int y) {
  if (!window || !target) return nullptr;
  TInsertionContext& ctx = InsertionContext();
  // A drop that arrives while the insert tool is armed only disarms the tool and inserts nothing;
  // the pending class is kept.
  if (ctx.InsertArmed || window->PageDesigner()->IsInsertArmed()) {
    window->PageDesigner()->ReleaseInsert();
    ReleaseTool(false);
    return nullptr;
  }
  // Asked again because the queued call and the modal loop lie between the drop and this point,
  // and the drag or the page may have changed.
  if (!AcceptElementDrop(target, source)) return nullptr;

  TBaseElement* parentModel = nullptr;
  QWidget* parentControl = nullptr;
  if (target == window->Page()) {
    parentModel = window->PageModel();
    if (!Services() || !Services()->IsProjectNode(parentModel)) return nullptr;
    parentControl = target;
  } else if (IsContainerElementControl(target)) {
    parentModel = GetElementControlNode(target);
    parentControl = target;
  } else {
    // The element goes beside the target, so the point is moved into the parent's coordinates: a
    // drop at (5, 7) on a control at (50, 20) becomes (55, 27).
    parentControl = target->parentWidget();
    parentModel = ParentModelOf(parentControl);
    const QRect b = ControlBounds(target);
    x += b.x();
    y += b.y();
  }
  if (!parentModel || !parentControl) return nullptr;

  TLibraryDrag lib;
  const TInsertionHost& h = InsertionHost();
  int kind = dkNoDrag;
  // Asks the library explorer again, since this call also fills lib with the file name that the
  // insertion needs.
  if (h.LibraryDragSource && h.LibraryDragSource(source, lib))
    kind = lib.Kind;
  else if (source == ExplorerDragSource())
    kind = ctx.ExplorerDrag.Kind;

  QWidget* made = nullptr;
  if (kind == dkBasicElement)
    made = InsertBasicElement(window, parentModel, parentControl, x, y);
  else if (kind == dkLibraryElement || kind == dkLibraryReference)
    made = InsertLibraryElement(window, parentModel, parentControl, lib, x, y);
  else
    return nullptr;
  if (!made) return nullptr;

  if (h.RevealElementNode) h.RevealElementNode(parentModel, GetElementControlNode(made));
  if (ctx.PostInsertCommand == "BUILD_PAGE") {
    // The command is cleared before the build starts, so it cannot be carried out a second time
    // for a later insertion.
    ctx.PostInsertCommand.clear();
    if (h.BuildActivePage) h.BuildActivePage();
  } else if (!ctx.PostInsertCommand.empty()) {
    LogToHandler(GetEventHandler(), "An unknown command after an insertion was ignored: " + ctx.PostInsertCommand, 1);
    ctx.PostInsertCommand.clear();
  }
  return made;
}

// --- borders and alerts -----------------------------------------------------------------------

bool KeepsNativeBorder(const QWidget* control) {
  if (!control) return false;
  if (qobject_cast<const TEScriptControl*>(control) || qobject_cast<const TEButtonSim*>(control) ||
      qobject_cast<const TEDummyText*>(control) || qobject_cast<const TEDummyControl*>(control) ||
      qobject_cast<const TEXSLControl*>(control) || qobject_cast<const TEListBoxSim*>(control) ||
      qobject_cast<const TEXSLTemplateControl*>(control))
    return true;
  // Has to come before the general test below, which would otherwise count these two as inputs
  // that keep their border.
  if (qobject_cast<const TETextField*>(control) || qobject_cast<const TEEditBoxSim*>(control)) return false;
  return qobject_cast<const TECustomInput*>(control) || qobject_cast<const TECustomMultiInput*>(control);
}

// Controls outside the element family, and those that draw their native border, are left as they
// are.
void SetElementFlatBorder(QWidget* control, bool flag) {
  TElementFamily* f = AsElementFamily(control);
  if (!f || KeepsNativeBorder(control)) return;
  f->Border()->SetFlat(flag);
}

void RefreshElementAlerts(QWidget* control) {
  if (auto* c = qobject_cast<TECustomControl*>(control))
    c->RefreshAlerts();
  else if (auto* h = qobject_cast<TCustomDesignHolder*>(control))
    h->RefreshAlerts();
}

void TPageForm::SetFlatElementBorders(bool flag) {
  if (flag == flatBorders_) return;
  flatBorders_ = flag;
  const bool design = IsDesignMode();
  if (design) designer_->BeginUpdate();
  TFinally end{[&] {
    if (design) designer_->EndUpdate();
  }};
  // The previous value is put back at the end, so a caller that had already set the flag keeps it.
  // It is restored before the designer's EndUpdate, because the later guard is destroyed first.
  bool& suppressed = InsertionContext().BorderUpdate;
  const bool was = suppressed;
  suppressed = true;
  TFinally restore{[&] { suppressed = was; }};
  for (QWidget* child : page_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!IsPageElementControl(child)) continue;
    QPointer<QWidget> alive = child;
    ApplyFlatTree(child, flag);
    // Lets the window repaint between element trees without taking user input. If the child has
    // vanished or the window is being destroyed afterwards, the loop ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!alive || destroying_) break;
  }
}

// --- the page window's hooks --------------------------------------------------------------------

void InstallInsertionHandlers(TPageForm* window) {
  TFormDesigner* designer = window->PageDesigner();
  // The handlers hold a guarded pointer, so a designer that outlives the window gets a refusal or
  // no action.
  QPointer<TPageForm> w = window;
  designer->OnAction = [w](QObject* instance, TDesignAction action, bool& allow) {
    allow = w && PageDesignerAction(w, instance, action);
  };
  designer->OnAfterInsertComponent = [w](QWidget* control) {
    if (w) PageDesignerAfterInsertComponent(w, control);
  };
  designer->OnDragOver = [w](QWidget* target, QPoint, QDropEvent* event, bool& accept) {
    accept = w && PageDesignerDragOver(w, event->source(), target);
  };
  designer->OnDragDrop = [w](QWidget* target, QPoint point, QDropEvent* event) {
    if (!w || !target) return;
    // The source is read now, since the event is gone when the queued drop runs. The point is
    // converted from the page to the target's client area: (120, 80) on a target at (100, 50) with
    // client origin (2, 2) becomes (18, 28).
    PostPageDesignerDrop(w, event->source(), target, target->mapFrom(w->Page(), point) - ClientOriginOf(target));
  };
}

}  // namespace qx
