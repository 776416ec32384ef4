// The expression parser and evaluation over a fresh variable pool.

#include "compiler/expr/expression.h"
#include "compiler/expr/evaluator.h"
#include "compiler/expr/userfuncs.h"
#include "fuzz/fuzzing.h"
#include "model/varpool.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietServices();
  const std::string text(fuzz::Text(data, size));
  {
    TVarPool pool;
    T_QXSymbolResolver resolver(pool);
    try {
      T_Expression expression(text, &resolver);
      (void)expression.EvaluateText(resolver);
      (void)expression.ToString();
    } catch (const std::exception&) {
      // Script, conversion and math errors are how bad expressions end.
    }
    try {
      (void)EvalBooleanExpression(&pool, text, nullptr);
    } catch (const std::exception&) {
      // Conversion and math errors are no script errors: they pass on to the caller.
    }
  }
  DefinedFuncs().ClearPageFunctions();
  DefinedFuncs().ClearProjectFunctions();
  fuzz::ClearLog();
  return 0;
}
