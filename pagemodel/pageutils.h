#pragma once
// Page utilities: property values of an element as the generated page sees
// them, with the pseudo-properties that are computed rather than stored
// ("name", "htmlid", "elmpath", "elmid", ...); absolute file names of
// file-valued properties; property paths below an element (the keys of the
// definitions); the value lists of the site and server-item-type reference
// properties; the default and inherited fonts of pages.
//
// The variable pool resolves element symbols and the library maintenance
// resolves symbols of conversion expressions through these answers, once
// InstallPageUtilsHooks has run.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/geometry.h"
#include "model/node.h"

namespace qx {

class TBaseElement;
class TProperty;

// What the page utilities read of a project: its sites, in list order. The
// project class implements it; a project without it has no sites here.
class TProjectSites {
public:
  virtual ~TProjectSites() = default;
  virtual int GetSiteCount() const = 0;
  virtual TBaseElement* GetSiteAt(int index) const = 0;
};

// The first entry of the two reference lists.
inline constexpr const char* kThisSiteEntry = "{this.site}";
inline constexpr const char* kPageItemTypeEntry = "{page}";

// Nested lookups beyond this depth count as a circular reference.
inline constexpr int kMaxLookupDepth = 64;

class TVPageUtils {
public:
  TVPageUtils() = default;
  TVPageUtils(const TVPageUtils&) = delete;
  TVPageUtils& operator=(const TVPageUtils&) = delete;

  // The value of a pseudo-property or property; answers Found. A property
  // whose value refers back to itself raises EOMUserError "Circular variable
  // reference in <element>.<name>".
  bool GetPropertyValue(TBaseElement* element, const std::string& name, std::string& value);
  // Path: an element path relative to Element ("/" first: from its page), a
  // slash and a property name.
  bool GetValueByPath(TBaseElement* element, const std::string& path, std::string& value);
  // The absolute file name of a file-valued property (macros expanded,
  // resolved against the property's file); the expanded value when that fails.
  // A property of another type raises EOMInternalError.
  void GetPropertyFileName(TProperty* property, std::string& fileName);
  void GetElementRect(TBaseElement* element, TElementRect& rect);

  // The names from below the element down to the property; empty for an element.
  std::vector<std::string> GetPropertyPath(const TProperty* property) const;
  TProperty* GetOuterProperty(TProperty* property) const;
  // Follows the names through the sub-property lists from Node; nil for an
  // empty path, a nil node or a missing step.
  TProperty* FindPropertyByPath(TProperty* node, const std::vector<std::string>& path) const;
  bool HasPropertyAtPath(TProperty* node, const std::vector<std::string>& path) const;
  // Appends the dot-separated parts (empty ones dropped before the last one);
  // true when a part was added.
  bool SplitDottedName(const std::string& name, std::vector<std::string>& list) const;
  // The "default" of the definition ".<kind>.<name>"; empty when none.
  std::string GetDefaultValue(TBaseElement* element, const std::string& name) const;
  // The project of the node's site, else the first project up the owners.
  TBaseElement* GetProject(TOMNode* node) const;

  // Site reference lists: a reference stores a site's name or "{this.site}"
  // and shows the site's caption.
  void GetSiteList(TOMNode* node, std::vector<std::string>& list) const;
  std::string GetSiteByIndex(TOMNode* node, int index) const;
  std::string SiteValueToText(TOMNode* node, const std::string& value) const;
  int SiteValueToIndex(TOMNode* node, const std::string& value) const;
  void GetSiteValuePairs(TOMNode* node, std::vector<std::string>& list) const;

  // Server-item-type reference lists, the same scheme with "{page}".
  void GetItemTypeList(TOMNode* node, std::vector<std::string>& list) const;
  std::string GetItemTypeByIndex(TOMNode* node, int index) const;
  std::string ItemTypeValueToText(TOMNode* node, const std::string& value) const;
  int ItemTypeValueToIndex(TOMNode* node, const std::string& value) const;

  // A free-standing "font" property with the defaults of the page kind's font
  // definition; nil when there is none.
  NodePtr<TProperty> GetDefaultFont(TBaseElement* page) const;
  // The default font overlaid with the font that governs the page.
  NodePtr<TProperty> ResolveInheritedFont(TBaseElement* page) const;

  // Every lookup removes its own entry when it ends, so the guard is empty
  // between lookups; emptying it while lookups run would only blind the
  // cycle test, so it is refused then.
  void ClearGuard();
  bool IsGuarded(const TBaseElement* element, const std::string& name) const;
  int LookupDepth() const { return depth_; }

private:
  class TGuardEntry;
  bool GetPseudoProperty(TBaseElement* element, const std::string& name, std::string& value, bool& handled);
  bool LookUp(TBaseElement* element, const std::string& name, std::string& value);
  std::string MakeReady(TProperty* property, TBaseElement* node, const std::string& name, const std::string& raw);

  // The lookups in progress: the element itself (not its name, which another
  // element elsewhere may share) and the property name.
  std::set<std::pair<const TBaseElement*, std::string>> guard_;
  int depth_ = 0;
};

TVPageUtils& PageUtils();

// Makes the variable pool's element symbols and the library maintenance's
// symbols answer through PageUtils. The program runs it at start-up.
void InstallPageUtilsHooks();

}  // namespace qx
