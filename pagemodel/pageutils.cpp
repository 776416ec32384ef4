/*
 * Answers what value a named property of an element has, and helps editors and fonts with related
 * questions. GetPropertyValue tries the computed names first and then LookUp, which searches the
 * element and, for some names, its owners, and passes raw text to MakeReady. Expanding that text
 * can re-enter through the hooks set by InstallPageUtilsHooks, so lookups nest, and a shared guard
 * and depth counter stop loops. The remaining methods translate property paths, map site and
 * item-type references between stored name, caption and list position, and build fonts from
 * definitions and owners.
 */
#include "pagemodel/pageutils.h"

#include <algorithm>

#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/vocabulary.h"
#include "model/compilerservices.h"
#include "model/element.h"
#include "model/libmaint.h"
#include "model/objectmodel.h"
#include "model/selectors.h"
#include "model/serveritemtypes.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/elementutils.h"

namespace qx {

namespace {

// Names that are looked up in the owners when the element does not set them.
constexpr const char* kInheritedNames[] = {
    "font.family",     "font.size",  "bgcolor",          "font.style", "font.weight",
    "font.decoration", "font.color", "background.color", "title",
};

// Compares the whole dotted name with exact case: "font.size" inherits, while "Font.Size" or plain
// "font" does not.
bool IsInheritedName(const std::string& name) {
  return std::any_of(std::begin(kInheritedNames), std::end(kInheritedNames),
                     [&name](const char* n) { return name == n; });
}

// MakeReady sends values of these types through the compiler's CompileFileValue and then considers
// the publish prefix.
bool IsCompiledFileType(int type) {
  return type == 7 || type == 8 || type == 36 || type == 50;
}

// The first page up the owner chain, the element itself first.
TOMNode* FirstPage(TOMNode* node) {
  for (TOMNode* n = node; n; n = n->GetOwner())
    if (n->GetKind() == okPage) return n;
  return nullptr;
}

// Lets a caller carry on with a partial result while the exception text still reaches the event
// log.
void LogSwallowed(const char* what, const std::exception& e) {
  GetEventHandler()->AddEvent(Format("%s: %s", what, e.what()), 1);
}

// A node without a project and a project class that does not implement TProjectSites both end as
// null here.
TProjectSites* SitesOf(const TVPageUtils& utils, TOMNode* node) {
  return dynamic_cast<TProjectSites*>(utils.GetProject(node));
}

// The sites of the node's project; none without a project. Reading the
// project may fail half-way: what was read stays, the failure is logged.
std::vector<TBaseElement*> SitesOfProject(const TVPageUtils& utils, TOMNode* node) {
  // Null sites are left out, so positions in this vector can differ from the project's own
  // indexes. The site list methods share this vector's order and therefore agree with each other.
  std::vector<TBaseElement*> sites;
  try {
    if (TProjectSites* project = SitesOf(utils, node))
      for (int i = 0; i < project->GetSiteCount(); ++i)
        if (TBaseElement* site = project->GetSiteAt(i)) sites.push_back(site);
  } catch (const std::exception& e) {
    LogSwallowed("Reading the sites of the project", e);
  }
  return sites;
}

// The first match wins when names repeat. The index is written on a hit and left untouched
// otherwise.
TBaseElement* FindSite(const std::vector<TBaseElement*>& sites, const std::string& name, int* index = nullptr) {
  for (std::size_t i = 0; i < sites.size(); ++i)
    if (SamePathText(sites[i]->GetName(), name)) {
      if (index) *index = static_cast<int>(i);
      return sites[i];
    }
  return nullptr;
}

}  // namespace

// One lookup in progress: its key stays in the guard exactly as long as it runs.
class TVPageUtils::TGuardEntry {
public:
  TGuardEntry(TVPageUtils& utils, const TBaseElement* element, const std::string& name)
      : utils_(utils), key_(element, name) {
    // The insert comes before the count: if it throws, the destructor does not run and depth_ must
    // not have been raised.
    utils_.guard_.insert(key_);
    ++utils_.depth_;
  }
  ~TGuardEntry() {
    utils_.guard_.erase(key_);
    --utils_.depth_;
  }
  // A copy would erase the key and lower the depth a second time when destroyed.
  TGuardEntry(const TGuardEntry&) = delete;
  TGuardEntry& operator=(const TGuardEntry&) = delete;

private:
  TVPageUtils& utils_;
  // Holds its own copy of the name, so the erase still finds the key if the caller's string has
  // changed meanwhile.
  std::pair<const TBaseElement*, std::string> key_;
};

TVPageUtils& PageUtils() {
  // One shared instance matters: nested lookups that arrive through the hooks must see the same
  // guard as the outer ones, or a loop would go unnoticed.
  static TVPageUtils utils;
  return utils;
}

void InstallPageUtilsHooks() {
  // This is the way back into the lookup. If x of an element refers to y and y refers to x,
  // expanding x calls this for y, whose expansion calls it for x again, and LookUp raises because
  // x is still guarded.
  SetElementSymbolHook([](TProperty* property, const std::string& name, std::string& value) {
    return PageUtils().GetValueByPath(NearestElement(property), name, value);
  });
  SetPseudoPropertyHook([](TProperty* property, const std::string& name) {
    std::string value;
    // The found answer is dropped; this hook's signature returns just the text.
    GetPseudoPropertyValue(property, name, value);
    return value;
  });
}

// --- the guard -----------------------------------------------------------------------------

void TVPageUtils::ClearGuard() {
  if (depth_ == 0) guard_.clear();
}

bool TVPageUtils::IsGuarded(const TBaseElement* element, const std::string& name) const {
  return guard_.count({element, name}) > 0;
}

// --- values --------------------------------------------------------------------------------

bool TVPageUtils::GetPropertyValue(TBaseElement* element, const std::string& name, std::string& value) {
  value.clear();
  if (element) {
    bool handled = false;
    // The handled flag separates "computed, take this answer" from "not a computed name, search
    // the stored properties".
    const bool found = GetPseudoProperty(element, name, value, handled);
    if (handled) return found;
  }
  return LookUp(element, name, value);
}

bool TVPageUtils::GetPseudoProperty(TBaseElement* element, const std::string& name, std::string& value, bool& handled) {
  handled = true;
  const int kind = element->GetElementType();
  // Exact case is required here, unlike the names below: "Name" is not computed and goes on to
  // LookUp.
  if (name == "name") {
    value = element->GetName();
    GetJoinNamePrefix(element, value);
    return true;
  }
  if (SameText(name, "htmlid")) {
    TProperty* htmlid = element->SubProperties().Find("htmlid");
    // Without a stored htmlid no branch answers, handled ends as false, and LookUp can still
    // supply the definition's default.
    if (htmlid) {
      value = htmlid->GetValue();
      // The automatic id is derived from the qualified name, so it repeats as long as that name
      // stays the same and changes with it.
      if (SameText(value, "%auto()")) value = StringCrc32Hex(GetElementQualifiedName(element, false, false));
      return true;
    }
  } else if (SameText(name, "basictype")) {
    value = ElementKindName(kind);
    return true;
  } else if (SameText(name, "elmtype")) {
    value = GetAttributeChain(element, "elmtype");
    return true;
  } else if (SameText(name, "elmsource")) {
    TBaseElement* base = element->GetBase();
    value = base ? base->GetFileName() : std::string();
    return true;
  } else if (SameText(name, "elmpath")) {
    value = element->GetElementPath("");
    return true;
  } else if (name.size() >= 8 && SameText(name.substr(0, 8), "elmpath@")) {
    // The text after the "@" is passed as the argument: "elmpath@abc" passes "abc", and "elmpath@"
    // passes an empty string like plain "elmpath".
    value = element->GetElementPath(name.substr(8));
    return true;
  } else if (SameText(name, "elmid")) {
    // The leading letter keeps the id from starting with a digit, which a hex checksum can do.
    value = "X" + StringCrc32Hex(GetElementQualifiedName(element, true, true));
    return true;
  } else if (SameText(name, "absleft") || SameText(name, "abstop")) {
    int top = 0, left = 0;
    GetElementAbsPosOf(element, top, left);
    value = std::to_string(SameText(name, "absleft") ? left : top);
    return true;
  } else if ((kind == 22 || kind == 29) && (SameText(name, "imgname") || SameText(name, "imgfile"))) {
    // For other element kinds these two names are not computed here and are searched as ordinary
    // properties.
    TCompilerServices& compiler = CompilerServices();
    const bool file = SameText(name, "imgfile");
    if (kind == 29) {
      value =
          file ? compiler.GetGraphicTextImageFile(element, 0, "") : compiler.GetGraphicTextImageName(element, 0, "");
    } else {
      value = compiler.GetImageThumbnailName(element);
      if (file)
        value = compiler.CompileFileValue("source", ":\\" + SubAppFolderPrefix() + "_images\\" + value, element);
    }
    return true;
  }
  // Reached by unknown names, by image names on other kinds and by an htmlid that is not stored.
  handled = false;
  return false;
}

// The result tells whether the property exists, not whether it has text: a property with an empty
// value can answer true with the default in value. The default can also be left in value when the
// answer is false.
bool TVPageUtils::LookUp(TBaseElement* element, const std::string& name, std::string& value) {
  // The element itself keys the guard: elements elsewhere may share its name.
  if (IsGuarded(element, name) || depth_ >= kMaxLookupDepth)
    RaiseOMErrorFmt<EOMUserError>("Circular variable reference in %s",
                                  (element ? element->GetName() : std::string()) + "." + name);
  // Must follow the check above. Made earlier, the entry would find itself in the guard; made for
  // a key already present, its destructor would remove the outer lookup's key.
  TGuardEntry entry(*this, element, name);

  const bool inherit = IsInheritedName(name);
  value = element ? GetDefaultValue(element, name) : std::string();
  // Kept apart because value is overwritten below, and a missing sub-property must restore the
  // default.
  const std::string defaultValue = value;
  std::vector<std::string> parts;
  SplitDottedName(name, parts);
  if (parts.empty()) return false;

  bool foundBefore = false;
  // Starts at the element and climbs while the owner is itself an element. Names that do not
  // inherit leave the loop in the first round.
  for (TBaseElement* node = element; node; node = AsElement(node->GetOwner())) {
    TProperty* prop = node->SubProperties().Find(parts[0]);
    if (prop) {
      foundBefore = true;
      for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // These two parts are computed from a type 52 property wherever they occur in the path, so
        // they need no stored sub-property.
        if ((SameText(part, "imgname") || SameText(part, "imgfile")) && prop->GetValueType() == 52) {
          // Without generation there is no image, so the default is cleared too rather than
          // returned as a file name.
          if (!prop->GetSubBool("generate")) {
            value.clear();
            return false;
          }
          TCompilerServices& compiler = CompilerServices();
          value = SameText(part, "imgfile") ? compiler.GetGraphicTextImageFile(node, 0, prop->GetName())
                                            : compiler.GetGraphicTextImageName(node, 0, prop->GetName());
          return true;
        }
        TProperty* next = prop->HasSubProperties() ? prop->SubProperties().Find(part) : nullptr;
        // The search ends here even for an inherited name: with "font.size", an element that has a
        // font without a size gives the default, and its owners are not asked.
        if (!next) {
          value = defaultValue;
          return false;
        }
        prop = next;
      }
      const std::string raw = prop->GetValue();
      if (!raw.empty()) {
        // Passes the node that holds the value, not the one asked, so an inherited file value is
        // compiled in the context of its owner.
        value = MakeReady(prop, node, name, raw);
        return true;
      }
      // An empty value counts as found and leaves the default in value. For an inherited name it
      // means "ask the owner" instead.
      if (!inherit) return true;
    }
    if (!inherit && !foundBefore) break;
  }
  // True here means that some element on the way had the property but none had text for it; value
  // then still holds the default.
  return foundBefore;
}

// Order matters: symbols are expanded first, so the file compilation and the true/false test see
// the final text. The expansion may start further lookups, which is why the caller's guard entry
// is still held.
std::string TVPageUtils::MakeReady(TProperty* property, TBaseElement* node, const std::string& name,
                                   const std::string& raw) {
  const int type = property->GetValueType();
  std::string value = raw;
  // Applies during a build with a sub-application folder. Values starting with "%vof(" are left to
  // the plain expansion, without the path prefix or the slash conversion.
  if (type == 60 && BuildRunning() && !SubAppFolderPrefix().empty() && !StartsWithText(value, "%vof(")) {
    // The prefix is added before expansion, so a backslash that appears first through a symbol
    // does not trigger it.
    if (StartsWithText(value, "\\")) value = SubAppPathPrefix() + value;
    value = SlashesForBackslashes(VarPool().ExpandText(value, property));
  } else {
    value = VarPool().ExpandText(value, property);
  }
  if (IsCompiledFileType(type)) {
    TCompilerServices& compiler = CompilerServices();
    value = compiler.CompileFileValue(name, value, node);
    // The prefix stands once, in front of the path, whoever supplies it.
    const std::string prefix = compiler.PublishPrefix();
    if (compiler.PublishPrefixMode() && !value.empty() && !StartsWithText(value, prefix)) value = prefix + value;
  } else if (type == 3 && (SameText(value, "true") || SameText(value, "false"))) {
    // Boolean text is normalised, so "True" becomes "true"; other text of this type passes
    // unchanged.
    value = LowerCase(value);
  }
  return value;
}

bool TVPageUtils::GetValueByPath(TBaseElement* element, const std::string& path, std::string& value) {
  value.clear();
  std::string elementPath, name = path;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    name = path.substr(slash + 1);
    // A lone leading slash is kept as the marker for "from the page": "/title" gives path "/" and
    // name "title", while "a/b/title" gives "a/b" and "title".
    elementPath = slash == 0 ? "/" : path.substr(0, slash);
  }
  TOMNode* start = element;
  if (StartsWithText(elementPath, "/")) {
    // Outside a page this yields null, and the method answers false with an empty value.
    start = FirstPage(element);
    elementPath.erase(0, 1);
  }
  TBaseElement* target = start ? AsElement(ResolveElementPath(start, elementPath)) : nullptr;
  return target && GetPropertyValue(target, name, value);
}

void TVPageUtils::GetPropertyFileName(TProperty* property, std::string& fileName) {
  fileName.clear();
  if (!property) return;
  const int type = property->GetValueType();
  // Type 0 is accepted along with the file types.
  if (type != 0 && !IsFileValueType(type))
    RaiseOMError<EOMInternalError>("Expected: A property containing a file name value.");
  fileName = PathOrganizer().ExpandMacros(property->GetValue());
  try {
    // Stays inside the try block, so a failure here leaves the macro-expanded name as the result.
    const std::string referrer = property->GetFilePath();
    if (IsRelativeFileValue(fileName) && !referrer.empty())
      fileName = ResolveNotationPath(ResolveAgainstReferrer(referrer, fileName), true);
  } catch (const std::exception& e) {
    LogSwallowed("Resolving a file name", e);
  }
}

void TVPageUtils::GetElementRect(TBaseElement* element, TElementRect& rect) {
  // Set first, so a null element gives a defined result instead of the caller's old contents.
  rect = kUnfilledRect;
  if (element) element->GetRect(rect);
}

// --- property paths ----------------------------------------------------------------------------

std::vector<std::string> TVPageUtils::GetPropertyPath(const TProperty* property) const {
  std::vector<std::string> path;
  for (const TOMNode* n = property; n; n = n->GetOwner()) {
    const auto* p = NodeCast<const TProperty>(n);
    // The walk stops at the first element, so its name is not part of the path.
    if (!p || IsElementKind(p->GetKind()) || !p->IsPlainProperty()) break;
    // Inserting at the front turns the upward walk into outermost-first order: size inside font
    // gives "font", "size", which FindPropertyByPath can follow down again.
    path.insert(path.begin(), p->GetName());
  }
  return path;
}

// Climbs to the property directly below the element, so for size inside font it returns font. A
// property that is not plain comes back unchanged, and null gives null.
TProperty* TVPageUtils::GetOuterProperty(TProperty* property) const {
  TProperty* outer = property;
  while (outer && outer->IsPlainProperty()) {
    auto* owner = NodeCast<TProperty>(outer->GetOwner());
    if (!owner || IsElementKind(owner->GetKind())) break;
    outer = owner;
  }
  return outer;
}

TProperty* TVPageUtils::FindPropertyByPath(TProperty* node, const std::vector<std::string>& path) const {
  if (!node || path.empty()) return nullptr;
  TProperty* p = node;
  for (const std::string& name : path) {
    p = p->SubProperties().Find(name);
    if (!p) return nullptr;
  }
  return p;
}

bool TVPageUtils::HasPropertyAtPath(TProperty* node, const std::vector<std::string>& path) const {
  return FindPropertyByPath(node, path) != nullptr;
}

bool TVPageUtils::SplitDottedName(const std::string& name, std::vector<std::string>& list) const {
  if (name.empty()) return false;
  const std::size_t before = list.size();
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = name.find('.', start);
    if (dot == std::string::npos) {
      // The last part is added even when empty: "a..b" gives "a" and "b", but "a." gives "a" and
      // an empty part.
      list.push_back(name.substr(start));
      break;
    }
    if (dot > start) list.push_back(name.substr(start, dot - start));
    start = dot + 1;
  }
  return list.size() > before;
}

std::string TVPageUtils::GetDefaultValue(TBaseElement* element, const std::string& name) const {
  TObjectModel* model = ElementDefinitions();
  if (!element || !model) return std::string();
  // The dotted name is appended whole, so "font.size" looks for a definition nested below the
  // kind's font.
  const TOMDef* def = model->FindDefinition("." + ElementKindName(element->GetElementType()) + "." + name);
  return def ? def->GetDefault() : std::string();
}

// The site's project takes precedence over the owner chain. If the site is missing or is not owned
// by a project, the owners decide.
TBaseElement* TVPageUtils::GetProject(TOMNode* node) const {
  if (TBaseElement* element = NearestElement(node))
    if (TBaseElement* site = element->GetSite())
      if (TOMNode* owner = site->GetOwner(); owner && owner->GetKind() == okProject) return AsElement(owner);
  for (TOMNode* n = node; n; n = n->GetOwner())
    if (n->GetKind() == okProject) return AsElement(n);
  return nullptr;
}

// --- site reference lists ------------------------------------------------------------------------

void TVPageUtils::GetSiteList(TOMNode* node, std::vector<std::string>& list) const {
  list.assign(1, kThisSiteEntry);
  // Shows captions, while GetSiteByIndex returns names for the same positions; the order of both
  // must stay the same.
  for (TBaseElement* site : SitesOfProject(*this, node)) list.push_back(site->GetCaption());
}

std::string TVPageUtils::GetSiteByIndex(TOMNode* node, int index) const {
  if (index == 0) return kThisSiteEntry;
  const std::vector<TBaseElement*> sites = SitesOfProject(*this, node);
  // Position 0 belongs to the fixed entry, so index 1 is sites[0]. With two sites, 3 and negative
  // indexes give an empty string.
  if (index > 0 && index - 1 < static_cast<int>(sites.size())) return sites[index - 1]->GetName();
  return std::string();
}

std::string TVPageUtils::SiteValueToText(TOMNode* node, const std::string& value) const {
  if (value == kThisSiteEntry) return value;
  const TBaseElement* site = FindSite(SitesOfProject(*this, node), value);
  // A name whose site no longer exists shows as empty text rather than as the stored name.
  return site ? site->GetCaption() : std::string();
}

int TVPageUtils::SiteValueToIndex(TOMNode* node, const std::string& value) const {
  if (value == kThisSiteEntry) return 0;
  int index = -1;
  // Adds one for the fixed entry, the reverse of GetSiteByIndex: the first site gives 1, and an
  // unknown name gives -1, which cannot be mistaken for the fixed entry's 0.
  return FindSite(SitesOfProject(*this, node), value, &index) ? index + 1 : -1;
}

void TVPageUtils::GetSiteValuePairs(TOMNode* node, std::vector<std::string>& list) const {
  list.assign(1, std::string(kThisSiteEntry) + "=" + kThisSiteEntry);
  // The stored name stands before the equals sign and the caption after it.
  for (TBaseElement* site : SitesOfProject(*this, node)) list.push_back(site->GetName() + "=" + site->GetCaption());
}

// --- server-item-type reference lists ---------------------------------------------------------------

void TVPageUtils::GetItemTypeList(TOMNode* node, std::vector<std::string>& list) const {
  list.assign(1, kPageItemTypeEntry);
  // The types come from a global list; the project merely decides whether they are offered. The
  // sibling methods make the same test, so that they match this list.
  if (!GetProject(node)) return;
  const TServerItemTypeList& types = ServerItemTypes();
  for (int i = 0; i < types.Count(); ++i) list.push_back(types.GetItem(i)->Caption());
}

std::string TVPageUtils::GetItemTypeByIndex(TOMNode* node, int index) const {
  if (index == 0) return kPageItemTypeEntry;
  if (index < 1 || !GetProject(node)) return std::string();
  const TServerItemType* type = ServerItemTypes().GetItem(index - 1);
  return type ? type->Name() : std::string();
}

std::string TVPageUtils::ItemTypeValueToText(TOMNode* node, const std::string& value) const {
  if (value == kPageItemTypeEntry) return value;
  if (!GetProject(node)) return std::string();
  const TServerItemType* type = ServerItemTypes().FindByName(value);
  return type ? type->Caption() : std::string();
}

int TVPageUtils::ItemTypeValueToIndex(TOMNode* node, const std::string& value) const {
  if (value == kPageItemTypeEntry) return 0;
  if (!GetProject(node)) return -1;
  const TServerItemTypeList& types = ServerItemTypes();
  const TServerItemType* type = types.FindByName(value);
  // Shifted by one because the page entry holds position 0, matching the index - 1 in
  // GetItemTypeByIndex.
  return type ? types.IndexOfType(type) + 1 : -1;
}

// --- fonts --------------------------------------------------------------------------------------

NodePtr<TProperty> TVPageUtils::GetDefaultFont(TBaseElement* page) const {
  if (!page) return nullptr;
  const TOMDef* def = nullptr;
  // A page with its own definition relies on it alone: if that has no font child, the result is
  // null and the model is not consulted.
  if (const TOMDef* pageDef = page->GetDefinition())
    def = pageDef->FindChild("font");
  else if (TObjectModel* model = ElementDefinitions())
    def = model->FindDefinition("." + ElementKindName(page->GetElementType()) + ".font");
  if (!def) return nullptr;
  // The new property has no owner; the returned pointer keeps it alive and changing it does not
  // touch the page.
  NodePtr<TProperty> font = MakeNode<TProperty>();
  font->SetNameRaw("font");
  font->SetValueType(static_cast<std::uint8_t>(PropertyTypeFromName(Trim(def->GetAttribute("type")))));
  // Copies one level of children. A child that AddProperty does not create is skipped.
  for (int i = 0; i < def->GetChildCount(); ++i) {
    const TOMDef* child = def->GetChild(i);
    const int type = PropertyTypeFromName(Trim(child->GetAttribute("type")));
    if (TProperty* sub = font->SubProperties().AddProperty(child->GetName(), static_cast<std::uint8_t>(type)))
      sub->SetValue(child->GetDefault());
  }
  return font;
}

// Gives null when no font definition exists, even if the page stores a font, because the defaults
// are the base of the result.
NodePtr<TProperty> TVPageUtils::ResolveInheritedFont(TBaseElement* page) const {
  NodePtr<TProperty> result = GetDefaultFont(page);
  if (!result) return nullptr;
  TProperty* governing = nullptr;
  for (TBaseElement* e = page; e && !governing; e = AsElement(e->GetOwner())) {
    TProperty* font = e->SubProperties().Find("font");
    if (!font) continue;
    // The nearest font with inherit set to "false" governs. An element of type 2 governs with its
    // font whatever that setting says, and ends the climb. Fonts passed on the way contribute
    // nothing, not even single values.
    if (SameText(font->GetSubValue("inherit"), "false") || e->GetElementType() == 2) governing = font;
  }
  if (!governing) return result;
  for (int i = 0; i < governing->SubProperties().Count(); ++i) {
    const TProperty* from = governing->SubProperties().GetItem(i);
    TProperty* to = result->SubProperties().Find(from->GetName());
    // Sub-properties without a default are added, so nothing directly below the governing font is
    // lost.
    if (!to) to = result->SubProperties().AddProperty(from->GetName(), from->GetValueType());
    // Values that differ just in case count as equal, so the default's spelling stays. An empty
    // value in the governing font does replace a non-empty default.
    if (to && !SameText(to->GetValue(), from->GetValue())) to->SetValue(from->GetValue());
  }
  return result;
}

}  // namespace qx
