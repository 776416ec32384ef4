// The Property Editor over the sample project: where an element is located
// and where a property is assigned, renaming a page from its Name row, and
// the restrictions page of a page that stands on another page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controller/explorer.h"
#include "controller/membership.h"
#include "controller/tests/controllerfixture.h"
#include "designer/pageform.h"
#include "foundation/qtstring.h"
#include "inspector/peditform.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "pagemodel/multielement.h"
#include "pagemodel/project.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

using test::ControllerTest;
using test::Recorder;

// Runs a TPEditForm over the sample "Shop" project and compares what it shows with what the
// project and its files hold. SetUp loads the home page and puts the form in a shown window; the
// tests hand an element to B()->InspectNode, then focus rows, post an editor or press a button and
// read the result back. Each test ends by inspecting nullptr, so the form lets go of the pages
// before they are reset or the project is released.
class PEditShopTest : public ControllerTest {
protected:
  void SetUp() override {
    ControllerTest::SetUp();
    // An ASSERT that fails in the base SetUp only leaves that function, so this one has to stop by
    // itself.
    if (HasFatalFailure()) return;
    handler.reset();
    tree = std::make_unique<QTreeWidget>();
    // The handler takes the raw tree pointer, so the tree is made before it and destroyed after
    // it.
    handler = std::make_unique<TProjectHandler>(tree.get());
    handler->SetHost(host.Make());
    ASSERT_TRUE(OpenTwoPasses(shopFile));
    home = Page("home");
    ASSERT_NE(home, nullptr);
    // The tests look up elements such as Intro below home, so the page's file is loaded first.
    home->LoadFromFile(home->GetFileName(), "");
    window.resize(400, 700);
    // A layout constructed with a widget installs itself there, which is why window.layout() can
    // be used below.
    new QVBoxLayout(&window);
    form = std::make_unique<TPEditForm>(&window);
    window.layout()->addWidget(form.get());
    window.show();
    form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The form is a child of window but owned by the unique_ptr. Deleting it here takes it out of
    // the window's children, so it is not deleted twice.
    form.reset();
    // A test that stops early can leave its registry callback behind, and that callback refers to
    // locals of the test.
    SetPageWindowRegistry({});
    if (handler) handler->ReleaseProject();
    handler.reset();
    tree.reset();
    ControllerTest::TearDown();
  }

  TVPage* Page(const std::string& name) const {
    TProjectSite* site = handler->Project()->Sites().FindByName("Shop");
    return site ? dynamic_cast<TVPage*>(site->SubPages().Find(name)) : nullptr;
  }
  // Depth first: a child is compared before its own descendants and the first match wins, so the
  // earlier of two equal names is found. The root itself is not compared; no match gives null.
  static TBaseElement* Find(TBaseElement* root, const std::string& name) {
    TElementList& children = root->Children();
    for (int i = 0; i < children.Count(); ++i) {
      TBaseElement* e = children.GetElement(i);
      if (!e) continue;
      if (e->GetName() == name) return e;
      if (TBaseElement* below = Find(e, name)) return below;
    }
    return nullptr;
  }
  TPropEdit* B() const { return form->Binding(); }
  // isVisibleTo(form) ignores whether the form itself is on screen. The marker "<hidden>" keeps a
  // hidden edit apart from a shown but empty one.
  std::string Located() const {
    return form->LocatedInEdit()->isVisibleTo(form.get()) ? FromQString(form->LocatedInEdit()->text()) : "<hidden>";
  }
  std::string Assigned() const {
    return form->AssignedInEdit()->isVisibleTo(form.get()) ? FromQString(form->AssignedInEdit()->text()) : "<hidden>";
  }
  // Focuses the row of a property of the inspected element.
  void Focus(TBaseElement* element, const std::string& path) {
    // Goes from path to property to row. The ASSERT leaves only this helper, so the calling test
    // runs on after a failure.
    TInspectorRow* row = B()->FindPropertyRow(element->FindByPath(path));
    ASSERT_NE(row, nullptr) << path;
    form->Inspector()->SetFocusedNode(row->Node());
  }

  std::unique_ptr<QTreeWidget> tree;
  QWidget window;
  std::unique_ptr<TPEditForm> form;
  TVPage* home = nullptr;
};

TEST_F(PEditShopTest, TheLocationsTellThePageOfTheElementAndOfTheFocusedProperty) {
  TBaseElement* intro = Find(home, "Intro");
  TBaseElement* shopName = Find(home, "ShopName");
  ASSERT_NE(intro, nullptr);
  ASSERT_NE(shopName, nullptr);
  form->LocationButton()->click();
  EXPECT_TRUE(form->LocationsPanel()->isVisible());

  B()->InspectNode(intro);
  EXPECT_EQ(Located(), "This Page");
  EXPECT_EQ(Assigned(), "<hidden>") << "nothing is focused yet";
  Focus(intro, "value");
  EXPECT_EQ(Assigned(), "This Page");
  Focus(intro, "bookmark");
  EXPECT_EQ(Assigned(), "<hidden>") << "the library definition gives it";

  // ShopName is reached through home's children, yet it comes from the site template: the location
  // follows the origin of the element, not the tree it was found in.
  B()->InspectNode(shopName);
  EXPECT_EQ(Located(), "Site Template");
  Focus(shopName, "value");
  EXPECT_EQ(Assigned(), "Site Template");

  // No single element: no location, and the label goes with it.
  B()->InspectNode(home);
  EXPECT_EQ(Located(), "<hidden>");
  EXPECT_FALSE(form->LocatedInLabel()->isVisibleTo(form.get()));
  // The selection object belongs to the page, so it is emptied again at the end.
  TMultiElement* selection = home->Selection();
  selection->AddElement(intro);
  selection->AddElement(Find(home, "Teaser"));
  B()->InspectNode(selection);
  EXPECT_EQ(Located(), "<hidden>");
  selection->Clear();
  B()->InspectNode(nullptr);
}

TEST_F(PEditShopTest, ThePageIsRenamedFromItsNameRow) {
  // The page is open in a page window.
  auto* pageWindow = new TPageForm();
  std::unique_ptr<TPageForm> owned(pageWindow);
  pageWindow->AttachPage(home);
  // The lookup answers for home and for its model page alike. It captures by reference, so the
  // registry must be emptied before the locals go.
  SetPageWindowRegistry({nullptr, [&](TEPage* page) -> QWidget* {
                           return page == home || page == home->GetModelPage() ? pageWindow : nullptr;
                         }});
  const QString folder = user.Native("work/shop/Shop/");
  B()->InspectNode(home);
  TInspectorRow* nameRow = B()->NameRow();
  ASSERT_NE(nameRow, nullptr);
  ASSERT_EQ(FromQString(nameRow->Text()), "home");

  // Its own name changes nothing.
  bool accept = true;
  std::string error;
  form->OnValidatePageName("home", accept, error);
  EXPECT_TRUE(accept);
  EXPECT_TRUE(error.empty());

  // The name of another page of the site is refused, with the message, and the row keeps the old name.
  Recorder().Calls.clear();
  form->Inspector()->SetFocusedNode(nameRow->Node());
  form->Inspector()->ShowEditor();
  form->Inspector()->SetEditorText("contact");
  // Setting the text, marking it modified and posting stand in for a user who types a name and
  // leaves the row.
  form->Inspector()->SetEditorModified(true);
  form->Inspector()->PostEditor();
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].message, "\"contact\" is not a valid page name.");
  EXPECT_EQ(FromQString(B()->NameRow()->Text()), "home");
  EXPECT_TRUE(QFile::exists(folder + "home.qxpa"));

  // A new name renames the file, saves the project and renames the window.
  form->Inspector()->SetFocusedNode(B()->NameRow()->Node());
  form->Inspector()->ShowEditor();
  form->Inspector()->SetEditorText("start");
  form->Inspector()->SetEditorModified(true);
  form->Inspector()->PostEditor();
  EXPECT_EQ(home->GetName(), "start");
  EXPECT_TRUE(QFile::exists(folder + "start.qxpa"));
  EXPECT_FALSE(QFile::exists(folder + "home.qxpa"));
  // Read from disk, because the name in memory would not show that the project was saved.
  QFile site(user.Native("work/shop/Shop.qxsi"));
  ASSERT_TRUE(site.open(QIODevice::ReadOnly));
  EXPECT_TRUE(site.readAll().contains("<page name=\"start\"")) << "the project was saved";
  EXPECT_TRUE(pageWindow->windowTitle().contains("start.qxpa")) << FromQString(pageWindow->windowTitle());
  B()->InspectNode(nullptr);
  // The registry is emptied before the window is deleted; otherwise it could hand out a dangling
  // pointer.
  SetPageWindowRegistry({});
  owned.reset();
}

TEST_F(PEditShopTest, APageStandingOnAnotherPageHasNoRestrictionsToEdit) {
  TVPage* de = home->Alternates().FindPage("de");
  ASSERT_NE(de, nullptr);
  de->LoadFromFile(de->GetFileName(), "");
  // The base link is held by the model pages, not by the TVPage objects, so those are compared.
  ASSERT_EQ(de->GetModelPage()->GetBase(), home->GetModelPage());
  TProjectSite* site = handler->Project()->Sites().FindByName("Shop");
  TVPage* templ = site->GetSiteTemplate();
  templ->LoadFromFile(templ->GetFileName(), "");
  // A variant stands on its main page, a page on its site template; the
  // template stands on the library's page.
  EXPECT_FALSE(TPEditForm::CanEditRules(de));
  EXPECT_FALSE(TPEditForm::CanEditRules(home));
  EXPECT_TRUE(TPEditForm::CanEditRules(templ));
  B()->InspectNode(de);
  form->RulesButton()->setChecked(true);
  // setChecked() does not emit clicked(), so the click handler is called by hand.
  form->RulesButtonClick();
  EXPECT_EQ(form->RulesTarget(), de);
  EXPECT_EQ(form->PropsTreeList()->topLevelItemCount(), 0);
  for (QComboBox* edit :
       {form->NoSelectPickEdit(), form->NoDeletePickEdit(), form->ReadonlyPickEdit(), form->NoAddChildPickEdit()}) {
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(edit->currentText().isEmpty());
  }
  // The restrictions page is still open here, and its target moves to the template with the
  // inspected page, without another click.
  B()->InspectNode(templ);
  EXPECT_EQ(form->RulesTarget(), templ);
  EXPECT_GT(form->PropsTreeList()->topLevelItemCount(), 0);
  EXPECT_TRUE(form->NoSelectPickEdit()->isEnabled());
  form->RulesButton()->setChecked(false);
  form->RulesButtonClick();
  B()->InspectNode(nullptr);
  de->ResetPage();
  templ->ResetPage();
}

}  // namespace
}  // namespace qx
