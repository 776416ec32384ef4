// Position, size, anchoring and font of an element, kept in its sub-properties
// "rect", "anchors", "dock", "border" and "font". Readers fall back to the base
// element and then to the definition; every failure here answers "not set" or
// leaves what was written so far.

#include "model/geometry.h"

#include <algorithm>

#include "foundation/eventlog.h"
#include "foundation/strutils.h"
#include "foundation/vocabulary.h"
#include "model/element.h"
#include "model/libcash.h"
#include "model/objectmodel.h"

namespace qx {

namespace {

// Value type numbers of the sub-properties handled here: "rect", "anchors" and their parts are
// created with them, and a "font" property is recognized by its number.
constexpr int kTypeInteger = 1;
constexpr int kTypeBoolean = 3;
constexpr int kTypeRect = 10;
constexpr int kTypeFont = 19;
constexpr int kTypeAnchor = 53;

// Called from catch handlers, so an exception raised while formatting or logging has to end here.
// If it got out, callers would skip the steps they still run after a failure, such as closing an
// undo group.
void LogSwallowed(const char* what, const std::exception& e) {
  try {
    GetEventHandler()->AddEvent(Format("%s: %s", what, e.what()), 0);
  } catch (...) {
  }
}

// -1 for a blank text or one that is no number.
int IntOrUnset(const std::string& text) {
  return ToIntDef(Trim(text), -1);
}

// Follows the order of kRectNames, left before top, so one loop can pair each name with its field.
// TElementRect itself declares Top first. An index outside 0 to 2 answers Height.
int& RectField(TElementRect& r, int index) {
  switch (index) {
    case 0: return r.Left;
    case 1: return r.Top;
    case 2: return r.Width;
    default: return r.Height;
  }
}
const char* const kRectNames[4] = {"left", "top", "width", "height"};

// A property named "font" with another value type counts as no font at all, so callers move on to
// their next source instead of reading parts from it.
TProperty* FontProperty(const TBaseElement* e) {
  if (!e) return nullptr;
  TProperty* font = e->SubProperties().Find("font");
  return font && font->GetValueType() == kTypeFont ? font : nullptr;
}

// The kind's library definition, from the definition cache.
TBaseElement* KindDefinition(const TBaseElement* e) {
  return e ? StandardDefinition(e->GetElementType()) : nullptr;
}

// Matches the kind's name exactly, case included. The element must not be null, since its type is
// read without a check.
bool KindIs(const TBaseElement* e, std::initializer_list<const char*> kinds) {
  const std::string kind = ElementKindName(e->GetElementType());
  for (const char* k : kinds)
    if (kind == k) return true;
  return false;
}

// A missing property and a blank one both answer an empty text, so callers can't tell them apart.
std::string InheritedValue(const TBaseElement* e, const std::string& name) {
  const TProperty* p = e->FindInheritedProperty(name);
  return p ? p->GetValue() : std::string();
}

// Kinds that a right anchor moves but never stretches, even when the left edge is anchored too.
// ApplyAnchorsToSelf asks this before it touches the width.
bool KeepsWidth(const TBaseElement* e) {
  return KindIs(e, {"script", "xsltemplate", "dummy", "css", "xsl", "radiobutton", "checkbox"});
}

bool KeepsHeight(const TBaseElement* e) {
  if (KindIs(e, {"script", "xsltemplate", "css", "editbox", "filebox", "xsl", "radiobutton", "checkbox", "combobox",
                 "button"}))
    return true;
  // A text grows in height only when its nearest "multiline" is true; without that property it
  // counts as a single line and is moved instead.
  if (KindIs(e, {"text"})) return !SameText(InheritedValue(e, "multiline"), "true");
  if (KindIs(e, {"action"})) return InheritedValue(e, "kind") != "Image";
  return false;
}

}  // namespace

// A docked side anchors its own edge and the two edges next to it, leaving the opposite one free:
// dkTop gives 1 + 2 + 4 = 7, so the width follows the parent and the height does not. No dock, or
// an unknown number, gives left and top.
TElementAnchors DockAnchors(int dock) {
  switch (dock) {
    case dkTop: return akLeft | akTop | akRight;
    case dkBottom: return akLeft | akRight | akBottom;
    case dkLeft: return akLeft | akTop | akBottom;
    case dkRight: return akTop | akRight | akBottom;
    case dkClient: return akLeft | akTop | akRight | akBottom;
    default: return akLeft | akTop;
  }
}

// The nearest "dock" property settles the answer even if its value is unknown here. An element
// with "none" over a base with "left" therefore gives dkNone, not dkLeft. Values are compared with
// case.
int GetDockKind(const TBaseElement* element) {
  const TProperty* dock = element ? element->FindInheritedProperty("dock") : nullptr;
  if (!dock) return dkNone;
  const std::string value = dock->GetValue();
  if (value == "left") return dkLeft;
  if (value == "top") return dkTop;
  if (value == "right") return dkRight;
  if (value == "bottom") return dkBottom;
  if (value == "client") return dkClient;
  return dkNone;
}

// Climbs from the asker through its owners until a font stops the search. With resolved false the
// asker's own font is taken even if it inherits; with resolved true its "inherit" value is obeyed
// as well.
TBaseElement* FontSource(const TBaseElement* asker, bool resolved) {
  for (const TBaseElement* e = asker; e;) {
    if (TProperty* font = FontProperty(e))
      if (TProperty* inherit = font->SubProperties().Find("inherit")) {
        // Reached only for a font that has an "inherit" part; a font without one is passed over. A
        // page ends the climb whatever its value says, so fonts are not inherited across pages.
        if (e->IsPage() || (e == asker && !resolved) || SameText(inherit->GetValue(), "false"))
          return const_cast<TBaseElement*>(e);
      }
    // The cast gives null when there is no owner or the owner is not an element, which marks a
    // top-level element.
    auto* owner = NodeCast<const TBaseElement>(e->GetOwner());
    if (owner && !e->IsPage()) {
      e = owner;
      continue;
    }
    // At a page or a top-level element the kind's library definition speaks.
    TBaseElement* definition = KindDefinition(e);
    return FontProperty(definition) ? definition : nullptr;
  }
  return nullptr;
}

// The first property found along the base chain wins as a whole. Its sub-properties are not merged
// with those of bases further down the chain, and a blank value still ends the search.
TProperty* TBaseElement::FindInheritedProperty(const std::string& name) const {
  for (const TBaseElement* e = this; e; e = e->GetBase())
    if (TProperty* p = e->SubProperties().Find(name)) return p;
  return nullptr;
}

// --- rectangle ---------------------------------------------------------------------------

void TBaseElement::GetRect(TElementRect& rect) {
  // Clears whatever the caller passed in, so an element that is going away answers -1 in all four
  // fields.
  rect = TElementRect();
  if (IsGoingAway()) return;
  try {
    TProperty* prop = SubProperties().Find("rect");
    if (prop) {
      // The older form keeps "left,top,width,height" in the value itself.
      const std::string text = Trim(prop->GetValue());
      if (!text.empty()) {
        std::string rest = text;
        for (int i = 0; i < 4; ++i) {
          std::string item;
          SplitAtFirst(rest, ",", item, rest);
          // A left or top that is no number becomes 0 and a negative one is raised to 0, while a
          // bad width or height stays unset: "-5,20,x,50" gives left 0, top 20, width -1, height
          // 50. Only that width can still be filled in below.
          const int value = ToIntDef(Trim(item), i < 2 ? 0 : -1);
          RectField(rect, i) = i < 2 ? std::max(0, value) : value;
        }
      }
      for (int i = 0; i < 4; ++i)
        if (TProperty* sub = prop->SubProperties().Find(kRectNames[i])) {
          // The separate sub-properties are read after the older text and override it field by
          // field. One that reads as -1 leaves the earlier value alone.
          const int value = IntOrUnset(sub->GetValue());
          if (value != -1) RectField(rect, i) = value;
        }
    }
    // Each unset field is inherited on its own, so an element may have its own width and its
    // base's height. The recursive call has already applied the base's definition defaults, which
    // therefore come before this element's.
    if (rect.Left == -1 || rect.Top == -1 || rect.Width == -1 || rect.Height == -1) {
      if (TBaseElement* base = GetBase()) {
        TElementRect inherited;
        base->GetRect(inherited);
        for (int i = 0; i < 4; ++i)
          if (RectField(rect, i) == -1) RectField(rect, i) = RectField(inherited, i);
      }
    }
    if (rect.Left == -1 || rect.Top == -1 || rect.Width == -1 || rect.Height == -1) {
      // The defaults come from the first definition found: that of the property itself, then the
      // "rect" child of the element's definition, then the one registered for its kind.
      const TOMDef* def = prop ? prop->GetDefinition() : nullptr;
      if (!def && GetDefinition()) def = GetDefinition()->FindChild("rect");
      if (!def) def = GetSubDefinition(GetElementType(), ".rect");
      if (def)
        for (int i = 0; i < 4; ++i)
          if (RectField(rect, i) == -1)
            if (const TOMDef* field = def->FindChild(kRectNames[i]))
              RectField(rect, i) = IntOrUnset(field->GetDefault());
    }
  } catch (const std::exception& e) {
    LogSwallowed("Rectangle not readable", e);
    // Drops fields already read, so a failure never hands out a half-filled rectangle.
    rect = TElementRect();
  }
}

void TBaseElement::SetRect(int left, int top, int width, int height) {
  left = std::max(0, left);
  top = std::max(0, top);
  TElementRect current;
  GetRect(current);
  // The braces follow the declaration order of TElementRect, where Top comes before Left, unlike
  // the parameters.
  TElementRect wanted{top, left, width, height};
  // Compares with the effective rectangle, inherited values included, so setting what already
  // applies writes nothing and starts no bounds change.
  if (wanted == current) return;
  // Remembers whether an outer call has already set nsBounds; only the call that set the state
  // takes it away at the end.
  const bool hadBounds = HasState(nsBounds);
  try {
    if (!hadBounds) IncludeState(nsBounds);
    BeginBoundsChange();
    TProperty* prop = SubProperties().Find("rect");
    if (!prop) prop = SubProperties().AddProperty("rect", kTypeRect);
    prop->SetValue("");
    for (int i = 0; i < 4; ++i) {
      const int value = RectField(wanted, i);
      // A field that already reads as wanted gets no sub-property, so an inherited width of 100
      // stays inherited when 100 is asked for.
      if (value == RectField(current, i)) continue;
      TProperty* sub = prop->SubProperties().Find(kRectNames[i]);
      if (!sub) sub = prop->SubProperties().AddProperty(kRectNames[i], kTypeInteger);
      sub->SetValue(std::to_string(value));
    }
  } catch (const std::exception& e) {
    LogSwallowed("Rectangle not written", e);
  }
  // Has its own try block so that the bounds change is ended even after a failed write, and so
  // that a failure here cannot keep nsBounds from being cleared.
  try {
    EndBoundsChange();
  } catch (const std::exception& e) {
    LogSwallowed("Rectangle not written", e);
  }
  if (!hadBounds) ExcludeState(nsBounds);
}

// Answers -1 when neither the element nor a base has a border, and after a failure. Callers that
// calculate with the width have to turn that into 0 first, as ApplyAnchorsToSelf does.
int TBaseElement::GetBorderWidth() {
  try {
    int width = -1;
    if (TProperty* border = SubProperties().Find("border")) {
      // An own "border" without a usable width means 0 rather than unset, which keeps the base
      // from being asked.
      width = 0;
      if (TProperty* w = border->SubProperties().Find("width")) width = ToIntDef(Trim(w->GetValue()), 0);
    }
    if (width == -1 && GetBase()) width = GetBase()->GetBorderWidth();
    return std::max(-1, width);
  } catch (const std::exception& e) {
    LogSwallowed("Border not readable", e);
    return -1;
  }
}

// --- anchors ----------------------------------------------------------------------------------

namespace {

// The anchors an element that is not docked takes from its "anchors" property.
TElementAnchors UndockedAnchors(const TBaseElement* element) {
  TElementAnchors anchors = 0;
  // All four edges come from the nearest "anchors" property; an edge missing there counts as off
  // even if a base further down the chain has it on.
  const TProperty* prop = element->FindInheritedProperty("anchors");
  if (!prop) return anchors;
  const std::pair<const char*, TElementAnchors> edges[] = {
      {"left", akLeft}, {"top", akTop}, {"right", akRight}, {"bottom", akBottom}};
  for (const auto& [name, bit] : edges)
    if (const TProperty* sub = prop->SubProperties().Find(name); sub && SameText(sub->GetValue(), "true"))
      anchors |= bit;
  return anchors;
}

}  // namespace

// A dock overrides the "anchors" property completely, whatever edges are stored there.
TElementAnchors TBaseElement::GetAnchors() {
  const int dock = GetDockKind(this);
  if (dock != dkNone) return DockAnchors(dock);
  return UndockedAnchors(this);
}

// Unlike the anchor bits, distances are merged edge by edge along the base chain. "Not set" lets
// the base answer, while "not anchored" is final: an own "right" of false hides a distance of the
// base.
void TBaseElement::GetAnchorDistances(TAnchorDistances& distances) {
  distances = TAnchorDistances();
  try {
    if (TProperty* prop = SubProperties().Find("anchors")) {
      if (TProperty* right = prop->SubProperties().Find("right")) {
        if (!SameText(right->GetValue(), "true"))
          distances.Right = kAnchorDistanceNotAnchored;
        else if (TAttribute* d = right->Attributes().Find("distance"))
          distances.Right = ToIntDef(Trim(d->GetValue()), kAnchorDistanceNotAnchored);
      }
      // Works like the right edge, except that a distance which is no number gets its own marker
      // instead of "not anchored".
      if (TProperty* bottom = prop->SubProperties().Find("bottom")) {
        if (!SameText(bottom->GetValue(), "true"))
          distances.Bottom = kAnchorDistanceNotAnchored;
        else if (TAttribute* d = bottom->Attributes().Find("distance"))
          distances.Bottom = ToIntDef(Trim(d->GetValue()), kAnchorDistanceInvalidBottom);
      }
    }
    if ((distances.Right == kAnchorDistanceNotSet || distances.Bottom == kAnchorDistanceNotSet) && GetBase()) {
      TAnchorDistances inherited;
      GetBase()->GetAnchorDistances(inherited);
      if (distances.Right == kAnchorDistanceNotSet) distances.Right = inherited.Right;
      if (distances.Bottom == kAnchorDistanceNotSet) distances.Bottom = inherited.Bottom;
    }
  } catch (const std::exception& e) {
    LogSwallowed("Anchor distances not readable", e);
    distances = TAnchorDistances();
  }
}

// Writes all four edges into the element's own "anchors" property, creating what is missing, as
// one undo step on the page. Elements whose definition knows no "anchors" are left untouched.
void TBaseElement::SetAnchors(bool left, bool top, bool right, bool bottom) {
  if (IsGoingAway()) return;
  const TOMDef* def = GetDefinition();
  const bool defined = (def && def->FindChild("anchors")) || GetSubDefinition(GetElementType(), ".anchors");
  if (!defined) return;
  TBaseElement* page = GetPage();
  if (page) page->BeginUndoGroupNamed("changing anchors");
  try {
    const int dock = GetDockKind(this);
    // For a docked element the arguments are ignored and the edges of its dock are stored instead.
    if (dock != dkNone) {
      const TElementAnchors a = DockAnchors(dock);
      left = a & akLeft;
      top = a & akTop;
      right = a & akRight;
      bottom = a & akBottom;
    }
    // An element is always held by one edge of each direction.
    if (!right) left = true;
    if (!bottom) top = true;
    TProperty* prop = SubProperties().Find("anchors");
    if (!prop) prop = SubProperties().AddProperty("anchors", kTypeAnchor);
    const std::pair<const char*, bool> edges[] = {{"left", left}, {"top", top}, {"right", right}, {"bottom", bottom}};
    for (const auto& [name, on] : edges) {
      TProperty* sub = prop->SubProperties().Find(name);
      if (!sub) sub = prop->SubProperties().AddProperty(name, kTypeBoolean);
      sub->SetValue(on ? "true" : "false");
    }
  } catch (const std::exception& e) {
    LogSwallowed("Anchors not written", e);
  }
  if (page) {
    // The undo group was opened before the try block above, so it has to be closed on this path
    // whether or not the write succeeded.
    try {
      page->EndUndoGroupNamed("changing anchors");
    } catch (const std::exception& e) {
      LogSwallowed("Anchors not written", e);
    }
  }
}

// Stores the effective anchors, inherited or given by a dock, as the element's own. With no
// anchors at all the value is 0, and SetAnchors turns that into left and top.
void TBaseElement::ReapplyAnchors() {
  const TElementAnchors a = GetAnchors();
  SetAnchors(a & akLeft, a & akTop, a & akRight, a & akBottom);
}

// Restores the stored distances to the parent's right and bottom edges by stretching or moving the
// element. Docked elements and those without an element as owner are not changed.
void TBaseElement::ApplyAnchorsToSelf() {
  auto* parent = NodeCast<TBaseElement>(GetOwner());
  if (!parent || GetDockKind(this) != dkNone) return;
  // Not docked: what GetAnchors answers, without looking the dock up again
  // (a search through the element and its bases for a name most never hold).
  const TElementAnchors anchors = UndockedAnchors(this);
  // Left and top anchors alone need no work, because the position is already counted from those
  // edges.
  if (!(anchors & (akRight | akBottom))) return;
  TElementRect parentRect;
  parent->GetRect(parentRect);
  // An unknown border of -1 becomes 0; otherwise the subtraction below would make the parent 2
  // wider.
  const int border = std::max(0, parent->GetBorderWidth());
  TElementRect rect;
  GetRect(rect);
  TAnchorDistances distances;
  GetAnchorDistances(distances);
  TElementRect wanted = rect;
  // Both markers are large negative numbers, so they must be filtered out before any calculation.
  auto isDistance = [](int d) { return d != kAnchorDistanceNotSet && d != kAnchorDistanceNotAnchored; };
  if ((anchors & akRight) && isDistance(distances.Right) && rect.Left >= 0 && rect.Width >= 0 &&
      parentRect.Width >= 0) {
    const int width = std::max(0, parentRect.Width - 2 * border);
    // With a parent 300 wide, a border of 2, left 10, width 100 and distance 20, the usable width
    // is 296 and the present gap 186. Anchored left as well, the width becomes 296 - 10 - 20 =
    // 266; otherwise the element moves to 296 - 100 - 20 = 176.
    if (width - rect.Left - rect.Width != distances.Right) {
      if ((anchors & akLeft) && !KeepsWidth(this))
        wanted.Width = width - rect.Left - distances.Right;
      else
        wanted.Left = std::max(0, width - rect.Width - distances.Right);
    }
  }
  if ((anchors & akBottom) && isDistance(distances.Bottom) && rect.Top >= 0 && rect.Height >= 0 &&
      parentRect.Height >= 0) {
    const int height = std::max(0, parentRect.Height - 2 * border);
    if (height - rect.Top - rect.Height != distances.Bottom) {
      if ((anchors & akTop) && !KeepsHeight(this))
        wanted.Height = height - rect.Top - distances.Bottom;
      else
        wanted.Top = std::max(0, height - rect.Height - distances.Bottom);
    }
  }
  if (!(wanted == rect)) SetRect(wanted.Left, wanted.Top, wanted.Width, wanted.Height);
}

// The element is fitted before its children because each child measures against its parent's new
// rectangle. A failure in one element is logged and its children are still handled.
void TBaseElement::ApplyAnchors() {
  try {
    ApplyAnchorsToSelf();
  } catch (const std::exception& e) {
    LogSwallowed("Anchors not applied", e);
  }
  ForEachChild([](TBaseElement* child) { child->ApplyAnchors(); });
}

// --- font -----------------------------------------------------------------------------------------

void TBaseElement::GetFont(bool resolved, TQXElmFontRec& font) {
  // Starts from the record's built-in defaults; a part found nowhere below keeps them, as does the
  // whole record when there is no font property.
  font = TQXElmFontRec();
  try {
    TBaseElement* source = FontSource(this, resolved);
    TProperty* prop = FontProperty(source);
    // Without a source, the definition of the element's own kind is tried next, then the library's
    // page definition.
    if (!prop) prop = FontProperty(KindDefinition(this));
    if (!prop) prop = FontProperty(LibCash() ? LibCash()->Find("\\cpn\\page.qxel") : nullptr);
    if (!prop) return;
    // Parts left blank in the chosen font are taken from the definition of the source's kind, not
    // of the asking element's. If both are the same property, a second look would bring nothing.
    TProperty* fallback = source ? FontProperty(KindDefinition(source)) : nullptr;
    if (fallback == prop) fallback = nullptr;
    font.Inherit = "false";
    const std::pair<const char*, std::string TQXElmFontRec::*> parts[] = {
        {"family", &TQXElmFontRec::Family},         {"size", &TQXElmFontRec::Size},
        {"style", &TQXElmFontRec::Style},           {"weight", &TQXElmFontRec::Weight},
        {"decoration", &TQXElmFontRec::Decoration}, {"color", &TQXElmFontRec::Color}};
    for (const auto& [name, field] : parts) {
      std::string value = prop->SubProperties().GetValue(name);
      if (value.empty() && fallback) value = fallback->SubProperties().GetValue(name);
      if (!value.empty()) font.*field = value;
    }
  } catch (const std::exception& e) {
    LogSwallowed("Font not readable", e);
  }
}

void TBaseElement::SetFontValue(const std::string& part, const std::string& value, bool onlyWhenGiven) {
  TProperty* font = FontProperty(this);
  if (!font) return;
  if (onlyWhenGiven && Trim(value).empty()) return;
  // The second test makes sure that a missing part is created even when the value to store is
  // blank.
  if (font->SubProperties().GetValue(part) != value || !font->SubProperties().Find(part))
    font->SetSubValue(part, value);
}

// Reads the resolved font, replaces one field and hands the whole record on. Changing only the
// size thus also stores the family, color and other parts that were inherited until then. An
// unknown part name changes nothing.
void TBaseElement::SetFontPart(const std::string& part, const std::string& value, bool clearInherit) {
  const std::string p = LowerCase(Trim(part));
  std::string TQXElmFontRec::*field = nullptr;
  if (p == "inherit") field = &TQXElmFontRec::Inherit;
  if (p == "family") field = &TQXElmFontRec::Family;
  if (p == "size") field = &TQXElmFontRec::Size;
  if (p == "style") field = &TQXElmFontRec::Style;
  if (p == "weight") field = &TQXElmFontRec::Weight;
  if (p == "decoration") field = &TQXElmFontRec::Decoration;
  if (p == "color") field = &TQXElmFontRec::Color;
  if (!field) return;
  TQXElmFontRec font;
  GetFont(true, font);
  font.*field = value;
  if (clearInherit && p != "inherit") font.Inherit = "false";
  SetFont(font, p);
}

// Needs an existing "font" property and creates none. The record is taken by value because it is
// adjusted before being written.
void TBaseElement::SetFont(TQXElmFontRec font, const std::string& part) {
  if (IsGoingAway()) return;
  TProperty* prop = SubProperties().Find("font");
  if (!prop) return;
  TBaseElement* page = GetPage();
  if (page) page->BeginUndoGroupNamed("fontchanging");
  bool updating = false;
  try {
    if (SameText(font.Color, "auto")) font.Color.clear();
    std::string p = Trim(part);
    // Setting a single part gives the element a font of its own; with "inherit" still true,
    // FontSource would climb past it and the new value would not show.
    if (!p.empty() && p != "inherit") font.Inherit = "false";
    if (p == "inherit") {
      if (font.Inherit == "false")
        p.clear();
      else if (AllowsFontUpdate()) {
        // The state stays on the property while the parts are written and is taken off after the
        // try block, so a failed write cannot leave it set.
        prop->IncludeState(nsFontUpdate, true);
        updating = true;
      }
    }
    SetFontValue("family", font.Family, true);
    SetFontValue("style", font.Style, true);
    SetFontValue("weight", font.Weight, true);
    SetFontValue("decoration", font.Decoration, true);
    // Size and color are written even when blank, which is how the color "auto", cleared above,
    // replaces an earlier color. The other parts keep their old value when the new one is blank.
    SetFontValue("size", font.Size, false);
    SetFontValue("color", font.Color, false);
    std::string inherit = font.Inherit;
    if (SameText(inherit, "true") || SameText(inherit, "false")) inherit = LowerCase(inherit);
    SetFontValue("inherit", inherit, true);
  } catch (const std::exception& e) {
    LogSwallowed("Font not written", e);
  }
  if (updating) prop->ExcludeState(nsFontUpdate, true);
  if (page) {
    try {
      page->EndUndoGroupNamed("fontchanging");
    } catch (const std::exception& e) {
      LogSwallowed("Font not written", e);
    }
  }
}

}  // namespace qx
