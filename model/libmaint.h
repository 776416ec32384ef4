#pragma once
// Maintenance directives of the element library. Instead of rewriting every
// user project when the library changes, the library carries ".maint" files
// that say how to read old pages (renamed and converted properties, moved
// definition files) and how to present the library (hidden items, items left
// out of deployment, library-defined server item types).
//
// One directive a line, "#" starts a comment:
//   propconv old.path -- new.path [= expression]   (empty target: drop it)
//   libconv  source -- target                       ("*" in source: a prefix rule)
//   obsolete path | hidden path | visible path
//   undeploy item
//   sitype   name | caption | default location
// Paths not beginning with "\" are relative to the folder of the .maint file.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/symbolresolver.h"
#include "model/varpool.h"

namespace qx {

class TProperty;

// A property conversion of one library folder.
class TPropConvDef {
public:
  std::string Name;        // the old property path
  std::string Target;      // the new property path; empty drops the property
  std::string Expression;  // converts the value; may be empty
  std::string Folder;      // library notation of the .maint file's folder
};

// A library path conversion: full paths for exact rules, prefixes for prefix rules.
class TLibConvDef {
public:
  std::string Source;
  std::string Target;
};

// Symbols of a conversion expression: "." is the old value, names assigned in
// the same evaluation answer what was assigned, any other name is looked up
// on the converted property's element.
class TMaintSymbolResolver : public T_SymbolResolver {
public:
  TMaintSymbolResolver(TProperty* property, std::string oldValue);

  std::uint8_t SymbolKind(const std::string&) override { return 0; }
  std::string GetValue(const std::string& name) override;
  std::string GetText(const std::string& name) override { return GetValue(name); }
  double GetNumber(const std::string&) override { return 0; }
  bool GetBoolean(const std::string&) override { return true; }
  void SetValue(const std::string& name, const std::string& value) override;
  void Register(std::unique_ptr<T_Object> object) override;

private:
  TProperty* property_;
  std::string oldValue_;
  std::map<std::string, std::string, TVarNameLess> assigned_;
  std::vector<std::unique_ptr<T_Object>> objects_;
};

// The element property getter the resolver uses (pseudo-properties included),
// starting at Property's element; the page utilities install it. Without it
// such names answer empty.
using TPseudoPropertyHook = std::function<std::string(TProperty* property, const std::string& name)>;
void SetPseudoPropertyHook(TPseudoPropertyHook hook);

class TLibMaintainer {
public:
  TLibMaintainer() = default;
  TLibMaintainer(const TLibMaintainer&) = delete;
  TLibMaintainer& operator=(const TLibMaintainer&) = delete;

  // Reads every ".maint" file of the library folder (in a fixed order: a
  // folder's own file, then its subfolders sorted by name; ".svn" skipped)
  // and ExtraFile, given relative to the library's "cpn" folder. A failure
  // abandons that one file.
  void Load(const std::string& extraFile = "");
  // Also removes the library-defined server item types from the program's list.
  void Clear();

  // The rule for a property path of an element whose nearest base definition
  // is DefinitionFile (library notation); nil when there is none.
  const TPropConvDef* FindPropConv(const std::string& propertyPath, const std::string& definitionFile) const;
  // Whether any property rule was read; without one FindPropConv never finds one.
  bool HasPropConvs() const { return !propConvs_.empty(); }
  // An exact rule replaces the whole path; otherwise every prefix rule in
  // reading order whose prefix begins the path (exact case) replaces it.
  void ConvertLibraryPath(std::string& path) const;
  // The deepest listed folder decides; visible wins over hidden for the same path.
  bool IsPathHidden(const std::string& path) const;
  bool IsUndeployed(const std::string& item) const;

  const std::string& LibraryRoot() const { return root_; }

private:
  void ReadFolder(const std::string& folder);
  void ReadFile(const std::string& fileName);
  void ReadDirective(const std::string& folder, const std::string& line);
  std::string ToLibraryNotation(const std::string& folder, const std::string& path) const;

  std::string root_;  // the library folder, ending with "\"
  std::map<std::string, std::unique_ptr<TPropConvDef>, TVarNameLess> propConvs_;
  std::map<std::string, std::unique_ptr<TLibConvDef>, TVarNameLess> exactConvs_;
  std::vector<std::unique_ptr<TLibConvDef>> prefixConvs_;
  std::set<std::string, TVarNameLess> hidden_;
  std::set<std::string, TVarNameLess> visible_;
  std::set<std::string, TVarNameLess> undeployed_;
  std::set<std::string> visited_;  // real folders read during one load
};

TLibMaintainer& LibMaintainer();

// The converted value of a property read from a page. Without an expression
// the value stays. A failing expression keeps the old value and logs a
// warning with the page's file and line.
std::string ConvertPropertyValue(const TPropConvDef& rule, TProperty* property, const std::string& value,
                                 const std::string& fileName, int line);

}  // namespace qx
