// Values between elements and their controls: the model's values copied onto
// the controls, and the controls' geometry and typed content written back.

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

#include "controller/inspectorservices.h"
#include "controller/membership.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "elements/bandaction.h"
#include "elements/condpanel.h"
#include "elements/customcontrol.h"
#include "elements/custominput.h"
#include "elements/custompanel.h"
#include "elements/designholder.h"
#include "elements/elementcontrols.h"
#include "elements/elementfamily.h"
#include "elements/imagesim.h"
#include "elements/placeholder.h"
#include "elements/richtext.h"
#include "elements/textsim.h"
#include "foundation/colorutils.h"
#include "foundation/eventlog.h"
#include "foundation/projectutils.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/geometry.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "model/objectmodel.h"
#include "pagemodel/multielement.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

// Value types as GetValueType returns them. PropertyTypeFromName answers in the same numbering, so
// its result can be stored with SetValueType and compared with these.
constexpr int kTypeInteger = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeBoolean = 3;
constexpr int kTypeRect = 10;
constexpr int kTypeDropdown = 14;
constexpr int kTypeFont = 19;
constexpr int kTypeImgFile = 36;
constexpr int kTypeImgMap = 44;
constexpr int kTypeAnchor = 53;

// Element kinds as GetElementType returns them.
constexpr int kDummyKind = 13;
constexpr int kRichTextKind = 21;
constexpr int kImageKind = 22;
constexpr int kButtonKind = 27;
constexpr int kActionKind = 28;

// Runs fn when the scope ends, on a plain return as well as while an exception unwinds. The
// destructor is implicitly noexcept, so fn itself must not throw.
template <class F>
struct TFinally {
  F fn;
  ~TFinally() { fn(); }
};
// TFinally has no constructor to deduce F from, so this guide lets a scope write TFinally
// done{lambda} without naming the type.
template <class F>
TFinally(F) -> TFinally<F>;

// The messenger stays paused for the scope unless it was paused before.
class TMessengerPause {
public:
  // was_ is read before the pause is set. In nested scopes the inner one finds the messenger
  // paused already and leaves the resuming to the outermost.
  TMessengerPause() : was_(MessengerPaused()) { PauseMessenger(); }
  ~TMessengerPause() {
    if (!was_) ResumeMessenger();
  }
  TMessengerPause(const TMessengerPause&) = delete;
  TMessengerPause& operator=(const TMessengerPause&) = delete;

private:
  bool was_;
};

// Any other text, such as "1" or an empty value, counts as false.
bool IsTrue(const std::string& text) {
  return SameText(Trim(text), "true");
}

// The page surface needs its own comparison because a widget is not an ancestor of itself. A
// control whose window is closing is refused, so late notifications do not reach it.
bool IsOnOpenPage(const QWidget* control) {
  TPageForm* window = PageWindowOf(control);
  if (!window || window->IsDestroying() || !window->Page()) return false;
  return control == window->Page() || window->Page()->isAncestorOf(control);
}

// The control takes its parent's font, or keeps its own.
void SetControlParentFont(QWidget* control, bool on) {
  // Other widgets have no parent-font switch. A default QFont has no attribute set, so Qt takes
  // them all from the parent; switching off needs no step here, since the font values copied onto
  // the control make the font its own.
  if (auto* c = qobject_cast<TECustomControl*>(control))
    c->SetParentFont(on);
  else if (on)
    control->setFont(QFont());
}

// A font group inherits when its "inherit" reads "true"; a page's never does.
bool FontInherits(const TProperty* font) {
  if (!font) return false;
  auto* owner = dynamic_cast<TBaseElement*>(font->GetOwner());
  if (owner && owner->IsPage()) return false;
  return IsTrue(font->SubProperties().GetValue("inherit"));
}

// Climbs from a sub-property to the outermost property below the element: for the size in
// "font.size" it returns the font group, and a property directly on the element returns itself.
// Null gives null.
TProperty* TopOfGroup(TProperty* property) {
  TProperty* g = property;
  while (g) {
    auto* owner = dynamic_cast<TProperty*>(g->GetOwner());
    if (!owner || AsElement(owner)) break;
    g = owner;
  }
  return g;
}

bool IsLeaf(const TProperty* p) {
  return p && !p->HasSubProperties();
}

// The tab is refused first, because the casts below also accept derived classes.
bool IsRollable(const QWidget* control) {
  if (qobject_cast<const TEConditionTab*>(control)) return false;
  return qobject_cast<const TECustomPanel*>(control) || qobject_cast<const TEConditionPanel*>(control);
}

bool RolledUpOf(const QWidget* control) {
  if (auto* p = qobject_cast<const TECustomPanel*>(control)) return p->RolledUp();
  if (auto* c = qobject_cast<const TEConditionPanel*>(control)) return c->RolledUp();
  return false;
}

// -1 means that the control has no such height; ContainerResized stores only values from 0 up.
int UnrolledHeightOf(const QWidget* control) {
  if (auto* p = qobject_cast<const TECustomPanel*>(control)) return p->UnrolledHeight();
  if (auto* c = qobject_cast<const TEConditionPanel*>(control)) return c->UnrolledHeight();
  return -1;
}

// The distances of the control's right and bottom edges from its parent's client edges.
void AnchorDistances(QWidget* control, int& right, int& bottom) {
  // The control must have a parent; the callers test this. In a client area 400 wide, a control at
  // x 50 with width 100 gets right = 400 - 150 = 250. A control that reaches past the edge gets a
  // negative distance.
  const QRect b = ControlBounds(control);
  QRect client = ClientRectOf(control->parentWidget());
  client.moveTo(0, 0);
  right = client.width() - (b.x() + b.width());
  bottom = client.height() - (b.y() + b.height());
}

bool AnchoredRightOrBottom(TBaseElement* element) {
  const TElementAnchors a = element->GetAnchors();
  return (a & (akRight | akBottom)) != 0;
}

// Each "right" and "bottom" flag that reads "true" takes its current distance; with ClearOthers the others lose it.
void StoreAnchorDistances(TBaseElement* element, QWidget* control, bool clearOthers) {
  // A distance is written only when it differs, so measuring an unmoved control leaves the model
  // untouched. Without clearOthers, a flag that is off keeps the distance it had.
  TProperty* anchors = element->SubProperties().Find("anchors");
  if (!anchors) return;
  int right = 0, bottom = 0;
  AnchorDistances(control, right, bottom);
  for (const char* name : {"right", "bottom"}) {
    TProperty* flag = anchors->SubProperties().Find(name);
    if (!flag) continue;
    const std::string distance = std::to_string(std::string(name) == "right" ? right : bottom);
    if (IsTrue(flag->GetValue())) {
      if (flag->GetAttr("distance") != distance) flag->SetAttr("distance", distance);
    } else if (clearOthers && !flag->GetAttr("distance").empty()) {
      flag->SetAttr("distance", "");
    }
  }
}

// The property of that name, made from its definition with rules "hid"; none without a definition.
TProperty* EnsureHiddenProperty(TBaseElement* element, const std::string& name) {
  // An existing property is returned as it stands, with its rules unchanged. Otherwise the
  // definition comes from the element's own definition first, then from its type under the name
  // with a leading dot, such as ".rollup".
  if (TProperty* p = element->SubProperties().Find(name)) return p;
  TOMDef* def = element->GetDefinition() ? element->GetDefinition()->FindChild(name) : nullptr;
  if (!def) def = GetSubDefinition(element->GetElementType(), "." + name);
  if (!def) return nullptr;
  const int type = PropertyTypeFromName(def->GetAttribute("type"));
  TProperty* p = element->SubProperties().AddProperty(name, static_cast<std::uint8_t>(type));
  if (!p) return nullptr;
  p->SetDefinition(def);
  p->SetValue(def->GetDefault());
  p->SetAttr("rules", "hid");
  return p;
}

// Above zero while bounds are being written to the model. Applying the rect to the control can
// resize it again, and WriteBackElement and PageSurfaceResized turn such nested calls away. It is
// one plain counter for all handlers, so it belongs to a single thread.
int gWriteBack = 0;

}  // namespace

// The read-only test also keeps the message from being logged again for a control already handled.
// ElementExited checks XmlLoadFailed as well, so the stored text is not overwritten from the
// unread editor.
void KeepUnreadRichTextReadOnly(QWidget* control) {
  auto* rich = qobject_cast<TECustomRichViewEdit*>(control);
  if (!rich || !rich->XmlLoadFailed() || rich->isReadOnly()) return;
  // What could not be read stays stored as it was: the editor shows it read-only.
  rich->setReadOnly(true);
  TBaseElement* element = GetElementControlNode(control);
  LogToHandler(GetEventHandler(),
               "The rich text of \"" + (element ? element->GetName() : std::string()) +
                   "\" could not be read; it is shown read-only and its stored text is kept.",
               2);
}

// --- model to control ---------------------------------------------------------------------------

void TProjectHandler::ApplyPropertyToControl(TBaseElement* element, TProperty* property, const std::string& text) {
  // The text is what the control should show and may differ from the stored value, as with a
  // clamped page size. Font properties are the exception: their values are read from the font
  // group, and text counts only for "inherit".
  QWidget* control = ElementControlWidget(element);
  if (!element || !property || !control || !IsOnOpenPage(control)) return;
  try {
    const std::string name = property->GetName();
    auto* rich = qobject_cast<TECustomRichViewEdit*>(control);
    // With an xmlvalue present, an empty streamvalue carries no content; applying it could wipe
    // what xmlvalue put into the editor.
    if (element->GetElementType() == kRichTextKind && rich && SameText(name, "streamvalue") &&
        Trim(property->GetValue()).empty() && element->SubProperties().Find("xmlvalue"))
      return;

    // The path names the groups too, as in "font.size", while name is only its last part. The
    // first part decides whether the font branch runs.
    const std::string path = GetPropertyPath(property);
    const std::size_t dot = path.find('.');
    if (dot != std::string::npos && SameText(path.substr(0, dot), "font")) {
      if (SameText(name, "size")) {
        const std::string value = Trim(property->GetValue());
        // A size that contains a macro call is kept as typed, because it is not a number that
        // could be normalized.
        if (!ContainsMacroCall(value)) {
          const std::string normal = NormalizeFontSizeText(value);
          if (normal != property->GetValue()) {
            // The normalized size is the same edit in another spelling, so it is stored without
            // announcing a second change.
            TOMNotificationLock lock;
            property->SetValue(normal);
          }
        }
      }
      TProperty* group = TopOfGroup(property);
      const bool changedInherit = SameText(name, "inherit");
      const bool own = group && group->GetOwner() == element && SameText(group->GetName(), "font");
      // Sends the whole group and not just the changed value, because switching the parent font
      // can replace every attribute of the control's font. "inherit" is left out, as it is handled
      // by SetControlParentFont.
      auto copyGroup = [&](TProperty* g, bool requireOwn) {
        if (!g || (requireOwn && !own)) return;
        TOMPropList& subs = g->SubProperties();
        for (int i = 0; i < subs.Count(); ++i) {
          TProperty* s = subs.GetItem(i);
          if (!s || SameText(s->GetName(), "inherit")) continue;
          SetElementPropertyText(control, "font." + s->GetName(), GetPropertyFileValue(s));
        }
      };
      // The parent font is switched on before the copy, so that the copied values are laid over
      // it. In the other branch the group's own values go first and the switch follows.
      if (FontInherits(group)) {
        if (changedInherit) SetControlParentFont(control, IsTrue(text));
        TProperty* effective = nullptr;
        // Looks upwards for the nearest font that does not inherit, with the page as the last
        // stop. For a text inside a panel, both inheriting, the page's font values are copied onto
        // the text's control.
        for (TBaseElement* e = element; e;) {
          if (TProperty* f = e->SubProperties().Find("font")) {
            if (e->IsPage() || !FontInherits(f)) {
              effective = f;
              break;
            }
          }
          e = dynamic_cast<TBaseElement*>(e->GetOwner());
          if (e && !AsElement(e)) e = nullptr;
        }
        // When no such font is found, the element's own group is used, provided it lies directly
        // below the element.
        if (!effective || effective == group)
          copyGroup(group, true);
        else
          copyGroup(effective, false);
      } else {
        copyGroup(group, true);
        if (changedInherit) SetControlParentFont(control, IsTrue(text));
      }
      return;
    }

    // These flags stay in the model: applied here, they could hide or lock the control on the page
    // being edited.
    if (SameText(name, "readonly") || SameText(name, "visible") || SameText(name, "enabled")) return;
    std::string value = text;
    // An empty number shows its default or "0", an empty boolean its default or "false"; other
    // types are shown empty. Only the control gets the substitute, the stored value stays empty.
    if (Trim(value).empty()) {
      TOMDef* def = property->GetDefinition();
      std::string fallback = def ? Trim(def->GetDefault()) : std::string();
      int type = property->GetValueType();
      // A property with neither type nor definition is looked up by its path, for example
      // ".rect.left", and keeps what is found, so the lookup is not repeated next time.
      if (type == 0 && !def) {
        def = GetSubDefinition(element->GetElementType(), "." + path);
        if (def) {
          property->SetDefinition(def);
          type = PropertyTypeFromName(def->GetAttribute("type"));
          property->SetValueType(static_cast<std::uint8_t>(type));
          fallback = Trim(def->GetDefault());
        }
      }
      if (type == kTypeInteger || type == kTypeFloat)
        value = fallback.empty() ? "0" : fallback;
      else if (type == kTypeBoolean)
        value = fallback.empty() ? "false" : fallback;
    }
    SetElementPropertyText(control, path, value);
    // Whether the text could be read is known only after it was handed to the editor, so this
    // follows the assignment.
    if (rich && SameText(path, "xmlvalue")) KeepUnreadRichTextReadOnly(control);
  } catch (...) {
    // One property that cannot be shown does not stop the others.
  }
}

void TProjectHandler::ApplyElementProperties(TBaseElement* element) {
  if (!element) return;
  const int kind = element->GetElementType();
  // The loop below runs from the last property to the first, so an action's kind is applied ahead
  // of it; the other values then meet a control of the right kind.
  if (kind == kActionKind)
    if (TProperty* k = element->SubProperties().Find("kind"))
      ApplyPropertyToControl(element, k, GetPropertyFileValue(k));
  QWidget* control = ElementControlWidget(element);
  const bool used = control && IsOnOpenPage(control);
  if (used && kind == kDummyKind)
    if (auto* c = qobject_cast<TECustomControl*>(control)) c->SetCanAlert(false);

  // Only leaves carry values to the control; groups are just descended into. Each level catches
  // its own exceptions, so a failing branch does not stop its siblings.
  std::function<void(TProperty*)> copyTree = [&](TProperty* p) {
    if (!p) return;
    try {
      if (IsLeaf(p)) {
        ApplyPropertyToControl(element, p, GetPropertyFileValue(p));
        return;
      }
      TOMPropList& subs = p->SubProperties();
      for (int i = 0; i < subs.Count(); ++i) copyTree(subs.GetItem(i));
    } catch (...) {
      // The rest of the tree still goes.
    }
  };

  TOMPropList& props = element->SubProperties();
  // Applying a property may shorten the list. If i is 7 and only 5 remain, i becomes 5 and the
  // loop's decrement continues with 4, the last one left.
  for (int i = props.Count() - 1; i >= 0; --i) {
    if (i >= props.Count()) {
      i = props.Count();
      continue;
    }
    TProperty* p = props.GetItem(i);
    if (!p) continue;
    const std::string name = p->GetName();
    // Both are left to ApplyDockAndAnchors, which has to be called separately.
    if (SameText(name, "dock") || (SameText(name, "anchors") && p->GetValueType() == kTypeAnchor)) continue;
    if (SameText(name, "rect") && (p->GetValueType() == kTypeRect || p->HasSubProperties())) {
      if (used) try {
          // The four parts are applied as one change of bounds. A negative part keeps the
          // control's own: Left 20, Top -1, Width 200, Height -1 sets x and width only. moveLeft
          // and moveTop shift the rectangle without changing its size, which setLeft and setTop
          // would do.
          TElementRect r;
          element->GetRect(r);
          QRect b = ControlBounds(control);
          if (r.Left >= 0) b.moveLeft(r.Left);
          if (r.Top >= 0) b.moveTop(r.Top);
          if (r.Width >= 0) b.setWidth(r.Width);
          if (r.Height >= 0) b.setHeight(r.Height);
          SetControlBounds(control, b);
        } catch (...) {
          // A refused size keeps the control's.
        }
      continue;
    }
    if (kind == kRichTextKind && SameText(name, "streamvalue") && Trim(p->GetValue()).empty() && props.Find("xmlvalue"))
      continue;
    // The group that replaces p is still copied onto this element's control, whoever owns it,
    // because copyTree passes the element along.
    if (p->GetValueType() == kTypeFont || SameText(name, "font")) {
      bool own = false;
      if (TProperty* governing = GetGoverningFontProperty(p, own)) p = governing;
    }
    copyTree(p);
  }
  // Runs after the loop so that the element's own "inherit" has the last word, even where the
  // values came from another group.
  if (used)
    if (TProperty* font = props.Find("font"))
      SetControlParentFont(control,
                           SameText(font->GetName(), "font") && IsTrue(font->SubProperties().GetValue("inherit")));
}

// Applies what ApplyElementProperties skips: dock as one value, the anchors flag by flag under
// paths such as "anchors.right". No distances are measured here.
void TProjectHandler::ApplyDockAndAnchors(TBaseElement* element) {
  if (!element) return;
  TOMPropList& props = element->SubProperties();
  for (int i = 0; i < props.Count(); ++i) {
    TProperty* p = props.GetItem(i);
    if (!p) continue;
    if (SameText(p->GetName(), "dock")) {
      ApplyPropertyToControl(element, p, GetPropertyFileValue(p));
    } else if (SameText(p->GetName(), "anchors") && (p->GetValueType() == kTypeAnchor || p->HasSubProperties())) {
      TOMPropList& subs = p->SubProperties();
      for (int j = 0; j < subs.Count(); ++j)
        if (TProperty* s = subs.GetItem(j)) ApplyPropertyToControl(element, s, GetPropertyFileValue(s));
    }
  }
}

// Called once the new value is stored: it shows the value on the control, then corrects the model
// where the control ended up elsewhere or where other values depend on this one. oldValue matters
// only for button captions.
void TProjectHandler::PropertyValueChanged(TBaseElement* element, TProperty* property, const std::string& oldValue) {
  if (!project_ || !element || !property) return;
  // Concerns direct children of the insertion parent only; changes deeper down are still handled.
  if (InsertionParentElement() && element->GetOwner() == InsertionParentElement()) return;
  TInspectorServices& inspector = InspectorServices();
  const bool inspectorShown = inspector.ShownNode() && inspector.IsPropertyEditorShowing();
  const bool valueDialog = inspector.IsValueDialogRunning();
  const bool runner = inspector.IsPropertyRunnerRunning();
  std::string text = GetPropertyFileValue(property);
  const std::string name = property->GetName();
  const int kind = element->GetElementType();

  if (kind == 8 && (SameText(name, "test") || SameText(name, "genprecond")) &&
      inspector.ConditionEditorPanel() == element->GetOwner())
    inspector.ConditionValueChanged(element, name, text);

  // The property above a sub-property; none for the element's own properties.
  auto* owner = dynamic_cast<TProperty*>(property->GetOwner());
  if (owner && AsElement(owner)) owner = nullptr;
  const bool rectPart =
      owner && owner->GetOwner() == element && SameText(owner->GetName(), "rect") &&
      (SameText(name, "left") || SameText(name, "top") || SameText(name, "width") || SameText(name, "height"));
  const bool anchorFlag = owner && owner->GetOwner() == element && owner->GetValueType() == kTypeAnchor &&
                          !element->IsPage() && !dynamic_cast<TMultiElement*>(element);
  QWidget* control = ElementControlWidget(element);

  // Stays empty unless the inspector is writing this very part of the rect. Only then is the
  // control's real size stored back below.
  std::string sizePart;
  if (inspectorShown && rectPart && control && SameText(inspector.RectPartBeingWritten(), name))
    sizePart = LowerCase(name);
  if (rectPart && element->IsPage() && control) {
    if (TPageForm* window = PageWindowOf(control)) {
      const std::string typed = Trim(text);
      int n = ToIntDef(typed, -1);
      // ToIntDef answers -1 for text that is no number, so a typed "-1" needs its own test. A
      // width of "3" or "-1" becomes 5 and "9000" becomes 2500, while "abc" is passed on
      // unchanged. Only text is clamped here, not the property.
      if (n != -1 || typed == "-1") {
        if (SameText(name, "width")) {
          n = std::clamp(n, 5, 2500);
          text = std::to_string(n);
          window->SetPageMinWidth(n);
        } else if (SameText(name, "height")) {
          n = std::clamp(n, 5, 32000);
          text = std::to_string(n);
          window->SetPageMinHeight(n);
        }
      }
    }
  }

  // Must be read before the value is applied, since a new dock value changes it. The dock case
  // below needs both states.
  const TAlign alignBefore = control ? ControlAlign(control) : alNone;
  ApplyPropertyToControl(element, property, text);

  // The control may settle on another size than the one typed. If 3 was typed and the control
  // stays 20 wide, "20" is stored, with the messenger paused because this only corrects the same
  // edit.
  if (!sizePart.empty() && control) {
    const QRect b = ControlBounds(control);
    const int actual = sizePart == "left"    ? b.x()
                       : sizePart == "top"   ? b.y()
                       : sizePart == "width" ? b.width()
                                             : b.height();
    if (property->GetValue() != std::to_string(actual)) {
      TMessengerPause pause;
      property->SetValue(std::to_string(actual));
    }
  }

  if (kind == kImageKind && property->GetValueType() == kTypeImgMap)
    if (auto* image = qobject_cast<TEImageSim*>(control)) image->SetHasMap(!Trim(text).empty());

  TElementFamily* family = AsElementFamily(control);
  if (!element->IsGoingAway() && control && control->parentWidget() && !(family && family->IsUpdating())) {
    // Switching an anchor on records where the control stands now: with a right edge at 330 in a
    // parent 400 wide, "right" gets the distance 70. Switching it off empties the distance.
    if (anchorFlag && (SameText(name, "right") || SameText(name, "bottom"))) {
      int right = 0, bottom = 0;
      AnchorDistances(control, right, bottom);
      if (IsTrue(property->GetValue()))
        property->SetAttr("distance", std::to_string(SameText(name, "right") ? right : bottom));
      else if (!property->GetAttr("distance").empty())
        property->SetAttr("distance", "");
    } else if (rectPart && ControlAlign(control) == alNone) {
      // Moving or sizing the control shifts its edges, so the distances are measured again. A
      // docked control is left out, as its place comes from the docking.
      if (AnchoredRightOrBottom(element)) StoreAnchorDistances(element, control, false);
    } else if (owner == nullptr && SameText(name, "dock") && property->GetValueType() == kTypeDropdown &&
               (alignBefore == alNone || ControlAlign(control) == alNone)) {
      // Reached when the dock value leaves or enters "none", not on a change from one docked side
      // to another. Flags that are off lose their leftover distance here.
      if (AnchoredRightOrBottom(element)) StoreAnchorDistances(element, control, true);
    }
  }

  if (inspectorShown) {
    bool formatting = owner == nullptr && SameText(name, "align");
    // The walk starts at the owner, so it is the group's name that counts: "font.size" is
    // formatting because it lies below "font".
    for (TOMNode* n = property->GetOwner(); !formatting && n && n != element; n = n->GetOwner())
      if (SameText(n->GetName(), "font") || SameText(n->GetName(), "color") || SameText(n->GetName(), "bgcolor"))
        formatting = true;
    if (formatting && OnChange && !IsNotifySuspended()) OnChange(this);
    // The caption follows the kind only while it still equals the old kind. A button "Submit"
    // switched to Reset becomes "Reset", but one captioned "Send" keeps its text.
    if (kind == kButtonKind && owner == nullptr && SameText(name, "kind") &&
        (oldValue == "Normal" || oldValue == "Reset" || oldValue == "Submit"))
      if (TProperty* value = element->SubProperties().Find("value"); value && value->GetValue() == oldValue)
        value->SetValue(CapitalizeFirst(Trim(text)));
  }

  // A picture chosen through a value dialog or the property runner sizes the control to the
  // picture; a docked control keeps its size.
  if ((valueDialog || runner) && property->GetValueType() == kTypeImgFile && ControlAlign(control) == alNone) {
    if (auto* action = qobject_cast<TEAction*>(control))
      action->FitToPicture(true);
    else if (auto* image = qobject_cast<TEImageSim*>(control))
      image->FitToPicture(true);
  }
}

// --- control to model ---------------------------------------------------------------------------

namespace {

// Whether a write-back may run for the control; its element when it may.
TBaseElement* WriteBackElement(TProject* project, QWidget* control) {
  // Refuses sizes that come from the program's own updates, and controls whose element no longer
  // belongs to the project. Callers treat null as nothing to do.
  if (SizeWriteBackSuppressed() || gWriteBack > 0) return nullptr;
  TElementFamily* f = AsElementFamily(control);
  if (!f || f->IsDestroying() || f->IsUpdating()) return nullptr;
  TBaseElement* element = f->Element();
  if (!element || !ProjectContainsNode(project, element)) return nullptr;
  return element;
}

}  // namespace

// Does nothing for a docked control or one without a parent, so it can be called after every
// change of bounds.
void TProjectHandler::UpdateAnchorDistances(TBaseElement* element, QWidget* control) {
  if (!element || !control || !control->parentWidget() || ControlAlign(control) != alNone) return;
  if (!element->SubProperties().Find("rect") || !AnchoredRightOrBottom(element)) return;
  StoreAnchorDistances(element, control, false);
}

void TProjectHandler::ContainerResized(QWidget* control) {
  if (!qobject_cast<TECustomControl*>(control)) return;
  // These classes are sorted out before any write, since the cast above can accept them as well.
  if (qobject_cast<TECustomScriptControl*>(control) || qobject_cast<TECustomDummyControl*>(control) ||
      qobject_cast<TEConditionTab*>(control) || qobject_cast<TECustomXSLControl*>(control) ||
      qobject_cast<TECustomXSLTemplateControl*>(control))
    return;
  TBaseElement* element = WriteBackElement(project_.get(), control);
  if (!element) return;
  TMessengerPause pause;
  ++gWriteBack;
  TFinally done{[] { --gWriteBack; }};
  const bool rollable = IsRollable(control);
  const bool rolled = rollable && RolledUpOf(control);
  const QRect b = ControlBounds(control);
  const int unrolled = rollable ? (rolled ? UnrolledHeightOf(control) : b.height()) : -1;
  // A rolled-up panel is stored with height 2, and its real height goes to "unrolledheight". A
  // panel of 300 by 180 that is rolled up gives rect height 2, unrolledheight 180 and rollup
  // "true".
  element->SetRect(b.x(), b.y(), b.width(), rolled ? 2 : b.height());
  // A rolled-up control is not given the rect back, so the stored height of 2 is not imposed on
  // it.
  if (!rolled) ApplyElementRectToControl(control);
  UpdateAnchorDistances(element, control);
  if (rollable && unrolled >= 0) {
    if (TProperty* p = EnsureHiddenProperty(element, "unrolledheight"))
      if (p->GetValue() != std::to_string(unrolled)) p->SetValue(std::to_string(unrolled));
    if (TProperty* p = EnsureHiddenProperty(element, "rollup")) {
      const std::string value = rolled ? "true" : "false";
      if (p->GetValue() != value) p->SetValue(value);
    }
  }
}

namespace {

// Expects an element that WriteBackElement has accepted. The order matters: the model takes the
// bounds, the control then takes the model's rect, and the distances are measured last, from where
// the control finally stands.
void WriteBounds(TProjectHandler& handler, TBaseElement* element, QWidget* control) {
  TMessengerPause pause;
  ++gWriteBack;
  TFinally done{[] { --gWriteBack; }};
  const QRect b = ControlBounds(control);
  element->SetRect(b.x(), b.y(), b.width(), b.height());
  ApplyElementRectToControl(control);
  handler.UpdateAnchorDistances(element, control);
}

}  // namespace

void TProjectHandler::InputResized(QWidget* control) {
  if (!qobject_cast<TEEditBoxSim*>(control) && !qobject_cast<TETextField*>(control)) return;
  if (TBaseElement* element = WriteBackElement(project_.get(), control)) WriteBounds(*this, element, control);
}

void TProjectHandler::MultiInputResized(QWidget* control) {
  if (!qobject_cast<TECustomMultiInput*>(control)) return;
  if (TBaseElement* element = WriteBackElement(project_.get(), control)) WriteBounds(*this, element, control);
}

void TProjectHandler::RichTextResized(QWidget* control) {
  if (!qobject_cast<TECustomRichViewEdit*>(control)) return;
  if (TBaseElement* element = WriteBackElement(project_.get(), control)) WriteBounds(*this, element, control);
}

// The page always sits at 0, 0, so only its size is taken. The surface must show the page its
// window holds, and that page must belong to the project. Unlike the element write-backs, this
// does not pause the messenger.
void TProjectHandler::PageSurfaceResized(QWidget* surface) {
  auto* holder = qobject_cast<TCustomDesignHolder*>(surface);
  if (!holder || SizeWriteBackSuppressed() || gWriteBack > 0 || holder->UpdateCounter() > 0) return;
  TPageForm* window = PageWindowOf(holder);
  if (!window || window->IsDestroying()) return;
  TBaseElement* page = holder->Page();
  if (!page || page != window->PageModel() || !IsProjectNode(project_.get(), page)) return;
  ++gWriteBack;
  TFinally done{[] { --gWriteBack; }};
  page->SetRect(0, 0, holder->width(), holder->height());
}

void TProjectHandler::ElementExited(QWidget* control) {
  TElementFamily* f = AsElementFamily(control);
  // In design mode there is no typed content to collect, so nothing is written.
  if (!f || f->IsDestroying() || f->IsDesigning()) return;
  if (auto* line = qobject_cast<QLineEdit*>(control))
    line->home(false);
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
    memo->moveCursor(QTextCursor::Start);
  TBaseElement* element = f->Element();
  if (!element || !ProjectContainsNode(project_.get(), element)) return;
  TMessengerPause pause;
  if (qobject_cast<TEEditBoxSim*>(control) || qobject_cast<TETextField*>(control) ||
      qobject_cast<TEMultiEditBoxSim*>(control)) {
    QString typed;
    if (auto* edit = qobject_cast<TEEditBoxSim*>(control))
      typed = edit->HTMLAttributes()->Value();
    else if (auto* text = qobject_cast<TETextField*>(control))
      typed = text->HTMLAttributes()->Value();
    else
      typed = qobject_cast<TEMultiEditBoxSim*>(control)->HTMLAttributes()->Value();
    const std::string value = typed.toStdString();
    // Comparing first keeps a field that was merely left from counting as changed.
    if (element->SubProperties().GetValue("value") != value) element->SubProperties().SetValue("value", value);
  } else if (auto* rich = qobject_cast<TECustomRichViewEdit*>(control)) {
    // Only what was typed is written: an editor that never changed keeps the stored text.
    if (rich->XmlLoadFailed() || !rich->document()->isModified()) return;
    const std::string value = StripCData(rich->GetXmlValue());
    if (element->SubProperties().GetValue("xmlvalue") != value) element->SubProperties().SetValue("xmlvalue", value);
    // Clears the mark so that the next exit writes only if something was typed in between.
    rich->document()->setModified(false);
  }
}

// Skips leading line breaks and spaces, then cuts the 9 characters of the opening mark and the
// last 3. "  <![CDATA[abc ]]>" is 16 characters after the skip, leaves "abc " and ends as "abc". A
// text of 9 to 11 characters with the mark gives an empty string. Without the mark, only the
// leading characters go and trailing spaces stay.
std::string TProjectHandler::StripCData(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == '\r' || text[start] == '\n' || text[start] == ' ')) ++start;
  std::string s = text.substr(start);
  if (s.size() >= 9 && UpperCase(s.substr(0, 9)) == "<![CDATA[") {
    s = s.size() >= 12 ? s.substr(9, s.size() - 12) : std::string();
    while (!s.empty() && s.back() == ' ') s.pop_back();
  }
  return s;
}

}  // namespace qx
