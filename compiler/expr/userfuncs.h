#pragma once
// User-defined functions: made by define() (an expression) and by definition
// blocks of templates (a template text); page definitions last until the next
// page compile starts, project definitions until the build loads the
// project's definitions again. Names ignore letter case.

#include <map>
#include <memory>
#include <string>

#include "compiler/expr/expression.h"
#include "model/varpool.h"

namespace qx {

class T_DefinedFuncs {
public:
  // A definition is a T_Expression or a T_String holding template text; an
  // existing name gets the new definition.
  void DefineProjectFunction(const std::string& name, std::shared_ptr<T_Object> definition);
  void DefinePageFunction(const std::string& name, std::shared_ptr<T_Object> definition);
  // The project table while project-definition mode is on, else the page table.
  void Define(const std::string& name, std::shared_ptr<T_Object> definition);
  void ClearProjectFunctions() { project_.clear(); }
  void ClearPageFunctions() { page_.clear(); }
  // The page table's definition, else the project table's; none when neither has it.
  std::shared_ptr<T_Object> FindFunction(const std::string& name) const;

private:
  using TTable = std::map<std::string, std::shared_ptr<T_Object>, TVarNameLess>;
  TTable project_;
  TTable page_;
};

T_DefinedFuncs& DefinedFuncs();

// On while the build reads the project's definitions file.
bool ProjectDefinitionMode();
void SetProjectDefinitionMode(bool on);

// Calls of user functions nest at most this deep, so that a function that
// calls itself ends in a script error instead of overflowing the stack.
inline constexpr int kMaxUserFunctionDepth = 64;
// Calls of user functions below one outermost call. A body may call functions
// several times, so a tree of calls within the depth limit can still grow
// exponentially; beyond this many calls it ends in a script error.
inline constexpr int kMaxUserFunctionCalls = 1000;
// Longest body a call may have once its arguments are put in. An argument that
// holds the parameter itself doubles the text at every level of calls.
inline constexpr size_t kMaxUserFunctionText = size_t(1) << 16;

// Evaluates the user function Name with the call's arguments. Raises
// `Invalid function "%s" encountered.` when there is none.
std::shared_ptr<T_Object> CallUserFunction(const std::string& name, const TArgList& args, T_SymbolResolver& resolver);

}  // namespace qx
