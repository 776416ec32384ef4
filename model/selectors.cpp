/*
 * Finds elements and properties of the page model by short textual paths, and tests elements by
 * type. The type tests share GetAttributeChain, which joins an element's elmtype with those of its
 * bases, and compare that list with the wanted types. The path functions split their text into
 * steps and move one node at a time, going down through FindLive, until the steps run out or one
 * finds nothing. No state is kept between calls; the model changes only when FindPropertyByPath
 * creates sub-properties or SetElementPropValue sets a value.
 */
#include "model/selectors.h"

#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "model/element.h"
#include "model/page.h"

namespace qx {

namespace {

// The element a path starts from: the node itself, or the element that owns a property.
TBaseElement* OwningElement(TOMNode* node) {
  auto* p = NodeCast<TProperty>(node);
  return p ? AsElement(p->GetOwnerElement()) : nullptr;
}

// Gives null for a node that is not an element, which ends the caller's walk there.
TBaseElement* LiveChild(TOMNode* node, const std::string& name) {
  TBaseElement* e = AsElement(node);
  return e ? e->Children().FindLive(name) : nullptr;
}

std::vector<std::string> CommaItems(const std::string& list) {
  std::vector<std::string> items;
  for (const std::string& item : TStrUtil::Split(",", list)) items.push_back(Trim(item));
  return items;
}

std::string TypeChainOf(const TOMNode* node) {
  return GetAttributeChain(node, "elmtype");
}

// The selector's walk below one element; Prefix is the name path of Parent.
void CollectSelected(TBaseElement* parent, const std::string& prefix, const std::vector<std::string>& typeFilter,
                     const std::string& stopFilter, bool withObjects, TElementSelection& out) {
  TElementList& children = parent->Children();
  for (int i = 0; i < children.Count(); ++i) {
    TBaseElement* child = children.GetElement(i);
    // A deleted child is passed over together with everything below it.
    if (!child || child->IsDeleted()) continue;
    const std::string chain = TypeChainOf(child);
    bool marked = false;
    // An item with a leading "-" outranks the others wherever it stands: for a chain "Start,Block"
    // the filter "Block,-Start" marks at the first item and clears at the second, while
    // "-Start,Block" stops at once unmarked. An empty filter marks nothing.
    for (const std::string& item : typeFilter) {
      if (!item.empty() && item[0] == '-') {
        if (TypeListsIntersect(chain, item.substr(1))) {
          marked = false;
          break;
        }
      } else if (TypeListsIntersect(chain, item)) {
        marked = true;
      }
    }
    if (marked) out.push_back({prefix + child->GetName(), withObjects ? child : nullptr});
    // The stop filter bars the way down, not the child itself, which may just have been listed.
    // The test for an empty filter has to come first, because TypeListsIntersect takes two empty
    // texts as equal and would stop at each child without a type.
    if (child->IsContainerKind() && (stopFilter.empty() || !TypeListsIntersect(stopFilter, chain)))
      CollectSelected(child, prefix + child->GetName() + "/", typeFilter, stopFilter, withObjects, out);
  }
}

}  // namespace

// --- type tests ------------------------------------------------------------------------------

std::string GetAttributeChain(const TOMNode* node, const std::string& attrName) {
  const auto* p = NodeCast<const TProperty>(node);
  if (!p) return std::string();
  std::string own;
  if (const TAttribute* a = p->Attributes().Find(attrName)) own = a->GetValue();
  const auto* e = NodeCast<const TBaseElement>(p);
  const TBaseElement* base = e ? e->GetBase() : nullptr;
  // An element that is its own base ends the recursion here.
  const std::string inherited = base && base != e ? GetAttributeChain(base, attrName) : std::string();
  // An own "A" over an inherited "B,C" gives "A,B,C"; when both texts are the same, it is kept
  // once.
  if (inherited.empty() || inherited == own) return own;
  return own.empty() ? inherited : own + "," + inherited;
}

bool TypeListsIntersect(const std::string& a, const std::string& b) {
  const bool listA = a.find(',') != std::string::npos;
  const bool listB = b.find(',') != std::string::npos;
  if (!listA && !listB) return a == b;
  const std::vector<std::string> itemsA = listA ? CommaItems(a) : std::vector<std::string>{a};
  const std::vector<std::string> itemsB = listB ? CommaItems(b) : std::vector<std::string>{b};
  for (const std::string& x : itemsA)
    for (const std::string& y : itemsB)
      if (x == y) return true;
  return false;
}

bool ElementHasType(TOMNode* element, const std::string& types) {
  for (TOMNode* n = element; n; n = n->GetOwner())
    if (TypeListsIntersect(TypeChainOf(n), types)) return true;
  return false;
}

TOMNode* FindOwnerOfType(TOMNode* start, const std::string& types, TOMNode* page) {
  // Lets page be compared with one item only, the first that no owner matches.
  bool pageTried = false;
  TItemParserEx parser(types, ',', false);
  while (!parser.Eof()) {
    std::string item = Trim(parser.Next());
    if (item.size() > 1 && item[0] == '@') item.erase(0, 1);
    if (item.empty()) continue;
    // The item order outranks nearness: for "Form,Panel" a Form further up is found before a Panel
    // that is start itself.
    for (TOMNode* n = start; n; n = n->GetOwner())
      if (TextInList(item, TypeChainOf(n), ',')) return n;
    if (page && !pageTried) {
      pageTried = true;
      if (TextInList(item, TypeChainOf(page), ',')) return page;
    }
  }
  return nullptr;
}

// --- selectors --------------------------------------------------------------------------------

std::unique_ptr<TElementSelection> SelectElementsByPath(TOMNode* start, const std::string& selector, bool withObjects) {
  if (!start) return nullptr;
  auto result = std::make_unique<TElementSelection>();
  std::string path, filters, typeFilter, stopFilter;
  SplitAtFirst(selector, ";", path, filters);
  // "@Form/;Block;Stop" gives path "@Form/", type filter "Block" and stop filter "Stop".
  SplitAtFirst(filters, ";", typeFilter, stopFilter);
  if (path.empty()) return result;

  TOMNode* node = start;
  if (path[0] == '/') {
    TBaseElement* e = AsElement(start) ? AsElement(start) : OwningElement(start);
    node = e ? e->GetPage() : nullptr;
    path.erase(0, 1);
  } else if (path[0] == '@') {
    std::string type, rest;
    SplitAtFirst(path.substr(1), "/", type, rest);
    path = rest;
    // Cleared so that a type no owner has ends in the empty list instead of a walk from start.
    node = nullptr;
    for (TOMNode* n = start; n; n = n->GetOwner())
      if (TypeListsIntersect(TypeChainOf(n), type)) {
        node = n;
        break;
      }
  }
  if (!node) return result;

  for (const std::string& step : TStrUtil::Split("/", path)) {
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // The page is the top of its element tree.
      TBaseElement* e = AsElement(node);
      // On a page or a site ".." leads nowhere and the result stays empty, whereas
      // ResolveElementPath stays on the page.
      TOMNode* owner = e && !e->IsPage() && node->GetKind() != okSite ? node->GetOwner() : nullptr;
      if (!AsElement(owner)) return result;
      node = owner;
      continue;
    }
    node = LiveChild(node, step);
    if (!node) return result;
  }

  TBaseElement* from = AsElement(node);
  if (!from) return result;
  std::vector<std::string> typeItems;
  if (!typeFilter.empty()) typeItems = CommaItems(typeFilter);
  // The names begin below this element, which is not listed itself.
  CollectSelected(from, std::string(), typeItems, stopFilter, withObjects, *result);
  return result;
}

// --- property paths --------------------------------------------------------------------------

TProperty* FindPropertyByPath(TProperty* start, const std::string& path, bool create) {
  if (!start || path.empty()) return nullptr;
  TProperty* node = start;
  std::string rest = path;
  // Without a slash the path is applied to start itself, even when start is not an element.
  if (rest.find('/') != std::string::npos) {
    TBaseElement* element = OwningElement(start);
    if (rest[0] == '/') {
      if (element) element = element->GetPage();
      rest.erase(0, 1);
    } else if (rest.rfind("./", 0) == 0) {
      rest.erase(0, 2);
    }
    // Only leading "../" steps climb; "../Panel1/rect.width" goes to the owner here, to Panel1 in
    // the loop below, and leaves "rect.width" for the dotted part.
    while (element && rest.rfind("../", 0) == 0) {
      element = AsElement(element->GetOwner());
      rest.erase(0, 3);
    }
    if (!element) return nullptr;
    for (std::size_t slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/')) {
      const std::string name = rest.substr(0, slash);
      rest.erase(0, slash + 1);
      if (!element->IsContainerKind()) return nullptr;
      element = element->Children().FindLive(name);
      if (!element) return nullptr;
    }
    node = element;
    if (rest.empty()) return node;
  }
  for (const std::string& name : TStrUtil::Split(".", rest)) {
    TProperty* next = node->SubProperties().Find(name);
    if (!next) {
      if (!create || name.empty()) return nullptr;
      // Sub-properties added for earlier names stay even if a later name fails.
      next = node->SubProperties().FindOrAdd(name);
      if (!next) return nullptr;
    }
    node = next;
  }
  return node;
}

void SetElementPropValue(TProperty* element, const std::string& path, const std::string& value) {
  // A path whose element steps fail changes nothing, and the caller is not told.
  if (TProperty* p = FindPropertyByPath(element, path, true)) p->SetValue(value);
}

TOMNode* ResolveElementPath(TOMNode* start, const std::string& path) {
  TOMNode* node = start;
  for (const std::string& step : TStrUtil::Split("/", path)) {
    if (!node) return nullptr;
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      if (!NodeCast<TEPage>(node)) node = node->GetOwner();
    } else if (step[0] == '@') {
      node = FindOwnerOfType(node, step.substr(1), nullptr);
    } else {
      node = LiveChild(node, step);
    }
  }
  return node;
}

void GetJoinNamePrefix(TProperty* prop, std::string& name) {
  if (!prop) return;
  const std::string path = prop->GetAttr("joinnameof");
  if (path.empty()) return;
  TOMNode* node = ResolveElementPath(prop, path);
  // "Save" becomes "Form1_Save" when the path leads to Form1; a path that comes back to prop
  // itself leaves the name alone.
  if (node && node != prop) name = node->GetName() + "_" + name;
}

TProperty* FindPropertyInBaseChain(TProperty* prop, const std::string& dottedPath) {
  for (TProperty* p = prop; p; p = p->GetAttributeBase()) {
    if (TProperty* found = p->FindByPath(dottedPath)) return found;
    // A property that is its own base would otherwise keep the loop going for ever.
    if (p->GetAttributeBase() == p) break;
  }
  return nullptr;
}

TBaseElement* FindChildElementByPath(TBaseElement* element, const std::string& dottedPath) {
  TBaseElement* node = element;
  for (const std::string& name : TStrUtil::Split(".", dottedPath)) {
    if (!node) return nullptr;
    node = node->Children().FindLive(name);
  }
  return node;
}

// --- file values -------------------------------------------------------------------------------

bool IsAbsoluteFileValue(const std::string& value) {
  const std::string v = LowerCase(Trim(value));
  // A slash anywhere rules the value out, so "c:/x" is not absolute while "c:\x" is.
  if (v.empty() || ContainsMacroCall(v) || v.find('/') != std::string::npos) return false;
  return PathHasDrive(v) || v.rfind("\\\\", 0) == 0 || v[0] == ':';
}

bool IsRelativeFileValue(const std::string& value) {
  const std::string v = LowerCase(value);
  if (v.empty() || ContainsMacroCall(v) || v.find('/') != std::string::npos) return false;
  return !PathHasDrive(v) && v.rfind("\\\\", 0) != 0 && v.rfind("//", 0) != 0;
}

}  // namespace qx
