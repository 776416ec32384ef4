// The element walk over pages in memory, with stand-in emitters that print
// what they are asked for: grid cells and flow, generation conditions, repeats
// with their sorting and parameters, template elements, code templates,
// condition panels, the mode stacks and the compile context around each
// element; and the sample page compiled through the real driver.
#include "compiler/elementwalk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <string>

#include "compiler/expr/evaluator.h"
#include "compiler/expr/userfuncs.h"
#include "compiler/tablegrid.h"
#include "compiler/tests/emitfixture.h"
#include "compiler/xsltext.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "model/compilerservices.h"
#include "model/page.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

// These element type numbers are used twice over: as keys when an emitter is registered, and as
// the type passed to Child, so both sides must use the same value.
constexpr int kPage = 2, kScript = 11, kEditBox = 15, kText = 19;

// Drops every carriage return, so printed lines can be compared with raw string literals that hold
// plain newlines.
std::string Unix(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != '\r') out += c;
  return out;
}

// Reads the compile context at the moment of the call, so an emitter that calls it names the
// element the walk is standing on. Without a current element the name is empty.
std::string Name() {
  return CompileSettings().CurrentElement ? CompileSettings().CurrentElement->GetName() : std::string();
}

// Emitters that show what they were asked for.
void RegisterStandIns() {
  // The page emitter runs twice for one element: mode 0 asks for the opening part, any other mode
  // for the closing part.
  RegisterElementEmitter(kPage, [] { return std::string(EmitMode() == 0 ? "<page>" : "</page>"); });
  // The closing half prints the hidden fields gathered in the table on top of the stack as an XML
  // comment, which makes them visible in the expected text. An empty stack or a table without
  // hidden fields adds nothing.
  const auto container = [] {
    if (EmitMode() == 0) return "<table id=\"" + Name() + "\">";
    const TTableInfo* top = TableStack().Top();
    return std::string("</table>") + (top && !top->Hiddens.empty() ? "<!--" + top->Hiddens + "-->" : "");
  };
  for (const int kind : {test::kForm, test::kPanel, test::kCondition}) RegisterElementEmitter(kind, container);
  RegisterElementEmitter(test::kButton, [] { return "<button>" + Name() + "</button>"; });
  // An input offers the table's hidden fields after itself, as inputs do.
  RegisterElementEmitter(kEditBox, [] { return "<input name=\"" + Name() + "\"/>" + GetHiddensPlaceholder(); });
  RegisterElementEmitter(kScript, [] { return "<script>" + Name() + "</script>"; });
  // A text writes its own td with the style the grid left, and leaves the td level.
  RegisterElementEmitter(kText, [] {
    // The td is built before PopAll, while the style the grid left for it is still in place.
    const std::string td = "<td" + CellStyle().GetAttributes(false, true) + ">" + Name() + "</td>";
    StyleStacks().PopAll(0);
    return td;
  });
}

// The registry outlives a single test, so each kind set in RegisterStandIns must be listed here
// too. An empty function takes the emitter out, including one a test put in its place that
// captures locals of that test.
void UnregisterStandIns() {
  for (const int kind : {kPage, test::kForm, test::kPanel, test::kCondition, test::kButton, kEditBox, kScript, kText})
    RegisterElementEmitter(kind, {});
}

class ElementWalkTest : public test::EmitTest {
protected:
  void SetUp() override {
    test::EmitTest::SetUp();
    RegisterStandIns();
    // Page and panel have the same 300 by 100 rectangle. The expected cell sizes in the tests
    // follow from it: column widths add up to 300 and row heights to 100.
    page->SetRect(0, 0, 300, 100);
    panel->SetRect(0, 0, 300, 100);
  }
  void TearDown() override {
    UnregisterStandIns();
    test::EmitTest::TearDown();
  }

  TBaseElement* Child(TBaseElement* parent, const std::string& name, int type, int left, int top, int width,
                      int height) {
    TBaseElement* e = Add(parent, name, type);
    e->SetRect(left, top, width, height);
    return e;
  }

  // The body lines the walk prints for the page, and the queued blocks after a marker line.
  std::string Walk() {
    // Printer and stacks are reset on each call, so a test can change an element and walk again
    // without lines of the earlier run.
    XSLPrinter().Reset("");
    XSLPrinter().SetClassUsageMode(0);
    ResetCompileStacks();
    TElmNode* root = MakeCurrent(page.get());
    XSLCompiler().CompileElement(root, epPlain, "");
    TXSLPrinter& printer = XSLPrinter();
    // The line count is taken before FlushQueues appends the queued blocks, so it is the index of
    // the first queued line. If nothing was queued the loop never reaches that index and no marker
    // line is printed.
    const int body = static_cast<int>(printer.OutputLines().size());
    printer.FlushQueues();
    std::string out;
    for (int i = 0; i < static_cast<int>(printer.OutputLines().size()); ++i) {
      if (i == body) out += "=== templates\n";
      out += Unix(printer.OutputLines()[static_cast<size_t>(i)]) + "\n";
    }
    return out;
  }
};

// The printed code carries a marker where a percent sign belongs; turning it back lets the
// expected text be written with a plain "%".
std::string Percent(const std::string& text) {
  return ReplaceAllText(text, kPercentMarker, "%");
}

TEST_F(ElementWalkTest, AContainerBecomesATableOfItsChildren) {
  // B1 spans 10 to 90 and T1 100 to 250 across, so the column edges 0, 10, 90, 100, 250, 300 give
  // widths 10, 80, 10, 150 and 50. Down the page the edges 0, 10, 30, 100 give heights 10, 20 and
  // 70. S1 and the hidden H1 get no cell and end up among the table's hidden fields.
  Child(panel, "B1", test::kButton, 10, 10, 80, 20);
  Child(panel, "T1", kText, 100, 10, 150, 20);
  Child(panel, "S1", kScript, 0, 0, 10, 10);
  Set(Child(panel, "H1", kEditBox, 0, 0, 10, 10), "kind", "hidden");
  EXPECT_EQ(Walk(), R"(<page>
<table cellspacing="0" cellpadding="0" width="300" style="text-align:left">
  <tr>
      <td width="300">
      <table id="Panel1">
        <tr>
          <td width="10" height="10">***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_2|5;</td>
          <td width="80"/>
          <td width="10"/>
          <td width="150"/>
          <td width="50"/>
        </tr>
        <tr>
          <td height="20"/>
          <td><button>B1</button>
          </td>
          <td/>
          <td width="150">T1</td>
          <td/>
        </tr>
        <tr>
          <td height="70"/>
          <td colspan="4"/>
        </tr>
      </table><!--<script>S1</script><input name="H1"/>-->
    </td>
  </tr>
</table>
</page>
)");
  EXPECT_EQ(Logged(), std::vector<std::string>{});
  // Everything the walk pushed is gone again.
  EXPECT_EQ(TableStack().Count(), 0);
  // The mode stacks keep one base entry after a walk, unlike the table stack, which ends empty.
  EXPECT_EQ(WidthModeStack().Count(), 1);
  EXPECT_EQ(HeightModeStack().Count(), 1);
  EXPECT_EQ(CurrentElementNode(), nodes.back().get());
}

TEST_F(ElementWalkTest, AChildThatAnotherHidesIsReported) {
  struct Case {
    const char* name;
    int left2, top2, width2, height2;
    std::vector<std::string> logged;
  };
  // B1 always covers 0,0 to 80,20. Only a second child with the very same top left point is
  // reported, whatever its size; the last case overlaps B1 from 50 to 80 and logs nothing.
  const Case cases[] = {
      {"side by side", 100, 0, 100, 20, {}},
      {"the same top left point",
       0,
       0,
       50,
       50,
       {"3 Element \"home:/Panel1/B2\" is left out of the page: element \"home:/Panel1/B1\" takes its place (left 0, "
        "top 0). "
        "Move one of them."}},
      {"the same point, larger",
       0,
       0,
       300,
       100,
       {"3 Element \"home:/Panel1/B2\" is left out of the page: element \"home:/Panel1/B1\" takes its place (left 0, "
        "top 0). "
        "Move one of them."}},
      // Overlaps keep every child in the page (the designer warns of them).
      {"overlapping beside the corner", 50, 10, 100, 20, {}},
  };
  for (const Case& c : cases) {
    panel->Children().Clear();
    Child(panel, "B1", test::kButton, 0, 0, 80, 20);
    Child(panel, "B2", test::kButton, c.left2, c.top2, c.width2, c.height2);
    // Clearing the log just before the walk keeps messages of the earlier cases out of the
    // comparison.
    GetEventHandler()->Clear();
    const std::string out = Walk();
    EXPECT_EQ(Logged(), c.logged) << c.name << "\n" << out;
    // What the grid prints is never both of a shared cell.
    if (!c.logged.empty()) {
      // Both sides are equal only when exactly one of the two buttons was printed: B1 missing must
      // go with B2 present, and B1 present with B2 missing.
      EXPECT_EQ(out.find("<button>B1</button>") == std::string::npos,
                out.find("<button>B2</button>") != std::string::npos)
          << c.name << "\n"
          << out;
    }
  }
}

TEST_F(ElementWalkTest, CompactContainersAreRowsOfTheirParent) {
  // Inner and B2 are both 300 wide and 50 high, one above the other. In the compact panel Inner is
  // not wrapped in a cell of its own, and the width stands only on the first button's cell, since
  // both share one column.
  TBaseElement* inner = Child(panel, "Inner", test::kPanel, 0, 0, 300, 50);
  Child(inner, "B1", test::kButton, 0, 0, 300, 50);
  Child(panel, "B2", test::kButton, 0, 50, 300, 50);
  Set(panel, "compact", "True");
  EXPECT_EQ(Walk(), R"(<page>
<table cellspacing="0" cellpadding="0" width="300" style="text-align:left">
  <tr>
      <td width="300">
      <table id="Panel1">
          <table id="Inner">
              <td width="300" height="50"><button>B1</button>
              </td>
          </table>
          <td height="50"><button>B2</button>
          </td>
      </table>
    </td>
  </tr>
</table>
</page>
)");
}

// Without indentation, for fragments whose nesting the test does not look at.
std::string Flat(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    // Skipping a blank leaves lineStart true, so a whole run of leading blanks is dropped, while
    // blanks inside a line stay.
    if (lineStart && c == ' ') continue;
    lineStart = c == '\n';
    out += c;
  }
  return out;
}

TEST_F(ElementWalkTest, DisplayConditionsWrapCellsAndRows) {
  struct Case {
    const char* name;
    int width, height;
    int type;
    std::string expected;
  };
  // Taken from the settings instead of being written out, so the expected text follows whatever
  // filler the compiler is set to print.
  const std::string nbsp = CompileSettings().Nbsp;
  // The panel is 300 by 100, and the size of C picks the form. Width 300 fills the row, so the
  // whole tr is conditional; height 100 fills the column, so the td can go away as a whole. At 100
  // by 50 neither holds, and an otherwise branch keeps a cell in place so that the columns still
  // line up.
  const Case cases[] = {
      {"a leaf in part of its row and column chooses between itself and an empty cell", 100, 50, test::kButton,
       "<xsl:choose><xsl:when test=\"/root/a/b\">\n<td width=\"100\" height=\"50\"><button>C</button>\n</td>\n"
       "</xsl:when><xsl:otherwise><td width=\"100\" height=\"50\"/></xsl:otherwise></xsl:choose>\n"},
      {"a leaf as high as the container is inside xsl:if", 100, 100, test::kButton,
       "<xsl:if test=\"/root/a/b\">\n<td width=\"100\" height=\"100\"><button>C</button>\n</td>\n</xsl:if>\n"},
      {"an element as wide as the container makes its row conditional", 300, 50, test::kButton,
       "<xsl:if test=\"/root/a/b\">\n<tr>\n<td width=\"300\" height=\"50\"><button>C</button>\n</td>\n</tr>\n"
       "</xsl:if>\n"},
      {"a container in part of its column chooses inside its cell", 100, 50, test::kPanel,
       "<td width=\"100\" height=\"50\">\n<xsl:choose><xsl:when test=\"/root/a/b\">\n<table id=\"C\">\n"
       "<tr><td height=\"50\" width=\"100\"></td></tr>\n</table>\n</xsl:when><xsl:otherwise>" +
           nbsp + "</xsl:otherwise></xsl:choose>\n"},
      {"a container as high as the container is inside xsl:if", 100, 100, test::kPanel,
       "<xsl:if test=\"/root/a/b\">\n<td width=\"100\" height=\"100\">\n<table id=\"C\">\n"
       "<tr><td height=\"100\" width=\"100\"></td></tr>\n</table>\n</td>\n</xsl:if>\n"},
  };
  for (const Case& c : cases) {
    panel->Children().Clear();
    Set(Child(panel, "C", c.type, 0, 0, c.width, c.height), "dispif", "/a.b");
    const std::string out = Flat(Walk());
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << "\n" << out;
  }
}

// A hidden field inside a conditional part would be missing from the page whenever the condition
// is false, so its insertion point has to stand outside.
TEST_F(ElementWalkTest, HiddenFieldsNeverGoIntoAConditionalPart) {
  struct Case {
    const char* name;
    int type;
    int width, height;
    const char* conditionEnd;
  };
  const Case cases[] = {
      {"a leaf as high as the container", kEditBox, 100, 100, "</xsl:if>"},
      {"a leaf in part of its cell column", kEditBox, 100, 50, "</xsl:choose>"},
      {"a conditional row", kEditBox, 300, 50, "</xsl:if>"},
      {"a container in part of its cell column", test::kPanel, 100, 50, "</xsl:choose>"},
  };
  for (const Case& c : cases) {
    panel->Children().Clear();
    TBaseElement* e = Child(panel, "C", c.type, 0, 0, c.width, c.height);
    Set(e, "dispif", "/a.b");
    if (c.type == test::kPanel) Child(e, "In", kEditBox, 0, 0, 100, 50);
    // D has no condition and shares no row with the 50 high cases of C, which leaves the table a
    // cell that is printed in any event and can take the hidden fields.
    Child(panel, "D", test::kButton, 200, 50, 100, 50);
    const std::string out = Walk();
    // The panel's table is the second; its fields go after the condition's end, once.
    const size_t marker = out.find("HIDDENS_INSERTION_POINT_2|");
    EXPECT_NE(marker, std::string::npos) << c.name << "\n" << out;
    // The comparison also fails when the condition's end is not printed at all, because find then
    // returns the largest possible position.
    EXPECT_GT(marker, out.find(c.conditionEnd)) << c.name << "\n" << out;
    // The first and the last occurrence are the same position only if the marker was printed once.
    EXPECT_EQ(marker, out.rfind("HIDDENS_INSERTION_POINT_2|")) << c.name;
  }
}

TEST_F(ElementWalkTest, RepeatsLoopOverTheirTemplate) {
  Child(panel, "B1", test::kButton, 0, 0, 300, 100);
  // The loop path is a data path like those in tests and selects, so it comes out as
  // "/root/items/item".
  Set(panel, "repeat.foreach", "/items.item");
  Set(panel, "repeat.sort", "name,d;price,a,,,n");
  // Parameters are separated by semicolons, with an optional value after a colon. "id:/items.id"
  // selects the rewritten path "/root/items/id", while "n" has no value and selects its own name.
  Set(panel, "repeat.xslparms", "id:/items.id;n");
  // Only the part inside cti:repeat is printed within the for-each, and cti:elmcode there becomes
  // the call of the row template. The text before and after the repeat is printed once, outside
  // the loop.
  Set(panel, "xslcode", "<b>before</b><cti:repeat><i>A</i><cti:elmcode/><i>B</i></cti:repeat><b>after</b>");
  std::string parameters;
  RegisterElementEmitter(test::kPanel, [&] {
    if (EmitMode() == 0) parameters = RepeatParamStack().Peek();
    return std::string(EmitMode() == 0 ? "<xsl:template name=\"T\">" : "</xsl:template>");
  });
  // The literal is split in two so that the generated element name can be joined in. The panel's
  // own rows come after the marker line, since the row template is queued and not printed in the
  // body.
  EXPECT_EQ(Percent(Walk()), R"(<page>
<table cellspacing="0" cellpadding="0" width="300" style="text-align:left">
  <tr>
      <td width="300">
      <table cellspacing="0" cellpadding="0" width="100%" height="100%">
        <b>before</b>
        <xsl:for-each select="/root/items/item"><xsl:sort  select="name" order="descending"/><xsl:sort  select="price" order="ascending" data-type="number"/>
          <i>A</i>
          <xsl:call-template name="TMPL_)" +
                                 AutoElementName(panel) + R"(">
            <xsl:with-param name="id" select="/root/items/id"/>
            <xsl:with-param name="n" select="n"/>
          </xsl:call-template>
          <i>B</i>
        </xsl:for-each>
        <b>after</b>
        <tr><td style="height:0px"/></tr>
      </table>
    </td>
  </tr>
</table>
</page>
=== templates

<xsl:template name="T">
  <tr>
    <td width="300" height="100"><button>B1</button>
    </td>
  </tr>
</xsl:template>
)");
  // The parameter declarations are one string, joined by two control characters.
  EXPECT_EQ(parameters, "<xsl:param name=\"id\"/>\x03\x04<xsl:param name=\"n\"/>");
  EXPECT_EQ(RepeatParamStack().Count(), 0);
}

TEST(XslSort, KeysBecomeSortElements) {
  // Keys are split at semicolons and their fields at commas, in the order select, order, case
  // order, language, data type. The commas in "concat(a,b)" do not split, an order that is neither
  // "a" nor "d" is passed through as it stands, an empty field prints no attribute, and a key
  // without a select prints nothing.
  const std::pair<std::string, std::string> cases[] = {
      {"name,d;price,a,,,n",
       "<xsl:sort  select=\"name\" order=\"descending\"/><xsl:sort  select=\"price\" order=\"ascending\" "
       "data-type=\"number\"/>"},
      {"concat(a,b),x,u,de,t",
       "<xsl:sort  select=\"concat(a,b)\" order=\"x\" case-order=\"upper-first\" lang=\"de\" data-type=\"text\"/>"},
      {";,,;", ""},
  };
  for (const auto& [spec, expected] : cases) EXPECT_EQ(BuildXslSort(spec), expected) << spec;
}

TEST_F(ElementWalkTest, TemplateElementsGoToTheirOwnBlock) {
  Child(panel, "B1", test::kButton, 0, 0, 300, 100);
  // The element's code takes the place of the body placeholder, so the text before it opens the
  // block and the text after it closes the block.
  Set(panel, "templ.layout", "<xsl:template name=\"t\">${template-body}</xsl:template>");
  const std::string out = Walk();
  EXPECT_NE(out.find("</page>\n=== templates\n\n<xsl:template name=\"t\">\n<table id=\"Panel1\">\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("</table>\n</xsl:template>\n"), std::string::npos) << out;
}

TEST_F(ElementWalkTest, CodeTemplatesSurroundOrReplaceTheElementsCode) {
  struct Case {
    const char* name;
    int type;
    std::string xslcode;
    std::string expected;
  };
  // Where the text lands depends on who writes the td. A button's td comes from the grid, so the
  // text goes inside it; a text writes its own td, so the same template ends up around the cell.
  // The upper-case omit tag shows that its case does not matter.
  const Case cases[] = {
      {"text around the marker goes around a button's code inside its td", test::kButton, "A<cti:elmcode/>B",
       "<td width=\"300\" height=\"100\">A<button>C</button>\n            B\n          </td>\n"},
      {"a template without the marker comes first", test::kButton, "<b>X</b>",
       "<b>X</b>\n          <td width=\"300\" height=\"100\"><button>C</button>\n"},
      {"the omit tag replaces the element's code", test::kButton, "<b>X</b><CTI:OMIT-ELMCODE/>",
       "<td width=\"300\" height=\"100\">\n            <b>X</b>\n          </td>\n"},
      {"text around the marker goes around a text's own td", kText, "A<cti:elmcode/>B",
       "          A\n          <td width=\"300\" height=\"100\">C</td>\n          B\n"},
  };
  for (const Case& c : cases) {
    panel->Children().Clear();
    Set(Child(panel, "C", c.type, 0, 0, 300, 100), "xslcode", c.xslcode);
    const std::string out = Walk();
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << "\n" << out;
    // The markers steer the compiler and must not reach the stylesheet.
    EXPECT_EQ(out.find("cti:"), std::string::npos) << c.name;
  }

  // The page's own template: the part before the marker goes to the top definitions, the rest after the body.
  panel->Children().Clear();
  Set(page.get(), "xslcode", "<xsl:variable name=\"v\"/><cti:elmcode/><!--tail-->");
  const std::string out = Walk();
  // The part before the marker is kept by the printer as top code, so it is checked there and not
  // in the printed lines.
  EXPECT_EQ(XSLPrinter().PageTopCode(), "<xsl:variable name=\"v\"/>");
  EXPECT_NE(out.find("</page>\n<!--tail-->\n"), std::string::npos) << out;
}

TEST_F(ElementWalkTest, AContainersOwnCodeComesBeforeItsGrid) {
  Set(panel, "events.onbeforecreate", "init();");
  // As with repeat parameters, a variable without a value selects its own name. The expected order
  // is script, variables, then the table.
  Set(panel, "xslvars", "a:/x.y;b");
  // The definition is placed in the panel but gets no cell: its code template and its condition
  // are printed ahead of the grid. The condition is left with nothing inside it, and its "<" is
  // escaped because it stands in an attribute.
  TBaseElement* definition = Child(panel, "D1", 13, 0, 0, 10, 10);
  Set(definition, "value", "<cti:define name='d'/>");
  Set(definition, "xslcode", "<b>D</b>");
  Set(definition, "dispif", "a<b");
  const std::string out = Walk();
  // The code stands two levels deeper.
  EXPECT_NE(out.find("      <script type=\"text/javascript\"><xsl:comment>\n"
                     "        \n"
                     "          init();\n"
                     "        \n"
                     "      // </xsl:comment></script>\n"
                     "      <xsl:variable name=\"a\" select=\"/root/x/y\"/>\n"
                     "      <xsl:variable name=\"b\" select=\"b\"/>\n"
                     "      <table id=\"Panel1\">\n"
                     "      <b>D</b>\n"
                     "      <xsl:if test=\"a&lt;b\">\n"
                     "      </xsl:if>\n"),
            std::string::npos)
      << out;
}

TEST_F(ElementWalkTest, ConditionPanelsChooseOrPositionTheirConditions) {
  TBaseElement* cp = Child(panel, "CP", test::kCondPanel, 0, 0, 300, 100);
  TBaseElement* first = Add(cp, "First", test::kCondition);
  TBaseElement* second = Add(cp, "Second", test::kCondition);
  // The sequence numbers run against the order of creation, so Second must come first in the
  // output; a walk in creation order would fail here.
  first->SetAttr("seq", "2");
  second->SetAttr("seq", "1");
  Child(first, "B1", test::kButton, 0, 0, 300, 100);
  Child(second, "B2", test::kButton, 0, 0, 300, 100);

  // As divs without any test the first condition (by sequence) shows, the others are hidden.
  Set(cp, "genas", "div");
  Set(cp, "divpos", "None");
  std::string out = Walk();
  // The id of each div is the generated name of the condition panel, an underscore and the
  // condition's name.
  const std::string idPrefix = AutoElementName(cp);
  EXPECT_NE(out.find("<div id=\"" + idPrefix + "_Second\">"), std::string::npos) << out;
  EXPECT_NE(out.find("<div id=\"" + idPrefix + "_First\" style=\"display:none\">"), std::string::npos) << out;
  EXPECT_LT(out.find("_Second"), out.find("_First"));

  // As xsl:choose the conditions with a test are branches and the last one without is the otherwise.
  Set(cp, "genas", "choose");
  // Only Second gets a test, so it becomes the when branch and First the otherwise. The path is
  // rewritten and ">" is escaped as "&gt;".
  Set(second, "test", "/a.b > 1");
  out = Walk();
  EXPECT_NE(Flat(out).find("<xsl:choose>\n<xsl:when test=\"/root/a/b &gt; 1\">\n<table id=\"Second\">"),
            std::string::npos)
      << out;
  EXPECT_NE(Flat(out).find("</xsl:when>\n<xsl:otherwise>\n<table id=\"First\">"), std::string::npos) << out;
  EXPECT_EQ(CPStack().Current(), nullptr);

  // A test the XSL processor refuses ends the compile.
  Set(second, "test", "a[");
  // The exception is caught by hand because its fields are checked as well. They must name the
  // property and the element, so that the user can find the refused expression.
  try {
    (void)Walk();
    ADD_FAILURE() << "no error";
  } catch (const EOMXSLError& e) {
    EXPECT_EQ(e.PropertyName, "Display Precondition");
    EXPECT_EQ(e.ElementName, "CP.Second");
  }
}

TEST_F(ElementWalkTest, SizeModesFollowTheElementsAndTheirParents) {
  struct Case {
    std::string value;
    int parentMode;
    bool fluid, fixed;
  };
  // "auto" follows the parent and is fluid only under mode 1; modes 0 and 2 both give a fixed
  // width. "false" is fluid even under mode 0, and "none" and the empty value stay fixed even
  // under mode 1.
  const Case cases[] = {
      {"auto", 1, true, false},  {"auto", 0, false, true}, {"auto", 2, false, true},
      {"false", 0, true, false}, {"none", 1, false, true}, {"", 1, false, true},
  };
  TElmNode* node = MakeCurrent(panel);
  for (const Case& c : cases) {
    Set(panel, "fixedwidth", c.value);
    // The top of the stack stands for the parent's mode. It is popped at the end of each case, so
    // no case sees the mode of the one before.
    WidthModeStack().Push(c.parentMode);
    EXPECT_EQ(IsFluidWidth(node), c.fluid) << c.value << c.parentMode;
    EXPECT_EQ(IsFixedWidth(node), c.fixed) << c.value << c.parentMode;
    WidthModeStack().Pop();
  }

  // In a fluid panel a fluid text takes its share of what the fixed elements of its row leave.
  Set(page.get(), "fixedwidth", "false");
  Set(panel, "fixedwidth", "auto");
  // T1 and T2 are fluid and 100 wide each, and B1 keeps its fixed 100. Of the 200 that remain each
  // text has 100, which gives 50% for both.
  Set(Child(panel, "T1", kText, 0, 0, 100, 100), "fixedwidth", "auto");
  Child(panel, "B1", test::kButton, 100, 0, 100, 100);
  Set(Child(panel, "T2", kText, 200, 0, 100, 100), "fixedwidth", "false");
  const std::string out = Flat(Percent(Walk()));
  EXPECT_NE(out.find("<td width=\"100%\">\n<table id=\"Panel1\">\n<tr>\n<td width=\"50%\" height=\"100\">T1</td>\n"
                     "<td width=\"100\"><button>B1</button>\n</td>\n<td width=\"50%\">T2</td>"),
            std::string::npos)
      << out;
}

TEST_F(ElementWalkTest, AFailingEmitterLeavesTheContextAsItWas) {
  VarPool().SetVariable("X", "panel", '0');
  Set(panel, "who", "%vof(X)", 12);
  // The return type has to be spelled out: the body only throws, so the lambda would otherwise
  // return void and not fit an emitter.
  RegisterElementEmitter(test::kButton, []() -> std::string {
    EXPECT_EQ(XSLPrinter().CurrentRepeatIndex(), "1");
    throw std::runtime_error("broken");
  });
  Child(panel, "B1", test::kButton, 0, 0, 10, 10);
  // As a process block the panel has a repeat index while its children compile. The emitter sees
  // "1", and the index must be empty again after the failure.
  panel->SetAttr("elmtype", "ProcessBlock");
  XSLPrinter().Reset("");
  // The walk is started by hand here, since the root node and the depth of the node stack are
  // needed to compare the state before and after the exception.
  TElmNode* root = MakeCurrent(page.get());
  const size_t depth = XSLCompiler().NodeStack().size();
  EXPECT_THROW(XSLCompiler().CompileElement(root, epPlain, ""), std::runtime_error);
  EXPECT_EQ(CurrentElementNode(), root);
  EXPECT_EQ(CompileSettings().CurrentElement, page.get());
  EXPECT_EQ(XSLCompiler().NodeStack().size(), depth);
  EXPECT_EQ(XSLPrinter().CurrentRepeatIndex(), "");
  // The element's variables were set on the way in.
  EXPECT_EQ(VarPool().GetVariable("who"), "panel");
}

// A script error in one element's values is logged once; the walk goes on
// with the next element.
TEST_F(ElementWalkTest, AScriptErrorInOneElementLeavesTheNextToCompile) {
  // Builds "1+1+...+1" with 9,999 plus signs, far above the limit of 512 operators named in the
  // expected message.
  std::string chain = "1";
  for (int i = 0; i < 9999; ++i) chain += "+1";
  const struct {
    const char* what;
    std::string value;
    std::string detail;
  } cases[] = {
      {"a function that calls itself twice", "<cti:define name=\"x\">\n%x()%x(\n</cti:define>\n%x()",
       "  Function \"x\" is nested too deeply."},
      {"a 10,000-term expression", "%vof(" + chain + ")", "  Expression has more than 512 operators"},
  };
  InstallExpressionServices();
  for (const auto& c : cases) {
    GetEventHandler()->Clear();
    // Page functions are kept outside the page, so the "x" defined by the first case would
    // otherwise still exist in the second.
    DefinedFuncs().ClearPageFunctions();
    TBaseElement* first = Child(panel, "B1", test::kButton, 0, 0, 10, 10);
    TBaseElement* second = Child(panel, "B2", test::kButton, 0, 20, 10, 10);
    Set(first, "who", c.value, 12);
    Set(second, "who", "%vof(1+1)", 12);
    const std::string out = Walk();
    EXPECT_NE(out.find("<button>B1</button>"), std::string::npos) << c.what;
    EXPECT_NE(out.find("<button>B2</button>"), std::string::npos) << c.what;
    std::vector<std::string> errors;
    TVantorEventHandler* log = GetEventHandler();
    for (int i = 0; i < log->Count(); ++i)
      if (log->GetItem(i)->Level() >= 3) errors.push_back(log->GetItem(i)->Text());
    // One failure is logged as three messages: the element, the place in the script and the
    // reason. A count of three therefore shows that it was reported once. The check is fatal
    // because the lines below index into the list.
    ASSERT_EQ(errors.size(), 3u) << c.what;
    // Element values are read without a property name.
    EXPECT_EQ(errors[0], "Error when processing element \"/Panel1/B1:\"") << c.what;
    // Only the first 20 characters are compared, up to the opening quote; the script text quoted
    // after it differs between the cases.
    EXPECT_EQ(errors[1].substr(0, 20), "MScript error near \"") << c.what;
    EXPECT_EQ(errors[2], c.detail) << c.what;
    panel->Children().Clear();
  }
  DefinedFuncs().ClearPageFunctions();
  SetCompilerServices(nullptr);
}

class ShopCompileTest : public test::ProjectTest {
protected:
  static void SetUpTestSuite() {
    ProjectTest::SetUpTestSuite();
    InstallObjectModelServices();
  }
  void SetUp() override {
    ProjectTest::SetUp();
    InstallPageCompiler();
    RegisterStandIns();
    const QString source = QDir::cleanPath(ToQString(test::DataPath("../../../samples/shop")));
    // The sample is copied into the test's user folder and loaded from there, so a test never
    // works on the shared sample itself.
    ASSERT_TRUE(CopyFolderTree(FromNativePath(source.toStdString()), user.Studio("work/shop")));
    QDir().mkpath(user.Native("out"));
    CompileSettings().PreviewFolder = user.Studio("preview");
    project = NewProject();
    project->LoadFromFile(user.Studio("work/shop") + "\\shop.qxpr");
    // A project that loads with errors would only show up later as a confusing difference in the
    // compiled page, so the setup stops here.
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    shop = project->Sites().FindByName("Shop");
    ASSERT_NE(shop, nullptr);
  }
  // Settings, services and hooks are global to the process and are put back to empty, so later
  // tests do not run with this project's state.
  void TearDown() override {
    UnregisterStandIns();
    CompileSettings() = TCompileSettings();
    SetCompilerServices(nullptr);
    SetXmlTextCompileHooks({});
    SetCurrentSiteNameHook({});
    ProjectTest::TearDown();
  }
  TProject* project = nullptr;
  TProjectSite* shop = nullptr;
};

TEST_F(ShopCompileTest, TheSamplePageCompilesThroughTheWalk) {
  // The cast gives null both when there is no page "home" and when it is of another type; the next
  // line stops the test in either case.
  auto* home = dynamic_cast<TVPage*>(shop->SubPages().Find("home"));
  ASSERT_NE(home, nullptr);
  home->LoadFromFile(home->GetFileName(), "");
  XSLCompiler().CompilePage(home, user.Studio("out/home.xsl"), "", cmXslStylesheet);
  QFile f(user.Native("out/home.xsl"));
  // Opened without text mode, so the line ends stay as written; the search for the body tag below
  // relies on its "\r\n".
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const std::string text = f.readAll().toStdString();
  // Only the part from the body tag up to its end tag is compared, which leaves the head of the
  // stylesheet out of the golden file.
  const size_t body = text.find("<body >\r\n"), end = text.find("</body>");
  ASSERT_NE(body, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // The picture is named from the test's temporary folder, written ROOT.
  std::string actual = text.substr(body, end - body);
  const std::string root = "file://" + user.Native("").toStdString();
  // One slash after the root is swallowed if there is one, so a folder name with or without its
  // trailing slash gives the same "ROOT/". The replacement does not contain the root, so searching
  // on from the same position comes to an end.
  for (size_t at = actual.find(root); at != std::string::npos; at = actual.find(root, at))
    actual.replace(at, root.size() + (actual.compare(at + root.size(), 1, "/") == 0 ? 1 : 0), "ROOT/");
  // The golden file is read as raw bytes too, so it has to hold the same line ends as the
  // compiler's output.
  QFile golden(ToQString(test::DataPath("walk-home.xsl")));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(actual, golden.readAll().toStdString());
}

}  // namespace
}  // namespace qx
