/*
 * Carries out the edit commands of the active page: choosing a tool, inserting, cut, copy and
 * paste, sizing, order and alignment. In design mode they work on the designer's selection and its
 * elements through OMClipboard; otherwise cut, copy and paste go to the focused edit or rich-text
 * control. The Can... functions answer for the commands' enabled states, and the clipboard
 * commands ask them again before acting. Insertion runs on the shared InsertionContext and on
 * hooks set by InstallInsertionServices. Flags and undo groups are closed by guard objects, so
 * early returns and exceptions restore them too.
 */
#include "controller/elementcommands.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <algorithm>

#include "controller/activepage.h"
#include "controller/explorer.h"
#include "controller/inspectorservices.h"
#include "controller/membership.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "controller/targetelement.h"
#include "designer/elementinsertion.h"
#include "designer/pageform.h"
#include "elements/condpanel.h"
#include "elements/customcontrol.h"
#include "elements/custominput.h"
#include "elements/designholder.h"
#include "elements/elementcontrols.h"
#include "elements/elementfamily.h"
#include "elements/elementmap.h"
#include "elements/richtext.h"
#include "foundation/eventlog.h"
#include "foundation/sysexception.h"
#include "model/node.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/elementutils.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// Calls fn when the scope is left, by return or by exception. Guards run in reverse order of
// declaration, which several routines below rely on. fn must not throw, as an exception out of a
// destructor ends the program.
template <class F>
struct TFinally {
  F fn;
  ~TFinally() { fn(); }
};
// The struct has no constructor to deduce F from; this guide lets a guard be written with a lambda
// and no template argument.
template <class F>
TFinally(F) -> TFinally<F>;

constexpr int kCondPanelKind = 7;
// A mask of three bits, 0x1000, 0x40 and 0x2: IsPageUsable turns a page down if any one of them is
// set.
constexpr TOMNodeState kBlockingStates = 0x1042;

// Holds 0 or crInsertTool. It is a mark and does not change the cursor by itself;
// ReleasePaletteCursor uses it to know whether there is anything to undo.
int gPaletteCursor = 0;

bool IsContainerControl(const QWidget* w) {
  // inherits compares class names, so this text has to change along with the class or its
  // namespace.
  return w && (qobject_cast<const TCustomDesignHolder*>(w) || w->inherits("qx::TECustomPanel"));
}

// The focused control of the window that lies on its surface, with a cell
// editor standing for its rich-text element.
QWidget* FocusedSurfaceControl(TPageForm* window) {
  if (!window) return nullptr;
  // This is the window's own record of its focused child, which Qt keeps even while another window
  // is active.
  QWidget* focused = window->focusWidget();
  if (!focused || !window->Page() || focused == window->Page()) return nullptr;
  // The cell editor is replaced by its outer editor before the test for the surface, so that the
  // test and the caller see the element's control.
  focused = GetOuterRichTextEditor(focused);
  if (!window->Page()->isAncestorOf(focused)) return nullptr;
  return focused;
}

bool IsEditFamily(const QWidget* w) {
  return qobject_cast<const TECustomInput*>(w) || qobject_cast<const TECustomMultiInput*>(w);
}

// A control that is neither kind of edit, or null, has no selection; EditReadOnly calls the same
// control read-only. Both answers thus lead to a refusal.
bool EditHasSelection(QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->selectedText().size() > 0;
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->textCursor().selectedText().size() > 0;
  return false;
}

bool EditReadOnly(QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->isReadOnly();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->isReadOnly();
  return true;
}

TECustomRichViewEdit* RichOf(QWidget* w) {
  return qobject_cast<TECustomRichViewEdit*>(w);
}

bool CaretInTable(TECustomRichViewEdit* rich) {
  return rich->textCursor().currentTable() != nullptr;
}

// Not being read-only is not enough: the control must also accept changes at the moment.
bool RichEditable(TECustomRichViewEdit* rich) {
  return !rich->isReadOnly() && rich->AcceptsChanges();
}

bool SystemClipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

// The focus goes away from the window while its elements change, and back afterwards.
class TFocusAside {
public:
  explicit TFocusAside(TPageForm* window) : window_(window) {
    had_ = window && (window->hasFocus() || window->isAncestorOf(QApplication::focusWidget()));
    if (had_) window->clearFocus();
  }
  ~TFocusAside() {
    if (had_ && window_) window_->setFocus();
  }

private:
  // Becomes null if the window is destroyed in the meantime, so the destructor does not touch a
  // dead window.
  QPointer<TPageForm> window_;
  bool had_ = false;
};

// The selected controls of which no ancestor is selected, with the parent of the first of them.
QList<QWidget*> TopLevelSelection(TPageForm* window, bool forDeletion) {
  // With a panel and a button inside it both selected, the panel alone is returned, since the
  // button goes along with it; taking both would handle the button twice.
  QList<QWidget*> out;
  const QList<QWidget*> selected = window->PageDesigner()->Selection();
  for (QWidget* c : selected) {
    bool ancestorSelected = false;
    for (QWidget* p = c->parentWidget(); p && p != window->Page(); p = p->parentWidget())
      if (selected.contains(p)) ancestorSelected = true;
    if (ancestorSelected) continue;
    if (forDeletion && !CanDeleteElementControl(c)) continue;
    out.append(c);
  }
  if (out.isEmpty()) return out;
  QWidget* parent = out.first()->parentWidget();
  // What is left shares one parent, that of the first control. If the first lies on the page and
  // another in an unselected panel, the second is dropped.
  out.erase(std::remove_if(out.begin(), out.end(), [parent](QWidget* c) { return c->parentWidget() != parent; }),
            out.end());
  return out;
}

bool CanCutElement(TBaseElement* element) {
  return element && element->AllowsDelete();
}

// The first selected control's element, and whether the clipboard's content may go into it.
bool PasteFitsSelection(TPageForm* window) {
  const QList<QWidget*> sel = window->PageDesigner()->Selection();
  // With nothing selected the page itself is the target. A selected element that is no container
  // does not refuse either, because the paste then looks for a container among its owners.
  if (sel.isEmpty()) return true;
  TBaseElement* element = GetElementControlNode(sel.first());
  if (!element) return false;
  return !element->IsContainerKind() || element->CanPaste();
}

}  // namespace

TElementCommandHost& ElementCommandHost() {
  static TElementCommandHost host;
  return host;
}

// The hooks keep a plain pointer to the handler, so UninstallInsertionServices has to run before
// the handler is destroyed.
void InstallInsertionServices(TProjectHandler& handler) {
  TInsertionHost& h = InsertionHost();
  TProjectHandler* self = &handler;
  h.CreateElementForControl = [self](TBaseElement* parent, int kind, const QRect& rect, QWidget* control,
                                     TPageForm* window) {
    return self->CreateElementForControl(parent, kind, rect, control, window);
  };
  h.ElementIconBitmap = [self](TBaseElement* element) {
    // Looked up at each call, so the explorer may come later than the hooks; without one the icon
    // is an empty image.
    TProjectExplorer* explorer = ProjectExplorerOf(self);
    return explorer ? explorer->Images().ElementIconBitmap(element) : QImage();
  };
  h.ProjectContainsNode = [self](const TOMNode* node) {
    return self->Project() && ProjectContainsNode(self->Project(), node);
  };
  h.ReleaseInsertTool = [](bool clearPending) { ReleaseInsertTool(clearPending); };
  // A tree that is already set is left alone; in the same way, uninstalling clears the tree only
  // if it is this handler's.
  if (!h.ExplorerTree && handler.ExplorerTree()) h.ExplorerTree = handler.ExplorerTree();
}

void UninstallInsertionServices(TProjectHandler& handler) {
  TInsertionHost& h = InsertionHost();
  h.CreateElementForControl = nullptr;
  h.ElementIconBitmap = nullptr;
  h.ProjectContainsNode = nullptr;
  h.ReleaseInsertTool = nullptr;
  if (h.ExplorerTree && h.ExplorerTree == handler.ExplorerTree()) h.ExplorerTree = nullptr;
}

// --- the active page -------------------------------------------------------------------------

bool IsPageUsable(TPageForm* window) {
  // The window is checked before its page model is asked for, so a null, foreign or closing window
  // is refused early.
  if (!window || !IsPageWindow(window) || window->IsDestroying() || IsWindowMinimized(window)) return false;
  TVPage* page = window->PageModel();
  if (!page || window->IsLocked() || window->IsBusy()) return false;
  return page->IsLoaded() && (page->GetState() & kBlockingStates) == 0;
}

// --- the palette --------------------------------------------------------------------------------

void ReleaseInsertTool(bool clearPending) {
  // Takes the insert tool back everywhere: in the palette, in the designers of all page windows
  // and in the cursor. With clearPending false the chosen class is remembered for later.
  TInsertionContext& ctx = InsertionContext();
  if (clearPending) ctx.PendingClass.clear();
  if (ElementCommandHost().ReleasePalette) ElementCommandHost().ReleasePalette();
  for (TPageForm* w : PageWindows())
    if (w && w->PageDesigner()->IsInsertArmed()) w->PageDesigner()->ReleaseInsert();
  ctx.InsertArmed = false;
  ReleasePaletteCursor();
}

// Each refusal also releases the tool, so the palette does not keep a choice that cannot be used.
// While the handler is binding, the pending class is kept; the other refusals clear it.
void SelectInsertTool(int kind) {
  TProjectHandler* handler = ProjectHandler();
  if (handler && handler->Binding) {
    ReleaseInsertTool(false);
    return;
  }
  TPageForm* window = GetActivePageForm();
  if (!window || !window->CanInsertElements()) {
    ReleaseInsertTool(true);
    return;
  }
  const TElementMapRow* row = ElementMapRow(ElementKindIndexByCode(kind));
  if (!row) {
    ReleaseInsertTool(true);
    return;
  }
  // Set before the palette is told, so the hook already finds the new class in the context.
  InsertionContext().PendingClass = row->ClassName;
  if (ElementCommandHost().PaletteChoice) ElementCommandHost().PaletteChoice(row->ClassName);
}

void ArmPaletteCursor() {
  gPaletteCursor = crInsertTool;
}

void ReleasePaletteCursor() {
  // Qt keeps override cursors on a stack, and the loop below empties it. This test protects
  // cursors set by others when the insert cursor was not armed.
  if (gPaletteCursor != crInsertTool) return;
  gPaletteCursor = 0;
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

int PaletteCursorMark() {
  return gPaletteCursor;
}

// --- insertion ----------------------------------------------------------------------------------

void InsertElementFromPopup(int kind) {
  TProjectHandler* handler = ProjectHandler();
  if (handler && handler->Binding) {
    ReleaseInsertTool(false);
    return;
  }
  TPageForm* window = GetActivePageForm();
  if (!window || !window->CanInsertElements()) {
    ReleaseInsertTool(true);
    return;
  }
  // Done here with true, so the pending class is cleared as well; InsertElementAt would release
  // the tool but keep the class.
  if (InsertionContext().InsertArmed) ReleaseInsertTool(true);
  QWidget* control = InsertElementAt(window, nullptr, kind);
  // Selects the new control only if it really lies in this window and the window is still in
  // design mode after the insertion.
  if (control && window->isAncestorOf(control) && window->IsDesignMode()) {
    window->PageDesigner()->Select(control);
    RelayoutParentElement(control);
  }
}

QWidget* InsertElementAt(TPageForm* window, QWidget* parent, int kind) {
  TInsertionContext& ctx = InsertionContext();
  if (ctx.InsertArmed) ReleaseInsertTool(false);
  // The insertion point serves one call. It is reset on each return below, refusals included, so
  // the next insertion does not land at an old spot.
  TFinally resetPoint{[&] { ctx.InsertionPoint = QPoint(-1, -1); }};
  if (!window || !IsPageWindow(window) || window->IsDestroying() || !window->IsDesignMode()) return nullptr;
  TFormDesigner* designer = window->PageDesigner();
  const QList<QWidget*> selected = designer->Selection();
  // With several controls selected there is no single place to insert at.
  if (selected.size() > 1) return nullptr;

  // The earlier value is put back at the end, so an insertion inside another does not clear the
  // flag for the outer one.
  const bool wasInserting = ApplicationElementInsertion();
  ApplicationElementInsertion() = true;
  window->SetDropInserting(true);
  TFinally flags{[&] {
    ApplicationElementInsertion() = wasInserting;
    window->SetDropInserting(false);
  }};

  QWidget* first = selected.isEmpty() ? nullptr : selected.first();
  QWidget* into = nullptr;
  // The container is chosen in this order: the given parent, the active tab of a selected
  // condition panel, a selected container that can be edited, the parent of another selected
  // control, and last the page.
  if (parent && window->isAncestorOf(parent)) {
    into = parent;
  } else if (auto* panel = qobject_cast<TEConditionPanel*>(first)) {
    into = panel->GetActiveTab();
    // A condition panel without an active tab refuses, rather than letting the element fall into
    // the panel beside its tabs.
    if (!into) return nullptr;
  } else if (first && IsContainerControl(first) && IsControlOnEditablePage(first)) {
    into = first;
  } else if (first) {
    into = first->parentWidget();
  } else {
    into = window->Page();
  }
  // Whatever way was taken, the container must be the page or lie in this window, and must be able
  // to hold elements.
  if (!into || (into != window->Page() && !window->isAncestorOf(into)) || !IsContainerControl(into)) return nullptr;

  QPoint p;
  if (ctx.InsertionPoint != QPoint(-1, -1)) {
    // The stored point is in screen coordinates, while the insertion wants it relative to the
    // container's client area.
    p = into->mapFromGlobal(ctx.InsertionPoint) - ClientOriginOf(into);
  } else if (first) {
    // Shifted so that the new element does not hide the selected one: a control at (20, 30) gives
    // (28, 38).
    p = ControlBounds(first).topLeft() + QPoint(8, 8);
  } else {
    // Reached only through a shortcut: a little inside the container.
    p = QPoint(8, 8);
  }
  const QRect client = ClientRectOf(into);
  // Keeps at least 10 pixels inside the client area: with a width of 100, x is at most 90. In a
  // container narrower than 10 the limit is negative, and the outer max makes it 0.
  p.setX(std::max(0, std::min(p.x(), client.width() - 10)));
  p.setY(std::max(0, std::min(p.y(), client.height() - 10)));

  const int row = ElementKindIndexByCode(kind);
  const TElementMapRow* mapRow = ElementMapRow(row);
  // The insertion is presented as a drag of a basic element from the explorer, so it runs through
  // the same DropInsertElement as a real drop. An unknown kind goes in as row -1 with an empty
  // type name.
  ctx.ExplorerDrag = TExplorerDrag{true, dkBasicElement, mapRow ? row : -1, mapRow ? mapRow->TypeName : ""};
  TFinally resetDrag{[&] { ctx.ExplorerDrag = TExplorerDrag{}; }};
  try {
    return DropInsertElement(window, into, ExplorerDragSource(), p.x(), p.y());
  } catch (const std::exception& e) {
    // A failed insertion is logged and reported as null; the guards above still reset the flags,
    // the drag and the point.
    EQXSysException::LogTo(&e, GetEventHandler());
    return nullptr;
  }
}

// --- enabled states -----------------------------------------------------------------------------

bool CanCopyOnPage(TPageForm* window) {
  if (!IsPageUsable(window)) return false;
  if (window->IsDesignMode()) return window->PageDesigner()->SelectedCount() > 0;
  // Outside design mode the command concerns the text being edited, so a window that neither is
  // active nor holds the focus is refused.
  if (!window->isActiveWindow() && !window->hasFocus() && !window->isAncestorOf(QApplication::focusWidget()))
    return false;
  // This may be null; both casts then give null and the answer is false.
  QWidget* c = FocusedSurfaceControl(window);
  if (IsEditFamily(c)) return EditHasSelection(c);
  if (TECustomRichViewEdit* rich = RichOf(c)) return rich->textCursor().hasSelection();
  return false;
}

// In design mode the first selected control decides. The others are sorted out during the cut,
// where those that cannot be deleted are passed over.
bool CanCutOnPage(TPageForm* window) {
  if (!IsPageUsable(window)) return false;
  if (window->IsDesignMode()) {
    const QList<QWidget*> sel = window->PageDesigner()->Selection();
    return !sel.isEmpty() && CanCutElement(GetElementControlNode(sel.first()));
  }
  if (!CanCopyOnPage(window)) return false;
  QWidget* c = FocusedSurfaceControl(window);
  if (IsEditFamily(c)) return !EditReadOnly(c);
  // With the caret in a table, cutting is refused while copying stays possible; pasting follows
  // the same rule.
  if (TECustomRichViewEdit* rich = RichOf(c)) return RichEditable(rich) && !CaretInTable(rich);
  return false;
}

bool CanPasteOnPage(TPageForm* window) {
  if (!IsPageUsable(window)) return false;
  // The object model's clipboard counts here, while the edits below look at the system clipboard.
  if (window->IsDesignMode()) return OMClipboardHasData() && PasteFitsSelection(window);
  QWidget* c = FocusedSurfaceControl(window);
  if (IsEditFamily(c)) return !EditReadOnly(c) && SystemClipboardHasText();
  if (TECustomRichViewEdit* rich = RichOf(c)) return RichEditable(rich) && rich->canPaste() && !CaretInTable(rich);
  return false;
}

bool CanCopy() {
  return CanCopyOnPage(GetActivePageForm());
}

bool CanPaste() {
  return CanPasteOnPage(GetActivePageForm());
}

// Works out the states in one pass instead of calling the Can... functions one by one. A page that
// cannot be used returns the states untouched, as they were initialised.
TEditStates GetEditStates(TPageForm* window) {
  TEditStates s;
  if (!window || !IsPageWindow(window) || window->IsLocked() || IsWindowMinimized(window) || !IsPageUsable(window))
    return s;
  if (window->IsDesignMode()) {
    s.CanSelectAll = true;
    const QList<QWidget*> sel = window->PageDesigner()->Selection();
    if (sel.isEmpty()) {
      // With nothing selected there is nothing to cut or copy, but the page itself can take a
      // paste.
      s.CanPaste = OMClipboardHasData();
      return s;
    }
    TBaseElement* element = GetElementControlNode(sel.first());
    s.ElementSelected = s.CanCopy = element != nullptr;
    s.CanCut = s.CanCopy && CanCutElement(element);
    s.CanPaste = element && OMClipboardHasData() && (!element->IsContainerKind() || element->CanPaste());
    return s;
  }
  QWidget* c = FocusedSurfaceControl(window);
  if (IsEditFamily(c)) {
    s.CanSelectAll = true;
    s.CanCopy = EditHasSelection(c);
    s.CanCut = s.CanCopy && !EditReadOnly(c);
    s.CanPaste = !EditReadOnly(c) && SystemClipboardHasText();
  } else if (TECustomRichViewEdit* rich = RichOf(c)) {
    s.CanSelectAll = true;
    s.CanCopy = rich->textCursor().hasSelection();
    // Leaves cut and paste unset for a caret in a table, after copy has been decided.
    if (CaretInTable(rich)) return s;
    const bool editable = RichEditable(rich);
    s.CanCut = s.CanCopy && editable;
    s.CanPaste = editable && rich->canPaste();
  }
  return s;
}

// --- the clipboard ------------------------------------------------------------------------------

void CutSelectionFromActivePage() {
  TPageForm* window = GetActivePageForm();
  if (!window || !CanCopyOnPage(window) || window->IsLocked()) return;
  if (!window->IsDesignMode()) {
    QWidget* c = FocusedSurfaceControl(window);
    if (auto* line = qobject_cast<QLineEdit*>(c))
      line->cut();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(c))
      plain->cut();
    else if (TECustomRichViewEdit* rich = RichOf(c); rich && RichEditable(rich) && !CaretInTable(rich))
      rich->cut();
    return;
  }
  const QList<QWidget*> controls = TopLevelSelection(window, true);
  if (controls.isEmpty()) return;
  TFormDesigner* designer = window->PageDesigner();
  // Cleared once, before the loop, so that the elements of all the controls gather in it. An empty
  // selection has returned by now and leaves the old content in place.
  OMClipboard().Clear();
  OMClipboard().SetKeepIds(true);
  designer->ClearSelection();
  // An edit still open in the inspector is posted while its element is still on the page.
  InspectorServices().PostPendingEdit();
  TVPage* page = window->PageModel();
  page->BeginUndoGroupNamed("CutSelectionFromActivePage");
  {
    TFinally close{[&] { page->EndUndoGroupNamed("CutSelectionFromActivePage"); }};
    // Declared after the group's guard and so destroyed before it: the focus returns while the
    // undo group is still open.
    TFocusAside focus(window);
    for (QWidget* control : controls) {
      TBaseElement* element = GetElementControlNode(control);
      if (!element || !CanDeleteElementControl(control)) continue;
      // The links between element and control are cut on both sides before the element leaves,
      // because the control lives on until the deletion below.
      TProjectHandler::DetachElementsFromControls(element);
      TProjectHandler::DetachControlsFromElements(control);
      ClearPropertyEditor();
      designer->AddToSelection(control);
      element->CutToClipboard();
    }
  }
  // The selection was emptied above and refilled with the detached controls, so exactly those are
  // deleted.
  designer->DeleteSelection();
}

void CopySelectionFromActivePage() {
  TPageForm* window = GetActivePageForm();
  if (!window || !CanCopyOnPage(window)) return;
  if (!window->IsDesignMode()) {
    QWidget* c = FocusedSurfaceControl(window);
    if (auto* line = qobject_cast<QLineEdit*>(c))
      line->copy();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(c))
      plain->copy();
    else if (TECustomRichViewEdit* rich = RichOf(c); rich && RichEditable(rich) && !CaretInTable(rich))
      rich->copy();
    return;
  }
  // Passing false lets elements that may not be deleted be copied all the same.
  const QList<QWidget*> controls = TopLevelSelection(window, false);
  if (controls.isEmpty()) return;
  OMClipboard().Clear();
  TFocusAside focus(window);
  for (QWidget* control : controls)
    if (TBaseElement* element = GetElementControlNode(control)) element->CopyToClipboard();
}

// Null when the control is no condition panel, has no conditions or has no active tab; the paste
// then falls back to the page.
TBaseElement* GetActiveConditionElement(QWidget* panel) {
  auto* p = qobject_cast<TEConditionPanel*>(panel);
  if (!p || p->Conditions()->Count() == 0) return nullptr;
  TEConditionTab* tab = p->GetActiveTab();
  return tab ? GetElementControlNode(tab) : nullptr;
}

// Climbs from the element itself through its owners to the first container that takes the
// clipboard's content: for a button in a willing panel, that panel. Reaching a page or site gives
// null, which the caller turns into the page.
TBaseElement* FindContainerForPaste(TBaseElement* element) {
  for (TBaseElement* e = element; e; e = AsElement(e->GetOwner())) {
    if (e->IsPage() || e->GetKind() == okSite) return nullptr;
    if (e->IsContainerKind() && e->CanPaste()) return e;
  }
  return nullptr;
}

void PasteClipboardToActivePage(bool forgetPastePoint) {
  TPageForm* window = GetActivePageForm();
  if (!window || !CanPasteOnPage(window) || window->IsDestroying() || !window->PageModel()) return;
  TProjectHandler* handler = ProjectHandler();
  TVPage* page = window->PageModel();
  TFormDesigner* designer = window->PageDesigner();
  // Controls found in this list after the paste get selected, so leftovers from an earlier paste
  // must not remain.
  GlobalPasteList().clear();
  window->SetPasting(true);
  page->BeginUndoGroupNamed("PasteClipboardDataToActivePage");
  bool pasted = false;
  QPointer<QWidget> targetControl;
  {
    // Closes both at the end of the inner block, so that the new selection further down is made
    // after the pasting state and the undo group have ended.
    TFinally close{[&] {
      window->SetPasting(false);
      page->EndUndoGroupNamed("PasteClipboardDataToActivePage");
    }};
    if (window->IsDesignMode()) {
      TOMClipboard& clip = OMClipboard();
      TElementRect bounds;
      clip.GetBounds(bounds);
      bool refused = false;
      for (int i = 0; i < clip.GetCount(); ++i) {
        TBaseElement* e = clip.GetElement(i);
        // A single null, page, site or project entry refuses the whole paste; nothing is pasted in
        // part.
        if (!e || e->IsPage() || e->GetKind() == okSite || e->GetKind() == okProject) refused = true;
      }
      if (!refused) {
        TBaseElement* target = page;
        const QList<QWidget*> sel = designer->Selection();
        if (!sel.isEmpty()) {
          if (qobject_cast<TEConditionPanel*>(sel.first())) {
            target = GetActiveConditionElement(sel.first());
          } else if (TBaseElement* element = GetElementControlNode(sel.first())) {
            target = FindContainerForPaste(element);
          }
          if (!target) target = page;
        }
        targetControl = ElementControlWidget(target);
        if (!targetControl || (targetControl != window->Page() && !window->isAncestorOf(targetControl)) ||
            !IsContainerControl(targetControl)) {
          window->ClearPastePoint();
        } else {
          if (forgetPastePoint) window->ClearPastePoint();
          if (handler) {
            // Records where the copied elements stood, with no shift, before a free place is
            // looked for.
            handler->PasteOriginX = bounds.Left;
            handler->PasteOriginY = bounds.Top;
            handler->PasteOffsetX = handler->PasteOffsetY = 0;
            const bool hasChildren =
                std::any_of(targetControl->children().begin(), targetControl->children().end(),
                            [](QObject* o) { return IsPageElementControl(o) && !qobject_cast<TEConditionTab*>(o); });
            // A shift is needed only if the container already holds elements, condition tabs not
            // counted, and no paste point was given. With bounds at (40, 40) and a free point at
            // (48, 56) the offsets become 8 and 16.
            if (hasChildren && window->PastePoint() == QPoint(-1, -1)) {
              QPoint free;
              TEDesignController::FindFreeGridPoint(targetControl, QPoint(bounds.Left, bounds.Top), free,
                                                    window->IsSnapToGrid(), window->GridStepY(), window->GridStepX());
              handler->PasteOffsetX = free.x() - bounds.Left;
              handler->PasteOffsetY = free.y() - bounds.Top;
            }
          }
          designer->ClearSelection();
          // Lets queued events run before the paste, but holds back user input, so that no click
          // or key changes the page in between.
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
          // The growth of this count tells whether the paste brought anything in.
          const int before = target->Children().Count();
          {
            TFocusAside focus(window);
            target->PasteFromClipboard();
          }
          pasted = target->Children().Count() > before;
          if (pasted) RelayoutElementTree(window->Page());
          window->ClearPastePoint();
        }
      }
    } else {
      QWidget* c = FocusedSurfaceControl(window);
      if (auto* line = qobject_cast<QLineEdit*>(c)) {
        if (!line->isReadOnly()) line->paste();
      } else if (auto* plain = qobject_cast<QPlainTextEdit*>(c)) {
        if (!plain->isReadOnly()) plain->paste();
      } else if (TECustomRichViewEdit* rich = RichOf(c); rich && RichEditable(rich) && !CaretInTable(rich)) {
        rich->paste();
      }
    }
  }
  if (!window->IsDesignMode()) return;
  // The list is copied and emptied at once, so the selection and layout steps below work on a
  // fixed set.
  std::vector<QPointer<QWidget>> list = GlobalPasteList();
  GlobalPasteList().clear();
  // Controls destroyed since they were listed have become null here and are dropped.
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  if (!list.empty()) {
    designer->ClearSelection();
    for (const QPointer<QWidget>& c : list) designer->AddToSelection(c);
    RelayoutElementTree(window->Page());
  } else if (pasted && targetControl && window->isAncestorOf(targetControl)) {
    // Elements came in but no control of theirs was listed, so the container is selected to show
    // where they went.
    designer->Select(targetControl);
    RelayoutElementTree(targetControl);
  }
}

// --- arrangement --------------------------------------------------------------------------------

namespace {

TPageForm* DesignWindowWithSelection() {
  TPageForm* window = GetActivePageForm();
  if (!window || !window->IsDesignMode() || !window->PageModel() || window->PageDesigner()->SelectedCount() == 0)
    return nullptr;
  return window;
}

// Switches alignment off or on for a control and, if asked, everything below it. A control of
// neither kind is passed over, but its children are still visited. Pair the two calls with the
// same recursive flag, or some controls are switched one way only.
void SetAlignTree(QWidget* control, bool recursive, bool enable) {
  if (!control) return;
  if (auto* c = qobject_cast<TECustomControl*>(control)) {
    if (enable)
      c->EnableAlign();
    else
      c->DisableAlign();
  } else if (auto* h = qobject_cast<TCustomDesignHolder*>(control)) {
    if (enable)
      h->EnableAlign();
    else
      h->DisableAlign();
  }
  if (!recursive) return;
  // Direct children are enough, as the recursion goes deeper itself; a full search would reach a
  // grandchild twice.
  for (QWidget* child : control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    SetAlignTree(child, true, enable);
}

}  // namespace

void ToggleDesignMode() {
  TPageForm* window = GetActivePageForm();
  // The mode is switched only while the focus is in the page window, not when the user is working
  // in another one.
  if (!window || !(window->hasFocus() || window->isAncestorOf(QApplication::focusWidget()))) return;
  window->SetDesignerActive(!window->IsDesignMode());
}

void ResizeSelectedElements(int kind) {
  TPageForm* window = DesignWindowWithSelection();
  if (!window) return;
  static constexpr int kPairs[4][2] = {{szNoChange, szShrinkToSmallest},
                                       {szNoChange, szGrowToLargest},
                                       {szShrinkToSmallest, szNoChange},
                                       {szGrowToLargest, szNoChange}};
  // Protects the table above. Kinds 0 and 1 change the second dimension given to SizeSelection, 2
  // and 3 the first: kind 1 passes szNoChange and szGrowToLargest.
  if (kind < 0 || kind > 3) return;
  TVPage* page = window->PageModel();
  page->BeginUndoGroupNamed("sizechanging");
  TFinally close{[&] { page->EndUndoGroupNamed("sizechanging"); }};
  window->PageDesigner()->SizeSelection(kPairs[kind][0], kPairs[kind][1]);
}

void BringSelectionToFront() {
  TPageForm* window = DesignWindowWithSelection();
  if (!window) return;
  window->PageDesigner()->BringToFront();
  // The designer has restacked the controls; the elements now follow, so that the model agrees
  // with the screen. Front corresponds to the first place among the elements, back to the last.
  for (QWidget* c : window->PageDesigner()->Selection())
    if (TBaseElement* e = GetElementControlNode(c); e && PageContainsNode(window->PageModel(), e)) e->MoveToFirst();
}

void SendSelectionToBack() {
  TPageForm* window = DesignWindowWithSelection();
  if (!window) return;
  window->PageDesigner()->SendToBack();
  for (QWidget* c : window->PageDesigner()->Selection())
    if (TBaseElement* e = GetElementControlNode(c); e && PageContainsNode(window->PageModel(), e)) e->MoveToLast();
}

void AlignSelectionToGrid() {
  if (TPageForm* window = DesignWindowWithSelection()) window->PageDesigner()->AlignToGrid();
}

void DisableAlignTree(QWidget* control, bool recursive) {
  SetAlignTree(control, recursive, false);
}

void EnableAlignTree(QWidget* control, bool recursive) {
  SetAlignTree(control, recursive, true);
}

void ShowFirstConditionTab(QWidget* panel) {
  auto* p = qobject_cast<TEConditionPanel*>(panel);
  if (!p || p->IsDestroying()) return;
  TBaseElement* element = GetElementControlNode(p);
  // With one child or none there is no other tab to switch to.
  if (!element || element->Children().Count() <= 1) return;
  const std::vector<TBaseElement*> conditions = GetSequencedChildElements(element);
  if (conditions.empty()) return;
  // The first condition by the elements' sequence is shown, which need not be the first child
  // control. Without a tab control for it, the panel stays as it is.
  if (auto* tab = qobject_cast<TEConditionTab*>(ElementControlWidget(conditions.front()))) p->ShowControl(tab);
}

}  // namespace qx
