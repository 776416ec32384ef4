// The built-ins on values, text, numbers and dates, call by call, with number
// and date formats under fixed locales.
#include <gtest/gtest.h>

#include <ostream>

#include "compiler/expr/builtins.h"
#include "compiler/expr/evaluator.h"
#include "compiler/expr/formatting.h"
#include "model/varpool.h"

namespace qx {
namespace {

// Kind: 's' text, 'n' number, 'b' truth value, 'e' script error, 'x' other error.
struct CallCase {
  // Goes to T_Expression unchanged, so two layers of quoting apply: C++ resolves its own escapes
  // first, then a doubled '' inside a quoted script text stands for one quote, as
  // escape('<a&\"b''>') shows with b' in its result.
  const char* call;
  char kind;
  // Holds the value's text for kinds s, n and b, the message for e and what() for x. The test
  // builds a std::string from it, so it must not be null, and the comparison stops at the first
  // zero byte.
  const char* result;
};

// GoogleTest finds this through the namespace of CallCase, so the two must stay together. It makes
// a failing case show its call instead of the raw bytes of the struct.
void PrintTo(const CallCase& c, std::ostream* os) {
  *os << c.call;
}

// Serves the three instantiations below. GoogleTest builds a new fixture for each case, so a
// variable set by one call cannot leak into the next through the pool.
class ValueBuiltins : public testing::TestWithParam<CallCase> {
protected:
  // The locale is set through a free function and so outlives the fixture. Expected texts such as
  // 1,234,567.89 and 2/29/08 1:05:09 PM depend on it, whatever the machine's own settings are.
  void SetUp() override {
    SetBuiltinFormatLocale(1033);
    pool.SetVariable("x", "abc", '0');
    // Lets the cases tell a variable that is empty from one that is not there: exists('empty') is
    // true, and isnull('nosuch') is true as well.
    pool.SetVariable("empty", "", '0');
  }
  // Goes back to the user's locale so that tests run later in the same process don't inherit 1033.
  void TearDown() override { SetBuiltinFormatLocale(GetUserLCID()); }

  // The kind and text of what the call answers.
  std::pair<char, std::string> Run(const std::string& call) {
    // Names in the call are looked up in the fixture's pool, which is how vof(x) comes to answer
    // abc.
    T_QXSymbolResolver resolver(pool);
    try {
      const std::shared_ptr<T_Object> value = T_Expression(call).Evaluate(resolver);
      // Anything that is neither number nor truth value counts as text, a null result included,
      // because dynamic_cast of null gives null. bool('abc') lands here: it answers kind s with
      // empty text, not false.
      const char kind = dynamic_cast<const T_Number*>(value.get())    ? 'n'
                        : dynamic_cast<const T_Boolean*>(value.get()) ? 'b'
                                                                      : 's';
      return {kind, ObjectAsText(value.get())};
    } catch (const T_MScriptException& e) {
      // Handlers are tried in order, so the script error stands ahead of the wider Exception.
      // Argument errors such as a missing parameter arrive here, while a bad number format or
      // "Invalid Date" falls to the next handler. An exception of neither type leaves Run and
      // fails the test.
      return {'e', e.Message()};
    } catch (const Exception& e) {
      return {'x', e.what()};
    }
  }

  TVarPool pool;
};

TEST_P(ValueBuiltins, AnswerTheirValue) {
  const CallCase& c = GetParam();
  // Comparing the pair checks type and text at once: voq(12) must answer the number 12, and a text
  // "12" would fail.
  EXPECT_EQ(Run(c.call), std::make_pair(c.kind, std::string(c.result)));
}

// 39507 is 29 February 2008; .5452431366 is 13:05:09.007.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueBuiltins,
    testing::Values(
        CallCase{"vof(x)", 's', "abc"}, CallCase{"vof(5)", 'n', "5"}, CallCase{"voq('hello')", 's', "'hello'"},
        CallCase{"voq(12)", 'n', "12"}, CallCase{"voq('true')", 's', "true"},
        CallCase{"voq(' this.form ')", 's', " this.form "}, CallCase{"voq('f()')", 's', "f()"},
        CallCase{"voq('{a:1}')", 's', "{a:1}"}, CallCase{"voq('a\"b')", 's', "a\"b"}, CallCase{"voq('')", 's', "''"},
        CallCase{"voq('True')", 's', "'True'"}, CallCase{"vov('x')", 's', "abc"}, CallCase{"not(true)", 'b', "false"},
        CallCase{"not('0')", 'b', "true"}, CallCase{"bool('yes')", 'b', "true"}, CallCase{"bool('2')", 'b', "true"},
        CallCase{"bool('0')", 'b', "false"}, CallCase{"bool('FALSE')", 'b', "false"},
        CallCase{"bool('abc', 'no')", 's', "no"}, CallCase{"bool('abc')", 's', ""}, CallCase{"num('abc', 0)", 'n', "0"},
        CallCase{"num('abc')", 'e', "Invalid number \"abc\" detected in function \"num()\"."},
        CallCase{"num('')", 'n', "0"}, CallCase{"num('True')", 'n', "1"}, CallCase{"num('2.5')", 'n', "2.5"},
        CallCase{"isnum('1.5')", 'b', "true"}, CallCase{"isnum(' 1')", 'b', "false"},
        CallCase{"isnull('x')", 'b', "false"}, CallCase{"isnull('nosuch')", 'b', "true"},
        CallCase{"exists('x')", 'b', "true"}, CallCase{"exists('empty')", 'b', "true"},
        CallCase{"isnull('1x')", 'e', "Parameter \"1x\" is not a valid symbol in function \"isnull()\""},
        CallCase{"exists('1x')", 'e', "Parameter \"1x\" is not a valid symbol in function \"exists()\""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Positions count from 1, and 0 means not found. A start position limits the search but not the
// counting: pos('a', 'abca', 2) skips the first a and answers 4. A start of 0 works like 1, and
// 2.9 is cut to 2. chr wraps at 256, so 321 gives 65, the letter A. sstra and sstrb cut at the
// first separator, sstral and sstrbl at the last. Surplus arguments are ignored, as nl(1) shows.
INSTANTIATE_TEST_SUITE_P(
    Text, ValueBuiltins,
    testing::Values(CallCase{"len('abcd')", 'n', "4"}, CallCase{"pos('b', 'abcb')", 'n', "2"},
                    CallCase{"lpos('b', 'abcb')", 'n', "4"}, CallCase{"pos('x', 'abc', 2)", 'n', "0"},
                    CallCase{"pos('c', 'abcc', 4)", 'n', "4"}, CallCase{"pos('a', 'abca', 2)", 'n', "4"},
                    CallCase{"lpos('b', 'abc', 3)", 'n', "0"}, CallCase{"pos('', 'abc')", 'n', "0"},
                    CallCase{"sstr('abcdef', 2, 3)", 's', "bcd"}, CallCase{"sstr('abc', 5)", 's', ""},
                    CallCase{"sstr('abc', 0, 2)", 's', "ab"}, CallCase{"sstr('abc', 2.9)", 's', "bc"},
                    CallCase{"rsstr('abcdef', 3, 2)", 's', "cd"}, CallCase{"rsstr('abcdef', 1)", 's', "abcdef"},
                    CallCase{"rsstr('abc', 4)", 's', ""}, CallCase{"rsstr('abc', 1, 9)", 's', "abc"},
                    CallCase{"sstra('a.b.c', '.')", 's', "b.c"}, CallCase{"sstral('a.b.c', '.')", 's', "c"},
                    CallCase{"sstrb('a.b.c', '.')", 's', "a"}, CallCase{"sstrbl('a.b.c', '.')", 's', "a.b"},
                    CallCase{"sstra('abc', '.', 'none')", 's', "none"}, CallCase{"sstra('abc', '')", 's', ""},
                    CallCase{"sstral('abc.', '.', 'none')", 's', "none"}, CallCase{"trim('  a b ')", 's', "a b"},
                    CallCase{"triml(' a ')", 's', "a "}, CallCase{"trimr(' a ')", 's', " a"},
                    CallCase{"ucase('ab-\xC3\xA9')", 's', "AB-\xC3\xA9"}, CallCase{"lcase('AB')", 's', "ab"},
                    CallCase{"chr(65)", 's', "A"}, CallCase{"chr(321)", 's', "A"}, CallCase{"chrcode('A')", 'n', "65"},
                    CallCase{"chrcode('')", 'e',
                             "A single character expected as parameter for function charcode(). Found \"\"."},
                    CallCase{"chrcode('ab')", 'e',
                             "A single character expected as parameter for function charcode(). Found \"ab\"."},
                    CallCase{"nl()", 's', "\n"}, CallCase{"br()", 's', "\x03\x04"},
                    CallCase{"repl('a-b-c', '-', '+')", 's', "a+b+c"}, CallCase{"repl('aA', 'a', 'x')", 's', "xA"},
                    CallCase{"escape('<a&\"b''>')", 's', "&lt;a&amp;\"b'&gt;"},
                    CallCase{"escape('<a&\"b''>', 'ALL')", 's', "&lt;a&amp;&quot;b&apos;&gt;"},
                    CallCase{"escape('<a&\"b''>', 'attr')", 's', "&lt;a&amp;&quot;b'>"},
                    CallCase{"escape('<a>', 'none')", 's', "<a>"}, CallCase{"cdata('a<b')", 's', "<![CDATA[a<b]]>"},
                    CallCase{"cdata('ab')", 's', "ab"},
                    CallCase{"sstr('a')", 'e', "Parameters of function \"sstr()\" are less than expected."},
                    CallCase{"repl('a', 'b')", 'e', "Parameters of function \"repl()\" are less than expected."},
                    CallCase{"nl(1)", 's', "\n"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Rounding takes ties to the even digit: 2.5 gives 2, 1.5 gives 2 and 1250 gives 1200. Month steps
// clamp to the month's last day: 39478 is 31 January 2008 and becomes 39507, 29 February. Half a
// month adds 15 days, so 1.5 months from 39448 is 39479 + 15 = 39494. Units match by exact
// spelling: 'month' and 'WEEK' leave the date as it was. In date formats mm means minutes after an
// hour and the month elsewhere.
INSTANTIATE_TEST_SUITE_P(
    NumbersAndDates, ValueBuiltins,
    testing::Values(
        CallCase{"round(2.5, 0)", 'n', "2"}, CallCase{"round(1.5, 0)", 'n', "2"},
        CallCase{"round(0.125, 2)", 'n', "0.12"}, CallCase{"round(1250, -2)", 'n', "1200"},
        CallCase{"round(1)", 'e', "Parameters of function \"round()\" are less than expected."},
        CallCase{"fmtnum(3.14159, '%.2f')", 's', "3.14"}, CallCase{"fmtnum(3.14159, '%d')", 's', "3"},
        CallCase{"fmtnum(2.5, '%d')", 's', "2"}, CallCase{"fmtnum(255, 'x=%x')", 's', "x=FF"},
        CallCase{"fmtnum(7, '%.3d')", 's', "007"}, CallCase{"fmtnum(42, '[%-5d]')", 's', "[42   ]"},
        CallCase{"fmtnum(3.5, '[%8.3f]')", 's', "[   3.500]"},
        CallCase{"fmtnum(1234567.891, '%n')", 's', "1,234,567.89"},
        CallCase{"fmtnum(1234.5, '%e')", 's', "1.23450000000000E+003"}, CallCase{"fmtnum(0.5, '%g')", 's', "0.5"},
        CallCase{"fmtnum(5, '100%%')", 's', "100%"},
        CallCase{"fmtnum(3, '%s')", 'x', "Format '%s' invalid or incompatible with argument"},
        CallCase{"fmtnum(3, '%D')", 'x', "Format '%D' invalid or incompatible with argument"},
        CallCase{"fmtnum(3, '%f %f')", 'x', "No argument for format '%f %f'"},
        CallCase{"fmtdate(39507.5452431366, 'yyyy-mm-dd hh:nn:ss.zzz')", 's', "2008-02-29 13:05:09.007"},
        CallCase{"fmtdate(39507.5452431366, 'd/m/yy h:n:s z')", 's', "29/2/08 13:5:9 7"},
        CallCase{"fmtdate(39507.5452431366, 'dddd, mmmm d')", 's', "Friday, February 29"},
        CallCase{"fmtdate(39507.5452431366, 'ddd mmm')", 's', "Fri Feb"},
        CallCase{"fmtdate(39507.5452431366, 'h:mm am/pm')", 's', "1:05 pm"},
        CallCase{"fmtdate(39507.5452431366, 'hh:mm AM/PM')", 's', "01:05 PM"},
        CallCase{"fmtdate(39507.5452431366, 'h a/p')", 's', "1 p"}, CallCase{"fmtdate(39507.1, 'h ampm')", 's', "2 AM"},
        CallCase{"fmtdate(39507.5452431366, '''yyyy'' \"mm\" yyyy')", 's', "yyyy mm 2008"},
        CallCase{"fmtdate(39507.5452431366, 'ddddd')", 's', "2/29/08"},
        CallCase{"fmtdate(39507.5452431366, 'dddddd')", 's', "Friday, February 29, 2008"},
        CallCase{"fmtdate(39507.5452431366, 't|tt')", 's', "1:05 PM|1:05:09 PM"},
        CallCase{"fmtdate(39507.5452431366, 'c')", 's', "2/29/08 1:05:09 PM"},
        CallCase{"incrdate(39478, 'MONTH', 1)", 'n', "39507"}, CallCase{"incrdate(39844, 'MONTH', 1)", 'n', "39872"},
        CallCase{"incrdate(39507, 'YEAR', 1)", 'n', "39872"}, CallCase{"incrdate(39507, 'WEEK', 3)", 'n', "39507"},
        CallCase{"incrdate(39507, 'month', 1)", 'n', "39507"}, CallCase{"incrdate(39507, 'DAY', 2)", 'n', "39509"},
        CallCase{"incrdate(39507.5, 'HOUR', 12)", 'n', "39508"},
        CallCase{"incrdate(39448.25, 'MONTH', -1)", 'n', "39417.25"},
        CallCase{"incrdate(39448, 'MONTH', 13)", 'n', "39845"}, CallCase{"incrdate(39448, 'MONTH', -12)", 'n', "39083"},
        CallCase{"incrdate(39448, 'MONTH', 1.5)", 'n', "39494"}, CallCase{"incrdate(39538, 'MONTH', 1)", 'n', "39568"},
        CallCase{"incrdate(2958465, 'YEAR', 1)", 'x', "Invalid Date"},
        CallCase{"fmtdate(parsedate('2/29/2008'), 'yyyy-mm-dd hh:nn')", 's', "2008-02-29 00:00"},
        CallCase{"fmtdate(parsedate(' 2/29/08 1:05:09 PM '), 'yyyy-mm-dd hh:nn:ss')", 's', "2008-02-29 13:05:09"},
        CallCase{"fmtdate(parsedate('13:30'), 'yyyy-mm-dd hh:nn')", 's', "1899-12-30 13:30"},
        CallCase{"fmtdate(parsedate('12:15 AM'), 'hh:nn')", 's', "00:15"},
        CallCase{"parsedate('2/30/2008')", 'x', "'2/30/2008' is not a valid date and time"},
        CallCase{"parsedate('2/28/2008 x')", 'x', "'2/28/2008 x' is not a valid date and time"},
        CallCase{"fmtdate(1)", 'e', "Parameters of function \"fmtdate()\" are less than expected."}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The clock is read on both sides of the call, so the answer is bracketed without a tolerance. The
// check assumes that the clock is not set back while the test runs.
TEST(ValueBuiltinsNow, IsTheCurrentLocalTime) {
  const double before = CurrentDateTimeValue();
  TVarPool pool;
  T_QXSymbolResolver resolver(pool);
  const double now = T_Expression("now()").EvaluateNumber(resolver);
  EXPECT_GE(now, before);
  // The upper bound is read after now() has been evaluated; taken any earlier it could fall below
  // a correct answer.
  EXPECT_LE(now, CurrentDateTimeValue());
}

// Hands the settings to the formatting functions directly, so the locale of the built-ins is not
// touched and nothing has to be put back.
TEST(LocaleFormats, FollowTheLocale) {
  const TFormatSettings de = TFormatSettings::ForLocale(1031);
  // German swaps the two separators. Without a precision %n keeps two decimals, so .891 becomes
  // ,89.
  EXPECT_EQ(FormatNumberWithScan("%n", 1234567.891, de), "1.234.567,89");
  EXPECT_EQ(FormatNumberWithScan("%.2f", 3.14159, de), "3,14");
  // The three escaped bytes are the euro sign in UTF-8, which follows the amount after a space.
  EXPECT_EQ(FormatNumberWithScan("%m", 1234.5, de), "1.234,50 \xE2\x82\xAC");
  const double date = 39507.5452431366;
  EXPECT_EQ(FormatDateTimeText("dddd, d. mmmm yyyy", date, de), "Freitag, 29. Februar 2008");
  EXPECT_EQ(FormatDateTimeText("ddddd t", date, de), "29.02.08 13:05");
  // Joins the short date with the long time, so the seconds appear here although the t format
  // above leaves them out.
  EXPECT_EQ(FormatDateTimeText("c", date, de), "29.02.08 13:05:09");
  // The slash in a format stands for the locale's date separator, a dot in German. A hyphen, as in
  // the next check, is copied as it is.
  EXPECT_EQ(FormatDateTimeText("dd/mm", date, de), "29.02");
  // Parsing takes the day first under these settings. Formatting the parsed value in year-first
  // order shows that day and month were not swapped.
  EXPECT_EQ(FormatDateTimeText("yyyy-mm-dd hh:nn", ParseDateTimeText("29.02.2008 13:05", de), de), "2008-02-29 13:05");

  const TFormatSettings us = TFormatSettings::ForLocale(1033);
  // A negative amount is shown in parentheses, without a minus sign, and gets two decimals by
  // default.
  EXPECT_EQ(FormatNumberWithScan("%m", -5, us), "($5.00)");
  // The precision overrides the two decimals, so 1234.56 rounds to 1,234.6.
  EXPECT_EQ(FormatNumberWithScan("%.1m", 1234.56, us), "$1,234.6");
}

}  // namespace
}  // namespace qx
