/*
 * Builds one small page and runs the path and selector functions over it, comparing the result
 * with the names, values or node pointers expected. The fixture makes a fresh tree for each test,
 * so a test may add attributes, write properties or mark a node deleted without affecting the
 * next. Most tests are tables whose rows share the same tree, so a new element in the fixture can
 * change the expected lists of several rows. The last test needs no tree and only classifies file
 * values by their text.
 */
#include "model/selectors.h"

#include <gtest/gtest.h>

#include "model/builtindefs.h"
#include "model/libcash.h"
#include "model/page.h"
#include "model/tests/elementfixture.h"

namespace qx {
namespace {

constexpr int kForm = 5, kPanel = 6;

// A null list prints as "nil" and an empty one as "", so a failure tells the two apart. Names are
// joined with single blanks, in the order of the list.
std::string Names(const TElementSelection* list) {
  if (!list) return "nil";
  std::string out;
  for (const TSelectedElement& e : *list) out += (out.empty() ? "" : " ") + e.Name;
  return out;
}

// page
//   Form1 (ProcessForm)
//     Block1 (ProcessBlock)
//     Group1 (Group)
//       Block2 (ProcessBlock)
//       Hidden1 (ProcessBlock,Hidden)
//     Stop1 (Stopper)
//       Block3 (ProcessBlock)
//     Block4 (its base is a ProcessBlock)
//   Other
class SelectorsTest : public ::testing::Test {
protected:
  // Runs once, before the first SetUp, which asks for a standard definition as the base of the
  // page.
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }
  static void TearDownTestSuite() { test::StartDefinitions(); }

  void SetUp() override {
    page = MakeNode<TEPage>();
    page->SetName("home");
    page->SetBase(StandardDefinition(2));
    // The component stays outside the page tree and serves as the base of Block4. Its width of 77
    // differs from the 10 of Block1, so a value shows which element it was read from.
    component = MakeNode<TBaseElement>();
    component->SetElementType(kPanel);
    component->SetName("block");
    component->SetFileName("\\cpn\\block.qxel");
    component->SetAttr("elmtype", "ProcessBlock");
    component->SetSubValueByPath("rect.width", "77");
    component->Pin();

    form = Add(page.get(), "Form1", kForm, "ProcessForm");
    block1 = Add(form, "Block1", kPanel, "ProcessBlock");
    group1 = Add(form, "Group1", kPanel, "Group");
    block2 = Add(group1, "Block2", kPanel, "ProcessBlock");
    Add(group1, "Hidden1", kPanel, "ProcessBlock,Hidden");
    TBaseElement* stop = Add(form, "Stop1", kPanel, "Stopper");
    Add(stop, "Block3", kPanel, "ProcessBlock");
    // Block4 gets no elmtype of its own. It can match ProcessBlock only through the base set on
    // the next line.
    block4 = Add(form, "Block4", kPanel, "");
    block4->SetBase(component.get());
    other = Add(page.get(), "Other", kPanel, "");
    block1->SetSubValueByPath("rect.width", "10");
  }

  // An empty elmtype leaves the attribute unset instead of storing an empty text. The returned
  // pointer belongs to the tree of the parent.
  static TBaseElement* Add(TBaseElement* parent, const std::string& name, int type, const std::string& elmtype) {
    TBaseElement* e = parent->Children().AddElement(name, type);
    if (!elmtype.empty()) e->SetAttr("elmtype", elmtype);
    return e;
  }

  // Members are destroyed in reverse order, so the page with Block4 goes before the component that
  // Block4 has as its base. Keep the component declared first.
  NodePtr<TBaseElement> component;
  NodePtr<TEPage> page;
  // Plain pointers into the tree of the page, valid as long as the page is. Hidden1, Stop1 and
  // Block3 have no member here; tests reach them by name.
  TBaseElement *form = nullptr, *block1 = nullptr, *group1 = nullptr, *block2 = nullptr, *block4 = nullptr,
               *other = nullptr;
};

// The text before the first semicolon picks the start element, the next part lists wanted types,
// and a third part names types the walk does not enter. With Stopper there, Stop1/Block3 drops
// out, while Group1 is walked through although it is not wanted itself.
TEST_F(SelectorsTest, SelectorsListTheTypedElementsBelowTheirStart) {
  struct Case {
    const char* start;
    const char* selector;
    const char* names;
  };
  // Names are paths relative to the picked start: Block2 is "Group1/Block2" from Form1 but
  // "Block2" from Group1. A type with a minus excludes wherever it stands in the list. A missing
  // type part, an empty path, an unknown start or a climb above the page gives an empty list, not
  // null.
  const Case cases[] = {
      {"Block2", "@ProcessForm/;ProcessBlock", "Block1 Group1/Block2 Group1/Hidden1 Stop1/Block3 Block4"},
      {"Block2", "@ProcessForm/;ProcessBlock,-Hidden", "Block1 Group1/Block2 Stop1/Block3 Block4"},
      {"Block2", "@ProcessForm/;-Hidden,ProcessBlock", "Block1 Group1/Block2 Stop1/Block3 Block4"},
      {"Block2", "@ProcessForm/;ProcessBlock;Stopper", "Block1 Group1/Block2 Group1/Hidden1 Block4"},
      {"Block2", "@ProcessForm/;", ""},
      {"Block2", "@ProcessForm", ""},
      {"Block2", "@ProcessForm/Group1;ProcessBlock", "Block2 Hidden1"},
      {"Block2", "@Nothing/;ProcessBlock", ""},
      {"Block2", "/;Group,Stopper", "Form1/Group1 Form1/Stop1"},
      {"Block2", "/Form1/Group1;ProcessBlock", "Block2 Hidden1"},
      {"Group1", "..;Group", "Group1"},
      {"Group1", "./../Stop1;ProcessBlock", "Block3"},
      {"Block1", "../..;Stopper", "Form1/Stop1"},
      {"Block1", "../../..;ProcessBlock", ""},
      {"Form1", "Missing;ProcessBlock", ""},
      {"Form1", ";ProcessBlock", ""},
  };
  // Knows just the elements kept as members. A start name outside this list yields null, for which
  // the selector returns a null list, so the ASSERT below stops on a mistyped row.
  auto find = [this](const std::string& name) -> TOMNode* {
    for (TBaseElement* e : {form, block1, group1, block2, block4, other})
      if (e->GetName() == name) return e;
    return nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.selector);
    std::unique_ptr<TElementSelection> list = SelectElementsByPath(find(c.start), c.selector, false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Names(list.get()), c.names);
  }
  EXPECT_EQ(SelectElementsByPath(nullptr, "@ProcessForm/;ProcessBlock", true), nullptr);

  // The last argument decides whether the entries carry element pointers. Group is a wanted type
  // here, yet Group1 is not listed: it is the start, and only what lies below it counts, which
  // leaves Block2 and Hidden1.
  std::unique_ptr<TElementSelection> withObjects =
      SelectElementsByPath(block2, "@ProcessForm/Group1;Group,ProcessBlock", true);
  ASSERT_EQ(withObjects->size(), 2u);
  EXPECT_EQ((*withObjects)[0].Element, block2);
  EXPECT_EQ(SelectElementsByPath(block2, "@ProcessForm/;ProcessBlock", false)->front().Element, nullptr);
}

TEST_F(SelectorsTest, TypeChainsAndTheirTests) {
  // The chain lists the element's own type first and then that of its base. An own type equal to
  // the base's appears once, and without any type the chain is empty.
  EXPECT_EQ(GetAttributeChain(block4, "elmtype"), "ProcessBlock");
  block4->SetAttr("elmtype", "Special");
  EXPECT_EQ(GetAttributeChain(block4, "elmtype"), "Special,ProcessBlock");
  block4->SetAttr("elmtype", "ProcessBlock");
  EXPECT_EQ(GetAttributeChain(block4, "elmtype"), "ProcessBlock");
  EXPECT_EQ(GetAttributeChain(other, "elmtype"), "");

  struct Case {
    const char* a;
    const char* b;
    bool meet;
  };
  // Items match whole and with case. A blank after a comma is skipped, so "a, b" meets "b", but a
  // blank at the start of a list belongs to the item, so " b" does not meet the "b" of "a ,b".
  const Case cases[] = {
      {"a", "a", true},      {"a", "A", false},     {"a", " a", false},    {"a, b", "b", true},
      {"x,y", "z, y", true}, {"x,y", "z,w", false}, {"a ,b", " b", false}, {"ProcessBlock,Hidden", "Hidden", true},
  };
  for (const Case& c : cases) EXPECT_EQ(TypeListsIntersect(c.a, c.b), c.meet) << c.a << " | " << c.b;

  // Block2 itself is a ProcessBlock. The test succeeds because Form1 above it is a ProcessForm, so
  // owners count too.
  EXPECT_TRUE(ElementHasType(block2, "Nothing,ProcessForm"));
  EXPECT_FALSE(ElementHasType(other, "ProcessForm"));
}

TEST_F(SelectorsTest, OwnersOfATypeAreFoundItemByItem) {
  // The leading "@" is optional, as the next call shows. There Group1 is the nearer owner, but the
  // whole owner chain is searched for ProcessForm before Group gets its turn.
  EXPECT_EQ(FindOwnerOfType(block2, "@ProcessForm", nullptr), form);
  EXPECT_EQ(FindOwnerOfType(block2, "ProcessForm,Group", nullptr), form) << "the first item is looked for first";
  EXPECT_EQ(FindOwnerOfType(block2, "Nothing, Group", nullptr), group1);
  EXPECT_EQ(FindOwnerOfType(block2, "Nothing", nullptr), nullptr);
  // The page is tried when the owners run out.
  EXPECT_EQ(FindOwnerOfType(other, "Group", group1), group1);
  // "Nothing" uses up the single try of the fallback, so "Group" is no longer compared with
  // group1, although it would match.
  EXPECT_EQ(FindOwnerOfType(other, "Nothing,Group", group1), nullptr) << "the page is tried once per call";
}

// Slashes separate element steps and dots separate sub-properties. From a sub-property the steps
// start at its element: from the width of Block1, ".." is Form1, so "../Group1/Block2/" ends at
// Block2. A trailing slash names the element itself.
TEST_F(SelectorsTest, PropertyPathsWalkElementsThenSubProperties) {
  struct Case {
    TProperty* start;
    const char* path;
    const char* value;  // nullptr: not found
  };
  TProperty* width = block1->FindByPath("rect.width");
  // An empty expected value means the property exists without a value, while nullptr means it was
  // not found. Block4 has no width of its own, and the 77 of its base is not used by this search.
  const Case cases[] = {
      {block1, "rect.width", "10"},
      {block1, "rect", ""},
      {block1, "rect.depth", nullptr},
      {width, "../Group1/Block2/", ""},
      {width, "../Block4/rect.width", nullptr},
      {block2, "../../Block1/rect.width", "10"},
      {block2, "/Form1/Block1/rect.width", "10"},
      {group1, "./Hidden1/", ""},
      {block2, "/Missing/rect.width", nullptr},
      {block2, "/Form1/Block1/Nothing/rect", nullptr},
      {block2, "../../../../x", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TProperty* found = FindPropertyByPath(c.start, c.path, false);
    if (!c.value) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->GetValue(), c.value);
    }
  }
  EXPECT_EQ(FindPropertyByPath(block2, "/Form1/Group1/", false), group1);
  // The sub-value reader of the properties reads element steps through them.
  EXPECT_EQ(block2->GetSubValue("../../Block1/rect.width"), "10");

  // With creation a missing chain is added step by step.
  EXPECT_EQ(FindPropertyByPath(block1, "style.color", false), nullptr);
  SetElementPropValue(block1, "style.color", "red");
  EXPECT_EQ(block1->FindByPath("style.color")->GetValue(), "red");
  SetElementPropValue(block2, "../../Block1/style.color", "blue");
  EXPECT_EQ(block1->FindByPath("style.color")->GetValue(), "blue");
  // Creation adds missing sub-properties but no elements. A write through the unknown element
  // "Missing" is dropped, and even a search with creation switched on returns null.
  SetElementPropValue(block2, "/Missing/x", "lost");
  EXPECT_EQ(FindPropertyByPath(block2, "/Missing/x", true), nullptr);
}

TEST_F(SelectorsTest, RelativeElementPathsAndJoinedNames) {
  EXPECT_EQ(ResolveElementPath(block2, "../../Block1"), block1);
  EXPECT_EQ(ResolveElementPath(block2, "@ProcessForm/Stop1"), form->Children().FindLive("Stop1"));
  // "." and empty steps stay where they are, so only the ".." moves, from Block2 to Group1.
  EXPECT_EQ(ResolveElementPath(block2, "./..//."), group1);
  // Extra ".." steps stay at the page here, whereas a selector that climbs past the page selects
  // nothing.
  EXPECT_EQ(ResolveElementPath(form, "../../.."), page.get()) << "a page is the top";
  EXPECT_EQ(ResolveElementPath(block2, "../Nothing/Block2"), nullptr);
  EXPECT_EQ(ResolveElementPath(block2, "@Nothing/Block1"), nullptr);

  TProperty* width = block1->FindByPath("rect.width");
  std::string name = "field";
  // The name is changed in place. Without a joinnameof attribute it stays as it is.
  GetJoinNamePrefix(width, name);
  EXPECT_EQ(name, "field");
  // Here each ".." goes up one owner from the property itself: width to rect, then rect to Block1,
  // whose name is put in front with an underscore.
  width->SetAttr("joinnameof", "../..");
  GetJoinNamePrefix(width, name);
  EXPECT_EQ(name, "Block1_field");
  width->SetAttr("joinnameof", ".");
  GetJoinNamePrefix(width, name);
  EXPECT_EQ(name, "Block1_field") << "the property itself adds nothing";
}

TEST_F(SelectorsTest, BaseChainsAndChildPaths) {
  // The result is the property node of the base itself, not a copy. Once Block4 has its own width
  // of 5, that one is found before the 77 of the component.
  EXPECT_EQ(FindPropertyInBaseChain(block4, "rect.width"), component->FindByPath("rect.width"));
  block4->SetSubValueByPath("rect.width", "5");
  EXPECT_EQ(FindPropertyInBaseChain(block4, "rect.width")->GetValue(), "5");
  EXPECT_EQ(FindPropertyInBaseChain(block4, "rect.depth"), nullptr);

  EXPECT_EQ(FindChildElementByPath(form, "Group1.Block2"), block2);
  EXPECT_EQ(FindChildElementByPath(form, "Group1.Nothing"), nullptr);
  // A child marked deleted is no longer found by its path.
  group1->Children().FindLive("Hidden1")->SetDeleted(true);
  EXPECT_EQ(FindChildElementByPath(form, "Group1.Hidden1"), nullptr);
}

TEST(FileValueTests, AbsoluteAndRelativeValues) {
  struct Case {
    const char* value;
    bool absolute;
    bool relative;
  };
  // The two tests are not opposites. A value starting with ":\" is both absolute and relative,
  // while paths with a leading forward slash, template expressions and empty text are neither, so
  // one answer cannot be derived from the other.
  const Case cases[] = {
      {"Z:\\img\\a.png", true, false},  {"\\\\server\\a.png", true, false},
      {":\\Site1\\a.png", true, true},  {"C:\\a.png", true, false},
      {"img\\a.png", false, true},      {"\\cpn\\a.qxel", false, true},
      {"/web/a.png", false, false},     {"//cdn/a.png", false, false},
      {"$vof(x)\\a.png", false, false}, {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAbsoluteFileValue(c.value), c.absolute) << c.value;
    EXPECT_EQ(IsRelativeFileValue(c.value), c.relative) << c.value;
  }
}

}  // namespace
}  // namespace qx
