// The page skeleton printer: layout codes, queued blocks, skeleton filling,
// events and their insertion points, CSS classes, script order and the
// variable markers resolved after the walk.
#include "compiler/xslprinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <optional>
#include <tuple>
#include <vector>

#include "compiler/compilesettings.h"
#include "foundation/eventlog.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/testing/tempuser.h"
#include "model/varpool.h"

namespace qx {
namespace {

class PrinterTest : public testing::Test {
protected:
  void SetUp() override {
    GetEventHandler()->Clear();
    p.Reset(user.Studio("page.xsl"));
  }
  void TearDown() override {
    SetXSLPrinterHooks({});
    CompileSettings() = TCompileSettings();
    VarPool().ClearScope(vsPlain);
    StaticAttributes().Clear();
    DynamicAttributes().Clear();
  }
  std::optional<std::string> Written() const {
    QFile f(user.Native("page.xsl"));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll().toStdString();
  }
  // Element attributes go to the static list and print as name="value".
  static void InstallStaticAttributes() {
    TXSLPrinterHooks hooks;
    hooks.AddElementAttribute = [](const std::string& n, const std::string& v) { StaticAttributes().Add(n, v); };
    hooks.GetStaticAttributes = [] {
      std::string out;
      for (int i = 0; i < StaticAttributes().Count(); ++i)
        out += " " + StaticAttributes().GetName(i) + "=\"" + StaticAttributes().GetValue(i) + "\"";
      return out;
    };
    SetXSLPrinterHooks(hooks);
  }

  test::TempUser user;
  TXSLPrinter p;
};

TEST_F(PrinterTest, LayoutCodesBreakLinesAndMoveTheLevel) {
  const std::string in = "\x03\x03", nl = "\x03\x04", out = "\x03\x05", marker = "\x03\x06";
  const std::tuple<int, std::string, std::string, int> cases[] = {
      {0, "a" + in + "b", "a\r\n  b", 1},
      {1, "a" + out + "b", "a\r\nb", 0},
      {1, "a" + nl + "b", "a\r\n  b", 1},
      {2, "x" + marker, "x2;", 2},
      // Pairs merge before they are applied.
      {0, "<a>" + in + out + "</a>", "<a>\r\n</a>", 0},
      {1, "x" + out + in + "y", "x\r\n  y", 1},
      {1, "x" + nl + out + "y", "x\r\ny", 0},
      {0, "x" + nl + in + "y", "x\r\n  y", 1},
      {0, out + "a", "\r\na", 0},
      // A code that is none of ours loses its 3 only.
      {0, "a\x03z\x03", "az", 0},
  };
  for (const auto& [start, text, expected, end] : cases) {
    p.SetIndentLevel(start);
    EXPECT_EQ(p.ApplyLayoutCodes(text), expected) << text;
    EXPECT_EQ(p.IndentLevel(), end) << text;
  }
}

TEST_F(PrinterTest, LinesGoToTheBodyToQueuedBlocksOrToTheCapture) {
  p.Indent();
  p.PrintLine("<a v=\"$semi-column.\">p-.e-.r-.C-.e-.n-.t-.s-.i-.g-.n-</a>");
  p.BeginQueue();
  p.PrintLine("<t1>\x03\x03<x/>\x03\x05</t1>");
  p.BeginQueue();
  p.PrintLine("<t2/>");
  p.EndQueue();
  p.EndQueue();
  p.BeginCapture();
  p.PrintLine("c\x03\x03");
  EXPECT_EQ(p.GetCapture(), "c\x03\x03");
  p.EndCapture();
  EXPECT_EQ(p.GetCapture(), "");
  EXPECT_EQ(p.IndentLevel(), 1);
  p.FlushQueues();
  EXPECT_EQ(p.BodyLineCount(), 1);
  // The block finished last comes first; every block begins with an empty line.
  EXPECT_EQ(p.OutputLines(),
            (std::vector<std::string>{"  <a v=\";\">%</a>", "", "<t1>\r\n  <x/>\r\n</t1>", "", "<t2/>"}));

  p.SetMode(cmHtmlDocument);
  p.PrintLine("$semi-column.");
  EXPECT_EQ(p.OutputLines().back(), "$semi-column.");
}

TEST_F(PrinterTest, TheSkeletonIsFilledPlaceholderByPlaceholder) {
  p.SetSkeleton(
      "<xsl:stylesheet version=\"1.0\">\r\n<b ${static-body-attrs}>${foo}:${encoding}\r\n${top-defs}\r\n"
      "${body-code}${xsl-templates}</xsl:stylesheet>");
  p.SetUsesQzNamespace(true);
  p.SetPageInformation("{/root/pageinfo}");
  p.SetStaticBodyAttrs(" class=\"k\"");
  p.SetEncoding("UTF-8");
  p.SetDescriptor("<qx:page/>");
  p.SetIncludeBlock("<xsl:include href=\"a.xsl\"/>");
  p.SetPageTopCode("<xsl:variable name=\"v\"/>");
  p.PrintLine("<p/>");
  p.BeginQueue();
  p.PrintLine("<t/>");
  p.EndQueue();
  p.FlushQueues();
  p.Write();
  EXPECT_EQ(Written(),
            "<xsl:stylesheet version=\"1.0\" xmlns:qz=\"urn:vessar-quillon:qz\">\r\n"
            "<b  class=\"k\" qz:pageInfo=\"{/root/pageinfo}\">foo:UTF-8\r\n"
            "<qx:page/>\r\n<xsl:include href=\"a.xsl\"/>\r\n<xsl:variable name=\"v\"/>\r\n"
            "<p/>\r\n\r\n<t/>\r\n</xsl:stylesheet>\r\n");
  EXPECT_TRUE(p.OutputLines().empty());
  EXPECT_EQ(GetEventHandler()->HighestLevel(), 0);

  // A placeholder without its end writes nothing and says so.
  QFile::remove(user.Native("page.xsl"));
  p.Reset(user.Studio("page.xsl"));
  p.SetSkeleton("<html>\r\n${body-code");
  p.Write();
  EXPECT_EQ(Written(), std::nullopt);
  EXPECT_EQ(GetEventHandler()->HighestLevel(), 3);

  // A configuration page has no page file.
  p.Reset(user.Studio("page.xsl"));
  p.SetSkeleton("<html/>");
  p.SetConfigPage(true);
  p.Write();
  EXPECT_EQ(Written(), std::nullopt);
}

TEST_F(PrinterTest, EventsMergeAndBecomeAttributes) {
  InstallStaticAttributes();
  p.AddBodyEvent("onclick", " a() ");
  p.AddBodyEvent("onclick", "b()");
  p.AddBodyEvent("onblur", "x;");
  p.AddBodyEvent("onblur", "y");
  p.AddBodyEvent("onfocus", "f=");
  p.AddBodyEvent("onfocus", "g");
  p.AddBodyEvent("onload", "  ");
  EXPECT_EQ(p.BodyEvents(), (std::vector<std::string>{"onclick=a();b()", "onblur=x;y", "onfocus=f=g"}));

  p.SetUsesQzNamespace(true);
  p.ApplyBodyEvents();
  EXPECT_EQ(StaticAttributes().Count(), 4);
  EXPECT_EQ(StaticAttributes().GetName(3), "onload");
  EXPECT_EQ(StaticAttributes().GetValue(3), "VIzo.initialize()");
  p.AddBodyEvent("onload", "start()");
  p.ApplyBodyEvents();
  EXPECT_EQ(StaticAttributes().GetValue(3), "VIzo.initialize();start()");

  // Form events replace their form's markers; the markers of other forms go.
  const std::string marker = "***FormEventsInsertionPoint*";
  p.AddFormEvent("f2", "onreset", "clear()");
  p.AddFormEvent("f1", "onsubmit", "check()");
  p.AddFormEvent("f1", "onreset", "undo()");
  p.PrintLine("<form" + marker + "Static***(f1)0;>" + marker + "Dynamic***(f1)0;");
  p.PrintLine("<form" + marker + "Static***(f2)0;>");
  p.PrintLine("<form" + marker + "Static***(f3)0;>" + marker + "Dynamic***(f3)0;");
  p.ResolveFormEventInsertionPoints();
  EXPECT_EQ(p.OutputLines(), (std::vector<std::string>{"<form onreset=\"undo()\" onsubmit=\"check()\">",
                                                       "<form onreset=\"clear()\">", "<form>"}));
}

TEST_F(PrinterTest, CssClassesAreNamedAndListed) {
  const std::pair<const char*, const char*> calls[] = {
      {"color: red", ""},    {"color: red", ""},   {"color: red", "*"},       {"width: 100%", "*"}, {"width:0px", "*"},
      {"height: 20px", "*"}, {"width: 100%", "*"}, {"color: blue", "a:link"}, {"  ", ""},
  };
  const std::vector<std::string> names = {"c1", "c1", "c1", "w100p", "w0", "h20", "w100p", "a:link", ""};
  std::vector<std::string> got;
  for (const auto& [style, selector] : calls) got.push_back(p.RegisterCssClass(style, selector));
  EXPECT_EQ(got, names);
  std::vector<std::string> entries;
  for (int i = 0; i < p.CssClassCount(); ++i) entries.push_back(p.GetCssClassEntry(i));
  EXPECT_EQ(entries, (std::vector<std::string>{".c1=color: red", "a:link=color: blue", ".h20=height: 20px",
                                               ".w0=width:0px", ".w100p=width: 100%"}));
}

TEST_F(PrinterTest, ScriptsAndStyleSheetsKeepTheirOrder) {
  p.AddScriptFile("js/app.js", 1);
  p.AddScriptFile("/quillon/face/Tools.js", 1);
  p.AddScriptFile("x.js?v=2", 1);
  p.AddScriptFile("/sys/quillon/face/Common.js", 1);
  p.AddScriptFile("js/app.js", 1);
  p.AddScriptFile(" ", 1);
  p.AddInlineScript("init();", 0);
  p.AddScriptFile("late.js", 2);
  p.AddCssFile("b.css", 2);
  p.AddCssFile("a.css", 1);
  p.AddInlineCss("p {}", 1);
  p.SortScriptsAndCss();
  std::vector<std::string> scripts, sheets;
  for (const auto& [key, entry] : p.Scripts()) scripts.push_back(key);
  for (const auto& [key, entry] : p.StyleSheets()) sheets.push_back(key);
  EXPECT_EQ(scripts, (std::vector<std::string>{"*", "/sys/quillon/face/Common.js", "x.js?v=2", "/quillon/face/Tools.js",
                                               "js/app.js", "late.js"}));
  EXPECT_EQ(sheets, (std::vector<std::string>{"a.css", "*", "b.css"}));
  EXPECT_EQ(p.Scripts().front().second.Source, "init();");
  EXPECT_EQ(p.Scripts().front().second.Inline, 1);
}

TEST_F(PrinterTest, RegisteredTextsAndGeneratedNames) {
  TXSLPrinterHooks hooks;
  hooks.ConvertMacros = [](const std::string& text, const std::string& context) { return context + "[" + text + "]"; };
  SetXSLPrinterHooks(hooks);
  p.AddPageScript("a", "f();", false);
  p.AddPageScript("a", "g();", true);
  p.AddPageScript("b", "h();", false);
  EXPECT_EQ(p.GetPageScripts(), "pagescript[f();]\x03\x04pagescript[h();]");
  p.AddProcessScript("x<y");
  EXPECT_EQ(p.GetProcessScripts(), "processscript[x&lt;y]\x03\x04");

  p.AddInclude(" t ", "t.xsl");
  p.AddInclude("t", "other.xsl");
  p.AddInclude(" ", "x.xsl");
  ASSERT_EQ(p.IncludeCount(), 1);
  EXPECT_EQ(p.GetInclude(0), "t=t.xsl");
  p.AddConfigBlock("<a/>\r\n<b/>\r\n");
  p.AddConfigBlock("  ");
  p.AddConfigBlock("<c/>");
  EXPECT_EQ(p.GetConfigBlocks(), "<a/>\r\n<b/>\r\n\r\n<c/>");
  p.AddDecimalFormat("std", ".", ",");
  EXPECT_EQ(p.GetDecimalFormats(),
            "<xsl:decimal-format name=\"std\" grouping-separator=\".\" decimal-separator=\",\"/>");

  p.AddEmbeddedTemplate("&lt;xsl:template name=&quot;e&quot;/&gt;");
  p.PrintEmbeddedTemplates();
  p.FlushQueues();
  EXPECT_EQ(p.OutputLines(), (std::vector<std::string>{"", "<xsl:template name=\"e\"/>"}));

  EXPECT_EQ(p.NewVariableName(), "xv1");
  EXPECT_EQ(p.NewMapName(), "map1");
  EXPECT_EQ(p.NewClassName(), "c1");
  EXPECT_EQ(p.CurrentRepeatIndex(), "");
  EXPECT_EQ(p.NextRepeatBlock(), 1);
  p.PushRepeatIndex();
  p.PushRepeatIndex();
  EXPECT_EQ(p.CurrentRepeatIndex(), "2");
  p.PopRepeatIndex();
  EXPECT_EQ(p.CurrentRepeatIndex(), "1");
  p.Reset("");
  EXPECT_EQ(p.NewVariableName(), "xv1");
  EXPECT_EQ(p.CurrentRepeatIndex(), "");
  EXPECT_EQ(p.IncludeCount(), 0);
}

TEST_F(PrinterTest, VariableMarkersTakeTheirValues) {
  TXSLPrinterHooks hooks;
  hooks.ConvertMacros = [](const std::string& text, const std::string& context) {
    return context == "%vofd" ? "[" + text + "]" : text;
  };
  SetXSLPrinterHooks(hooks);
  VarPool().SetVariable("HIDDENS_INSERTION_POINT_1", "<input/>\x03\x04<input/>", '0');
  VarPool().SetVariable("a_b", "v", '0');
  p.PrintLine("<table>***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_1|2;</table>");
  p.PrintLine("<tr><td height='1'></td></tr><TR><TD HEIGHT='1'></TD></TR>***VOFD_INSERTION_POINT:MISSING|0;x");
  p.PrintLine("<i>***VOFD_INSERTION_POINT:XSL_TEXT:a/b|0;</i>");
  p.SetHeadCode("<h>***VOFD_INSERTION_POINT:a_b|0;</h>");
  p.ResolveVofdInsertionPoints();
  EXPECT_EQ(p.OutputLines(),
            (std::vector<std::string>{"<table>[<input/>\r\n    <input/>]</table>", "x", "<i>[v]</i>"}));
  EXPECT_EQ(p.HeadCode(), "<h>[v]</h>");
  EXPECT_EQ(VarPool().ContextProperty(), nullptr);
}

}  // namespace
}  // namespace qx
