// Long operator chains, deep evaluation and user functions that call
// themselves end in one script error, quickly, and the next text expands as usual.

#include <gtest/gtest.h>

#include <string>

#include "compiler/expr/evaluator.h"
#include "compiler/expr/expression.h"
#include "compiler/tests/exprtesting.h"
#include "foundation/eventlog.h"
#include "model/varpool.h"

namespace qx {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;

Entries LogEntries() {
  Entries out;
  TVantorEventHandler* log = GetEventHandler();
  for (int i = 0; i < log->Count(); ++i) out.emplace_back(log->GetItem(i)->Text(), log->GetItem(i)->Level());
  return out;
}

// "1+1+...+1" with the given number of operators.
std::string Chain(size_t operators, const std::string& op = "+") {
  std::string text = "1";
  text.reserve(operators * (op.size() + 1) + 1);
  for (size_t i = 0; i < operators; ++i) text += op + "1";
  return text;
}

class ExprLimits : public testing::Test {
protected:
  void SetUp() override {
    test::RegisterTestFunctions();
    InstallExpressionServices();
    DefinedFuncs().ClearPageFunctions();
    GetEventHandler()->Clear();
  }
  void TearDown() override {
    DefinedFuncs().ClearPageFunctions();
    SetCompilerServices(nullptr);
    GetEventHandler()->Clear();
  }

  TVarPool pool;
};

struct ChainCase {
  const char* name;
  std::string op;
  size_t operators;
  bool ok;
};

void PrintTo(const ChainCase& c, std::ostream* os) {
  *os << c.name;
}

class OperatorChains : public ExprLimits, public testing::WithParamInterface<ChainCase> {};

TEST_P(OperatorChains, AtTheLimitEvaluatesBeyondItIsOneScriptError) {
  const ChainCase& c = GetParam();
  const std::string text = "%vof(" + Chain(c.operators, c.op) + ") and on";
  const std::string result = ExpandTemplateText(&pool, text, nullptr);
  if (c.ok) {
    EXPECT_EQ(LogEntries(), Entries{});
    EXPECT_EQ(result, (c.op == "+" ? std::to_string(c.operators + 1) : std::string("1")) + " and on");
    return;
  }
  EXPECT_EQ(result, "");
  const Entries log = LogEntries();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].first.substr(0, 20), "MScript error near \"");
  EXPECT_EQ(log[1], (std::pair<std::string, int>{"  Expression has more than 512 operators", 3}));
  // The next text expands as usual.
  GetEventHandler()->Clear();
  EXPECT_EQ(ExpandTemplateText(&pool, "%vof(1+2) next", nullptr), "3 next");
  EXPECT_EQ(LogEntries(), Entries{});
}

INSTANTIATE_TEST_SUITE_P(Cases, OperatorChains,
                         testing::Values(ChainCase{"AddAtTheLimit", "+", kMaxExpressionOperators, true},
                                         ChainCase{"MultiplyAtTheLimit", "*", kMaxExpressionOperators, true},
                                         ChainCase{"AddOneBeyond", "+", kMaxExpressionOperators + 1, false},
                                         ChainCase{"TenThousandTerms", "+", 9999, false},
                                         ChainCase{"HundredThousandTerms", "+", 99999, false},
                                         ChainCase{"MixedOperatorsOneBeyond", " = ", kMaxExpressionOperators + 1,
                                                   false}),
                         [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST_F(ExprLimits, ExpressionTheParserRefusesIsAParsingError) {
  T_QXSymbolResolver resolver(pool);
  EXPECT_THROW(T_Expression(Chain(kMaxExpressionOperators + 1)).EvaluateText(resolver), T_ParsingException);
  EXPECT_EQ(T_Expression(Chain(kMaxExpressionOperators)).EvaluateText(resolver), "513");
}

// A user function whose template body calls it twice: without the limit
// ending the whole expansion each level would make its second call (2^64 calls).
TEST_F(ExprLimits, ARecursiveTemplateFunctionEndsTheExpansionOnce) {
  const std::string text = "<cti:define name=\"x\">\n%x()%x(\n</cti:define>\n%x()";
  EXPECT_EQ(ExpandTemplateText(&pool, text, nullptr), "");
  const Entries log = LogEntries();
  ASSERT_EQ(log.size(), 2u) << (log.empty() ? "" : log[0].first);
  EXPECT_EQ(log[0].first.substr(0, 20), "MScript error near \"");
  EXPECT_EQ(log[1], (std::pair<std::string, int>{"  Function \"x\" is nested too deeply.", 3}));
  GetEventHandler()->Clear();
  EXPECT_EQ(ExpandTemplateText(&pool, "%t_text('ok')", nullptr), "ok");
  EXPECT_EQ(LogEntries(), Entries{});
}

// Each call makes two more until the brackets of the argument grow too deep,
// an ordinary error that each level logs and goes on after: 2^20 calls but
// for the limit on the calls below one outermost call.
TEST_F(ExprLimits, ATreeOfCallsEndsAfterTheCallLimit) {
  DefinedFuncs().Define("b", std::make_shared<T_String>("%b((${prm1}))%b((${prm1}))"));
  EXPECT_EQ(ExpandTemplateText(&pool, "%b(1)", nullptr), "");
  const Entries log = LogEntries();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 1], (std::pair<std::string, int>{"  Function \"b\" is called more than 1000 times.", 3}));
  // Named after the innermost line, where the count ran out.
  EXPECT_EQ(log[log.size() - 2].first.substr(0, 23), "MScript error near \"%b(");
  // The count starts again with the next outermost call.
  GetEventHandler()->Clear();
  DefinedFuncs().Define("one", std::make_shared<T_String>("%t_text('1')"));
  EXPECT_EQ(ExpandTemplateText(&pool, "%one()", nullptr), "1");
  EXPECT_EQ(LogEntries(), Entries{});
}

// The argument holds the parameter itself: the text doubles at every level.
TEST_F(ExprLimits, ABodyThatGrowsWithEveryCallEndsAtTheTextLimit) {
  DefinedFuncs().Define("g", std::make_shared<T_String>("%g(${prm1}${prm1})"));
  EXPECT_EQ(ExpandTemplateText(&pool, "%g(ab)", nullptr), "");
  const Entries log = LogEntries();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], (std::pair<std::string, int>{"  Function \"g\" grows beyond 65536 characters.", 3}));
}

TEST_F(ExprLimits, AConditionInsideATemplatePassesTheNestingErrorOn) {
  DefinedFuncs().Define("loop", std::make_shared<T_Expression>("loop()"));
  EXPECT_FALSE(EvalBooleanExpression(&pool, "loop()", nullptr));
  EXPECT_EQ(LogEntries(), (Entries{{"Function \"loop\" is nested too deeply.", 3}}));
}

// Each call adds a long chain to the evaluation: the depth of all of them together is bounded.
TEST_F(ExprLimits, EvaluationDepthOverAllExpressionsIsBounded) {
  DefinedFuncs().Define("deep", std::make_shared<T_Expression>(Chain(kMaxExpressionOperators - 1) + "+deep()"));
  T_QXSymbolResolver resolver(pool);
  try {
    T_Expression("deep()").EvaluateText(resolver);
    ADD_FAILURE() << "no error";
  } catch (const T_NestingException& e) {
    EXPECT_STREQ(e.what(), "Expressions are nested deeper than 1024 levels.");
  }
  // Nothing is left counted after the error.
  EXPECT_EQ(T_Expression(Chain(kMaxExpressionOperators)).EvaluateText(resolver), "513");
}

}  // namespace
}  // namespace qx
