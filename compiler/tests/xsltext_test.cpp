// The text helpers of the page compiler: escaping that keeps the dynamic
// macros intact, blank runs, line breaks, entity decoding and name checks, in
// both output modes.
#include "compiler/xsltext.h"

#include <gtest/gtest.h>

#include "compiler/compilesettings.h"
#include "compiler/xslcompiler.h"
#include "model/compilerservices.h"

namespace qx {
namespace {

// XML does not predefine the nbsp entity, so its ampersand is escaped for the stylesheet parser,
// and the disabled output escaping lets the entity reach the page intact.
const std::string kXslNbsp = "<xsl:text disable-output-escaping=\"yes\">&amp;nbsp;</xsl:text>";

class XslTextTest : public testing::Test {
protected:
  void SetUp() override {
    InstallPageCompiler();
    // Set after the page compiler is installed; the tests then change only the output mode on top
    // of this state.
    CompileSettings().CompileInProgress = true;
  }
  void TearDown() override {
    // Resets the whole settings object, so neither the output mode nor the compile flag leaks into
    // the next test.
    CompileSettings() = TCompileSettings();
    SetCompilerServices(nullptr);
    SetXmlTextCompileHooks({});
  }
  // Switches four settings that belong together: the two mode flags are kept opposite, and the
  // line break and hard blank must suit the mode. The XSL break is self-closed because a
  // stylesheet has to be well-formed XML.
  static void SetHtmlMode(bool html) {
    CompileSettings().HtmlMode = html;
    CompileSettings().XslMode = !html;
    CompileSettings().LineBreak = html ? "<br>" : "<br/>";
    CompileSettings().Nbsp = html ? "&nbsp;" : kXslNbsp;
  }
};

TEST_F(XslTextTest, TextToXmlEscapesOutsideMacrosAndKeepsBlankRuns) {
  // The hint is the last argument of TextToXml. The one row that passes "1" expects the leading
  // blanks of an attribute text to be wrapped in an xsl:text element.
  struct Case {
    bool html, attribute, blanks;
    const char* hint;
    std::string text, expected;
  };
  const std::string lt(1, kMacroLtMarker);  // "<" inside a macro argument
  // Three blanks become hard, plain, hard, all inside a single element. HTML mode expects the same
  // alternation without the element.
  const std::string xslRun = "<xsl:text disable-output-escaping=\"yes\">&amp;nbsp; &amp;nbsp;</xsl:text>";
  // In XSL mode a less-than sign in a macro argument turns into the marker, but one inside quotes
  // or in a $xsl argument stays as it is. In HTML mode the $vof argument is escaped like ordinary
  // text. The last row splits its literal after \x15 because the following b is a hex digit and
  // would otherwise be read as part of the escape.
  const Case cases[] = {
      {false, false, false, "", "a < b", "a &lt; b"},
      {false, false, false, "", "$vof(/a<3)", "$vof(/a" + lt + "3)"},
      {false, false, false, "", "x & $xsl(<b a='<'/>) > y", "x &amp; $xsl(<b a='<'/>) &gt; y"},
      {false, false, false, "", "$if(a<b;'<';c)", "$if(a" + lt + "b;'<';c)"},
      {false, false, false, "", "$vof(f(a,[b<c]))<", "$vof(f(a,[b" + lt + "c]))&lt;"},
      // "$$" keeps the call as plain text.
      {false, false, false, "", "$$vof(a<b)", "$$vof(a&lt;b)"},
      {false, true, false, "", "say \"hi\"", "say &quot;hi&quot;"},
      {false, false, false, "", "say \"hi\"", "say \"hi\""},
      {false, false, true, "", "a   b", "a" + xslRun + "b"},
      {false, false, true, "", " a", kXslNbsp + "a"},
      {false, false, true, "", "a b", "a b"},
      {false, false, true, "", "a ", "a" + kXslNbsp},
      // Between two macros a lone blank would be lost as white space.
      {false, false, true, "", "$vof(x) y", "$vof(x)" + kXslNbsp + "y"},
      {false, true, true, "1", "  $vof(x)", "<xsl:text>  </xsl:text>$vof(x)"},
      {false, true, true, "", "  a  b", "  a  b"},
      {true, false, false, "", "$html(<b>x</b>) & y", "<b>x</b> &amp; y"},
      {true, false, false, "", "$HTML(<i>(1)</i>)", "<i>(1)</i>"},
      {true, false, false, "", "$vof(a<b)", "$vof(a&lt;b)"},
      {true, false, true, "", "a   b", "a&nbsp; &nbsp;b"},
      {true, false, true, "", " a b", "&nbsp;a b"},
      {true, true, true, "", "  a", "  a"},
      {false, false, true, "", "", ""},
      // Nothing to escape: the text as it stands, a blank run too where blanks do not count.
      {false, true, true, "", "12px,Arial", "12px,Arial"},
      {false, false, false, "", "a   b\tc", "a   b\tc"},
      {true, true, false, "", "a   b", "a   b"},
      // The marker a "$html(" call leaves in an HTML document is read as that call.
      {true, false, false, "",
       "a\x15"
       "b)c",
       "abc"},
  };
  for (const Case& c : cases) {
    // Rows of both modes are mixed, so the mode is set anew for each one.
    SetHtmlMode(c.html);
    EXPECT_EQ(TextToXml(c.text, c.attribute, c.blanks, c.hint), c.expected)
        << c.text << (c.html ? " html" : " xsl") << (c.attribute ? " attr" : "") << (c.blanks ? " blanks" : "");
  }
}

TEST_F(XslTextTest, TextToXmlLinesBreaksWithTheModesTag) {
  SetHtmlMode(false);
  // A carriage return with line feed counts as one break, and a lone one of either kind also
  // counts as one. The text therefore gives one break after b, two after c and one at the end.
  EXPECT_EQ(TextToXmlLines("a<b\r\nc\n\nd\r", false, false), "a&lt;b<br/>c<br/><br/>d<br/>");
  // Blank handling still applies within a line: the single blank after the macro becomes a hard
  // one.
  EXPECT_EQ(TextToXmlLines("$vof(x) a", false, true), "$vof(x)" + kXslNbsp + "a");
  EXPECT_EQ(TextToXmlLines("", false, false), "");
  SetHtmlMode(true);
  EXPECT_EQ(TextToXmlLines("a\nb", false, false), "a<br>b");
}

TEST_F(XslTextTest, EscapesAndEntities) {
  // The converters share one signature, so a plain function pointer lets a single loop cover them
  // all.
  struct Case {
    bool html;
    std::string (*convert)(std::string_view);
    std::string text, expected;
  };
  // XmlEscape writes the apostrophe as an entity in XSL mode only, since HTML 4 does not define
  // that entity. Decoding the ampersand last turns an escaped less-than entity back into the
  // entity; decoding it first would go one step too far and yield the bare sign. The blank decoder
  // accepts an upper-case X in a numeric entity but leaves an upper-case NBSP alone, and it turns
  // a line feed entity into carriage return plus line feed.
  const Case cases[] = {
      {false, XmlEscape, "a'b<\"&>", "a&apos;b&lt;&quot;&amp;&gt;"},
      {true, XmlEscape, "a'b<\"&>", "a'b&lt;&quot;&amp;&gt;"},
      {false, XmlAttrEscape, "<a href=\"x\">&'", "&lt;a href=&quot;x&quot;>&amp;'"},
      {false, XmlTextEscape, "<a>&\"'", "&lt;a&gt;&amp;\"'"},
      // "&amp;" is decoded last.
      {false, XmlEntitiesToText, "&amp;lt; &apos;&quot;&gt;&lt;", "&lt; '\"><"},
      {false, XmlBlankEntitiesToText, "a&nbsp;b&#X20;c&#xA;d&NBSP;", "a b c\r\nd&NBSP;"},
      {false, XmlBlankEntitiesAndAmpToText, "&amp;nbsp;&nbsp;", "&nbsp; "},
      {false, NbspForMode, "a&nbsp;b", "a" + kXslNbsp + "b"},
      {true, NbspForMode, "a&nbsp;b", "a&nbsp;b"},
      {false, SemicolonMarkerToSemicolon, "a$semi-column.b$SEMI-COLUMN.", "a;b$SEMI-COLUMN."},
      {false, RemoveTabsAndLineBreaks, "a\tb\r\nc", "abc"},
  };
  for (const Case& c : cases) {
    SetHtmlMode(c.html);
    EXPECT_EQ(c.convert(c.text), c.expected) << c.text;
  }
  EXPECT_TRUE(HasXmlSpecialChars("a>b"));
  // Quotes and apostrophes do not count as special here, although XmlEscape converts them in XSL
  // mode.
  EXPECT_FALSE(HasXmlSpecialChars("a'b\""));
  EXPECT_EQ(RepeatText("ab", 3), "ababab");
  EXPECT_EQ(RepeatText("ab", 0), "");
}

// Left to right, matches never overlap, a replacement is not searched again;
// case-blind matching folds ASCII letters only.
TEST_F(XslTextTest, ReplaceAllTextReplacesEveryMatchOnce) {
  struct Case {
    std::string text, from, to;
    bool caseSensitive;
    std::string expected;
  };
  // "aaa" with "aa" to "b" gives "ba": the search goes on behind the match, and the single a left
  // over cannot match. Doubling the percent sign ends for the same reason, as the replacement is
  // not scanned. An empty search text leaves the input alone. In "ppx" the first p is a false
  // start, and the match beginning at the second must still be found. The accented letters differ
  // in their last UTF-8 byte, A9 against 89, so case-blind matching keeps them apart.
  const Case cases[] = {
      {"", "a", "b", true, ""},
      {"abc", "", "x", true, "abc"},
      {"no match here", "xyz", "-", true, "no match here"},
      {"abcabc", "abc", "x", true, "xx"},
      {"aaaa", "aa", "a", true, "aa"},
      {"aaa", "aa", "b", true, "ba"},
      {"ab", "abc", "x", true, "ab"},
      {"tail ab", "ab", "[ab]", true, "tail [ab]"},
      {"x%y", "%", "%%", true, "x%%y"},
      {"AbC abc ABC", "abc", "-", true, "AbC - ABC"},
      {"AbC abc ABC", "abc", "-", false, "- - -"},
      {"AbC abc ABC", "aBc", "-", false, "- - -"},
      {"P-.E-.x p-.e-.", "p-.e-.", "%", false, "%x %"},
      {"\x03\x03\x03\x05z", "\x03\x03\x03\x05", "\x03\x04", true, "\x03\x04z"},
      {"caf\xC3\xA9 CAF\xC3\x89", "caf\xC3\xA9", "t", false, "t CAF\xC3\x89"},
      {"a.b.c", ".", "", false, "abc"},
      {"Pa pb PX px pX", "px", "-", false, "Pa pb - - -"},
      {"ppx PPX", "px", "-", false, "p- P-"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplaceAllText(c.text, c.from, c.to, c.caseSensitive), c.expected)
        << c.text << " / " << c.from << " / " << c.caseSensitive;
}

TEST_F(XslTextTest, ValidateXmlNameTellsWhatIsWrong) {
  // The start rule is stricter than the rule for the rest: "-a" fails, while "a-b.c_d" may hold
  // the same dash further on.
  const std::string start = "A name can not start with the following characters: -:.0123456789";
  const std::string contain = "A name cannot contain the following characters:  ?<>[]{}()$@\"=*&/\\!'^+%~;,|` ";
  const std::tuple<std::string, bool, std::string> cases[] = {
      {"a-b.c_d", true, ""},       {"", false, ""},         {"1abc", false, start}, {"-a", false, start},
      {"my name", false, contain}, {"a$b", false, contain},
  };
  for (const auto& [name, valid, message] : cases) {
    // The seed proves that the message is written on each call: a valid name clears it, and so
    // does the empty name, which is invalid without any explanation.
    std::string said = "unchanged";
    EXPECT_EQ(ValidateXmlName(name, said), valid) << name;
    EXPECT_EQ(said, message) << name;
  }
}

}  // namespace
}  // namespace qx
