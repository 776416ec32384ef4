#include "pagemodel/elementutils.h"

#include <gtest/gtest.h>

#include "foundation/testing/testutil.h"
#include "pagemodel/tests/pagefixture.h"

namespace qx {
namespace {

using test::kButton;
using test::kPanel;

class ElementUtilsTest : public test::PageModelTest {
protected:
  void SetUp() override {
    PageModelTest::SetUp();
    project = MakeNode<test::TTestProject>();
    site = project->AddSite("Site1", "Main");
    NodePtr<TEPage> made = NewPage("home", ":\\Site1\\home.qxpa");
    page = made.get();
    ASSERT_GE(site->SubPages().Add(made), 0);
    panel1 = Add(page, "Panel1", kPanel);
    panel1->SetAttr("elmtype", "Box");
    panel2 = Add(page, "Panel2", kPanel);
    panel2->SetAttr("elmtype", "Box");
    button = Add(panel1, "Button1", kButton);
  }

  NodePtr<test::TTestProject> project;
  test::TTestSite* site = nullptr;
  TEPage* page = nullptr;
  TBaseElement *panel1 = nullptr, *panel2 = nullptr, *button = nullptr;
};

TEST_F(ElementUtilsTest, QualifiedNamesWithAndWithoutPagesAndSite) {
  NodePtr<TEPage> inner = NewPage("inner", ":\\Site1\\home\\inner.qxpa");
  TEPage* sub = inner.get();
  ASSERT_GE(page->SubPages().Add(inner), 0);
  TBaseElement* deep = Add(Add(sub, "Form1", test::kForm), "Field1", kButton);
  struct Case {
    const TBaseElement* element;
    bool pages, site;
    const char* expected;
  };
  const Case cases[] = {
      {button, false, false, "Panel1.Button1"},
      {button, true, false, "home.Panel1.Button1"},
      {button, false, true, ".Site1.Panel1.Button1"},  // no sub-application: a point first
      {button, true, true, ".Site1.home.Panel1.Button1"},
      {deep, false, false, "Form1.Field1"},
      {deep, true, true, ".Site1.home.inner.Form1.Field1"},
      {deep, false, true, "Form1.Field1"},  // the walk stopped below a page, not a site
      {page, false, false, "home"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetElementQualifiedName(c.element, c.pages, c.site), c.expected) << c.expected;
  SetSubApplication("app");
  EXPECT_EQ(GetElementQualifiedName(button, false, true), "app\\.Site1.Panel1.Button1");
}

TEST_F(ElementUtilsTest, DuplicatesInAScopeAreFoundAndRepaired) {
  TBaseElement* field1 = Add(panel1, "Field1", kButton);
  TBaseElement* field2 = Add(panel2, "Field1", kButton);
  for (TBaseElement* f : {field1, field2}) f->SetAttr("uniquein", "@Box");
  EXPECT_EQ(ResolveUniqueScope(field1, "@Box", nullptr), panel1);
  EXPECT_FALSE(HasDuplicateIn(panel1, field1));
  EXPECT_TRUE(CheckDuplicateNames(field2));

  for (TBaseElement* f : {field1, field2}) f->SetAttr("uniquein", "/");
  EXPECT_EQ(ResolveUniqueScope(field1, "/", nullptr), page);
  EXPECT_TRUE(HasDuplicateIn(page, field2));
  test::Recorder().Calls.clear();
  EXPECT_FALSE(CheckDuplicateNames(panel2));  // found among the children
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].message, "Name \"Field1\" is duplicate in page.");

  FixDuplicateNames(panel2, page);
  EXPECT_EQ(field2->GetName(), "Field1");  // a locked name stays
  field2->SetNameUnlocked(true);
  FixDuplicateNames(panel2, page);
  EXPECT_EQ(field1->GetName(), "Field1");
  EXPECT_EQ(field2->GetName(), "Field2");
  EXPECT_TRUE(CheckDuplicateNames(field2));

  TBaseElement* inner = Add(Add(panel2, "Inner", kPanel), "Field2", kButton);
  inner->SetAttr("uniquein", "@Box");
  test::Recorder().Calls.clear();
  EXPECT_FALSE(CheckDuplicateNames(inner));
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].message, "Name \"Field2\" is duplicate in \"@Box\".");
  EXPECT_TRUE(CanPlaceInContainer(button, page));
}

TEST_F(ElementUtilsTest, ConditionsAreOrderedBySequence) {
  TBaseElement* cond = Add(page, "Cond1", test::kCondPanel);
  Add(cond, "c1", test::kCondition)->SetAttr("seq", "20");
  Add(cond, "c2", test::kCondition);
  Add(cond, "c3", test::kCondition)->SetAttr("seq", "5");
  Add(cond, "c4", test::kCondition)->SetAttr("seq", "-1");
  Add(cond, "c5", test::kCondition)->SetAttr("seq", "5");
  std::vector<std::string> names;
  for (TBaseElement* e : GetSequencedChildElements(cond)) names.push_back(e->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"c3", "c5", "c1", "c2", "c4"}));
  EXPECT_TRUE(GetSequencedChildElements(panel1).empty());
}

TEST_F(ElementUtilsTest, DefinitionsAndLookupProperties) {
  EXPECT_EQ(GetDefinitionFileName(button), "\\cpn\\button.qxel");
  EXPECT_FALSE(ContainsAjaxSourceArea(page));
  NodePtr<TBaseElement> area = MakeNode<TBaseElement>();
  area->SetElementType(kPanel);
  area->SetName("area");
  area->SetFileName("\\cpn\\Ajax\\Areas\\SourceArea.qxel");
  area->Pin();
  TBaseElement* holder = Add(panel2, "Holder", kPanel);
  holder->SetBase(area.get());
  EXPECT_TRUE(ContainsAjaxSourceArea(page));

  TProperty* group = AddProp(button, "data", 43, "");
  TProperty* lookup = AddProp(group, "source", 40, "");
  lookup->SetAttr("restr", "Table*as");
  AddProp(group, "filled", 40, "x")->SetAttr("restr", "*as");
  TProperty* nested = AddProp(group, "inner", 43, "");
  TProperty* deep = AddProp(nested, "key", 40, "");
  deep->SetAttr("restr", "*as");
  AddProp(group, "plain", 40, "");
  EXPECT_EQ(CollectLookupProperties(group), (std::vector<TProperty*>{lookup, deep}));
}

TEST_F(ElementUtilsTest, PagePathsAreSiteRelativeWithoutExtension) {
  NodePtr<TEPage> alt = NewPage("de", ":\\Site1\\home\\_.de.qxpa");
  alt->SetAlternatePage(true);
  TEPage* alternate = alt.get();
  ASSERT_GE(page->SubPages().Add(alt), 0);
  SetCurrentSiteNameHook([] { return std::optional<std::string>("Site1"); });
  EXPECT_EQ(GetPageVariantPath(page), "home");
  EXPECT_EQ(GetPagePath(alternate), "home");
  EXPECT_EQ(GetPageVariantPath(alternate), "home\\_.de");
  SetCurrentSiteNameHook(nullptr);
}

TEST(ElementTextHelpers, SplittingAtSeparators) {
  struct Case {
    const char* text;
    bool skipEmpty, trim;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {",a,,b,", true, false, {"a", "b"}},
      {",a,,b,", false, false, {"", "a", "", "b"}},
      {"a , ,b", true, true, {"a", "b"}},
      {"a , ,b", true, false, {"a", "", "b"}},  // the blank token is not empty untrimmed
  };
  for (const Case& c : cases) {
    std::vector<std::string> list{"stale"};
    SplitToList(c.text, ",", list, false, c.skipEmpty, c.trim);
    EXPECT_EQ(list, c.expected) << c.text;
  }
  std::vector<std::string> list;
  SplitToList("x,y,x", ",", list, true, true, true);
  EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));

  std::string text = "one::two";
  bool found = false;
  std::string token;
  NextToken(text, "::", found, token);
  EXPECT_TRUE(found);
  EXPECT_EQ(token, "one");
  EXPECT_EQ(text, "two");
  text.clear();
  NextToken(text, "::", found, token);
  EXPECT_FALSE(found);

  SplitSemicolonItems(" a ;b", list);
  EXPECT_EQ(list, (std::vector<std::string>{" a ", "b"}));
  EXPECT_TRUE(SplitSemicolonsSorted("b; ;A", list));
  EXPECT_EQ(list, (std::vector<std::string>{"A", "b"}));
  EXPECT_FALSE(SplitSemicolonsSorted("  ", list));

  SplitCommaToArray("a,\"b,c\",d", list);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "\"b,c\"", "d", ""}));
  SplitCommaToArray("", list);
  EXPECT_TRUE(list.empty());

  EXPECT_EQ(TextBeforeColon("s:user"), "s");
  EXPECT_EQ(TextAfterColon("s:user"), "user");
  EXPECT_EQ(TextBeforeColon("NAME"), "NAME");
  EXPECT_EQ(TextAfterColon("NAME"), "??");
}

TEST(ElementTextHelpers, Indentation) {
  EXPECT_EQ(TrimLinesLeft("  a\r\n\tb \r\n"), "a\r\nb \r\n");
  struct Case {
    const char* line;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {"      x", 4, "  x"},
      {"  x", 4, "x"},  // less indented: all its leading blanks go
      {"   ", 4, ""},
      {"  x", 0, "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripIndent(c.line, c.width), c.expected) << c.line;
  EXPECT_EQ(ReindentText("\n    if (a)\n      b();\n  c();", 1), "\t\r\n\tif (a)\r\n\t  b();\r\n\tc();");
  EXPECT_EQ(ReindentText("\tx\r\ny", -2), "x\r\ny");
}

}  // namespace
}  // namespace qx
