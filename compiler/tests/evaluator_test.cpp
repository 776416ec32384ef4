/*
 * Checks how script expressions are evaluated against a variable pool, from symbol names up to
 * whole conditions and templates. An expression reads and writes the pool through a resolver, and
 * functions defined in script run their body with the arguments put in as prm1, prm2 and so on.
 * Conditions and templates turn script errors into log entries, while a direct evaluation lets
 * them through as exceptions. The function tables, the log, the hooks and the installed services
 * are shared state, so tests clear what they change.
 */
#include "compiler/expr/evaluator.h"

#include <gtest/gtest.h>

#include "compiler/tests/exprtesting.h"
#include "foundation/eventlog.h"
#include "model/element.h"
#include "model/libmaint.h"
#include "model/varpool.h"

namespace qx {
namespace {

// Text first, then level, in the order logged, so a comparison also fixes the order of the lines
// in a message.
std::vector<std::pair<std::string, int>> LogEntries() {
  std::vector<std::pair<std::string, int>> out;
  TVantorEventHandler* log = GetEventHandler();
  for (int i = 0; i < log->Count(); ++i) out.emplace_back(log->GetItem(i)->Text(), log->GetItem(i)->Level());
  return out;
}

using Entries = std::vector<std::pair<std::string, int>>;

class EvaluatorTest : public testing::Test {
protected:
  void SetUp() override {
    // The function tables are shared between tests, so both are emptied before and after each one,
    // and definitions go to the page table unless a test says otherwise.
    test::RegisterTestFunctions();
    DefinedFuncs().ClearPageFunctions();
    DefinedFuncs().ClearProjectFunctions();
    SetProjectDefinitionMode(false);
    GetEventHandler()->Clear();
  }
  void TearDown() override {
    DefinedFuncs().ClearPageFunctions();
    DefinedFuncs().ClearProjectFunctions();
    SetExprCompileHooks({});
  }

  // Each call makes a new resolver over the same pool, so a variable set by one expression is
  // there for the next.
  std::string Eval(const std::string& text) {
    T_QXSymbolResolver resolver(pool);
    return T_Expression(text).EvaluateText(resolver);
  }
  void Define(const std::string& name, const std::string& body) {
    DefinedFuncs().Define(name, std::make_shared<T_Expression>(body));
  }

  TVarPool pool;
};

TEST(SymbolNames, NormalizedForThePool) {
  const std::pair<const char*, const char*> cases[] = {
      {"ns:COUNT", "s:COUNT"}, {"n:COUNT", "COUNT"}, {"s:COUNT", "s:COUNT"}, {"COUNT", "COUNT"},
      {"sn:X", "s:X"},         {"bq:X", "X"},        {"gs:X", "s:X"},        {":X", "X"},
  };
  // In these cases a prefix that contains an s becomes "s:" and any other prefix is dropped, an
  // empty one included.
  for (const auto& [name, normalized] : cases) EXPECT_EQ(NormalizeSymbolName(name), normalized) << name;
}

TEST_F(EvaluatorTest, ResolverReadsAndWritesThePool) {
  T_QXSymbolResolver resolver(pool);
  resolver.SetValue("ns:X", "1");
  EXPECT_EQ(pool.GetVariable("s:X"), "1");
  // A different prefix reaches the same variable, since ns:X and bs:X both normalize to s:X.
  EXPECT_EQ(resolver.GetValue("bs:X"), "1");
  EXPECT_EQ(resolver.GetText("s:X"), "1");
  resolver.SetValue("n:Y", "2");
  EXPECT_EQ(pool.GetVariable("Y"), "2");
  EXPECT_EQ(resolver.SymbolKind("Y"), 0);
  // The pool holds text, and this resolver does not convert it: the number is 0 although Y holds
  // "2".
  EXPECT_EQ(resolver.GetNumber("Y"), 0);
  EXPECT_TRUE(resolver.GetBoolean("Y"));
  EXPECT_TRUE(resolver.IsUndefined("s:nope"));
  EXPECT_FALSE(resolver.IsUndefined("ns:X"));
  // A stacked variable: the assignment replaces the top value only.
  pool.PushVariable("s:X", "2");
  resolver.SetValue("s:X", "3");
  pool.PopVariable("s:X");
  EXPECT_EQ(pool.GetVariable("s:X"), "1");
}

TEST_F(EvaluatorTest, ConditionsOverThePool) {
  // The assignment itself does not count as true, but its effect stays in the pool for the next
  // two conditions.
  EXPECT_FALSE(EvalBooleanExpression(&pool, "t_set(s:X, '1')", nullptr));
  EXPECT_TRUE(EvalBooleanExpression(&pool, "s:X = '1'", nullptr));
  EXPECT_FALSE(EvalBooleanExpression(&pool, "s:X = '2'", nullptr));
  EXPECT_TRUE(LogEntries().empty());

  // A script error does not reach the caller. The condition counts as false and the message goes
  // to the log with level 3.
  EXPECT_FALSE(EvalBooleanExpression(&pool, "s:X AND s:X", nullptr));
  EXPECT_EQ(LogEntries(), (Entries{{"Invalid operator: AND", 3}}));
  EXPECT_EQ(GetEventHandler()->HighestLevel(), 3);

  // Number errors are not script errors.
  EXPECT_THROW(EvalBooleanExpression(&pool, "s:X * 'q' > 1", nullptr), EConvertError);
}

TEST_F(EvaluatorTest, TheGlobalPoolWhenNoneIsGiven) {
  VarPool().SetVariable("s:exprtest", "on", '0');
  EXPECT_TRUE(EvalBooleanExpression(nullptr, "s:exprtest = 'on'", nullptr));
  // The fixture clears only its own pool, so a variable set in the global one has to be removed
  // here.
  VarPool().ClearScope(vsS);
}

TEST_F(EvaluatorTest, ThePropertyIsTheContextForTheTimeOfTheEvaluation) {
  NodePtr<TBaseElement> previous = MakeNode<TBaseElement>();
  NodePtr<TBaseElement> given = MakeNode<TBaseElement>();
  // The registered function captures nothing and reaches the test through these statics. They are
  // assigned anew because a static keeps its value when the test is repeated.
  static TVarPool* seenPool;
  static TProperty* seen;
  seenPool = &pool;
  RegisterBuiltinFunction("t_context", [](const std::string&, const TArgList&, T_SymbolResolver&) {
    seen = seenPool->ContextProperty();
    return NoOutputMarker();
  });
  pool.SetContextProperty(previous.get());
  EvalBooleanExpression(&pool, "t_context()", given.get());
  EXPECT_EQ(seen, given.get());
  EXPECT_EQ(pool.ContextProperty(), previous.get());

  // The function runs first and the division then throws, which shows that the old context comes
  // back on the way out of an exception too.
  EXPECT_THROW(EvalBooleanExpression(&pool, "t_context() + 1 / 0", given.get()), EMathError);
  EXPECT_EQ(pool.ContextProperty(), previous.get());

  EXPECT_EQ(ExpandTemplateText(&pool, "%t_context()", given.get()), "");
  EXPECT_EQ(seen, given.get());
  EXPECT_EQ(pool.ContextProperty(), previous.get());
  // The pool belongs to the fixture and outlives the local nodes, so it must not keep a pointer to
  // one of them.
  pool.SetContextProperty(nullptr);
  RegisterBuiltinFunction("t_context", nullptr);
}

TEST_F(EvaluatorTest, TemplateErrorsNameTheElementBeingCompiled) {
  // One bad call empties the whole result; the a and b around it are not kept.
  EXPECT_EQ(ExpandTemplateText(&pool, "a %nope(1) b", nullptr), "");
  EXPECT_EQ(LogEntries(),
            (Entries{{"MScript error near \"a %nope(1) b\"", 3}, {"  Invalid function \"nope\" encountered.", 3}}));

  GetEventHandler()->Clear();
  NodePtr<TBaseElement> form = MakeNode<TBaseElement>();
  form->SetName("form1");
  // With an element and a property name supplied by the hooks, a line naming both comes before the
  // two usual ones.
  SetExprCompileHooks({[&] { return static_cast<TProperty*>(form.get()); }, [] { return std::string("caption"); }, {}});
  EXPECT_EQ(ExpandTemplateText(&pool, "%nope()", nullptr), "");
  EXPECT_EQ(LogEntries(), (Entries{{"Error when processing element \"/form1:caption\"", 3},
                                   {"MScript error near \"%nope()\"", 3},
                                   {"  Invalid function \"nope\" encountered.", 3}}));
}

TEST_F(EvaluatorTest, ExpressionFunctionsTakeTheirArgumentsAsWritten) {
  Define("twice", "prm1 + prm1");
  // The argument keeps its quotes: prm1 holds the three characters 'a', and adding it to itself
  // joins the two texts.
  EXPECT_EQ(Eval("twice('a')"), "'a''a'");
  Define("inc", "${prm1} + 1");
  pool.SetVariable("x", "5", '0');
  // ${prm1} is replaced in the body before it is evaluated, so this runs n:x + 1 and adds numbers,
  // 5 + 1. The next call runs x + 1, where x is text, and joins it to 51.
  EXPECT_EQ(Eval("inc(n:x)"), "6");
  EXPECT_EQ(Eval("inc(x)"), "51");
  Define("up", "${PRM1} * 2");
  EXPECT_EQ(Eval("up(4)"), "8");
  // The pattern holds its brace: argument 1 leaves ${prm10} alone.
  Define("ten", "${prm1} + ${prm10}");
  try {
    Eval("ten('a')");
    ADD_FAILURE();
  } catch (const T_InvalidEntityException& e) {
    EXPECT_STREQ(e.what(), "Invalid expression entity \"${prm10}\"");
  }
  Define("second", "prm2");
  // An argument left blank is passed as empty text and is not an error.
  EXPECT_EQ(Eval("second(1, )"), "");
}

TEST_F(EvaluatorTest, ParametersGetTheirOldValuesBack) {
  pool.SetVariable("prm1", "old1", '0');
  Define("pair", "prm1 + '/' + prm2");
  EXPECT_EQ(Eval("pair(1, 'b')"), "1/'b'");
  EXPECT_EQ(pool.GetVariable("prm1"), "old1");
  // prm2 had no value before the call and reads as empty again, so nothing of the argument 'b' is
  // left behind.
  EXPECT_EQ(pool.GetVariable("prm2"), "");
  // Also when the body fails.
  Define("broken", "prm1 * 'q'");
  EXPECT_THROW(Eval("broken(7)"), EConvertError);
  EXPECT_EQ(pool.GetVariable("prm1"), "old1");

  // Another resolver gets the arguments assigned and its values back.
  test::TMapResolver other;
  other.values["prm1"] = "mine";
  Define("same", "prm1");
  EXPECT_EQ(T_Expression("same('z')").EvaluateText(other), "'z'");
  EXPECT_EQ(other.values["prm1"], "mine");
}

TEST_F(EvaluatorTest, PageDefinitionsComeBeforeProjectDefinitions) {
  SetProjectDefinitionMode(true);
  EXPECT_EQ(Eval("t_define(MyFunc, 'project')"), "\x07");
  SetProjectDefinitionMode(false);
  // Names match without regard to case, so MyFunc, myfunc and MYFUNC are one function. Clearing
  // the page table further down uncovers the project definition again.
  EXPECT_EQ(Eval("myfunc()"), "project");
  Define("MYFUNC", "'page'");
  EXPECT_EQ(Eval("MyFunc()"), "page");
  DefinedFuncs().ClearPageFunctions();
  EXPECT_EQ(Eval("myFunc()"), "project");
  DefinedFuncs().ClearProjectFunctions();
  try {
    Eval("myfunc()");
    ADD_FAILURE();
  } catch (const T_MScriptException& e) {
    EXPECT_STREQ(e.what(), "Invalid function \"myfunc\" encountered.");
  }
}

TEST_F(EvaluatorTest, AFunctionThatCallsItselfEndsInAScriptError) {
  Define("loop", "loop()");
  // The depth limit raises a script error, which a condition logs and answers with false. Eval
  // below lets the same kind of error through.
  EXPECT_FALSE(EvalBooleanExpression(&pool, "loop()", nullptr));
  EXPECT_EQ(LogEntries(), (Entries{{"Function \"loop\" is nested too deeply.", 3}}));
  Define("deep", "${prm1} + deep(1)");
  EXPECT_THROW(Eval("deep(1)"), T_MScriptException);
}

TEST_F(EvaluatorTest, ABodyMayDefineItsOwnNameAgain) {
  // The call replaces the very definition that is being evaluated, so the running body has to
  // outlive its entry in the table. The new body counts from the next call.
  Define("f", "t_define(f, 'second')");
  EXPECT_EQ(Eval("f()"), "\x07");
  EXPECT_EQ(Eval("f()"), "second");
}

TEST_F(EvaluatorTest, TextDefinitionsExpandThroughTheTemplateLanguage) {
  InstallExpressionServices();
  DefinedFuncs().Define("hello", std::make_shared<T_String>("%(Hello ${prm1})"));
  EXPECT_EQ(Eval("hello('you')"), "$html(Hello 'you')");
  DefinedFuncs().Define("lines", std::make_shared<T_String>("%t_text(' a ')\n  b  \n\n c"));
  // Each line gives up its outer blanks, empty lines vanish and the rest is joined without breaks:
  // a, b and c become abc.
  EXPECT_EQ(Eval("lines()"), "abc");
  DefinedFuncs().Define("exact", std::make_shared<T_String>("%t_text('${prm1}|${PRM1}')"));
  // In a text definition the parameter name must match in case, so ${PRM1} stays as it is, unlike
  // in the expression body of up.
  EXPECT_EQ(Eval("exact(x)"), "x|${PRM1}");
  SetCompilerServices(nullptr);
}

TEST_F(EvaluatorTest, TheModelEvaluatesThroughTheInstalledServices) {
  InstallExpressionServices();
  VarPool().SetVariable("s:who", "bo", '0');
  EXPECT_EQ(VarPool().ExpandText("%vof(s:who)!"), "bo!");
  EXPECT_EQ(VarPool().ExpandText("no call"), "no call");
  VarPool().ClearScope(vsS);

  TPropConvDef rule;
  rule.Name = "old";
  // The dot stands for the value being converted, so "v" gives "vx".
  rule.Expression = ". + 'x'";
  EXPECT_EQ(ConvertPropertyValue(rule, nullptr, "v", "a.maint", 1), "vx");
  rule.Expression = ". AND 1";
  // A rule that fails to evaluate leaves the value as it was, so a bad rule does not wipe out a
  // property.
  EXPECT_EQ(ConvertPropertyValue(rule, nullptr, "v", "a.maint", 1), "v");
  // The fixture does not remove the installed services, so the test does it itself.
  SetCompilerServices(nullptr);
}

}  // namespace
}  // namespace qx
