#include "model/objectmodel.h"

#include <gtest/gtest.h>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/testing/testutil.h"
#include "foundation/vocabulary.h"

namespace qx {
namespace {

const char* const kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<XML-ELEMENT>
  <!-- comments and text are ignored -->
  <page attrs="caption,rules" caption="Page">
    <rect attrs="caption" reqattrs="caption">
      <width type="integer" default="100"/>
      <height/>
    </rect>
    <prop usrdefprops="true"><x-x type="string"/></prop>
    <ext anysp="true"><x-x caption="Any"/></ext>
    <odd usrdefprops="TRUE"><x-x/></odd>
    <folder recursive="true"><item/></folder>
  </page>
  <page caption="Second"/>
  <panel><rect Caption="Panel rect"/></panel>
</XML-ELEMENT>
)";

class ObjectModel : public ::testing::Test {
protected:
  void SetUp() override { TOMLoader().Load(model_, kDocument, root_); }
  // "name@parent" of a definition, or "none".
  static std::string describe(const TOMDef* d) {
    if (!d) return "none";
    return d->GetName() + "@" + (d->Parent() ? d->Parent()->GetName() : "");
  }
  TObjectModel model_;
  std::unique_ptr<TOMDef> root_;
};

TEST_F(ObjectModel, LoadsTreeAndKeys) {
  ASSERT_TRUE(root_);
  EXPECT_EQ(root_->GetName(), "om");
  ASSERT_EQ(root_->GetChildCount(), 3);  // page, page, panel; the document element is no node
  const TOMDef* page = root_->GetChild(0);
  EXPECT_EQ(page->GetAttributeCount(), 2);
  EXPECT_EQ(page->GetAttributeName(0), "attrs");
  EXPECT_EQ(page->GetAttributeValue(0), "caption,rules");
  EXPECT_EQ(page->GetAttribute("CAPTION"), "Page");
  EXPECT_EQ(page->IndexOfAttribute("rules"), -1);
  EXPECT_EQ(describe(page->FindChild("rect")), "rect@page");
  EXPECT_EQ(page->FindChild("Rect"), nullptr);
  EXPECT_EQ(page->FindChild("rect")->FindChild("width")->GetDefault(), "100");
  EXPECT_EQ(model_.Count(), 14);
}

TEST_F(ObjectModel, FindDefinitionByDottedPath) {
  struct Case {
    const char* path;
    const char* found;
  };
  const Case cases[] = {
      {".page.rect.width", "width@rect"},
      {".PAGE.Rect", "rect@page"},
      {".panel.rect", "rect@panel"},
      {".page.prop", "prop@page"},
      {".page.prop.myvar", "x-x@prop"},
      {".page.prop.a.b", "x-x@prop"},  // nothing after the first user-defined level counts
      {".page.prop.x-x", "x-x@prop"},
      {".page.ext.anything", "x-x@ext"},
      {".page.odd.any", "none"},  // "true" is compared exactly
      {".page.folder.item", "item@folder"},
      {".page.folder.folder.folder.item", "item@folder"},
      {".page.folder.folder", "folder@page"},
      {".page.folder.other", "none"},
      {".page.none", "none"},
      {".nothing.at.all", "none"},
      {"", "none"},
      {".", "none"},
  };
  // Asked twice: the second answer is the remembered one and must be the same.
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) EXPECT_EQ(describe(model_.FindDefinition(c.path)), c.found) << c.path << " " << round;
  // A second element with the same key does not replace the first.
  EXPECT_EQ(model_.FindDefinition(".page")->GetAttribute("caption"), "Page");
}

TEST_F(ObjectModel, RememberedLookupsFollowAChangedDefinition) {
  EXPECT_EQ(describe(model_.FindDefinition(".page.odd.any")), "none");
  EXPECT_EQ(describe(model_.FindDefinition(".page.rect.depth")), "none");
  // The model is not told; the definitions change behind it.
  TOMDef* page = root_->GetChild(0);
  page->FindChild("odd")->AddAttribute("anysp", "true");
  EXPECT_EQ(describe(model_.FindDefinition(".page.odd.any")), "x-x@odd");
  TOMDef* depth = page->FindChild("rect")->AddChild("depth");
  model_.AddDefinition(".page.rect.depth", depth);
  EXPECT_EQ(describe(model_.FindDefinition(".page.rect.depth")), "depth@rect");
}

TEST_F(ObjectModel, ParseErrorIsFatal) {
  GetEventHandler()->Clear();
  test::Recorder().Calls.clear();
  TObjectModel model;
  std::unique_ptr<TOMDef> root;
  try {
    TOMLoader().Load(model, "<XML-SITE>\n<site>\n<page></site>\n</XML-SITE>", root);
    FAIL() << "no error";
  } catch (const EOMInternalError& e) {
    EXPECT_STREQ(e.what(),
                 "*FATAL ERROR WHEN PARSING \"OM-XML\". Line: 3 Reason: End tag \"/site\" does not match the start "
                 "tag \"page\".");
  }
  // The beep sounds before the error is raised.
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].kind, "beep");
  // What was registered before the error stays valid.
  ASSERT_TRUE(root);
  EXPECT_EQ(describe(model.FindDefinition(".site.page")), "page@site");
  EXPECT_EQ(GetEventHandler()->HighestLevel(), 4);
}

TEST(OMDef, FreeingANodeLeavesItsParent) {
  TOMDef root(nullptr, "om");
  TOMDef* a = root.AddChild("a");
  root.AddChild("b");
  a->AddChild("a1");
  delete a;
  ASSERT_EQ(root.GetChildCount(), 1);
  EXPECT_EQ(root.GetChild(0)->GetName(), "b");
}

TEST(OMDef, TraitsFollowTheAttributes) {
  TOMDef def(nullptr, "p");
  def.AddAttribute("type", " integer ");
  def.AddAttribute("istemplate", " TRUE");
  def.AddAttribute("namefrom", " key ");
  def.AddAttribute("jumpstart", " <!--a-->");
  const TOMDefTraits& t = def.Traits();
  EXPECT_EQ(t.TypeCode, PropertyTypeFromName("integer"));
  EXPECT_TRUE(t.Template);
  EXPECT_FALSE(t.TemplateAsIs);  // " TRUE" is not "true" until trimmed
  EXPECT_EQ(t.NameFrom, "key");
  EXPECT_EQ(t.JumpStart, " <!--a-->");
  EXPECT_FALSE(t.Accumulate);
  EXPECT_EQ(t.SubPropName, "");
  // An attribute added later is seen; the first of a name still counts.
  def.AddAttribute("accumulate", "true");
  def.AddAttribute("TYPE", "string");
  EXPECT_TRUE(def.Traits().Accumulate);
  EXPECT_EQ(def.Traits().TypeCode, PropertyTypeFromName("integer"));
  // Allowed attributes: whole entries of the list, a name with a comma as the list's text has it.
  EXPECT_FALSE(def.AllowsAttribute("type"));
  def.AddAttribute("attrs", "type,,caption,rules");
  const std::pair<const char*, bool> cases[] = {{"type", true},     {"rules", true},      {"", true},
                                                {"cap", false},     {"Type", false},      {"type,", true},
                                                {",caption", true}, {",caption,", false}, {"caption,rule", false}};
  for (const auto& [name, allowed] : cases) EXPECT_EQ(def.AllowsAttribute(name), allowed) << name;
  EXPECT_EQ(def.DefaultAttributes(), (std::vector<int>{0}));  // "type"; "TYPE" is not in the list
}

TEST(BaseDefinitions, LoadAndRebuild) {
  SetBaseDefinitionSources({[](TDefinitionDocument doc) {
                              return "<" + std::string(DefinitionDocumentName(doc)) + "><k" +
                                     std::to_string(static_cast<int>(doc)) + "/></" + DefinitionDocumentName(doc) + ">";
                            },
                            nullptr});
  LoadBaseDefinitions();
  ASSERT_NE(ElementDefinitions(), nullptr);
  EXPECT_NE(ElementDefinitions()->FindDefinition(".k0"), nullptr);
  EXPECT_NE(SiteDefinitions()->FindDefinition(".k2"), nullptr);
  EXPECT_NE(DataSourceDefinitions()->FindDefinition(".k4"), nullptr);
  EXPECT_EQ(ProjectDefinitions()->FindDefinition(".k0"), nullptr);
  const TOMDef* old = ElementDefinitions()->FindDefinition(".k0");

  // A rebuild replaces the models; definitions already handed out stay valid.
  int before = 0;
  SetBaseDefinitionSources(
      {[](TDefinitionDocument) { return std::string("<X><k9 caption=\"new\"/></X>"); }, [&before] { ++before; }});
  LoadBaseDefinitions();
  EXPECT_EQ(before, 1);
  EXPECT_EQ(ElementDefinitions()->FindDefinition(".k0"), nullptr);
  EXPECT_EQ(ComponentDefinitions()->FindDefinition(".k9")->GetAttribute("caption"), "new");
  EXPECT_EQ(old->GetName(), "k0");
  EXPECT_EQ(DefinitionsRoot(TDefinitionDocument::Site)->GetChild(0)->GetName(), "k9");
  SetBaseDefinitionSources({});
}

// Binding the path organizer to a project asks for a rebuild, and every
// build binds it: the same texts give the same definitions, so the models and
// trees stay, while the first step runs each time.
TEST(BaseDefinitions, TheSameTextsKeepTheirModels) {
  std::string siteText = "<S><s1/></S>";
  int before = 0;
  SetBaseDefinitionSources({[&siteText](TDefinitionDocument doc) {
                              return doc == TDefinitionDocument::Site ? siteText : std::string("<X><kept/></X>");
                            },
                            [&before] { ++before; }});
  LoadBaseDefinitions();
  TObjectModel* const element = ElementDefinitions();
  TOMDef* const elementRoot = DefinitionsRoot(TDefinitionDocument::Element);
  const TOMDef* const kept = element->FindDefinition(".kept");
  ASSERT_NE(kept, nullptr);
  const TObjectModel* const site = SiteDefinitions();

  LoadBaseDefinitions();
  EXPECT_EQ(before, 2);
  EXPECT_EQ(ElementDefinitions(), element);
  EXPECT_EQ(DefinitionsRoot(TDefinitionDocument::Element), elementRoot);
  EXPECT_EQ(ElementDefinitions()->FindDefinition(".kept"), kept);
  EXPECT_EQ(SiteDefinitions(), site);

  // Only the model whose text changed is made again; the old tree stays valid.
  siteText = "<S><s2/></S>";
  const TOMDef* const oldSite = SiteDefinitions()->FindDefinition(".s1");
  ASSERT_NE(oldSite, nullptr);
  LoadBaseDefinitions();
  EXPECT_EQ(before, 3);
  EXPECT_EQ(ElementDefinitions(), element);
  EXPECT_EQ(SiteDefinitions()->FindDefinition(".s1"), nullptr);
  EXPECT_NE(SiteDefinitions()->FindDefinition(".s2"), nullptr);
  EXPECT_EQ(oldSite->GetName(), "s1");
  SetBaseDefinitionSources({});
}

TEST(BaseDefinitions, FailureHalts) {
  test::Recorder().Calls.clear();
  SetBaseDefinitionSources({[](TDefinitionDocument) { return std::string("<X><a></X>"); }, nullptr});
  EXPECT_THROW(LoadBaseDefinitions(), EHaltRequested);
  ASSERT_EQ(test::Recorder().Calls.size(), 2u);
  EXPECT_EQ(test::Recorder().Calls[0].kind, "beep");
  EXPECT_EQ(test::Recorder().Calls[1].kind, "halt");
  EXPECT_EQ(test::Recorder().Calls[1].message,
            "*FATAL ERROR WHEN PARSING \"OM-XML\". Line: 1 Reason: End tag \"/X\" does not match the start tag "
            "\"a\".");
  SetBaseDefinitionSources({});
}

}  // namespace
}  // namespace qx
