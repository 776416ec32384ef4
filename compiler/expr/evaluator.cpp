#include "compiler/expr/evaluator.h"

#include "compiler/expr/template.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "model/property.h"
#include "model/varpool.h"

namespace qx {

std::string NormalizeSymbolName(const std::string& name) {
  const size_t colon = name.find(':');
  if (colon == std::string::npos) return name;
  const std::string bare = name.substr(colon + 1);
  for (size_t i = colon; i > 0; --i) {
    const char c = name[i - 1];
    if (c == 'c' || c == 'g' || c == 'p' || c == 's') return std::string(1, c) + ":" + bare;
  }
  return bare;
}

// --- resolver -------------------------------------------------------------------------------

std::string T_QXSymbolResolver::GetValue(const std::string& name) {
  std::string value;
  pool_.ResolveVariable(NormalizeSymbolName(name), value);
  return value;
}

void T_QXSymbolResolver::SetValue(const std::string& name, const std::string& value) {
  pool_.SetVariableTracked(NormalizeSymbolName(name), value, '0');
}

void T_QXSymbolResolver::Register(std::unique_ptr<T_Object> object) {
  if (object) registered_.push_back(std::move(object));
}

bool T_QXSymbolResolver::IsUndefined(const std::string& name) {
  std::string value;
  return !pool_.ResolveVariable(NormalizeSymbolName(name), value) && value.empty();
}

// --- compile hooks -------------------------------------------------------------------------

namespace {

TExprCompileHooks& Hooks() {
  static TExprCompileHooks hooks;
  return hooks;
}

// Gives the pool its context property for the time of one evaluation.
class TContextScope {
public:
  TContextScope(TVarPool& pool, TProperty* property) : pool_(pool), previous_(pool.ContextProperty()) {
    pool.SetContextProperty(property);
  }
  ~TContextScope() { pool_.SetContextProperty(previous_); }
  TContextScope(const TContextScope&) = delete;
  TContextScope& operator=(const TContextScope&) = delete;

private:
  TVarPool& pool_;
  TProperty* previous_;
};

// Entry points run inside one another: a user function's template body, a
// condition inside a template. A nesting error passes through the inner ones
// so that the outermost logs it once and the expansion ends there.
class TEntryScope {
public:
  TEntryScope() { ++Depth(); }
  ~TEntryScope() { --Depth(); }
  TEntryScope(const TEntryScope&) = delete;
  TEntryScope& operator=(const TEntryScope&) = delete;
  bool Nested() const { return Depth() > 1; }

private:
  static int& Depth() {
    static int depth = 0;
    return depth;
  }
};

void LogElementError() {
  const TExprCompileHooks& hooks = Hooks();
  if (TProperty* element = hooks.CurrentElement ? hooks.CurrentElement() : nullptr) {
    const std::string propertyName = hooks.PropertyBeingRead ? hooks.PropertyBeingRead() : std::string();
    GetEventHandler()->AddEvent(
        Format("Error when processing element \"%s\"", element->GetElementPath("") + ":" + propertyName), 3);
  }
}

}  // namespace

void SetExprCompileHooks(TExprCompileHooks hooks) {
  Hooks() = std::move(hooks);
}

const TExprCompileHooks& ExprCompileHooks() {
  return Hooks();
}

// --- entry points --------------------------------------------------------------------------

void LogScriptError(const T_MScriptException& error) {
  TVantorEventHandler* log = GetEventHandler();
  log->AddEvent(error.Message(), 3);
  if (!error.Detail().empty()) log->AddEvent("  " + error.Detail(), 3);
}

bool EvalBooleanExpression(TVarPool* pool, const std::string& text, TProperty* property) {
  TVarPool& target = pool ? *pool : VarPool();
  TContextScope context(target, property);
  T_QXSymbolResolver resolver(target);
  T_Expression expression(text, &resolver);
  TEntryScope entry;
  try {
    return expression.EvaluateBoolean(resolver);
  } catch (const T_NestingException& e) {
    if (entry.Nested()) throw;
    LogScriptError(e);
    return false;
  } catch (const T_MScriptException& e) {
    LogScriptError(e);
    return false;
  }
}

std::string ExpandTemplateText(TVarPool* pool, const std::string& text, TProperty* property) {
  TVarPool& target = pool ? *pool : VarPool();
  TContextScope context(target, property);
  T_MScriptResolver processor(target, text);
  TEntryScope entry;
  try {
    return processor.Run();
  } catch (const T_NestingException& e) {
    if (entry.Nested()) throw;
    LogElementError();
    LogScriptError(e);
    return {};
  } catch (const T_MScriptException& e) {
    LogElementError();
    LogScriptError(e);
    return {};
  }
}

// --- services ------------------------------------------------------------------------------

std::string TExpressionServices::ExpandTemplateText(TVarPool& pool, const std::string& text, TProperty* property) {
  return qx::ExpandTemplateText(&pool, text, property);
}

std::string TExpressionServices::EvaluateExpression(const std::string& expression, T_SymbolResolver& resolver) {
  T_Expression parsed(expression);
  return parsed.EvaluateText(resolver);
}

void InstallExpressionServices() {
  SetCompilerServices(std::make_unique<TExpressionServices>());
}

}  // namespace qx
