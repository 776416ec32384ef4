// Tags with $if attributes, the attribute and script property builders, the
// script-string escape and the element property checks.
#include "compiler/expr/xslelement.h"

#include <gtest/gtest.h>


#include "compiler/expr/evaluator.h"
#include "compiler/tests/emitfixture.h"

namespace qx {
namespace {

using test::kIn;
using test::kNl;
using test::kOut;

class XslElementTest : public test::EmitTest {
protected:
  void SetUp() override {
    test::EmitTest::SetUp();
    form = Add(page.get(), "form1", test::kForm);
    MakeCurrent(form);
  }
  static std::string Input(const std::string& name, const std::string& value, bool layout = true) {
    TXSLElement input("input");
    input.SetLayout(layout);
    input.AddAttribute(name, value);
    return input.Print();
  }
  static std::string Call(const std::string& call) {
    T_QXSymbolResolver resolver(VarPool());
    return T_Expression(call).EvaluateText(resolver);
  }

  TBaseElement* form = nullptr;
};

TEST_F(XslElementTest, IfValuesBecomeConditionalAttributes) {
  EXPECT_EQ(Input("value", "$if(/a.b=1;on)"), "<input>" + kIn + kNl + "<xsl:if test=\"/root/a/b=1\">" + kIn +
                                                  "<xsl:attribute name=\"value\">on</xsl:attribute>" + kOut +
                                                  "</xsl:if>" + kOut + "</input>");
  EXPECT_EQ(XSLPrinter().DataRequirements(), std::vector<std::string>{"a.b"});
  EXPECT_EQ(Input("title", "$if(x;a<$vof(/c.d))", false),
            "<input><xsl:if test=\"x\">" + kIn +
                "<xsl:attribute name=\"title\">a&lt;<xsl:value-of select=\"/root/c/d\"/></xsl:attribute>" + kOut +
                "</xsl:if></input>");
  // An else part, or text after the call, is converted as a whole.
  EXPECT_EQ(Input("value", "$if(x=1;on;off)", false),
            "<input><xsl:attribute name=\"value\"><xsl:choose>" + kIn + "<xsl:when test=\"x=1\">on</xsl:when>" + kNl +
                "<xsl:otherwise>off</xsl:otherwise>" + kOut + "</xsl:choose></xsl:attribute></input>");
  EXPECT_EQ(Input("value", "$if(x;a) b", false),
            "<input><xsl:attribute name=\"value\"><xsl:if test=\"x\">a</xsl:if> b</xsl:attribute></input>");
  EXPECT_EQ(Input("value", "$vof(/c.d)", false),
            "<input><xsl:attribute name=\"value\"><xsl:value-of select=\"/root/c/d\"/></xsl:attribute></input>");
}

TEST_F(XslElementTest, PlainValuesStayOnTheTag) {
  TXSLElement input("input");
  input.AddAttribute("name", "plain");
  input.AddAttribute("empty", "");
  input.AddAttribute("name", "again");
  EXPECT_EQ(input.Print(), "<input name=\"again\"/>");
  EXPECT_EQ(input.DynamicAttributeText(), "");

  HtmlDocument();
  EXPECT_EQ(Input("value", "$if(x=1;on)"), "<input value=\"$if(x=1;on)\">");
}

TEST_F(XslElementTest, GenattrsBuildsTheRestOfAStartTag) {
  VarPool().SetVariable("dvar", "line1\r\nline2\rline3", '0');
  struct Case {
    const char* spec;
    std::string result;
  };
  const Case cases[] = {
      {"a:1, b:false, c:'x y'", " a=\"1\" c=\"x y\">"},
      {"qz:tip:'t', c:'x', -c, d:dvar, dvar", " qz:tip=\"t\" d=\"line1 line2 line3\" dvar=\"line1 line2 line3\">"},
      {"a:'x', a:'y', b:'$vof(/a.b)', c:'A'",
       " a=\"y\" c=\"A\">\r\n  <xsl:attribute name=\"b\"><xsl:value-of select=\"/root/a/b\"/></xsl:attribute>"},
      {"e:'', f:'FALSE', g:nosuch", ">"},
  };
  T_QXSymbolResolver resolver(VarPool());
  for (const Case& c : cases) EXPECT_EQ(BuildElementAttributes(c.spec, resolver), c.result) << c.spec;
  EXPECT_EQ(Call("genattrs('a:1, b:''x''')"), " a=\"1\" b=\"x\">");
}

TEST_F(XslElementTest, JsPropsBuildsAScriptObjectBody) {
  Set(form, "opts.x", "1");
  Set(form, "opts.y.z", "a\\b");
  struct Case {
    const char* spec;
    std::string result;
  };
  const Case cases[] = {
      {"a:1, -a", ""},
      {"a:1, b:'it''s', c:false", "a:'1', b:'it\\'s'"},
      {"v:'$vof(/a[b=''x'']) don''t'", "v:'$vof(/a[b='x']) don\\'t'"},
      {"any:opts/*, -x", "y_z:'a\\\\b'"},
      {"n:'1\r\n2'", "n:'1 2'"},
  };
  T_QXSymbolResolver resolver(VarPool());
  for (const Case& c : cases) EXPECT_EQ(BuildJsPropertyList(c.spec, resolver), c.result) << c.spec;
  EXPECT_EQ(Call("js-props('a:1, b:2')"), "a:'1', b:'2'");
}

TEST(ScriptStrings, EscapeOutsideMacroCalls) {
  const std::pair<const char*, const char*> cases[] = {
      {"it's", "it\\'s"},
      {"a\\b", "a\\\\b"},
      {"$vof(/a[b='x'])'", "$vof(/a[b='x'])\\'"},
      {"$xsl(f(a), ')')x'", "$xsl(f(a), ')')x\\'"},
      {"'$vof('open", "\\'$vof('open"},
      {"$if('a')'", "$if(\\'a\\')\\'"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(EscapeForScriptString(text), escaped) << text;
}

TEST_F(XslElementTest, PropertyPathsResolveFromTheElementOrItsPage) {
  TBaseElement* inner = Add(form, "P2", test::kPanel);
  form->SetAttr("elmtype", "ProcessForm");
  MakeCurrent(inner);
  const std::pair<const char*, const char*> cases[] = {
      {"name", "/form1/P2/name"}, {"/form1/name", "/form1/name"},
      {"../name", "/form1/name"}, {"@ProcessForm/x", "/form1/x"},
      {"@Other/x", ""},           {"/Panel1/a.b", "/Panel1/a.b"},
      {"/name", "//name"},        {"../../Panel1/v", "/Panel1/v"},
      {"nosuch/v", ""},
  };
  for (const auto& [path, resolved] : cases) EXPECT_EQ(ResolveElementPropertyPath(path), resolved) << path;
}

TEST_F(XslElementTest, RequiredPropertiesMustHaveValues) {
  Set(form, "req.a", "");
  Set(form, "req.b", "v");
  CheckRequiredProperties("req.a, req.b, nosuch");
  EXPECT_EQ(Logged(), std::vector<std::string>({
                          "3 \"req | a\" property of element \"/form1\" has no value.",
                          "3 The specified property \"nosuch\" in check-required-props() function is missing. "
                          "Element: \"/form1\"",
                      }));
  GetEventHandler()->Clear();
  EXPECT_EQ(Call("reqprops('req.a')") + Call("check-required-props('req.b')"), "\x07\x07");
  EXPECT_EQ(Logged().size(), 1u);
}

TEST_F(XslElementTest, ComponentsNeedANameOfTheirOwn) {
  NodePtr<TBaseElement> component = MakeNode<TBaseElement>();
  component->SetName("orders");
  component->SetFileName(":\\cpn\\orders.qxel");
  // The test frees the component itself, not the reference counting.
  component->Pin();
  TBaseElement* placed = Add(page.get(), "orders1", test::kPanel);
  TBaseElement* renamed = Add(page.get(), "Orders2", test::kPanel);
  placed->SetBase(component.get());
  renamed->SetBase(component.get());
  const std::string message = "3 A new name should be assigned to element \"/orders1\"";

  MakeCurrent(placed);
  CheckNameAssigned();
  EXPECT_EQ(Logged(), std::vector<std::string>{message});
  MakeCurrent(renamed);
  CheckNameAssigned();
  // A library definition, and a component that fixes its name, ask for nothing.
  MakeCurrent(form);
  CheckNameAssigned();
  component->SetAttr("fixedname", "true");
  MakeCurrent(placed);
  CheckNameAssigned();
  EXPECT_EQ(Logged(), std::vector<std::string>{message});
  placed->SetBase(nullptr);
  renamed->SetBase(nullptr);
}

TEST_F(XslElementTest, SomeElementsBelongInConfigurationPages) {
  CheckInConfigPage();
  EXPECT_EQ(Call("check-in-config-page()"), "\x07");
  const std::string message = "3 Element \"/form1\" can only be placed in configuration pages : " + page->GetFileName();
  EXPECT_EQ(Logged(), std::vector<std::string>({message, message}));
  GetEventHandler()->Clear();
  page->SetSubValue("confpage", "true");
  CheckInConfigPage();
  EXPECT_TRUE(Logged().empty());
}

}  // namespace
}  // namespace qx
