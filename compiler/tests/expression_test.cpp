/*
 * Feeds expression texts to T_Expression with variables held in a map, then checks the text or
 * typed value that comes back, the exception raised, or the form printed back. Two tables carry
 * the language rules: one pairs texts with results, the other pairs them with an exception type
 * and its exact message. Further tests look at when parsing and evaluation happen, how names and
 * calls are split, and what ToString answers. The built-in functions, their call counter and the
 * message recorder live outside the fixture, so tests that count or record reset them first.
 */
#include "compiler/expr/expression.h"

#include <gtest/gtest.h>

#include "compiler/tests/exprtesting.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

using test::TMapResolver;

// GoogleTest builds a new fixture for each test, so changes to the resolver's maps end with the
// test that made them. The function registries are not members and need the calls in SetUp.
class ExpressionTest : public testing::Test {
protected:
  void SetUp() override {
    test::RegisterTestFunctions();
    DefinedFuncs().ClearPageFunctions();
    // Keys are full names including the prefix: "x" and "n:x" are separate entries. A name that is
    // absent, such as s:missing, reads as empty text, which the rows on defaults rely on.
    resolver.values = {{"x", "5"},    {"n:x", "5"},     {"ten", "10"},    {"five", "5"},
                       {"empty", ""}, {"c", "true"},    {"f", "false"},   {"a", "true"},
                       {"b", "true"}, {"a-1", "minus"}, {"s:user", "bo"}, {"word", "it's"}};
  }
  TMapResolver resolver;
};

// One row of kResults. Operators of equal rank group from the right: 10 - 3 - 2 is 10 - (3 - 2) =
// 9, and 8 / 4 / 2 is 8 / (4 / 2) = 4. Operand types matter too: ten > 5 compares 10 with 5 as
// numbers, but ten > five compares the texts "10" and "5", where '1' sorts before '5', so it is
// false.
struct ResultCase {
  const char* text;
  const char* result;
};

// Evaluated to text against the fixture's variables.
const ResultCase kResults[] = {
    // precedence and right association
    {"1 + 2", "3"},
    {"2 * 3 + 4", "10"},
    {"1 + 2 * 3", "7"},
    {"10 - 3 - 2", "9"},
    {"(10 - 3) - 2", "5"},
    {"8 / 4 / 2", "4"},
    {"(1 + 2) * 3", "9"},
    {"7 / 2", "3.5"},
    {"2 - 5", "-3"},
    {"-1 + 1", "0"},
    {"1 + 2 + 3", "6"},
    {"0.1 + 0.2", "0.3"},
    {"2.50", "2.5"},
    // + adds numbers, joins texts
    {"x + 1", "51"},
    {"n:x + 1", "6"},
    {"'a' + 'b'", "ab"},
    {"'1' + 2", "12"},
    {"'3' * '4'", "12"},
    {"t_num(3) + t_num(4)", "7"},
    {"n:t_num(3) + 1", "4"},
    // defaults
    {"'' ; 'd'", "d"},
    {"'c' ; 'd'", "c"},
    {"empty ; 'none'", "none"},
    {"s:missing ; 'none'", "none"},
    {"x + 1 ; 'y'", "51"},
    // comparisons
    {"ten > 5", "true"},
    {"ten > five", "false"},
    {"x = '5'", "true"},
    {"x == 5", "true"},
    {"x <> 5", "false"},
    {"x != '5'", "false"},
    {"x < 6", "true"},
    {"x <= 5", "true"},
    {"x >= 6", "false"},
    {"'B' < 'a'", "true"},
    {"true > false", "false"},
    {"true < false", "false"},
    {"true >= false", "true"},
    {"true <= false", "true"},
    {"true = TRUE", "true"},
    {"true != false", "true"},
    {"s:missing = ''", "true"},
    // logic and the conditional
    {"a and b", "true"},
    {"a && f", "false"},
    {"f or a", "true"},
    {"f || f", "false"},
    {"a = 'true' and x > 4", "true"},
    {"c ? 'a' : 'b'", "a"},
    {"f ? 'a' : 'b'", "b"},
    {"c ? 'a' ; 'b'", "a"},
    {"f ? 'a' ; 'b'", "b"},
    {"f ? 'a'", ""},
    {"c ? 'a'", "a"},
    {"x ? 'a' : 'b'", "b"},
    {"c ? x + 1 ; 'y'", "51"},
    {"c ? 'yes' : 'no' + '!'", "yes"},
    // operands
    {"", ""},
    {"a-1", "minus"},
    {"s:user", "bo"},
    {"'it''s'", "it's"},
    {"word", "it's"},
    {"[1, 2, 'three']", "1,2,'three'"},
    {"((1))", "1"},
    {"t_text (1) + 'x'", "1x"},
    {"a : b", "a:b"},
};

TEST_F(ExpressionTest, Results) {
  for (const ResultCase& c : kResults) {
    T_Expression expression(c.text);
    // Catching inside the loop turns an unexpected exception into a failure of this row, and the
    // rows after it still run.
    try {
      EXPECT_EQ(expression.EvaluateText(resolver), c.result) << c.text;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.text << ": " << e.what();
    }
  }
}

// Says which handler in the Errors test must receive the exception, so a right message on a wrong
// exception type still fails.
enum class Kind { Entity, Parsing, Script, Convert, Math };

struct ErrorCase {
  const char* text;
  Kind kind;
  const char* message;
};

// Operators need spaces around them when a hyphen could belong to a name: "3-1" is read as one
// operand and refused as an entity. A lone "-" as operand gets as far as number conversion and
// fails there. Division tells 1 / 0 from 0 / 0 by message.
const ErrorCase kErrors[] = {
    {"a AND b", Kind::Entity, "Invalid operator: AND"},
    {"a b c", Kind::Entity, "Invalid operator: b"},
    {"a =>b", Kind::Entity, "Invalid operator: =>"},
    {"a \"b\"", Kind::Entity, "Invalid operator: \""},
    {"1 +", Kind::Parsing, "Premature end of expression"},
    {"a = ", Kind::Parsing, "Premature end of expression"},
    {"a and", Kind::Parsing, "Premature end of expression"},
    {"1abc", Kind::Entity, "Invalid expression entity \"1abc\""},
    {"3-1", Kind::Entity, "Invalid expression entity \"3-1\""},
    {"'it's'", Kind::Entity, "Invalid string constant \"it's\""},
    {"x + 'a", Kind::Entity, "Invalid expression entity \"'a\""},
    {"undefined(1)", Kind::Script, "Invalid function \"undefined\" encountered."},
    {"t_set(1x, 2)", Kind::Script, "Parameter \"1x\" is not a valid symbol in function \"t_set()\""},
    {"t_set(x)", Kind::Script, "Parameters of function \"t_set()\" are less than expected."},
    {"x * 'q'", Kind::Convert, "'q' is not a valid floating point value"},
    {"empty > 5", Kind::Convert, "'' is not a valid floating point value"},
    {"true * 1", Kind::Convert, "'true' is not a valid floating point value"},
    {"- + 1", Kind::Convert, "'-' is not a valid floating point value"},
    {"1 / 0", Kind::Math, "Floating point division by zero"},
    {"0 / 0", Kind::Math, "Invalid floating point operation"},
    {"((((((((((((((((((((((1))))))))))))))))))))))", Kind::Parsing,
     "Brackets nested too deeply in \"((((((((((((((((((((((1))))))))))))))))))))))\""},
};

TEST_F(ExpressionTest, Errors) {
  for (const ErrorCase& c : kErrors) {
    T_Expression expression(c.text);
    // Handlers are tried from top to bottom, so a base class must not be placed above a class
    // derived from it. An exception of a type not listed here leaves the loop and fails the test
    // without running the remaining rows.
    try {
      expression.EvaluateText(resolver);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const T_InvalidEntityException& e) {
      EXPECT_EQ(c.kind, Kind::Entity) << c.text;
      // Both sides are C strings; EXPECT_STREQ compares their characters, where EXPECT_EQ would
      // compare the pointers.
      EXPECT_STREQ(e.what(), c.message) << c.text;
    } catch (const T_ParsingException& e) {
      EXPECT_EQ(c.kind, Kind::Parsing) << c.text;
      EXPECT_STREQ(e.what(), c.message) << c.text;
    } catch (const T_MScriptException& e) {
      EXPECT_EQ(c.kind, Kind::Script) << c.text;
      EXPECT_STREQ(e.what(), c.message) << c.text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(c.kind, Kind::Convert) << c.text;
      EXPECT_STREQ(e.what(), c.message) << c.text;
    } catch (const EMathError& e) {
      EXPECT_EQ(c.kind, Kind::Math) << c.text;
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

// These operands give no value: evaluating one throws, and the exception's name tells the catcher
// what to remove. Inside a conditional the throw happens only when the branch is taken.
TEST_F(ExpressionTest, RemoveSignals) {
  const std::pair<const char*, const char*> cases[] = {
      {"\\rl", "LINE"}, {"\\rd", "DEFINITION"}, {"c ? \\rd", "DEFINITION"}};
  for (const auto& [text, name] : cases) {
    T_Expression expression(text);
    try {
      expression.Evaluate(resolver);
      ADD_FAILURE() << text;
    } catch (const T_RemoveInstructionException& e) {
      EXPECT_EQ(e.Name(), name);
    }
  }
  // The condition is false and there is no other branch, so the result is empty text and nothing
  // is thrown.
  T_Expression notTaken("f ? \\rd");
  EXPECT_EQ(notTaken.EvaluateText(resolver), "");
}

// Building an expression from bad text must not throw; the error appears at the first evaluation.
// Until then ToString gives back the source text, spaces included, not the compact form.
TEST_F(ExpressionTest, ParsingWaitsForTheFirstEvaluation) {
  T_Expression broken("a AND b");
  EXPECT_FALSE(broken.Parsed());
  EXPECT_EQ(broken.ToString(), "a AND b");
  EXPECT_THROW(broken.Evaluate(resolver), T_InvalidEntityException);
}

TEST_F(ExpressionTest, OnlyTheNeededSidesAreEvaluated) {
  const std::pair<const char*, int> cases[] = {
      {"a || t_count()", 0},      {"f || t_count()", 1},  {"f && t_count()", 1}, {"c ? 'x' : t_count()", 0},
      {"f ? t_count() : 'y'", 0}, {"'v' ; t_count()", 0}, {"'' ; t_count()", 1}, {"c ? t_count() : 'y'", 1},
  };
  for (const auto& [text, calls] : cases) {
    // The counter is a static shared by the whole program, so without this reset a row would also
    // count the calls of earlier rows.
    test::CountCalls() = 0;
    T_Expression(text).Evaluate(resolver);
    EXPECT_EQ(test::CountCalls(), calls) << text;
  }
}

TEST_F(ExpressionTest, EvaluatesOftenParsesOnce) {
  T_Expression expression("x + 1");
  EXPECT_EQ(expression.EvaluateText(resolver), "51");
  // The parsed form may be kept, but not the values read through it: the second evaluation has to
  // fetch x again, and "7" joined with 1 gives "71".
  resolver.values["x"] = "7";
  EXPECT_EQ(expression.EvaluateText(resolver), "71");
  EXPECT_TRUE(expression.Parsed());
}

TEST_F(ExpressionTest, TypedResults) {
  // The variable is the text "10", which does not count as true, although a number above 0 does.
  EXPECT_TRUE(T_Expression("ten").EvaluateBoolean(resolver) == false);
  EXPECT_TRUE(T_Expression("t_num(2)").EvaluateBoolean(resolver));  // a number above 0
  EXPECT_TRUE(T_Expression("'yes'").EvaluateBoolean(resolver));
  EXPECT_EQ(T_Expression("ten").EvaluateNumber(resolver), 10);
  // Two texts are joined before the conversion, so '3' + '4' becomes "34" and then 34, not 7.
  EXPECT_EQ(T_Expression("'3' + '4'").EvaluateNumber(resolver), 34);
  EXPECT_THROW(T_Expression("s:user").EvaluateNumber(resolver), EConvertError);
  // Here the resolver is given at construction and EvaluateOwnBoolean takes none, so it must still
  // be alive at that call.
  T_Expression own("c", &resolver);
  EXPECT_TRUE(own.EvaluateOwnBoolean());
}

// A '^' in a symbol name is turned into '_' before the lookup, so the map must hold the underscore
// form. With the prefix "bs:", the first letter is the type flag and the second the scope.
TEST_F(ExpressionTest, SymbolsReadTheNameAsWritten) {
  resolver.values["ns:a_b"] = "v";
  EXPECT_EQ(T_Expression("ns:a^b").EvaluateText(resolver), "v");
  EXPECT_EQ(resolver.reads.back(), "ns:a_b");
  T_Symbol symbol("bs:x^y");
  EXPECT_EQ(symbol.Name(), "bs:x_y");
  EXPECT_EQ(symbol.BareName(), "x_y");
  EXPECT_EQ(symbol.TypeFlag(), 'b');
  EXPECT_EQ(symbol.ScopeLetter(), 's');

  // The resolver's kind picks the value class.
  resolver.values["k"] = "yes";
  resolver.kinds["k"] = 2;
  EXPECT_TRUE(T_Expression("k = true").EvaluateBoolean(resolver));
  resolver.values["m"] = "5";
  // With kind 1 the text "5" is taken as a number, so m + m adds to 10; without a kind it would
  // join to "55".
  resolver.kinds["m"] = 1;
  EXPECT_EQ(T_Expression("m + m").EvaluateText(resolver), "10");
}

// Arguments are split at commas outside quotes and brackets, so 'x,y', g(1, 2) and [3, 4] stay
// whole and five arguments result.
TEST_F(ExpressionTest, CallsAndLists) {
  T_Function call("n:f (a, , 'x,y', g(1, 2), [3, 4])");
  EXPECT_EQ(call.Name(), "f");
  EXPECT_EQ(call.TypeFlag(), 'n');
  ASSERT_EQ(call.Arguments().size(), 5u);
  // An argument left blank keeps its position as a null pointer, so code walking the list has to
  // check before using an entry. Empty brackets, by contrast, give an empty list.
  EXPECT_EQ(call.Arguments()[1], nullptr);
  EXPECT_EQ(call.Arguments()[2]->ToString(), "'x,y'");
  EXPECT_EQ(call.Arguments()[3]->ToString(), "g(1, 2)");
  EXPECT_EQ(call.ToString(), "n:f(a, , 'x,y', g(1, 2), [3, 4])");
  // For a function with two prefix letters the type flag is the second one, unlike the symbol
  // "bs:x^y", where it is the first.
  EXPECT_EQ(T_Function("bn:h()").TypeFlag(), 'n');
  EXPECT_TRUE(T_Function("h()").Arguments().empty());

  // The list text is passed without its square brackets. Blanks around items are dropped, while
  // those inside (1, 2) are kept.
  T_Array list("a, 'b,c' , (1, 2)");
  ASSERT_EQ(list.Items().size(), 3u);
  EXPECT_EQ(list.ToString(), "a,'b,c',(1, 2)");
}

TEST_F(ExpressionTest, PrintedBack) {
  const std::pair<const char*, const char*> cases[] = {
      {"a and  b", "a&&b"},
      {"c ? 'a' : 'b'", "c?'a':'b'"},
      {"x - 1", "x-1"},
      {"'it''s' + s:user", "'it''s'+s:user"},
      {"n:t_num(1) + 2.50", "n:t_num(1)+2.5"},
      {"(x + 1) * 2", "x + 1*2"},  // the bracket is parsed when it is evaluated
  };
  for (const auto& [text, printed] : cases) {
    T_Expression expression(text);
    // Parsing explicitly is needed here, because an unparsed expression would print its source
    // text and the comparison would fail.
    expression.Parse();
    EXPECT_EQ(expression.ToString(), printed) << text;
  }
}

// ToString reports a bad operand through the recorder and returns empty text instead of throwing.
// The recorder may hold calls from earlier tests, so it is cleared before the count is checked.
TEST_F(ExpressionTest, AnOperandThatCannotBePrintedSaysSo) {
  auto& recorder = test::Recorder();
  recorder.Calls.clear();
  T_Node node("'it's'");
  EXPECT_EQ(node.ToString(), "");
  ASSERT_EQ(recorder.Calls.size(), 1u);
  EXPECT_EQ(recorder.Calls[0].message, "error in T_Node.ToString. fstr: 'it's'");
}

}  // namespace
}  // namespace qx
