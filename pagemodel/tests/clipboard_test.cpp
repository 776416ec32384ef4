/*
 * Exercises the element clipboard against a small page: what it holds, what a copy, cut or paste
 * does to names, ids and owners, and which containers accept its contents. The clipboard is one
 * object for the whole program, so the fixture empties it before and after each test. Every test
 * starts from the same tree, with a button inside Panel1 and an empty Panel2 as the usual paste
 * target.
 */
#include "pagemodel/clipboard.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/testing/testutil.h"
#include "model/notify.h"
#include "pagemodel/tests/pagefixture.h"

namespace qx {
namespace {

using test::kButton;
using test::kCondition;
using test::kCondPanel;
using test::kPanel;

// An element whose state reset fails on demand: the clipboard resets the state
// of every element it takes.
class TFailingElement : public TBaseElement {
  QX_OM_NODE_CLASS(TFailingElement)
  explicit TFailingElement(TOMNode* owner = nullptr) : TBaseElement(owner) {}
  void ResetState() override {
    // Raised as an internal error on purpose; the test of the failed cut expects the caller to see
    // a user error instead.
    if (fail) RaiseOMError<EOMInternalError>("reset refused");
    TBaseElement::ResetState();
  }
  bool fail = false;
};

class ClipboardTest : public test::PageModelTest {
protected:
  void SetUp() override {
    PageModelTest::SetUp();
    InstallElementClipboard();
    OMClipboard().Clear();
    SetPasteConflict(false);
    page = NewPage("home", ":\\Site1\\home.qxpa");
    panel = Add(page.get(), "Panel1", kPanel);
    button = Add(panel, "Button1", kButton);
    AddProp(button, "caption", 1, "OK");
    // A known id other than zero lets the tests tell a kept id from a newly given one.
    button->SetIdNumber(0x00ABCDEF);
    target = Add(page.get(), "Panel2", kPanel);
  }
  void TearDown() override {
    // Emptied while the fixture's base is still set up, so that held elements do not outlive the
    // test.
    OMClipboard().Clear();
    SetElementServices({});
    PageModelTest::TearDown();
  }

  static std::vector<std::string> Names(const TBaseElement* e) {
    std::vector<std::string> names;
    for (int i = 0; i < e->Children().Count(); ++i) names.push_back(e->Children().GetElement(i)->GetName());
    return names;
  }

  NodePtr<TEPage> page;
  // Plain pointers into the tree that page owns. Resetting page ends the elements still in it, so
  // a test that does so must fetch its target again.
  TBaseElement *panel = nullptr, *button = nullptr, *target = nullptr;
};

TEST_F(ClipboardTest, EntriesHoldEachElementOnce) {
  TOMClipboard& clipboard = OMClipboard();
  TElementRect bounds;
  clipboard.GetBounds(bounds);
  EXPECT_EQ(bounds, TElementRect());  // all -1
  EXPECT_FALSE(OMClipboardHasData());

  NodePtr<TBaseElement> loose = MakeNode<TBaseElement>();
  loose->SetElementType(kButton);
  // Kept from before the element is handed over, because the later checks need its address.
  TBaseElement* raw = loose.get();
  EXPECT_EQ(clipboard.AddElement(loose), 0);
  EXPECT_EQ(clipboard.AddElement(raw), -1);
  EXPECT_EQ(clipboard.AddElement(button), -1);  // still in its list
  EXPECT_EQ(clipboard.AddElement(static_cast<TBaseElement*>(nullptr)), -1);
  EXPECT_EQ(clipboard.GetCount(), 1);
  EXPECT_EQ(clipboard.GetElement(0), raw);
  EXPECT_EQ(clipboard.GetElement(1), nullptr);
  EXPECT_EQ(clipboard.IndexOfElement(raw), 0);
  EXPECT_EQ(clipboard.IndexOfElement(button), -1);

  // Freed by someone else, the element takes its entry with it.
  TOMNode::Free(raw);
  // The caller frees an element the clipboard still holds; the count shows that no dangling entry
  // remains.
  EXPECT_EQ(clipboard.GetCount(), 0);

  clipboard.SetKeepIds(true);
  // Clearing also drops the keep-ids setting, so code that wants it must set it after Clear.
  clipboard.Clear();
  EXPECT_FALSE(clipboard.KeepIds());
}

TEST_F(ClipboardTest, BoundsSpanTheHeldElements) {
  button->SetRect(10, 20, 100, 30);
  TBaseElement* other = Add(panel, "Button2", kButton);
  // The button reaches right to 10 + 100 = 110 and down to 20 + 30 = 50; this one reaches 60 and,
  // with its height taken as 0, 5. Width and Height therefore hold the outer edges 110 and 50, not
  // distances from Left and Top.
  other->SetRect(50, 5, 10, -5);  // a negative height counts as 0
  CopyElementToClipboard(button);
  CopyElementToClipboard(other);
  TElementRect bounds;
  OMClipboard().GetBounds(bounds);
  EXPECT_EQ(bounds.Top, 5);
  EXPECT_EQ(bounds.Left, 10);
  EXPECT_EQ(bounds.Width, 110);  // the largest right
  EXPECT_EQ(bounds.Height, 50);  // the largest bottom
}

TEST_F(ClipboardTest, EveryPasteInsertsFreshCopiesWithNewNamesAndIds) {
  const std::uint32_t id = button->GetIdNumber();
  button->CopyToClipboard();
  ASSERT_EQ(OMClipboard().GetCount(), 1);
  EXPECT_NE(OMClipboard().GetElement(0), button);
  EXPECT_EQ(button->GetOwner(), panel);  // a copy leaves the element in place

  TOMNotifyLink link;
  std::vector<std::string> events;
  link.OnPasteStarted = [&](TOMNode* n) { events.push_back("started " + n->GetName()); };
  link.OnPasteFinished = [&](TOMNode* n) { events.push_back("finished " + n->GetName()); };
  RegisterNotifyLink(&link);
  target->SetBroadcasts(true);
  // Reset here so that the modified flag checked below can only come from the pastes.
  page->SetModified(false);

  EXPECT_TRUE(PasteElementsFromClipboard(target));
  EXPECT_TRUE(PasteElementsFromClipboard(target));
  // The link is a local object and has to be unregistered before the test returns.
  UnregisterNotifyLink(&link);
  EXPECT_EQ(events,
            (std::vector<std::string>{"started Panel2", "finished Panel2", "started Panel2", "finished Panel2"}));
  EXPECT_TRUE(page->GetModified());
  EXPECT_EQ(OMClipboard().GetCount(), 1);  // the entries stay

  ASSERT_EQ(target->Children().Count(), 2);
  std::set<std::string> names;
  // Seeded with the original's id: two copies with distinct new ids bring the set to three, and
  // any clash would leave it smaller.
  std::set<std::uint32_t> ids{id};
  for (int i = 0; i < 2; ++i) {
    TBaseElement* e = target->Children().GetElement(i);
    names.insert(e->GetName());
    ids.insert(e->GetIdNumber());
    EXPECT_EQ(e->GetSubValue("caption"), "OK");
    EXPECT_EQ(e->GetPage(), page.get());
    EXPECT_FALSE(e->HasState(nsPasting | nsRemoved));
  }
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(ids.size(), 3u);              // neither copy took the original's id, nor each other's
  EXPECT_EQ(names.count("Button1"), 1u);  // the first keeps its free name
  EXPECT_FALSE(target->HasState(nsPasted));
  EXPECT_EQ(CurrentElement(), nullptr);
}

TEST_F(ClipboardTest, APastedNameTakenInTheContainerIsNumberedAgain) {
  Add(target, "edit1", kButton);
  TBaseElement* edit = Add(panel, "edit1", kButton);
  edit->CopyToClipboard();
  ASSERT_TRUE(PasteElementsFromClipboard(target));
  // The digits go, the list's level tag and a free number come instead.
  EXPECT_EQ(Names(target), (std::vector<std::string>{"edit11", "edit1"}));
}

TEST_F(ClipboardTest, ACutByTheControllerKeepsIdsThatAreFree) {
  const std::uint32_t id = button->GetIdNumber();
  ASSERT_NE(id, 0u);
  OMClipboard().Clear();
  // Must follow Clear, which would switch the setting off again.
  OMClipboard().SetKeepIds(true);
  button->CutToClipboard();
  EXPECT_EQ(panel->Children().Count(), 0);
  // The same pointer as before: a cut moves the element, while a copy puts another object on the
  // clipboard.
  ASSERT_EQ(OMClipboard().GetElement(0), button);  // the element itself
  EXPECT_FALSE(button->HasState(nsRemoved));

  // Freeing the page the element came from leaves the clipboard's element alone.
  page.reset();
  page = NewPage("other", ":\\Site1\\other.qxpa");
  target = Add(page.get(), "Panel2", kPanel);
  EXPECT_EQ(OMClipboard().GetElement(0)->GetSubValue("caption"), "OK");

  ASSERT_TRUE(PasteElementsFromClipboard(target));
  ASSERT_TRUE(PasteElementsFromClipboard(target));
  TBaseElement* first = target->Children().FindLive("Button1");
  ASSERT_NE(first, nullptr);
  // The original has left its page, so its id is free for the first paste. The second paste finds
  // it in use and gets another.
  EXPECT_EQ(first->GetIdNumber(), id);
  ASSERT_EQ(target->Children().Count(), 2);
  // Index 0 is the later paste, since pasted elements go in at the front.
  TBaseElement* second = target->Children().GetElement(0);
  EXPECT_NE(second, first);
  EXPECT_NE(second->GetIdNumber(), id);  // taken by then
}

TEST_F(ClipboardTest, WhatAContainerAccepts) {
  EXPECT_FALSE(CanPasteIntoElement(target));  // nothing held
  button->CopyToClipboard();
  TBaseElement* cond = Add(page.get(), "Cond1", kCondPanel);
  struct Case {
    const TBaseElement* container;
    bool accepts;
  };
  // The panel and the page take a button; another button, a conditional panel that has no
  // condition yet, and null do not.
  const Case cases[] = {{target, true}, {page.get(), true}, {button, false}, {cond, false}, {nullptr, false}};
  for (const Case& c : cases)
    EXPECT_EQ(CanPasteIntoElement(c.container), c.accepts) << (c.container ? c.container->GetName() : "nil");
  // A refused paste reports false and leaves the container unchanged.
  EXPECT_FALSE(PasteElementsFromClipboard(cond));
  EXPECT_EQ(cond->Children().Count(), 0);

  Add(cond, "c1", kCondition);
  // One condition inside is enough to make the same panel accept a paste.
  EXPECT_TRUE(cond->CanPaste());

  // A page on the clipboard goes nowhere.
  OMClipboard().Clear();
  NodePtr<TEPage> held = NewPage("held", ":\\Site1\\held.qxpa");
  // Taking a page succeeds; it is the paste check that turns it down.
  ASSERT_EQ(OMClipboard().AddElement(held), 0);
  EXPECT_FALSE(CanPasteIntoElement(target));
}

TEST_F(ClipboardTest, AFailedCutPutsTheElementBack) {
  NodePtr<TFailingElement> made = MakeNode<TFailingElement>();
  made->SetName("Fragile");
  made->SetElementType(kButton);
  TFailingElement* fragile = made.get();
  ASSERT_GE(panel->Children().Add(made), 0);
  // Puts Fragile ahead of Button1, so the check for index 0 below proves that the old position is
  // restored; an element merely appended again would be at 1.
  panel->Children().Move(1, 0);
  fragile->fail = true;
  EXPECT_THROW(fragile->CutToClipboard(), EOMUserError);
  EXPECT_EQ(fragile->GetOwner(), panel);
  EXPECT_EQ(panel->Children().IndexOf(fragile), 0);
  EXPECT_EQ(fragile->GetPage(), page.get());
  EXPECT_FALSE(fragile->HasState(nsRemoved));
  EXPECT_EQ(OMClipboard().GetCount(), 0);

  fragile->fail = false;
  fragile->CutToClipboard();
  // The failure left nothing behind that blocks a later cut of the same element.
  EXPECT_EQ(OMClipboard().GetElement(0), fragile);
  EXPECT_EQ(Names(panel), (std::vector<std::string>{"Button1"}));
}

TEST_F(ClipboardTest, ACutInheritedElementKeepsItsOwnValuesOverWhatItInherited) {
  // A language alternate's element derives from the main page's.
  TBaseElement* main = Add(panel, "Text1", test::kGrText);
  AddProp(main, "title", 1, "Hello");
  AddProp(main, "width", 1, "80");
  NodePtr<TEPage> alternate = NewPage("en", ":\\Site1\\home\\_.en.qxpa");
  TBaseElement* text = Add(alternate.get(), "Text1", test::kGrText);
  text->SetBase(main);
  // Only the title is set on the alternate's element. The "80" found after the cut therefore comes
  // from the main element, while "Hallo" must win over the inherited "Hello".
  AddProp(text, "title", 1, "Hallo");

  text->CutToClipboard();
  TBaseElement* held = OMClipboard().GetElement(0);
  ASSERT_EQ(held, text);
  // The link to the main element survives the cut, even though the element has left its page.
  EXPECT_EQ(held->GetBase(), main);
  EXPECT_EQ(held->SubProperties().GetValue("title"), "Hallo");
  EXPECT_EQ(held->SubProperties().GetValue("width"), "80");
  EXPECT_EQ(held->GetName(), "Text1");
}

}  // namespace
}  // namespace qx
