/*
 * Checks the values beneath expressions: reading and printing numbers, deciding truth, and telling
 * whether a text is a number, a boolean, a symbol name or a quoted string. Number parsing runs as
 * a parameterised suite with an explicit decimal separator, while the other tests loop over local
 * tables or call the functions directly. Helpers that look alike differ in what they accept, and
 * the tests pin those differences, so a text can pass one check and still fail conversion.
 */
#include "compiler/expr/values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qx {
namespace {

// When fails is true the value is not looked at; the 0 in those rows is only a filler.
struct ParseCase {
  const char* text;
  const char* separator;
  double value;
  bool fails;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. The quotes make empty and blank texts visible in failure output.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" with \"" << c.separator << '"';
}

class NumberParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(NumberParsing, ReadsTheFormTheLocaleAccepts) {
  const ParseCase& c = GetParam();
  if (c.fails) {
    try {
      TextToNumber(c.text, c.separator);
      FAIL() << "no error for \"" << c.text << "\"";
    } catch (const EConvertError& e) {
      // Looks for the fixed part of the message only; the exact wording with the quoted text is
      // checked in ErrorNamesTheText.
      EXPECT_NE(std::string(e.what()).find("is not a valid floating point value"), std::string::npos);
    }
  } else {
    EXPECT_DOUBLE_EQ(TextToNumber(c.text, c.separator), c.value) << c.text;
  }
}

// Blanks around a number are accepted, blanks inside are not. Overflow is an error too: 1e999 is
// refused rather than read as infinity. With "," as separator both 1,5 and 1.5 give 1.5, but
// 1.000,5 is refused, so there is no digit grouping.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberParsing,
    testing::Values(ParseCase{"2.50", ".", 2.5, false}, ParseCase{" 12 ", ".", 12, false},
                    ParseCase{"-3", ".", -3, false}, ParseCase{"+4", ".", 4, false}, ParseCase{"1e3", ".", 1000, false},
                    ParseCase{"1.5E-2", ".", 0.015, false}, ParseCase{".5", ".", 0.5, false},
                    ParseCase{"5.", ".", 5, false}, ParseCase{"", ".", 0, true}, ParseCase{" ", ".", 0, true},
                    ParseCase{"-", ".", 0, true}, ParseCase{".", ".", 0, true}, ParseCase{"1.2.3", ".", 0, true},
                    ParseCase{"1 2", ".", 0, true}, ParseCase{"abc", ".", 0, true}, ParseCase{"1e", ".", 0, true},
                    ParseCase{"0x10", ".", 0, true}, ParseCase{"1,5", ".", 0, true}, ParseCase{"1e999", ".", 0, true},
                    // A locale with a decimal comma still reads the point.
                    ParseCase{"1,5", ",", 1.5, false}, ParseCase{"1.5", ",", 1.5, false},
                    ParseCase{"1.000,5", ",", 0, true}));

TEST(NumberParsing, ErrorNamesTheText) {
  try {
    TextToNumber("q", ".");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'q' is not a valid floating point value");
  }
  // The safe variant answers 0 where TextToNumber throws, so its caller cannot tell a bad text
  // from a real zero.
  EXPECT_EQ(SafeTextToNumber("q"), 0);
  EXPECT_EQ(SafeTextToNumber("4.5"), 4.5);
}

// Rounding to 15 significant digits hides binary noise: 0.1 + 0.2 is stored as 0.30000000000000004
// and prints as 0.3. Exponent form starts at 1E15 upwards and is used for 0.00001 but not 0.0001.
// 9999999999999999 has 16 digits, so it rounds up to 1E16. Negative zero loses its sign.
TEST(NumberFormatting, ShortestGeneralFormWithFifteenDigits) {
  const std::pair<double, const char*> cases[] = {
      {2.5, "2.5"},
      {10, "10"},
      {0.1 + 0.2, "0.3"},
      {1e20, "1E20"},
      {1e15, "1E15"},
      {1e14, "100000000000000"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {-1.5e-7, "-1.5E-7"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0, "0"},
      {-0.0, "0"},
      {-42, "-42"},
      {999999999999999.0, "999999999999999"},
      {9999999999999999.0, "1E16"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(NumberToText(value), text) << value;
  EXPECT_EQ(T_Number::FromText("2.50")->ToString(), "2.5");
  EXPECT_EQ(T_Number::FromText("10")->ToString(), "10");
}

TEST(ExpressionValues, TruthAndNumbers) {
  EXPECT_TRUE(T_String("YES").AsBoolean());
  EXPECT_TRUE(T_String("1").AsBoolean());
  EXPECT_FALSE(T_String("2").AsBoolean());
  EXPECT_FALSE(T_String("").AsBoolean());
  EXPECT_TRUE(T_Number(2).AsBoolean());
  EXPECT_FALSE(T_Number(0).AsBoolean());
  EXPECT_FALSE(T_Number(-1).AsBoolean());
  EXPECT_TRUE(T_Boolean::FromText("Yes")->Value());
  EXPECT_FALSE(T_Boolean::FromText("2")->Value());
  EXPECT_EQ(T_Boolean(true).AsNumber(), 1);
  EXPECT_EQ(T_Boolean(false).ToString(), "false");
  EXPECT_EQ(T_String("7.5").AsNumber(), 7.5);
  EXPECT_THROW(T_String("x").AsNumber(), EConvertError);

  // IsTrueValue goes by the text of a value, while AsBoolean on a number tests for above 0. The
  // number 2 is therefore true for AsBoolean and false here, so the two cannot be swapped.
  const T_Number two(2);
  EXPECT_FALSE(IsTrueValue(&two));  // its text is "2"
  const T_String one("1");
  EXPECT_TRUE(IsTrueValue(&one));
  const T_Boolean yes(true);
  EXPECT_TRUE(IsTrueValue(&yes));
  EXPECT_FALSE(IsTrueValue(nullptr));
}

TEST(ExpressionValues, ToNumberValue) {
  // The result is dereferenced straight away: a null input gives a number object holding 0, not a
  // null pointer.
  EXPECT_EQ(ToNumberValue(nullptr)->Value(), 0);
  auto number = std::make_shared<T_Number>(3);
  // Compares pointers: a value that is already a number comes back as the same object, not a copy.
  EXPECT_EQ(ToNumberValue(number), number);
  EXPECT_EQ(ToNumberValue(std::make_shared<T_String>(""))->Value(), 0);
  EXPECT_EQ(ToNumberValue(std::make_shared<T_String>("1.25"))->Value(), 1.25);
  EXPECT_THROW(ToNumberValue(std::make_shared<T_String>("x")), EConvertError);
  // A boolean goes through its text "true" and fails, even though T_Boolean(true).AsNumber()
  // answers 1.
  EXPECT_THROW(ToNumberValue(std::make_shared<T_Boolean>(true)), EConvertError);
  EXPECT_EQ(ToNumberValue(std::make_shared<T_Object>())->Value(), 0);
}

// IsNumericText looks at the form alone and does not promise that conversion works: "-" passes,
// yet TextToNumber refuses it. The other way round, " 12 " and "1e3" convert but are not numeric
// texts.
TEST(ExpressionValues, NumericAndBooleanTexts) {
  const std::pair<const char*, bool> numeric[] = {
      {"-", true},      {"+1.5", true}, {"1.", true},  {"12", true},   {" 1", false},  {"1 ", false},
      {"1.2.3", false}, {"", false},    {"  ", false}, {"--1", false}, {"1e3", false}, {"a", false},
  };
  for (const auto& [text, expected] : numeric) EXPECT_EQ(IsNumericText(text), expected) << '"' << text << '"';
  EXPECT_TRUE(IsBooleanText("TRUE"));
  EXPECT_TRUE(IsBooleanText("False"));
  // T_Boolean::FromText reads "Yes" as true, but only the words true and false, in either case,
  // make a boolean text.
  EXPECT_FALSE(IsBooleanText("yes"));
  EXPECT_FALSE(IsBooleanText(""));
}

// The part before a colon must be a known prefix, so s: and ns: pass while a: and cs: do not, and
// a second colon is refused. The name itself may be empty. A '^' is allowed inside a name but not
// at its start.
TEST(ExpressionValues, SymbolNames) {
  const std::pair<const char*, bool> cases[] = {
      {".", true},         {"", true},         {"s:", true},   {"PAGE_NAME", true},
      {"s:user.id", true}, {"ns:COUNT", true}, {"bs:X", true}, {"@ProcessForm/name", true},
      {"x^y", true},       {"a-1", true},      {"/a/b", true}, {"_x", true},
      {":X", true},        {"1abc", false},    {"a b", false}, {"cs:X", false},
      {"nq:X", false},     {"a:b:c", false},   {"^x", false},  {"ab:X", false},
      {"a:X", false},      {"x(1)", false},    {"'a'", false}, {"-1", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(IsSymbolName(text), expected) << '"' << text << '"';
}

TEST(ExpressionValues, UnquoteText) {
  EXPECT_EQ(UnquoteText("'it''s'", '\''), "it's");
  EXPECT_EQ(UnquoteText("''", '\''), "");
  // The outer pair is removed first, then the two quotes left inside stand for one.
  EXPECT_EQ(UnquoteText("''''", '\''), "'");
  // The message depends on the failure. With both outer quotes present, a single quote inside is a
  // bad string constant and the text is named without its outer quotes; if one of them is absent,
  // the whole text is named as a bad entity. A lone quote cannot serve as both ends.
  const std::pair<const char*, const char*> failures[] = {
      {"'it's'", "Invalid string constant \"it's\""},
      {"abc", "Invalid expression entity \"abc\""},
      {"'", "Invalid expression entity \"'\""},
      {"'abc", "Invalid expression entity \"'abc\""},
  };
  for (const auto& [text, message] : failures) {
    try {
      UnquoteText(text, '\'');
      ADD_FAILURE() << text;
    } catch (const T_InvalidEntityException& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

// The text of what() is a fixed marker, so a handler has to take the name of the instruction from
// Name().
TEST(ExpressionValues, RemoveSignal) {
  const T_RemoveInstructionException signal("LINE");
  EXPECT_STREQ(signal.what(), "*error");
  EXPECT_EQ(signal.Detail(), "");
  EXPECT_EQ(signal.Name(), "LINE");
}

}  // namespace
}  // namespace qx
