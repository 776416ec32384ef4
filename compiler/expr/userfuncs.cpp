/*
 * Keeps user functions in a page table and a project table and runs the calls to them. A call
 * looks up its definition, passes the depth and count limits, and then goes one of two ways: an
 * expression is evaluated, while a template text is expanded and its lines are joined. Arguments
 * reach the body as text put in for ${prmN} or, in an expression without "${", as variables prm1,
 * prm2 and so on. The tables, the mode flag and the call counters are static, so nested calls
 * share them.
 */
#include "compiler/expr/userfuncs.h"

#include "compiler/expr/builtins.h"
#include "compiler/expr/evaluator.h"
#include "foundation/format.h"
#include "foundation/strutils.h"

namespace qx {

void T_DefinedFuncs::DefineProjectFunction(const std::string& name, std::shared_ptr<T_Object> definition) {
  project_[name] = std::move(definition);
}

void T_DefinedFuncs::DefinePageFunction(const std::string& name, std::shared_ptr<T_Object> definition) {
  page_[name] = std::move(definition);
}

void T_DefinedFuncs::Define(const std::string& name, std::shared_ptr<T_Object> definition) {
  if (ProjectDefinitionMode())
    DefineProjectFunction(name, std::move(definition));
  else
    DefinePageFunction(name, std::move(definition));
}

// The page table is asked first, so a page definition hides a project function of the same name
// until the page table is cleared.
std::shared_ptr<T_Object> T_DefinedFuncs::FindFunction(const std::string& name) const {
  if (auto at = page_.find(name); at != page_.end()) return at->second;
  if (auto at = project_.find(name); at != project_.end()) return at->second;
  return nullptr;
}

T_DefinedFuncs& DefinedFuncs() {
  static T_DefinedFuncs funcs;
  return funcs;
}

namespace {

bool& ProjectMode() {
  static bool on = false;
  return on;
}

int& CallDepth() {
  static int depth = 0;
  return depth;
}

// Calls since the outermost one began.
int& CallCount() {
  static int count = 0;
  return count;
}

class TCallDepthGuard {
public:
  // Both limits are tested before the depth goes up, because a constructor that throws gets no
  // destructor call to take it down again. The 64th nested call passes and the 65th raises. The
  // count restarts only at depth 0, so it covers the whole tree of calls below the outermost one.
  explicit TCallDepthGuard(const std::string& name) {
    if (CallDepth() >= kMaxUserFunctionDepth)
      throw T_NestingException(Format("Function \"%s\" is nested too deeply.", name));
    if (CallDepth() == 0) CallCount() = 0;
    if (++CallCount() > kMaxUserFunctionCalls)
      throw T_NestingException(Format("Function \"%s\" is called more than %d times.", name, kMaxUserFunctionCalls));
    ++CallDepth();
  }
  ~TCallDepthGuard() { --CallDepth(); }
  TCallDepthGuard(const TCallDepthGuard&) = delete;
  TCallDepthGuard& operator=(const TCallDepthGuard&) = delete;
};

// Raises once the result would hold more than kMaxUserFunctionText characters.
std::string ReplaceEvery(const std::string& name, const std::string& text, const std::string& pattern,
                         const std::string& by, bool ignoreCase) {
  // The search runs in the lower-case copy while the output is cut from the original text, so
  // offsets must agree in both. Text just put in is not searched again in the same pass, so an
  // argument that holds its own placeholder cannot make the loop endless.
  const std::string haystack = ignoreCase ? LowerCase(text) : text;
  const std::string needle = ignoreCase ? LowerCase(pattern) : pattern;
  std::string out;
  size_t start = 0;
  for (size_t at; (at = haystack.find(needle, start)) != std::string::npos; start = at + needle.size()) {
    if (out.size() + (at - start) + by.size() > kMaxUserFunctionText)
      throw T_NestingException(
          Format("Function \"%s\" grows beyond %d characters.", name, static_cast<int>(kMaxUserFunctionText)));
    out.append(text, start, at - start).append(by);
  }
  return out.append(text, start, std::string::npos);
}

// The closing brace belongs to the pattern, which keeps ${prm1} from matching the start of
// ${prm10}.
std::string Placeholder(size_t index) {
  return "${prm" + std::to_string(index) + "}";
}

// The argument texts go onto prm1 .. prmN for the time of the body. Over the
// pool they are stacked values; another resolver gets them assigned and the
// old values back.
class TParameterScope {
public:
  TParameterScope(const TArgList& args, T_SymbolResolver& resolver)
      : pool_(dynamic_cast<T_QXSymbolResolver*>(&resolver)), resolver_(resolver), count_(args.size()) {
    for (size_t i = 0; i < count_; ++i) {
      const std::string name = "prm" + std::to_string(i + 1);
      const std::string value = ArgumentWritten(args, i);
      if (pool_) {
        pool_->Pool().PushVariable(name, value);
      } else {
        saved_.push_back(resolver.GetValue(name));
        resolver.SetValue(name, value);
      }
    }
  }
  // Runs also when the body raises, so the caller's own prm values are visible again while the
  // error travels up.
  ~TParameterScope() {
    for (size_t i = 0; i < count_; ++i) {
      const std::string name = "prm" + std::to_string(i + 1);
      if (pool_)
        pool_->Pool().PopVariable(name);
      else if (i < saved_.size())
        resolver_.SetValue(name, saved_[i]);
    }
  }
  TParameterScope(const TParameterScope&) = delete;
  TParameterScope& operator=(const TParameterScope&) = delete;

private:
  T_QXSymbolResolver* pool_;
  T_SymbolResolver& resolver_;
  size_t count_;
  std::vector<std::string> saved_;
};

}  // namespace

bool ProjectDefinitionMode() {
  return ProjectMode();
}

void SetProjectDefinitionMode(bool on) {
  ProjectMode() = on;
}

std::shared_ptr<T_Object> CallUserFunction(const std::string& name, const TArgList& args, T_SymbolResolver& resolver) {
  // Held for the call: the body may define the name again.
  const std::shared_ptr<T_Object> definition = DefinedFuncs().FindFunction(name);
  if (!definition) throw T_MScriptException(Format("Invalid function \"%s\" encountered.", name));
  TCallDepthGuard depth(name);

  if (auto* expression = dynamic_cast<T_Expression*>(definition.get())) {
    const std::string& source = expression->Text();
    if (source.find("${") != std::string::npos) {
      std::string body = source;
      for (size_t i = 0; i < args.size(); ++i)
        body = ReplaceEvery(name, body, Placeholder(i + 1), ArgumentWritten(args, i), true);
      auto substituted = std::make_unique<T_Expression>(body);
      T_Expression* call = substituted.get();
      // The resolver takes over the new expression; the raw pointer was taken before the move and
      // stays usable for the evaluation below.
      resolver.Register(std::move(substituted));
      return call->Evaluate(resolver);
    }
    TParameterScope parameters(args, resolver);
    return expression->Evaluate(resolver);
  }

  std::string text = ObjectAsText(definition.get());
  for (size_t i = 0; i < args.size(); ++i)
    text = ReplaceEvery(name, text, Placeholder(i + 1), ArgumentWritten(args, i), false);
  auto* qx = dynamic_cast<T_QXSymbolResolver*>(&resolver);
  // A resolver that is not pool based has the template expanded over the global pool instead.
  TVarPool& pool = qx ? qx->Pool() : VarPool();
  const std::string expanded = pool.ExpandText(text, pool.ContextProperty());
  std::string joined;
  size_t start = 0;
  // Trimmed lines are joined with nothing between them: "a", line break, "  b" gives "ab". The <=
  // admits a pass over the empty rest after a final line break; start then moves past the size and
  // the loop ends.
  while (start <= expanded.size()) {
    size_t end = expanded.find('\n', start);
    if (end == std::string::npos) end = expanded.size();
    joined += Trim(std::string_view(expanded).substr(start, end - start));
    start = end + 1;
  }
  auto result = std::make_shared<T_String>(joined);
  return result;
}

}  // namespace qx
