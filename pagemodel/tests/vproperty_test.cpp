#include "pagemodel/vproperty.h"

#include <gtest/gtest.h>

#include "foundation/exceptions.h"
#include "model/notify.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/tests/pagefixture.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

using test::kButton;

// Stands in for a designer element: it shows a model element (its source),
// links its designer properties to the base's properties and then to the
// source's own, makes inherited ones own in the source on request and records
// the changes that reach it.
class TFakeDesignerElement : public TBaseElement, public TDesignerNode {
  QX_OM_NODE_CLASS(TFakeDesignerElement)
  explicit TFakeDesignerElement(TOMNode* owner = nullptr)
      : TBaseElement(owner, &MakeLists<TVAttrList, TVPropList>, &MakeElementList<TElementList>) {
    // The class derives from TDesignerNode without being a TVElement, so it sets the designer tag
    // itself. A later test expects AsDesignerNode to answer for it exactly as a dynamic_cast does.
    SetClassTags(kClassTags | ctDesignerNode);
    SetBroadcasts(false);
  }

  TProperty* ModelCounterpart() const override { return source; }
  // The base goes first and the model's own properties second. A property present in both thus
  // already has the library's node as its source when the own one arrives, and Link can move that
  // node to the inherited place. With fromBase false just the own ones are linked.
  void Rebuild(bool fromBase) override {
    if (!source) return;
    if (fromBase && source->GetBase()) Link(source->GetBase(), false);
    Link(source, true);
  }
  // A property counts as own when this element is its direct owner and its source sits in the
  // model element's list, so one still reading from the library is not own. A nested one such as
  // size under font has another owner and gets false here. The result goes out both ways, by
  // return value and by reference.
  bool IsOwnChild(TOMNode* child, bool& own) override {
    auto* p = dynamic_cast<TVProperty*>(child);
    own = child == this || (p && source && p->GetOwner() == this && source->SubProperties().Contains(p->GetSource()));
    return own;
  }
  // Leaves modelNode null when there is nothing to make: another kind of node, no source element,
  // a nested property, or one whose source is already the model's own. Otherwise it answers the
  // model property of that name, adding it if the list has none.
  void MaterializeChild(TOMNode* child, TOMNode*& modelNode) override {
    modelNode = nullptr;
    auto* p = dynamic_cast<TVProperty*>(child);
    if (!p || !source || p->GetOwner() != this) return;
    TProperty* current = p->GetSource();
    if (current && current->GetOwner() == source) return;
    TProperty* model = source->SubProperties().Find(p->GetName());
    if (!model) {
      model = source->SubProperties().AddProperty(p->GetName(), p->GetValueType());
      // The new model property starts with the value shown so far, so making it changes nothing
      // visible. Writing "blue" over an inherited "red" is therefore recorded as red>blue and not
      // as a change from an empty text.
      model->SetValue(current ? current->GetValue() : "");
    }
    modelNode = model;
  }
  // The new text comes before the old one in the parameters, but the record puts the old one
  // first, as in "color 0 red>blue".
  void Changed(TOMNode* node, int change, const std::string& newText, const std::string& oldText) override {
    changes.push_back(node->GetName() + " " + std::to_string(change) + " " + oldText + ">" + newText);
  }
  bool UsesOwnRules() override { return true; }
  // Counts the request and declines it, so a test can see that the reset climbed as far as the
  // element.
  bool Reset(bool) override {
    ++resets;
    return false;
  }

  TVProperty* Prop(const std::string& name) const { return dynamic_cast<TVProperty*>(SubProperties().Find(name)); }

  // Borrowed from the model page. It has to be set before Rebuild, which does nothing while it is
  // null; MaterializeChild then makes nothing either.
  TBaseElement* source = nullptr;
  std::vector<std::string> changes;
  int resets = 0;

private:
  // Finds or makes a designer property for each property of the given element and turns its source
  // there. The own flag tells whether that element is the model itself or its library base.
  void Link(TBaseElement* model, bool own) {
    for (int i = 0; i < model->SubProperties().Count(); ++i) {
      TProperty* m = model->SubProperties().GetItem(i);
      auto* d = Prop(m->GetName());
      // The qualified call takes the plain list's AddProperty. The designer list's version makes a
      // model node first, so using it here would turn an inherited property into an own one merely
      // by showing it.
      if (!d) d = dynamic_cast<TVProperty*>(SubProperties().TOMPropList::AddProperty(m->GetName(), m->GetValueType()));
      // The old source must be saved as the inherited node before SetSource replaces it. The
      // comparison with m keeps a property that is linked again to the same node from becoming its
      // own inherited one.
      if (own && d->GetSource() && d->GetSource() != m) d->SetInheritedNode(d->GetSource());
      d->SetSource(m);
    }
  }
};

// What FindByName answers by its definition: the last item of a name the list calls the same.
TOMNode* ScanByName(const TOMNodeList& list, const std::string& name) {
  // Runs from the end so that the last of several equal names wins. Such duplicates do occur: the
  // lookup test turns a3 to the source of a2, after which two items answer to "a2".
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list.SameName(list.GetItem(i)->GetName(), name)) return list.GetItem(i);
  return nullptr;
}

// Stands in for a designer page with its selection.
class TFakeDesignerPage : public TEPage, public TDesignerNode {
  QX_OM_NODE_CLASS(TFakeDesignerPage)
  explicit TFakeDesignerPage(TOMNode* owner = nullptr) : TEPage(owner) { SetClassTags(kClassTags | ctDesignerNode); }
  TProperty* ModelCounterpart() const override { return nullptr; }
  void Rebuild(bool) override {}
  bool IsDesignerPage() const override { return true; }
  // The null check comes first so that a null node does not count as selected while selected
  // itself is null.
  bool SelectionContains(const TOMNode* node) const override { return node && node == selected; }
  const TOMNode* selected = nullptr;
};

// base: a library component with its properties; model: the page's own
// element based on it; designer: the view over the model element.
class VPropertyTest : public test::PageModelTest {
protected:
  // Order matters here: the model needs its base, and the designer its source, before Rebuild can
  // link anything. The model element gets no properties of its own, so after this step the
  // designer's properties read from the library.
  void SetUp() override {
    PageModelTest::SetUp();
    base = MakeNode<TBaseElement>();
    base->SetElementType(kButton);
    base->SetName("box");
    base->SetFileName("\\cpn\\box.qxel");
    base->Pin();
    AddProp(base.get(), "color", 4, "red")
        ->SetDefinitionRaw(defs.Add("color", {{"type", "string"}, {"theme", "true"}}));
    AddProp(base.get(), "visible", 3, "true");
    // The one nested property of the set-up: font holds size "2", so a change to size has to make
    // two levels in the model.
    TProperty* font = AddProp(base.get(), "font", 19, "");
    AddProp(font, "size", 1, "2");
    AddProp(base.get(), "picture", 36, "");
    AddProp(base.get(), "data", 8, "");

    modelPage = NewPage("home", ":\\Site1\\home.qxpa");
    model = Add(modelPage.get(), "Button1", kButton);
    model->SetBase(base.get());

    NodePtr<TFakeDesignerElement> made = MakeNode<TFakeDesignerElement>();
    designer = made.get();
    designer->SetNameRaw("Button1");
    designer->SetElementType(kButton);
    // The page holds the element from here on. The local pointer ends with SetUp, and the raw
    // designer pointer stays usable as long as the page keeps the element.
    ASSERT_GE(designerPage->Children().Add(made), 0);
    designer->source = model;
    designer->Rebuild(true);
    designer->changes.clear();  // the insertions of the rebuild

    // Here the old text comes before the new one, the reverse of Changed, yet both records read
    // old>new.
    link.OnValueChanged = [this](TOMNode* node, const std::string& oldText, const std::string& newText) {
      broadcasts.push_back(node->GetName() + " " + oldText + ">" + newText);
    };
    // Registered last, so broadcasts starts empty and holds what the test itself causes.
    RegisterNotifyLink(&link);
  }
  void TearDown() override {
    // The link is a member of the fixture and was registered by address, so it has to be taken out
    // before the fixture is destroyed.
    UnregisterNotifyLink(&link);
    PageModelTest::TearDown();
  }

  test::TDefs defs;
  NodePtr<TBaseElement> base;
  NodePtr<TEPage> modelPage;
  TBaseElement* model = nullptr;
  // Declared after base and modelPage and so destroyed before them, while the nodes its properties
  // read from still exist.
  NodePtr<TFakeDesignerPage> designerPage = MakeNode<TFakeDesignerPage>();
  TFakeDesignerElement* designer = nullptr;
  TOMNotifyLink link;
  std::vector<std::string> broadcasts;
};

TEST_F(VPropertyTest, AFirstChangeMakesAnOwnPropertyAndTheInheritedValueDropsItAgain) {
  TVProperty* color = designer->Prop("color");
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->GetSource(), base->SubProperties().Find("color"));
  EXPECT_EQ(color->GetValue(), "red");

  // The write makes model color with "red", turns the source to it, keeps the library's color as
  // inherited and then stores "blue". One change and one broadcast come of it; making the property
  // is not reported separately.
  color->SetValue("blue");
  TProperty* own = model->SubProperties().Find("color");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetValue(), "blue");
  EXPECT_EQ(color->GetSource(), own);
  EXPECT_EQ(color->GetInherited(), base->SubProperties().Find("color"));
  EXPECT_EQ(designer->changes, (std::vector<std::string>{"color 0 red>blue"}));
  EXPECT_EQ(broadcasts, (std::vector<std::string>{"color red>blue"}));
  bool isOwn = false;
  EXPECT_TRUE(color->IsOwnChild(color, isOwn));

  // "red" equals the inherited value, so the own property is dropped instead of storing a copy.
  // The listener still hears blue>red.
  color->SetValue("red");
  EXPECT_EQ(model->SubProperties().Find("color"), nullptr);  // freed
  EXPECT_EQ(color->GetSource(), base->SubProperties().Find("color"));
  EXPECT_EQ(color->GetInherited(), nullptr);
  EXPECT_EQ(color->GetValue(), "red");
  EXPECT_EQ(designer->changes.size(), 2u);
  EXPECT_EQ(designer->changes[1], "color 0 blue>red");
  EXPECT_EQ(base->SubProperties().Find("color")->GetValue(), "red");  // the library is never written
}

TEST_F(VPropertyTest, BooleansCountAsEqualWithoutRegardToCaseAndBlanks) {
  TVProperty* visible = designer->Prop("visible");
  // Type 3 is compared as a boolean: "TRUE " matches the inherited "true" despite the case and the
  // trailing blank, so no own property remains.
  visible->SetValue("TRUE ");
  EXPECT_EQ(model->SubProperties().Find("visible"), nullptr);  // reset at once
  EXPECT_EQ(visible->GetSource(), base->SubProperties().Find("visible"));
  struct Case {
    int type;
    const char* inherited;
    const char* value;
    bool equal;
  };
  // With type 3 just the boolean words get the loose comparison: "yes" and "YES" differ. Type 4 is
  // compared exactly, so "Red" is not "red". Types 19 and 10 count as equal whatever the texts
  // are, as "a" against "b" shows.
  const Case cases[] = {
      {3, "true", " TRUE ", true}, {3, "True", "false", false}, {3, "yes", "YES", false},
      {4, "red", "Red", false},    {19, "", "x", true},         {10, "a", "b", true},
  };
  NodePtr<TVProperty> p = MakeNode<TVProperty>();
  NodePtr<TProperty> source = MakeNode<TProperty>();
  NodePtr<TProperty> inherited = MakeNode<TProperty>();
  p->SetSource(source.get());
  p->SetInheritedNode(inherited.get());
  for (const Case& c : cases) {
    // The type is set on the source and the text to compare with on the inherited node, so
    // EqualsInherited has to take each from its own link.
    source->SetValueType(static_cast<std::uint8_t>(c.type));
    inherited->SetValue(c.inherited);
    EXPECT_EQ(p->EqualsInherited(c.value), c.equal) << c.inherited << " " << c.value;
  }
}

TEST_F(VPropertyTest, SubPropertiesMakeTheirOwnersOwnAndResetThemAlong) {
  TVProperty* font = designer->Prop("font");
  auto* size = dynamic_cast<TVProperty*>(font->SubProperties().Find("size"));
  ASSERT_NE(size, nullptr);
  // size belongs to font and not to the element, so font has to become own in the model before
  // size can be made below it. Both designer properties then turn to the new nodes.
  size->SetValue("4");
  TProperty* ownFont = model->SubProperties().Find("font");
  ASSERT_NE(ownFont, nullptr);
  EXPECT_EQ(ownFont->GetSubValue("size"), "4");
  EXPECT_EQ(font->GetSource(), ownFont);
  EXPECT_EQ(size->GetInherited(), base->SubProperties().Find("font")->SubProperties().Find("size"));

  // Back at the inherited "2", the own size goes first. That leaves the own font with nothing in
  // it, so it goes as well, and the request then reaches the element's Reset.
  size->SetValue("2");
  EXPECT_EQ(model->SubProperties().Find("font"), nullptr);  // the emptied owner went too
  EXPECT_EQ(font->GetSource(), base->SubProperties().Find("font"));
  EXPECT_EQ(designer->resets, 1);  // and the element was asked next
}

TEST_F(VPropertyTest, AReadOnlyPropertyOfASelectedElementDoesNotChange) {
  base->SubProperties().Find("color")->SetAttr("rules", "ro");
  TVProperty* color = designer->Prop("color");
  // The rule was set on the library node after the designer had linked to it. The property first
  // has to take it over from its source and then parse it; the assertion below makes sure the rule
  // took effect before the write is tried.
  color->SyncFromModel(color->GetSource());
  color->ReparseRules();
  ASSERT_TRUE(color->IsReadOnly());
  designer->changes.clear();
  // Selection is what makes the read-only rule bite. The same write is refused while the page
  // reports the element as selected and goes through once the selection is cleared.
  designerPage->selected = designer;
  color->SetValue("blue");
  EXPECT_EQ(color->GetValue(), "red");
  EXPECT_TRUE(designer->changes.empty());
  designerPage->selected = nullptr;
  color->SetValue("blue");
  EXPECT_EQ(color->GetValue(), "blue");
}

TEST_F(VPropertyTest, AbsoluteFileValuesAreStoredInNotation) {
  TVProperty* picture = designer->Prop("picture");
  // A path below the project directory is shortened to the ":\" notation, so projectDir plus
  // img\a.gif is stored as :\img\a.gif.
  picture->SetValue(projectDir + "img\\a.gif");
  EXPECT_EQ(model->SubProperties().Find("picture")->GetValue(), ":\\img\\a.gif");
  // A path outside the project has no such notation for this type. The write throws and the
  // earlier value stays in place.
  EXPECT_THROW(picture->SetValue("Z:\\elsewhere\\b.gif"), EOMUserError);
  EXPECT_EQ(picture->GetValue(), ":\\img\\a.gif");
  TVProperty* data = designer->Prop("data");  // xfile values may stay outside
  data->SetValue("Z:\\elsewhere\\b.xml");
  EXPECT_EQ(data->GetValue(), "Z:\\elsewhere\\b.xml");
}

TEST_F(VPropertyTest, RemovingOwnPropertiesFreesTheirModelAndClearAllBringsTheInheritedBack) {
  designer->Prop("color")->SetValue("blue");
  ASSERT_NE(model->SubProperties().Find("color"), nullptr);
  // Taken while color is own, to show that clearing frees the model property but keeps the
  // designer one, which falls back to the library's.
  const int count = designer->SubProperties().Count();

  EXPECT_EQ(designer->SubProperties().RemoveNode(designer->Prop("visible")), -1);  // inherited: stays
  designer->SubProperties().ClearAll();
  EXPECT_EQ(model->SubProperties().Find("color"), nullptr);
  EXPECT_EQ(designer->SubProperties().Count(), count);
  EXPECT_EQ(designer->Prop("color")->GetSource(), base->SubProperties().Find("color"));

  designer->Prop("color")->SetValue("green");
  // Unlike ClearAll, Remove takes the designer property itself out of the list. For an own
  // property the model node goes with it.
  EXPECT_GE(designer->SubProperties().Remove(designer->Prop("color")), 0);
  EXPECT_EQ(model->SubProperties().Find("color"), nullptr);
  EXPECT_GE(designer->SubProperties().Remove(designer->Prop("visible")), 0);  // an inherited one leaves the model alone
  EXPECT_NE(base->SubProperties().Find("visible"), nullptr);
}

// A model property that answers another value than the one it stores.
class TComputedProperty : public TProperty {
  QX_OM_NODE_CLASS(TComputedProperty)
  explicit TComputedProperty(TOMNode* owner = nullptr) : TProperty(owner) {}
  // The answer differs from the stored text, so handing out a pointer to that text would give a
  // wrong value. PropertyValueText has to answer null for such a class and for a designer property
  // that reads from it.
  std::string GetValue() const override { return "computed"; }
};

// The value text read without a copy is the one GetValue answers, whichever
// node it comes from, and nothing where a class answers another.
TEST_F(VPropertyTest, AValueTextIsWhatGetValueAnswers) {
  NodePtr<TProperty> theme = MakeNode<TProperty>();
  theme->SetValue("green");
  NodePtr<TVProperty> unlinked = MakeNode<TVProperty>();
  // The qualified call stores the text in the node itself and passes by the designer property's
  // own SetValue. The same is done below for the computed one.
  unlinked->TEParameter::SetValue("own");
  NodePtr<TVProperty> outer = MakeNode<TVProperty>();
  NodePtr<TComputedProperty> computed = MakeNode<TComputedProperty>();
  computed->TEParameter::SetValue("stored");
  NodePtr<TVProperty> overComputed = MakeNode<TVProperty>();
  overComputed->SetSource(computed.get());
  TVProperty* color = designer->Prop("color");
  TVProperty* visible = designer->Prop("visible");
  // A designer property with another as its source: the text must be found two links down, in the
  // library's node.
  outer->SetSource(visible);
  auto baseProp = [this](const char* name) -> const TProperty* { return base->SubProperties().Find(name); };
  // The node that stores the value, looked up after the arrangement; nil: no text without a copy.
  using TFind = std::function<const TProperty*()>;
  const TFind none = [] { return nullptr; };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const TProperty* property;
    TFind stores;
  };
  // The rows run in order and build on each other. The theme applied to color in the third row is
  // still set when the fourth writes "blue", which shows that an own value wins over a theme.
  // Moving rows changes which node stores the text.
  const Case cases[] = {
      {"model property", [] {}, baseProp("color"), [&] { return baseProp("color"); }},
      {"inherited source", [] {}, color, [&] { return baseProp("color"); }},
      {"applied theme", [&] { color->SetThemeSource(theme.get()); }, color, [&] { return theme.get(); }},
      {"own value over the theme", [&] { color->SetValue("blue"); }, color,
       [&] { return model->SubProperties().Find("color"); }},
      {"no source", [] {}, unlinked.get(), [&] { return unlinked.get(); }},
      {"designer over designer", [] {}, outer.get(), [&] { return baseProp("visible"); }},
      {"class with its own answer", [] {}, computed.get(), none},
      {"designer over such a class", [] {}, overComputed.get(), none},
  };
  for (const Case& c : cases) {
    c.arrange();
    const std::string* text = PropertyValueText(c.property);
    const TProperty* stores = c.stores();
    if (!stores) {
      EXPECT_EQ(text, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(text, nullptr) << c.name;
    // Compares addresses and not texts: the pointer must lead to the very string held in the
    // storing node, which a copy with equal text would not satisfy.
    EXPECT_EQ(text, &stores->StoredValue()) << c.name;
    EXPECT_EQ(*text, c.property->GetValue()) << c.name;
  }
  EXPECT_EQ(PropertyValueText(nullptr), nullptr);
}

TEST_F(VPropertyTest, AThemeShowsOnlyWhileTheValueComesFromTheLibrary) {
  NodePtr<TProperty> theme = MakeNode<TProperty>();
  theme->SetValue("green");
  TVProperty* color = designer->Prop("color");
  color->SetThemeSource(theme.get());
  EXPECT_TRUE(color->IsThemeApplied());
  EXPECT_EQ(color->GetValue(), "green");

  color->SetValue("blue");  // the page overrides it
  EXPECT_FALSE(color->IsThemeApplied());
  EXPECT_EQ(color->GetValue(), "blue");
  // Setting the theme anew must not bring it back over the own value; being applied depends on
  // where the value comes from, not on which was set last.
  color->SetThemeSource(nullptr);
  color->SetThemeSource(theme.get());
  EXPECT_FALSE(color->IsThemeApplied());
  EXPECT_EQ(color->GetValue(), "blue");

  // The clone takes over source, inherited node and theme. It also watches the theme itself, since
  // freeing the theme below has to clear the link in both.
  NodePtr<TAttribute> clone = color->Clone(true);
  auto* copy = dynamic_cast<TVProperty*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetSource(), color->GetSource());
  EXPECT_EQ(copy->GetInherited(), color->GetInherited());
  EXPECT_EQ(copy->GetThemeSource(), theme.get());
  theme.reset();  // the links go with the theme node
  EXPECT_EQ(color->GetThemeSource(), nullptr);
  EXPECT_EQ(copy->GetThemeSource(), nullptr);
}

TEST_F(VPropertyTest, BoundThemeSourcesAreCountedUntilTheyGo) {
  // The counter is static and shared by the whole process, so the test compares with its value at
  // the start and not with zero.
  const int before = TVProperty::BoundThemeSources();
  NodePtr<TProperty> theme = MakeNode<TProperty>();
  NodePtr<TProperty> other = MakeNode<TProperty>();
  TVProperty* color = designer->Prop("color");
  TVProperty* visible = designer->Prop("visible");
  color->SetThemeSource(theme.get());
  color->SetThemeSource(theme.get());  // the same again counts once
  EXPECT_EQ(TVProperty::BoundThemeSources(), before + 1);
  // Replacing a source releases one and binds one, so color still counts once. With visible bound
  // as well the total is two above the start.
  color->SetThemeSource(other.get());  // another source in its place
  visible->SetThemeSource(theme.get());
  EXPECT_EQ(TVProperty::BoundThemeSources(), before + 2);
  color->SetThemeSource(nullptr);
  EXPECT_EQ(TVProperty::BoundThemeSources(), before + 1);
  color->SetThemeSource(theme.get());
  // Both color and visible are bound to this theme, so freeing it lowers the count by two, back to
  // the start.
  theme.reset();  // its properties let it go
  EXPECT_EQ(TVProperty::BoundThemeSources(), before);
  visible->SetThemeSource(other.get());
  EXPECT_EQ(TVProperty::BoundThemeSources(), before + 1);
  TOMNode::Free(visible);  // freed while bound
  EXPECT_EQ(TVProperty::BoundThemeSources(), before);
  NodePtr<TVProperty> leaving = MakeNode<TVProperty>();
  leaving->MarkDestroying();  // a property on its way out takes no source
  leaving->SetThemeSource(other.get());
  EXPECT_EQ(leaving->GetThemeSource(), nullptr);
  EXPECT_EQ(TVProperty::BoundThemeSources(), before);
}

// The watchers of the inherited node and the theme source are made when the
// first of them is needed; each lets its node go on its own.
TEST_F(VPropertyTest, TheInheritedNodeAndTheThemeSourceAreLetGoWhenTheyAreFreed) {
  TVProperty* color = designer->Prop("color");
  NodePtr<TProperty> first = MakeNode<TProperty>();
  NodePtr<TProperty> second = MakeNode<TProperty>();
  NodePtr<TProperty> theme = MakeNode<TProperty>();
  NodePtr<TProperty> third = MakeNode<TProperty>();
  color->SetInheritedNode(first.get());
  EXPECT_EQ(first->NotifierCount(), 1u);
  color->SetThemeSource(theme.get());
  EXPECT_EQ(theme->NotifierCount(), 1u);
  // Putting another node in place must take the watcher off the first. Otherwise freeing the first
  // one below would clear a link that no longer points to it.
  color->SetInheritedNode(second.get());
  EXPECT_EQ(first->NotifierCount(), 0u);
  EXPECT_EQ(second->NotifierCount(), 1u);
  first.reset();
  EXPECT_EQ(color->GetInherited(), second.get());
  // Freeing the inherited node clears that link alone; the theme stays bound until it is freed
  // itself.
  second.reset();
  EXPECT_EQ(color->GetInherited(), nullptr);
  EXPECT_EQ(color->GetThemeSource(), theme.get());
  theme.reset();
  EXPECT_EQ(color->GetThemeSource(), nullptr);
  color->SetInheritedNode(third.get());
  EXPECT_EQ(color->GetInherited(), third.get());
  TOMNode::Free(color);  // lets go of its inherited node too
  EXPECT_EQ(third->NotifierCount(), 0u);
  // One that never had either lets go of its source alone.
  TVProperty* visible = designer->Prop("visible");
  TProperty* source = visible->GetSource();
  ASSERT_NE(source, nullptr);
  // Others may watch the library node too, so the count is taken beforehand and must fall by
  // exactly one.
  const std::size_t watched = source->NotifierCount();
  TOMNode::Free(visible);
  EXPECT_EQ(source->NotifierCount(), watched - 1);
}

TEST_F(VPropertyTest, AFreedOwnPropertyHandsOverToTheInheritedOne) {
  TVProperty* color = designer->Prop("color");
  color->SetValue("blue");
  // The model property is freed directly, without the designer being asked. The designer property
  // has to notice that its source is going and return to the inherited node, or it would keep a
  // dangling pointer.
  TOMNode::Free(model->SubProperties().Find("color"));
  EXPECT_EQ(color->GetSource(), base->SubProperties().Find("color"));
  EXPECT_EQ(color->GetValue(), "red");
}

TEST_F(VPropertyTest, DesignerAttributesWriteTheirSource) {
  TVProperty* color = designer->Prop("color");
  // An attribute cannot be written to the library's property, so color first becomes own just as a
  // value change would make it. The attribute is then added to the own property, and the base
  // stays without it.
  color->SetAttr("hint", "Colour");  // makes the property own first
  TProperty* own = model->SubProperties().Find("color");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetAttr("hint"), "Colour");
  EXPECT_EQ(base->SubProperties().Find("color")->Attributes().Find("hint"), nullptr);
  auto* hint = dynamic_cast<TVAttribute*>(color->Attributes().Find("hint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetSource(), own->Attributes().Find("hint"));
  hint->SetValue("Color");
  EXPECT_EQ(own->GetAttr("hint"), "Color");

  TAttribute* added = color->Attributes().Add("extra");  // through the model first
  ASSERT_NE(added, nullptr);
  EXPECT_NE(own->Attributes().Find("extra"), nullptr);

  own->Attributes().Find("hint")->IncludeState(nsRebasing);
  EXPECT_TRUE(hint->HasState(nsRebasing));  // the state reads through
  // With the second argument true the state travels through to the source; the exclusion below
  // likewise clears both bits there, including the one set on the source directly.
  hint->IncludeState(nsUpdating, true);
  EXPECT_TRUE(own->Attributes().Find("hint")->HasState(nsUpdating));
  hint->ExcludeState(nsUpdating | nsRebasing, true);
  EXPECT_FALSE(hint->HasState(nsUpdating | nsRebasing));
}

TEST_F(VPropertyTest, ListsMakeTheModelNodesFirst) {
  TProperty* added = designer->SubProperties().AddProperty("caption", 4);
  ASSERT_NE(added, nullptr);
  TProperty* own = model->SubProperties().Find("caption");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(dynamic_cast<TVProperty*>(added)->GetSource(), own);
  EXPECT_FALSE(added->HasState(nsCreating));
  EXPECT_EQ(dynamic_cast<TVProperty*>(added)->GetDesignerElement(), designer);

  // With no source there is nowhere to make a model node, yet the list must still hand out a
  // usable property that stores its own value.
  NodePtr<TVProperty> loose = MakeNode<TVProperty>();  // no model to add to: a free-standing one
  TProperty* sub = loose->SubProperties().AddProperty("x", 4);
  ASSERT_NE(sub, nullptr);
  sub->SetValue("1");
  EXPECT_EQ(sub->GetValue(), "1");
  loose.reset();  // frees what it made (the sanitizer build checks)
}

TEST_F(VPropertyTest, DesignerNodesAnswerAsTheirInterfaceAsACastWould) {
  NodePtr<TVElement> element = MakeNode<TVElement>();
  NodePtr<TVPage> page = MakeNode<TVPage>();
  NodePtr<TVAttribute> attribute = MakeNode<TVAttribute>();
  const struct {
    const char* what;
    TOMNode* node;
  } cases[] = {
      {"designer element", element.get()},
      {"designer page", page.get()},
      {"designer property", designer->Prop("font")},
      {"designer attribute", attribute.get()},
      {"other designer element", designer},
      {"other designer page", designerPage.get()},
      {"model element", model},
      {"model property", model->GetBase()->SubProperties().Find("font")},
      {"nil", nullptr},
  };
  for (const auto& c : cases) {
    TDesignerNode* cast = c.node ? dynamic_cast<TDesignerNode*>(c.node) : nullptr;
    EXPECT_EQ(AsDesignerNode(c.node), cast) << c.what;
  }
  EXPECT_TRUE(AsDesignerNode(page.get())->IsDesignerPage());
  EXPECT_EQ(AsDesignerNode(designer->Prop("font"))->ModelCounterpart(), designer->Prop("font")->GetSource());
}

TEST_F(VPropertyTest, AnInsertedPropertyLosesTheDetachedBitWhereverItHoldsIt) {
  TOMPropList& properties = designer->SubProperties();
  struct Case {
    const char* name;
    bool ownerLoading;  // the list marks the property detached as it goes in
    bool ownBit;        // the property holds the bit itself beforehand
    bool subListBit;    // only its list of sub-properties holds it
  };
  const Case cases[] = {
      {"plain", false, false, false},
      {"loading", true, false, false},
      {"own", false, true, false},
      {"sublist", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodePtr<TVProperty> made = MakeNode<TVProperty>();
    made->SetNameRaw(c.name);
    if (c.ownBit) made->IncludeState(nsDetached);
    if (c.subListBit) made->SubProperties().IncludeState(nsDetached, false);
    TVProperty* raw = made.get();
    // The owner is loading just for the insertion. The state is taken back before the checks so
    // that it cannot colour what the property reports.
    if (c.ownerLoading) designer->IncludeState(nsLoading);
    const int at = static_cast<TOMNodeList&>(properties).Add(made);
    if (c.ownerLoading) designer->ExcludeState(nsLoading);
    ASSERT_GE(at, 0);
    EXPECT_EQ(properties.FindByName(c.name), raw);
    // Looks at the combined answer, the property's own bits and both of its lists separately, so
    // that a bit left in one place is not hidden by the others.
    EXPECT_FALSE(raw->HasState(nsDetached));
    EXPECT_FALSE(raw->HoldsOwnStateBits(nsDetached));
    EXPECT_EQ(raw->SubProperties().ListState() & nsDetached, 0u);
    EXPECT_EQ(raw->Attributes().ListState() & nsDetached, 0u);
    EXPECT_EQ(raw->GetDesignerElement(), designer);
  }
}

TEST_F(VPropertyTest, LinkingANameTheListLacksMakesOneNodeAndLeavesTheNameCheckOn) {
  TOMPropList& properties = designer->SubProperties();
  const int propertyCount = properties.Count();
  TVProperty* made = LinkedDesignerProperty(properties, "border", 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetName(), "border");
  EXPECT_EQ(made->GetOwner(), designer);
  EXPECT_EQ(made->GetDesignerElement(), designer);
  // Asking again finds the node made before, and an existing name such as color is found too, so
  // three calls add one property in all.
  EXPECT_EQ(LinkedDesignerProperty(properties, "border", 1), made);
  EXPECT_EQ(LinkedDesignerProperty(properties, "color", 4), designer->Prop("color"));
  EXPECT_EQ(properties.Count(), propertyCount + 1);
  // Linking must not leave the duplicate check switched off: a second "border" is still refused
  // with an exception and the count stays as it was. The attribute list is held to the same rule
  // below.
  NodePtr<TOMNode> twin = MakeNode<TVProperty>();
  twin->SetNameRaw("border");
  EXPECT_THROW(static_cast<TOMNodeList&>(properties).Add(twin), EOMInternalError);
  EXPECT_EQ(properties.Count(), propertyCount + 1);

  TOMAttrList& attributes = made->Attributes();
  TVAttribute* attribute = LinkedDesignerAttribute(attributes, "export");
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->GetOwner(), made);
  EXPECT_EQ(LinkedDesignerAttribute(attributes, "export"), attribute);
  EXPECT_EQ(attributes.Count(), 1);
  EXPECT_THROW(attributes.CheckDuplicateName("export"), EOMInternalError);
}

TEST_F(VPropertyTest, OnlyDesignerNodesUpToNoOwnerOrAPageBeingReadPassChangesUpToNobody) {
  NodePtr<TVElement> built = MakeNode<TVElement>();
  built->SetNameRaw("Built");
  TProperty* below = built->SubProperties().AddProperty("below", 4);
  ASSERT_NE(below, nullptr);
  TProperty* deeper = below->SubProperties().AddProperty("deeper", 4);
  ASSERT_NE(deeper, nullptr);
  NodePtr<TVPage> page = MakeNode<TVPage>();
  NodePtr<TProperty> plain = MakeNode<TProperty>();
  struct Case {
    const char* what;
    const TOMNode* node;
    TOMNodeState pageState;
    bool pageLoaded;
    bool nobody;
  };
  // Changes reach nobody in two situations: the designer nodes above end without an owner, or they
  // end at a page that is loading and not yet loaded. The page rows vary these two flags one at a
  // time, and both are needed for true.
  const Case cases[] = {
      {"an element built before it is inserted", built.get(), 0, false, true},
      {"a property below it", below, 0, false, true},
      {"and one below that", deeper, 0, false, true},
      {"a property of a stand-in element in a page", designer->Prop("color"), 0, false, false},
      {"a model property", plain.get(), 0, false, false},
      {"a page being read", page.get(), nsLoading, false, true},
      {"a page that is loaded", page.get(), nsLoading, true, false},
      {"a page that is not being read", page.get(), 0, false, false},
  };
  for (const Case& c : cases) {
    page->TOMNode::SetStateQuiet(c.pageState, false);
    page->SetLoaded(c.pageLoaded);
    EXPECT_EQ(ChangesReachNobody(c.node), c.nobody) << c.what;
  }
  // Takes the page out of the last row's state before it is freed at the end of the test.
  page->SetLoaded(false);
  page->TOMNode::SetStateQuiet(0, false);
}

TEST_F(VPropertyTest, DesignerListsFindTheirNodesByTheNamesOfTheirSourcesAfterEveryChange) {
  // The five properties of the set-up and these four make nine, and the loop below gives color
  // nine attributes. The assertions check that this reaches kIndexFrom in both lists. The new
  // library properties appear in the designer only after the Rebuild.
  for (const char* name : {"a1", "a2", "a3", "a4"}) AddProp(base.get(), name, 4, "");
  designer->Rebuild(true);
  TVProperty* color = designer->Prop("color");
  ASSERT_NE(color, nullptr);
  for (int i = 0; i < 9; ++i) color->SetAttr("h" + std::to_string(i), "x");  // own attributes, in the model
  TOMPropList& properties = designer->SubProperties();
  TOMAttrList& attributes = color->Attributes();
  ASSERT_GE(properties.Count(), TOMNodeList::kIndexFrom);
  ASSERT_GE(attributes.Count(), TOMNodeList::kIndexFrom);
  // Lookups run afresh at each use, because the steps rename and free model nodes and a pointer
  // taken here could be stale by then.
  auto modelProperty = [&](const std::string& name) { return model->SubProperties().Find(name); };
  auto baseProperty = [&](const std::string& name) { return base->SubProperties().Find(name); };
  auto designerAttribute = [&](const std::string& name) { return dynamic_cast<TVAttribute*>(attributes.Find(name)); };
  const std::vector<std::string> probes = {"color", "colour", "visible", "a1", "b1", "a2", "a3", "a4", "b4", "data"};
  const std::vector<std::string> attributeProbes = {"h0", "h4", "g4", "h5", "h6", "h8", "hint"};
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps are cumulative and their order counts: color's own source becomes "colour" before it
  // is freed, and a4 becomes b4 before that node goes. A designer list is not told of such changes
  // by its caller, so its lookup has to follow the names of the sources.
  const Step steps[] = {
      {"an inherited source renamed", [&] { baseProperty("a1")->SetName("b1"); }},
      {"a property turned to the source of one before it",
       [&] { designer->Prop("a3")->SetSource(baseProperty("a2")); }},
      {"an attribute's source renamed", [&] { designerAttribute("h4")->GetSource()->SetName("g4"); }},
      {"an attribute turned to the source of one before it",
       [&] { designerAttribute("h6")->SetSource(modelProperty("color")->Attributes().Find("h5")); }},
      {"an own source renamed", [&] { modelProperty("color")->SetName("colour"); }},
      {"an own source freed: the inherited one of the old name takes over",
       [&] { TOMNode::Free(modelProperty("colour")); }},
      {"an inherited source renamed once more", [&] { baseProperty("a4")->SetName("b4"); }},
      {"that source freed with nothing inherited: the name linked under is back",
       [&] { TOMNode::Free(baseProperty("b4")); }},
  };
  // Old and new names are probed after each step, so a stale entry under a former name fails just
  // as a new name not found does.
  for (const Step& step : steps) {
    step.change();
    for (const std::string& name : probes)
      EXPECT_EQ(properties.FindByName(name), ScanByName(properties, name)) << step.what << ": " << name;
    for (const std::string& name : attributeProbes)
      EXPECT_EQ(attributes.FindByName(name), ScanByName(attributes, name)) << step.what << ": " << name;
  }
  // Agreement with the scan alone would not show that the names are right, so the end state is
  // checked outright: a1 now answers as b1, color is back on the library's node, and a4 has its
  // name again although its source was freed as b4.
  EXPECT_NE(properties.FindByName("b1"), nullptr);
  EXPECT_EQ(properties.FindByName("a1"), nullptr);
  EXPECT_EQ(properties.FindByName("color"), color);
  EXPECT_NE(properties.FindByName("a4"), nullptr);
}

}  // namespace
}  // namespace qx
