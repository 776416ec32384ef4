/*
 * Sets out the rules of the text helpers as tables of inputs and results: reading integers,
 * cutting text at separators, splitting lines and walking through delimited items. The position
 * functions count from 1 and give 0 for no match, unlike std::string::find. The item parsers hold
 * a position that Next moves forward until Eof, and Drain collects the items on the way. Much of
 * what is checked concerns edges, such as empty text, a missing separator or a delimiter at the
 * very end, where similar functions differ.
 */
#include "foundation/strutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

using Items = std::vector<std::string>;

// Works for both parser classes through their Eof and Next. The parser is taken by reference and
// is left at its end, so a second pass needs a Reset.
template <class Parser>
Items Drain(Parser& p) {
  Items items;
  while (!p.Eof()) items.push_back(p.Next());
  return items;
}

TEST(IntegerText, ReadsTheClassLibraryForms) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  // "$" marks hexadecimal digits, which may fill all 32 bits, so "$FFFFFFFF" reads as -1, while a
  // ninth digit fails. Decimal text past the range fails instead of wrapping, and blanks are not
  // skipped.
  const Case cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"+7", true, 7},
      {"-12", true, -12},
      {"$ff", true, 255},
      {"$1FFFFFFF", true, 0x1FFFFFFF},
      {"$FFFFFFFF", true, -1},
      {"-$10", true, -16},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"12a", false, 0},
      {"0x10", false, 0},
      {"1.5", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects 99, so a success that left v unwritten would be noticed.
    std::int32_t v = 99;
    EXPECT_EQ(TryReadInteger(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(IsIntegerText(c.text), c.ok) << c.text;
    EXPECT_EQ(ToIntDef(c.text, -5), c.ok ? c.value : -5) << c.text;
  }
}

TEST(IntegerText, TextToBool) {
  struct Case {
    const char* text;
    int value;
  };
  // The result is an int: numbers pass through unchanged, so "2" gives 2 and "$10" gives 16, and
  // unknown words give 0.
  const Case cases[] = {{"true", 1}, {"Yes", 1}, {"TRUE", 1}, {"false", 0}, {"No", 0},
                        {"2", 2},    {"-1", -1}, {"$10", 16}, {"maybe", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(TextToBool(c.text), c.value) << c.text;
}

TEST(TextSplitting, BeforeAndAfterSeparators) {
  EXPECT_EQ(TextBeforeFirst("abc", "x", "d"), "d");
  // A separator at the very start is found, so the result is the empty text before it and not the
  // default.
  EXPECT_EQ(TextBeforeFirst("abc", "a", "d"), "");
  EXPECT_EQ(TextBeforeFirst("a.b.c", ".", "d"), "a");
  EXPECT_EQ(TextAfterFirst("a.b.c", ".", "d"), "b.c");
  EXPECT_EQ(TextAfterFirst("abc", "x", "d"), "d");
  EXPECT_EQ(TextAfterFirst("abc", "", "d"), "d");

  EXPECT_EQ(TextAfterLast("a.b.c", ".", "d"), "c");
  // The variants for the last separator also give the default when nothing is left on the wanted
  // side, unlike TextBeforeFirst above.
  EXPECT_EQ(TextAfterLast("abc.", ".", "d"), "d");
  EXPECT_EQ(TextAfterLast("", ".", "d"), "d");
  EXPECT_EQ(TextAfterLast("a::b::c", "::", "d"), "c");
  EXPECT_EQ(TextBeforeLast("a.b.c", ".", "d"), "a.b");
  EXPECT_EQ(TextBeforeLast(".abc", ".", "d"), "d");
  EXPECT_EQ(TextBeforeLast("abc", "", "d"), "d");

  EXPECT_EQ(TextBefore("key=value", "="), "key");
  // Without a separator the whole text counts as the part before it, and the part after it is
  // empty.
  EXPECT_EQ(TextBefore("key", "="), "key");
  EXPECT_EQ(TextAfter("key=value=x", "="), "value=x");
  EXPECT_EQ(TextAfter("key", "="), "");

  std::string l = "?", r = "?";
  SplitAtFirst("a=b=c", "=", l, r);
  EXPECT_EQ(l, "a");
  EXPECT_EQ(r, "b=c");
  SplitAtLast("a=b=c", "=", l, r);
  EXPECT_EQ(l, "a=b");
  EXPECT_EQ(r, "c");
  SplitAtLast("abc", "=", l, r);
  EXPECT_EQ(l, "abc");
  EXPECT_EQ(r, "");
  // The text may be one of the outputs.
  std::string s = "x/y";
  // Both parts must be cut before s is written: once s holds "x", the "y" is gone.
  SplitAtFirst(s, "/", s, r);
  EXPECT_EQ(s, "x");
  EXPECT_EQ(r, "y");
}

TEST(TextSplitting, Positions) {
  struct Case {
    const char* sub;
    const char* s;
    int count;
    int pos;
  };
  // The count limits where a match may start, not where it ends, and 0 sets no limit. In "abab"
  // with 3, "ab" is found at 3 although it reaches to 4; with 2 the match at 1 is left. A count
  // past the end does no harm.
  const Case cases[] = {
      {".", "a.b.c", 0, 4}, {".", "a.b.c", 3, 2},  {".", "a.b.c", 1, 0}, {"ab", "abab", 0, 3}, {"ab", "abab", 3, 3},
      {"ab", "abab", 2, 1}, {"abc", "abab", 0, 0}, {"b", "abab", 99, 4}, {"", "abc", 0, 0},    {"a", "", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LastPosOf(c.sub, c.s, c.count), c.pos) << c.sub << " in " << c.s;

  EXPECT_EQ(CharPosFrom('b', "abab", 1), 2);
  EXPECT_EQ(CharPosFrom('b', "abab", 3), 4);
  // A start of 0 works like 1, and a start past the end finds nothing.
  EXPECT_EQ(CharPosFrom('b', "abab", 0), 2);
  EXPECT_EQ(CharPosFrom('c', "abab", 1), 0);
  EXPECT_EQ(CharPosFrom('a', "abab", 5), 0);
}

TEST(TextSplitting, LinesAsAStringListReadsThem) {
  using Lines = std::vector<std::string>;
  // CR LF, LF and CR each end a line. A break at the end opens no further line, so "a\r\n" is one
  // line, and "\n" alone is one empty line.
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"\n", {""}},
      {"a\n\n\rb", {"a", "", "", "b"}},
      {"a\n\r\n", {"a", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
    EXPECT_EQ(TextLineViews(c.text).size(), c.lines.size()) << c.text;
  }
}

TEST(TextSplitting, ReplaceAllIgnoringCase) {
  EXPECT_EQ(ReplaceAllNoCase("Z:\\Usr\\Tomcat\\lib\\a.jar", "z:\\usr\\tomcat\\", ""), "lib\\a.jar");
  EXPECT_EQ(ReplaceAllNoCase("port 8080, PORT 8080", "port 8080", "p"), "p, p");
  // The scan goes on behind each match: "aa" becomes "b", and the single "a" left over stays.
  EXPECT_EQ(ReplaceAllNoCase("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAllNoCase("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceAllNoCase("abc", "d", "x"), "abc");
}

TEST(TextSplitting, SmallHelpers) {
  EXPECT_TRUE(StartsWithText("abc", ""));
  EXPECT_TRUE(StartsWithText("abc", "ab"));
  // Case counts here, while SameText below ignores it.
  EXPECT_FALSE(StartsWithText("abc", "Ab"));
  EXPECT_FALSE(StartsWithText("ab", "abc"));
  EXPECT_TRUE(EndsWithText("abc", "bc"));
  EXPECT_FALSE(EndsWithText("c", "bc"));
  // Only the length of the prefix matters; the text is not compared with it.
  EXPECT_EQ(DropPrefix("abcdef", "xyz"), "def");
  EXPECT_EQ(DropPrefix("ab", "xyz"), "");
  EXPECT_EQ(RightText("abcdef", 2), "ef");
  EXPECT_EQ(RightText("ab", 5), "ab");
  // The first and last characters go whatever they are, so a single character leaves nothing.
  EXPECT_EQ(StripEnds("\"q\""), "q");
  EXPECT_EQ(StripEnds("x"), "");
  EXPECT_EQ(DropLastChar("ab"), "a");
  EXPECT_EQ(DropLastChar(""), "");
  EXPECT_EQ(NonEmptyOr("", "d"), "d");
  EXPECT_EQ(NonEmptyOr("s", "d"), "s");
  EXPECT_EQ(IfText("y", "n", false), "n");
  EXPECT_EQ(IfInt(1, 2, true), 1);
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_TRUE(SameText("Color", "cOLOR"));
  EXPECT_FALSE(SameText("Color", "Colors"));

  std::string s;
  AppendDelimited(s, "a", ",");
  // An empty item adds neither text nor delimiter. The delimiter goes in front of an item when s
  // already has text, so the "," of the first two calls is not seen in the result.
  AppendDelimited(s, "", ",");
  AppendDelimited(s, "b", ", ");
  EXPECT_EQ(s, "a, b");
}

TEST(ItemParser, PlainQuotedAndBracketed) {
  struct Case {
    const char* name;
    TItemParser parser;
    Items expected;
  };
  // Quotes and brackets stay part of the item. A delimiter at the end adds no empty item, so
  // "a,b," has two items and "," has one empty item.
  Case cases[] = {
      {"trailing delimiter", TItemParser("a,b,", ','), {"a", "b"}},
      {"empty item", TItemParser("a,,b", ','), {"a", "", "b"}},
      {"blanks kept", TItemParser(" a , b", ','), {" a ", " b"}},
      {"lone delimiter", TItemParser(",", ','), {""}},
      {"quoted", TItemParser::CreateQuoted("x,\"p,q\",y", ',', '"'), {"x", "\"p,q\"", "y"}},
      {"unclosed quote", TItemParser::CreateQuoted("x,'p,q", ',', '\''), {"x", "'p,q"}},
      {"bracketed", TItemParser::CreateBracketed("f(a,(b,c)),g", ',', '(', ')'), {"f(a,(b,c))", "g"}},
      {"stray closer", TItemParser::CreateBracketed("a),b", ',', '(', ')'), {"a)", "b"}},
  };
  // The loop variable cannot be const, since draining moves the parser stored in the row.
  for (Case& c : cases) EXPECT_EQ(Drain(c.parser), c.expected) << c.name;
}

TEST(ItemParser, EmptyTextAndRewinding) {
  TItemParser empty("", ',');
  EXPECT_TRUE(empty.Eof());
  EXPECT_EQ(empty.First(), "");

  TItemParser p("a,b", ',');
  EXPECT_EQ(Drain(p), (Items{"a", "b"}));
  // The parser stands at its end here, so First has to go back to the start by itself.
  EXPECT_EQ(p.First(), "a");
  p.Reset();
  EXPECT_EQ(Drain(p), (Items{"a", "b"}));
  EXPECT_EQ(p.Next(), "");
}

TEST(ItemParserEx, BracketsAndQuotes) {
  struct Case {
    const char* text;
    bool angle;
    Items expected;
  };
  // Angle brackets group items only when the flag is set, so "<a,b>" is either two items or one.
  const Case cases[] = {
      {"f(a,b),[c,d],'e,f'", false, {"f(a,b)", "[c,d]", "'e,f'"}},
      {"<a,b>", false, {"<a", "b>"}},
      {"<a,b>", true, {"<a,b>"}},
      {"{x,(y,[z,w])},v", false, {"{x,(y,[z,w])}", "v"}},
      // A closer that is not the one expected is an ordinary character.
      {"(a],b),c", false, {"(a],b)", "c"}},
      {"a),b", false, {"a)", "b"}},
      // A quote is only closed by its own character; brackets inside quotes do not count.
      {"'a\",b',c", false, {"'a\",b'", "c"}},
      {"\"(\",x", false, {"\"(\"", "x"}},
      {"a,,b,", false, {"a", "", "b"}},
      {" a , b ", false, {" a ", " b "}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    TItemParserEx p(c.text, ',', c.angle);
    EXPECT_EQ(Drain(p), c.expected) << c.text;
  }
}

TEST(ItemParserEx, ExtraDelimiters) {
  TItemParserEx p("a;b c,(d;e f)", ',', false);
  p.AddDelimiter(';');
  p.AddDelimiter(' ');
  // The comma given to the constructor still separates, and the added ones do not count inside
  // brackets.
  EXPECT_EQ(Drain(p), (Items{"a", "b", "c", "(d;e f)"}));

  // The eleventh extra delimiter replaces the tenth.
  TItemParserEx q("0123456789ab", ',', false);
  for (char c : std::string("0123456789")) q.AddDelimiter(c);
  q.AddDelimiter('a');
  // The digits 0 to 8 still separate and give nine empty items. "9" lost its place to "a", so it
  // is now an ordinary character and makes an item that ends at "a".
  EXPECT_EQ(Drain(q), (Items{"", "", "", "", "", "", "", "", "", "9", "b"}));
}

TEST(ItemParserEx, DeepNestingGrows) {
  // The comma between "a" and "b" lies 200 brackets deep and must not split. All 200 closers have
  // to be matched before the comma in front of "c" counts.
  std::string deep = std::string(200, '(') + "a,b" + std::string(200, ')');
  TItemParserEx p(deep + ",c", ',', false);
  EXPECT_EQ(Drain(p), (Items{deep, "c"}));
}

TEST(ItemLists, TextInListAndSplitAndTrim) {
  EXPECT_TRUE(TextInList("b", "a,b,c", ','));
  // Items are compared with their blanks, so " b" is not "b".
  EXPECT_FALSE(TextInList("b", "a, b", ','));
  EXPECT_TRUE(TextInList("<x,y>", "a,<x,y>", ','));
  // The delimiter at the end makes no empty item that "" could match.
  EXPECT_FALSE(TextInList("", "a,", ','));
  EXPECT_FALSE(TextInList("a", "", ','));
  // Splitting comes before trimming and respects angle and round brackets, so the blanks inside
  // "<b, c>" remain.
  EXPECT_EQ(SplitAndTrim(" a , <b, c> ,f(x, y)", ','), (Items{"a", "<b, c>", "f(x, y)"}));
  EXPECT_TRUE(SplitAndTrim("", ',').empty());
}

TEST(StrUtil, Fields) {
  EXPECT_EQ(TStrUtil::Split(";", "a;;b"), (Items{"a", "", "b"}));
  // Any character of the first argument separates. Unlike with the item parsers, a separator at
  // the end gives one more empty field, and empty text is one empty field.
  EXPECT_EQ(TStrUtil::Split(";,", "a,b;c;"), (Items{"a", "b", "c", ""}));
  EXPECT_EQ(TStrUtil::Split(";", ""), (Items{""}));
  EXPECT_EQ(TStrUtil::FieldCount(";", ""), 1);
  EXPECT_EQ(TStrUtil::FieldCount(";,", "a,b;c"), 3);
  EXPECT_EQ(TStrUtil::GetField(";,", "a,b;c", 1), "a");
  EXPECT_EQ(TStrUtil::GetField(";,", "a,b;c", 3), "c");
  EXPECT_EQ(TStrUtil::GetField(";,", "a,b;c", 4), "");
  // Fields count from 1; 0 and numbers past the last field give empty text.
  EXPECT_EQ(TStrUtil::GetField(";,", "a,b;c", 0), "");
  EXPECT_EQ(TStrUtil::Concat(TStrUtil::MakeArray({"a", "b"}), TStrUtil::MakeArray({"c"})), (Items{"a", "b", "c"}));
}

}  // namespace
}  // namespace qx
