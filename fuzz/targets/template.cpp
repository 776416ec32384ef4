// The % template expander over a fresh variable pool, with user functions
// defined by the text itself.

#include "compiler/expr/evaluator.h"
#include "compiler/expr/userfuncs.h"
#include "fuzz/fuzzing.h"
#include "model/compilerservices.h"
#include "model/varpool.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = [] {
    fuzz::QuietServices();
    InstallExpressionServices();
    return true;
  }();
  (void)installed;
  const std::string text(fuzz::Text(data, size));
  {
    TVarPool pool;
    try {
      (void)ExpandTemplateText(&pool, text, nullptr);
    } catch (const std::exception&) {
      // Errors outside the script family pass on to the compile, which logs them.
    }
  }
  DefinedFuncs().ClearPageFunctions();
  DefinedFuncs().ClearProjectFunctions();
  fuzz::ClearLog();
  return 0;
}
