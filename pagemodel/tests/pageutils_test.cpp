#include "pagemodel/pageutils.h"

#include <gtest/gtest.h>

#include "foundation/exceptions.h"
#include "foundation/sysutils.h"
#include "model/libmaint.h"
#include "model/serveritemtypes.h"
#include "model/varpool.h"
#include "pagemodel/elementutils.h"
#include "pagemodel/tests/pagefixture.h"

namespace qx {
namespace {

using test::kButton;
using test::kPanel;

// Templates of the form "%ref(name)" read the variable pool's symbols, the way
// the page compiler's template language does; file values come back marked.
class TFakeCompiler : public TCompilerServices {
public:
  std::string ExpandTemplateText(TVarPool& pool, const std::string& text, TProperty* property) override {
    TProperty* previous = pool.ContextProperty();
    pool.SetContextProperty(property);
    struct Restore {
      TVarPool& pool;
      TProperty* previous;
      ~Restore() { pool.SetContextProperty(previous); }
    } restore{pool, previous};
    std::string out;
    std::size_t pos = 0;
    while (true) {
      const std::size_t at = text.find("%ref(", pos);
      if (at == std::string::npos) break;
      const std::size_t end = text.find(')', at);
      out += text.substr(pos, at - pos);
      std::string value;
      pool.ResolveVariable(text.substr(at + 5, end - at - 5), value);
      out += value;
      pos = end + 1;
    }
    return out + text.substr(pos);
  }
  std::string CompileFileValue(const std::string& name, const std::string& value, TProperty*) override {
    return value.empty() ? value : "compiled(" + name + "):" + value;
  }
  std::string GetGraphicTextImageName(TProperty*, int, const std::string& name) override {
    return "gt-" + name + ".gif";
  }
  std::string GetImageThumbnailName(TProperty*) override { return "thumb.gif"; }
  bool PublishPrefixMode() const override { return publish; }
  std::string PublishPrefix() const override { return "pub"; }

  bool publish = false;
};

class PageUtilsTest : public test::PageModelTest {
protected:
  void SetUp() override {
    PageModelTest::SetUp();
    SetCompilerServices(std::make_unique<TFakeCompiler>());
    InstallPageUtilsHooks();
    project = MakeNode<test::TTestProject>();
    project->SetName("shop");
    site = project->AddSite("Site1", "Main Site");
    project->AddSite("Site2", "Second Site");
    NodePtr<TEPage> made = NewPage("home", ":\\Site1\\pages\\home.qxpa");
    page = made.get();
    ASSERT_GE(site->SubPages().Add(made), 0);
    panel1 = Add(page, "Panel1", kPanel);
    panel1->SetRect(10, 20, 200, 100);
    button = Add(panel1, "Button1", kButton);
    button->SetRect(3, 4, 50, 20);
    button->SetAttr("elmtype", "Action");
    AddProp(button, "htmlid", 4, "%AUTO()");
    panel2 = Add(page, "Panel2", kPanel);
  }

  TFakeCompiler& Compiler() { return dynamic_cast<TFakeCompiler&>(CompilerServices()); }

  std::string Value(TBaseElement* element, const std::string& name, bool* found = nullptr) {
    std::string value;
    const bool f = PageUtils().GetPropertyValue(element, name, value);
    if (found) *found = f;
    return value;
  }

  NodePtr<test::TTestProject> project;
  test::TTestSite* site = nullptr;
  TEPage* page = nullptr;
  TBaseElement *panel1 = nullptr, *panel2 = nullptr, *button = nullptr;
};

TEST_F(PageUtilsTest, PseudoPropertiesAreComputed) {
  TBaseElement* joined = Add(panel1, "Button2", kButton);
  joined->SetAttr("joinnameof", "..");
  AddProp(joined, "htmlid", 4, "b2");
  TBaseElement* image = Add(panel1, "Image1", test::kImage);
  struct Case {
    TBaseElement* element;
    const char* name;
    std::string expected;
  };
  const Case cases[] = {
      {button, "name", "Button1"},
      {joined, "name", "Panel1_Button2"},
      {button, "HtmlId", StringCrc32Hex("Panel1.Button1")},
      {joined, "htmlid", "b2"},
      {button, "basictype", "button"},
      {button, "elmtype", "Action"},
      {button, "elmpath", "/Panel1/Button1"},
      {button, "elmid", "X" + StringCrc32Hex(".Site1.home.Panel1.Button1")},
      {button, "absleft", "13"},
      {button, "ABSTOP", "24"},
      {image, "imgname", "thumb.gif"},
      {image, "imgfile", "compiled(source)::\\_images\\thumb.gif"},
      {button, "elmsource", "\\cpn\\button.qxel"},
  };
  for (const Case& c : cases) {
    bool found = false;
    EXPECT_EQ(Value(c.element, c.name, &found), c.expected) << c.name;
    EXPECT_TRUE(found) << c.name;
  }
  // Not pseudo-properties here: "Name" is only "name" exactly, images only for images.
  for (const char* name : {"Name", "imgname"}) {
    bool found = true;
    EXPECT_EQ(Value(button, name, &found), "") << name;
    EXPECT_FALSE(found) << name;
  }
}

TEST_F(PageUtilsTest, PropertyValuesAsTheGeneratedPageSeesThem) {
  TProperty* font = page->SubProperties().AddProperty("font", 19);
  AddProp(font, "size", 1, "3");
  AddProp(button, "flag", 3, "TRUE");
  AddProp(button, "image", 36, "images\\a.gif");
  AddProp(button, "web", 36, "");
  AddProp(button, "link", 60, "\\start.qxpa");
  TProperty* picture = AddProp(button, "pic", 52, "");
  AddProp(picture, "generate", 3, "true");
  AddProp(panel1, "title", 4, "Panel title");
  AddProp(button, "empty", 4, "");

  struct Case {
    const char* name;
    const char* expected;
    bool found;
  };
  const Case cases[] = {
      {"font.size", "3", true},           // inherited from the page
      {"font.family", "Verdana", false},  // nobody sets it: the definition's default
      {"title", "Panel title", true},     // an inherited name stops at the first owner that sets it
      {"rect.width", "50", true},
      {"dock", "none", false},  // not inherited: the definition's default
      {"flag", "true", true},
      {"image", "compiled(image):images\\a.gif", true},
      {"web", "", true},
      {"link", "\\start.qxpa", true},
      {"pic.imgname", "gt-pic.gif", true},
      {"empty", "", true},
      {"rect.nothing", "", false},
  };
  for (const Case& c : cases) {
    bool found = !c.found;
    EXPECT_EQ(Value(button, c.name, &found), c.expected) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
  }

  SetBuildRunning(true);
  SetSubApplication("app");
  EXPECT_EQ(Value(button, "link"), "/app/start.qxpa");
  Compiler().publish = true;
  EXPECT_EQ(Value(button, "image"), "pubcompiled(image):images\\a.gif");
}

TEST_F(PageUtilsTest, AValueThatRefersToItselfIsACircularReference) {
  struct Case {
    const char* p;
    const char* q;
  };
  const Case cases[] = {
      {"%ref(p)", "x"},         // directly
      {"%ref(q)", "%ref(p)"},   // through another property
      {"%ref(q)%ref(p)", "x"},  // after a nested lookup has ended
  };
  for (const Case& c : cases) {
    button->SubProperties().DeleteByName("p");
    button->SubProperties().DeleteByName("q");
    AddProp(button, "p", 4, c.p);
    AddProp(button, "q", 4, c.q);
    try {
      Value(button, "p");
      ADD_FAILURE() << c.p << " was answered";
    } catch (const EOMUserError& e) {
      EXPECT_STREQ(e.what(), "Circular variable reference in Button1.p") << c.p;
    }
    EXPECT_EQ(PageUtils().LookupDepth(), 0);
    EXPECT_FALSE(PageUtils().IsGuarded(button, "p"));
  }
}

TEST_F(PageUtilsTest, ElementsOfTheSameNameElsewhereAreNoCycle) {
  TBaseElement* field1 = Add(panel1, "Field1", kButton);
  TBaseElement* field2 = Add(panel2, "Field1", kButton);
  AddProp(field1, "p", 4, "[%ref(/Panel2/Field1/p)]");
  AddProp(field2, "p", 4, "deep");
  EXPECT_EQ(Value(field1, "p"), "[deep]");
}

TEST_F(PageUtilsTest, ALookupChainDeeperThanTheLimitStops) {
  auto chain = [this](int length) {
    std::vector<TBaseElement*> elements;
    for (int i = 0; i < length; ++i)
      elements.push_back(Add(panel2, "E" + std::to_string(length) + "_" + std::to_string(i), kButton));
    for (int i = 0; i < length; ++i) {
      const std::string next = i + 1 < length ? "%ref(../" + elements[i + 1]->GetName() + "/p)" : "end";
      AddProp(elements[i], "p", 4, next);
    }
    return elements.front();
  };
  EXPECT_EQ(Value(chain(10), "p"), "end");
  const int length = kMaxLookupDepth + 1;
  try {
    Value(chain(length), "p");
    ADD_FAILURE() << "a chain of " << length << " was answered";
  } catch (const EOMUserError& e) {
    // The same message as a cycle, naming the lookup that went too deep.
    const std::string last = "E" + std::to_string(length) + "_" + std::to_string(kMaxLookupDepth);
    EXPECT_EQ(std::string(e.what()), "Circular variable reference in " + last + ".p");
  }
  EXPECT_EQ(PageUtils().LookupDepth(), 0);
}

TEST_F(PageUtilsTest, ValuesByPathStartFromTheElementOrItsPage) {
  AddProp(button, "caption", 4, "Go");
  struct Case {
    TBaseElement* from;
    const char* path;
    const char* expected;
    bool found;
  };
  const Case cases[] = {
      {panel2, "/Panel1/Button1/caption", "Go", true},
      {button, "../../Panel1/Button1/name", "Button1", true},
      {button, "caption", "Go", true},
      {button, "/name", "home", true},
      {panel2, "Nobody/caption", "", false},
      {nullptr, "caption", "", false},
  };
  for (const Case& c : cases) {
    std::string value = "old";
    EXPECT_EQ(PageUtils().GetValueByPath(c.from, c.path, value), c.found) << c.path;
    EXPECT_EQ(value, c.expected) << c.path;
  }
}

TEST_F(PageUtilsTest, FileNamesOfFileValuedProperties) {
  struct Case {
    const char* value;
    std::string expected;
  };
  const Case cases[] = {
      {"images\\a.gif", projectDir + "Site1\\pages\\images\\a.gif"},  // against the page file
      {"/images/a.gif", "/images/a.gif"},                             // a web path stays
      {"{PRJ_DIR}\\b.gif", projectDir + "b.gif"},
      {"", ""},
  };
  TProperty* file = AddProp(button, "source", 36, "");
  for (const Case& c : cases) {
    file->SetValue(c.value);
    std::string name = "old";
    PageUtils().GetPropertyFileName(file, name);
    EXPECT_EQ(name, c.expected) << c.value;
  }
  std::string name;
  EXPECT_THROW(PageUtils().GetPropertyFileName(AddProp(button, "count", 1, "3"), name), EOMInternalError);
}

TEST_F(PageUtilsTest, PropertyPathsBelowTheElement) {
  TProperty* rect = button->SubProperties().Find("rect");  // written by SetRect
  TProperty* width = rect->SubProperties().Find("width");
  TVPageUtils& u = PageUtils();
  EXPECT_EQ(u.GetPropertyPath(width), (std::vector<std::string>{"rect", "width"}));
  EXPECT_TRUE(u.GetPropertyPath(button).empty());
  EXPECT_EQ(u.GetOuterProperty(width), rect);
  EXPECT_EQ(u.FindPropertyByPath(button, {"rect", "width"}), width);
  EXPECT_FALSE(u.HasPropertyAtPath(button, {"rect", "depth"}));
  EXPECT_EQ(u.FindPropertyByPath(button, {}), nullptr);
  std::vector<std::string> parts;
  EXPECT_TRUE(u.SplitDottedName("font..size", parts));
  EXPECT_EQ(parts, (std::vector<std::string>{"font", "size"}));
  EXPECT_FALSE(u.SplitDottedName("", parts));
  EXPECT_EQ(u.GetDefaultValue(button, "rect.height"), "26");
  EXPECT_EQ(u.GetProject(button), project.get());
}

TEST_F(PageUtilsTest, SiteReferencesStoreNamesAndShowCaptions) {
  TVPageUtils& u = PageUtils();
  std::vector<std::string> list;
  u.GetSiteList(button, list);
  EXPECT_EQ(list, (std::vector<std::string>{"{this.site}", "Main Site", "Second Site"}));
  EXPECT_EQ(u.SiteValueToText(button, "{this.site}"), "{this.site}");
  EXPECT_EQ(u.SiteValueToText(button, "site2"), "Second Site");
  EXPECT_EQ(u.SiteValueToIndex(button, "Site2"), 2);
  EXPECT_EQ(u.SiteValueToIndex(button, "Site9"), -1);
  EXPECT_EQ(u.GetSiteByIndex(button, 0), "{this.site}");
  EXPECT_EQ(u.GetSiteByIndex(button, 2), "Site2");
  EXPECT_EQ(u.GetSiteByIndex(button, 3), "");
  u.GetSiteValuePairs(button, list);
  EXPECT_EQ(list, (std::vector<std::string>{"{this.site}={this.site}", "Site1=Main Site", "Site2=Second Site"}));

  NodePtr<TBaseElement> loose = MakeNode<TBaseElement>();  // no project: only the macro entry
  u.GetSiteList(loose.get(), list);
  EXPECT_EQ(list, (std::vector<std::string>{"{this.site}"}));
  u.GetItemTypeList(loose.get(), list);
  EXPECT_EQ(list, (std::vector<std::string>{"{page}"}));

  const TServerItemTypeList& types = ServerItemTypes();
  ASSERT_GT(types.Count(), 1);
  u.GetItemTypeList(button, list);
  ASSERT_EQ(static_cast<int>(list.size()), types.Count() + 1);
  EXPECT_EQ(list[2], types.GetItem(1)->Caption());
  EXPECT_EQ(u.GetItemTypeByIndex(button, 2), types.GetItem(1)->Name());
  EXPECT_EQ(u.ItemTypeValueToIndex(button, types.GetItem(1)->Name()), 2);
  EXPECT_EQ(u.ItemTypeValueToText(button, types.GetItem(1)->Name()), types.GetItem(1)->Caption());
  EXPECT_EQ(u.ItemTypeValueToIndex(button, "{page}"), 0);
}

TEST_F(PageUtilsTest, PagesGetTheDefaultFontOverlaidByTheOneThatGoverns) {
  NodePtr<TProperty> defaults = PageUtils().GetDefaultFont(page);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->GetName(), "font");
  EXPECT_EQ(defaults->GetSubValue("family"), "Verdana");
  EXPECT_EQ(defaults->GetSubValue("size"), "2");

  TProperty* font = page->SubProperties().AddProperty("font", 19);
  AddProp(font, "family", 4, "Arial");
  AddProp(font, "extra", 4, "x");
  NodePtr<TProperty> resolved = PageUtils().ResolveInheritedFont(page);
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->GetSubValue("family"), "Arial");
  EXPECT_EQ(resolved->GetSubValue("size"), "2");
  EXPECT_EQ(resolved->GetSubValue("extra"), "x");
  EXPECT_FALSE(PageUtils().GetDefaultFont(nullptr));
}

TEST_F(PageUtilsTest, TheVariablePoolAndTheMaintenanceReadElementSymbols) {
  TProperty* caption = AddProp(button, "caption", 4, "Go");
  SetCurrentProperty(caption);
  std::string value;
  EXPECT_TRUE(VarPool().ResolveVariable("elmpath", value));
  EXPECT_EQ(value, "/Panel1/Button1");
  EXPECT_TRUE(VarPool().ResolveVariable("../Button1/caption", value));
  EXPECT_EQ(value, "Go");
  SetCurrentProperty(nullptr);

  TMaintSymbolResolver resolver(caption, "old");
  EXPECT_EQ(resolver.GetValue("name"), "Button1");
  EXPECT_EQ(resolver.GetValue("."), "old");
  std::string pseudo;
  GetPseudoPropertyValue(caption, "basictype", pseudo);
  EXPECT_EQ(pseudo, "button");
}

}  // namespace
}  // namespace qx
