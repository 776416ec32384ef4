#pragma once
// The table of built-in functions of the expression language and the calling
// convention they share. Names match with exact letter case; a call whose name
// is not in the table goes to the user-defined functions.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compiler/expr/expression.h"

namespace qx {

class TBaseElement;
class TVarPool;

// Name is the name as called; Args may hold absent (null) entries.
using TBuiltinFunction =
    std::function<std::shared_ptr<T_Object>(const std::string& name, const TArgList& args, T_SymbolResolver& resolver)>;

// The built-ins of the language: those on variables, the page and the build,
// and those on values, text, numbers and dates. The table starts with them.
using TBuiltinRows = std::vector<std::pair<std::string, TBuiltinFunction>>;
TBuiltinRows PageBuiltinFunctions();
TBuiltinRows ValueBuiltinFunctions();

// Adds or replaces a built-in; an empty function removes the name.
void RegisterBuiltinFunction(const std::string& name, TBuiltinFunction function);
// None when the name is no built-in.
const TBuiltinFunction* FindBuiltinFunction(const std::string& name);

// What a built-in called for its effect answers; the template processor
// deletes it and drops a line that it alone made.
inline constexpr char kNoOutputChar = '\x07';
std::shared_ptr<T_Object> NoOutputMarker();

// Raises `Parameters of function "<name>()" are less than expected.` when
// fewer than Count arguments are given.
void RequireArguments(const TArgList& args, size_t count, const std::string& function);
// The argument's value; none when absent or missing.
std::shared_ptr<T_Object> ArgumentValue(const TArgList& args, size_t index, T_SymbolResolver& resolver);
// The value's text; empty when absent or missing.
std::string ArgumentText(const TArgList& args, size_t index, T_SymbolResolver& resolver);
// The value's number; 0 when absent or missing.
double ArgumentNumber(const TArgList& args, size_t index, T_SymbolResolver& resolver);
// As written; empty when absent or missing.
std::string ArgumentWritten(const TArgList& args, size_t index);
// As written, which must be a symbol reference, else raises
// `Parameter "<text>" is not a valid symbol in function "<name>()"`.
std::string ArgumentSymbol(const TArgList& args, size_t index, const std::string& function);
// The argument is given and not absent.
bool HasArgument(const TArgList& args, size_t index);
// What built-ins answer.
std::shared_ptr<T_Object> TextResult(std::string text);
std::shared_ptr<T_Object> NumberResult(double value);
std::shared_ptr<T_Object> BooleanResult(bool value);

// The pool of a resolver over the variable pool; the global pool for any other resolver.
TVarPool& ResolverPool(T_SymbolResolver& resolver);
// The element being compiled; none outside a compile.
TBaseElement* CompiledElement();

}  // namespace qx
