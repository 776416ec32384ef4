/*
 * Decides which element the commands act on and answers what that element can take and how it
 * looks. The target comes from the selection in design mode and from the keyboard focus in live
 * editing, with the page as the fallback. The capability and border queries of TProjectHandler
 * start from that target, while the free functions take the element or window from their caller.
 * RefreshInspectorSelection carries the design selection into the page's multi-element and on to
 * the inspector, whose pending edit is posted before the shown node changes.
 */
#include "controller/targetelement.h"

#include <algorithm>

#include "controller/activepage.h"
#include "controller/inspectorservices.h"
#include "controller/membership.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "elements/condpanel.h"
#include "elements/custominput.h"
#include "elements/elementcontrols.h"
#include "elements/placeholder.h"
#include "elements/richtext.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "pagemodel/multielement.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

constexpr int kCondPanelKind = 7;

bool IsTextControl(const QWidget* w) {
  return qobject_cast<const TECustomInput*>(w) || qobject_cast<const TECustomMultiInput*>(w) ||
         qobject_cast<const TECustomRichViewEdit*>(w);
}

// A cell editor inside a rich-text element stands for the element.
QWidget* OuterControl(QWidget* focused, const QWidget* limit) {
  // Climbs from the focus and stops before the limit; the nearest rich-text editor wins, and
  // without one the focused widget itself is the answer.
  for (QWidget* w = focused; w && w != limit; w = w->parentWidget())
    if (qobject_cast<TECustomRichViewEdit*>(w)) return w;
  return focused;
}

// The nearest element control at or above the widget, below Limit.
QWidget* ElementControlAt(QWidget* w, const QWidget* limit) {
  for (; w && w != limit; w = w->parentWidget())
    if (IsPageElementControl(w)) return w;
  return nullptr;
}

// Null for a widget that is no condition panel and for a panel without an active tab, so callers
// need their own fallback.
TBaseElement* ActiveConditionElement(QWidget* control) {
  auto* panel = qobject_cast<TEConditionPanel*>(control);
  if (!panel) return nullptr;
  TEConditionTab* tab = panel->GetActiveTab();
  return tab ? GetElementControlNode(tab) : nullptr;
}

// A missing element gives -1, which lies outside the kind lists below, so one test covers both
// null and unsuitable elements.
int KindOf(const TBaseElement* element) {
  return element ? element->GetElementType() : -1;
}

// Text with a macro call has no fixed value yet, so callers treat it as unset instead of parsing
// it as a colour or size.
bool Macro(const std::string& text) {
  return ContainsMacroCall(text);
}

}  // namespace

// --- the target -----------------------------------------------------------------------------------

TBaseElement* TProjectHandler::GetTargetElement() {
  return project_ ? GetTargetElementOf(GetActivePageForm()) : nullptr;
}

TBaseElement* TProjectHandler::GetTargetElementOf(TPageForm* window) {
  if (!project_) return nullptr;
  if (!window || IsWindowMinimized(window)) return nullptr;
  TVPage* page = window->PageModel();
  TBaseElement* result = nullptr;
  if (window->IsDesignMode()) {
    if (!page) return nullptr;
    const QList<QWidget*> selected = window->GetSelectedControls();
    if (selected.isEmpty()) {
      result = page;
    } else {
      // Several selected controls are represented by the page's single multi-element, not by one
      // of them.
      TMultiElement* view = page->Selection();
      result = view;
      // One selected condition panel stands for the condition on its active tab, so commands reach
      // the visible condition. Without an active tab the multi-element stays the target.
      if (view && selected.size() == 1 && view->GetElementType() == kCondPanelKind &&
          qobject_cast<TEConditionPanel*>(selected.front()) && window->isAncestorOf(selected.front()))
        if (TBaseElement* condition = ActiveConditionElement(selected.front())) result = condition;
    }
  } else {
    // Qt keeps a focus widget per window even while the window is inactive, so the target survives
    // a click on a toolbar or another window.
    QWidget* focused = window->focusWidget();
    if (focused) {
      focused = OuterControl(focused, window);
      QWidget* surface = window->Page();
      if (focused == surface) {
        result = page;
      } else {
        QWidget* control = ElementControlAt(focused, surface);
        TBaseElement* element = control ? GetElementControlNode(control) : nullptr;
        if (element) {
          QWidget* own = ElementControlWidget(element);
          // An element whose control lies outside the page surface does not count; the page takes
          // its place.
          if (own && !surface->isAncestorOf(own))
            result = page;
          else if (element->GetElementType() == kCondPanelKind && qobject_cast<TEConditionPanel*>(own))
            result = ActiveConditionElement(own);
          else
            result = element;
        }
        // Catches focus on a widget that belongs to no element and a condition panel without an
        // active tab.
        if (!result) result = page;
      }
    } else {
      result = page;
    }
  }
  // The page is a target only while it is a node of the open project. Elements and selections are
  // returned without this check.
  if (result && result == page && !IsProjectNode(project_.get(), page)) return nullptr;
  return result;
}

// Both answers are cleared first, and the result is true when at least one applies. Kind 13 takes
// an image but no colour, kind 11 a colour but no image, kind 19 both.
bool TProjectHandler::GetBackgroundCapabilities(bool& colour, bool& image) {
  colour = image = false;
  const int kind = KindOf(GetTargetElement());
  if (kind < 0 || kind > 31) return false;
  static constexpr int kColour[] = {2, 5, 6, 8, 11, 12, 14, 15, 16, 18, 19, 20, 21, 23, 26, 28, 29};
  static constexpr int kImage[] = {2, 5, 6, 8, 13, 19, 22, 28, 29};
  colour = std::find(std::begin(kColour), std::end(kColour), kind) != std::end(kColour);
  image = std::find(std::begin(kImage), std::end(kImage), kind) != std::end(kImage);
  return colour || image;
}

bool TProjectHandler::GetElementBorderState(TColor& colour, int& width) {
  colour = clNone;
  width = 0;
  TBaseElement* target = GetTargetElement();
  const int kind = KindOf(target);
  // Also rejects a missing target, whose kind is -1, before it is dereferenced below.
  if (!(kind == 5 || kind == 6 || kind == 8 || kind == 19 || kind == 21)) return false;
  TProperty* border = target->SubProperties().Find("border");
  if (!border) return false;
  colour = HtmlColorToColor(border->SubProperties().GetValue("color"));
  // A width that is no number counts as 0; the method still returns true because the border
  // exists.
  width = ToIntDef(Trim(border->SubProperties().GetValue("width")), 0);
  return true;
}

bool TProjectHandler::GetTextFormatCapabilities(bool& richText, bool& textInput, bool& alignableText,
                                                bool& hasAlignment) {
  richText = textInput = alignableText = hasAlignment = false;
  TBaseElement* target = GetTargetElement();
  if (!target) return false;
  const int kind = target->GetElementType();
  richText = kind == 21;
  textInput = kind == 15 || kind == 19 || kind == 20;
  alignableText = richText || kind == 19;
  hasAlignment = richText || textInput;
  // Rich text can be formatted in live editing only. In design mode kind 21 returns false with
  // richText cleared, yet alignableText and hasAlignment stay true.
  if (richText) {
    TPageForm* window = GetActivePageForm();
    const bool live = window && !window->IsDesignMode();
    richText = live;
    return live;
  }
  if (textInput) return true;
  // For the remaining kinds the element's own properties decide: "align" sets the alignment flag
  // and "font" the result, except that kind 17 never reports a font.
  hasAlignment = target->SubProperties().Find("align") != nullptr;
  return kind != 17 && target->SubProperties().Find("font") != nullptr;
}

// --- the inspector follows the selection ----------------------------------------------------------

void TProjectHandler::RefreshInspectorSelection(TProject* project, bool force) {
  TInspectorServices& inspector = InspectorServices();
  if (!project_ || IsNotifySuspended() || inspector.IsInspectorLocked() || !inspector.CanRefresh()) return;
  TOMNode* chosen = nullptr;
  // With the property editor hidden any node is replaced by null, and showing null also clears the
  // caption.
  auto show = [&](TOMNode* node) {
    if (node && !inspector.IsPropertyEditorShowing()) node = nullptr;
    inspector.InspectNode(node);
    if (!node) inspector.ClearCaption();
  };
  try {
    // A null project is the request to empty the inspector.
    if (!project) {
      show(nullptr);
      return;
    }
    TOMNode* shown = inspector.ShownNode();
    auto* shownElement = dynamic_cast<TBaseElement*>(shown);
    // A shown element of kind 8 is not displaced by the selection unless the caller forces it.
    if (shownElement && shownElement->GetElementType() == 8 && !force) {
      show(inspector.PropertyEditorExists() ? shown : nullptr);
      return;
    }
    TPageForm* window = GetActivePageForm();
    if (window) {
      TVPage* page = window->PageModel();
      if (!page || window->IsLocked() || !window->IsDesignMode()) {
        show(nullptr);
        return;
      }
      // Posted before the selection is rebuilt, while the inspector still shows the node the edit
      // was typed for.
      inspector.PostPendingEdit();
      const QList<QWidget*> selected = window->GetSelectedControls();
      TMultiElement* view = page->Selection();
      if (!selected.isEmpty() && view) {
        // While the multi-element is being updated its contents are shown as they stand; setting
        // the selection now would interfere with that update.
        if (view->IsUpdating()) {
          chosen = view->GetElementCount() > 0 ? view : nullptr;
        } else {
          std::vector<TBaseElement*> elements;
          // Selected controls without a node owned by this window are skipped.
          for (QWidget* c : selected)
            if (TBaseElement* e = GetOwnedElementNode(window, c)) elements.push_back(e);
          view->SetSelection(elements);
          if (elements.size() > 1) inspector.ClearCaption();
          chosen = view;
        }
      } else {
        if (view) view->Clear();
        chosen = page;
      }
    } else if (shown) {
      // Without an active page window the shown node stays only if it is an element whose page
      // still has a window that is not being destroyed.
      TBaseElement* page = shownElement ? shownElement->GetPage() : nullptr;
      TPageForm* owner = page ? WindowShowingPage(page) : nullptr;
      chosen = owner && !owner->IsDestroying() ? shown : nullptr;
    }
    show(chosen);
  } catch (const std::exception&) {
    show(nullptr);
  }
}

// --- queries ----------------------------------------------------------------------------------------

void GetPageEditState(TPageForm* window, bool& canEdit, bool& textFocused, bool& canFindNext, bool& canUndo,
                      bool& canRedo, bool& designMode) {
  canEdit = textFocused = canFindNext = canUndo = canRedo = designMode = false;
  if (!window || !IsPageWindow(window) || window->IsDestroying() || window->IsLoading()) return;
  TVPage* page = window->PageModel();
  if (!page || window->IsLocked()) return;
  // Any one of these three state bits on the page blocks editing.
  constexpr TOMNodeState kBlocking = 0x0002 | 0x0040 | 0x1000;
  canEdit = !window->IsBusy() && page->IsLoaded() && (page->GetState() & kBlocking) == 0;
  if (window->IsDesignMode()) {
    designMode = true;
    canUndo = page->CanUndo();
    canRedo = page->CanRedo();
    // Design mode takes undo and redo from the page model and returns here, so textFocused and
    // canFindNext stay false.
    return;
  }
  // canEdit speaks for design mode alone; live editing reports the text flags instead.
  canEdit = false;
  QWidget* focused = window->focusWidget();
  if (!focused) return;
  focused = OuterControl(focused, window);
  textFocused = IsTextControl(focused);
  canFindNext = textFocused && !window->LastSearchText().empty();
  // In live editing undo and redo come from the rich-text document, so other focused controls
  // report neither.
  if (auto* rich = qobject_cast<TECustomRichViewEdit*>(focused)) {
    canUndo = rich->document()->isUndoAvailable();
    canRedo = rich->document()->isRedoAvailable();
  }
}

bool CanDockElement(const TBaseElement* element) {
  const int kind = KindOf(element);
  if (kind < 0) return false;
  return !(kind <= 3 || kind == 8 || kind == 10 || kind == 11 || kind == 12 || kind == 18);
}

// Looser than docking: kinds 11, 12 and 18 can be anchored but not docked.
bool CanAnchorElement(const TBaseElement* element) {
  const int kind = KindOf(element);
  if (kind < 0) return false;
  return !(kind <= 3 || kind == 8 || kind == 10);
}

TColor GetElementBackColor(TBaseElement* element) {
  // A multiple selection answers with the colour of its first element; an empty one gives clNone.
  if (auto* multi = dynamic_cast<TMultiElement*>(element)) element = multi->FirstElement();
  if (!element) return clNone;
  std::string value;
  // "bgcolor" decides when it exists, even if it is empty; "background.color" is read only without
  // it.
  if (TProperty* bg = element->SubProperties().Find("bgcolor"))
    value = bg->GetValue();
  else if (TProperty* background = element->SubProperties().Find("background"))
    value = background->SubProperties().GetValue("color");
  else
    return clNone;
  value = Trim(value);
  if (value.empty() || Macro(value)) return clNone;
  return HtmlColorToColor(value);
}

void GetElementFontState(TBaseElement* element, TFontBarState& state) {
  state = TFontBarState();
  if (!element) return;
  // Declared outside the branch, so the resolved font outlives the raw pointer taken from it.
  NodePtr<TProperty> resolved;
  TProperty* font = nullptr;
  if (auto* multi = dynamic_cast<TMultiElement*>(element)) {
    font = multi->SubProperties().Find("font");
  } else {
    resolved = PageUtils().ResolveInheritedFont(element);
    font = resolved.get();
  }
  if (font) {
    // A macro reads as empty, so the matching field keeps its default: size "12pt" is parsed,
    // while a macro leaves Size at 0.
    auto value = [&](const char* name) {
      const std::string v = Trim(font->SubProperties().GetValue(name));
      return Macro(v) ? std::string() : v;
    };
    state.Family = value("family");
    if (const std::string size = value("size"); !size.empty()) state.Size = ParseFontSize(size);
    state.Italic = SameText(value("style"), "italic");
    state.Bold = SameText(value("weight"), "bold");
    const std::string decoration = value("decoration");
    // The decoration is compared as a whole, so at most one of the two flags is set.
    if (SameText(decoration, "underline"))
      state.Underline = true;
    else if (SameText(decoration, "line-through"))
      state.LineThrough = true;
    if (const std::string colour = value("color"); !colour.empty()) state.Color = HtmlColorToColor(colour);
  }
  // Alignment belongs to the element, not to its font; an empty or unknown value leaves 4, none.
  const std::string align = Trim(element->SubProperties().GetValue("align"));
  if (SameText(align, "left"))
    state.Alignment = 0;
  else if (SameText(align, "right"))
    state.Alignment = 1;
  else if (SameText(align, "center"))
    state.Alignment = 2;
  else if (SameText(align, "justify"))
    state.Alignment = 3;
}

bool IsLayoutElementControl(const QWidget* control) {
  if (!control) return false;
  return !(qobject_cast<const TECustomScriptControl*>(control) || qobject_cast<const TECustomDummyControl*>(control) ||
           qobject_cast<const TEConditionTab*>(control) || qobject_cast<const TECustomXSLControl*>(control) ||
           qobject_cast<const TECustomXSLTemplateControl*>(control));
}

void RefreshActivePageSelection() {
  TPageForm* window = GetActivePageForm();
  if (window && window->IsPageLoaded()) window->RefreshSelectionHandles();
}

void ClearPropertyEditor() {
  TInspectorServices& inspector = InspectorServices();
  inspector.PostPendingEdit();
  inspector.InspectNode(nullptr);
  inspector.ClearCaption();
}

void ClearPropertyEditorFor(TOMNode* node) {
  // The null test matters: a null node would otherwise equal the shown node of an empty inspector.
  if (node && InspectorServices().ShownNode() == node) ClearPropertyEditor();
}

void SetInspectorNameText(const std::string& text) {
  TInspectorServices& inspector = InspectorServices();
  if (inspector.IsInspectorLocked() || !inspector.ShownNode()) return;
  inspector.SetNameRowText(text);
}

void ReinspectPropertyEditor() {
  TInspectorServices& inspector = InspectorServices();
  if (inspector.IsInspectorLocked() || !inspector.ShownNode()) return;
  // Committed first, so that the inspector reads its node again with the edit included.
  inspector.PostPendingEdit();
  inspector.Reinspect();
}

}  // namespace qx
