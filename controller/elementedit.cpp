// The edit commands on the selection of the active page window (declared
// in elementcommands.h): delete, select all, element paths, tab numbering,
// image size and reload, the multi-line switch, the element's and a
// property's editors, and locating the selection in the explorer.

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <algorithm>
#include <cctype>

#include "compiler/compilesettings.h"
#include "compiler/xslcompiler.h"
#include "controller/activepage.h"
#include "controller/elementcommands.h"
#include "controller/explorer.h"
#include "controller/inspectorservices.h"
#include "controller/membership.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "designer/pageform.h"
#include "elements/bandaction.h"
#include "elements/condpanel.h"
#include "elements/custominput.h"
#include "elements/elementcontrols.h"
#include "elements/elementfamily.h"
#include "elements/imagesim.h"
#include "elements/richtext.h"
#include "elements/tabindexdialog.h"
#include "elements/textsim.h"
#include "foundation/eventlog.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/xmltext.h"
#include "model/geometry.h"
#include "model/property.h"
#include "model/varpool.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

template <class F>
struct TFinally {
  F fn;
  ~TFinally() { fn(); }
};
template <class F>
TFinally(F) -> TFinally<F>;

constexpr int kCondPanelKind = 7;
constexpr int kConditionKind = 8;
constexpr int kTextKind = 19;

QWidget* FocusedSurfaceControl(TPageForm* window) {
  if (!window || !window->Page()) return nullptr;
  QWidget* focused = window->focusWidget();
  if (!focused || focused == window->Page()) return nullptr;
  focused = GetOuterRichTextEditor(focused);
  return window->Page()->isAncestorOf(focused) ? focused : nullptr;
}

bool IsEditFamily(const QWidget* w) {
  return qobject_cast<const TECustomInput*>(w) || qobject_cast<const TECustomMultiInput*>(w);
}

TPageForm* LiveWindow() {
  TPageForm* window = GetActivePageForm();
  return window && !window->IsDestroying() ? window : nullptr;
}

// The single selected element control of a design-mode window, or none.
QWidget* SingleSelected(TPageForm* window) {
  if (!window || !window->IsDesignMode()) return nullptr;
  const QList<QWidget*> sel = window->PageDesigner()->Selection();
  if (sel.size() != 1 || !IsPageElementControl(sel.first())) return nullptr;
  return sel.first();
}

// The element, its owner elements and its page, from the element upward.
std::vector<TBaseElement*> ChainOf(TBaseElement* element) {
  std::vector<TBaseElement*> chain;
  for (TBaseElement* e = element; e; e = AsElement(e->GetOwner())) {
    chain.push_back(e);
    if (e->IsPage()) break;
  }
  return chain;
}

std::string AbsolutePath(const std::vector<TBaseElement*>& chain) {
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!(*it)->IsPage()) path += "/" + (*it)->GetName();
  return path.empty() ? "/" : path;
}

std::string RelativePath(const std::vector<TBaseElement*>& reference, const std::vector<TBaseElement*>& other) {
  std::string path;
  for (TBaseElement* node : reference) {
    const auto at = std::find(other.begin(), other.end(), node);
    if (at == other.end()) {
      path += "../";
      continue;
    }
    if (node->IsPage() && reference.size() > 2) return AbsolutePath(other);
    std::vector<std::string> names;
    for (auto it = other.begin(); it != at; ++it) names.push_back((*it)->GetName());
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += *it + "/";
    break;
  }
  if (!path.empty() && path.back() == '/' && path != "../") path.pop_back();
  return path;
}

TProjectHandler* OpenHandler() {
  TProjectHandler* h = ProjectHandler();
  return h && h->Project() ? h : nullptr;
}

}  // namespace

// --- delete and select all ----------------------------------------------------------------------

void DeleteSelection() {
  TPageForm* window = GetActivePageForm();
  if (!window || !CanCutOnPage(window)) return;
  if (window->IsDesignMode()) {
    TFormDesigner* designer = window->PageDesigner();
    if (designer->SelectedCount() == 0) return;
    const bool hadFocus = window->hasFocus() || window->isAncestorOf(QApplication::focusWidget());
    if (hadFocus) window->clearFocus();
    TFinally focus{[&] {
      if (hadFocus && window) window->setFocus();
    }};
    for (QWidget* c : designer->Selection()) c->setObjectName(QString());
    designer->DeleteSelection();
    return;
  }
  QWidget* c = FocusedSurfaceControl(window);
  if (auto* line = qobject_cast<QLineEdit*>(c); line && IsEditFamily(c)) {
    if (line->hasSelectedText()) line->del();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(c); plain && IsEditFamily(c)) {
    plain->textCursor().removeSelectedText();
  } else if (auto* rich = qobject_cast<TECustomRichViewEdit*>(c)) {
    QTextCursor cursor = rich->textCursor();
    if (!rich->isReadOnly() && rich->AcceptsChanges() && !cursor.hasComplexSelection()) {
      cursor.removeSelectedText();
      rich->setTextCursor(cursor);
    }
  }
}

bool CanSelectAll() {
  TPageForm* window = LiveWindow();
  if (!window || window->IsLocked()) return false;
  if (window->IsDesignMode()) return true;
  QWidget* c = FocusedSurfaceControl(window);
  return IsEditFamily(c) || qobject_cast<TECustomRichViewEdit*>(c);
}

void SelectAllElements() {
  if (!CanSelectAll()) return;
  TPageForm* window = LiveWindow();
  if (window->IsDesignMode()) {
    TFormDesigner* designer = window->PageDesigner();
    const QList<QWidget*> selected = designer->Selection();
    QWidget* holder = selected.isEmpty() ? window->Page() : selected.first()->parentWidget();
    if (!holder) return;
    QList<QWidget*> all;
    for (QWidget* c : holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (IsPageElementControl(c) && !qobject_cast<TEConditionTab*>(c)) all.append(c);
    const bool updates = window->updatesEnabled();
    window->setUpdatesEnabled(false);
    TFinally unlock{[&] {
      window->setUpdatesEnabled(updates);
      designer->RefreshHandles();
    }};
    designer->ClearSelection();
    for (QWidget* c : all) designer->AddToSelection(c);
    return;
  }
  QWidget* c = FocusedSurfaceControl(window);
  if (auto* line = qobject_cast<QLineEdit*>(c))
    line->selectAll();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(c))
    plain->selectAll();
  else if (auto* rich = qobject_cast<TECustomRichViewEdit*>(c)) {
    rich->selectAll();
    rich->viewport()->update();
  }
}

// --- element paths ----------------------------------------------------------------------------

std::string ElementPathText() {
  TPageForm* window = LiveWindow();
  if (!window || !window->IsDesignMode()) return std::string();
  std::vector<TBaseElement*> elements;
  for (QWidget* c : window->PageDesigner()->Selection())
    if (TBaseElement* e = GetElementControlNode(c)) elements.push_back(e);
  if (elements.empty()) return std::string();
  const std::vector<TBaseElement*> reference = ChainOf(elements.front());
  if (elements.size() == 1) return AbsolutePath(reference);
  std::string text;
  for (std::size_t i = 1; i < elements.size(); ++i) {
    const std::string line = RelativePath(reference, ChainOf(elements[i]));
    text = text.empty() ? line : line + "\r\n" + text;
  }
  return text;
}

void CopyElementPath() {
  const std::string text = ElementPathText();
  if (!text.empty()) QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string ClipboardPropertyText(TProperty* property) {
  if (!property) return {};
  TBaseElement* element = NearestElement(property);
  auto* page = element ? dynamic_cast<TEPage*>(element->GetPage()) : nullptr;
  if (!page) return {};
  // The page compiled for its context only, in HTML mode, with the element's property as the context.
  TCompileSettings& settings = CompileSettings();
  const bool contextOnly = settings.ContextOnlyCompile;
  TProperty* const context = VarPool().ContextProperty();
  TFinally restore{[&] {
    settings.ContextOnlyCompile = contextOnly;
    VarPool().SetContextProperty(context);
  }};
  settings.ContextOnlyCompile = true;
  VarPool().SetContextProperty(property);
  XSLCompiler().CompilePage(page, "", "", cmHtmlDocument);
  std::string text = VarPool().ExpandText(property->GetValue(), property);
  // "\t" stands for two blanks and "\n" for a line feed, the letter in either case.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1]))) : 0;
    if (text[i] == '\\' && next == 't') {
      out += "  ";
      ++i;
    } else if (text[i] == '\\' && next == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void CopyClipboardProperty(TProperty* property) {
  const std::string text = ClipboardPropertyText(property);
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

// --- tab indexes, images, multi line -------------------------------------------------------------

void NumberTabIndexes() {
  TPageForm* window = LiveWindow();
  if (!window || !window->IsDesignMode()) return;
  const QList<QWidget*> selected = window->PageDesigner()->Selection();
  if (selected.size() < 2) return;
  int start = 0, step = 0;
  if (ElementCommandHost().AskTabIndexes) {
    if (!ElementCommandHost().AskTabIndexes(start, step)) return;
  } else {
    TTabIndexForm* form = TabIndexForm();
    if (!form->Execute()) return;
    start = form->GetStartIndex();
    step = form->GetIncrement();
  }
  NumberTabIndexes(selected, start, step);
}

void SetOriginalImageSize() {
  QWidget* c = SingleSelected(LiveWindow());
  TBaseElement* element = GetElementControlNode(c);
  if (!element || GetDockKind(element) != 0) return;
  if (auto* image = qobject_cast<TEImageSim*>(c))
    image->FitToPicture(false);
  else if (auto* action = qobject_cast<TEAction*>(c))
    action->FitToPicture(false);
}

void ReloadElementImage() {
  QWidget* c = SingleSelected(LiveWindow());
  if (auto* image = qobject_cast<TEImageSim*>(c))
    image->ReloadPicture();
  else if (auto* action = qobject_cast<TEAction*>(c))
    action->ReloadPicture();
}

std::string ToggledMultiLineValue(const std::string& value) {
  return SameText(Trim(value), "true") ? "False" : "True";
}

void ToggleTextFieldMultiLine() {
  auto* field = qobject_cast<TETextField*>(SingleSelected(LiveWindow()));
  TBaseElement* element = GetElementControlNode(field);
  if (!element || element->GetElementType() != kTextKind) return;
  TProperty* multiline = element->SubProperties().Find("multiline");
  if (!multiline || ContainsMacroCall(multiline->GetValue())) return;
  multiline->SetValue(ToggledMultiLineValue(multiline->GetValue()));
}

// --- editors ------------------------------------------------------------------------------------

bool ShowInPropertyEditor(TOMNode* node) {
  try {
    if (!CheckSystemResources(10)) return false;
    TElementCommandHost& h = ElementCommandHost();
    if (!h.ShowPropertyEditor || !h.ShowPropertyEditor()) return false;
    InspectorServices().PostPendingEdit();
    InspectorServices().InspectNode(node);
    return InspectorServices().ShownNode() == node;
  } catch (const std::exception& e) {
    EQXSysException::LogTo(&e, GetEventHandler());
    return false;
  }
}

void RunPropertyEditor(TBaseElement* element, TProperty* property) {
  TProjectHandler* handler = OpenHandler();
  if (!handler || !element || !property || !ProjectContainsNode(handler->Project(), element)) return;
  if (!ElementCommandHost().EditProperty) return;
  InspectorServices().PostPendingEdit();
  ElementCommandHost().EditProperty(element, property);
  if (InspectorServices().ShownNode() == element) InspectorServices().Reinspect();
}

void OpenElementEditor(TOMNode* node) {
  TProjectHandler* handler = OpenHandler();
  TBaseElement* element = AsElement(node);
  if (!handler || !element || !ProjectContainsNode(handler->Project(), element)) return;
  int kind = element->GetElementType();
  if (kind == kConditionKind) {
    element = AsElement(element->GetOwner());
    if (!element || element->GetElementType() != kCondPanelKind) return;
    kind = kCondPanelKind;
  }
  if (kind == kCondPanelKind) {
    if (ElementCommandHost().ShowConditionEditor) ElementCommandHost().ShowConditionEditor(element);
    return;
  }
  if (TProperty* main = element->GetDefaultProperty()) RunPropertyEditor(element, main);
}

void FocusPropertyRow(TBaseElement* element, TProperty* property) {
  if (!element || !property || property->GetOwner() != element) return;
  if (ShowInPropertyEditor(element)) InspectorServices().FocusPropertyRow(property);
}

// --- the explorer --------------------------------------------------------------------------------

void LocateControlInExplorer(QWidget* control, bool focusExplorer) {
  if (auto* panel = qobject_cast<TEConditionPanel*>(control))
    if (TEConditionTab* tab = panel->GetActiveTab()) control = tab;
  TOMNode* node = nullptr;
  if (control && IsPageElementControl(control)) {
    node = GetElementControlNode(control);
  } else if (TPageForm* window = LiveWindow(); window && window->PageModel()) {
    TProjectHandler* handler = OpenHandler();
    if (handler && IsProjectNode(handler->Project(), window->PageModel())) node = window->PageModel();
  }
  if (node && ElementCommandHost().FocusExplorerNode) ElementCommandHost().FocusExplorerNode(node, focusExplorer);
}

void LocateSelectedElement(bool focusExplorer) {
  TPageForm* window = LiveWindow();
  if (!OpenHandler() || !window || !window->IsDesignMode()) return;
  const QList<QWidget*> sel = window->PageDesigner()->Selection();
  LocateControlInExplorer(sel.isEmpty() ? nullptr : sel.first(), focusExplorer);
}

}  // namespace qx
