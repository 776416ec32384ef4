#include "compiler/expr/builtins.h"

#include <unordered_map>

#include "compiler/expr/evaluator.h"
#include "foundation/format.h"
#include "model/element.h"
#include "model/varpool.h"

namespace qx {

namespace {

std::unordered_map<std::string, TBuiltinFunction>& Table() {
  static std::unordered_map<std::string, TBuiltinFunction> table = [] {
    std::unordered_map<std::string, TBuiltinFunction> rows;
    for (auto& [name, function] : PageBuiltinFunctions()) rows[name] = std::move(function);
    for (auto& [name, function] : ValueBuiltinFunctions()) rows[name] = std::move(function);
    return rows;
  }();
  return table;
}

T_Expression* Argument(const TArgList& args, size_t index) {
  return index < args.size() ? args[index].get() : nullptr;
}

}  // namespace

void RegisterBuiltinFunction(const std::string& name, TBuiltinFunction function) {
  if (function)
    Table()[name] = std::move(function);
  else
    Table().erase(name);
}

const TBuiltinFunction* FindBuiltinFunction(const std::string& name) {
  const auto at = Table().find(name);
  return at == Table().end() ? nullptr : &at->second;
}

std::shared_ptr<T_Object> NoOutputMarker() {
  return std::make_shared<T_String>(std::string(1, kNoOutputChar));
}

void RequireArguments(const TArgList& args, size_t count, const std::string& function) {
  if (args.size() < count)
    throw T_MScriptException(Format("Parameters of function \"%s\" are less than expected.", function + "()"));
}

std::shared_ptr<T_Object> ArgumentValue(const TArgList& args, size_t index, T_SymbolResolver& resolver) {
  T_Expression* arg = Argument(args, index);
  return arg ? arg->Evaluate(resolver) : nullptr;
}

std::string ArgumentText(const TArgList& args, size_t index, T_SymbolResolver& resolver) {
  T_Expression* arg = Argument(args, index);
  return arg ? arg->EvaluateText(resolver) : std::string();
}

double ArgumentNumber(const TArgList& args, size_t index, T_SymbolResolver& resolver) {
  T_Expression* arg = Argument(args, index);
  return arg ? arg->EvaluateNumber(resolver) : 0;
}

std::string ArgumentWritten(const TArgList& args, size_t index) {
  const T_Expression* arg = Argument(args, index);
  return arg ? arg->ToString() : std::string();
}

std::string ArgumentSymbol(const TArgList& args, size_t index, const std::string& function) {
  const std::string text = ArgumentWritten(args, index);
  if (!IsSymbolName(text))
    throw T_MScriptException(
        Format("Parameter \"%s\" is not a valid symbol in function \"%s\"", text, function + "()"));
  return text;
}

bool HasArgument(const TArgList& args, size_t index) {
  return Argument(args, index) != nullptr;
}

std::shared_ptr<T_Object> TextResult(std::string text) {
  return std::make_shared<T_String>(std::move(text));
}

std::shared_ptr<T_Object> NumberResult(double value) {
  return std::make_shared<T_Number>(value);
}

std::shared_ptr<T_Object> BooleanResult(bool value) {
  return std::make_shared<T_Boolean>(value);
}

TVarPool& ResolverPool(T_SymbolResolver& resolver) {
  auto* pool = dynamic_cast<T_QXSymbolResolver*>(&resolver);
  return pool ? pool->Pool() : VarPool();
}

TBaseElement* CompiledElement() {
  const auto& current = ExprCompileHooks().CurrentElement;
  return current ? dynamic_cast<TBaseElement*>(current()) : nullptr;
}

}  // namespace qx
