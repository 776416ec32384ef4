/*
 * Keeps the table that maps a server item type's name to its folder in the web application. Add
 * inserts at the place a binary search finds, so the vector stays sorted by CompareText, the order
 * FindByName's own search depends on. ServerItemTypes creates the one shared list and fills it on
 * first use, and ServerItemTypeLocation looks a name up there and turns its web path into a
 * relative folder.
 */
#include "model/serveritemtypes.h"

#include <algorithm>
#include <cctype>

#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"

namespace qx {

TServerItemType::TServerItemType(std::string name, std::string kind, std::string location, std::string caption)
    : name_(std::move(name)), kind_(std::move(kind)), location_(std::move(location)), caption_(std::move(caption)) {}

void TServerItemTypeList::AddBuiltInTypes() {
  struct BuiltIn {
    const char* name;
    const char* caption;
    const char* location;
  };
  static const BuiltIn kTypes[] = {
      {"cgi-bin", "cgi-bin", "/cgi-bin"},
      {"java", "Java Class", "/WEB-INF/classes"},
      {"jar", "Java Archives", "/WEB-INF/lib"},
      {"public", "Public Files", "/"},
      {"resources", "Resources", "/WEB-INF/QX-INF/resources"},
      {"config", "Configuration Files", "/WEB-INF/QX-INF/config"},
  };
  // Goes through Add, so the rows need no order and a second call adds nothing.
  for (const BuiltIn& t : kTypes) Add(std::make_unique<TServerItemType>(t.name, sikBuiltIn, t.location, t.caption));
}

bool TServerItemTypeList::Add(std::unique_ptr<TServerItemType> type) {
  if (!type) return false;
  // Gives the first type not below the new name; an equal name can only stand there, and inserting
  // there keeps the order.
  auto at = std::lower_bound(items_.begin(), items_.end(), type->Name(), [](const auto& item, const std::string& name) {
    return CompareText(item->Name(), name) < 0;
  });
  if (at != items_.end() && CompareText((*at)->Name(), type->Name()) == 0) return false;
  items_.insert(at, std::move(type));
  return true;
}

TServerItemType* TServerItemTypeList::FindByName(const std::string& name) const {
  auto at = std::lower_bound(items_.begin(), items_.end(), name,
                             [](const auto& item, const std::string& n) { return CompareText(item->Name(), n) < 0; });
  if (at != items_.end() && CompareText((*at)->Name(), name) == 0) return at->get();
  return nullptr;
}

void TServerItemTypeList::RemoveKind(const std::string& kind) {
  // The kept types close up in their old order, so the list stays sorted.
  items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const auto& item) { return item->Kind() == kind; }),
               items_.end());
}

void TServerItemTypeList::RemoveUserTypes() {
  RemoveKind(sikProject);
}

void TServerItemTypeList::RemoveLibraryTypes() {
  RemoveKind(sikLibrary);
}

TServerItemType* TServerItemTypeList::GetItem(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

int TServerItemTypeList::IndexOfType(const TServerItemType* type) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == type) return static_cast<int>(i);
  return -1;
}

TServerItemTypeList& ServerItemTypes() {
  static TServerItemTypeList list;
  // A static's initializer runs once, so the built-in types are added a single time.
  static const bool filled = (list.AddBuiltInTypes(), true);
  (void)filled;
  return list;
}

std::string ServerItemTypeLocation(const std::string& name) {
  const TServerItemType* type = ServerItemTypes().FindByName(name);
  if (!type || type->Location().empty()) return {};
  std::string path = UrlToPath(type->Location());
  // The root would lose its only backslash below; "/WEB-INF/lib" becomes "WEB-INF\lib\".
  if (path == "\\") return path;
  if (!path.empty() && path.front() == '\\') path.erase(0, 1);
  return PathAppendBackslash(path);
}

}  // namespace qx
