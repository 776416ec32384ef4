// The controller's observer of the model: pastes, cleared lists, renames,
// condition values and the checking pass.
#include <QDir>
#include <set>

#include "controller/tests/bindingfixture.h"
#include "elements/elementcontrols.h"
#include "foundation/strutils.h"
#include "pagemodel/clipboard.h"

namespace qx::test {
namespace {

// Opens the bind project and shows its "fixture" page in a loaded form. Tests then change the
// model, or call the handler's observer methods directly, and compare explorer rows, inspector
// calls and control bounds.
class ObserverTest : public BindingTest {
protected:
  void SetUp() override {
    BindingTest::SetUp();
    OpenProject(Work("bind/bind.qxpr"));
    page = Page("Site1", "fixture");
    ASSERT_NE(page, nullptr);
    window = Show(page);
    ASSERT_TRUE(window->IsPageLoaded());
  }

  TVPage* page = nullptr;
  TPageForm* window = nullptr;
};

TEST_F(ObserverTest, PastingThreeElementsSelectsExactlyTheirControls) {
  InstallElementClipboard();
  TBaseElement* box = Find(page, "Box");
  std::vector<TBaseElement*> sources = {Find(page, "Name"), Find(page, "Send"), Find(page, "Loose")};
  OMClipboard().Clear();
  for (TBaseElement* e : sources) CopyElementToClipboard(e);
  ASSERT_EQ(OMClipboard().GetCount(), 3);
  // The children present before the paste are remembered by pointer, so the pasted elements can be
  // told apart afterwards whatever names they were given.
  std::set<TBaseElement*> old;
  for (int i = 0; i < box->Children().Count(); ++i) old.insert(box->Children().GetElement(i));
  ASSERT_TRUE(PasteElementsFromClipboard(box));
  ASSERT_EQ(box->Children().Count(), static_cast<int>(old.size()) + 3);
  QList<QWidget*> selected = window->GetSelectedControls();
  ASSERT_EQ(selected.size(), 3);
  for (int i = 0; i < box->Children().Count(); ++i) {
    TBaseElement* e = box->Children().GetElement(i);
    if (old.count(e)) continue;
    QWidget* control = ElementControlWidget(e);
    ASSERT_NE(control, nullptr) << e->GetName();
    EXPECT_TRUE(selected.contains(control)) << e->GetName();
  }
  // The bulk state has to be back at rest when the paste returns, with the flag down and the list
  // of pasted controls empty.
  EXPECT_FALSE(handler->BulkUpdate);
  EXPECT_TRUE(handler->PastedControls.empty());
}

TEST_F(ObserverTest, ClearingAPagesElementListKeepsItsSubPageAndFileRows) {
  TEPage* sub = page->SubPages().Find("sub");
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(explorerTree->HasNode(sub));
  ASSERT_GT(page->FileItems().Count(), 0);
  TOMNode* file = page->FileItems().GetItem(0);
  // The file row is added by hand, so the page has a row that belongs neither to an element nor to
  // a sub page.
  explorerTree->AddRow(page, file, "notes.txt");
  ASSERT_TRUE(explorerTree->HasNode(Find(page, "Box")));
  // Only the notification is sent and the list itself is not cleared, so Find still returns the
  // elements and their missing rows can be checked.
  handler->ObserverListCleared(page, &page->Children());
  for (const char* name : {"Box", "Name", "Switch", "Plan", "Notes"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(explorerTree->HasNode(Find(page, name)));
  }
  EXPECT_TRUE(explorerTree->HasNode(sub));
  EXPECT_TRUE(explorerTree->HasNode(file));
  EXPECT_TRUE(explorerTree->HasNode(page));
}

TEST_F(ObserverTest, ConditionValuesAndNamesReachTheConditionEditorOfTheirPanel) {
  TBaseElement* first = Find(page, "First");
  inspector.conditionPanel = Find(page, "Switch");
  first->SetSubValueByPath("test", "a = 2");
  first->SetName("Primary");
  // The recorded text is the path, an equals sign and the value. The second equals sign is part of
  // the value "a = 2".
  EXPECT_NE(std::find(inspector.calls.begin(), inspector.calls.end(), "condition test=a = 2"), inspector.calls.end());
  EXPECT_NE(std::find(inspector.calls.begin(), inspector.calls.end(), "renamed Primary"), inspector.calls.end());
  EXPECT_EQ(explorerTree->rows[first].Caption, "Primary");
}

TEST_F(ObserverTest, EventsOfTheCheckingPassChangeNothing) {
  TBaseElement* send = Find(page, "Send");
  const auto rows = explorerTree->rows.size();
  const QRect bounds = ControlBounds(ElementControlWidget(send));
  handler->CheckingPass = true;
  handler->ObserverItemDeleted(Find(page, "Box"), send, &Find(page, "Box")->Children());
  handler->ObserverListCleared(page, &page->Children());
  handler->ObserverRenamed(send, "Other");
  // The messenger is paused while the value changes, then the observer is called by hand with
  // CheckingPass still set, so the flag alone has to keep the control in place.
  PauseMessenger();
  send->SetSubValueByPath("rect.left", "300");
  ResumeMessenger();
  handler->ObserverValueChanged(send->FindByPath("rect.left"), "170");
  handler->CheckingPass = false;
  EXPECT_EQ(explorerTree->rows.size(), rows);
  EXPECT_EQ(explorerTree->rows[send].Caption, "Send");
  EXPECT_EQ(ControlBounds(ElementControlWidget(send)), bounds);
}

TEST_F(ObserverTest, AModelValueReachesTheControl) {
  TBaseElement* send = Find(page, "Send");
  send->SetSubValueByPath("rect.left", "222");
  EXPECT_EQ(ControlBounds(ElementControlWidget(send)).x(), 222);
}

// Runs on the base fixture because it opens a project of its own. With the file named "@.qxpr" in
// folder Garden, the tree shows "Garden" and the host caption is "Garden.qxpr".
TEST_F(BindingTest, AProjectFileNamedAtShowsItsFoldersName) {
  ASSERT_TRUE(CopyFolderTree(Work("bind"), Work("Garden")));
  ASSERT_TRUE(QFile::rename(ToQString(Native("Garden/bind.qxpr")), ToQString(Native("Garden/@.qxpr"))));
  OpenProject(Work("Garden/@.qxpr"));
  TProject* project = handler->Project();
  handler->ObserverRenamed(project, "@");
  EXPECT_EQ(explorerTree->projectCaption, "Garden");
  ASSERT_FALSE(host.captions.empty());
  EXPECT_EQ(host.captions.back(), "Garden.qxpr");
}

}  // namespace
}  // namespace qx::test
