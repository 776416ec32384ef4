// The built-ins on values, text, numbers and dates.

#include <algorithm>
#include <cmath>
#include <vector>

#include "compiler/expr/builtins.h"
#include "compiler/expr/evaluator.h"
#include "compiler/expr/formatting.h"
#include "compiler/xsltext.h"
#include "foundation/format.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

using TResult = std::shared_ptr<T_Object>;
using TBody = TResult (*)(const std::string& name, const TArgList& args, T_SymbolResolver& r);

// The arity check in front of the body.
TBuiltinFunction Builtin(size_t required, TBody body) {
  return [required, body](const std::string& name, const TArgList& args, T_SymbolResolver& r) {
    RequireArguments(args, required, name);
    return body(name, args, r);
  };
}

// A whole number cut towards zero, kept in a range that every text index fits.
long long Whole(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<long long>(std::trunc(std::clamp(value, -1e15, 1e15)));
}

std::string Text(const TArgList& args, size_t i, T_SymbolResolver& r) {
  return ArgumentText(args, i, r);
}

TResult Value(const TArgList& args, size_t i, T_SymbolResolver& r) {
  TResult value = ArgumentValue(args, i, r);
  return value ? value : TextResult({});
}

// --- values and conversions ----------------------------------------------------------------

bool IsEnclosed(const std::string& t) {
  if (t.size() < 2) return false;
  const char a = t.front(), b = t.back();
  return (a == '{' && b == '}') || (a == '[' && b == ']') || (a == '(' && b == ')');
}

TResult Voq(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  TResult value = Value(args, 0, r);
  const std::string text = ObjectAsText(value.get());
  const std::string t = Trim(text);
  const bool expression =
      !t.empty() &&
      (t == "true" || t == "false" || t == "this" || StartsWithText(t, "this.") || IsNumericText(t) || IsEnclosed(t) ||
       (t.size() >= 2 && EndsWithText(t, "()")) || t.find_first_of("'\"") != std::string::npos);
  return expression ? value : TextResult("'" + text + "'");
}

TResult Bool(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  TResult value = Value(args, 0, r);
  if (dynamic_cast<const T_Boolean*>(value.get())) return value;
  const std::string text = ObjectAsText(value.get());
  // "yes" reads as true as it does everywhere else in the language.
  if (IsBooleanText(text) || SameText(text, "yes")) return T_Boolean::FromText(text);
  if (IsNumericText(text)) return BooleanResult(SafeTextToNumber(text) > 0);
  if (HasArgument(args, 1)) return Value(args, 1, r);
  return TextResult({});
}

TResult Num(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  TResult value = Value(args, 0, r);
  if (dynamic_cast<const T_Number*>(value.get())) return value;
  const std::string text = ObjectAsText(value.get());
  if (text.empty() || SameText(text, "false")) return NumberResult(0);
  if (SameText(text, "true")) return NumberResult(1);
  try {
    return NumberResult(TextToNumber(text));
  } catch (const EConvertError&) {
    if (HasArgument(args, 1)) return Value(args, 1, r);
    throw T_MScriptException(Format("Invalid number \"%s\" detected in function \"%s\".", text, "num()"));
  }
}

bool IsUndefinedSymbol(const std::string& name, const TArgList& args, T_SymbolResolver& r) {
  const std::string symbol = Text(args, 0, r);
  if (!IsSymbolName(symbol))
    throw T_MScriptException(Format("Parameter \"%s\" is not a valid symbol in function \"%s\"", symbol, name + "()"));
  if (auto* pool = dynamic_cast<T_QXSymbolResolver*>(&r)) return pool->IsUndefined(symbol);
  return r.GetValue(symbol).empty();
}

// --- text --------------------------------------------------------------------------------------

// 1-based start of the search; 1 without the argument.
long long SearchStart(const TArgList& args, size_t i, T_SymbolResolver& r) {
  return HasArgument(args, i) ? std::max(Whole(ArgumentNumber(args, i, r)), 1LL) : 1;
}

TResult Pos(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  const std::string sub = Text(args, 0, r), text = Text(args, 1, r);
  const long long start = SearchStart(args, 2, r);
  if (sub.empty() || start > static_cast<long long>(text.size())) return NumberResult(0);
  const size_t at = text.find(sub, static_cast<size_t>(start - 1));
  return NumberResult(at == std::string::npos ? 0 : static_cast<double>(at + 1));
}

TResult LPos(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  const std::string sub = Text(args, 0, r), text = Text(args, 1, r);
  const long long start = SearchStart(args, 2, r);
  const size_t at = sub.empty() ? std::string::npos : text.rfind(sub);
  if (at == std::string::npos || static_cast<long long>(at) + 1 < start) return NumberResult(0);
  return NumberResult(static_cast<double>(at + 1));
}

TResult SStr(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  const std::string text = Text(args, 0, r);
  long long start = Whole(ArgumentNumber(args, 1, r));
  if (start > static_cast<long long>(text.size())) return TextResult({});
  start = std::max(start, 1LL);
  if (!HasArgument(args, 2)) return TextResult(text.substr(static_cast<size_t>(start - 1)));
  const long long count = Whole(ArgumentNumber(args, 2, r));
  if (count <= 0) return TextResult({});
  return TextResult(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

TResult RSStr(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  const std::string text = Text(args, 0, r);
  const long long end = std::max(Whole(ArgumentNumber(args, 1, r)), 1LL);
  if (end > static_cast<long long>(text.size())) return TextResult({});
  std::string rest = text.substr(0, text.size() - static_cast<size_t>(end - 1));
  if (HasArgument(args, 2)) {
    const long long count = Whole(ArgumentNumber(args, 2, r));
    if (count <= 0) return TextResult({});
    if (static_cast<size_t>(count) < rest.size()) rest.erase(0, rest.size() - static_cast<size_t>(count));
  }
  return TextResult(rest);
}

std::string Fallback(const TArgList& args, T_SymbolResolver& r) {
  return HasArgument(args, 2) ? Text(args, 2, r) : std::string();
}

TResult ChrCode(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  const std::string c = Text(args, 0, r);
  if (c.size() != 1)
    throw T_MScriptException(
        Format("A single character expected as parameter for function charcode(). Found \"%s\".", c));
  return NumberResult(static_cast<unsigned char>(c[0]));
}

TResult Escape(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  const std::string text = Text(args, 0, r);
  const std::string mode = HasArgument(args, 1) ? Text(args, 1, r) : std::string("value");
  struct TPair {
    const char* from;
    const char* to;
  };
  std::vector<TPair> pairs;
  if (SameText(mode, "all"))
    pairs = {{"&", "&amp;"}, {"'", "&apos;"}, {">", "&gt;"}, {"<", "&lt;"}, {"\"", "&quot;"}};
  else if (SameText(mode, "attr"))
    pairs = {{"&", "&amp;"}, {"<", "&lt;"}, {"\"", "&quot;"}};
  else if (SameText(mode, "value"))
    pairs = {{"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}};
  std::string out = text;
  for (const TPair& p : pairs) out = ReplaceAllText(out, p.from, p.to, true);
  return TextResult(out);
}

// --- numbers and dates ---------------------------------------------------------------------

TResult Round(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  const double x = ArgumentNumber(args, 0, r);
  const double scale = std::pow(10.0, ArgumentNumber(args, 1, r));
  return NumberResult(RoundHalfEvenValue(x * scale) / scale);
}

}  // namespace

TBuiltinRows ValueBuiltinFunctions() {
  // Captureless lambdas keep each row next to its name.
  return {
      {"vof", Builtin(1, [](const std::string&, const TArgList& a, T_SymbolResolver& r) { return Value(a, 0, r); })},
      {"voq", Builtin(1, Voq)},
      {"vov", Builtin(1, [](const std::string&, const TArgList& a,
                            T_SymbolResolver& r) { return TextResult(r.GetValue(Text(a, 0, r))); })},
      {"not",
       Builtin(1, [](const std::string&, const TArgList& a,
                     T_SymbolResolver& r) { return BooleanResult(!ObjectAsBoolean(ArgumentValue(a, 0, r).get())); })},
      {"bool", Builtin(1, Bool)},
      {"num", Builtin(1, Num)},
      {"isnum", Builtin(1, [](const std::string&, const TArgList& a,
                              T_SymbolResolver& r) { return BooleanResult(IsNumericText(Text(a, 0, r))); })},
      {"isnull", Builtin(1, [](const std::string& n, const TArgList& a,
                               T_SymbolResolver& r) { return BooleanResult(IsUndefinedSymbol(n, a, r)); })},
      {"exists", Builtin(1, [](const std::string& n, const TArgList& a,
                               T_SymbolResolver& r) { return BooleanResult(!IsUndefinedSymbol(n, a, r)); })},
      {"len", Builtin(1, [](const std::string&, const TArgList& a,
                            T_SymbolResolver& r) { return NumberResult(static_cast<double>(Text(a, 0, r).size())); })},
      {"pos", Builtin(2, Pos)},
      {"lpos", Builtin(2, LPos)},
      {"sstr", Builtin(2, SStr)},
      {"rsstr", Builtin(2, RSStr)},
      {"sstra", Builtin(2,
                        [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                          return TextResult(TextAfterFirst(Text(a, 0, r), Text(a, 1, r), Fallback(a, r)));
                        })},
      {"sstrb", Builtin(2,
                        [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                          return TextResult(TextBeforeFirst(Text(a, 0, r), Text(a, 1, r), Fallback(a, r)));
                        })},
      {"sstral", Builtin(2,
                         [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                           return TextResult(TextAfterLast(Text(a, 0, r), Text(a, 1, r), Fallback(a, r)));
                         })},
      {"sstrbl", Builtin(2,
                         [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                           return TextResult(TextBeforeLast(Text(a, 0, r), Text(a, 1, r), Fallback(a, r)));
                         })},
      {"trim", Builtin(1, [](const std::string&, const TArgList& a,
                             T_SymbolResolver& r) { return TextResult(Trim(Text(a, 0, r))); })},
      {"triml", Builtin(1, [](const std::string&, const TArgList& a,
                              T_SymbolResolver& r) { return TextResult(TrimLeft(Text(a, 0, r))); })},
      {"trimr", Builtin(1, [](const std::string&, const TArgList& a,
                              T_SymbolResolver& r) { return TextResult(TrimRight(Text(a, 0, r))); })},
      {"ucase", Builtin(1, [](const std::string&, const TArgList& a,
                              T_SymbolResolver& r) { return TextResult(UpperCase(Text(a, 0, r))); })},
      {"lcase", Builtin(1, [](const std::string&, const TArgList& a,
                              T_SymbolResolver& r) { return TextResult(LowerCase(Text(a, 0, r))); })},
      {"chr", Builtin(1,
                      [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                        return TextResult(std::string(1, static_cast<char>(Whole(ArgumentNumber(a, 0, r)) & 0xFF)));
                      })},
      {"chrcode", Builtin(1, ChrCode)},
      {"nl", Builtin(0, [](const std::string&, const TArgList&, T_SymbolResolver&) { return TextResult("\n"); })},
      {"br", Builtin(0, [](const std::string&, const TArgList&, T_SymbolResolver&) { return TextResult("\x03\x04"); })},
      {"repl", Builtin(3,
                       [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                         const std::string find = Text(a, 1, r);
                         const std::string text = Text(a, 0, r);
                         return TextResult(find.empty() ? text : ReplaceAllText(text, find, Text(a, 2, r), true));
                       })},
      {"escape", Builtin(1, Escape)},
      {"cdata", Builtin(1,
                        [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                          const std::string text = Text(a, 0, r);
                          const bool markup = text.find_first_of("&<>") != std::string::npos;
                          return TextResult(markup ? "<![CDATA[" + text + "]]>" : text);
                        })},
      {"round", Builtin(2, Round)},
      {"fmtnum", Builtin(2,
                         [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                           const double x = ArgumentNumber(a, 0, r);
                           return TextResult(FormatNumberWithScan(Text(a, 1, r), x, BuiltinFormatSettings()));
                         })},
      {"now", Builtin(0, [](const std::string&, const TArgList&,
                            T_SymbolResolver&) { return NumberResult(CurrentDateTimeValue()); })},
      {"fmtdate", Builtin(2,
                          [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                            const double date = ArgumentNumber(a, 0, r);
                            return TextResult(FormatDateTimeText(Text(a, 1, r), date, BuiltinFormatSettings()));
                          })},
      {"incrdate", Builtin(3,
                           [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                             const double date = ArgumentNumber(a, 0, r);
                             const std::string unit = Text(a, 1, r);
                             return NumberResult(IncrementDateValue(date, unit, ArgumentNumber(a, 2, r)));
                           })},
      {"parsedate", Builtin(1,
                            [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                              return NumberResult(ParseDateTimeText(Text(a, 0, r), BuiltinFormatSettings()));
                            })},
  };
}

}  // namespace qx
