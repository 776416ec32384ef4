/*
 * Runs template texts through T_MScriptResolver and checks the resulting text, the errors thrown,
 * and the effects on variables, function definitions and page script. Whole texts go through Run,
 * which builds a new resolver for each; the line tests keep one resolver, so open blocks and open
 * calls carry over from one ProcessLine to the next. The fixture installs services and functions
 * before each test and takes them down after it, while its variable pool is shared by the texts
 * run inside one test. The last test drives T_IgnoreStack alone, without the fixture.
 */
#include "compiler/expr/template.h"

#include <gtest/gtest.h>

#include "compiler/tests/exprtesting.h"
#include "model/varpool.h"

namespace qx {
namespace {

class TemplateTest : public testing::Test {
protected:
  void SetUp() override {
    test::RegisterTestFunctions();
    InstallExpressionServices();
    DefinedFuncs().ClearPageFunctions();
    // Defined after the clearing so that it cannot remove them. They return the signals that the
    // removal rows of kCases trigger.
    DefinedFuncs().Define("rmline", std::make_shared<T_Expression>("\\rl"));
    DefinedFuncs().Define("rmword", std::make_shared<T_Expression>("\\rd"));
    // The apostrophe in word shows when quotes get doubled. s:C is what %vof(ns:C) reads, whereas
    // %vof(s:X) comes out empty although X is set.
    pool.SetVariable("X", "1", '0');
    pool.SetVariable("word", "it's", '0');
    pool.SetVariable("s:C", "3", '0');
  }
  void TearDown() override {
    DefinedFuncs().ClearPageFunctions();
    // PageScriptBlocks installs a hook that refers to a local vector, so no hook may outlive its
    // test.
    SetExprCompileHooks({});
    SetCompilerServices(nullptr);
  }

  // A text that throws leaves no open block behind for the next one, but a variable it sets stays
  // in the pool.
  std::string Run(const std::string& text) { return T_MScriptResolver(pool, text).Run(); }

  TVarPool pool;
};

struct TemplateCase {
  const char* text;
  const char* output;
};

// Each open block strips two blanks of indentation: four blanks before "deeper" in one block leave
// two, and four before "two" in two blocks leave none. A line holding just a call with an empty
// result vanishes with its line break, while a line empty in the source stays.
const TemplateCase kCases[] = {
    // calls
    {"a %vof(X) b", "a 1 b"},
    {"[%vof(s:X)]", "[]"},
    {"%vof(ns:C)", "3"},
    {"%vof(n:X + 1)", "2"},
    {"%vof( X )", "1"},
    {"%t_text(%vof(X))", "1"},
    {"'%vof(word)'", "'it''s'"},
    {"%t_text('%vof(word)')", "it's"},
    {"x %(y) z", "x $html(y) z"},
    {"50% off, %1x(2) and %_a", "50% off, %1x(2) and %_a"},
    // calls for their effect
    {"l1\n%t_set(Y,'1')\nl3", "l1\nl3"},
    {"l1 %t_set(Y,'2') end\nl2", "l1  end\nl2"},
    {"a\n\nb", "a\n\nb"},
    {"a\n", "a\n"},
    {"a\r\nb\rc", "a\nb\nc"},
    // blocks
    {"%doif(X = '1')\n  in\n%doend()\nout", "in\nout"},
    {"%doif(X = '2')\n  in\n%doend()\nout", "out"},
    {"%doif(%vof(X) = 1)\nyes\n%doend()", "yes"},
    {"%doif(X = '2')\none\n%doelseif(X = '1')\ntwo\n%doelse()\nother\n%doend()", "two"},
    {"%doif(X = '1')\none\n%doelseif(X = '1')\ntwo\n%doelse()\nother\n%doend()", "one"},
    {"%doif(X = '3')\none\n%doelseif(X = '2')\ntwo\n%doelse()\nother\n%doend()", "other"},
    {"%doif(false)\n%doif(true)\nA\n%doelse()\nB\n%doend()\n%doend()\nC", "C"},
    {"%doif(true)\n  in\n    deeper\n  %doif(true)\n    two\n  %doend()\n%doend()", "in\n  deeper\ntwo"},
    {"%doif(false)\n%exit()\n%doend()\nafter", "after"},
    // one-line texts evaluate no control call
    {"%doif(true)", "%doif(true)"},
    {"a %doif(false) b", "a %doif(false) b"},
    // calls over several lines, comments, exit
    {"%t_text('x\ny')\nz", "xy\nz"},
    {"a %t_text('x',\n'y') b\nc", "a x b\nc"},
    {"a %// note\nb", "a \nb"},
    {"a\n%exit()\nb", "a\n"},
    {"x %exit() y\nb", "x  y"},
    // removal signals
    {"a\nkeep %rmline() this\nb", "a\nb"},
    {"one two%rmword()x three\nz", "one three\nz"},
    {"w%rmword() rest\nz", " rest\nz"},
    {"a %rmword()\nz", "a\nz"},
    // definition blocks
    {"<cti:define name=\"hello\">\nHello ${prm1}\n</cti:define>\n%hello('you')", "$html(Hello 'you')"},
    {"<cti:define name=\"two\" >\nfirst\nsecond\n</cti:define>\n[%two()]", "[$html(firstsecond)]"},
    {"<cti:define name=\"x\">\n<xsl:value-of select=\"a\"/>\n</cti:define>\n%x()",
     "$xsl(<xsl:value-of select=\"a\"/>)"},
};

TEST_F(TemplateTest, WholeTexts) {
  for (const TemplateCase& c : kCases) {
    try {
      EXPECT_EQ(Run(c.text), c.output) << c.text;
    } catch (const T_MScriptException& e) {
      // Recorded per text, so one unexpected error does not stop the rest of the table.
      ADD_FAILURE() << c.text << ": " << e.what() << " / " << e.Detail();
    }
  }
  // Depends on the row order: one row sets Y to 1 and a later one to 2.
  EXPECT_EQ(pool.GetVariable("Y"), "2");
}

TEST_F(TemplateTest, ErrorsNameTheLine) {
  // The message quotes the line in its state at the failure. A call left open is joined with the
  // following line without the break, giving "%t_text('x'b". In the last row the right-hand call
  // already reads 2 while the left one fails, so calls resolve from right to left.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"%doif(true)\n%doelse()\n%doelse()\n%doend()", "MScript error near \"%doelse()\"",
       "Function sequence is wrong. \"doelse()\" not expected"},
      {"a\n%doend()", "MScript error near \"%doend()\"", "Function sequence is wrong. \"doend()\" not expected"},
      {"%doif(true)\n%doelse()\n%doelseif(true)", "MScript error near \"%doelseif(true)\"",
       "Function sequence is wrong. \"doelseif()\" not expected"},
      {"a\n%t_text('x'\nb", "MScript error near \"%t_text('x'b\"",
       "Missing closing parenthesis for function \"t_text\""},
      {"%t_text('x'", "MScript error near \"%t_text('x'\"", "Missing closing parenthesis for function \"t_text\""},
      {"a\nb %t_text(1) %nope(2)", "MScript error near \"b %t_text(1) %nope(2)\"",
       "Invalid function \"nope\" encountered."},
      {"a\n%t_text(1) %t_text(1 +)", "MScript error near \"%t_text(1) %t_text(1 +)\"", "Premature end of expression"},
      {"a\n%t_text(1 +) %t_text(2)", "MScript error near \"%t_text(1 +) 2\"", "Premature end of expression"},
  };
  for (const auto& [text, message, detail] : cases) {
    try {
      Run(text);
      ADD_FAILURE() << text;
    } catch (const T_MScriptException& e) {
      EXPECT_STREQ(e.what(), message) << text;
      EXPECT_EQ(e.Detail(), detail) << text;
    }
  }
}

TEST_F(TemplateTest, IgnoredLinesEvaluateNothing) {
  test::CountCalls() = 0;
  // The inner %doif stands on an ignored line after another call, yet it must still open a level;
  // otherwise the second %doend() would be out of sequence.
  EXPECT_EQ(Run("%doif(false)\n%t_count()\n%t_count() %doif(true)\n%doend()\n%doend()\nz"), "z");
  EXPECT_EQ(test::CountCalls(), 0);
  // Counter-check: the same call in an active block does count, so the zero above means something.
  EXPECT_EQ(Run("%doif(true)\n%t_count()\n%doend()"), "counted");
  EXPECT_EQ(test::CountCalls(), 1);
}

TEST_F(TemplateTest, PageScriptBlocks) {
  std::vector<std::string> script;
  SetExprCompileHooks({{}, {}, [&](const std::string& line) { script.push_back(line); }});
  // Script lines reach the hook with their calls resolved and two blanks removed, and leave no
  // trace in the output. The %t_set line yields no script line.
  EXPECT_EQ(Run("a\n%glojs-begin()\n  var x = %vof(X);\n    y();\n%t_set(Z,'1')\n%glojs-end()\nb"), "a\nb");
  EXPECT_EQ(script, (std::vector<std::string>{"var x = 1;", "  y();"}));
}

TEST_F(TemplateTest, DefinitionsGoToTheProjectInProjectMode) {
  SetProjectDefinitionMode(true);
  Run("<cti:define name=\"shared\">\nS\n</cti:define>\n");
  SetProjectDefinitionMode(false);
  // With the page functions gone, just a project definition can answer the call below.
  DefinedFuncs().ClearPageFunctions();
  EXPECT_EQ(Run("%shared()"), "$html(S)");
  // TearDown clears page functions only, so this test removes its project function itself.
  DefinedFuncs().ClearProjectFunctions();
}

TEST_F(TemplateTest, LineMode) {
  T_MScriptResolver processor(pool, "");
  bool suppressed = false;
  // The flag separates two kinds of empty result: a line to drop sets it, as %t_set does below,
  // while a genuinely empty line clears it.
  const auto line = [&](const std::string& text) { return processor.ProcessLine(text, suppressed); };

  EXPECT_EQ(line("%doif(X = '2')"), "");
  EXPECT_TRUE(suppressed);
  EXPECT_TRUE(processor.GetIgnoreStack().Ignoring());
  EXPECT_EQ(line("hidden"), "");
  EXPECT_TRUE(suppressed);
  EXPECT_EQ(line("%doelse()"), "");
  EXPECT_EQ(line("  shown %vof(X)"), "shown 1");
  EXPECT_FALSE(suppressed);
  EXPECT_EQ(line("%doend()"), "");
  EXPECT_FALSE(processor.GetIgnoreStack().Ignoring());

  // A call left open waits for the rest.
  EXPECT_EQ(line("a %t_text('b"), "");
  EXPECT_TRUE(suppressed);
  // The held text and this line are resolved as one, so the argument becomes 'bc'.
  EXPECT_EQ(line("c') d"), "a bc d");
  EXPECT_FALSE(suppressed);

  EXPECT_EQ(line("%t_set(Y,'1')"), "");
  EXPECT_TRUE(suppressed);
  EXPECT_EQ(line(""), "");
  EXPECT_FALSE(suppressed);
  EXPECT_EQ(line("x\x07y"), "xy");
  EXPECT_EQ(line("%glojs-begin()"), "");
  EXPECT_EQ(line("kept"), "kept");  // no page script line by line

  EXPECT_EQ(line("%exit()"), "");
  EXPECT_FALSE(suppressed);
  // After %exit() the text is gone but the line is not reported as suppressed, unlike a line
  // hidden by a block.
  EXPECT_EQ(line("after"), "");
  EXPECT_FALSE(suppressed);
}

TEST_F(TemplateTest, LineModeErrors) {
  T_MScriptResolver processor(pool, "");
  bool suppressed = false;
  try {
    processor.ProcessLine("%doend()", suppressed);
    ADD_FAILURE();
  } catch (const T_MScriptException& e) {
    EXPECT_STREQ(e.what(), "MScript error near \"%doend()\"");
  }
  // The failed line must not leave the resolver ignoring or waiting for more input.
  EXPECT_EQ(processor.ProcessLine("next", suppressed), "next");
}

TEST(IgnoreStack, KeepsItsBaseEntryAndItsCapacity) {
  T_IgnoreStack stack;
  EXPECT_FALSE(stack.Ignoring());
  EXPECT_EQ(stack.Kind(), T_IgnoreStack::ikNone);
  EXPECT_EQ(stack.IndentWidth(), 0);
  // Popping the base entry has no effect, so a surplus Pop cannot empty the stack.
  stack.Pop();
  EXPECT_EQ(stack.IndentWidth(), 0);
  stack.Push(true, false, T_IgnoreStack::ikIf);
  EXPECT_TRUE(stack.Ignoring());
  EXPECT_EQ(stack.IndentWidth(), 2);
  // Starts at 2 because the base entry and the push above already fill two places. The stack is
  // then exactly full, with kCapacity - 1 levels of two blanks each, and one more push throws.
  for (int i = 2; i < T_IgnoreStack::kCapacity; ++i) stack.Push(false, true, T_IgnoreStack::ikElse);
  EXPECT_EQ(stack.IndentWidth(), 2 * (T_IgnoreStack::kCapacity - 1));
  EXPECT_THROW(stack.Push(false, false, T_IgnoreStack::ikIf), T_MScriptException);
}

}  // namespace
}  // namespace qx
