#pragma once
// Variables that property values refer to in expressions and templates. A
// name may carry a one-letter scope prefix ("s:user"); a variable may hold a
// stack of values; a set of built-in names answers the state of the page
// compiler and the path organizer. While a build runs, reads and writes of
// scoped variables are recorded in the build's dependency tree so that a page
// is rebuilt when a variable it used changes.
//
// VarPool serves page compiling, expression evaluation, text expansion and the
// inspector; BuildVarPool is the build's second pool, which it fills with the
// variable writes of the previous build; the path organizer keeps a private one.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/symbolresolver.h"

namespace qx {

class TPathOrganizer;
class TProperty;

// Scope codes. vsAll only clears.
enum TVarScope : int {
  vsAll = 1,
  vsPlain = 2,  // no prefix, or a letter that is no scope
  vsG = 3,      // "g:"
  vsS = 4,      // "s:"
  vsC = 5,      // "c:"
  vsP = 6,      // "p:"
  vsA = 7,      // "a:"
};

// Between the values of a stacked variable, newest first.
inline constexpr const char* kStackDelimiter = "^stack-delimiter^";

// One variable.
class TVarItem {
public:
  std::string Name;   // without scope prefix
  std::string Value;  // top + kStackDelimiter + next + ...
  char Source = '0';  // "0" for the compiler and expressions; the build uses others
  int Sequence = 0;   // the pool's counter at creation (1 first after a clear)
};

struct TVarNameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class TVarPool {
public:
  TVarPool();
  ~TVarPool();
  TVarPool(const TVarPool&) = delete;
  TVarPool& operator=(const TVarPool&) = delete;

  // Scope code and bare name of a written name: "s:x" is x of scope s, "x:abc"
  // the plain abc, a name of two characters or less always plain.
  static void SplitName(const std::string& name, int& code, std::string& bareName);

  // The top value; empty when absent.
  std::string GetVariable(const std::string& name) const;
  // Replaces the whole value (stack included) and the source; not recorded.
  void SetVariable(const std::string& name, const std::string& value, char source);
  // Recorded while a build runs; replaces only the top value.
  void SetVariableTracked(const std::string& name, const std::string& value, char source);
  void PushVariable(const std::string& name, const std::string& value);
  // Drops the top value; a variable without stack keeps an empty value.
  void PopVariable(const std::string& name);
  bool HasVariable(const std::string& bareName, int scope) const;

  // 1: every scope and the owned objects; 2: plain variables and the owned
  // objects; 3..7: that scope. Resets the sequence counter.
  void ClearScope(int code);
  // Enumeration of one scope, in name order.
  void SelectScope(int code);
  int GetScopeCount(int code) const;
  TVarItem* GetSelectedItem(int index) const;

  // The symbol source of the expression evaluator and the page printer:
  // built-in names, scoped and plain variables, then the element symbols of
  // the current property. Answers whether the name was found.
  bool ResolveVariable(const std::string& name, std::string& value);
  // A text holding "%" or "<cti:" goes through the template language in the
  // context of Property; any other text comes back as it is.
  std::string ExpandText(const std::string& text, TProperty* property = nullptr);

  // The property against which element symbols are resolved.
  TProperty* ContextProperty() const { return contextProperty_; }
  void SetContextProperty(TProperty* property) { contextProperty_ = property; }

  // Named objects that the expression resolvers over this pool keep; freed
  // when scope 1 or 2 is cleared and with the pool.
  using TObjectMap = std::map<std::string, std::unique_ptr<T_Object>, TVarNameLess>;
  TObjectMap& Objects() { return objects_; }

private:
  using TScopeList = std::vector<std::unique_ptr<TVarItem>>;

  TScopeList* ScopeList(int code);
  const TScopeList* ScopeList(int code) const;
  TVarItem* Find(int code, const std::string& bareName) const;
  TVarItem* Add(int code, const std::string& bareName);
  bool ResolveBuiltIn(const std::string& name, std::string& value);
  std::string LibraryPath() const;

  TScopeList scopes_[6];
  TScopeList* selected_ = nullptr;
  TObjectMap objects_;
  TProperty* contextProperty_ = nullptr;
  int counter_ = 0;
};

TVarPool& VarPool();
TVarPool& BuildVarPool();

// Element symbols (name, htmlid, elmpath, properties by path ...) of the
// nearest element up Property's owner chain; the page utilities install it.
// Without it no element symbol is found.
using TElementSymbolHook = std::function<bool(TProperty* property, const std::string& name, std::string& value)>;
void SetElementSymbolHook(TElementSymbolHook hook);

// A process-wide counter answered as decimal text, "1" first.
std::string NextUniqueNumberText();

// Gives the path organizer its private pool.
void InstallPathOrganizerPool(TPathOrganizer& organizer);
// The private pool of the organizer; none when it has not been given one.
TVarPool* PathOrganizerPool(TPathOrganizer& organizer);

}  // namespace qx
