/*
 * Checks the property tree: rules inherited from owners, modification marks, captions, dotted
 * paths, copying and the making of new properties. The rule tests build their own small trees,
 * while the fixture's tests share an element "panel1" with one broadcasting property "font". Many
 * checks come in pairs that show a result before and after a change, because rules and links are
 * kept between calls and have to be renewed or dropped at the right moment.
 */
#include "model/property.h"

#include <gtest/gtest.h>

#include "foundation/vocabulary.h"
#include "model/tests/elementfixture.h"
#include "model/tests/testelements.h"
#include "model/tests/testnodes.h"

namespace qx {
namespace {

using test::EventRecorder;
using test::TTestElement;
using test::TTestPage;

// Adds a property and gives it its rules once it has its owner. Rules are read once and then kept,
// so the attribute is set before anything asks for them; with no rules the attribute is left out
// altogether.
TProperty* AddRuled(TProperty* owner, const std::string& name, const std::string& rules) {
  TProperty* p = owner->SubProperties().AddProperty(name, 4);
  if (!rules.empty()) p->SetAttr("rules", rules);
  return p;
}

TEST(PropertyRules, InheritanceDownTheTree) {
  // The three properties are nested, s inside p and t inside s; each row holds their rules and
  // then the expected answers in the same order.
  struct Case {
    const char* p;
    const char* s;
    const char* t;
    bool pHidden, sHidden, tHidden;
    bool pReadOnly, sReadOnly, tReadOnly;
  };
  // Each word is inherited on its own. In the last row p is hidden and read-only and s negates
  // only "ro", so s and t stay hidden but can be written.
  const Case cases[] = {
      {"", "", "", false, false, false, false, false, false},
      {"ro", "", "", false, false, false, true, true, true},
      {"ro", "-ro", "", false, false, false, true, false, false},    // the negated word frees a subtree
      {"ro,-ro", "", "", false, false, false, false, false, false},  // the negation wins
      {"hid", "", "", true, true, true, false, false, false},
      {"hid", "-hid", "", true, false, false, false, false, false},
      {"hid,-hid", "", "", false, false, false, false, false, false},
      {"", "ro", "-ro", false, false, false, false, true, false},
      {"hid,ro", "-ro", "", true, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    auto element = MakeNode<TTestElement>();
    TProperty* p = AddRuled(element.get(), "p", c.p);
    TProperty* s = AddRuled(p, "s", c.s);
    TProperty* t = AddRuled(s, "t", c.t);
    // Names the failing row by its rules, for example "ro|-ro|".
    const std::string label = std::string(c.p) + "|" + c.s + "|" + c.t;
    EXPECT_EQ(p->IsHidden(), c.pHidden) << label;
    EXPECT_EQ(s->IsHidden(), c.sHidden) << label;
    EXPECT_EQ(t->IsHidden(), c.tHidden) << label;
    EXPECT_EQ(p->IsReadOnly(), c.pReadOnly) << label;
    EXPECT_EQ(s->IsReadOnly(), c.sReadOnly) << label;
    EXPECT_EQ(t->IsReadOnly(), c.tReadOnly) << label;
  }
}

TEST(PropertyRules, MovingAPropertyRecomputesItsRules) {
  auto element = MakeNode<TTestElement>();
  TProperty* locked = AddRuled(element.get(), "locked", "ro");
  TProperty* open = AddRuled(element.get(), "open", "");
  TProperty* moved = AddRuled(locked, "moved", "");
  // Asking before the move makes sure an inherited answer already exists, which the move then has
  // to discard.
  ASSERT_TRUE(moved->IsReadOnly());
  // The extracted node is held by this pointer while it belongs to neither list.
  NodePtr<TOMNode> out = locked->SubProperties().Extract(moved);
  ASSERT_EQ(open->SubProperties().Add(out), 0);
  EXPECT_FALSE(moved->IsReadOnly());
}

TEST(PropertyRules, OutsideAnElementTheRulesDoNotApply) {
  auto root = MakeNode<TProperty>();
  TProperty* p = AddRuled(root.get(), "p", "hid,ro");
  // The rules are still parsed and both bits are set; only the two questions below give no effect
  // to them without an element above.
  EXPECT_EQ(p->GetRules() & (prHidden | prReadOnly), prHidden | prReadOnly);
  EXPECT_FALSE(p->IsHidden());
  EXPECT_FALSE(p->IsReadOnly());
}

TEST(PropertyRules, ReparseTakesANewRulesAttribute) {
  auto element = MakeNode<TTestElement>();
  TProperty* p = AddRuled(element.get(), "p", "ro");
  // This property has no rules of its own, so its answers show whether a reparse of p reaches the
  // properties below it.
  TProperty* s = AddRuled(p, "s", "");
  ASSERT_TRUE(s->IsReadOnly());
  p->SetAttr("rules", "");
  EXPECT_TRUE(p->IsReadOnly());  // read once until reparsed
  p->ReparseRules();
  EXPECT_FALSE(p->IsReadOnly());
  EXPECT_FALSE(s->IsReadOnly());
}

class PropertyTest : public ::testing::Test {
protected:
  void SetUp() override {
    element = MakeNode<TTestElement>();
    element->SetNameRaw("panel1");
    prop = element->SubProperties().AddProperty("font", 19);
    prop->SetBroadcasts(true);
  }
  void TearDown() override { UnlockOMNotifications(); }
  NodePtr<TTestElement> element;
  // Owned by the element's list; the fixture keeps only a plain pointer.
  TProperty* prop = nullptr;
};

TEST_F(PropertyTest, MarkModifiedStampsWithoutEventSix) {
  EventRecorder rec;
  // The clock is read on both sides of the call, so a tick in between cannot fail the test. The
  // unsigned casts keep the order right once the year reaches the top bit: (2044 - 1980) << 25 is
  // 2^31, which is negative as a signed 32-bit number.
  const auto before = static_cast<std::uint32_t>(DosDateTimeNow());
  prop->MarkModified();
  const auto after = static_cast<std::uint32_t>(DosDateTimeNow());
  EXPECT_TRUE(prop->GetModified());
  EXPECT_GE(static_cast<std::uint32_t>(prop->GetModate()), before);
  EXPECT_LE(static_cast<std::uint32_t>(prop->GetModate()), after);
  // The stamp is also kept as decimal text in the "modate" attribute.
  EXPECT_EQ(prop->Attributes().GetValue("modate"), std::to_string(prop->GetModate()));
  // Marking must leave the notifications unlocked, or later changes would go unheard.
  EXPECT_FALSE(OMNotificationsLocked());
  EXPECT_TRUE(rec.events.empty());

  // Setting the flag directly does report event 6, even when it is cleared, unlike MarkModified
  // above.
  prop->SetModified(false);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"6 font"}));

  rec.events.clear();
  const int attrs = prop->Attributes().Count();
  prop->SetModate(prop->GetModate());  // the same stamp writes nothing
  EXPECT_EQ(prop->Attributes().Count(), attrs);
  prop->SetModate(1234);
  EXPECT_EQ(prop->GetModate(), 1234);
  EXPECT_FALSE(prop->GetModified());  // stamping never marks
  EXPECT_FALSE(prop->HasState(nsStamping));
  EXPECT_TRUE(rec.events.empty());
}

TEST_F(PropertyTest, DosDateTimeLayout) {
  const auto v = static_cast<std::uint32_t>(DosDateTimeNow());
  // Taken apart from the top: 7 bits of years since 1980, 4 of month, 5 of day, 5 of hour, 6 of
  // minute and 5 of seconds. Seconds are stored halved, so 59 becomes 29, the highest value
  // allowed below.
  const unsigned year = (v >> 25) + 1980, month = (v >> 21) & 0xF, day = (v >> 16) & 0x1F;
  const unsigned hour = (v >> 11) & 0x1F, minute = (v >> 5) & 0x3F, twoSeconds = v & 0x1F;
  EXPECT_GE(year, 2024u);
  EXPECT_GE(month, 1u);
  EXPECT_LE(month, 12u);
  EXPECT_GE(day, 1u);
  EXPECT_LE(day, 31u);
  EXPECT_LE(hour, 23u);
  EXPECT_LE(minute, 59u);
  EXPECT_LE(twoSeconds, 29u);
}

TEST_F(PropertyTest, WhichChangesMarkModified) {
  TAttribute* modate = prop->Attributes().Add("modate");
  TAttribute* modified = prop->Attributes().Add("Modified");
  TAttribute* caption = prop->Attributes().Add("caption");
  // Has the same name as the first attribute but belongs to the element, so for this property it
  // is an ordinary node.
  TAttribute* foreign = element->Attributes().Add("modate");
  struct Case {
    TOMNode* node;
    int kind;
    TOMNodeState state;
    bool marks;
  };
  // The state is set on the property, not on the node that changed. nsCreating holds back only
  // event 8 of the property itself: its event 5 and a change of its caption still mark it.
  const Case cases[] = {
      {nullptr, 8, 0, false},          {caption, 8, 0, true},
      {caption, 3, 0, false},          {modate, 8, 0, false},
      {modified, 8, 0, false},         {foreign, 8, 0, true},  // a modification attribute of another property
      {caption, 8, nsLoading, false},  {caption, 8, nsThemePreview, false},
      {caption, 8, nsStamping, false}, {caption, 8, nsRemoved, false},
      {prop, 8, nsCreating, false},    {prop, 5, nsCreating, true},
      {caption, 8, nsCreating, true},
  };
  for (const Case& c : cases) {
    prop->SetState(c.state);
    EXPECT_EQ(prop->ShouldMarkModified(c.node, c.kind), c.marks)
        << (c.node ? c.node->GetName() : "nil") << " " << c.kind << " " << c.state;
  }
  // The last row leaves nsCreating on the property, so it is taken off before the fixture is torn
  // down.
  prop->SetState(0);
}

TEST_F(PropertyTest, CaptionsAndTheirEvents) {
  EventRecorder rec;
  // Without a caption of its own the property answers with its name.
  EXPECT_EQ(prop->GetCaption(), "font");
  prop->SetCaption("font");  // already the caption
  EXPECT_TRUE(rec.events.empty());
  prop->SetCaption("Font");
  EXPECT_EQ(prop->GetCaption(), "Font");
  // Storing the caption may send other events first, so only the last one is compared.
  EXPECT_EQ(rec.events.back(), "9 font Font");
  EXPECT_EQ(element->SubProperties().GetCaption("font"), "Font");
}

TEST_F(PropertyTest, SubValuesByPath) {
  // The walk makes "a" with the type integer, makes "b" below it and puts "7" into "b". The part
  // after the colon is no part of the name, so the property is found as "a" afterwards.
  element->SetSubValueByPath("a:integer.b", "7");
  TProperty* a = element->SubProperties().Find("a");
  ASSERT_NE(a, nullptr);
  TProperty* b = a->SubProperties().Find("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetValueType(), PropertyTypeFromName("integer"));
  EXPECT_EQ(b->GetValueType(), 4);
  EXPECT_EQ(b->GetValue(), "7");
  EXPECT_EQ(b->GetDottedName(), "a.b");
  EXPECT_EQ(element->GetSubValue("a.b"), "7");
  // Blanks around each step are ignored. In the next check the missing last step gives null, not
  // the "a" reached so far.
  EXPECT_EQ(element->FindByPath(" a . b "), b);
  EXPECT_EQ(element->FindByPath("a.c"), nullptr);
  EXPECT_EQ(element->FindByPath(""), nullptr);
  element->SetSubValueByPath("a.b", "8");  // follows what exists
  // Still one child, so the second call wrote into the existing "b" and made no twin beside it.
  EXPECT_EQ(a->SubProperties().Count(), 1);
  EXPECT_EQ(element->GetSubValue("a.b"), "8");
  EXPECT_EQ(element->GetSubValue(""), "");
  element->SetSubBool("flag", true);
  EXPECT_TRUE(element->GetSubBool("flag"));

  a->SetCaption("A");
  // The path uses captions where there are any: "a" has just been given "A", while "b" falls back
  // to its name.
  EXPECT_EQ(b->GetCaptionPath(), "A | b");
  EXPECT_EQ(b->GetOwnerElement(), element.get());
}

// A node made on the way is bound to the element type's definition of its
// path, else to the dummy template, and takes the type a definition gives.
TEST(PropertyPaths, CreatedNodesAreBoundToTheirDefinitions) {
  // The definitions have to exist before a path is walked, since nodes are bound to them as they
  // are made.
  test::EnsureDefinitions();
  struct Case {
    const char* path;
    const char* node;  // dotted name below the element
    const char* definition;
    const char* type;
  };
  // Rows with the same path look at different nodes of one walk. "a:integer.b" makes "a" and
  // "a.b", both bound to the dummy template; "a" keeps the integer it asked for and "a.b", which
  // asks for nothing, becomes a string.
  const Case cases[] = {
      {"rect.width", "rect", ".panel.rect", "rect"},
      {"rect.width", "rect.width", ".panel.rect.width", "integer"},
      {"font.size", "font.size", ".panel.font.size", "dropdown"},
      {"title:integer", "title", ".panel.title", "string"},  // the definition's type wins
      {"prop:integer", "prop", ".panel.prop", "integer"},    // a template leaves the type alone
      {"a:integer.b", "a", ".dummy.prop", "integer"},
      {"a:integer.b", "a.b", ".dummy.prop", "string"},
  };
  for (const Case& c : cases) {
    auto element = MakeNode<TTestElement>();
    element->SetSubValueByPath(c.path, "1");
    const TProperty* p = element->FindByPath(c.node);
    // Ends the whole test and not just the row, because the lines below read through the pointer.
    ASSERT_NE(p, nullptr) << c.path;
    const TOMDef* wanted = ElementDefinitions()->FindDefinition(c.definition);
    ASSERT_NE(wanted, nullptr) << c.definition;
    EXPECT_EQ(p->GetDefinition(), wanted) << c.path << " " << c.node;
    EXPECT_EQ(p->GetValueType(), PropertyTypeFromName(c.type)) << c.path << " " << c.node;
  }
}

TEST_F(PropertyTest, ElementPathsAndFilePaths) {
  auto page = MakeNode<TTestPage>();
  page->fileName = "Z:\\site\\home.qxpa";
  auto owned = MakeNode<TTestElement>();
  // The plain pointer is taken before Add, so nothing later depends on what the owning pointer
  // holds after the call.
  TTestElement* form = owned.get();
  form->SetNameRaw("Form1");
  form->SetAttr("elmtype", "ProcessForm");
  ASSERT_EQ(page->children.Add(owned), 0);
  auto owned2 = MakeNode<TTestElement>();
  TTestElement* edit = owned2.get();
  edit->SetNameRaw("Edit1");
  ASSERT_EQ(form->children.Add(owned2), 0);
  TProperty* value = edit->SubProperties().AddProperty("value", 4);

  // The path names the elements from below the page down to the one that holds the property;
  // neither the page's nor the property's name appears in it.
  EXPECT_EQ(value->GetElementPath(""), "/Form1/Edit1");
  // Given an element type, the path starts below the element whose "elmtype" matches, Form1 here,
  // and has no leading slash.
  EXPECT_EQ(value->GetElementPath("ProcessForm"), "Edit1");
  EXPECT_EQ(page->GetElementPath(""), "/");
  EXPECT_EQ(value->GetFilePath(), "Z:\\site\\home.qxpa");  // the first element upwards with a file
  // The form lies between the edit and the page, so its file is now met first on the way up.
  form->fileName = "\\cpn\\form.qxel";
  EXPECT_EQ(value->GetFilePath(), "\\cpn\\form.qxel");
  TProperty* pageProp = page->SubProperties().AddProperty("title", 4);
  EXPECT_EQ(pageProp->GetFilePath(), "Z:\\site\\home.qxpa");
}

TEST_F(PropertyTest, DeepAssignmentCopiesAttributesAndSubProperties) {
  prop->SetValue("v");
  prop->SetAttr("theme", "true");
  prop->SubProperties().AddProperty("size", 1)->SetValue("2");
  prop->SetUserDefined(true);
  auto target = MakeNode<TProperty>();
  // Present only in the target, to show that Assign merges the attributes and does not empty the
  // list first.
  target->SetAttr("keep", "x");
  target->Assign(prop, true);
  EXPECT_EQ(target->GetName(), "font");
  EXPECT_EQ(target->GetValue(), "v");
  EXPECT_EQ(target->GetValueType(), 19);
  EXPECT_EQ(target->GetAttr("theme"), "true");
  EXPECT_EQ(target->GetAttr("keep"), "x");  // what only the target has stays
  EXPECT_TRUE(target->IsUserDefined());
  ASSERT_NE(target->SubProperties().Find("size"), nullptr);
  EXPECT_EQ(target->SubProperties().Find("size")->GetValueType(), 1);
  EXPECT_EQ(target->GetSubValue("size"), "2");
  EXPECT_TRUE(target->IsThemeable());

  // Clone is declared to return an attribute; the cast shows that the copy is still a property and
  // has kept its sub-properties.
  NodePtr<TAttribute> clone = prop->Clone(true);
  auto* copy = dynamic_cast<TProperty*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetSubValue("size"), "2");
}

TEST_F(PropertyTest, PropertyListHelpers) {
  TOMPropList& list = element->SubProperties();
  EXPECT_EQ(list.FindOrAdd("font"), prop);
  TProperty* size = prop->SubProperties().AddProperty("size", 1);
  EXPECT_EQ(list.IndexOfDeep(prop), 0);
  // Both calls give 0, so the index alone does not tell which list the property was found in.
  EXPECT_EQ(list.IndexOfDeep(size), 0);  // its index in the font's own list
  list.SetValue("color", "#000000");
  EXPECT_EQ(list.GetValue("color"), "#000000");
  list.SetBool("bold", false);
  EXPECT_FALSE(list.GetBool("bold"));
  EXPECT_EQ(list.AddProperty("", 4)->GetName(), "Property1");
  EXPECT_EQ(list.AddProperty("color", 4)->GetName(), "color1");  // a taken name gets a number
  list.DeleteByName("color");
  EXPECT_EQ(list.Find("color"), nullptr);
  // A name that is not in the list is passed over quietly.
  list.DeleteByName("missing");
}

// A property that notes the state it is in when it is given its type.
class TTypeWatch : public TProperty {
  QX_OM_NODE_CLASS(TTypeWatch)
public:
  explicit TTypeWatch(TOMNode* owner = nullptr) : TProperty(owner) {}
  void SetValueType(std::uint8_t code) override {
    // Noted before the base class runs, so the entry is the state in which the call arrived.
    statesAtType.push_back(GetState());
    TProperty::SetValueType(code);
  }
  std::vector<TOMNodeState> statesAtType;
};

class TTypeWatchList : public TOMPropList {
public:
  // Naming the watch class here makes the list build TTypeWatch nodes, which the cast in the test
  // below relies on.
  explicit TTypeWatchList(TOMNode* owner) : TOMPropList(owner, TTypeWatch::StaticClass(), 0) {}
};

TEST_F(PropertyTest, NewPropertiesGetTheirTypeWhileBeingMade) {
  TTypeWatchList list(element.get());
  for (const bool loading : {false, true}) {
    SCOPED_TRACE(loading ? "owner loading" : "owner idle");
    if (loading) element->IncludeState(nsLoading);
    // CreateProperty only makes the node: it has no owner and the list stays empty until something
    // adds it. AddProperty further down does both.
    NodePtr<TProperty> made = list.CreateProperty("p", 7);
    ASSERT_TRUE(made);
    auto* watch = static_cast<TTypeWatch*>(made.get());
    EXPECT_EQ(made->GetValueType(), 7);
    EXPECT_EQ(made->GetName(), "p");
    ASSERT_EQ(watch->statesAtType.size(), 1u);  // once, as the node is made
    // The creating bit is on when the type arrives and gone when the finished node is handed out.
    EXPECT_TRUE(watch->statesAtType[0] & nsCreating);
    EXPECT_FALSE(made->HasState(nsCreating | nsDetached));
    EXPECT_EQ(made->GetOwner(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    TProperty* added = list.AddProperty("q", 9);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetValueType(), 9);
    EXPECT_EQ(list.Find("q"), added);
    EXPECT_FALSE(added->HasState(nsCreating));
    // Empties the list, so that the second round also starts from a count of 0.
    list.DeleteByName("q");
    if (loading) element->ExcludeState(nsLoading);
  }
}

// The plain properties of a list are made directly; what comes out must be
// what the list's general way of making items gives.
TEST_F(PropertyTest, PlainPropertiesAreMadeAsTheListWouldMakeThem) {
  // Gives the general way its type while the node is being made, as the second argument of
  // CreateProperty does for the direct way.
  const std::function<void(TOMNode*)> setType = [](TOMNode* made) { NodeCast<TProperty>(made)->SetValueType(7); };
  // Puts everything that is compared into one line, so a mismatch shows all differences at once.
  // The words at the end appear only when they hold.
  auto describe = [](const TOMNode* node) {
    const auto* p = NodeCast<TProperty>(node);
    return p->GetName() + " t" + std::to_string(p->GetValueType()) + " s" + std::to_string(p->GetState()) + " r" +
           std::to_string(p->RulesRaw()) + " l" + std::to_string(p->Attributes().ListState()) + "/" +
           std::to_string(p->SubProperties().ListState()) + (p->Broadcasts() ? " b" : "") +
           (p->GetOwner() ? " owned" : "") + (p->GetOwnerList() ? " listed" : "");
  };
  for (const bool loading : {false, true}) {
    // Covers an unnamed property, a name the fixture's property has already taken and a free one.
    // Neither node is added to this list, so both ways choose a name against the same contents.
    for (const char* name : {"", "font", "fresh"}) {
      SCOPED_TRACE(std::string(loading ? "loading " : "idle ") + name);
      if (loading) element->IncludeState(nsLoading);
      TOMPropList& list = element->SubProperties();
      NodePtr<TProperty> direct = list.CreateProperty(name, 7);
      NodePtr<TOMNode> general = list.CreateNode(name, &setType);
      ASSERT_TRUE(direct && general);
      EXPECT_EQ(describe(direct.get()), describe(general.get()));
      // Both added, each to a list of its own under owners alike.
      NodePtr<TTestElement> a = MakeNode<TTestElement>();
      // Two elements are used because in a shared list the second node would find its name taken
      // by the first.
      NodePtr<TTestElement> b = MakeNode<TTestElement>();
      AddRuled(a.get(), "p", "ro");
      AddRuled(b.get(), "p", "ro");
      if (loading) {
        a->IncludeState(nsLoading);
        b->IncludeState(nsLoading);
      }
      // Kept as plain pointers, because the owning ones are passed to Add below.
      TProperty* addedDirect = direct.get();
      TOMNode* addedGeneral = general.get();
      ASSERT_GE(a->FindByPath("p")->SubProperties().Add(direct), 0);
      ASSERT_GE(b->FindByPath("p")->SubProperties().Add(general), 0);
      EXPECT_EQ(describe(addedDirect), describe(addedGeneral));
      // The node has no rules of its own; the answer comes from the "ro" on the "p" it was added
      // to.
      EXPECT_TRUE(addedDirect->IsReadOnly());
      if (loading) element->ExcludeState(nsLoading);
    }
  }
}

TEST_F(PropertyTest, TemplateSourceFallbackAndRelease) {
  auto tmpl = MakeNode<TProperty>();
  tmpl->SetAttr("caption", "From template");
  prop->SetTemplateSource(tmpl.get());
  EXPECT_EQ(prop->GetCaption(), "From template");
  // The property does not keep its template alive. A link left behind would point at a destroyed
  // node the next time the caption is asked for.
  tmpl.reset();  // the link goes with it
  EXPECT_EQ(prop->GetTemplateSource(), nullptr);
  EXPECT_EQ(prop->GetCaption(), "font");
}

TEST_F(PropertyTest, ClearEmptiesBothLists) {
  prop->SetAttr("a", "1");
  prop->SubProperties().AddProperty("s", 4);
  prop->Clear();
  EXPECT_EQ(prop->Attributes().Count(), 0);
  EXPECT_EQ(prop->SubProperties().Count(), 0);
  // The bit that marks the clearing must not outlast the call.
  EXPECT_FALSE(prop->HasState(nsClearing));
}

}  // namespace
}  // namespace qx
