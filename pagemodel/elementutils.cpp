#include "pagemodel/elementutils.h"

#include <algorithm>

#include "foundation/buildstate.h"
#include "foundation/format.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "model/element.h"
#include "model/page.h"
#include "model/selectors.h"
#include "pagemodel/pageutils.h"

namespace qx {

namespace {

bool IsPageNode(const TOMNode* node) {
  return node && node->GetKind() == okPage;
}

// The page of the element (itself for a page), else the first page up its owners.
TBaseElement* PageOf(TBaseElement* element) {
  if (!element) return nullptr;
  if (TBaseElement* page = element->GetPage()) return page;
  for (TOMNode* n = element; n; n = n->GetOwner())
    if (IsPageNode(n)) return AsElement(n);
  return nullptr;
}

std::string UniqueInOf(const TBaseElement* element) {
  return Trim(element->GetAttr("uniquein"));
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find("\r\n", start);
    if (at == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string WithoutExtension(const std::string& path) {
  const std::string ext = ExtractFileExt(path);
  return path.substr(0, path.size() - ext.size());
}

}  // namespace

// --- naming and scope --------------------------------------------------------------------

std::string GetElementQualifiedName(const TBaseElement* element, bool withPages, bool withSiteAndApp) {
  if (!element) return std::string();
  std::string name = element->GetName();
  const TOMNode* stop = element;
  if (!IsPageNode(element)) {
    for (const TOMNode* owner = element->GetOwner(); owner; owner = owner->GetOwner()) {
      stop = owner;
      if (IsPageNode(owner)) break;
      name = owner->GetName() + "." + name;
    }
  }
  if (withPages && IsPageNode(stop)) {
    if (stop != element) name = stop->GetName() + "." + name;
    while (IsPageNode(stop->GetOwner())) {
      stop = stop->GetOwner();
      name = stop->GetName() + "." + name;
    }
  }
  if (withSiteAndApp)
    if (const TOMNode* site = stop->GetOwner(); site && site->GetKind() == okSite)
      name = SubAppFolderPrefix() + "." + site->GetName() + "." + name;
  return name;
}

TBaseElement* ResolveUniqueScope(TBaseElement* element, const std::string& uniqueIn, TBaseElement* page) {
  if (!element) return nullptr;
  if (IsPageNode(element)) return element;
  if (!StartsWithText(uniqueIn, "/"))
    if (TBaseElement* scope = AsElement(FindOwnerOfType(element, uniqueIn, page))) return scope;
  if (TBaseElement* own = PageOf(element)) return own;
  return IsPageNode(page) ? page : PageOf(page);
}

bool SameQualifiedName(const TBaseElement* a, const TBaseElement* b) {
  return GetElementQualifiedName(a, true, false) == GetElementQualifiedName(b, true, false);
}

bool HasDuplicateIn(const TBaseElement* scope, const TBaseElement* element) {
  if (!scope || !element) return false;
  if (scope->GetName() == element->GetName() && !SameQualifiedName(scope, element)) return true;
  const TElementList& children = scope->Children();
  for (int i = 0; i < children.Count(); ++i)
    if (HasDuplicateIn(children.GetElement(i), element)) return true;
  return false;
}

void FixDuplicateNames(TBaseElement* element, TBaseElement* page) {
  if (!element) return;
  if (!element->IsNameLocked()) {
    const std::string uniqueIn = UniqueInOf(element);
    TBaseElement* scope = uniqueIn.empty() ? nullptr : ResolveUniqueScope(element, uniqueIn, page);
    if (scope && HasDuplicateIn(scope, element)) {
      auto* list = dynamic_cast<TElementList*>(element->GetOwnerList());
      TElementList& naming = list ? *list : scope->Children();
      element->SetName(naming.MakeUniqueNameInScope(scope, element->GetName() + scope->Children().GetListTag()));
    }
  }
  if (!element->IsContainerKind()) return;
  const TElementList& children = element->Children();
  for (int i = 0; i < children.Count(); ++i) FixDuplicateNames(children.GetElement(i), page);
}

bool CheckDuplicateNames(TBaseElement* element) {
  if (!element) return true;
  const std::string uniqueIn = UniqueInOf(element);
  if (!uniqueIn.empty()) {
    TBaseElement* scope = ResolveUniqueScope(element, uniqueIn, nullptr);
    if (scope && HasDuplicateIn(scope, element)) {
      if (uniqueIn == "/")
        ShowMessage(Format("Name \"%s\" is duplicate in page.", element->GetName()));
      else
        ShowMessage(Format("Name \"%s\" is duplicate in \"%s\".", element->GetName(), uniqueIn));
      return false;
    }
  }
  if (!element->IsContainerKind()) return true;
  const TElementList& children = element->Children();
  for (int i = 0; i < children.Count(); ++i)
    if (!CheckDuplicateNames(children.GetElement(i))) return false;
  return true;
}

bool CanPlaceInContainer(TBaseElement*, TBaseElement*) {
  return true;
}

// --- definitions and structure --------------------------------------------------------------

std::string GetDefinitionFileName(const TBaseElement* element) {
  for (const TBaseElement* e = element; e; e = e->GetBase())
    if (std::string file = e->GetFileName(); !file.empty()) return file;
  return std::string();
}

bool ContainsAjaxSourceArea(const TBaseElement* element) {
  if (!element) return false;
  if (const TBaseElement* base = element->GetBase())
    if (LowerCase(base->GetFileName()).find("ajax\\areas\\sourcearea.qxel") != std::string::npos) return true;
  const TElementList& children = element->Children();
  for (int i = 0; i < children.Count(); ++i)
    if (ContainsAjaxSourceArea(children.GetElement(i))) return true;
  return false;
}

std::vector<TProperty*> CollectLookupProperties(TProperty* prop) {
  std::vector<TProperty*> found;
  if (!prop) return found;
  const TOMPropList& subs = prop->SubProperties();
  for (int i = 0; i < subs.Count(); ++i) {
    TProperty* sub = subs.GetItem(i);
    if (sub->GetValueType() == 40 && sub->GetValue().empty() && sub->GetAttr("restr").find("*as") != std::string::npos)
      found.push_back(sub);
    const std::vector<TProperty*> below = CollectLookupProperties(sub);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

std::vector<TBaseElement*> GetSequencedChildElements(TBaseElement* element) {
  std::vector<TBaseElement*> ordered;
  if (!element || element->GetElementType() != 7) return ordered;
  struct Entry {
    int seq;
    int position;
    TBaseElement* element;
  };
  std::vector<Entry> entries;
  const TElementList& children = element->Children();
  for (int i = 0; i < children.Count(); ++i) {
    TBaseElement* child = children.GetElement(i);
    if (!child || child->GetElementType() != 8) continue;
    std::int32_t seq = -1;
    if (!TryReadInteger(Trim(child->GetAttr("seq")), seq) || seq < 0) seq = 10000 + i;
    entries.push_back({seq, i, child});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.seq != b.seq ? a.seq < b.seq : a.position < b.position; });
  for (const Entry& e : entries) ordered.push_back(e.element);
  return ordered;
}

void GetPseudoPropertyValue(TProperty* prop, const std::string& name, std::string& value) {
  value.clear();
  PageUtils().ClearGuard();
  TBaseElement* element = nullptr;
  for (TOMNode* n = prop; n && !element; n = n->GetOwner()) element = AsElement(n);
  PageUtils().GetPropertyValue(element, name, value);
}

std::string GetPageVariantPath(const TBaseElement* page) {
  if (!page) return std::string();
  return WithoutExtension(ToSiteRelativePath(page->GetFileName()));
}

std::string GetPagePath(const TBaseElement* page) {
  const auto* p = NodeCast<const TEPage>(page);
  if (p && p->IsAlternatePage()) {
    // The alternate's base page owns it; a lone alternate falls back to its base.
    const TBaseElement* base = AsElement(page->GetOwner());
    if (!IsPageNode(base)) base = page->GetBase();
    if (base) return GetPageVariantPath(base);
  }
  return GetPageVariantPath(page);
}

// --- text helpers -------------------------------------------------------------------------------

void NextToken(std::string& text, const std::string& separator, bool& found, std::string& token) {
  token.clear();
  found = false;
  if (text.empty()) return;
  found = true;
  const std::size_t at = separator.empty() ? std::string::npos : text.find(separator);
  if (at == std::string::npos) {
    token = text;
    text.clear();
  } else {
    token = text.substr(0, at);
    text.erase(0, at + separator.size());
  }
}

void SplitToList(const std::string& text, const std::string& separator, std::vector<std::string>& list,
                 bool ignoreDuplicates, bool skipEmpty, bool trimItems) {
  list.clear();
  std::string rest = text;
  bool found = false;
  std::string token;
  while (true) {
    NextToken(rest, separator, found, token);
    if (!found) break;
    const std::string tested = trimItems ? Trim(token) : token;
    if (skipEmpty && tested.empty()) continue;
    const std::string item = Trim(token);
    if (ignoreDuplicates && std::find(list.begin(), list.end(), item) != list.end()) continue;
    list.push_back(item);
  }
}

void SplitSemicolonItems(const std::string& text, std::vector<std::string>& list) {
  list.clear();
  std::string rest = text;
  bool found = false;
  std::string token;
  while (true) {
    NextToken(rest, ";", found, token);
    if (!found) break;
    list.push_back(token);
  }
}

bool SplitSemicolonsSorted(const std::string& text, std::vector<std::string>& list) {
  if (Trim(text).empty()) return false;
  std::vector<std::string> items;
  SplitSemicolonItems(text, items);
  list.clear();
  for (const std::string& item : items)
    if (!Trim(item).empty()) list.push_back(item);
  std::sort(list.begin(), list.end(),
            [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); });
  return !list.empty();
}

void SplitCommaToArray(const std::string& text, std::vector<std::string>& items) {
  items.clear();
  if (text.empty()) return;
  items.resize(std::count(text.begin(), text.end(), ',') + 1);
  TItemParser parser = TItemParser::CreateQuoted(text, ',', '"');
  for (std::string& item : items) {
    if (parser.Eof()) break;
    item = parser.Next();
  }
}

std::string TextBeforeColon(const std::string& text) {
  return TextBefore(text, ":");
}

std::string TextAfterColon(const std::string& text) {
  const std::size_t at = text.find(':');
  return at == std::string::npos ? "??" : text.substr(at + 1);
}

std::string TrimLinesLeft(const std::string& text) {
  std::vector<std::string> lines = SplitLines(text);
  for (std::string& line : lines) line = TrimLeft(line);
  return JoinLines(lines);
}

std::string StripIndent(const std::string& line, int width) {
  if (width <= 0) return TrimLeft(line);
  const std::size_t w = static_cast<std::size_t>(width);
  const std::string head = line.substr(0, w);
  const bool allBlank = std::all_of(head.begin(), head.end(), IsBlank);
  if (!allBlank) return TrimLeft(line);
  return line.size() > w ? line.substr(w) : std::string();
}

std::string ReindentText(const std::string& text, int tabs) {
  std::string normal;
  normal.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      normal += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      normal += "\r\n";
    } else {
      normal += c;
    }
  }
  if (tabs < 0) tabs = 0;
  std::vector<std::string> lines = SplitLines(normal);
  int width = 0;
  for (const std::string& line : lines) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    width = static_cast<int>(first);
    break;
  }
  const std::string indent(static_cast<std::size_t>(tabs), '\t');
  for (std::string& line : lines) line = indent + StripIndent(line, width);
  return JoinLines(lines);
}

}  // namespace qx
