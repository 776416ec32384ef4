// The page, its containers and its head: the head and body a compiled page
// gets from its properties, the order of scripts and style sheets, the rows
// of repeated containers, panels in their table forms, the head elements with
// their includes, and the sample pages compiled end to end.
#include "compiler/emit/pageemitters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <exception>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "compiler/emit/emitters.h"
#include "compiler/emit/links.h"
#include "compiler/stylestacks.h"
#include "compiler/tests/emitfixture.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/buildstate.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/testing/testutil.h"
#include "model/varpool.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

// Element type numbers for Add and RegisterElementEmitter. kGenVarType is different: it is passed
// to Set to mark an element variable, and its sharing the value 12 with kXslTemplate links
// nothing.
constexpr int kScript = 11, kXslTemplate = 12, kCss = 14, kText = 19, kGenVarType = 12;

using TProps = std::vector<std::pair<std::string, std::string>>;

// Chooses both the name of the output file and the compile mode in Compile.
enum TOutput { kXsl, kHtml };

// Drops every carriage return, so that expected texts can be written with plain line feeds.
std::string Unix(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != '\r') out += c;
  return out;
}

// File URLs into the test's temporary folder written from ROOT/.
std::string WithRoot(std::string text, const test::TempUser& user) {
  // The slashes at the end are trimmed so that the search matches however many of them follow the
  // folder in the text.
  std::string base = "file://" + user.Native("").toStdString();
  while (!base.empty() && base.back() == '/') base.pop_back();
  for (size_t at = text.find(base); at != std::string::npos; at = text.find(base, at)) {
    size_t end = at + base.size();
    while (end < text.size() && text[end] == '/') ++end;
    text.replace(at, end - at, "ROOT/");
  }
  return text;
}

// Returns the first stretch from one text to the other, both included. If either is missing, b is
// npos and the result names the start text, so a failed comparison shows what was looked for.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t a = text.find(from);
  const size_t b = a == std::string::npos ? a : text.find(to, a);
  return b == std::string::npos ? "<no " + from + ">" : text.substr(a, b + to.size() - a);
}

class PageEmitterTest : public test::EmitTest {
protected:
  // The base fixture has to run first, as it provides page and panel. The printer is then pointed
  // at the page, which the emitters and the script functions consult.
  void SetUp() override {
    EmitTest::SetUp();
    QDir().mkpath(user.Native("out"));
    CompileSettings().PreviewFolder = user.Studio("preview");
    page->SetRect(0, 0, 300, 100);
    panel->SetRect(0, 0, 300, 100);
    XSLPrinter().SetPage(page.get());
  }
  // The printer is given a raw pointer to the page, so it is cleared before the base fixture is
  // torn down. The start page script is shared state too and would otherwise reach the next test.
  void TearDown() override {
    XSLPrinter().SetPage(nullptr);
    StartPageScript().clear();
    EmitTest::TearDown();
  }

  // The page compiled by the driver; the file's text with LF line ends.
  std::string Compile(TOutput output) {
    const std::string file = user.Studio(output == kXsl ? "out/home.xsl" : "out/home.html");
    try {
      // An exception does not end the helper: its text goes to outcome and whatever file exists is
      // still read. Tests that need a clean compile therefore compare outcome with an empty
      // string.
      XSLCompiler().CompilePage(page.get(), file, "", output == kXsl ? cmXslStylesheet : cmHtmlDocument);
    } catch (const std::exception& e) {
      outcome = e.what();
    }
    QFile f(user.Native(output == kXsl ? "out/home.xsl" : "out/home.html"));
    if (!f.open(QIODevice::ReadOnly)) return "<no file>";
    // Line ends are unified before the folder is replaced, which makes the result independent of
    // the temporary folder's name.
    return WithRoot(Unix(f.readAll().toStdString()), user);
  }

  static void SetAll(TBaseElement* e, const TProps& props) {
    for (const auto& [path, value] : props) Set(e, path, value);
  }

  // The printer keeps its indent level between calls. Resetting it lets each piece start at the
  // left margin, so the opening and closing parts of an element can be compared separately.
  static std::string Shown(const std::string& text) {
    XSLPrinter().SetIndentLevel(0);
    return Unix(XSLPrinter().FormatText(text));
  }

  // Stays empty unless a compile throws; Compile sets it but does not reset it.
  std::string outcome;
};

// --- head and body --------------------------------------------------------------------------

struct HeadCase {
  // One page and what it should give: props are set on the page as properties, switches as element
  // variables. head is the complete head element, while body is only the start tag.
  const char* name;
  TProps props;
  TProps switches;
  TOutput output;
  std::string head, body;
};

void PrintTo(const HeadCase& c, std::ostream* os) {
  *os << c.name;
}

class PageHeadTest : public PageEmitterTest, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(PageHeadTest, TheHeadAndBodyFollowThePageProperties) {
  const HeadCase& c = GetParam();
  // Properties are set before the compile, since Compile reads the page as it stands.
  SetAll(page.get(), c.props);
  // The compile starts with an empty pool; element variables set the switches on the way in.
  for (const auto& [name, value] : c.switches) Set(page.get(), name, value, kGenVarType);
  const std::string text = Compile(c.output);
  EXPECT_EQ(Between(text, "<head>", "</head>"), c.head);
  // Ends at the first ">", so just the body's start tag with its attributes is compared.
  EXPECT_EQ(Between(text, "<body", ">"), c.body);
  EXPECT_EQ(outcome, "");
}

const HeadCase kHeadCases[] = {
    {"a stylesheet",
     {{"useqx", "False"}, {"title", "Shop $vof(/t)"}},
     {},
     kXsl,
     R"~(<head>

  <title>Shop <xsl:value-of select="/root/t"/></title>
  <meta http-equiv="content-language" content="en-us"/>
  <meta name="Generator" content="Quillon Application Studio"/>
  <style type="text/css"> 
    * {-moz-box-sizing: border-box; box-sizing: border-box;}
    .c1   {margin: 0px}
    .c2   {text-align: left}
  </style>

</head>)~",
     "<body  topmargin=\"0\" leftmargin=\"0\" class=\"c1\">"},
    {"an XHTML document with metas, head code and no caching",
     {{"useqx", "False"},
      {"doctype.public", "-//W3C//DTD XHTML 1.0 Transitional//EN"},
      {"title", "Shop & Co"},
      {"metas", "<meta name=\"robots\">none</meta><meta name=\"refresh\" ishttp=\"true\">30</meta>"},
      {"headhtml", "<link rel=\"icon\" href=\"i.png\"/>\r\n\r\n  <!--a&nbsp;b-->"},
      {"cached", "false"},
      {"align", "Right"}},
     {},
     kHtml,
     R"~(<head>

  <title>Shop &amp; Co</title>
  <meta http-equiv="content-type" content="text/html; charset=iso-8859-1"/>
  <meta http-equiv="content-language" content="en-us"/>
  <meta name="Generator" content="Quillon Application Studio"/><meta http-equiv="Pragma" content="no-cache"/>
  <meta http-equiv="Expires" content="-1"/>
  <meta name="robots" content="none"/>
  <meta http-equiv="refresh" content="30"/>
  
  <link rel="icon" href="i.png"/>
    <!--a&nbsp;b-->
  <style type="text/css"> 
    * {-moz-box-sizing: border-box; box-sizing: border-box;}
    .c1   {margin: 0px}
    .c2   {text-align: left}
    .c3   {height: 100px; text-align: left}
  </style>

</head>)~",
     "<body  class=\"c1\">"},
    {"the switches leave the metas out",
     {{"useqx", "False"}, {"title", "T"}},
     {{"SUPPRESS-CONTENT-TYPE", "true"}, {"SUPPRESS-CONTENT-LANGUAGE", "TRUE"}, {"SUPPRESS-GENERATOR", "true"}},
     kHtml,
     R"~(<head>

  <title>T</title>
  <style type="text/css"> 
    * {-moz-box-sizing: border-box; box-sizing: border-box;}
    .c1   {margin: 0px}
    .c2   {text-align: left}
  </style>

</head>)~",
     "<body  topmargin=\"0\" leftmargin=\"0\" class=\"c1\">"},
    {"a page that leaves the client library calls it from its body",
     {{"title", "T"},
      {"events.onload", "init()"},
      {"events.onunload", "done()"},
      {"events.onleave", "save()"},
      {"events.onclick", "hit()"}},
     {{"SUPPRESS-GENERATOR", "true"}},
     kHtml,
     R"~(<head>

  <title>T</title>
  <meta http-equiv="content-type" content="text/html; charset=iso-8859-1">
  <meta http-equiv="content-language" content="en-us">
  
  <style type="text/css"> 
    * {-moz-box-sizing: border-box; box-sizing: border-box;}
    .c1   {margin: 0px}
    .c2   {text-align: left}
  </style>
  <script type="text/javascript" src="ROOT/lib/sys/quillon/ROOT/quillon/face/Common.js"></script>
  <script type="text/javascript" src="ROOT/lib/sys/quillon/ROOT/quillon/face/_resources/en/Common.js"></script>

</head>)~",
     "<body  onclick=\"hit()\" topmargin=\"0\" leftmargin=\"0\" class=\"c1\" onload=\"is_leaving = true; init()\" "
     "onunload=\"if (is_leaving) save();done()\">"},
};
INSTANTIATE_TEST_SUITE_P(Heads, PageHeadTest, ::testing::ValuesIn(kHeadCases));

// Combines three settings that move things out of their usual place: the alignment wraps the
// content in a table, the variable sends the scripts behind it, and nocache adds a second head.
TEST_F(PageEmitterTest, AnAlignedPageWrapsItsBodyAndItsScriptsMayGoLast) {
  Set(page.get(), "align", "Center");
  Set(page.get(), "fixedheight", "False");
  Set(page.get(), "nocache", "True");
  Set(page.get(), "PLACE_SCRIPTS_AT_THE_BOTTOM", "1", kGenVarType);
  const std::string text = Compile(kXsl);
  // Checks the first head only; the scripts have to turn up further down instead.
  EXPECT_EQ(Between(text, "<head>", "</head>").find("<script"), std::string::npos) << text;
  const std::string body = Between(text, "<body", "</html>");
  // The outer table fills the window so that its single cell can centre the page's own table,
  // which opens directly inside it.
  EXPECT_NE(body.find(">\n<table cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" height=\"100%\"><tr><td "
                      "align=\"center\">\n<table cellspacing"),
            std::string::npos)
      << body;
  // The scripts come after the wrapper has been closed, still inside the body.
  EXPECT_NE(body.find("</table>\n</td></tr></table>\n<xsl:text>\n</xsl:text><script type=\"text/javascript\" "
                      "src=\"ROOT/lib/sys/quillon/ROOT/quillon/face/Common.js\"></script>"),
            std::string::npos)
      << body;
  // The no-cache metas are repeated in a head after the body, in addition to the page's normal
  // head.
  EXPECT_NE(body.find(R"~(</body>
<head>
  <meta http-equiv="Pragma" content="no-cache"/>
  <meta http-equiv="Expires" content="-1"/>
</head>
</html>)~"),
            std::string::npos)
      << body;
  EXPECT_EQ(outcome, "");
}

// Page functions come first, then the groups by number. Neighbouring inline scripts of group 1
// merge into one block and their blank lines are dropped. In group 2 the file x.js was added
// between d() and e(), so these stay in separate blocks on either side of it and run in that
// order.
TEST_F(PageEmitterTest, ScriptsKeepTheirGroupsInOrder) {
  TXSLPrinter& p = XSLPrinter();
  p.AddPageScript("f", "function f() {}", true);
  p.AddInlineScript("a();", 1);
  p.AddInlineScript("b();\r\n\r\nc();", 1);
  p.AddInlineScript("d();", 2);
  p.AddScriptFile("x.js", 2);
  p.AddInlineScript("e();", 2);
  // Sorting comes before the texts are requested; both renderings below use the same sorted items.
  p.SortScriptsAndCss();
  EXPECT_EQ(Shown(GetPageScripts()),
            R"~(<xsl:text>
</xsl:text><script type="text/javascript"><xsl:comment>
  function f() {}
// </xsl:comment></script>
<xsl:text>
</xsl:text><script type="text/javascript"><xsl:comment>
  a();
  b();
  c();
// </xsl:comment></script>
<xsl:text>
</xsl:text><script type="text/javascript"><xsl:comment>
  d();
// </xsl:comment></script>
<xsl:text>
</xsl:text><script type="text/javascript" src="x.js"></script>
<xsl:text>
</xsl:text><script type="text/javascript"><xsl:comment>
  e();
// </xsl:comment></script>)~");
  // Switching to an HTML document changes only the wrapping: the same scripts appear in the same
  // order without xsl:text and xsl:comment.
  HtmlDocument();
  EXPECT_EQ(Shown(GetPageScripts()),
            R"~(<script type="text/javascript">
  function f() {}
// </script>
<script type="text/javascript">
  a();
  b();
  c();
// </script>
<script type="text/javascript">
  d();
// </script>
<script type="text/javascript" src="x.js"></script>
<script type="text/javascript">
  e();
// </script>)~");
}

TEST_F(PageEmitterTest, StyleRulesAndSheetsFormTheStyleBlocks) {
  TXSLPrinter& p = XSLPrinter();
  // A named selector is written as given. With "*" the printer makes up a class name from the
  // rule, here .w100p for a width of 100%.
  p.RegisterCssClass("color: red", "a");
  p.RegisterCssClass("width: 100%", "*");
  p.AddInlineCss("p {margin:0}", 1);
  p.AddCssFile("s.css", 1);
  // Groups 2 and 3 share one style element, since no sheet file stands between them. The file
  // s.css, added after the inline rules of group 1, is what separates those from the later ones.
  p.AddInlineCss("h1 {x:y}\r\nh2 {z:w}", 2);
  p.AddInlineCss("h3 {v:u}", 3);
  p.SortScriptsAndCss();
  EXPECT_EQ(Shown(GetPageCss()),
            R"~(<style type="text/css"> 
  * {-moz-box-sizing: border-box; box-sizing: border-box;}
  a     {color: red}
  .w100p {width: 100%}
</style>
<style type="text/css"> 
  p {margin:0}
</style>
<link rel="stylesheet" type="text/css" href="s.css"></link>
<style type="text/css"> 
  h1 {x:y}
  h2 {z:w}
  h3 {v:u}
</style>)~");
}

// --- repeated containers --------------------------------------------------------------------

struct RepeatCase {
  // compactParent says whether the surrounding table is compact, in which case an item brings no
  // row or cell of its own. head and tail are the texts written before and after the item's
  // content.
  const char* name;
  TProps props;
  bool compactParent;
  std::string head, tail;
};

void PrintTo(const RepeatCase& c, std::ostream* os) {
  *os << c.name;
}

class RepeatLayoutTest : public PageEmitterTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatLayoutTest, RowsFollowTheDirectionAndTheBlockSize) {
  const RepeatCase& c = GetParam();
  SetAll(panel, c.props);
  MakeCurrent(panel);
  // The pushed parameter should appear right after the template's start tag. It is popped at the
  // end to leave the shared stack as it was.
  RepeatParamStack().Push("<xsl:param name=\"p\"/>");
  // The template name is generated from the element, so it is replaced by T to keep the expected
  // texts fixed.
  const std::string name = "TMPL_" + AutoElementName(panel);
  // Phase 0 writes the opening part and phase 1 the closing part; phase 2 has nothing to write for
  // the repeat.
  EXPECT_EQ(ReplaceAllText(Shown(RepeatLayoutXsl(0, c.compactParent)), name, "T"), c.head);
  EXPECT_EQ(Shown(RepeatLayoutXsl(1, c.compactParent)), c.tail);
  EXPECT_EQ(RepeatLayoutXsl(2, c.compactParent), "");
  RepeatParamStack().Pop();
}

// With a block size of 3 a row opens where position() mod 3 is 1 and closes where it is 0 or at
// the last item. Five items open rows at 1 and 4 and close them at 3 and 5, so a short last row is
// closed too. The start and end tags lie in different xsl:if elements, which XML would not allow
// as real tags, so they are written as unescaped text. Horizontal with a block size fills columns:
// each block is a cell with its own table.
const RepeatCase kRepeatCases[] = {
    {"one item a row",
     {},
     false,
     "<xsl:template name=\"T\"><xsl:param name=\"p\"/>\n<tr>\n  <td>",
     "</td>\n</tr>\n</xsl:template>"},
    {"one item a row of a compact parent",
     {{"repeat.blockby", "1"}},
     true,
     "<xsl:template name=\"T\"><xsl:param name=\"p\"/>",
     "</xsl:template>"},
    {"all items in one row",
     {{"repeat.direction", "Horizontal"}, {"onslip.valign", "Top"}},
     false,
     R"~(<xsl:template name="T"><xsl:param name="p"/><xsl:if test="position() = 1">
  <xsl:text disable-output-escaping="yes">&lt;tr&gt;</xsl:text>
</xsl:if>
<td valign="top">)~",
     R"~(</td>
<xsl:if test="position() = last()">
  <xsl:text disable-output-escaping="yes">&lt;/tr&gt;</xsl:text>
</xsl:if></xsl:template>)~"},
    {"three items a column",
     {{"repeat.direction", "horizontal"}, {"repeat.blockby", "3"}, {"onslip.valign", "Bottom"}},
     false,
     R"~(<xsl:template name="T"><xsl:param name="p"/>
  <xsl:if test="position() mod 3 = 1">
    <xsl:text disable-output-escaping="yes">&lt;td valign="bottom"&gt;&lt;table cellspacing="0" cellpadding="0" &gt;</xsl:text>
  </xsl:if>
  <tr>
    <td valign="bottom">)~",
     R"~(</td>
</tr>
<xsl:if test="(position() mod 3 = 0) or (position() = last())">
  <xsl:text disable-output-escaping="yes">&lt;/table&gt;&lt;/td&gt;</xsl:text>
</xsl:if>
</xsl:template>)~"},
    {"three items a row",
     {{"repeat.blockby", "3"}},
     false,
     R"~(<xsl:template name="T"><xsl:param name="p"/>
  <xsl:if test="position() mod 3 = 1">
    <xsl:text disable-output-escaping="yes">&lt;tr&gt;</xsl:text>
  </xsl:if>
  <td>)~",
     R"~(</td>
<xsl:if test="(position() mod 3 = 0) or (position() = last())">
  <xsl:text disable-output-escaping="yes">&lt;/tr&gt;</xsl:text>
</xsl:if>
</xsl:template>)~"},
    {"a block size from the data",
     {{"repeat.blockby", "/cfg.n"}},
     false,
     R"~(<xsl:template name="T"><xsl:param name="p"/>
  <xsl:if test="position() mod /root/cfg/n = 1">
    <xsl:text disable-output-escaping="yes">&lt;tr&gt;</xsl:text>
  </xsl:if>
  <td>)~",
     R"~(</td>
<xsl:if test="(position() mod /root/cfg/n = 0) or (position() = last())">
  <xsl:text disable-output-escaping="yes">&lt;/tr&gt;</xsl:text>
</xsl:if>
</xsl:template>)~"},
};
INSTANTIATE_TEST_SUITE_P(Repeats, RepeatLayoutTest, ::testing::ValuesIn(kRepeatCases));

// --- panels ---------------------------------------------------------------------------------

struct PanelCase {
  // compactParent describes the table around the panel, and an empty elementType leaves the panel
  // an ordinary one. code holds the opening and closing output joined by "|".
  const char* name;
  TProps props;
  std::string elementType;
  bool compactParent;
  TOutput output;
  std::string code;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

class PanelTest : public PageEmitterTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTest, WritesItsTableForm) {
  const PanelCase& c = GetParam();
  // The output kind is switched before anything is emitted, as it decides whether a repeat is
  // written at all.
  if (c.output == kHtml) HtmlDocument();
  SetAll(panel, c.props);
  if (!c.elementType.empty()) panel->SetAttr("elmtype", c.elementType);
  // Two tables are pushed: the first plays the parent, whose Compact flag selects between table
  // and tbody, and the second is the panel's own.
  TableStack().PushNew()->Compact = c.compactParent ? 1 : 0;
  TableStack().PushNew();
  PanelStyle().Reset(tkTable);
  MakeCurrent(panel);
  std::string open, close;
  // Both phases must run on the same stacks, because the closing part depends on what the opening
  // part left there.
  EmitElement(0, open);
  EmitElement(1, close);
  const std::string name = "TMPL_" + AutoElementName(panel);
  // The bar marks the place where the panel's children would be written.
  EXPECT_EQ(ReplaceAllText(Shown(open) + "|" + Shown(close), name, "T"), c.code);
  EXPECT_EQ(Logged(), std::vector<std::string>{});
}

// Inside a compact parent the panel is a tbody, because the parent already supplies the table. A
// process block there puts its id on the row instead of on the tbody. The closing part contains a
// placeholder for hidden fields that ends in the id of the panel's own table, 2 as the second one
// pushed. A repeat turns the panel into a named template, which an HTML document cannot have, so
// there it is ignored.
const PanelCase kPanelCases[] = {
    {"a panel is a table",
     {{"htmlid", "p1"}, {"title", "T"}, {"xslcodebc", " <xsl:value-of select=\"x\"/> "}},
     "",
     false,
     kXsl,
     R"~(<table id="p1" title="T">|<xsl:value-of select="x"/>
<tr><td height='1'>***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_2|0;</td></tr>
</table>)~"},
    {"a panel of a compact parent is a body of rows",
     {{"htmlid", "p1"}, {"title", "T"}},
     "",
     true,
     kXsl,
     R"~(<tbody id="p1" title="T"><tr>|<tr><td height='1'>***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_2|0;</td></tr>
</tr>
</tbody>)~"},
    {"a process block is wrapped in a full-width table",
     {},
     "ProcessBlock",
     false,
     kXsl,
     R"~(<table cellspacing="0" cellpadding="0" width="100%"><tr><td>
  <table>|<tr><td height='1'>***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_2|0;</td></tr>
</table>
</td></tr></table>)~"},
    {"a process block of a compact parent puts its attributes on the row",
     {{"htmlid", "p1"}},
     "ProcessBlock",
     true,
     kXsl,
     R"~(<tbody>
  <tr id="p1">|<tr><td height='1'>***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_2|0;</td></tr>
</tr>
</tbody>)~"},
    {"a target area is a div",
     {},
     "TargetArea",
     false,
     kXsl,
     R"~(<div>
  <table>|<tr><td height='1'>***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_2|0;</td></tr>
</table>
</div>)~"},
    {"a repeated panel is its own template",
     {{"repeat.foreach", "/items.item"}},
     "",
     false,
     kXsl,
     R"~(<xsl:template name="T">
<tr>
  <td>
    <table>|<tr><td height='1'>***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_2|0;</td></tr>
</table>
</td>
</tr>
</xsl:template>)~"},
    {"an HTML document does not repeat",
     {{"repeat.foreach", "/items.item"}},
     "",
     false,
     kHtml,
     R"~(<table>|<tr><td height='1'>***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_2|0;</td></tr>
</table>)~"},
};
INSTANTIATE_TEST_SUITE_P(Panels, PanelTest, ::testing::ValuesIn(kPanelCases));

// A source area is open between the two phases: phase 0 pushes its name and marks the page as an
// Ajax source, and phase 1 pops it again.
TEST_F(PageEmitterTest, APanelHandsOnItsHiddenFieldsAndItsArea) {
  panel->SetAttr("elmtype", "SourceArea");
  TableStack().PushNew();
  // The pointer is kept so that the test can fill in hidden fields as children would, and then
  // look at what phase 1 did with them.
  TTableInfo* own = TableStack().PushNew();
  MakeCurrent(panel);
  std::string out;
  EmitElement(0, out);
  EXPECT_EQ(XSLPrinter().AreaStack().Peek(), "Panel1");
  EXPECT_TRUE(XSLPrinter().AjaxSourcePage());
  // Set between the phases, because phase 1 is what collects the fields.
  own->Hiddens = "<input name=\"h\"/>";
  EmitElement(1, out);
  EXPECT_EQ(XSLPrinter().AreaStack().Count(), 0);
  // The fields move to a pool variable named after the table's id, the same name the placeholder
  // in the panel's output carries. The table's own copy is emptied, so they are not written twice.
  EXPECT_EQ(VarPool().GetVariable("HIDDENS_INSERTION_POINT_" + std::to_string(own->Id)), "<input name=\"h\"/>");
  EXPECT_EQ(own->Hiddens, "");

  // A condition never has an id.
  TBaseElement* condition = Add(Add(panel, "CP", test::kCondPanel), "C1", test::kCondition);
  Set(condition, "htmlid", "c");
  MakeCurrent(condition);
  EmitElement(0, out);
  EXPECT_EQ(out.find("id="), std::string::npos) << out;
}

// --- head elements --------------------------------------------------------------------------

TEST_F(PageEmitterTest, HeadElementsAddTheirScriptsSheetsAndTemplates) {
  TBaseElement* script = Add(panel, "S1", kScript);
  Set(script, "seq", "5");
  Set(script, "embscript", "go($vof(/a));");
  Set(script, "source", "http://cdn.org/x.js");
  TBaseElement* css = Add(panel, "C1", kCss);
  // A negative sequence ends up in group 0, as the expected list shows, while the script's 5 is
  // kept as its group.
  Set(css, "seq", "-2");
  Set(css, "embcss", "p {color:red}");
  Set(css, "source", "http://cdn.org/x.css");
  TBaseElement* xsl = Add(panel, "X1", kXslTemplate);
  Set(xsl, "contpage", "\\Site1\\common\\base");
  Set(xsl, "source", "http://x.org/t.xsl");
  Set(xsl, "embtemplate", "<xsl:template name=\"e\"><xsl:value-of select=\"/a.b\"/></xsl:template>");
  std::string out;
  for (TBaseElement* e : {script, css, xsl}) {
    MakeCurrent(e);
    // Phase 2 is the one in which these elements do their work; the output text must stay empty
    // for each of them.
    EmitElement(2, out);
    EXPECT_EQ(out, "");
  }
  TXSLPrinter& p = XSLPrinter();
  std::vector<std::string> listed;
  // Gathers four separate lists into one, so that a single comparison covers the group, the order
  // and the converted text of every entry.
  for (const auto& [key, item] : p.Scripts())
    listed.push_back("script " + std::to_string(item.Group) + " " + item.Source);
  for (const auto& [key, item] : p.StyleSheets())
    listed.push_back("css " + std::to_string(item.Group) + " " + item.Source);
  for (int i = 0; i < p.IncludeCount(); ++i) listed.push_back("include " + p.GetInclude(i));
  for (int i = 0; i < p.EmbeddedTemplateCount(); ++i) listed.push_back("template " + p.GetEmbeddedTemplate(i));
  // The embedded code of an element comes before its source file. Macros and paths are already
  // converted, and the contpage path has lost its leading backslash, turned its slashes and gained
  // ".xsl".
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "script 5 go(<xsl:value-of select=\"/root/a\"/>);", "script 5 http://cdn.org/x.js",
                        "css 0 p {color:red}", "css 0 http://cdn.org/x.css", "include Site1/common/base.xsl=*",
                        "include http://x.org/t.xsl=*",
                        "template <xsl:template name=\"e\"><xsl:value-of select=\"/root/a/b\"/></xsl:template>"}));

  // Includes are URLs of the files a preview reads; a build keeps them relative.
  EXPECT_EQ(Unix(GetXslIncludes()),
            R"~(<xsl:include href="Site1/common/base.xsl"/>
<xsl:include href="http://x.org/t.xsl"/>)~");
  // Build mode is global, so it is switched back right after the call; the checks that follow
  // expect preview behaviour.
  SetBuildRunning(true);
  EXPECT_EQ(Unix(GetXslIncludes()),
            R"~(<xsl:include href="Site1/common/base.xsl"/>
<xsl:include href="http://x.org/t.xsl"/>)~");
  SetBuildRunning(false);

  // An HTML document has no templates to include.
  HtmlDocument();
  // Compared as a difference, since the includes from the earlier part of the test are still in
  // the list.
  const int includes = p.IncludeCount();
  MakeCurrent(xsl);
  EmitElement(2, out);
  EXPECT_EQ(p.IncludeCount(), includes);
  EXPECT_EQ(Logged(), std::vector<std::string>{});
}

TEST_F(PageEmitterTest, AScriptOfTheIndexPageBecomesTheStartPageScript) {
  // The page's file name alone makes it the index page here, and it is set before the printer
  // receives the page again.
  page->SetFileName(":\\Site1\\index.htm.qxpa");
  XSLPrinter().SetPage(page.get());
  TBaseElement* script = Add(panel, "S1", kScript);
  Set(script, "embscript", "location.href = 'display.qxpage?pg=home';");
  MakeCurrent(script);
  std::string out;
  EmitElement(2, out);
  // The script is kept for the start page with its "display.qxpage" address rewritten, and is not
  // added to the ordinary scripts as well.
  EXPECT_EQ(StartPageScript(), "location.href = 'display.doms?pg=home';");
  EXPECT_TRUE(XSLPrinter().Scripts().empty());
}

// A bare file name is resolved against the project's pages folder and, in a preview, written as a
// full file URL.
TEST_F(PageEmitterTest, AnIncludedStylesheetOfTheProjectIsIncludedFromItsFile) {
  TBaseElement* xsl = Add(panel, "X1", kXslTemplate);
  Set(xsl, "source", "t.xsl");
  const std::string text = Compile(kXsl);
  EXPECT_EQ(Between(text, "<xsl:include", "/>"), "<xsl:include href=\"ROOT/shop/Site1/pages/t.xsl\"/>");
}

// --- the sample pages -----------------------------------------------------------------------

class ShopPageTest : public test::ProjectTest {
protected:
  static void SetUpTestSuite() {
    ProjectTest::SetUpTestSuite();
    InstallObjectModelServices();
  }
  // The page compiler is installed before the project is loaded. The sample is copied into the
  // temporary folder first, so a test neither changes nor depends on files left in the original.
  void SetUp() override {
    ProjectTest::SetUp();
    InstallPageCompiler();
    // Texts belong to the content emitters; this one writes its cell and leaves the cell's style level.
    RegisterElementEmitter(kText, [] {
      const std::string td = "<td" + CellStyle().GetAttributes(false, true) + ">" + GetPropText("value") + "</td>";
      StyleStacks().PopAll(0);
      return td;
    });
    const QString source = QDir::cleanPath(ToQString(test::DataPath("../../../samples/shop")));
    ASSERT_TRUE(CopyFolderTree(FromNativePath(source.toStdString()), user.Studio("work/shop")));
    QDir().mkpath(user.Native("out"));
    CompileSettings().PreviewFolder = user.Studio("preview");
    project = NewProject();
    project->LoadFromFile(user.Studio("work/shop") + "\\shop.qxpr");
    // Stops here if loading reported errors, which would otherwise show up as confusing
    // differences in the compiled page.
    ASSERT_EQ(Errors(), std::vector<std::string>{});
  }
  void TearDown() override {
    RegisterElementEmitter(kText, {});
    CompileSettings() = TCompileSettings();
    SetCompilerServices(nullptr);
    SetXmlTextCompileHooks({});
    SetCurrentSiteNameHook({});
    ProjectTest::TearDown();
  }

  // The page compiled into Output, with the temporary folders as ROOT.
  std::string Compile(const std::string& site, const std::string& name, const std::string& output, int mode) {
    TProjectSite* owner = project->Sites().FindByName(site);
    if (!owner) return "<no site>";
    auto* page = dynamic_cast<TVPage*>(owner->SubPages().Find(name));
    if (!page) return "<no page>";
    // The page's content is read from its own file before the compile; finding it in the site is
    // not enough.
    page->LoadFromFile(page->GetFileName(), "");
    XSLCompiler().CompilePage(page, user.Studio(ToQString("out/" + output)), "", mode);
    QFile f(user.Native(ToQString("out/" + output)));
    if (!f.open(QIODevice::ReadOnly)) return "<no file>";
    // Unlike the helper of the emitter tests, this keeps carriage returns, so the golden files
    // have to match in their line ends too.
    return WithRoot(f.readAll().toStdString(), user);
  }

  // A golden file that cannot be opened gives a text with its name, which differs from the "<no
  // file>" of Compile. Two missing files therefore never compare as equal.
  static std::string Golden(const std::string& name) {
    QFile f(ToQString(test::DataPath(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<no golden " + name + ">";
  }

  TProject* project = nullptr;
};

// The golden comparison covers the whole path from the loaded project to the stylesheet; the empty
// log shows that the compile finished without complaints.
TEST_F(ShopPageTest, TheSearchPageCompilesIntoItsStylesheet) {
  EXPECT_EQ(Compile("Shop", "home", "home.xsl", cmXslStylesheet), Golden("shop-home.xsl"));
  EXPECT_EQ(Logged(), "");
}

// The same path in HTML mode and on a second site, so the lookup by site name is exercised as
// well.
TEST_F(ShopPageTest, TheLoginPageCompilesIntoItsDocument) {
  EXPECT_EQ(Compile("Admin", "login", "login.html", cmHtmlDocument), Golden("admin-login.html"));
  EXPECT_EQ(Logged(), "");
}

}  // namespace
}  // namespace qx
