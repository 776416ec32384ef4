#pragma once
// Test fixtures of the expression language: a resolver over a map and a few
// built-ins under names that no real built-in has.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler/expr/builtins.h"
#include "compiler/expr/userfuncs.h"

namespace qx::test {

class TMapResolver : public T_SymbolResolver {
public:
  std::uint8_t SymbolKind(const std::string& name) override {
    auto at = kinds.find(name);
    return at == kinds.end() ? 0 : at->second;
  }
  std::string GetValue(const std::string& name) override {
    reads.push_back(name);
    auto at = values.find(name);
    return at == values.end() ? std::string() : at->second;
  }
  std::string GetText(const std::string& name) override { return GetValue(name); }
  double GetNumber(const std::string&) override { return 0; }
  bool GetBoolean(const std::string&) override { return true; }
  void SetValue(const std::string& name, const std::string& value) override { values[name] = value; }
  void Register(std::unique_ptr<T_Object> object) override { registered.push_back(std::move(object)); }

  std::map<std::string, std::string> values;
  std::map<std::string, std::uint8_t> kinds;
  std::vector<std::string> reads;
  std::vector<std::unique_ptr<T_Object>> registered;
};

// How often t_count() ran.
inline int& CountCalls() {
  static int calls = 0;
  return calls;
}

// t_set(name, value): assigns through the resolver, no output.
// t_define(name, body): defines a user function from the body as written, no output.
// t_num(x): x as a number.  t_count(): counts its calls, answers 'counted'.
// t_text(x): x's text, for calls inside templates.
inline void RegisterTestFunctions() {
  RegisterBuiltinFunction("t_set", [](const std::string& name, const TArgList& args, T_SymbolResolver& r) {
    RequireArguments(args, 2, name);
    r.SetValue(ArgumentSymbol(args, 0, name), ArgumentText(args, 1, r));
    return NoOutputMarker();
  });
  RegisterBuiltinFunction("t_define", [](const std::string& name, const TArgList& args, T_SymbolResolver&) {
    RequireArguments(args, 2, name);
    DefinedFuncs().Define(ArgumentSymbol(args, 0, name), std::make_shared<T_Expression>(ArgumentWritten(args, 1)));
    return NoOutputMarker();
  });
  RegisterBuiltinFunction("t_num", [](const std::string&, const TArgList& args, T_SymbolResolver& r) {
    return std::static_pointer_cast<T_Object>(std::make_shared<T_Number>(ArgumentNumber(args, 0, r)));
  });
  RegisterBuiltinFunction("t_count", [](const std::string&, const TArgList&, T_SymbolResolver&) {
    ++CountCalls();
    return std::static_pointer_cast<T_Object>(std::make_shared<T_String>("counted"));
  });
  RegisterBuiltinFunction("t_text", [](const std::string&, const TArgList& args, T_SymbolResolver& r) {
    return std::static_pointer_cast<T_Object>(std::make_shared<T_String>(ArgumentText(args, 0, r)));
  });
}

}  // namespace qx::test
