/*
 * Reads and changes the anchors and docking of the target element, and runs the editor of its
 * hyperlink. A dock takes precedence: while one is set, the anchors come from DockAnchorTable and
 * cannot be set by hand. SetAnchors and SetDocking write inside a named undo group, then read the
 * state back through GetDockAnchorState, so that the caller's flags show what the element really
 * took, and refresh the inspector if it shows the target. Anchor flags run left, top, right,
 * bottom throughout.
 */
#include "controller/dockanchors.h"

#include <QScopeGuard>

#include "controller/activepage.h"
#include "controller/inspectorservices.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "controller/targetelement.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "foundation/strutils.h"
#include "model/objectmodel.h"
#include "pagemodel/multielement.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// These have to equal the codes that GetValueType returns; with a wrong anchor code, for one, the
// anchors would be reported as not editable.
constexpr int kTypeBoolean = 3;
constexpr int kTypeLink = 17;
constexpr int kTypeAnchor = 53;
constexpr const char* kAnchorGroup = "Setting Anchors of Selected Element";
constexpr const char* kDockGroup = "Docking Selected Element";
// This is the order of the offered[5] arrays. It is not the order of the dock kinds, where 1 is
// top, 2 bottom, 3 left, 4 right and 5 client.
const char* const kSideWords[5] = {"left", "top", "right", "bottom", "client"};

THrefEditor& HrefEditorSlot() {
  static THrefEditor editor;
  return editor;
}

// The definition of a property; a merged one answers with its first member's.
const TOMDef* DefinitionOf(TProperty* property) {
  if (!property) return nullptr;
  // A merged property without members, or with a null first one, falls through to its own
  // definition.
  if (auto* merged = dynamic_cast<TMultiProperty*>(property))
    if (merged->GetMemberCount() > 0 && merged->GetMember(0)) return merged->GetMember(0)->GetDefinition();
  return property->GetDefinition();
}

// The page whose history groups a change of the element.
TVPage* PageOf(TBaseElement* element) {
  // A multiple selection names its history page itself, so it is tested before the general case.
  // The result may be null, which TPageGroup accepts.
  if (auto* multi = dynamic_cast<TMultiElement*>(element)) return multi->HistoryPage();
  return element ? dynamic_cast<TVPage*>(element->GetPage()) : nullptr;
}

// Holds an undo group open for its own lifetime, so that early returns close it too. Without a
// page it does nothing. The reason is kept as a pointer and must outlive the object, as the string
// constants above do.
class TPageGroup {
public:
  TPageGroup(TVPage* page, const char* reason) : page_(page), reason_(reason) {
    if (page_) page_->BeginUndoGroupNamed(reason_);
  }
  ~TPageGroup() {
    // An exception that left a destructor would end the program, so it stops here.
    try {
      if (page_) page_->EndUndoGroupNamed(reason_);
    } catch (...) {
      // The history keeps what it recorded.
    }
  }
  TPageGroup(const TPageGroup&) = delete;
  TPageGroup& operator=(const TPageGroup&) = delete;

private:
  TVPage* page_;
  const char* reason_;
};

bool Blocked(TProperty* property) {
  return property->IsReadOnly() || property->IsHidden();
}

void AnchorsOfDock(int dock, bool& left, bool& top, bool& right, bool& bottom) {
  // For dock 1, top, the table gives 7 = 1 + 2 + 4: left, top and right are set, bottom is not.
  const int bits = DockAnchorTable(dock);
  left = bits & 1;
  top = bits & 2;
  right = bits & 4;
  bottom = bits & 8;
}

// The inspector shows the element's new values.
void ReinspectIfShown(TBaseElement* element) {
  TInspectorServices& inspector = InspectorServices();
  if (inspector.ShownNode() != element) return;
  // What the user has typed but not yet entered is posted first, before the new inspection
  // replaces the shown values.
  inspector.PostPendingEdit();
  inspector.Reinspect();
}

}  // namespace

int DockAnchorTable(int dock) {
  // Indexed by dock kind. A docked side leaves just the opposite edge free: kind 3, left, has 11 =
  // 1 + 2 + 8, all but right. A kind out of range is treated as none.
  static constexpr int kTable[6] = {3, 7, 13, 11, 14, 15};
  return dock >= 0 && dock <= 5 ? kTable[dock] : kTable[0];
}

// The comparison is exact, case included. It has to stay the reverse of DockWordOfKind: kind 3
// gives "left", and "left" gives 3.
int DockKindOfWord(const std::string& word) {
  if (word == "left") return 3;
  if (word == "top") return 1;
  if (word == "right") return 4;
  if (word == "bottom") return 2;
  if (word == "client") return 5;
  return 0;
}

const char* DockWordOfKind(int dock) {
  static const char* const kWords[6] = {"none", "top", "bottom", "left", "right", "client"};
  return dock >= 0 && dock <= 5 ? kWords[dock] : kWords[0];
}

void DockSidesOffered(const std::string& options, bool offered[5]) {
  for (int i = 0; i < 5; ++i) offered[i] = options.find(kSideWords[i]) != std::string::npos;
}

// Replaces the editor set before; an empty function switches the hyperlink command off.
void SetElementHrefEditor(THrefEditor editor) {
  HrefEditorSlot() = std::move(editor);
}

const THrefEditor& ElementHrefEditor() {
  return HrefEditorSlot();
}

// The result says whether the anchors may be set by hand, not whether the outputs are filled. A
// docked target returns false with its dock and anchors set, and without a usable target the
// outputs stay at none and false.
bool TProjectHandler::GetDockAnchorState(int& dock, bool offered[5], bool anchors[4]) {
  dock = 0;
  for (int i = 0; i < 5; ++i) offered[i] = false;
  for (int i = 0; i < 4; ++i) anchors[i] = false;
  TBaseElement* target = GetTargetElement();
  if (!target || !CanAnchorElement(target)) return false;
  if (TProperty* dockProperty = target->SubProperties().Find("dock"); dockProperty && CanDockElement(target)) {
    const TOMDef* def = DefinitionOf(dockProperty);
    // Filled even when the element is not docked, since these are the sides it could be docked to.
    DockSidesOffered(def ? def->GetAttribute("options") : std::string(), offered);
    dock = DockKindOfWord(dockProperty->GetValue());
  }
  if (dock != 0) {
    // Docked: the anchors follow the dock and are not set by hand.
    AnchorsOfDock(dock, anchors[0], anchors[1], anchors[2], anchors[3]);
    return false;
  }
  TProperty* property = target->SubProperties().Find("anchors");
  if (!property || property->GetValueType() != kTypeAnchor) return false;
  const char* const names[4] = {"left", "top", "right", "bottom"};
  for (int i = 0; i < 4; ++i) {
    TOMPropList& subs = property->SubProperties();
    for (int k = 0; k < subs.Count(); ++k) {
      TProperty* sub = subs.GetItem(k);
      // Sides are matched by name, not by position, so the order of the sub-properties does not
      // matter. A side that is not found stays false.
      if (sub && sub->GetValueType() == kTypeBoolean && sub->GetName() == names[i]) {
        anchors[i] = SameText(Trim(sub->GetValue()), "true");
        break;
      }
    }
  }
  return IsActivePageEditable() && !Blocked(property);
}

// The flags go in as a wish and come out as the result. With all four false, left and top are
// switched on first, so the element stays tied to an edge both ways.
bool TProjectHandler::SetAnchors(bool& left, bool& top, bool& right, bool& bottom) {
  // Each direction keeps one edge.
  if (!right) left = true;
  if (!bottom) top = true;
  if (!IsActivePageEditable()) return false;
  TBaseElement* target = GetTargetElement();
  TProperty* property = target && CanAnchorElement(target) ? target->SubProperties().Find("anchors") : nullptr;
  if (!property || property->GetValueType() != kTypeAnchor) {
    left = top = right = bottom = false;
    return false;
  }
  TPageGroup group(PageOf(target), kAnchorGroup);
  if (Blocked(property)) return true;
  if (CanDockElement(target))
    if (TProperty* dock = target->SubProperties().Find("dock"); dock && DockKindOfWord(dock->GetValue()) != 0) {
      // A docked element is not changed; the flags come back as its dock dictates, for example
      // left, top and right for a top dock.
      AnchorsOfDock(DockKindOfWord(dock->GetValue()), left, top, right, bottom);
      return false;
    }
  target->SetAnchors(left, top, right, bottom);
  // The element may have settled on other anchors than those asked for, so they are read back.
  int dock = 0;
  bool offered[5], anchors[4];
  GetDockAnchorState(dock, offered, anchors);
  left = anchors[0];
  top = anchors[1];
  right = anchors[2];
  bottom = anchors[3];
  ReinspectIfShown(target);
  return true;
}

bool TProjectHandler::SetDocking(int dock, bool& left, bool& top, bool& right, bool& bottom) {
  left = top = right = bottom = false;
  if (!IsActivePageEditable()) return false;
  TBaseElement* target = GetTargetElement();
  TProperty* property = target && CanDockElement(target) ? target->SubProperties().Find("dock") : nullptr;
  if (!property) return false;
  // A kind out of range counts as none both here and in DockWordOfKind, so the word and the
  // anchors written below agree.
  AnchorsOfDock(dock, left, top, right, bottom);
  TPageGroup group(PageOf(target), kDockGroup);
  if (Blocked(property)) return false;
  property->SetValue(DockWordOfKind(dock));
  // The anchors always match the dock, also when it is undocked: "none" leaves left and top.
  target->SetAnchors(left, top, right, bottom);
  int kind = 0;
  bool offered[5], anchors[4];
  GetDockAnchorState(kind, offered, anchors);
  left = anchors[0];
  top = anchors[1];
  right = anchors[2];
  bottom = anchors[3];
  // A multiple selection is represented by its first element when looking for the control.
  TBaseElement* element = target;
  if (auto* multi = dynamic_cast<TMultiElement*>(target)) element = multi->FirstElement();
  TPageForm* window = GetActivePageForm();
  QWidget* control = element ? ElementControlWidget(element) : nullptr;
  if (window && control && window->IsDesignMode() && window->isAncestorOf(control)) {
    TFormDesigner* designer = window->PageDesigner();
    if (designer->SelectedCount() == 1 && designer->IsSelected(control)) {
      // The handles follow the new bounds.
      designer->BeginUpdate();
      // Ends the designer's update on every way out, also when selecting throws.
      const auto done = qScopeGuard([designer] { designer->EndUpdate(); });
      designer->ClearSelection();
      designer->Select(control);
    }
  }
  ReinspectIfShown(target);
  return true;
}

// Needs an unlocked page window in design mode and a target with a writable link property that has
// sub-properties. The inspector is refreshed only if the editor reports a change.
void TProjectHandler::EditElementHyperlink() {
  TPageForm* window = GetActivePageForm();
  if (!window || window->IsDestroying() || !IsPageWindow(window) || IsWindowMinimized(window) ||
      !window->IsDesignMode() || window->IsLocked())
    return;
  TBaseElement* target = GetTargetElement();
  TProperty* href = target ? target->SubProperties().Find("href") : nullptr;
  if (!href || href->GetValueType() != kTypeLink || !href->HasSubProperties() || href->IsReadOnly()) return;
  const THrefEditor& editor = ElementHrefEditor();
  if (!editor || !editor(target, href)) return;
  TInspectorServices& inspector = InspectorServices();
  if (!inspector.CanRefresh()) return;
  TBaseElement* shown = target;
  // When the target's owner is a page with a selection object, that object is inspected instead of
  // the single element. If it is shown already, it first takes the pending edit and gathers its
  // elements again.
  if (auto* page = dynamic_cast<TVPage*>(target->GetOwner()))
    if (TMultiElement* selection = page->Selection()) {
      if (inspector.ShownNode() == selection) {
        inspector.PostPendingEdit();
        selection->Reselect();
      }
      shown = selection;
    }
  inspector.InspectNode(shown);
}

}  // namespace qx
