// Elements and their controls over their life: the change event, the model
// element of a freshly inserted control, the element of a deleted control,
// undo and redo, the find context, cloning a page and saving it under a new
// name, and the handle that keeps the project file open.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <algorithm>

#include "controller/activepage.h"
#include "controller/elementcommands.h"
#include "controller/inspectorservices.h"
#include "controller/membership.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "designer/elementinsertion.h"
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
#include "foundation/exceptions.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "model/elementsaver.h"
#include "model/geometry.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/project.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

constexpr int kFormKind = 5;
constexpr int kConditionKind = 8;
constexpr const char* kCloneError = "An error occurred while cloning page.";
constexpr const char* kSaveAsError = "An error occurred while saving page.";

// Runs the given function when the scope ends, by return or by exception. Guards in one scope run
// in reverse order of declaration. The function must not throw, because destructors are noexcept
// by default and the program would end.
template <class F>
struct TFinally {
  F fn;
  ~TFinally() { fn(); }
};
template <class F>
TFinally(F) -> TFinally<F>;

void LogSwallowed(const std::exception& e) {
  EQXSysException::LogTo(&e, GetEventHandler());
}

// Acts on the two control classes that have an align switch and ignores other widgets. Every
// disable needs its matching enable, which the callers leave to a TFinally.
void SetAlignDisabled(QWidget* w, bool off) {
  if (auto* c = qobject_cast<TECustomControl*>(w)) {
    if (off)
      c->DisableAlign();
    else
      c->EnableAlign();
  } else if (auto* h = qobject_cast<TCustomDesignHolder*>(w)) {
    if (off)
      h->DisableAlign();
    else
      h->EnableAlign();
  }
}

// Covers the widget itself and then its children at every depth; null is accepted and does
// nothing.
void SetAlignDisabledTree(QWidget* w, bool off) {
  if (!w) return;
  SetAlignDisabled(w, off);
  for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    SetAlignDisabledTree(child, off);
}

// The file is copied block by block; every block must be written whole.
bool CopyFileChecked(const std::string& source, const std::string& target) {
  QFile in(ToQString(ToNativePath(source)));
  QFile out(ToQString(ToNativePath(target)));
  // NewOnly makes the open fail when the target exists. An existing file is therefore never
  // overwritten, and the removal below can only hit a file created here.
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  bool ok = true;
  while (ok && !in.atEnd()) {
    // A file of 150000 bytes goes through as blocks of 65536, 65536 and 18928 bytes. An empty
    // block counts as a failure only when the source reports an error.
    const QByteArray block = in.read(65536);
    if (block.isEmpty() && in.error() != QFileDevice::NoError) ok = false;
    if (ok && out.write(block) != block.size()) ok = false;
  }
  // Writes are buffered, so a full disk may show up only on flushing or closing. Both are checked
  // before the copy counts as done.
  if (ok && !out.flush()) ok = false;
  out.close();
  if (ok && out.error() != QFileDevice::NoError) ok = false;
  // No partial copy is left behind.
  if (!ok) out.remove();
  return ok;
}

}  // namespace

// --- the change event ---------------------------------------------------------------------------

void TProjectHandler::NotifyChanged(bool force) {
  // A change reported while notifications are suspended is dropped here, not queued. Otherwise the
  // inspector is refreshed before the listener is called.
  if (IsNotifySuspended()) return;
  RefreshInspector(force);
  if (OnChange) OnChange(this);
}

void TProjectHandler::RefreshInspector(bool force) {
  // Tested here again because the history step calls this method directly.
  if (IsNotifySuspended()) return;
  RefreshInspectorSelection(project_.get(), force);
}

// --- creation and deletion ----------------------------------------------------------------------

TBaseElement* TProjectHandler::CreateElementForControl(TBaseElement* parent, int kind, const QRect& rect,
                                                       QWidget* control, TPageForm* window) {
  // Builds the model element for a control that already exists, then ties the two together. A
  // missing argument or an unknown kind gives null. After an exception the result is whatever
  // element had been made by then, so a returned element may be only partly set up.
  if (!parent || !control || !window) return nullptr;
  // One insertion disarms the palette; the class stays pending for the
  // designer's questions while the element is made.
  ReleaseInsertTool(false);
  SetAlignDisabled(control, true);
  TFinally align{[&] { SetAlignDisabled(control, false); }};
  const TElementMapRow* row = ElementMapRow(ElementKindIndexByCode(kind));
  if (!row) return nullptr;
  const std::string name = parent->Children().MakeUniqueElementName(row->TypeName, kind == kFormKind ? "/" : "");
  BeginElementControlUpdate(control);
  // Tells whether the design update still has to be closed. The normal path closes it before the
  // final steps and the guard covers the other exits. The flag drops before the call, so the
  // update is never ended twice.
  bool open = true;
  TFinally closeUpdate{[&] {
    if (open) EndElementControlUpdate(control);
  }};
  auto* image = qobject_cast<TEImageSim*>(control);
  if (image) image->SetLoading(true);
  TBaseElement* element = nullptr;
  try {
    // The window made the control: the observer must not make another.
    TBaseElement* const savedParent = InsertionParentElement();
    // The insertion context is shared, so the old values are kept and put back for an insertion
    // that may be running around this one. The QPointer turns null if that widget dies meanwhile,
    // so no dangling pointer is restored.
    const QPointer<QWidget> savedControl = InsertionContext().InsertedControl;
    InsertionParentElement() = parent;
    InsertionContext().InsertedControl = control;
    TFinally restoreParent{[&] {
      InsertionParentElement() = savedParent;
      InsertionContext().InsertedControl = savedControl;
    }};
    element = parent->Children().AddElement(name, kind);
    if (!element) return nullptr;
    TBaseElement::EnsureElementId(element);

    control->setObjectName(QString());
    control->setObjectName(QString::fromStdString(
        MakeElementName(window, kind == kConditionKind ? control : nullptr, ElementTypeName(kind))));

    // An empty rectangle, with no width or height, gives only the position, and the size the
    // element already has is kept.
    if (rect.isEmpty()) {
      TElementRect r;
      element->GetRect(r);
      element->SetRect(rect.x(), rect.y(), r.Width, r.Height);
    } else {
      element->SetRect(rect.x(), rect.y(), rect.width(), rect.height());
    }
    if (qobject_cast<TECustomRichViewEdit*>(control)) WireRichTextEditor(control);
    explorer_->AddElementNode(parent, element);
    SetElementControlLink(element, control);

    ApplyElementProperties(element);
    AttachElementToControl(element, control);
    open = false;
    EndElementControlUpdate(control);
    SetElementControlState(control, OptionsToDesignFlags(GetElementRules(element)));
    UpdateElementReadOnly(control);
    KeepUnreadRichTextReadOnly(control);
    ResetElementControl(control);

    // Applying the properties and attaching can change the size of the control, so the model takes
    // the real size but the requested corner. A request at 40, 30 without a size and a control
    // that came out 120 by 24 store 40, 30, 120, 24.
    QRect b = ControlBounds(control);
    b.moveTo(rect.topLeft());
    element->SetRect(b.x(), b.y(), b.width(), b.height());
    NotifyChanged(true);
  } catch (const std::exception& e) {
    // The insertion stays as far as it went.
    LogSwallowed(e);
  }
  return element;
}

void TProjectHandler::DeleteElementOfControl(QWidget* control) {
  // Removes the element only while its window is alive in design mode and the element still
  // belongs to a page of the open project. A control that goes away because its window closes must
  // leave the model as it is.
  if (!project_ || !control) return;
  TPageForm* window = PageWindowOf(control);
  if (!window || window->IsDestroying() || !window->IsDesignMode()) return;
  TBaseElement* element = GetElementControlNode(control);
  TVPage* page = window->PageModel();
  if (!element || !page || !PageContainsNode(page, element) || !IsProjectNode(project_.get(), page)) return;
  // A parent on its way out takes its element, and with it this one.
  for (QWidget* p = control->parentWidget(); p && p != window->Page(); p = p->parentWidget())
    if (IsControlDestroying(p)) return;
  // The links are cut in both directions before the element goes, so that removing it does not
  // come back to a control on its way out.
  DetachControlsFromElements(control);
  DetachElementsFromControls(element);
  DetachDeleteHandlers(control);
  // An element in an owner list leaves through that list; one without a list is freed directly. A
  // failure is logged and does not reach the caller.
  try {
    if (TOMNodeList* list = element->GetOwnerList())
      list->Remove(element);
    else
      TOMNode::Free(element);
  } catch (const std::exception& e) {
    LogSwallowed(e);
  }
}

void TProjectHandler::BeginElementControlUpdate(QWidget* control) {
  if (TElementFamily* f = AsElementFamily(control))
    f->BeginDesignUpdate();
  else if (auto* h = qobject_cast<TCustomDesignHolder*>(control))
    h->BeginDesignUpdate();
}

// Tries the classes in the same order as BeginElementControlUpdate, so the object that got the
// begin also gets the end. Change the two together.
void TProjectHandler::EndElementControlUpdate(QWidget* control) {
  if (TElementFamily* f = AsElementFamily(control))
    f->EndDesignUpdate();
  else if (auto* h = qobject_cast<TCustomDesignHolder*>(control))
    h->EndDesignUpdate();
}

void TProjectHandler::CommitFocusedEditor() {
  CommitFocusedEditorOf(GetActivePageForm());
}

void TProjectHandler::CommitFocusedEditorOf(TPageForm* window) {
  // In design mode there is no typed input to commit, so only a window outside it goes on.
  if (!window || window->IsDestroying() || window->IsDesignMode()) return;
  // The window remembers its focus child even while it is not active. The application's focus is
  // only the fallback and may lie in another window, which the ancestor test below rejects.
  QWidget* focused = window->focusWidget();
  if (!focused) focused = QApplication::focusWidget();
  // A cell editor inside a rich-text element stands for the element.
  for (QWidget* w = focused; w && w != window; w = w->parentWidget())
    if (qobject_cast<TECustomRichViewEdit*>(w)) {
      focused = w;
      break;
    }
  if (!focused || !window->isAncestorOf(focused)) return;
  // Only these input kinds are committed, by treating them as if the focus had left them. Focus on
  // anything else does nothing.
  if (qobject_cast<TEEditBoxSim*>(focused) || qobject_cast<TETextField*>(focused) ||
      qobject_cast<TECustomMultiInput*>(focused) || qobject_cast<TECustomRichViewEdit*>(focused))
    ElementExited(focused);
}

// --- undo and redo ------------------------------------------------------------------------------

namespace {

void RunHistoryStep(TProjectHandler& handler, bool redo) {
  // A step refreshes views and runs callbacks that could ask for another one. While either flag is
  // set, a second request is ignored.
  if (handler.Undoing || handler.Redoing) return;
  TPageForm* window = GetActivePageForm();
  if (!window || !window->PageModel() || window->IsLocked() || window->IsDestroying()) return;
  TVPage* page = window->PageModel();
  (redo ? handler.Redoing : handler.Undoing) = true;
  if (redo)
    window->SetRedoing(true);
  else
    window->SetUndoing(true);
  if (handler.Host().StartProgressGauge) handler.Host().StartProgressGauge();
  // Read before painting is switched off, so that a window whose updates were already off stays
  // that way afterwards.
  const bool updates = OwnUpdatesEnabled(window);
  window->setUpdatesEnabled(false);
  // Runs last on every exit. The flags are cleared before the final inspector refresh, which
  // therefore sees a handler that is no longer undoing or redoing.
  TFinally done{[&] {
    window->setUpdatesEnabled(updates);
    if (handler.Host().StopProgressGauge) handler.Host().StopProgressGauge();
    handler.Undoing = false;
    handler.Redoing = false;
    window->SetUndoing(false);
    window->SetRedoing(false);
    handler.RefreshInspector(true);
  }};
  if (window->IsDesignMode()) {
    QWidget* surface = window->Page();
    // Alignment is off for the whole surface while the history puts bounds back; otherwise aligned
    // controls could be moved again between two changes. The guard turns it on after the new
    // layout below.
    SetAlignDisabledTree(surface, true);
    TFinally align{[&] { SetAlignDisabledTree(surface, false); }};
    handler.RefreshInspector(true);
    // Becomes true only when the page reports the step as done. With nothing to undo, or any other
    // result, the surface is not laid out again.
    bool carried = false;
    if (redo ? page->CanRedo() : page->CanUndo()) {
      const TUndoResult result = redo ? page->Redo() : page->Undo();
      carried = result == TUndoResult::Done;
    }
    // A failing condition editor is logged here so that the layout of the surface still follows.
    try {
      InspectorServices().RefreshConditionEditor();
    } catch (const std::exception& e) {
      LogSwallowed(e);
    }
    // Only an undo lays the whole surface out again; a redo keeps what it set.
    if (carried && !redo) RelayoutElementTree(surface);
  } else if (QWidget* focused = window->focusWidget()) {
    // Outside design mode the page history is not touched. The nearest rich-text editor around the
    // focus steps through its own document history, and any other focus ignores the command.
    for (QWidget* w = focused; w && w != window; w = w->parentWidget())
      if (auto* rich = qobject_cast<TECustomRichViewEdit*>(w)) {
        if (redo)
          rich->document()->redo();
        else
          rich->document()->undo();
        break;
      }
  }
}

}  // namespace

void TProjectHandler::Undo() {
  RunHistoryStep(*this, false);
}

void TProjectHandler::Redo() {
  RunHistoryStep(*this, true);
}

// The outputs are set even when the result is false: the window may be non-null and the last
// search text filled in. Callers must go by the return value. The design mode flag is true only
// together with a true result.
bool TProjectHandler::GetFindContext(TPageForm*& window, bool& designMode, std::string& lastSearch) {
  window = GetActivePageForm();
  designMode = false;
  lastSearch.clear();
  if (!window || window->IsDestroying()) return false;
  TVPage* page = window->PageModel();
  const bool result = page && !window->IsLocked() && !window->IsBusy() && window->IsPageLoaded() &&
                      !window->IsLoading() && !page->IsGoingAway();
  lastSearch = window->LastSearchText();
  designMode = result && window->IsDesignMode();
  return result;
}

// --- cloning --------------------------------------------------------------------------------------

TVPage* TProjectHandler::ClonePage(TVPage* page, bool raise) {
  TVPage* result = nullptr;
  // Used for failures past the first checks: it throws or gives null as the caller chose. A page
  // that cannot be cloned at all gives null below even when raise is set.
  auto fail = [&]() -> TVPage* {
    if (raise) throw EQXDesignerErrorMessage(kCloneError);
    return nullptr;
  };
  if (!project_ || !page || page->IsGoingAway() || page->IsAlternatePage() || !IsProjectNode(project_.get(), page))
    return nullptr;
  auto* parent = dynamic_cast<TEPage*>(page->GetOwner());
  if (!parent || !(parent->GetKind() == okPage || parent->GetKind() == okSite)) return nullptr;

  const std::string base = page->GetName() + "_clone";
  std::string source = GetPageFileName(page);
  if (source.empty()) return fail();
  if (!PathHasDrive(source)) source = ResolveProjectPath(source, false);
  if (!QFileInfo(ToQString(ToNativePath(source))).isFile()) return fail();
  const std::string folder = ExtractFilePath(source);
  // Source folder and target must both lie inside the project folder, so a page kept elsewhere is
  // not cloned.
  const std::string projectFolder = ExtractFilePath(projectFilePath());
  if (projectFolder.empty() || !IsPathInside(folder, projectFolder)) return fail();
  if (!FolderExists(folder) && !PathCreateFolderTree(folder)) return fail();

  TEPageList& siblings = parent->SubPages();
  std::string name;
  // The number stands apart from the base: "home_clone 1".
  for (int n = 1; n < 100000 && name.empty(); ++n) {
    // For a page named "home" the first candidate is "home_clone 1", then "home_clone 2" if a
    // sibling has that name. The copy goes into the source's folder as "home_clone 1.qxpa".
    const std::string candidate = base + " " + std::to_string(n);
    if (!siblings.Find(candidate)) name = candidate;
  }
  if (name.empty()) return fail();
  const std::string target = folder + name + ".qxpa";
  if (!IsPathInside(target, projectFolder)) return fail();
  // A file of that name is someone's page already: it is neither copied over nor taken.
  if (QFileInfo::exists(ToQString(ToNativePath(target)))) return nullptr;
  // The file is copied before the page joins the list, so a failed copy leaves the project
  // unchanged.
  if (!CopyFileChecked(source, target)) return fail();
  try {
    result = dynamic_cast<TVPage*>(siblings.AddPage(name));
    if (result) {
      TBaseElement::EnsureElementId(result);
      result->SetConfigPage(page->IsConfigPage());
      result->SetAjaxSourcePage(page->IsAjaxSourcePage());
      // A list's new item does not broadcast: the node, with the icon of its flags, comes here.
      explorer_->AddPageNode(parent, result);
    }
  } catch (const std::exception& e) {
    LogSwallowed(e);
    result = nullptr;
  }
  // The copied file belongs to this attempt alone, so it is removed again when no usable page came
  // out.
  if (!result || result->IsGoingAway()) {
    QFile::remove(ToQString(ToNativePath(target)));
    return fail();
  }
  return result;
}

TVPage* TProjectHandler::SavePageAs(TVPage* page, bool raise) {
  TVPage* clone = nullptr;
  try {
    // Called without raise, so a failed clone comes back as null and the caller gets the save
    // message instead of the clone message.
    clone = ClonePage(page, false);
    // The clone starts as a copy of the file on disk. A page that is loaded and not locked is then
    // saved over it from memory, which brings in edits not yet in the file. Otherwise the plain
    // copy is the result.
    if (clone && IsProjectNode(project_.get(), clone) && page->IsLoaded() && !page->IsLocked()) {
      std::string target = GetPageFileName(clone);
      if (!PathHasDrive(target)) target = ResolveProjectPath(target, false);
      // This exception is caught just below and logged. The caller sees an exception only through
      // the raise test at the end.
      if (!IsPathInside(target, ExtractFilePath(projectFilePath()))) throw EQXDesignerErrorMessage(kSaveAsError);
      TBaseElement* model = page->GetModelPage() ? static_cast<TBaseElement*>(page->GetModelPage()) : page;
      TElementSaver::Create(model, false, target);
    }
  } catch (const std::exception& e) {
    LogSwallowed(e);
    clone = nullptr;
  }
  if (!clone && raise) throw EQXDesignerErrorMessage(kSaveAsError);
  return clone;
}

// --- the project file handle --------------------------------------------------------------------

void TProjectHandler::ReleaseProjectFileHandle() {
  // Zero stands for no handle, so releasing twice does no harm.
  if (projectFileHandle_ > 0) CloseFileHandle(projectFileHandle_);
  projectFileHandle_ = 0;
}

void TProjectHandler::ReopenProjectFileHandle() {
  // The old handle goes first, even when no new one follows. With an empty project path the
  // handler simply holds none.
  ReleaseProjectFileHandle();
  const std::string file = projectFilePath();
  if (file.empty()) return;
  const int handle = OpenFileLock(file);
  // Any result that is not positive is stored as zero, so a failed open looks like no handle and
  // is not reported.
  projectFileHandle_ = handle > 0 ? handle : 0;
}

}  // namespace qx
