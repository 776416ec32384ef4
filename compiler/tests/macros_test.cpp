// The dynamic property macros made XSL, boolean attributes, the scanners
// other code uses, and the syntax checks that log what the XSLT processor
// rejects.
#include "compiler/emit/macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compilesettings.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"

namespace qx {
namespace {

// Two-character layout marks that the converted text carries. In a converted $if( with several
// branches, kIn follows the opening xsl:choose, kNl separates the branches and kOut precedes the
// end tag.
const std::string kIn = "\x03\x03", kNl = "\x03\x04", kOut = "\x03\x05";
// The one-character marker for "<" in property text. The cases below expect it as "&lt;" in tests,
// selects and plain text, but as a real "<" inside $html(.
const std::string kLt(1, kMacroLtMarker);

class MacroTest : public testing::Test {
protected:
  // The settings, the printer and the event log are shared by all tests, so each starts from a
  // reset printer with a fresh stylesheet head. The log is cleared last, which keeps entries made
  // during the setup out of the expectations.
  void SetUp() override {
    CompileSettings().CompileInProgress = true;
    TXSLPrinter& p = XSLPrinter();
    p.Reset("");
    p.SetSkeleton(kXslDocumentSkeleton);
    p.PrepareStylesheetHead();
    GetEventHandler()->Clear();
  }
  // The value output mode is global as well; left set, it would change how later tests see $vof(
  // converted.
  void TearDown() override {
    CompileSettings() = TCompileSettings();
    SetVofOutputMode("");
    XSLPrinter().Reset("");
    GetEventHandler()->Clear();
  }
  // Gives each entry as its level, a blank and its text, so a test can compare severity and
  // message in one string.
  static std::vector<std::string> Logged() {
    std::vector<std::string> out;
    const TVantorEventHandler* log = GetEventHandler();
    for (int i = 0; i < log->Count(); ++i)
      out.push_back(std::to_string(log->GetItem(i)->Level()) + " " + log->GetItem(i)->Text());
    return out;
  }
};

TEST_F(MacroTest, MacrosBecomeXsl) {
  struct Case {
    std::string text, expected;
  };
  // The conversion of "a;b": a when it is not empty, otherwise b. It is reused where that pair
  // appears nested in a larger argument.
  const std::string ab =
      "<xsl:choose><xsl:when test=\"a != ''\"><xsl:value-of select=\"a\"/></xsl:when><xsl:otherwise>"
      "<xsl:value-of select=\"b\"/></xsl:otherwise></xsl:choose>";
  // A leading "/" becomes "/root/" and dots become slashes, so "/item.price" gives
  // "/root/item/price". Arguments of $if( are pairs of condition and value; an odd one at the end
  // is the fallback. Two arguments give a plain xsl:if, three give a choose with a filled
  // otherwise, and four give two whens and an empty otherwise. A select that holds double quotes
  // is written in single quotes.
  const Case cases[] = {
      {"$vof(/price)", "<xsl:value-of select=\"/root/price\"/>"},
      {"Price: $vof( /item.price ) EUR", "Price: <xsl:value-of select=\"/root/item/price\"/> EUR"},
      {"$vof(a;b)", ab},
      {"$vof(c?x)", "<xsl:if test=\"c\"><xsl:value-of select=\"x\"/></xsl:if>"},
      {"$vof(c?(a;b))", "<xsl:if test=\"c\">" + ab + "</xsl:if>"},
      {"$vof(/on?x;y)",
       "<xsl:choose><xsl:when test=\"/root/on\"><xsl:value-of select=\"x\"/></xsl:when><xsl:otherwise>"
       "<xsl:value-of select=\"y\"/></xsl:otherwise></xsl:choose>"},
      {"$vof(c1?x;c2?y;z)",
       "<xsl:choose><xsl:when test=\"c1\"><xsl:value-of select=\"x\"/></xsl:when><xsl:when test=\"c2\">"
       "<xsl:value-of select=\"y\"/></xsl:when><xsl:otherwise><xsl:value-of select=\"z\"/></xsl:otherwise>"
       "</xsl:choose>"},
      {"$vof(c?x;(a;b))", "<xsl:choose><xsl:when test=\"c\"><xsl:value-of select=\"x\"/></xsl:when><xsl:otherwise>" +
                              ab + "</xsl:otherwise></xsl:choose>"},
      {"$vof(/a" + kLt + "3)", "<xsl:value-of select=\"/root/a&lt;3\"/>"},
      {"$bind(/a.b)", "<xsl:value-of select=\"/root/a/b\"/>"},
      {"$bind(concat(/a,\"x\"))", "<xsl:value-of select='concat(/root/a,\"x\")'/>"},
      {"$if(/on;yes)", "<xsl:if test=\"/root/on\">yes</xsl:if>"},
      {"$if(c;A;B)", "<xsl:choose>" + kIn + "<xsl:when test=\"c\">A</xsl:when>" + kNl +
                         "<xsl:otherwise>B</xsl:otherwise>" + kOut + "</xsl:choose>"},
      {"$if(c1;A;c2;B)", "<xsl:choose>" + kIn + "<xsl:when test=\"c1\">A</xsl:when>" + kNl +
                             "<xsl:when test=\"c2\">B</xsl:when>" + kNl + "<xsl:otherwise></xsl:otherwise>" + kOut +
                             "</xsl:choose>"},
      {"$if(x='a;b';1;2)", "<xsl:choose>" + kIn + "<xsl:when test=\"x='a;b'\">1</xsl:when>" + kNl +
                               "<xsl:otherwise>2</xsl:otherwise>" + kOut + "</xsl:choose>"},
      // Values are element text with their own macros.
      {"$if(c;a > b)", "<xsl:if test=\"c\">a &gt; b</xsl:if>"},
      {"$if(c;$vof(/x))", "<xsl:if test=\"c\"><xsl:value-of select=\"/root/x\"/></xsl:if>"},
      {"$if(c;$if(d;x;y);z)", "<xsl:choose>" + kIn + "<xsl:when test=\"c\"><xsl:choose>" + kIn +
                                  "<xsl:when test=\"d\">x</xsl:when>" + kNl + "<xsl:otherwise>y</xsl:otherwise>" +
                                  kOut + "</xsl:choose></xsl:when>" + kNl + "<xsl:otherwise>z</xsl:otherwise>" + kOut +
                                  "</xsl:choose>"},
      {"$xsl(<xsl:value-of select=\"/a.b\"/>)", "<xsl:value-of select=\"/root/a/b\"/>"},
      {"$html(" + kLt + "b>x" + kLt + "/b>)", "<b>x</b>"},
      {"a " + kLt + " b", "a &lt; b"},
      // "$$" leaves the call as text; other names and $repeat( are not converted.
      {"$$vof(x)", "$vof(x)"},
      {"$repeat(r) $other(x) $", "$repeat(r) $other(x) $"},
      // Nothing after a call without its ")" is converted.
      {"$vof(f(x) $vof(y)", "$vof(***incomplete $ function. \")\" is missing.***f(x) $vof(y)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertMacrosToXsl(c.text, "value"), c.expected) << c.text;
  // The converted conditions and selects also pass through the syntax checks, so an empty log
  // shows that none of them was rejected.
  EXPECT_EQ(Logged(), std::vector<std::string>{});
}

// The output mode decides which named template receives the value: "2" calls the one for breaks
// and "1" the one for spaces. Without a mode, the cases above get a plain xsl:value-of.
TEST_F(MacroTest, ValueOutputModesWrapPlainValues) {
  SetVofOutputMode("2");
  EXPECT_EQ(ConvertMacrosToXsl("$vof(/t.text)", "value"),
            "<xsl:call-template name=\"qx-build-breaks\">  <xsl:with-param name=\"text\" select=\"/root/t/text\"/>"
            "</xsl:call-template>");
  SetVofOutputMode("1");
  // Takes the bare argument without the "$vof(" around it. "t" has no leading slash and so stays
  // as it is.
  EXPECT_EQ(VofToXsl("t", false),
            "<xsl:call-template name=\"qx-build-spaces\">  <xsl:with-param name=\"text\" select=\"t\"/>"
            "</xsl:call-template>");
  EXPECT_EQ(Logged(), std::vector<std::string>{});
}

// With HtmlMode on and XslMode off the text comes back untouched. Even "$if(c)", which raises an
// error in a stylesheet, passes through here.
TEST_F(MacroTest, HtmlDocumentsKeepTheirMacros) {
  CompileSettings().HtmlMode = true;
  CompileSettings().XslMode = false;
  EXPECT_EQ(ConvertMacrosToXsl("$vof(/a) $if(c)", "value"), "$vof(/a) $if(c)");
  // An unfinished expression, yet nothing is logged, because the check does no work for HTML
  // documents.
  CheckXslTest("a = ", "value");
  EXPECT_EQ(Logged(), std::vector<std::string>{});
}

TEST_F(MacroTest, AnIfWithoutValueIsAUserError) {
  for (const char* text : {"$if(c)", "$if()"}) {
    try {
      ConvertMacrosToXsl(text, "value");
      // Reached only when nothing was thrown. An exception of another type leaves the loop and
      // fails the test as well.
      ADD_FAILURE() << text;
    } catch (const EOMUserError& e) {
      EXPECT_STREQ(e.what(), "***Invalid $if() function. Insufficient parameters.***");
    }
  }
}

// In HTML the presence of a boolean attribute switches it on, whatever its value. The conversion
// therefore puts the whole attribute under a condition instead of making its value conditional.
TEST_F(MacroTest, BooleanAttributes) {
  struct Case {
    std::string name, value, expected;
  };
  const std::string checked = "<xsl:attribute name=\"checked\">checked</xsl:attribute>";
  // "true" and "false" count in any case, but a blank before them is refused. In
  // "$if(a;false;b;true)" the false branch stays as an empty when: if a holds, it must win before
  // b is tested. Text around a $vof( is dropped. Errors come back as the result text here, whereas
  // ConvertMacrosToXsl throws for the same "$if(on)".
  const Case cases[] = {
      {"checked", "$if(on;TRUE)", "<xsl:if test=\"on\">" + kNl + "  " + checked + kNl + "</xsl:if>"},
      {"checked", "$if(on;false)", ""},
      {"disabled", "x $vof(/f.off) y",
       "<xsl:if test=\"boolean(/root/f/off)\">" + kNl + "  <xsl:attribute name=\"disabled\">disabled</xsl:attribute>" +
           kNl + "</xsl:if>"},
      {"checked", "$if(a;true;b;false;true)",
       "<xsl:choose>" + kNl + "  <xsl:when test=\"a\">" + kNl + "  " + checked + kNl + "</xsl:when>" + kNl +
           "<xsl:when test=\"b\"/>" + kNl + "  <xsl:otherwise>" + kNl + "    " + checked + kNl + "  </xsl:otherwise>" +
           kNl + "</xsl:choose>"},
      {"checked", "$if(a;false;b;true)",
       "<xsl:choose>" + kNl + "  <xsl:when test=\"a\"/>" + kNl + "<xsl:when test=\"b\">" + kNl + "  " + checked + kNl +
           "</xsl:when>" + kNl + "</xsl:choose>"},
      {"checked", "$if(on;yes)",
       "***$if() function for boolean attribute accepts only \"true\" or \"false\" as value.***"},
      {"checked", "$if(on; true)",
       "***$if() function for boolean attribute accepts only \"true\" or \"false\" as value.***"},
      {"checked", "$if(on)", "***Invalid $if() function. Insufficient parameters.***"},
      {"checked", "$bind(/a) $if(b;true)", "***$if() and $bind() cannot be used together for boolean attributes.***"},
      {"checked", "$vof(x", "***incomplete $ function. \")\" is missing.***"},
      {"checked", "true", "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(BoolAttributeToXsl(c.name, c.value), c.expected) << c.value;
}

TEST_F(MacroTest, Scanners) {
  // Positions count from 1, and 0 means none. The "$if(" here starts at character 22; the $html(
  // call and the doubled "$$vof(" before it are both passed over.
  EXPECT_EQ(FirstMacroPos("ab $html(x) $$vof(y) $if(c;d)"), 22);
  EXPECT_EQ(FirstMacroPos("$xsl(a)"), 1);
  EXPECT_EQ(FirstMacroPos("$repeat(a) $$bind(b)"), 0);
  EXPECT_EQ(FirstMacroPos("$if"), 0);

  // A call is the mark, a name starting with a letter and a "(" right after it. The name may
  // contain a colon; a blank after the mark or a leading digit rules it out.
  EXPECT_TRUE(ContainsFunctionCall("a %set(x,1)", '%'));
  EXPECT_TRUE(ContainsFunctionCall("%s:get(x)", '%'));
  EXPECT_FALSE(ContainsFunctionCall("50% (of it)", '%'));
  EXPECT_FALSE(ContainsFunctionCall("%1x(a)", '%'));

  using Items = std::vector<std::string>;
  // A ";" inside quotes, brackets or parentheses does not split.
  EXPECT_EQ(SplitIfArguments("c;'a;b';[x;y]"), (Items{"c", "'a;b'", "[x;y]"}));
  EXPECT_EQ(SplitIfArguments("$if(c;f(a;b)"), (Items{"c", "f(a;b)"}));
  // Four arguments have no fallback, so an empty fifth is added; that is where the empty otherwise
  // in the conversion comes from. One or two arguments stay as they are.
  EXPECT_EQ(SplitIfArguments("c1;a;c2;b"), (Items{"c1", "a", "c2", "b", ""}));
  EXPECT_EQ(SplitIfArguments("c"), (Items{"c"}));

  // The first section goes together with both of its marks; the second has no end mark and stays.
  // The literal is split because the "b" would otherwise be read as another digit of the hex
  // escape.
  EXPECT_EQ(StripMarkedSections("a\x11x\x12"
                                "b\x11y"),
            "ab\x11y");
}

TEST_F(MacroTest, SyntaxErrorsAreLoggedWithTheProperty) {
  // A well-formed test and select pass.
  ConvertMacrosToXsl("$if(a = 1;x) $bind(b[1]) $vof(/c.d)", "title");
  EXPECT_EQ(Logged(), std::vector<std::string>{});

  // Four conversions, but three log entries: the ill-formed fragment given to $xsl( adds none.
  ConvertMacrosToXsl("$if(@a=\"x\";1)", "class");
  ConvertMacrosToXsl("$bind(b = )", "value");
  ConvertMacrosToXsl("$vof(count(/a) +)", "title");
  ConvertMacrosToXsl("$xsl(<xsl:value-of select=\"1\">)", "code");
  const std::vector<std::string> logged = Logged();
  // Stops the test on a wrong count, since the next lines index the first three entries.
  ASSERT_EQ(logged.size(), 3u) << testing::PrintToString(logged);
  // rfind with position 0 tests for a prefix. Only the level and the property name are fixed; the
  // rest of the message is not compared.
  EXPECT_EQ(logged[0].rfind("3 :class ", 0), 0u) << logged[0];
  EXPECT_EQ(logged[1].rfind("3 :value ", 0), 0u) << logged[1];
  EXPECT_EQ(logged[2].rfind("3 :title ", 0), 0u) << logged[2];
  // The ill-formed fragment of $xsl( is written as it is, for the page to show.
  EXPECT_EQ(ConvertMacrosToXsl("$xsl(<b>)", "code"), "<b>");
}

TEST_F(MacroTest, ChecksSeeTheTextThePageWillHold) {
  // Private quotes and "<" are the real characters again; "$" variables need no declaration.
  CheckXslTest(
      "\x0F"
      "a\x0F = $v and 1 " +
          kLt + " 2",
      "value");
  // Calls to the undeclared templates "t" and "u" pass. Only the decimal format "std" is missed,
  // which accounts for the single entry expected below.
  CheckXslFragment(
      "<xsl:call-template name=\"t\"><xsl:with-param name=\"p\" select=\"1\"/></xsl:call-template>"
      "<xsl:call-template name=\"u\"/><xsl:value-of select=\"format-number(1, '0', 'std')\"/>",
      "value");
  EXPECT_EQ(Logged().size(), 1u) << "the page's decimal formats are not declared yet";
  GetEventHandler()->Clear();
  // Once the printer knows the format, the same expression passes. The log was cleared just
  // before, so the last expectation covers this second check alone.
  XSLPrinter().AddDecimalFormat("std", ",", ".");
  CheckXslFragment("<xsl:value-of select=\"format-number(1, '0', 'std')\"/>", "value");
  EXPECT_EQ(Logged(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qx
