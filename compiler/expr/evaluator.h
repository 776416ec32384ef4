#pragma once
// Expressions over the variable pool: the pool's resolver, the two entry
// points that the rest of the system evaluates through, and the compiler
// services that hand them to the model.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compiler/expr/expression.h"
#include "model/compilerservices.h"

namespace qx {

class TProperty;
class TVarPool;

// "ns:COUNT" -> "s:COUNT", "n:COUNT" -> "COUNT": the type flags steer the
// evaluator only; the pool sees at most one scope letter.
std::string NormalizeSymbolName(const std::string& name);

class T_QXSymbolResolver : public T_SymbolResolver {
public:
  explicit T_QXSymbolResolver(TVarPool& pool) : pool_(pool) {}

  TVarPool& Pool() const { return pool_; }

  std::uint8_t SymbolKind(const std::string&) override { return 0; }
  std::string GetValue(const std::string& name) override;
  std::string GetText(const std::string& name) override { return GetValue(name); }
  double GetNumber(const std::string&) override { return 0; }
  bool GetBoolean(const std::string&) override { return true; }
  void SetValue(const std::string& name, const std::string& value) override;
  void Register(std::unique_ptr<T_Object> object) override;

  // Not found in the pool and no value.
  bool IsUndefined(const std::string& name);

private:
  TVarPool& pool_;
  std::vector<std::unique_ptr<T_Object>> registered_;
};

// What the entry points read of the page compile; the compile driver and the
// emitters install them. Empty members mean: nothing compiles.
struct TExprCompileHooks {
  // The element being compiled; none outside a compile.
  std::function<TProperty*()> CurrentElement;
  // The name of the element property whose value is being read, for messages.
  std::function<std::string()> PropertyBeingRead;
  // The page printer's process script: lines of %glojs blocks go there.
  std::function<void(const std::string&)> AddProcessScript;
};
void SetExprCompileHooks(TExprCompileHooks hooks);
const TExprCompileHooks& ExprCompileHooks();

// Evaluates a condition over Pool (none: the global pool) with Property as the
// pool's context for the time of it. Script errors are logged at level 3 and
// answer false; number and floating-point errors pass through.
bool EvalBooleanExpression(TVarPool* pool, const std::string& text, TProperty* property);
// Runs the % template language over Text. Script errors are logged at level 3
// and answer the empty text; other errors pass through.
std::string ExpandTemplateText(TVarPool* pool, const std::string& text, TProperty* property);

// Logs a script error's message and, indented by two blanks, its detail, at level 3.
void LogScriptError(const T_MScriptException& error);

// The model's view of the expression languages. The page compiler's own
// services derive from it.
class TExpressionServices : public TCompilerServices {
public:
  std::string ExpandTemplateText(TVarPool& pool, const std::string& text, TProperty* property) override;
  // Raises what the evaluation raises.
  std::string EvaluateExpression(const std::string& expression, T_SymbolResolver& resolver) override;
};

// Installs TExpressionServices; the program calls it at start-up.
void InstallExpressionServices();

}  // namespace qx
