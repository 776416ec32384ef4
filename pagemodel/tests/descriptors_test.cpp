#include "pagemodel/descriptors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "foundation/exceptions.h"
#include "foundation/vocabulary.h"
#include "pagemodel/tests/pagefixture.h"
#include "pagemodel/xmlvalues.h"

namespace qx {
namespace {

using test::kButton;
using test::kCondition;
using test::kCondPanel;
using test::kPanel;

class DescriptorsTest : public test::PageModelTest {
protected:
  void SetUp() override {
    PageModelTest::SetUp();
    page = NewPage("home", ":\\Site1\\pages\\home.qxpa");
    panel = Add(page.get(), "Panel1", kPanel);
  }

  // An element with the rules and the coordinate properties of "rect" given
  // ("-" free, "r" read-only, " " missing) in the order left, top, width, height.
  TBaseElement* RuledElement(const std::string& name, const std::string& rules, const std::string& rect) {
    TBaseElement* e = Add(panel, name, kButton);
    if (!rules.empty()) e->SetAttr("rules", rules);
    static const char* const kNames[] = {"left", "top", "width", "height"};
    if (rect.find_first_not_of(' ') != std::string::npos) {
      TProperty* r = e->SubProperties().AddProperty("rect", 10);
      for (int i = 0; i < 4; ++i) {
        if (rect[i] == ' ') continue;
        TProperty* c = AddProp(r, kNames[i], 2, "10");
        if (rect[i] == 'r') c->SetAttr("rules", "ro");
      }
    }
    e->ReparseRules();
    e->ReparseDesignRules();
    return e;
  }

  NodePtr<TEPage> page;
  TBaseElement* panel = nullptr;
};

TEST_F(DescriptorsTest, ElementRulesWordsAndTheirLocks) {
  struct Case {
    const char* rules;
    const char* rect;  // left, top, width, height
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"nm", "----", 0},           // a free left moves the lock to the top, a free top clears it
      {"nm", "-r--", erLockTop},   // only the top is read-only
      {"nm", "r---", erLockLeft},  // the free top moves its lock to the left
      {"ns", "--r-", erLockWidth},
      {"ro", "    ", erNoMove | erNoSize},
      {"all", "    ", erNoMove | erNoSize},  // select and delete are the element's answers
      {"all,nd,nl", "    ", erNoMove | erNoSize | erNoSelect | erNoDelete},
      {"ro,-ro", "    ", 0},
      {"nm,ns,ll", "    ", erNoMove | erNoSize | erLockLeft},
      {"nd", "    ", erNoDelete},
      {"", "rrrr", erLockLeft | erLockTop | erLockWidth | erLockHeight},
  };
  int n = 0;
  for (const Case& c : cases) {
    TBaseElement* e = RuledElement("Button" + std::to_string(++n), c.rules, c.rect);
    EXPECT_EQ(GetElementRules(e), c.expected) << c.rules << " [" << c.rect << "]";
  }
  EXPECT_EQ(GetElementRules(nullptr), 0u);
}

TEST_F(DescriptorsTest, AnElementThatWaivesItsRulesHasNone) {
  TBaseElement* e = RuledElement("Fixed1", "nd,nm,ns", "    ");
  e->SetFixed(true);  // a fixed element does not use its own rules
  EXPECT_TRUE(ElementWaivesRules(e));
  EXPECT_EQ(GetElementRules(e), 0u);
}

TEST_F(DescriptorsTest, RuleWordsTakeShortAndLongFormsInOrder) {
  struct Case {
    const char* text;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {" NoDelete , noselect,NM ", erNoDelete | erNoSelect | erNoMove},
      {"nosize,lockleft,locktop,lockheight,lockwidth", erNoSize | erLockLeft | erLockTop | erLockHeight | erLockWidth},
      {"readonly,-readonly", 0},
      {"-ro,ro", erReadOnly},
      {"all,unknown,,", erAll},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseElementRules(c.text), c.expected) << c.text;
  EXPECT_TRUE(IsLeftLocked(erReadOnly) && IsTopLocked(erNoMove) && IsWidthLocked(erLockWidth));
  EXPECT_FALSE(IsHeightLocked(erNoMove | erLockWidth));
}

TEST_F(DescriptorsTest, PropertyRowsMergeDefinitionAndInstance) {
  test::TDefs defs;
  TOMDef* boolDef = defs.Add("visible", {{"type", "boolean"}, {"caption", "Visible"}, {"options", "Yes,No"}});
  TOMDef* editorDef = defs.Add("code", {{"type", "string"}, {"editable", "InEditor"}});
  TOMDef* hinDef = defs.Add("html", {{"type", "string"}, {"hin", "e, A"}, {"cat", " v "}});
  TOMDef* listDef = defs.Add("align", {{"type", "dropdown"}, {"options", "Left,'a,b',f(x,y)"}, {"range", "1,9"}});

  TProperty* visible = AddProp(panel, "visible", 0, "TRUE");
  visible->SetDefinitionRaw(boolDef);
  TProperty* options = AddProp(panel, "visible2", 0, "");
  options->SetDefinitionRaw(boolDef);
  options->SetAttr("options", "On,Off");
  TProperty* code = AddProp(panel, "code", 0, "x");
  code->SetDefinitionRaw(editorDef);
  TProperty* html = AddProp(panel, "html", 0, "");
  html->SetDefinitionRaw(hinDef);
  TProperty* align = AddProp(panel, "align", 0, "Left");
  align->SetDefinitionRaw(listDef);
  align->SetAttr("caption", "Alignment");
  align->SetAttr("range", "");
  NodePtr<TProperty> lone = MakeNode<TProperty>();  // no element, so no definition
  TProperty* free = lone.get();
  free->SetAttr("default", "42");
  free->SetAttr("type", "integer");
  free->SetAttr("cat", "");

  TElmNode root(nullptr, dmRestricted, panel);
  auto describe = [&root](TProperty* p) {
    TPropDesc d;
    TPropNode node(&root, dmUndecided, p, nullptr);
    node.GetDescriptor(d);
    return d;
  };

  TPropDesc d = describe(visible);
  EXPECT_EQ(d.PropType, 3);
  EXPECT_EQ(d.Caption, "Visible");
  EXPECT_EQ(d.Options, (std::vector<std::string>{"True", "False"}));  // whatever the definition lists
  EXPECT_EQ(describe(options).Options, (std::vector<std::string>{"On", "Off"}));

  d = describe(code);
  EXPECT_EQ(d.Flags & 0x22, 0x22);  // edited in its editor only: hidden and read-only

  d = describe(html);
  EXPECT_EQ(d.Flags & 0x02, 0x02);  // "a" in "hin"
  EXPECT_EQ(d.Cat, 'v');

  d = describe(align);
  EXPECT_EQ(d.Options, (std::vector<std::string>{"Left", "'a,b'", "f(x,y)"}));
  EXPECT_EQ(d.Caption, "Alignment");
  EXPECT_EQ(d.Range, "");  // an instance "range" wins even empty

  d = describe(free);  // no definition
  EXPECT_TRUE(d.UsrDefProps);
  EXPECT_EQ(d.Value, "42");
  EXPECT_EQ(d.PropType, 1);
  EXPECT_EQ(free->GetValueType(), 1);  // written back
  EXPECT_EQ(d.Cat, '\0');
}

TEST_F(DescriptorsTest, UnrestrictedNodesDropTheInstanceHiddenAndReadOnlyBits) {
  // An inherited child's own rule flags count.
  NodePtr<TBaseElement> component = MakeNode<TBaseElement>();
  component->SetElementType(kPanel);
  component->SetName("box");
  component->SetFileName("\\cpn\\box.qxel");
  component->Pin();
  Add(component.get(), "Inner", kButton);
  panel->SetBase(component.get());
  TBaseElement* inner = Add(panel, "Inner", kButton);
  test::TDefs defs;
  TProperty* caption = AddProp(inner, "label", 1, "Go");
  caption->SetDefinitionRaw(defs.Add("label", {{"type", "string"}}));
  caption->SetAttr("rules", "ro");

  struct Case {
    int mode;
    std::uint16_t expected;
  };
  const Case cases[] = {{dmRestricted, 0x20}, {dmUnrestricted, 0}};
  for (const Case& c : cases) {
    TElmNode root(nullptr, c.mode, inner);
    TPropNode node(&root, dmUndecided, caption, nullptr);
    EXPECT_TRUE(node.InstanceRules());
    TPropDesc d;
    node.GetDescriptor(d);
    EXPECT_EQ(d.Flags & 0x22, c.expected) << c.mode;
  }
}

TEST_F(DescriptorsTest, AnUndecidedModeIsAskedOfTheElementOnce) {
  TBaseElement* fixed = Add(panel, "Fixed1", kButton);
  fixed->SetFixed(true);
  TElmNode waived(nullptr, dmUndecided, fixed);
  TPropNode child(&waived, dmUndecided, AddProp(fixed, "p", 1, ""), nullptr);
  EXPECT_TRUE(child.IsUnrestricted());
  EXPECT_EQ(waived.Mode(), dmUnrestricted);
  EXPECT_EQ(child.Mode(), dmUndecided);

  TElmNode ruled(nullptr, dmUndecided, Add(panel, "Button1", kButton));
  EXPECT_FALSE(ruled.IsUnrestricted());
  EXPECT_EQ(ruled.Mode(), dmRestricted);
}

TEST_F(DescriptorsTest, ElementRowsTakeRulesFromTheElementOverTheDefinition) {
  struct Case {
    const char* rules;
    std::uint16_t set, cleared;
  };
  const Case cases[] = {
      {"all", 0x22, 0},
      {"-ro", 0x40, 0x20},
      {"ro", 0x20, 0x40},
  };
  int n = 0;
  for (const Case& c : cases) {
    TBaseElement* e = Add(panel, "Button" + std::to_string(++n), kButton);
    e->SetAttr("rules", c.rules);
    e->SetAttr("caption", "Press");
    e->SetAttr("htmlname", "b1");
    TElmNode node(nullptr, dmRestricted, e);
    TElmDesc d;
    node.GetDescriptor(d);
    EXPECT_EQ(d.Flags & c.set, c.set) << c.rules;
    EXPECT_EQ(d.Flags & c.cleared, 0) << c.rules;
    EXPECT_EQ(d.Kind, kButton);
    EXPECT_EQ(d.Caption, "Press");
    EXPECT_EQ(d.HtmlName, "b1");
  }
  page->SetLanguage("de");
  TElmNode node(nullptr, dmRestricted, panel);
  TElmDesc d;
  node.GetDescriptor(d);
  EXPECT_EQ(d.Lang, "de");
  EXPECT_EQ(d.Rules, 0u);
}

TEST_F(DescriptorsTest, TheCompilersGetterAnswersValuesAsThePageUsesThem) {
  TBaseElement* image = Add(panel, "Image1", test::kImage);
  AddProp(image, "flag", 3, "TRUE");
  AddProp(image, "source", 36, "images\\a.gif");
  AddProp(image, "web", 36, "images/a.gif");
  AddProp(image, "nofile", 36, "");
  AddProp(image, "blankfile", 36, "  ");
  AddProp(image, "link", 60, "\\shop\\start.qxpa");
  AddProp(image, "url", 60, "/start.html");
  TProperty* rect = image->SubProperties().AddProperty("rect", 10);
  AddProp(rect, "width", 2, "64");

  SetSubApplication("app");
  TElmNode root(nullptr, dmRestricted, image);
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"flag", "true"},
      {"source", ":\\Site1\\pages\\images\\a.gif"},  // resolved against the page file
      {"web", "images/a.gif"},                       // a web path stays
      {"nofile", ""},
      {"blankfile", ""},  // resolved to nothing
      {"link", "app\\\\shop\\start.qxpa"},
      {"url", "app//start.html"},
      {"rect.width", "64"},
      {"missing", ""},
      // Empty names between dots are passed over; an empty last name finds nothing.
      {"rect..width", "64"},
      {".rect.width", "64"},
      {"rect.", ""},
      {"rect.width.", ""},
      {".", ""},
      {"", ""},
      {"rect.missing.width", ""},
  };
  for (const Case& c : cases) {
    std::string value = "old";
    GetElementPropValue(c.path, false, &root, value);
    EXPECT_EQ(value, c.expected) << c.path;
  }
  EXPECT_TRUE(root.Children().empty());  // the found nodes are freed again
  TPropNode* rectNode = root.FindPropNode("rect.");
  EXPECT_EQ(rectNode, nullptr);
  rectNode = root.FindPropNode("..rect");
  ASSERT_NE(rectNode, nullptr);
  EXPECT_EQ(rectNode->Prop(), rect);
  TPropNode* widthNode = rectNode->FindSubNode("width");
  ASSERT_NE(widthNode, nullptr);
  EXPECT_EQ(widthNode->Prop(), rect->SubProperties().Find("width"));
  EXPECT_EQ(rectNode->FindSubNode("width."), nullptr);
  delete rectNode;

  std::string value = "old";
  SetCurrentElementNode(&root);
  GetElementPropValue("flag", true, nullptr, value);
  SetCurrentElementNode(nullptr);
  EXPECT_EQ(value, "true");
}

TEST_F(DescriptorsTest, TheInspectorsSetterKeepsFileReferencesInsideTheProject) {
  test::TDefs defs;
  TProperty* file = AddProp(panel, "picture", 36, "old.gif");
  file->SetDefinitionRaw(defs.Add("picture", {{"type", "imgfile"}}));
  TProperty* text = AddProp(panel, "hint", 1, "old");
  text->SetAttr("sample", "line one\\nline two");
  TElmNode root(nullptr, dmRestricted, panel);

  TPropNode textNode(&root, dmUndecided, text, nullptr);
  textNode.SetValueText("typed");
  EXPECT_EQ(text->GetValue(), "typed");
  textNode.SetValueText("line one\r\nline two");  // the sample text itself
  EXPECT_EQ(text->GetValue(), "");

  TPropNode fileNode(&root, dmUndecided, file, nullptr);
  fileNode.SetValueText("images\\b.gif");
  EXPECT_EQ(file->GetValue(), "images\\b.gif");
  fileNode.SetValueText(":\\common\\c.gif");
  EXPECT_EQ(file->GetValue(), ":\\common\\c.gif");
  fileNode.SetValueText("Z:\\elsewhere\\d.gif");  // absolute paths are stored as they are
  EXPECT_EQ(file->GetValue(), "Z:\\elsewhere\\d.gif");

  page->SetFileName("Z:\\elsewhere\\home.qxpa");  // a page outside the project
  try {
    fileNode.SetValueText("e.gif");
    FAIL() << "accepted a file outside the project";
  } catch (const EOMErrorMessage& e) {
    EXPECT_STREQ(e.what(), "File name \"e.gif\" invalid. It is outside of the project or library paths");
  }
  EXPECT_EQ(file->GetValue(), "Z:\\elsewhere\\d.gif");
}

TEST_F(DescriptorsTest, IteratorsWalkTheirListWithoutDisturbingEachOther) {
  TProperty* font = AddProp(panel, "font", 19, "");
  for (const char* name : {"family", "x-x", "size", "X-X", "color"}) AddProp(font, name, 1, name);
  TElmNode root(nullptr, dmRestricted, panel);
  TPropNode a(&root, dmUndecided, font, nullptr);
  TPropNode b(&root, dmUndecided, font, nullptr);
  std::vector<std::string> names;
  TPropNode* na = nullptr;
  TPropNode* nb = nullptr;
  ASSERT_TRUE(b.GetNextSubNode(nb, true));
  while (a.GetNextSubNode(na, true)) names.push_back(na->Prop()->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"family", "size", "color"}));
  EXPECT_EQ(na, nullptr);
  ASSERT_TRUE(b.GetNextSubNode(nb, true));
  EXPECT_EQ(nb->Prop()->GetName(), "size");
  EXPECT_EQ(b.Children().size(), 1u);  // the previous one was freed

  Add(panel, "Child1", kButton);
  Add(panel, "Child2", kButton);
  std::vector<std::string> children;
  TElmNode* child = nullptr;
  while (root.GetNextChildElement(child, true)) children.push_back(child->Element()->GetName());
  EXPECT_EQ(children, (std::vector<std::string>{"Child1", "Child2"}));
  EXPECT_TRUE(root.HasChildElements());

  int properties = 0;
  TPropNode* prop = nullptr;
  while (root.GetNextProperty(prop, false)) ++properties;
  EXPECT_EQ(properties, panel->SubProperties().Count());
  EXPECT_EQ(root.Children().size(), 2u + properties);  // kept: a, b and the unfreed ones
}

// The compiler walks the model directly; it must meet the properties in the
// nodes' order and read the values and types their descriptors answer.
// The walks' item getter answers what the list's GetItem answers, and throws
// where it throws.
TEST_F(DescriptorsTest, TheWalksItemGetterAnswersAsTheList) {
  for (const char* name : {"a", "b", "c"}) AddProp(panel, name, 1, name);
  const TOMPropList& list = panel->SubProperties();
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(PropertyListItem(list, i), list.GetItem(i)) << i;
    EXPECT_EQ(list.ItemInRange(i), list.TOMNodeList::GetItem(i)) << i;
  }
  for (const int outside : {-1, list.Count(), list.Count() + 5}) {
    EXPECT_THROW(list.TOMNodeList::GetItem(outside), EListError) << outside;
    EXPECT_THROW(PropertyListItem(list, outside), EListError) << outside;
  }
}

TEST_F(DescriptorsTest, TheModelWalkAndTheValueGetterAnswerWhatTheNodesAnswer) {
  test::TDefs defs;
  TOMDef* boolDef = defs.Add("visible", {{"type", "boolean"}});
  TOMDef* templateDef = defs.Add("param", {{"type", "integer"}, {"istemplate", "true"}});
  TProperty* visible = AddProp(panel, "visible", 0, "TRUE");
  visible->SetDefinitionRaw(boolDef);
  TProperty* param = AddProp(panel, "param", 0, "7");  // a template takes the instance's type
  param->SetDefinitionRaw(templateDef);
  param->SetAttr("type", "string");
  TProperty* font = AddProp(panel, "font", 19, "");
  for (const char* name : {"family", "x-x", "size"}) AddProp(font, name, 1, name);
  TProperty* size = font->SubProperties().Find("size");
  AddProp(size, "unit", 1, "px");
  AddProp(AddProp(size, "X-X", 1, ""), "inner", 1, "hidden");  // passed over with its subtree
  TProperty* loose = AddProp(panel, "loose", 0, "");           // no definition: default and type attributes
  loose->SetAttr("default", "5");
  loose->SetAttr("type", "integer");
  AddProp(panel, "x-x", 1, "top level");  // only below the element's own properties is "x-x" passed over

  TElmNode root(nullptr, dmRestricted, panel);
  std::vector<TPropNode*> nodes;
  std::function<void(TPropNode*)> collect = [&](TPropNode* node) {
    nodes.push_back(node);
    TPropNode* sub = nullptr;
    while (node->GetNextSubNode(sub, false)) collect(sub);
  };
  TPropNode* property = nullptr;
  while (root.GetNextProperty(property, false)) collect(property);

  std::vector<TProperty*> walked;
  ForEachElementProperty(panel, [&](TProperty* p) { walked.push_back(p); });
  ASSERT_EQ(walked.size(), nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(walked[i], nodes[i]->Prop()) << i;
    TPropDesc desc;
    nodes[i]->GetDescriptor(desc);
    std::string value = "old";
    EXPECT_EQ(GetPropertyValueAndType(walked[i], panel, value), desc.PropType) << desc.Name;
    EXPECT_EQ(value, desc.Value) << desc.Name;
  }
  std::string value;
  EXPECT_EQ(GetPropertyValueAndType(param, nullptr, value), PropertyTypeFromName("string"));  // nearest element
  EXPECT_EQ(value, "7");
  EXPECT_EQ(GetPropertyValueAndType(loose, panel, value), PropertyTypeFromName("integer"));
  EXPECT_EQ(value, "5");
  EXPECT_EQ(GetPropertyValueAndType(nullptr, panel, value), 0);
  EXPECT_EQ(value, "");
  ForEachElementProperty(nullptr, [](TProperty*) { ADD_FAILURE(); });
}

// The walk asks for the lines of items some places ahead of their visit; lists
// longer than that, and lists that a visit shortens or lengthens, are still met
// as the index steps through them, each item once, none past the list's end.
TEST_F(DescriptorsTest, TheWalkMeetsLongListsAsTheyStandAtEachStep) {
  for (int i = 0; i < 12; ++i) {
    TProperty* p = AddProp(panel, "p" + std::to_string(i), 1, "v");
    for (int k = 0; k < i % 4; ++k) AddProp(p, "s" + std::to_string(k), 1, "w");
  }
  TOMPropList& list = panel->SubProperties();
  std::vector<std::string> walked;
  ForEachElementProperty(panel, [&](TProperty* p) {
    walked.push_back(p->GetDottedName());
    // Visiting p2 frees the last four items, visiting p5 adds one behind them.
    if (p->GetName() == "p2")
      for (int k = 0; k < 4; ++k) list.Delete(list.Count() - 1);
    if (p->GetName() == "p5") AddProp(panel, "late", 1, "x");
  });
  std::vector<std::string> expected;
  for (int i = 0; i < 8; ++i) {
    expected.push_back("p" + std::to_string(i));
    for (int k = 0; k < i % 4; ++k) expected.push_back("p" + std::to_string(i) + ".s" + std::to_string(k));
  }
  expected.push_back("late");
  ASSERT_EQ(walked.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(walked[i], expected[i]) << i;
}

// The type alone answers what the value getter answers, and settles an unset
// type the same way, whether it is asked first or second.
TEST_F(DescriptorsTest, TheTypeGetterAnswersAndSettlesAsTheValueGetter) {
  test::TDefs defs;
  TOMDef* boolDef = defs.Add("visible", {{"type", "boolean"}});
  TOMDef* templateDef = defs.Add("param", {{"type", "integer"}, {"istemplate", "true"}});
  const auto make = [&](const std::string& suffix) {
    std::vector<TProperty*> made;
    made.push_back(AddProp(panel, "visible" + suffix, 0, "TRUE"));
    made.back()->SetDefinitionRaw(boolDef);
    made.push_back(AddProp(panel, "param" + suffix, 0, "7"));
    made.back()->SetDefinitionRaw(templateDef);
    made.back()->SetAttr("type", "string");
    made.push_back(AddProp(panel, "loose" + suffix, 0, ""));
    made.back()->SetAttr("default", "5");
    made.back()->SetAttr("type", "integer");
    made.push_back(AddProp(panel, "typed" + suffix, 19, "v"));
    made.push_back(AddProp(panel, "bare" + suffix, 0, "w"));
    return made;
  };
  const std::vector<TProperty*> typeFirst = make("A"), valueFirst = make("B");
  for (size_t i = 0; i < typeFirst.size(); ++i) {
    std::string value;
    const std::uint8_t type = GetPropertyType(typeFirst[i], panel);
    EXPECT_EQ(type, GetPropertyValueAndType(valueFirst[i], panel, value)) << i;
    EXPECT_EQ(typeFirst[i]->GetValueType(), valueFirst[i]->GetValueType()) << i;
    EXPECT_EQ(GetPropertyType(valueFirst[i], panel), type) << i;
    EXPECT_EQ(GetPropertyValueAndType(typeFirst[i], panel, value), type) << i;
  }
  EXPECT_EQ(typeFirst[2]->GetValueType(), PropertyTypeFromName("integer"));  // settled from the instance
  EXPECT_EQ(GetPropertyType(typeFirst[1], panel), PropertyTypeFromName("string"));
  EXPECT_EQ(GetPropertyType(typeFirst[0], panel), PropertyTypeFromName("boolean"));
  EXPECT_EQ(GetPropertyType(nullptr, panel), 0);

  // Every type name of the vocabulary, and one that is none, as an instance's type.
  std::vector<std::string> names{"nosuchtype", ""};
  for (int code = 0; code < 256; ++code)
    if (const std::string name = PropertyTypeName(code); !name.empty()) names.push_back(name);
  for (size_t i = 0; i < names.size(); ++i) {
    TProperty* p = AddProp(panel, "named" + std::to_string(i), 0, "");
    p->SetAttr("type", " " + names[i] + " ");
    EXPECT_EQ(GetPropertyType(p, panel), PropertyTypeFromName(names[i])) << names[i];
  }
}

// Walks pass over a property by the type its definition fixes: that type is
// the getter's answer, and it is known only where the getter settles nothing.
TEST_F(DescriptorsTest, TheDefinitionsFixedTypeIsTheTypeGettersAnswer) {
  test::TDefs defs;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> definition;  // none when empty
    const char* instanceType;
    int fixedAfterRead;  // -1: the getter must be asked
  };
  const Case cases[] = {
      {"visible", {{"type", "boolean"}}, "", PropertyTypeFromName("boolean")},
      {"source", {{"type", "file"}}, "string", PropertyTypeFromName("file")},  // the definition wins
      {"untyped", {{"caption", "Untyped"}}, "", 0},
      {"param", {{"type", "integer"}, {"istemplate", "true"}}, "string", -1},  // the instance's type
      {"loose", {}, "integer", -1},
  };
  for (const Case& c : cases) {
    TProperty* p = AddProp(panel, c.name, 0, "v");
    if (!c.definition.empty()) p->SetDefinitionRaw(defs.Add(c.name, c.definition));
    if (*c.instanceType) p->SetAttr("type", c.instanceType);
    // The definition's part is made by the first read; until then the getter is asked.
    EXPECT_EQ(DefinitionFixedType(p), -1) << c.name;
    const std::uint8_t type = GetPropertyType(p, panel);
    const std::uint8_t settled = p->GetValueType();
    EXPECT_EQ(DefinitionFixedType(p), c.fixedAfterRead) << c.name;
    if (c.fixedAfterRead >= 0) {
      EXPECT_EQ(c.fixedAfterRead, type) << c.name;
    }
    EXPECT_EQ(GetPropertyType(p, panel), type) << c.name;
    EXPECT_EQ(p->GetValueType(), settled) << c.name;
  }
  EXPECT_EQ(DefinitionFixedType(nullptr), -1);
}

// Within a read scope the getters find the element's own properties as its
// list's search finds them: the last of a name, in the list's case rule, also
// through nested scopes and after the tables were dropped and the names changed.
TEST_F(DescriptorsTest, AReadScopeFindsWhatTheListFinds) {
  TBaseElement* other = Add(panel, "Button1", kButton);
  for (const char* name : {"value", "font", "rect", "value2", "x"}) AddProp(panel, name, 1, std::string(name) + "1");
  AddProp(AddProp(panel, "href", 19, ""), "value", 1, "/next");
  AddProp(other, "value", 1, "other");
  for (int i = 0; i < 40; ++i) AddProp(other, "p" + std::to_string(i), 1, std::to_string(i));
  const std::vector<std::string> paths{"value",  "Value", "href.value", "href", "font", "missing", "",
                                       ".value", "rect.", "value2",     "p39",  "p0",   "x",       "href..value"};
  const auto answers = [&](TBaseElement* element) {
    std::vector<TProperty*> found;
    for (const std::string& path : paths) found.push_back(FindPropertyAtPath(element, path));
    return found;
  };
  const auto panelAnswers = answers(panel), otherAnswers = answers(other);
  // The list keeps each name once; a duplicate shows which item the search takes.
  TProperty* duplicate = AddProp(panel, "value3", 1, "last");
  duplicate->SetNameRaw("value");
  std::vector<TProperty*> panelWithDuplicate = panelAnswers;
  std::replace(panelWithDuplicate.begin(), panelWithDuplicate.end(), panelAnswers[0], duplicate);
  ASSERT_EQ(answers(panel), panelWithDuplicate);
  {
    const TElementReadScope outer(panel);
    EXPECT_EQ(answers(panel), panelWithDuplicate);
    {
      const TElementReadScope inner(other);
      const TElementReadScope none(nullptr);
      EXPECT_EQ(answers(other), otherAnswers);
      EXPECT_EQ(answers(panel), panelWithDuplicate);
      std::string value;
      TElmNode node(nullptr, dmUndecided, other);
      GetElementPropValue("p7", false, &node, value);
      EXPECT_EQ(value, "7");
    }
    duplicate->SetNameRaw("value3");
    ForgetElementReadTables();
    EXPECT_EQ(answers(panel), panelAnswers);
  }
  // A list that ignores case finds the names so in a scope too.
  panel->SubProperties().SetIgnoreCase(true);
  const auto blind = answers(panel);
  EXPECT_EQ(blind[1], panelAnswers[0]);
  {
    const TElementReadScope scope(panel);
    EXPECT_EQ(answers(panel), blind);
  }
  panel->SubProperties().SetIgnoreCase(false);
  // Scopes one after another fill the same table again: a fill answers
  // nothing of the last one, whether that read a longer or a shorter list.
  for (TBaseElement* element : {other, panel, other, panel}) {
    const TElementReadScope scope(element);
    EXPECT_EQ(answers(element), element == other ? otherAnswers : panelAnswers);
  }
}

// Iterated nodes take the element's instance rules as a node made on its own does.
TEST_F(DescriptorsTest, IteratedNodesCountTheInstanceRulesOfTheirElement) {
  TBaseElement* instance = Add(panel, "Instance1", kButton);
  instance->SetAttr("qxcinst", "Comp1");
  TProperty* caption = AddProp(instance, "caption", 1, "Go");
  AddProp(caption, "inner", 1, "x");
  for (TProperty* p : {caption, caption->SubProperties().Find("inner")}) {
    p->SetAttr("rules", "ro");
    p->ReparseRules();
  }
  TElmNode root(nullptr, dmRestricted, instance);
  TPropNode* node = nullptr;
  ASSERT_TRUE(root.GetNextProperty(node, false));
  TPropNode alone(nullptr, dmRestricted, caption, instance);
  EXPECT_TRUE(alone.InstanceRules());
  EXPECT_EQ(node->InstanceRules(), alone.InstanceRules());
  TPropDesc a, b;
  node->GetDescriptor(a);
  alone.GetDescriptor(b);
  EXPECT_EQ(a.Flags, b.Flags);
  EXPECT_NE(a.Flags & 0x20, 0);  // the instance's read-only rule counts
  TPropNode* sub = nullptr;
  ASSERT_TRUE(node->GetNextSubNode(sub, false));
  EXPECT_TRUE(sub->InstanceRules());

  TElmNode plain(nullptr, dmRestricted, Add(panel, "Plain1", kButton));
  AddProp(plain.Element(), "caption", 1, "Go");
  ASSERT_TRUE(plain.GetNextProperty(node, false));
  EXPECT_FALSE(node->InstanceRules());
}

TEST_F(DescriptorsTest, NodesOwnWhatHangsBelowThemAndWhatWasMadeAboveThem) {
  TBaseElement* button = Add(panel, "Button1", kButton);
  AddProp(button, "value", 1, "Go");
  auto root = std::make_unique<TElmNode>(nullptr, dmRestricted, button);
  TPropNode* found = root->FindPropNode("value");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Parent(), root.get());
  EXPECT_EQ(found->GetElmNode(), root.get());
  delete found;  // freed early: it leaves its parent
  EXPECT_TRUE(root->Children().empty());
  EXPECT_EQ(root->FindPropNode("nothing"), nullptr);

  TElmNode* owner = root->GetOwnerElmNode();
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->Element(), panel);
  EXPECT_EQ(root->GetOwnerElmNode(), owner);
  EXPECT_EQ(owner->GetOwnerElmNode()->Element(), page.get());
  root.reset();  // takes the nodes made above it along (the sanitizer build checks)

  TPropNode lone(nullptr, dmUndecided, button->SubProperties().Find("value"), nullptr);
  EXPECT_EQ(lone.Element(), button);
  TElmNode* made = lone.GetElmNode();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(lone.Parent(), made);
}

TEST_F(DescriptorsTest, PositionsAddUpOverTheOwnersBelowThePage) {
  panel->SetRect(10, 20, 300, 200);
  TBaseElement* condPanel = Add(panel, "Cond1", kCondPanel);
  condPanel->SetRect(5, 7, 100, 50);
  TBaseElement* condition = Add(condPanel, "c1", kCondition);
  TElmNode conditionNode(nullptr, dmUndecided, condition);
  EXPECT_EQ(conditionNode.Rect(), (TElementRect{7, 5, 100, 50}));  // the condition panel's

  TBaseElement* button = Add(condPanel, "Button1", kButton);
  button->SetRect(1, 2, 30, 20);
  int top = 0, left = 0;
  GetElementAbsPosOf(button, top, left);
  EXPECT_EQ(left, 1 + 5 + 10);
  EXPECT_EQ(top, 2 + 7 + 20);
  TElmNode buttonNode(nullptr, dmUndecided, button);
  EXPECT_EQ(GetElementWidth(&buttonNode), 30);
  EXPECT_EQ(GetElementHeight(&buttonNode), 20);
  TElementRect rect;
  GetElementRectFromNode(nullptr, rect);
  EXPECT_EQ(rect, kUnfilledRect);
}

TEST_F(DescriptorsTest, RowTestsOnPropertyFlags) {
  TProperty* plain = AddProp(panel, "a", 1, "");
  TProperty* readOnly = AddProp(panel, "b", 1, "");
  readOnly->SetAttr("rules", "ro");
  TProperty* hidden = AddProp(panel, "c", 1, "");
  hidden->SetAttr("rules", "hid");
  EXPECT_FALSE(IsNodeFlagReadOnly(plain) || IsNodeFlagHidden(plain) || IsPropertyHidden(plain));
  EXPECT_TRUE(IsNodeFlagReadOnly(readOnly) && IsPropertyHidden(readOnly));
  EXPECT_TRUE(IsNodeFlagHidden(hidden) && IsPropertyHidden(hidden));
  EXPECT_TRUE(IsPropertyHidden(nullptr));
  EXPECT_FALSE(IsNodeFlagReadOnly(nullptr) || IsNodeFlagHidden(nullptr) || IsSupportedProperty(nullptr));
  EXPECT_TRUE(IsSupportedProperty(plain));
}

TEST_F(DescriptorsTest, FontDescriptorReadsTheSubProperties) {
  TProperty* font = AddProp(panel, "font", 19, "");
  AddProp(font, "family", 1, "Arial");
  AddProp(font, "weight", 1, "Bold");
  TPropNode node(nullptr, dmUndecided, font, panel);
  TCSSFontRec rec;
  node.GetFontDesc(rec);
  EXPECT_EQ(rec.Family, "Arial");
  EXPECT_EQ(rec.Weight, 1);
}

}  // namespace
}  // namespace qx
