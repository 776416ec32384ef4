// The form and its controls: the attributes of each control in their order
// in a stylesheet and in an HTML document, the captions and clicks of
// buttons, static and bound option lists with their selected tests, and the
// form tag with its event markers and hidden fields as a walk of a page
// leaves them once the printer resolved them.
#include "compiler/emit/formemitters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "compiler/emit/emitters.h"
#include "compiler/tests/emitfixture.h"
#include "foundation/strutils.h"

namespace qx {
namespace {

// Element kinds as Add takes them; buttons and forms use test::kButton and test::kForm from the
// fixture.
constexpr int kEditBox = 15, kEditArea = 20, kListBox = 23, kRadio = 24, kCheckBox = 25, kComboBox = 26;

using TProps = std::vector<std::pair<std::string, std::string>>;

// The output a case compiles into.
enum TOutput { kXsl, kHtml, kXhtml };

// One row of the control table. The expected text is compared whole, so an added, missing or moved
// attribute fails the row; the props are set in the order they are listed.
struct ControlCase {
  const char* name;
  int kind;
  TProps props;
  TOutput output;
  std::string expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// ControlCase. A failing row is then reported by its name and not as a dump of bytes.
void PrintTo(const ControlCase& c, std::ostream* os) {
  *os << c.name;
}

// Without indentation, for fragments whose nesting a test does not look at.
std::string Flat(const std::string& text) {
  std::string out;
  // Starts true so that the first line loses its indentation too. A line "   a b" becomes "a b":
  // the blank after a is kept, since lineStart is false by then. Only spaces are dropped, not
  // tabs.
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && c == ' ') continue;
    lineStart = c == '\n';
    out += c;
  }
  return out;
}

// Base of the tests here. The printer, the open form names and the settings are reached through
// functions and outlive a single test, so TearDown has to undo what a test leaves in them.
class FormEmitterTest : public test::EmitTest {
protected:
  // The base fixture comes first because it supplies the page the printer is pointed at.
  void SetUp() override {
    EmitTest::SetUp();
    XSLPrinter().SetPage(page.get());
  }
  // The printer drops its raw pointer to the page before the base fixture cleans up. A form name
  // left pushed or a changed RandomParameters would otherwise reach the next test in the process.
  void TearDown() override {
    XSLPrinter().SetPage(nullptr);
    OpenFormNames().Clear();
    EmitterSettings() = TEmitterSettings();
    test::EmitTest::TearDown();
  }

  // The control gets a box of 120 by 26, which is where width:120px and height:26px in the
  // expected texts come from. The two paths that begin with @ set attributes of the element; all
  // others are properties.
  TBaseElement* Control(int kind, const TProps& props, const std::string& name = "C1") {
    TBaseElement* e = Add(panel, name, kind);
    e->SetRect(0, 0, 120, 26);
    for (const auto& [path, value] : props) {
      if (path == "@elmtype") {
        e->SetAttr("elmtype", value);
      } else if (path == "@partype") {
        // The parent is of that type, as the placement check wants it.
        e->SetAttr("partype", value);
        panel->SetAttr("elmtype", value);
      } else {
        Set(e, path, value);
      }
    }
    return e;
  }

  // EmitElement takes no element but works on the current one, so MakeCurrent has to run first. A
  // test can emit the same element again after it changed a setting.
  std::string Emit(TBaseElement* e, std::uint8_t mode = 2) {
    MakeCurrent(e);
    std::string out;
    EmitElement(mode, out);
    return out;
  }

  // The text as the printer writes it at level 0, with LF line ends.
  static std::string Shown(const std::string& text) {
    // The level is state of the shared printer; fixing it here keeps the indentation independent
    // of what was printed before.
    XSLPrinter().SetIndentLevel(0);
    std::string out;
    for (const char c : XSLPrinter().FormatText(text))
      if (c != '\r') out += c;
    return out;
  }

  // Has to run before the control is emitted. A stylesheet is what the fixture starts with, so
  // kXsl changes nothing. The others switch to an HTML document, and kXhtml also sets a doctype,
  // which brings out rows and cols on an edit area.
  static void Output(TOutput output) {
    if (output == kXsl) return;
    HtmlDocument(output == kXhtml);
    // XHTML 1.0 transitional.
    if (output == kXhtml) CompileSettings().DocTypeLevel = 3;
  }
};

// Joins the fixture with GoogleTest's parameter interface; each row runs in a new fixture object,
// with its own SetUp and TearDown.
class ControlTest : public FormEmitterTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlTest, WritesItsAttributesInOrder) {
  const ControlCase& c = GetParam();
  Output(c.output);
  // A submit button takes the form from the open names: the 'F1' in the submitForm call of the
  // table comes from here.
  OpenFormNames().Push("F1");
  EXPECT_EQ(Shown(Emit(Control(c.kind, c.props))), c.expected);
  // An empty log is part of the expectation: a row with the right text still fails when something
  // was reported on the way.
  EXPECT_EQ(Logged(), std::vector<std::string>{});
}

// The bind property is a list split at commas outside parentheses. In
// "/items.item,@id,@name,(name,d),(x:@y)" the first field is the path looped over,
// /root/items/item, then come the value, the caption, the sort, where d gives descending, and a
// variable. An empty caption falls back to the node itself, select ".", and a sixth field, "@on =
// 1" in the multiple list box, is the selected test. Static options are written (value),(caption),
// with a third field of 1 for a selected one and semicolons between options.
const ControlCase kControlCases[] = {
    {"a plain edit box", kEditBox, {}, kXsl, R"~(<input name="C1" type="text" style="width:120px"></input>)~"},
    {"a hidden edit box takes no common styles",
     kEditBox,
     {{"kind", "Hidden"}, {"bgcolor", "red"}},
     kXsl,
     R"~(<input name="C1" type="hidden"></input>)~"},
    {"a maxlength of 0 is dropped",
     kEditBox,
     {{"maxlength", "0"}},
     kXsl,
     R"~(<input name="C1" type="text" style="width:120px"></input>)~"},
    {"a maxlength of -3 is dropped",
     kEditBox,
     {{"maxlength", "-3"}},
     kXsl,
     R"~(<input name="C1" type="text" style="width:120px"></input>)~"},
    {"a maxlength abc is written",
     kEditBox,
     {{"maxlength", "abc"}},
     kXsl,
     R"~(<input name="C1" type="text" maxlength="abc" style="width:120px"></input>)~"},
    {"the flags, the title, the tab index and the access key come before the events, the value after",
     kEditBox,
     {{"kind", "Password"},
      {"value", "v"},
      {"events.onchange", "go();"},
      {"readonly", "true"},
      {"disabled", "True"},
      {"accesskey", "k"},
      {"tabindex", "3"},
      {"title", "T"},
      {"htmlid", "e"}},
     kXsl,
     R"~(<input name="C1" id="e" type="password" title="T" disabled="disabled" readonly="readonly" tabindex="3" accesskey="k" onchange="go();" value="v" style="width:120px"></input>)~"},
    {"a value with a macro becomes an xsl:attribute",
     kEditBox,
     {{"value", "$vof(/a.b)"}},
     kXsl,
     R"~(<input name="C1" type="text" style="width:120px">
  <xsl:attribute name="value"><xsl:value-of select="/root/a/b"/></xsl:attribute>
</input>)~"},
    {"a formatted value calls the number template",
     kEditBox,
     {{"value", "$vof(/a.b)"}, {"format", "#,##0.00"}},
     kXsl,
     R"~(<input name="C1" type="text" style="width:120px">
  
  <xsl:attribute name="value">
    <xsl:call-template name="qx-format-number">
      <xsl:with-param name="value"><xsl:value-of select="/root/a/b"/></xsl:with-param>
      <xsl:with-param name="format">#,##0.00</xsl:with-param>
    </xsl:call-template>
  </xsl:attribute>
</input>)~"},
    {"an HTML document writes a macro value as it stands",
     kEditBox,
     {{"value", "$vof(/a.b)"}},
     kHtml,
     R"~(<input name="C1" type="text" value="$vof(/a.b)" style="width:120px">)~"},
    {"an HTML document shows a formatted value unformatted",
     kEditBox,
     {{"value", "12"}, {"format", "#,##0.00"}},
     kHtml,
     R"~(<input name="C1" type="text" value="12" style="width:120px">)~"},
    {"a check box",
     kCheckBox,
     {{"value", "yes"}, {"checked", "True"}},
     kXsl,
     R"~(<input name="C1" type="checkbox" checked="checked" value="yes"></input>)~"},
    {"an unchecked radio button in an HTML document",
     kRadio,
     {{"value", "ON"}, {"checked", "false"}},
     kHtml,
     R"~(<input name="C1" type="radio" value="ON">)~"},
    {"an edit area converts the macros of its value",
     kEditArea,
     {{"value", "a < b $vof(/x)"}},
     kXsl,
     R"~(<textarea name="C1" style="width:120px; height:26px">a &lt; b <xsl:value-of select="/root/x"/></textarea>)~"},
    {"an edit area under a doctype gets rows and cols",
     kEditArea,
     {{"title", "T"}},
     kXhtml,
     "<textarea name=\"C1\" title=\"T\" rows=\"1\" cols=\"1\" style=\"width:120px; height:26px\"></textarea>"},
    {"a button without a caption shows a blank",
     test::kButton,
     {},
     kXsl,
     "<button name=\"C1\" type=\"button\" style=\"padding:0 2px; width:120px\"><xsl:text "
     "disable-output-escaping=\"yes\">&amp;nbsp;</xsl:text></button>"},
    {"a reset button underlines its access key",
     test::kButton,
     {{"kind", "Reset"}, {"value", "Clear"}, {"accesskey", "c"}},
     kXsl,
     "<button name=\"C1\" accesskey=\"c\" type=\"reset\" style=\"padding:0 2px; width:120px\"><u>C</u>lear</button>"},
    {"an entity is no letter of the caption",
     test::kButton,
     {{"value", "& Back"}, {"accesskey", "a"}},
     kXsl,
     "<button name=\"C1\" accesskey=\"a\" type=\"button\" style=\"padding:0 2px; width:120px\">&amp; "
     "B<u>a</u>ck</button>"},
    {"an HTML caption stays as it is",
     test::kButton,
     {{"htmlvalue", "<b>Go</b>"}, {"accesskey", "g"}},
     kHtml,
     "<button name=\"C1\" accesskey=\"g\" type=\"button\" style=\"padding:0 2px; width:120px\"><b>Go</b></button>"},
    {"a submit action with a link submits the current form",
     test::kButton,
     {{"atype", "Submit Form"}, {"href.value", "http://x.org/a"}},
     kXsl,
     "<button name=\"C1\" type=\"submit\" onclick=\"VIzo.submitForm('F1','http://x.org/a')\" style=\"padding:0 2px; "
     "width:120px\"><xsl:text disable-output-escaping=\"yes\">&amp;nbsp;</xsl:text></button>"},
    {"a button with a link refreshes it after its own click code",
     test::kButton,
     {{"kind", "Button"}, {"href.value", "http://x.org/a"}, {"events.onclick", "check()"}},
     kXsl,
     "<button name=\"C1\" type=\"button\" onclick=\"check();document.location.href = "
     "VIzo.refreshLink('http://x.org/a')\" style=\"padding:0 2px; width:120px\"><xsl:text "
     "disable-output-escaping=\"yes\">&amp;nbsp;</xsl:text></button>"},
    {"a process command stays a button",
     test::kButton,
     {{"@partype", "ProcessCommand"}, {"atype", "Submit Form"}, {"href.value", "http://x.org/a"}},
     kXsl,
     "<button name=\"C1\" type=\"button\" onclick=\"document.location.href = VIzo.refreshLink('http://x.org/a')\" "
     "style=\"padding:0 2px; width:120px\"><xsl:text disable-output-escaping=\"yes\">&amp;nbsp;</xsl:text></button>"},
    {"static options mark the static value selected",
     kComboBox,
     {{"options", "(a),(Alpha);(b),(Beta)"}, {"value", "b"}},
     kHtml,
     R"~(<select name="C1" style="width:120px">
  <option value="a">Alpha</option>
  <option value="b" selected="selected" >Beta</option>
</select>)~"},
    {"a flagged option and an option without a value",
     kListBox,
     {{"options", "(a),(Alpha),1;(),(None)"}, {"multiple", "True"}},
     kHtml,
     R"~(<select name="C1" multiple="multiple" size="2" style="width:120px; height:26px">
  <option value="a" selected="selected" >Alpha</option>
  <option value="">None</option>
</select>)~"},
    {"a static value of a stylesheet is also set by script",
     kComboBox,
     {{"options", "(a),(Alpha);(b),(Beta)"}, {"value", "b"}},
     kXsl,
     R"~(<select name="C1" style="width:120px">
  <xsl:attribute name="id">X5859D1CD<xsl:value-of select="position()"/></xsl:attribute>
  <option value="a">Alpha</option>
  <option value="b" selected="selected" >Beta</option>
</select>
<script type="text/javascript"><xsl:comment>
  SetInitialValue('X5859D1CD<xsl:value-of select="position()"/>','b');
// </xsl:comment></script>)~"},
    {"a request value without static options is tested per bound option",
     kComboBox,
     {{"bind", "/items.item,@id,@name,(name,d),(x:@y)"}, {"value", "$vof(/sel)"}, {"htmlid", "box"}},
     kXsl,
     R"~(<select name="C1" id="box" style="width:120px">
  <xsl:variable name="xv1"><xsl:value-of select="/root/sel"/></xsl:variable>
  <xsl:for-each select="/root/items/item">
  <xsl:sort  select="name" order="descending"/>
  <xsl:variable name="x" select="@y"/>
    <option>
      <xsl:attribute name="value"><xsl:value-of select="@id"/></xsl:attribute>
      <xsl:if test="@id = $xv1">
        <xsl:attribute name="selected">selected</xsl:attribute>
      </xsl:if>
      <xsl:value-of select="@name"/>
    </option>
  </xsl:for-each>
</select>
<script type="text/javascript"><xsl:comment>
  SetInitialValue('box','<xsl:value-of select="/root/sel"/>');
// </xsl:comment></script>)~"},
    {"a multiple list box takes the selected test given",
     kListBox,
     {{"bind", "/items.item,@id,,,,@on = 1"}, {"multiple", "true"}},
     kXsl,
     R"~(<select name="C1" multiple="multiple" size="2" style="width:120px; height:26px">
  <xsl:for-each select="/root/items/item">
    <option>
      <xsl:attribute name="value"><xsl:value-of select="@id"/></xsl:attribute>
      <xsl:if test="@on = 1">
        <xsl:attribute name="selected">selected</xsl:attribute>
      </xsl:if>
      <xsl:value-of select="."/>
    </option>
  </xsl:for-each>
</select>)~"},
    {"a combo edit box hides its list",
     kComboBox,
     {{"@elmtype", "ComboEditBox"}, {"options", "(a),(A)"}},
     kXsl,
     R"~(
  <input type="text" name="elm" autocomplete="off" style="width:120px"></input>
  <select name="oelm" disabled="disabled" style="display:none">
    <option value="a">A</option>
  </select>
)~"},
    {"a combo edit box with a source combo is an input alone",
     kComboBox,
     {{"@elmtype", "ComboEditBox"}, {"srcCombo", "Other"}, {"value", "x"}},
     kXsl,
     R"~(
  <input type="text" name="elm" autocomplete="off" style="width:120px"></input>
)~"},
};
// GoogleTest knows the rows by index, as in Controls/ControlTest.WritesItsAttributesInOrder/0, so
// a row put in the middle shifts the numbers of those after it, which matters to a test filter.
INSTANTIATE_TEST_SUITE_P(Controls, ControlTest, ::testing::ValuesIn(kControlCases));

// The steps share one printer and one set of settings: what is set for the buttons still holds for
// the list box at the end.
TEST_F(FormEmitterTest, ControlsRegisterWhatThePageNeeds) {
  // A formatted value needs the framework's number templates.
  TBaseElement* edit = Control(kEditBox, {{"value", "1"}, {"format", "0.0"}}, "E1");
  (void)Emit(edit);
  // The text of the edit box is thrown away; what counts is the need that emitting it recorded in
  // the printer, so the emit has to come before this check.
  EXPECT_TRUE(XSLPrinter().NeedsTemplatesInclude());

  // With a leave handler the page is not left by a button's own click; without
  // the client library the script functions come with the page.
  CompileSettings().UseClientFramework = false;
  // With an empty prefix the calls lose the VIzo. seen in the table, and the onclick names
  // submitForm just as the page's own script defines it.
  CompileSettings().ClientObjectPrefix = "";
  // The leave handler is what puts "is_leaving = false;" in front of the call.
  XSLPrinter().SetOnLeave("save()");
  OpenFormNames().Push("F1");
  // The action is in lower case here and in mixed case in the table. Both give a submitForm call,
  // so its case does not matter.
  TBaseElement* submit = Control(test::kButton, {{"atype", "submit form"}, {"href.value", "http://x.org/a"}}, "B1");
  // The text searched for starts at the attribute's opening quote, so is_leaving has to be cleared
  // by the first statement of the handler.
  EXPECT_NE(Emit(submit).find("onclick=\"is_leaving = false; submitForm('F1','http://x.org/a')\""), std::string::npos);
  // Without an atype a button with a link goes through refreshLink, which makes the page need a
  // second function.
  TBaseElement* link = Control(test::kButton, {{"href.value", "http://x.org/b"}}, "B2");
  (void)Emit(link);
  // Read after both buttons, as each of them registers the function its own click calls.
  const std::string scripts = XSLPrinter().GetPageScripts();
  EXPECT_NE(scripts.find("function submitForm(formName, actionStr)"), std::string::npos) << scripts;
  EXPECT_NE(scripts.find("function refreshLink(href)"), std::string::npos) << scripts;

  // A list box whose initialisation another component takes over writes no initial-value script.
  TBaseElement* list = Control(kListBox, {{"value", "$vof(/v)"}}, "L1");
  // The script is first shown to be there, so that its absence below can only come from the extra
  // attribute.
  EXPECT_NE(Emit(list).find("SetInitialValue("), std::string::npos);
  ExtraAttributes().Add("qz:needsInit", "1");
  EXPECT_EQ(Emit(list).find("SetInitialValue("), std::string::npos);
  EXPECT_EQ(Logged(), std::vector<std::string>{});
}

// A page with a form of an edit box and a submit button, walked and resolved as the driver does.
class FormWalkTest : public FormEmitterTest {
protected:
  // The boxes decide the layout table. Across, the edit box ends at 120, the button runs from 150
  // to 225 and the form ends at 300, which gives columns of 120, 30, 75 and 75. Down, the controls
  // take 26 and leave 74 for the second row.
  void SetUp() override {
    FormEmitterTest::SetUp();
    page->SetRect(0, 0, 300, 100);
    panel->SetRect(0, 0, 300, 100);
    form = Add(panel, "F1", test::kForm);
    form->SetRect(0, 0, 300, 100);
    // The get method is what makes the form refresh its action on submit; the post row of the form
    // table replaces this value.
    Set(form, "method", "Get");
    Set(form, "href.value", "http://x.org/find");
    TBaseElement* edit = Add(form, "Query", kEditBox);
    edit->SetRect(0, 0, 120, 26);
    Set(edit, "value", "$vof(/q)");
    TBaseElement* button = Add(form, "Go", test::kButton);
    button->SetRect(150, 0, 75, 26);
    Set(button, "atype", "Submit Form");
    Set(button, "href.value", "http://x.org/go");
    Set(button, "value", "Find");
    // Becomes the value of the hidden _enc field.
    XSLPrinter().SetEncoding("UTF-8");
  }

  // The form's lines after the printer resolved its markers and fields.
  std::string Walk() {
    TXSLPrinter& printer = XSLPrinter();
    // Kept across the Reset below, since the _enc field is expected to carry the encoding that
    // SetUp chose.
    const std::string encoding = printer.Encoding();
    printer.Reset("");
    printer.SetEncoding(encoding);
    printer.SetClassUsageMode(0);
    // A test may walk more than once, so nothing of an earlier walk may be left on the stacks.
    ResetCompileStacks();
    // Compiling starts at the page and not at the form, so the form comes out nested in the page's
    // own markup; hence the deep indentation in the expected text.
    XSLCompiler().CompileElement(MakeCurrent(page.get()), epPlain, "");
    // The order matters: queued output is flushed first, then the places of the form events and of
    // the hidden fields are resolved, and the lines are read last.
    printer.FlushQueues();
    printer.ResolveFormEventInsertionPoints();
    printer.ResolveVofdInsertionPoints();
    std::string out;
    for (const std::string& line : printer.OutputLines())
      for (const char c : line + "\n")
        if (c != '\r') out += c;
    // Cuts from the first opening form tag through the first closing one, whose length is the 7
    // added below.
    const size_t from = out.find("<form"), to = out.find("</form>");
    // When either tag is missing the whole output is returned, so a failed comparison shows what
    // was written and not an empty string.
    return from == std::string::npos || to == std::string::npos ? out : out.substr(from, to + 7 - from);
  }

  // Set in SetUp; tests change the form's properties through it before they call Walk.
  TBaseElement* form = nullptr;
};

TEST_F(FormWalkTest, TheFormCarriesItsEventsAndHiddenFields) {
  // In a stylesheet the hidden fields follow the edit box inside its own cell, while the HTML row
  // of the form table finds them in an empty cell.
  EXPECT_EQ(
      Walk(),
      R"~(<form name="F1" method="get" action="http://x.org/find" style="margin:0px" onsubmit="VIzo.refreshAction(this)">
            
            <table cellspacing="0" cellpadding="0" width="300" height="100" style="text-align:left">
              <tr>
                <td width="120" height="26"><input name="Query" type="text" style="width:120px; text-align:left">
                  <xsl:attribute name="value"><xsl:value-of select="/root/q"/></xsl:attribute>
                </input><input name="_enc" type="hidden" value="UTF-8"/>
                <input name="_rand" type="hidden"/>
                </td>
                <td width="30"/>
                <td width="75"><button name="Go" type="submit" onclick="VIzo.submitForm('F1','http://x.org/go')" style="padding:0 2px; width:75px">Find</button>
                </td>
                <td width="75"/>
              </tr>
              <tr>
                <td height="74"/>
                <td colspan="3"/>
              </tr>
            </table>
            </form>)~");
  EXPECT_EQ(Logged(), std::vector<std::string>{});
}

// One row of the form table. It is checked by fragments and not as a whole, since a row concerns
// only part of the form.
struct FormCase {
  const char* name;
  // Set on top of what SetUp gave the form, so a row without props tests the plain get form.
  TProps props;
  TOutput output;
  // Goes into EmitterSettings().RandomParameters. With 0 a form that is not multipart gets the
  // _rand field; with 2 and 3 it does not.
  int randomParameters;
  // Both lists are searched for in flattened text, so a fragment that spans lines has to be
  // written without indentation.
  std::vector<std::string> present, absent;
};

void PrintTo(const FormCase& c, std::ostream* os) {
  *os << c.name;
}

// Inherits the form with its edit box and button, so a row can look at the form tag and at the
// button's click alike.
class FormVariantTest : public FormWalkTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormVariantTest, WritesTheFormItsPropertiesAskFor) {
  const FormCase& c = GetParam();
  for (const auto& [path, value] : c.props) Set(form, path, value);
  Output(c.output);
  // TearDown restores the default settings, so a row with 2 or 3 does not affect the next one.
  EmitterSettings().RandomParameters = c.randomParameters;
  const std::string out = Flat(Walk());
  // EXPECT and not ASSERT, so that a row reports each missing fragment, together with the text it
  // was searched in.
  for (const std::string& text : c.present) EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
  for (const std::string& text : c.absent) EXPECT_EQ(out.find(text), std::string::npos) << text << "\n" << out;
}

// An id replaces the name in the button's call but not in the tag: with htmlid search the call
// names 'search' and the tag carries both. The code of events.onsubmit gets a closing semicolon,
// so "return check()" becomes "return check();". The target New Window comes out as _blank.
const FormCase kFormCases[] = {
    {"a form with an id is named by it",
     {{"htmlid", "search"}},
     kXsl,
     0,
     {"<form name=\"F1\" id=\"search\"", "VIzo.submitForm('search','http://x.org/go')"},
     {}},
    {"a form without an id is named by its name", {}, kXsl, 0, {"VIzo.submitForm('F1','http://x.org/go')"}, {}},
    {"a multipart form gets no random field and no refresh of its action",
     {{"enctype", "multipart/form-data"}, {"events.onsubmit", "return check()"}},
     kXsl,
     0,
     {"enctype=\"multipart/form-data\"", "onsubmit=\"return check();\"", "name=\"_enc\""},
     {"_rand", "refreshAction"}},
    {"any other encoding type is dropped", {{"enctype", "text/plain"}}, kXsl, 0, {"name=\"_rand\""}, {"enctype"}},
    {"random parameters 2 leave the random field out", {}, kXsl, 2, {"name=\"_enc\""}, {"_rand", "refreshAction"}},
    {"random parameters 3 leave the random field out", {}, kXsl, 3, {"name=\"_enc\""}, {"_rand"}},
    {"a post form refreshes no action", {{"method", "Post"}}, kXsl, 0, {"method=\"post\""}, {"refreshAction"}},
    {"a target opens a window", {{"href.target", "New Window"}}, kXsl, 0, {"target=\"_blank\""}, {}},
    {"an HTML document puts the fields into the first empty cell",
     {},
     kHtml,
     0,
     {R"~(<td width="30"><input name="_enc" type="hidden" value="UTF-8">
<input name="_rand" type="hidden"></td>)~",
      "onsubmit=\"VIzo.refreshAction(this)\""},
     {"***", "display:none"}},
};
// ValuesIn copies the table, so the table has to be defined above this line.
INSTANTIATE_TEST_SUITE_P(Forms, FormVariantTest, ::testing::ValuesIn(kFormCases));

TEST_F(FormWalkTest, WithoutAnyPlaceForThemTheFieldsGoIntoAHiddenRow) {
  // Without controls the layout table is a single cell of 300 by 100. That cell carries the form's
  // size and does not take the fields, so they need a row of their own.
  form->Children().Clear();
  HtmlDocument();
  // The fragment runs from the sized row through the end of the table, so the hidden row must
  // follow directly and be the last one.
  EXPECT_NE(Flat(Walk()).find(R"~(<tr><td height="100" width="300"></td></tr>
<tr style="display:none"><td height="1"><input name="_enc" type="hidden" value="UTF-8">
<input name="_rand" type="hidden"></td></tr>
</table>)~"),
            std::string::npos)
      << Walk();
}

TEST_F(FormWalkTest, AStrictDoctypeDropsTheFormsNameAndTarget) {
  Set(form, "href.target", "New Window");
  // The level and the strict flag are set together. The output stays a stylesheet, since
  // HtmlDocument is not called.
  CompileSettings().DocTypeLevel = 4;
  CompileSettings().Strict = true;
  const std::string out = Walk();
  // In the other walks the name is the first attribute of the form tag, so it is looked for right
  // there; the names of the controls do not interfere.
  EXPECT_EQ(out.find("<form name="), std::string::npos) << out;
  EXPECT_EQ(out.find("target="), std::string::npos) << out;
  // Only the dropped target is reported; the name goes without a message. Comparing the whole log
  // also catches a message too many.
  EXPECT_EQ(Logged(), std::vector<std::string>{
                          "2 'target' attribute eliminated for element '/Panel1/F1' ; it is invalid for the Doctype"});
}

}  // namespace
}  // namespace qx
