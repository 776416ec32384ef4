#pragma once
// The descriptor tree: the read model through which the inspector, the value
// editors, the controller and the page compiler look at an element and its
// properties. A node holds no data of its own; it views one model node joined
// with the definition that describes it, and answers a flat record in which
// definition and instance attributes are merged, rule flags computed and the
// editing mode (restricted or not) applied.
//
// Nodes are short-lived and made with new. A node owns the nodes attached
// under it: freeing a node frees them, and a node freed earlier takes itself
// out of its parent. Nodes keep links to the model nodes they show, never
// ownership.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/strutils.h"
#include "model/geometry.h"
#include "model/objectmodel.h"
#include "model/property.h"

namespace qx {

class TBaseElement;
class TElmNode;
class TOMDef;
class TPropNode;
class TProperty;
class TOMPropList;
struct TCSSFontRec;

// --- element rule bits -------------------------------------------------------------

enum : std::uint32_t {
  erNoDelete = 0x001,    // "nd", "nodelete"
  erNoSelect = 0x002,    // "nl", "noselect"
  erNoMove = 0x004,      // "nm", "nomove"
  erNoSize = 0x008,      // "ns", "nosize"
  erLockLeft = 0x010,    // "ll", "lockleft"
  erLockTop = 0x020,     // "lt", "locktop"
  erLockHeight = 0x040,  // "lh", "lockheight"
  erLockWidth = 0x080,   // "lw", "lockwidth"
  erReadOnly = 0x100,    // "ro", "readonly"; "-ro" and "-readonly" clear it
  erAll = 0x200,         // "all"
};

// The words of a comma list, cut of blanks and lower-cased, applied in order;
// other words are ignored.
std::uint32_t ParseElementRules(std::string_view text);
// 0 for nil and for an element that waives its rules. Read-only becomes no
// move and no size, "all" every move and size bit; the select and delete bits
// are the element's own answers; the coordinate properties of "rect" decide
// the lock bits (a free coordinate under a whole-move or whole-size bit moves
// the lock to the other coordinate of the pair).
std::uint32_t GetElementRules(TBaseElement* element);
bool IsLeftLocked(std::uint32_t rules);
bool IsTopLocked(std::uint32_t rules);
bool IsWidthLocked(std::uint32_t rules);
bool IsHeightLocked(std::uint32_t rules);

// Whether design rules are waived for the element: it does not use its own
// rules, or its rules are overridden (an alternate's element from its base page).
bool ElementWaivesRules(TBaseElement* element);

// --- row tests on property flags -------------------------------------------------------

bool IsNodeFlagReadOnly(TProperty* property);
bool IsNodeFlagHidden(TProperty* property);
// The property's own "rules" hide it or make it read-only, or its definition's
// "hin" list holds "a". True for nil.
bool IsPropertyHidden(TProperty* property);
// Every property the studio is given is one it handles; false only for nil.
bool IsSupportedProperty(TProperty* property);

// --- records -------------------------------------------------------------------------

// The merged description of a property.
struct TPropDesc {
  std::string Name;
  std::string Value;
  std::uint8_t PropType = 0;
  bool Export = false;
  std::string Caption;
  std::uint16_t Flags = 0;  // property rule bits of the vocabulary (0x02 hidden, 0x20 read-only, ...)
  std::vector<std::string> Options;
  std::string Restr;
  std::string Element;
  bool Theme = false;
  bool UsrDefProps = false;
  bool IsTemplate = false;
  std::string Range;
  char Cat = 0;  // 0 when there is no category
};

// The merged description of an element.
struct TElmDesc {
  std::string Name;
  std::uint8_t Kind = 0;
  std::string Caption;
  std::uint32_t Rules = 0;  // design-flag words of the vocabulary (bit = word number)
  std::uint16_t Flags = 0;
  std::string BasedOn;
  std::string OwnerQXC;
  std::string QXCInst;
  std::string Lip;
  std::string Lang;
  std::string HtmlName;
};

// What a node's rectangle reads when nothing filled it.
inline constexpr TElementRect kUnfilledRect{0, 0, -1, -1};

// --- nodes ---------------------------------------------------------------------------

enum TDescMode : std::uint8_t {
  dmUnrestricted = 0,  // instance rules are waived
  dmRestricted = 1,
  dmUndecided = 2,  // asked of the element on first need
};

class TEPropRoot {
public:
  // Attaches under Parent. A node given a mode other than unrestricted takes
  // its parent's mode.
  TEPropRoot(TEPropRoot* parent, int mode);
  virtual ~TEPropRoot();
  TEPropRoot(const TEPropRoot&) = delete;
  TEPropRoot& operator=(const TEPropRoot&) = delete;

  virtual bool IsUnrestricted();

  // Ignored while destroying or when unchanged; a destroying parent is neither
  // left nor joined.
  void SetParent(TEPropRoot* newParent);
  TEPropRoot* Parent() const { return parent_; }
  const std::vector<TEPropRoot*>& Children() const { return children_; }
  bool IsDestroying() const { return destroying_; }
  TBaseElement* Element() const { return element_; }
  std::uint8_t Mode() const { return mode_; }

  // The parent when it is an element node; otherwise a new undecided node of
  // the element's owner element, attached as this node's parent; nil without one.
  TElmNode* GetOwnerElmNode();
  // A new node of the property at the dotted Path below the element, attached
  // here with this node's mode; nil when there is none.
  TPropNode* FindPropNode(const std::string& path);
  // Hangs this node under a parent made for it, which this node then frees
  // with itself (the parent's other children go with it).
  void AdoptParent(TEPropRoot* made);

protected:
  TBaseElement* element_ = nullptr;
  std::uint8_t mode_ = dmUndecided;

private:
  void Attach(TEPropRoot* child);
  void Detach(TEPropRoot* child);

  bool destroying_ = false;
  bool ownsParent_ = false;
  TEPropRoot* parent_ = nullptr;
  std::vector<TEPropRoot*> children_;
};

class TPropNode : public TEPropRoot {
public:
  // Element nil: the nearest element among the property's owners.
  TPropNode(TEPropRoot* parent, int mode, TProperty* prop, TBaseElement* element);

  TOMDef* Def() const { return def_; }
  TProperty* Prop() const { return prop_; }
  // The property's own rule flags count (an instance of a component or an
  // inherited child, or a page with a base of its own).
  bool InstanceRules() const { return instanceRules_; }

  void GetDescriptor(TPropDesc& desc);
  // The next sub-property ("x-x" ones passed over); see TElmNode::GetNextProperty.
  bool GetNextSubNode(TPropNode*& node, bool freePrevious);
  TPropNode* FindSubNode(const std::string& path);
  // The nearest element node among the parents, else a new undecided one
  // attached above the topmost node; nil without element.
  TElmNode* GetElmNode();
  bool HasSubProperties() const;
  std::vector<std::string> GetPropertyPath() const;
  // The inspector's setter: the sample text clears the value; a relative file
  // reference must resolve inside the project or the library folder, else
  // EOMErrorMessage and the value stays.
  void SetValueText(const std::string& text);
  void GetFontDesc(TCSSFontRec& font) const;

private:
  friend class TElmNode;
  // For nodes of the same element, whose rule flags count the same way.
  TPropNode(TEPropRoot* parent, int mode, TProperty* prop, TBaseElement* element, bool instanceRules);

  TOMDef* def_ = nullptr;
  int subIndex_ = 0;
  TProperty* prop_ = nullptr;
  bool instanceRules_ = false;
};

class TElmNode : public TEPropRoot {
public:
  TElmNode(TEPropRoot* parent, int mode, TBaseElement* element);

  TOMDef* Def() const { return def_; }
  // Taken once at creation; a condition takes its condition panel's.
  const TElementRect& Rect() const { return rect_; }

  void GetDescriptor(TElmDesc& desc);
  // Iterators: with FreePrevious the node returned before is freed first. Each
  // step rewinds the model list and skips to its position, so iterations of
  // different nodes over one list never disturb each other. False at the end,
  // where the position returns to 0.
  bool GetNextChildElement(TElmNode*& node, bool freePrevious);
  bool GetNextProperty(TPropNode*& node, bool freePrevious);
  void ResetChildIteration();
  bool HasChildElements() const;

private:
  // Whether the rule flags of the element's properties count; asked of the element once.
  bool PropertyInstanceRules();

  TOMDef* def_ = nullptr;
  int propIndex_ = 0;
  int childIndex_ = 0;
  std::int8_t instanceRules_ = -1;
  TElementRect rect_ = kUnfilledRect;
};

// The element node that the compiler last made current while it emits
// elements; nil before anything was compiled. The compiler sets it.
TElmNode* CurrentElementNode();
void SetCurrentElementNode(TElmNode* node);

// --- free functions -------------------------------------------------------------------

// The compiler's property getter: the value at Path below Root (nil: the
// current element node), expanded when asked, with file references resolved
// against the property's page, sub-application prefixes in front of page
// lists and booleans in lower case. Empty when there is no such property.
void GetElementPropValue(const std::string& path, bool expand, TEPropRoot* root, std::string& value);
// The property at a dotted Path below Node as GetElementPropValue finds it
// ("a..b" is "a.b"); nil when there is none.
TProperty* FindPropertyAtPath(TProperty* node, const std::string& path);
// What GetElementPropValue answers for the property it found below Root's
// element: for callers that read several members of one group and look the
// group up once. Empty for nil.
void GetFoundPropValue(TProperty* prop, bool expand, TEPropRoot* root, std::string& value);
// What a descriptor of the property answers for Value and PropType, without
// making a node. Element nil: the nearest element among the property's owners.
std::uint8_t GetPropertyValueAndType(TProperty* prop, TBaseElement* element, std::string& value);
// Its PropType alone, for callers that look at the value of a few types only:
// the same answer and the same settling of an unset type, no copy of the value.
std::uint8_t GetPropertyType(TProperty* prop, TBaseElement* element);
// What a property descriptor takes from the property's definition; the same
// for every property of that definition, so it is worked out once per definition.
struct TPropDefPart {
  bool IsTemplate = false;
  bool UsrDefProps = false;
  std::uint8_t PropType = 0;
  std::string Caption;
  std::uint16_t Rules = 0;
  std::string Restr;
  std::vector<std::string> Options;
  std::string Range;
  char Cat = 0;
  bool Hides = false;
  bool Editable = true;
};

// The type the property's definition gives it whatever the instance says, as
// GetPropertyType answers it; -1 when that takes more than the definition (none
// found yet, a template's, one not yet read). Settles nothing: for walks that
// look at a few types only and pass over the rest.
inline int DefinitionFixedType(const TProperty* prop) {
  const TOMDef* def = prop ? prop->GetDefinition() : nullptr;
  const TPropDefPart* part = def ? def->PropDefPart().get() : nullptr;
  return part && !part->IsTemplate ? part->PropType : -1;
}
// The text the property's GetValue answers, without a copy: followed through
// designer properties to the node that stores it; nil where that node's class
// may answer another text than its stored one (the caller asks GetValue then).
// Valid until the value changes.
const std::string* PropertyValueText(const TProperty* prop);
// The list's item at Index as a property (nil for another kind of node), as
// the list's GetItem answers it, for walks that visit every property of a page.
inline TProperty* PropertyListItem(const TOMPropList& list, int index) {
  // Out of range, GetItem throws as it does for every caller.
  TOMNode* item = index >= 0 && index < list.Count() ? list.ItemInRange(index) : list.TOMNodeList::GetItem(index);
  return NodeCast<TProperty>(item);
}

// Walks over every property of a page meet nodes that have left the core's
// caches since the page was built. Called before the visit of the list's item
// Index: the lines of the item four places ahead are asked for, and what the
// item two places ahead points to (its lists, the node that stores its value),
// so that the misses overlap instead of coming one after another. Nothing is
// read of what is asked for.
void PrefetchPropertyTargets(const TOMNode* node) noexcept;
inline void PrefetchPropertyLines(const TOMNode* node) noexcept {
  // The node's lines up to its lists and its source's link.
  PrefetchLinesForRead(node, 320);
}
inline void PrefetchWalkAhead(const TOMPropList& list, int index) noexcept {
  constexpr int kLinesAhead = 4, kTargetsAhead = 2;
  const int count = list.Count();
  if (index == 0)
    for (int k = 1; k < kLinesAhead && k < count; ++k) PrefetchPropertyLines(list.ItemInRange(k));
  if (index + kLinesAhead < count) PrefetchPropertyLines(list.ItemInRange(index + kLinesAhead));
  if (index + kTargetsAhead < count) PrefetchPropertyTargets(list.ItemInRange(index + kTargetsAhead));
}

namespace descriptor_walk {
TOMPropList* ElementProperties(TBaseElement* element);
// Steps by index as ItemAfterSkipping does, so that a list changed by a visit
// goes on from the same position; the walk ends at an item that is no property.
template <class F>
void VisitList(TOMPropList& list, bool skipHidden, F& visit) {
  for (int i = 0; i < list.Count(); ++i) {
    PrefetchWalkAhead(list, i);
    TProperty* prop = PropertyListItem(list, i);
    if (!prop) return;
    if (skipHidden) {
      const std::string& name = prop->GetName();
      if (name.size() == 3 && SameText(name, "x-x")) continue;
    }
    visit(prop);
    TOMPropList& subs = prop->SubProperties();
    if (subs.Count() > 0) VisitList(subs, true, visit);
  }
}
}  // namespace descriptor_walk

// The properties below the element in the order in which the node iterators
// give them (GetNextProperty, then GetNextSubNode depth first, "x-x" ones
// passed over), without making nodes: each property before its sub-properties.
// Inline, for the compiler's walks over every property of a page.
template <class F>
void ForEachElementProperty(TBaseElement* element, F&& visit) {
  if (TOMPropList* list = descriptor_walk::ElementProperties(element)) descriptor_walk::VisitList(*list, false, visit);
}

// --- reading one element's properties in a row --------------------------------------

// While a scope is open for an element, the property getters above find the
// element's own properties by name in a table made on the first read, not by
// a search of its list per read; the table answers what the list's search
// answers. For the page compiler, which reads many properties of the element
// it emits and changes none: while the scope is open nothing may add, remove
// or rename the element's properties. Scopes nest; a nil element opens none.
class TElementReadScope {
public:
  explicit TElementReadScope(TBaseElement* element);
  ~TElementReadScope();
  TElementReadScope(const TElementReadScope&) = delete;
  TElementReadScope& operator=(const TElementReadScope&) = delete;

private:
  bool open_;
};
// Drops the tables of the open scopes; the next read makes them again. For
// the points where other code may run and change the model.
void ForgetElementReadTables();

void GetElementRectFromNode(TEPropRoot* node, TElementRect& rect);
void GetElementPos(TEPropRoot* node, int& top, int& left);
int GetElementWidth(TEPropRoot* node);
int GetElementHeight(TEPropRoot* node);
// Added up over the owners up to the page.
void GetElementAbsolutePos(TEPropRoot* node, int& top, int& left);
void GetElementAbsPosOf(TBaseElement* element, int& top, int& left);

}  // namespace qx
