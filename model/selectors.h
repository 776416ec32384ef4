#pragma once
// The small path languages with which the model, the designer, the loaders
// and the compiler find properties and elements from a given node:
//  - element selectors "path;typefilter;stopfilter" of element-reference
//    properties ("@ProcessForm/;ProcessBlock"),
//  - type tests over an element's type chain (its "elmtype" and those of its
//    bases),
//  - property paths: sub-properties by dotted name, element steps by "/"
//    ("../Panel1/rect.width"),
//  - relative element paths whose steps may name a type after "@",
//  - the tests that tell absolute from relative file values.
// Missing elements and properties are answers (nil, an empty list), never errors.

#include <memory>
#include <string>
#include <vector>

namespace qx {

class TOMNode;
class TProperty;
class TBaseElement;

// One entry of a selection: the name path below the start element
// ("Group1/Block2") and, when asked for, the element.
struct TSelectedElement {
  std::string Name;
  TBaseElement* Element = nullptr;
};
using TElementSelection = std::vector<TSelectedElement>;

// FindPropertyByPath with creation, then the value is set.
void SetElementPropValue(TProperty* element, const std::string& path, const std::string& value);

// A name alone is a direct sub-property of Start; "/" steps go through
// elements (a leading "/" to the page, "../" to the owner, "name/" to a live
// child of a container); the rest is a dotted sub-property path. With Create
// every missing sub-property of the dotted part is added on the way.
TProperty* FindPropertyByPath(TProperty* start, const std::string& path, bool create);

// The elements below the start that the selector lists, depth first in child
// order. Nil only when Start is nil; an empty path gives an empty list.
std::unique_ptr<TElementSelection> SelectElementsByPath(TOMNode* start, const std::string& selector, bool withObjects);

// The first node from Start up its owners whose type chain holds an item of
// Types (a comma list, "@" before an item allowed), item by item; Page is
// tried once when the owners run out.
TOMNode* FindOwnerOfType(TOMNode* start, const std::string& types, TOMNode* page);
// The type chain of the element or of one of its owners shares an item with Types.
bool ElementHasType(TOMNode* element, const std::string& types);
// Exact, case-sensitive; items of a comma list are cut of blanks, a single
// value is compared as it is.
bool TypeListsIntersect(const std::string& a, const std::string& b);
// The node's own attribute, followed by the chain of its base, joined with ",".
std::string GetAttributeChain(const TOMNode* node, const std::string& attrName);

// "/"-separated steps from Start: "." and empty steps stay, ".." goes to the
// owner (not above a page), "@type" to the nearest owner of that type, a name
// to the live child of that name. Nil as soon as a step finds nothing.
TOMNode* ResolveElementPath(TOMNode* start, const std::string& path);
// Name gets the name of the node that the property's "joinnameof" names, and
// "_", in front.
void GetJoinNamePrefix(TProperty* prop, std::string& name);
// The dotted sub-property path from Prop, else from each base along its chain.
TProperty* FindPropertyInBaseChain(TProperty* prop, const std::string& dottedPath);
// "."-separated live child names from Element.
TBaseElement* FindChildElementByPath(TBaseElement* element, const std::string& dottedPath);

// A drive, a share or the project notation; not a web path or a macro call.
bool IsAbsoluteFileValue(const std::string& value);
// A value that a referring file gives meaning to; web paths and macro calls are neither.
bool IsRelativeFileValue(const std::string& value);

}  // namespace qx
