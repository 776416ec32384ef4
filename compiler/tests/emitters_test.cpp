// The element emitter framework: dispatch by element kind with the oncreate
// script, the attributes and events of an element as the tag receives them,
// the property getters, the pending attr()/style() entries, the hidden-fields
// marker and the script helpers.
#include "compiler/emit/emitters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <tuple>

#include "compiler/tests/emitfixture.h"
#include "foundation/pathfuncs.h"
#include "foundation/sysutils.h"

namespace qx {
namespace {

using test::kIn;
using test::kNl;
using test::kOut;

// Element kinds that the page fixture has no constant for.
constexpr int kEditBox = 15, kObject = 30;

// The emitter table and the open form names are not tied to one test object, so they outlast a
// test; this fixture empties them on top of what EmitTest resets.
class EmitterTest : public test::EmitTest {
protected:
  void TearDown() override {
    // Tests register lambdas that capture their own locals by reference. Putting an empty function
    // in place of each one keeps a later test from calling into variables that are gone. A test
    // that registers an emitter for a further kind has to add that kind here.
    for (int kind : {test::kButton, test::kPanel, kObject}) RegisterElementEmitter(kind, {});
    OpenFormNames().Clear();
    test::EmitTest::TearDown();
  }
  // Joins both lists so that one comparison also shows on which side an attribute ended up: fixed
  // text before the bar, XSL instructions after it. A result of just "|" means that both lists are
  // empty.
  static std::string Attributes() { return GetStaticAttributes() + "|" + GetDynamicAttributes(true); }
};

TEST_F(EmitterTest, ElementsGoToTheEmitterOfTheirKind) {
  std::vector<std::string> checked, emitted;
  SetResourceLinkHooks({{}, [&](TBaseElement* e) { checked.push_back(e->GetName()); }, {}});
  RegisterElementEmitter(test::kButton, [&] {
    emitted.push_back(CompileSettings().CurrentElement->GetName() + ":" + std::to_string(EmitMode()));
    // Text the emitter leaves here goes in front of the element's own oncreate property, so the
    // script begins with first(); followed by next(); with its two leading blanks kept.
    OnCreateText() = "first();";
    return std::string("<b>x</b> <xsl:value-of select=\"a\"/>");
  });
  RegisterElementEmitter(test::kPanel, [] { return std::string("<table>"); });
  TBaseElement* button = Add(panel, "B1", test::kButton);
  // The CRLF breaks turn into kNl, while the empty line and the final break disappear. {a} keeps
  // its single braces because it lands in element text, where XSLT does not read braces as an
  // expression.
  Set(button, "events.oncreate", "  next();\r\n\r\n  last({a});\r\n");
  const std::string script = "<script type=\"text/javascript\"><xsl:comment>" + kIn;
  const std::string close = kOut + "// </xsl:comment></script>";

  // The old content shows that EmitElement replaces the string it is given instead of appending to
  // it.
  std::string out = "old";
  MakeCurrent(button);
  EmitElement(2, out);
  // The blank between </b> and the xsl:value-of comes back as an xsl:text with a non-breaking
  // space. An XSLT processor strips text nodes of a stylesheet that hold only white space, so a
  // plain blank would be lost there.
  EXPECT_EQ(out, "<b>x</b><xsl:text disable-output-escaping=\"yes\">&amp;nbsp;</xsl:text><xsl:value-of select=\"a\"/>" +
                     kNl + script + "first();  next();" + kNl + "  last({a});" + close);

  // A container writes its script with its closing part, and checks its resources with the opening one.
  Set(panel, "events.oncreate", "open();");
  MakeCurrent(panel);
  // Mode 0 asks for the opening part and mode 1 for the closing part, while mode 2, used for the
  // button, covers the whole element in one call.
  EmitElement(0, out);
  EXPECT_EQ(out, "<table>");
  EmitElement(1, out);
  EXPECT_EQ(out, "<table>" + kNl + script + "open();" + close);

  // Kinds without an emitter write nothing, not even their script.
  TBaseElement* object = Add(panel, "O1", kObject);
  Set(object, "events.oncreate", "never();");
  MakeCurrent(object);
  EmitElement(2, out);
  EXPECT_EQ(out, "");

  // A lone ";" is no script.
  Set(button, "events.oncreate", " ; ");
  // The new emitter replaces the first one and leaves OnCreateText alone. The expected bare <i/>
  // therefore also shows that first(); from the earlier call does not linger.
  RegisterElementEmitter(test::kButton, [] { return std::string("<i/>"); });
  MakeCurrent(button);
  EmitElement(2, out);
  EXPECT_EQ(out, "<i/>");

  EXPECT_EQ(emitted, std::vector<std::string>{"B1:2"});
  // Five calls to EmitElement give four checks, as the closing call for Panel1 adds none. O1 is
  // checked although its kind has no emitter.
  EXPECT_EQ(checked, (std::vector<std::string>{"B1", "Panel1", "O1", "B1"}));
}

TEST_F(EmitterTest, AnElementsAttributesAndEvents) {
  TBaseElement* edit = Add(panel, "E1", kEditBox);
  Set(edit, "tabindex", "3");
  Set(edit, "href.accesskey", "k");
  // The line break and its indent vanish and the blank before the last semicolon goes, which gives
  // check(this);go( 1 ); with the blanks inside the call untouched.
  Set(edit, "events.onclick", "check(this);\r\n  go( 1 ) ;");
  Set(edit, "events.onblur", " ; ");
  Set(edit, "events.oncreate", "init()");
  // In an XSLT literal attribute single braces mark an expression to evaluate, so {a:1} has to
  // come out as {{a:1}} to reach the browser as written.
  Set(edit, "events.onkeyup", "k({a:1})");
  Set(edit, "events.onchange", "$vof(/x)");
  // The next two events do not belong on the input tag: onpageload is collected as onload for the
  // body, and onformsubmit as onsubmit for the form.
  Set(edit, "events.onpageload", "start()");
  Set(edit, "events.onformsubmit", "return ok()");
  Set(edit, "events.x-x", "never()");  // the template entry of a list is no event
  OpenFormNames().Push("");
  // The form event is filed under the name on top of this stack, here Form1 and not the empty name
  // pushed before it.
  OpenFormNames().Push("Form1");
  MakeCurrent(edit);

  ResetElementAttributes();
  // Returns the access key as well as adding it. The element has no accesskey of its own, so the
  // one under href is taken.
  EXPECT_EQ(AddTabIndexAndAccessKey(), "k");
  // A true value is matched without regard to case and writes the name as its own value. Neither
  // readonly, which passes false as last argument, nor title, which is empty, leaves a trace.
  AddBooleanAttribute("disabled", "TRUE", true);
  AddBooleanAttribute("readonly", "true", false);
  AddStaticAttribute("title", "");
  EmitEventAttributes();
  EXPECT_EQ(Attributes(),
            " tabindex=\"3\" accesskey=\"k\" disabled=\"disabled\" onclick=\"check(this);go( 1 );\" "
            "onkeyup=\"k({{a:1}})\"|" +
                kIn + "<xsl:attribute name=\"onchange\"><xsl:value-of select=\"/root/x\"/></xsl:attribute>" + kOut);
  EXPECT_EQ(XSLPrinter().BodyEvents(), std::vector<std::string>{"onload=start()"});
  EXPECT_EQ(XSLPrinter().FormEvents(), std::vector<std::string>{"Form1:onsubmit=return ok()"});

  ResetElementAttributes();
  // The first argument limits the output to the events it names. Of these the element has onblur
  // and onkeyup, and onblur holds only a semicolon, so one attribute is left.
  EmitEventAttributes("onblur onfocus onkeydown onkeypress onkeyup", "");
  EXPECT_EQ(Attributes(), " onkeyup=\"k({{a:1}})\"|");
  ResetElementAttributes();
  // The second argument works the other way round and leaves out the events it names: without
  // onclick and onchange, only onkeyup remains.
  EmitEventAttributes("", "onclick,onchange");
  EXPECT_EQ(Attributes(), " onkeyup=\"k({{a:1}})\"|");

  // An HTML document writes dynamic values as they stand and no XSL.
  HtmlDocument();
  ResetElementAttributes();
  EmitEventAttributes("onkeyup onchange", "");
  EXPECT_EQ(Attributes(), " onkeyup=\"k({a:1})\" onchange=\"$vof(/x)\"|");
}

TEST_F(EmitterTest, AttributeValuesByKind) {
  MakeCurrent(Add(panel, "E1", kEditBox));
  // The first hook turns a property name and value into the address to write, so source and a.png
  // become /res/source/a.png.
  SetResourceLinkHooks({[](const std::string& property, const std::string& value, TEPropRoot*) {
                          return "/res/" + property + "/" + value;
                        },
                        {},
                        {}});
  ResetElementAttributes();
  AddAttributeValue("value", "$vof(/a)");
  AddElementAttribute("href", "index.html");  // no source prefix outside a build
  // A blank resource value writes no src at all, which leaves room for the real one added next.
  AddResourceAttribute("source", "src", " ");
  AddResourceAttribute("source", "src", "a.png");
  // XSLT cannot leave out an attribute by its value, so a bound boolean becomes an xsl:if around
  // the xsl:attribute. The bound path /on is read below /root, as is /a above.
  AddBooleanAttribute("checked", "$bind(/on)", true);
  AddTargetAttribute("_blank");
  EXPECT_EQ(Attributes(), " href=\"index.html\" src=\"/res/source/a.png\" target=\"_blank\"|" + kIn +
                              "<xsl:attribute name=\"value\"><xsl:value-of select=\"/root/a\"/></xsl:attribute>" + kNl +
                              "<xsl:if test=\"boolean(/root/on)\">" + kNl +
                              "  <xsl:attribute name=\"checked\">checked</xsl:attribute>" + kNl + "</xsl:if>" + kOut);
  // Passing false drops the kIn and kOut around the list and the kNl between its two entries. The
  // kNl inside the xsl:if belong to that entry and stay.
  EXPECT_EQ(GetDynamicAttributes(false),
            "<xsl:attribute name=\"value\"><xsl:value-of select=\"/root/a\"/></xsl:attribute><xsl:if "
            "test=\"boolean(/root/on)\">" +
                kNl + "  <xsl:attribute name=\"checked\">checked</xsl:attribute>" + kNl + "</xsl:if>");

  // A strict doctype drops every target with a warning.
  CompileSettings().Strict = true;
  ResetElementAttributes();
  AddTargetAttribute("_top");
  AddTargetAttribute("main");
  EXPECT_EQ(Attributes(), "|");
  // The count of 2 stands for one warning per dropped target. The "2" at the start of the text is
  // the event level that Logged puts there.
  EXPECT_EQ(Logged(),
            std::vector<std::string>(
                2, "2 'target' attribute eliminated for element '/Panel1/E1' ; it is invalid for the Doctype"));

  // The form emitter's table leaves out the framework's own attributes.
  ResetElementAttributes();
  AddElementAttribute("qz:id", "1");
  AddElementAttribute("qz:dyn", "$vof(/b)");
  AddElementAttribute("id", "t");
  // The filter works when the lists are read, not when attributes are added: both qz: entries were
  // stored before the switch, and qz:id shows up again once it is off. It covers the dynamic list
  // too, which is why nothing follows the bar.
  SetSkipQzAttributes(true);
  EXPECT_EQ(Attributes(), " id=\"t\"|");
  SetSkipQzAttributes(false);
  EXPECT_EQ(GetStaticAttributes(), " qz:id=\"1\" id=\"t\"");
}

TEST_F(EmitterTest, PropertyGettersEscapeTrimAndDoubleBraces) {
  TBaseElement* edit = Add(panel, "E1", kEditBox);
  // One value with outer blanks, a double blank, markup characters, braces and quotes, so that
  // each getter shows which of these it changes.
  Set(edit, "v", "  a<b & {c}  \"q\" ");
  Set(edit, "lines", "one\r\ntwo");
  Set(edit, "braced", "a{{b}}");
  Set(edit, "dyn", "{$vof(/a)}");
  TProperty* fallback = Set(edit, "mynote", "");
  // The property exists but is empty, and then its default attribute answers, trimmed like an
  // ordinary value.
  fallback->SetAttr("default", " fallback ");
  MakeCurrent(edit);
  using Getter = std::string (*)(const std::string&, TEPropRoot*);
  // GetPropText keeps the blanks visible: a pair becomes a non-breaking space plus a normal one,
  // and the single blank at the end a non-breaking space. The attribute getters double the braces
  // of {c}, but leave a{{b}}, which is doubled already, and the braces around a $vof call, which
  // must stay an expression.
  const std::tuple<const char*, Getter, const char*, std::string> cases[] = {
      {"GetProp", GetProp, "v", "a<b & {c}  \"q\""},
      {"GetPropLtEscaped", GetPropLtEscaped, "v", "a&lt;b & {c}  \"q\""},
      {"GetPropText", GetPropText, "v",
       "<xsl:text disable-output-escaping=\"yes\">&amp;nbsp; </xsl:text>a&lt;b &amp; {c}<xsl:text "
       "disable-output-escaping=\"yes\">&amp;nbsp; </xsl:text>\"q\"<xsl:text "
       "disable-output-escaping=\"yes\">&amp;nbsp;</xsl:text>"},
      {"GetPropTextRaw", GetPropTextRaw, "v", "  a&lt;b &amp; {c}  \"q\" "},
      {"GetPropTextLines", GetPropTextLines, "lines", "one<br/>two"},
      {"GetPropAttr", GetPropAttr, "v", "  a&lt;b &amp; {{c}}  &quot;q&quot; "},
      {"GetPropAttrRaw", GetPropAttrRaw, "v", "  a&lt;b &amp; {{c}}  &quot;q&quot; "},
      {"GetPropAttrTrimmed", GetPropAttrTrimmed, "v", "a&lt;b &amp; {{c}}  &quot;q&quot;"},
      {"GetPropAttrRaw", GetPropAttrRaw, "braced", "a{{b}}"},
      {"GetPropAttrRaw", GetPropAttrRaw, "dyn", "{$vof(/a)}"},
      {"GetProp", GetProp, "mynote", "fallback"},
      {"GetProp", GetProp, "missing.path", ""},
  };
  for (const auto& [name, get, path, expected] : cases) EXPECT_EQ(get(path, nullptr), expected) << name << " " << path;
  // The name is recorded even when the lookup finds nothing, so it is the path of the last read
  // and not of the last hit.
  EXPECT_EQ(CurrentPropertyName(), "missing.path");
  // In an HTML document braces stay single; another node can be read too.
  HtmlDocument();
  // The panel is made current while the other node wraps the edit box, so a getter that ignored
  // its node argument would read the wrong element here.
  TElmNode other(nullptr, dmUndecided, edit);
  MakeCurrent(panel);
  EXPECT_EQ(GetPropAttrRaw("braced", &other), "a{{b}}");
  EXPECT_EQ(GetPropAttrTrimmed("v", &other), "a&lt;b &amp; {c}  &quot;q&quot;");
}

// A group read member by member answers what the dotted getters answer and
// leaves the same property name behind.
TEST_F(EmitterTest, AGroupReaderReadsAsTheDottedGetters) {
  TBaseElement* edit = Add(panel, "E1", kEditBox);
  Set(edit, "font.family", " Arial, sans ");
  Set(edit, "font.size", "{12}");
  Set(edit, "font.style", "  a < b  ");
  Set(edit, "font.inherit", " true ");
  Set(edit, "font.color.deep", "nested");
  TProperty* fallback = Set(edit, "font.weight", "");
  fallback->SetAttr("default", " bold ");
  MakeCurrent(edit);
  // Wraps the panel, which has no font group. Together with the group name nofont this covers both
  // ways in which a reader can find nothing.
  TElmNode other(nullptr, dmUndecided, panel);
  for (TEPropRoot* node : {static_cast<TEPropRoot*>(nullptr), static_cast<TEPropRoot*>(&other)}) {
    for (const char* group : {"font", "nofont"}) {
      const TPropGroupReader reader(group, node);
      EXPECT_EQ(reader.Exists(), node == nullptr && std::string(group) == "font");
      for (const char* name : {"family", "size", "style", "inherit", "color", "weight", "missing"}) {
        const std::string path = std::string(group) + "." + name;
        EXPECT_EQ(reader.GetProp(name), GetProp(path, node)) << path;
        EXPECT_EQ(reader.GetPropAttrRaw(name), GetPropAttrRaw(path, node)) << path;
        EXPECT_EQ(reader.GetPropAttr(name), GetPropAttr(path, node)) << path;
        EXPECT_EQ(reader.Member(name), FindPropertyAtPath(node ? node->Element() : edit, path)) << path;
        (void)reader.GetProp(name);
        // The dotted getters above set this name too, so the reader has to read once more just
        // before the check, or the name could be theirs.
        EXPECT_EQ(CurrentPropertyName(), path);
      }
    }
  }
  const TPropGroupReader reader("font", nullptr);
  // The loop only compares two ways of reading with each other and would pass if both were wrong
  // alike. These two lines pin real values: the trimmed "true" and the doubled braces.
  EXPECT_EQ(reader.GetProp("inherit"), "true");
  EXPECT_EQ(reader.GetPropAttrRaw("size"), "{{12}}");
}

TEST_F(EmitterTest, HtmlNamesAndIds) {
  TBaseElement* edit = Add(panel, "Edit1", kEditBox);
  MakeCurrent(edit);
  EXPECT_EQ(GetHtmlName(), "Edit1");
  EXPECT_EQ(GetHtmlId(), "");
  Set(edit, "htmlname", " field ");
  // With ".." the parent's name goes in front, joined by an underscore: Panel1 and the trimmed
  // "field" give Panel1_field.
  edit->SetAttr("joinnameof", "..");
  Set(edit, "htmlid", "%AUTO()");
  EXPECT_EQ(GetHtmlName(), "Panel1_field");
  EXPECT_EQ(GetHtmlId(), "3DFB5E12");  // the CRC of "Panel1.Edit1"
  Set(edit, "htmlid", " e1 ");
  EXPECT_EQ(GetHtmlId(), "e1");
  TBaseElement* condition = Add(Add(panel, "CP1", test::kCondPanel), "C1", test::kCondition);
  Set(condition, "htmlid", "c1");
  MakeCurrent(condition);
  // A condition answers with an empty id although its htmlid is set to c1.
  EXPECT_EQ(GetHtmlId(), "");
}

TEST_F(EmitterTest, PendingAttrEntriesApplyToTheirTag) {
  MakeCurrent(Add(panel, "B1", test::kButton));
  TXSLAttrList& pending = ExtraAttributes();
  // The part before the exclamation mark names the tag an entry is meant for, and entries without
  // one are general. The value loses its prefix and its unit on the way, so the width is written
  // as 10.
  pending.Add("td!width", "?s:10px");
  pending.Add("class", "wide");
  pending.Add("input!title", "t");
  pending.Add("span!lang", "de");
  pending.Add("align", "left");
  // A star asks for the general entries plus those of the tag, a bare tag for its own entries
  // only, and an empty tag for the general ones only. A button also takes the entries written for
  // input, and the span entry matches none of the four.
  const std::pair<std::string, std::string> cases[] = {
      {"*td", " width=\"10\" align=\"left\" class=\"wide\"|"},
      {"td", " width=\"10\"|"},
      {"button", " title=\"t\"|"},
      {"", " align=\"left\" class=\"wide\"|"},
  };
  for (const auto& [tag, attributes] : cases) {
    StyleStacks().PushAll(tkCell);
    ResetElementAttributes();
    ElementStyle().Reset(tkCell);
    ApplyElementAttrList(ElementStyle(), tag);
    StyleStacks().PopAll(0);
    EXPECT_EQ(Attributes(), attributes) << tag;
  }
  // Applying an entry does not use it up; all five are still there after four rounds and stay
  // until the list is cleared.
  EXPECT_EQ(pending.Count(), 5);
}

TEST_F(EmitterTest, CommonStylesOfAnEditBox) {
  TBaseElement* edit = Add(panel, "E1", kEditBox);
  edit->SetRect(10, 10, 120, 22);
  Set(edit, "font.family", "Arial");
  Set(edit, "font.size", "2");
  Set(edit, "align", "Right");
  Set(edit, "bgcolor", "yellow");
  Set(edit, "class", "field");
  Set(edit, "border.width", "1");
  MakeCurrent(edit);
  // Collects the styles for one set of bits and turns them into attributes. The stacks are pushed
  // and popped within each call, so no call sees what an earlier one left.
  const auto css = [](int bits) {
    StyleStacks().PushAll(tkTextInput);
    ResetElementAttributes();
    ElementStyle().Reset(tkInput);
    ApplyCommonStyles(ElementStyle(), bits, false);
    ElementStyle().EmitAsAttributes();
    StyleStacks().PopAll(0);
    return Attributes();
  };
  // 75 is 64 + 8 + 2 + 1 and so lacks 32, the bit that brings the border in the next check. Values
  // are converted on the way: font size 2 becomes 10pt and yellow #ffff00. The class is written
  // whatever the bits are.
  EXPECT_EQ(css(75),
            " style=\"width:120px; font-family:arial; font-size:10pt; text-align:right; background-color:#ffff00\" "
            "class=\"field\"|");
  EXPECT_EQ(css(32), " style=\"border-style:solid; border-width:1px\" class=\"field\"|");
  EXPECT_EQ(css(0), " class=\"field\"|");
}

TEST_F(EmitterTest, LayoutTablesWriteTheirHiddenFieldsMarkerOnce) {
  MakeCurrent(Add(panel, "E1", kEditBox));
  ResetElementAttributes();
  AddElementAttribute("type", "text");
  std::string out;
  CloseInputTag(out);
  EXPECT_EQ(out, "<input type=\"text\"></input>");  // no layout table open
  TableStack().PushNew();
  const std::string marker = "***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_1|" + XSLPrinter().IndentMarker();
  CloseInputTag(out);
  EXPECT_EQ(out, "<input type=\"text\"></input>" + marker);
  // The table has written its marker with the input above, so a second control in it adds none.
  // The attributes are not used up by a closed tag, hence the same type again.
  CloseButtonTag("Go", out);
  EXPECT_EQ(out, "<button type=\"text\">Go</button>");
  TableStack().PushNew()->InConditional = true;
  // Inside a conditional the table gives no marker, but it does not lose its turn or use up a
  // number: once the flag is off, the same table gets marker 2.
  EXPECT_EQ(GetHiddensPlaceholder(), "");
  TableStack().Top()->InConditional = false;
  EXPECT_EQ(GetHiddensPlaceholder(),
            "***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_2|" + XSLPrinter().IndentMarker());

  HtmlDocument(true);
  CloseInputTag(out);
  // XHTML closes the empty input in the tag itself, where the stylesheet above writes a separate
  // end tag. The button keeps its end tag in both.
  EXPECT_EQ(out, "<input type=\"text\"/>");
  CloseButtonTag("Go", out);
  EXPECT_EQ(out, "<button type=\"text\">Go</button>");
}

TEST_F(EmitterTest, ScriptsAndLinks) {
  EXPECT_EQ(ScriptOpenTag() + "x" + ScriptCloseTag(),
            "<script type=\"text/javascript\"><xsl:comment>" + kIn + "x" + kOut + "// </xsl:comment></script>");
  EXPECT_EQ(StyleOpenTag() + "x" + StyleCloseTag(), "<style type=\"text/css\"> " + kIn + "x" + kOut + "</style>");
  EXPECT_EQ(CompactScriptLines("  a();\r\n \r\nb();\r\n"), "  a();" + kNl + "b();");
  // Only CRLF counts as a line break here, so text with bare line feeds comes back unchanged.
  EXPECT_EQ(CompactScriptLines("a();\nb();"), "a();\nb();");
  EXPECT_EQ(PrepareScriptText("i &lt; 1"), "i &lt; 1");

  // The client library brings the functions; only the link refresh is called through it.
  EXPECT_EQ(AddRefreshHref("p?_rand=1", ""), "VIzo.refreshHref(this)");
  // An address without _rand=1 needs no refresh, and the event code is returned as it came.
  EXPECT_EQ(AddRefreshHref("p?a=1", "go()"), "go()");
  AddScriptFunction("SubmitForm");
  AddScriptFunction("SetInitialValue");
  EXPECT_EQ(XSLPrinter().GetPageScripts().find("submitForm"), std::string::npos);
  // SetInitialValue is written into the page even while the client library is in use, unlike
  // submitForm.
  EXPECT_NE(XSLPrinter().GetPageScripts().find("function SetInitialValue(id, initialValue ) {"), std::string::npos);

  TCompileSettings& cs = CompileSettings();
  cs.UseClientFramework = false;
  cs.ClientObjectPrefix = "";
  XSLPrinter().SetOnLeave("bye()");
  HtmlDocument(true);
  // Without a prefix the function is called by its bare name, after the event's own code. Since
  // the page has leave code, is_leaving is set to false first.
  EXPECT_EQ(AddRefreshHref("p?_rand=1", "go()"), "is_leaving = false; go();refreshHref(this)");
  EXPECT_EQ(AddRefreshHref("", "go()"), "go()");
  AddScriptFunction("RefreshHref");  // once only
  const std::string scripts = XSLPrinter().GetPageScripts();
  EXPECT_NE(scripts.find("if (ri > -1) {"), std::string::npos) << scripts;
  // AddRefreshHref has already brought the function in, so the call by name must not add a second
  // copy. Equal first and last positions prove that only together with the check before, as both
  // would also be equal for text that is not found.
  EXPECT_EQ(scripts.find("refreshHref(obj)"), scripts.rfind("refreshHref(obj)"));
  // The slashes in the closing tag make the rest of that line a script comment, so the script
  // engine does not try to run the marker after them.
  EXPECT_EQ(ScriptOpenTag() + ScriptCloseTag(),
            "<script type=\"text/javascript\"><!--" + kIn + kOut + "// --></script>");
  HtmlDocument(false);
  EXPECT_EQ(ScriptOpenTag() + ScriptCloseTag(), "<script type=\"text/javascript\">" + kIn + kOut + "// </script>");
}

// The driver reads the page's settings through the getters and hands them to the emitters.
TEST_F(EmitterTest, APageCompileHandsItsSettingsToTheEmitters) {
  Set(page.get(), "srcprefix", " /app ");
  Set(page.get(), "events.onleave", "bye({x})");
  CompileSettings().PreviewFolder = user.Studio("pre view");
  std::vector<std::string> seen;
  SetElementWalk([&](TXSLCompiler&, TElmNode*, int, const std::string&) {
    ResetElementAttributes();
    AddElementAttribute("href", "index.html");
    AddElementAttribute("src", "x.png");
    seen.push_back(GetStaticAttributes());
    ResetElementAttributes();
    AddElementAttribute("href", "/shop/a.html");
    seen.push_back(GetStaticAttributes());
    ResetElementAttributes();
    AddElementAttribute("href", "javascript:go()");
    seen.push_back(GetStaticAttributes());
    seen.push_back(XSLPrinter().OnLeaveCode());
    seen.push_back(FormatSpacer(" class=\"sp\""));
    EXPECT_EQ(WidthModeStack().Count(), 1);
  });
  WidthModeStack().Push(2);
  QDir().mkpath(user.Native("out"));
  XSLCompiler().CompilePage(page.get(), user.Studio("out/home.xsl"), "", cmXslStylesheet);
  // The walk captures the local list by reference and the fixture does not reset it, so it has to
  // be taken out before the test ends.
  SetElementWalk({});
  // Five strings mean that the walk ran once. The trimmed prefix goes before href only, with one
  // slash at the joint, and not before src or a javascript: address. The leave code gets doubled
  // braces like any other attribute text.
  EXPECT_EQ(seen,
            (std::vector<std::string>{
                " href=\"/app/index.html\" src=\"x.png\"", " href=\"/app/shop/a.html\"", " href=\"javascript:go()\"",
                "bye({{x}})", "<img class=\"sp\" src=\"" + PathToFileUrl(user.Studio("pre view")) + "/s_.gif\"/>"}));
}

}  // namespace
}  // namespace qx
