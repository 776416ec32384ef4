/*
 * Exercises designer elements as a view laid over a page's model, which in turn is based on a
 * template. The tests read and edit through the view, then look at the model page and the template
 * elements directly to see where a change landed: the page's own changes belong in the model, and
 * the template must stay as it was. Adding, deleting, renaming, pasting and cutting are followed
 * on both sides in the same way. The clipboard is shared between tests, so the fixture empties it
 * before and after each one.
 */
#include "pagemodel/velement.h"

#include <gtest/gtest.h>

#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/testing/testutil.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/tests/designerfixture.h"

namespace qx {
namespace {

using test::kButton;
using test::kPanel;

// A template page with a panel Head (title "Hello", a child Logo) and a
// designer page whose model page is based on it.
class VElementTest : public test::PageModelTest {
protected:
  // The template gets its elements before the page opens on it, so a test starts with Head and
  // Logo visible in the view but nothing of its own in the model page.
  void SetUp() override {
    PageModelTest::SetUp();
    InstallElementClipboard();
    OMClipboard().Clear();
    templ = NewPage("Site1", ":\\Site1\\Site1.qxst");
    templ->Pin();
    head = Add(templ.get(), "Head", kPanel);
    head->SetIdNumber(0x10);
    AddProp(head, "title", 1, "Hello");
    logo = Add(head, "Logo", kButton);
    AddProp(logo, "caption", 1, "Shop");

    page = MakeNode<test::TStandInPage>();
    page->Open("home", templ.get());
    model = page->model.get();
  }
  // The page goes before the template because its model page is based on that template.
  void TearDown() override {
    OMClipboard().Clear();
    page.reset();
    templ.reset();
    SetElementServices({});
    PageModelTest::TearDown();
  }

  // Gives the message of the qx exception that fn raises, or "" when it raises none, so a
  // comparison with a message also fails if the call succeeds. Exceptions of other types pass
  // through to the test framework.
  static std::string RaisedBy(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const Exception& e) {
      return e.what();
    }
    return "";
  }

  NodePtr<TEPage> templ;
  // Plain pointers into the tree that templ owns; they are not valid once TearDown has reset it.
  TBaseElement *head = nullptr, *logo = nullptr;
  NodePtr<test::TStandInPage> page;
  // Belongs to page and is valid only as long as page is.
  TEPage* model = nullptr;
};

TEST_F(VElementTest, TheViewShowsTheInheritedElementsThroughTheirSources) {
  TVElement* shown = page->Designer("Head");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetSource(), head);
  EXPECT_EQ(shown->GetSubValue("title"), "Hello");
  EXPECT_EQ(shown->GetIdNumber(), 0x10u);
  auto* child = dynamic_cast<TVElement*>(shown->Children().FindLive("Logo"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetSource(), logo);
  bool own = true;
  EXPECT_FALSE(shown->IsOwnChild(shown, own));
  // Looking at inherited elements must not create copies of them in the model.
  EXPECT_EQ(model->Children().Count(), 0);
}

TEST_F(VElementTest, AnInheritedElementBecomesOwnOnItsFirstChangeAndGoesBackWhenNothingOfItsOwnIsLeft) {
  TVElement* shown = page->Designer("Head");
  auto* title = dynamic_cast<TVProperty*>(shown->SubProperties().Find("title"));
  ASSERT_NE(title, nullptr);
  title->SetValue("Hi");
  TBaseElement* own = model->Children().FindLive("Head");
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->GetUserFlag());
  EXPECT_EQ(own->GetIdNumber(), 0x10u);
  EXPECT_EQ(own->GetBase(), head);
  EXPECT_EQ(own->SubProperties().GetValue("title"), "Hi");
  // The view element stays the same object and only its source moves, from head to the new own
  // element, so shown and title can still be used below.
  EXPECT_EQ(shown->GetSource(), own);
  EXPECT_EQ(shown->GetInherited(), head);
  EXPECT_EQ(head->SubProperties().GetValue("title"), "Hello");  // the template is untouched

  // "Hello" equals the inherited value, so the own element has no difference left to hold and is
  // dropped from the model.
  title->SetValue("Hello");
  EXPECT_EQ(shown->GetSource(), head);
  EXPECT_EQ(model->Children().FindLive("Head"), nullptr);
}

TEST_F(VElementTest, ElementsAddedToTheViewGoToThePagesModel) {
  TBaseElement* added = page->Children().AddElement("Button1", kButton);
  auto* button = dynamic_cast<TVElement*>(added);
  ASSERT_NE(button, nullptr);
  TBaseElement* source = model->Children().FindLive("Button1");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(button->GetSource(), source);
  EXPECT_TRUE(source->IsStandardDefinition() || source->IsBasedOnDefinition());
  bool own = false;
  EXPECT_TRUE(button->IsOwnChild(button, own));

  struct Case {
    const char* name;
    int type;
    const char* message;
  };
  // The second case relies on the Button1 added above still being on the page.
  const Case cases[] = {
      {"", kButton, "Element name is empty."},
      {"Button1", kButton, "Duplicate Name. \"Button1\""},
  };
  for (const Case& c : cases) EXPECT_EQ(RaisedBy([&] { page->Children().AddElement(c.name, c.type); }), c.message);

  // Under a control nothing goes in, in the view or in the model.
  EXPECT_EQ(RaisedBy([&] { button->Children().AddElement("Inner", kButton); }), "Button1 is not a container element.");
  // A refused add must leave neither a view element nor a model element behind.
  EXPECT_EQ(button->Children().Count(), 0);
  EXPECT_EQ(source->Children().Count(), 0);
}

TEST_F(VElementTest, DeletingAnInheritedElementLeavesATombstoneInThePagesModel) {
  TOMNode::Free(page->Designer("Head"));
  EXPECT_EQ(page->Designer("Head"), nullptr);
  // FindByName also returns elements marked as deleted, which is how the tombstone can be seen
  // here.
  TBaseElement* tombstone = model->Children().FindByName("Head");
  ASSERT_NE(tombstone, nullptr);
  EXPECT_TRUE(tombstone->IsDeleted());
  EXPECT_EQ(tombstone->GetBase(), head);
  EXPECT_FALSE(head->IsDeleted());

  // The view built again hides it.
  page->Rebuild(true);
  EXPECT_EQ(page->Designer("Head"), nullptr);
}

TEST_F(VElementTest, DeletingAnOwnLibraryElementRemovesItsModelElement) {
  TVElement* button = dynamic_cast<TVElement*>(page->Children().AddElement("Button1", kButton));
  ASSERT_NE(button, nullptr);
  TOMNode::Free(button);
  // No template element lies beneath Button1, so there is nothing to hide and not even a tombstone
  // may remain.
  EXPECT_EQ(model->Children().FindByName("Button1"), nullptr);
  EXPECT_EQ(page->Children().FindByName("Button1"), nullptr);

  TBaseElement* other = page->Children().AddElement("Button2", kButton);
  // Removal through the child list must reach the model just as freeing the view element does.
  page->Children().Remove(other);
  EXPECT_EQ(model->Children().FindByName("Button2"), nullptr);
}

TEST_F(VElementTest, RenamingChecksTheNamesThatTheTemplateDefines) {
  TVElement* button = dynamic_cast<TVElement*>(page->Children().AddElement("Button1", kButton));
  // Deleting Head first leaves its name unused in the view but still defined by the template,
  // which is the case the rename has to refuse.
  TOMNode::Free(page->Designer("Head"));
  EXPECT_EQ(RaisedBy([&] { button->SetName("Head"); }),
            "Specified name \"Head\" refers to a deleted element defined in template \"" +
                ToDisplayPath(":\\Site1\\Site1.qxst") + "\".");
  EXPECT_EQ(button->GetName(), "Button1");
  EXPECT_EQ(RaisedBy([&] { button->SetName(""); }), "Element name is empty.");

  button->SetName("Submit");
  EXPECT_EQ(button->GetName(), "Submit");
  // The rename reaches the model element itself: the lookup under the new name gives the button's
  // existing source, not a replacement.
  EXPECT_EQ(model->Children().FindLive("Submit"), button->GetSource());
}

TEST_F(VElementTest, CopiesPastedIntoTheViewGetNewNamesAndIds) {
  TVElement* button = dynamic_cast<TVElement*>(page->Children().AddElement("Button1", kButton));
  // A known id on the original: a paste that kept 0x20 would make the set of ids below smaller
  // than the number of buttons.
  button->SetIdNumber(0x20);
  button->CopyToClipboard();
  ASSERT_EQ(OMClipboard().GetCount(), 1);
  ASSERT_TRUE(page->CanPaste() || CanPasteIntoElement(page.get()));
  EXPECT_TRUE(PasteElementsFromClipboard(page.get()));
  // The second paste uses the same clipboard content, so it must also avoid the name and id given
  // to the first copy.
  EXPECT_TRUE(PasteElementsFromClipboard(page.get()));
  int buttons = 0;
  std::set<std::uint32_t> ids;
  for (int i = 0; i < page->Children().Count(); ++i) {
    auto* e = dynamic_cast<TVElement*>(page->Children().GetElement(i));
    // Passes over the inherited panel Head, leaving only buttons in the count.
    if (!e || e->GetElementType() != kButton) continue;
    ++buttons;
    ids.insert(e->GetIdNumber());
    ASSERT_NE(e->GetSource(), nullptr);
    // If two copies shared a name, this lookup could return only one source and would fail for the
    // other copy.
    EXPECT_EQ(model->Children().FindLive(e->GetName()), e->GetSource()) << e->GetName();
  }
  // One original and two pastes make 3 buttons, and 3 different ids show that none was reused.
  EXPECT_EQ(buttons, 3);
  EXPECT_EQ(ids.size(), 3u);
}

TEST_F(VElementTest, ACutElementLeavesThePageOnlyForTheClipboard) {
  TVElement* button = dynamic_cast<TVElement*>(page->Children().AddElement("Button1", kButton));
  // A value of its own shows that the clipboard holds the element's content, still readable after
  // the element has left the page.
  button->SubProperties().AddProperty("caption", 1)->SetValue("OK");
  button->CutToClipboard();
  EXPECT_EQ(page->Designer("Button1"), nullptr);
  EXPECT_EQ(model->Children().FindByName("Button1"), nullptr);
  ASSERT_EQ(OMClipboard().GetCount(), 1);
  EXPECT_EQ(OMClipboard().GetElement(0)->GetSubValue("caption"), "OK");

  // An element whose model is gone has nothing to put on the clipboard: it stays.
  OMClipboard().Clear();
  TVElement* other = dynamic_cast<TVElement*>(page->Children().AddElement("Button2", kButton));
  // Frees only the model element; the view element stays on the page without a source to copy.
  TOMNode::Free(other->GetSource());
  EXPECT_EQ(RaisedBy([&] { other->CutToClipboard(); }), "Element \"Button2\" could not be put on the clipboard.");
  // The cut may remove the element only after the copy has succeeded, otherwise a failed cut would
  // lose it.
  EXPECT_EQ(page->Children().FindByName("Button2"), other);
  EXPECT_EQ(OMClipboard().GetCount(), 0);
}

}  // namespace
}  // namespace qx
