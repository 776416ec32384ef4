// The Conditions window over the sample shop's catalog page: the list in
// "seq" order, the commands, cell edits and the inspector, and the controller
// keeping the window in step.
#include "inspector/conditioneditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controller/inspectorservices.h"
#include "controller/membership.h"
#include "controller/pagebinding.h"
#include "controller/tests/controllerfixture.h"
#include "designer/pageform.h"
#include "elements/condpanel.h"
#include "foundation/qtstring.h"
#include "inspector/peditform.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "pagemodel/project.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"
#include "uikit/mac/macbutton.h"

namespace qx {
namespace {

using test::ControllerTest;

// Opens the sample shop, takes the panel "Stock" from its catalog page and gets the Conditions
// window ready, but does not bind it: each test calls SetElement itself. Names reads the window's
// rows and Condition the panel's model, so a test can check that the two agree.
class ConditionEditorTest : public ControllerTest {
protected:
  void SetUp() override {
    ControllerTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be looked
    // for here before its results are used.
    if (HasFatalFailure()) return;
    // The handler made by the base class goes first, and a new one is built on a tree that this
    // fixture owns.
    handler.reset();
    tree = std::make_unique<QTreeWidget>();
    handler = std::make_unique<TProjectHandler>(tree.get());
    handler->SetHost(host.Make());
    ASSERT_TRUE(OpenTwoPasses(shopFile));
    TProjectSite* site = handler->Project()->Sites().FindByName("Shop");
    ASSERT_NE(site, nullptr);
    catalog = dynamic_cast<TVPage*>(site->SubPages().Find("catalog"));
    ASSERT_NE(catalog, nullptr);
    // The page's elements have to be loaded before the panel can be searched for below.
    catalog->LoadFromFile(catalog->GetFileName(), "");
    panel = Find(catalog, "Stock");
    ASSERT_NE(panel, nullptr);
    // Gives the controller its way to the inspector windows. Without it, changes announced through
    // the handler would not reach the form.
    SetInspectorServices(&PEditInspectorServices());
    form = ConditionEditorForm();
  }
  void TearDown() override {
    // The windows go first, while the project they show still exists. Then the hooks that lead to
    // them are cleared, then the project is released, and the tree goes last because the handler
    // was built on it.
    delete ExistingConditionEditorForm();
    pageWindow.reset();
    pedit.reset();
    SetInspectorServices(nullptr);
    // The registered function holds a plain pointer to the page window deleted above, so it must
    // not stay registered.
    SetPageWindowRegistry({});
    // SetUp may have stopped early and left no handler.
    if (handler) handler->ReleaseProject();
    handler.reset();
    tree.reset();
    ControllerTest::TearDown();
  }

  // The page in a page window, so that the panel has its control and tabs.
  void OpenPageWindow() {
    // Has to run before SetElement: attaching the page replaces its elements, and a form bound
    // earlier would hold the old panel.
    pageWindow = std::make_unique<TPageForm>();
    pageWindow->AttachPage(catalog);
    TPageForm* w = pageWindow.get();
    TVPage* page = catalog;
    SetPageWindowRegistry(
        {nullptr, [w, page](TEPage* p) -> QWidget* { return p == page || p == page->GetModelPage() ? w : nullptr; }});
    // The window shows the page's designer elements anew.
    panel = Find(catalog, "Stock");
    // A failed ASSERT leaves only this helper, which is why callers check HasFatalFailure
    // afterwards.
    ASSERT_NE(panel, nullptr);
  }
  // Meant to be called once in a test, since it gives the window its layout and a widget can have
  // just one.
  void OpenPropertyEditor() {
    window.resize(400, 700);
    new QVBoxLayout(&window);
    pedit = std::make_unique<TPEditForm>(&window);
    window.layout()->addWidget(pedit.get());
    window.show();
    pedit->show();
    QApplication::processEvents();
  }

  // Searches depth first and returns the first element of that name, or null. The root itself is
  // not compared, and empty places in a child list are skipped.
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
  // Looks among the panel's direct children, in the model and not in the rows.
  TBaseElement* Condition(const std::string& name) const { return panel->Children().FindLive(name); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    QTreeWidget* list = form->ConditionTreeList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(FromQString(list->topLevelItem(i)->text(0)));
    return out;
  }
  // Takes the seq from the element behind each row, in row order, so a wrong link between row and
  // element shows up as well as a wrong number.
  std::vector<std::string> Seqs() const {
    std::vector<std::string> out;
    for (int i = 0; i < form->ConditionTreeList()->topLevelItemCount(); ++i)
      out.push_back(form->ConditionOfRow(i)->GetAttr("seq"));
    return out;
  }
  // A row past the end gives a null item, which clears the current row.
  void Focus(int row) { form->ConditionTreeList()->setCurrentItem(form->ConditionTreeList()->topLevelItem(row)); }
  // Adds a condition of that name with that seq to the panel's model.
  void AddConditionElement(const std::string& name, const std::string& seq) {
    TBaseElement* c = panel->Children().AddElement(name, 8);
    ASSERT_NE(c, nullptr);
    c->SetAttr("seq", seq);
  }

  std::unique_ptr<QTreeWidget> tree;
  std::unique_ptr<TPageForm> pageWindow;
  // Declared before pedit, so that pedit, its child, is destroyed first.
  QWidget window;
  std::unique_ptr<TPEditForm> pedit;
  TVPage* catalog = nullptr;
  TBaseElement* panel = nullptr;
  TConditionEditorForm* form = nullptr;
};

// The conditions are added as 5, 2, 9 to show that the order comes from seq and not from
// insertion. Binding an editable panel then writes 0 to 4 into the model, so c5 goes from seq 5 to
// 1.
TEST_F(ConditionEditorTest, ListsBySeqAndRenumbersWhenEditable) {
  AddConditionElement("c5", "5");
  AddConditionElement("c2", "2");
  AddConditionElement("c9", "9");
  // The sample's own two have no seq: they follow, in their order.
  form->SetElement(panel);
  ASSERT_FALSE(form->ReadOnly());
  EXPECT_EQ(Names(), (std::vector<std::string>{"c2", "c5", "c9", "InStock", "SoldOut"}));
  EXPECT_EQ(Seqs(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(ConditionEditorTest, AddTakesTheFirstFreeName) {
  // The first case has a gap, which is filled before a higher number is used; the second has none,
  // so counting goes on.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"condition1", "condition3"}, "condition2"},
      {{"condition1", "condition2"}, "condition3"},
  };
  for (const auto& [names, expected] : cases) {
    while (panel->Children().Count() > 0) panel->Children().Remove(panel->Children().GetElement(0));
    // The two start conditions get seq 0 and 1, so the new one must get 2 and the last row, even
    // when its name fills a gap.
    for (size_t i = 0; i < names.size(); ++i) AddConditionElement(names[i], std::to_string(i));
    form->SetElement(panel);
    // Asking for the name adds nothing: AddCondition has to arrive at the same one afterwards.
    EXPECT_EQ(form->NewConditionName(), expected);
    form->AddCondition();
    ASSERT_NE(Condition(expected), nullptr) << expected;
    EXPECT_EQ(Names().back(), expected);
    EXPECT_EQ(Condition(expected)->GetAttr("seq"), "2");
  }
}

TEST_F(ConditionEditorTest, AnotherElementKeepsTheListReadOnly) {
  form->SetElement(panel);
  EXPECT_FALSE(form->ReadOnly());
  // The page is not a condition panel, so the window keeps the panel it had and turns read-only
  // instead of going empty.
  form->SetElement(catalog);
  EXPECT_TRUE(form->ReadOnly());
  EXPECT_EQ(form->Panel(), panel);
  EXPECT_EQ(Names(), (std::vector<std::string>{"InStock", "SoldOut"}));
  EXPECT_FALSE(form->Button("AddNewButton")->isEnabled());

  // Read-only: the moves look enabled but do nothing.
  Focus(0);
  EXPECT_TRUE(form->Button("MoveSelectionDownButton")->isEnabled());
  form->MoveDown();
  EXPECT_EQ(Names(), (std::vector<std::string>{"InStock", "SoldOut"}));
  // The model is checked besides the rows, as a move could change the order there without showing
  // it.
  EXPECT_EQ(panel->Children().GetElement(0)->GetName(), "InStock");
  Focus(1);
  EXPECT_TRUE(form->Button("MoveSelectionUpButton")->isEnabled());
  form->MoveUp();
  EXPECT_EQ(Names(), (std::vector<std::string>{"InStock", "SoldOut"}));
}

// A move changes three things together: the rows, the order of the panel's children, and the seq
// values, which are given out again by position. InStock therefore ends with seq 1.
TEST_F(ConditionEditorTest, MovesReorderTheModelAndTheSeq) {
  form->SetElement(panel);
  Focus(0);
  form->MoveDown();
  EXPECT_EQ(Names(), (std::vector<std::string>{"SoldOut", "InStock"}));
  EXPECT_EQ(panel->Children().GetElement(0)->GetName(), "SoldOut");
  EXPECT_EQ(Seqs(), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(Condition("InStock")->GetAttr("seq"), "1");
}

TEST_F(ConditionEditorTest, ANameTheModelRefusesIsKept) {
  form->SetElement(panel);
  // Clears earlier messages, so the last one recorded belongs to this rename.
  test::Recorder().Calls.clear();
  // The name is already taken by row 1. The commit returns false, the row keeps its old name, and
  // the user gets a message that names the clash.
  EXPECT_FALSE(form->CommitCell(0, TConditionEditorForm::NameColumn, "SoldOut"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"InStock", "SoldOut"}));
  ASSERT_FALSE(test::Recorder().Calls.empty());
  EXPECT_NE(test::Recorder().Calls.back().message.find("SoldOut"), std::string::npos);
}

TEST_F(ConditionEditorTest, ADroppedRowGoesBeforeItsTarget) {
  form->SetElement(panel);
  form->show();
  QTreeWidget* list = form->ConditionTreeList();
  Focus(1);
  QMimeData data;  // what a drag of a row carries
  // The data is empty, so it cannot tell which row is dragged; the row moved is the one focused
  // above.
  data.setData("application/x-qabstractitemmodeldatalist", QByteArray());
  const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
  QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Item views take drag events on their viewport, and a drag has to enter before it can drop.
  QApplication::sendEvent(list->viewport(), &enter);
  QDropEvent drop(QPointF(list->visualItemRect(list->topLevelItem(0)).center()), Qt::MoveAction, &data, Qt::LeftButton,
                  Qt::NoModifier);
  ASSERT_TRUE(list->viewport()->acceptDrops());
  QApplication::sendEvent(list->viewport(), &drop);
  EXPECT_EQ(Names(), (std::vector<std::string>{"SoldOut", "InStock"}));
  EXPECT_EQ(panel->Children().GetElement(0)->GetName(), "SoldOut");
  EXPECT_EQ(Seqs(), (std::vector<std::string>{"0", "1"}));
}

// Fixing an element locks its name alone: the test of the same condition and the name of the other
// row stay editable.
TEST_F(ConditionEditorTest, AFixedNameIsRefusedBeforeTheCellOpens) {
  form->SetElement(panel);
  Condition("InStock")->SetFixed(true);
  EXPECT_FALSE(form->CanEditCell(0, TConditionEditorForm::NameColumn));
  EXPECT_TRUE(form->CanEditCell(0, TConditionEditorForm::TestColumn));
  EXPECT_TRUE(form->CanEditCell(1, TConditionEditorForm::NameColumn));
  Condition("InStock")->SetFixed(false);
}

TEST_F(ConditionEditorTest, CloneMakesACopyWithANewIdAndTheNextName) {
  form->SetElement(panel);
  Focus(0);
  // Read before cloning, to be compared with the copy's id further down.
  const std::string oldId = Condition("InStock")->GetAttr("id");
  form->CloneCondition();
  TBaseElement* copy = Condition("condition1");
  ASSERT_NE(copy, nullptr);
  // The copy gets an id of eight hex digits of its own, since two elements sharing one could not
  // be told apart by it. The test is copied, and the name comes from the same free numbering that
  // a new condition uses.
  EXPECT_TRUE(QRegularExpression("^[0-9A-Fa-f]{8}$").match(ToQString(copy->GetAttr("id"))).hasMatch())
      << copy->GetAttr("id");
  EXPECT_NE(copy->GetAttr("id"), oldId);
  EXPECT_EQ(copy->FindByPath("test")->GetValue(), Condition("InStock")->FindByPath("test")->GetValue());
  EXPECT_EQ(Names(), (std::vector<std::string>{"InStock", "SoldOut", "condition1"}));
  EXPECT_EQ(copy->GetAttr("seq"), "2");
}

TEST_F(ConditionEditorTest, SelectShowsTheConditionInTheInspectorAndItsTab) {
  OpenPageWindow();
  ASSERT_FALSE(HasFatalFailure());
  OpenPropertyEditor();
  auto* control = qobject_cast<TEConditionPanel*>(ElementControlWidget(panel));
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->Conditions()->Count(), 2);
  form->SetElement(panel);
  form->show();
  Focus(1);
  // Selecting has to reach two places: the inspector binds to the condition, and the panel in the
  // page window brings its tab to the front.
  form->SelectCondition();
  EXPECT_EQ(pedit->Binding()->Node(), Condition("SoldOut"));
  EXPECT_EQ(control->GetActiveTab(), ElementControlWidget(Condition("SoldOut")));

  // Renaming the shown condition renames the inspector's Name row too.
  ASSERT_TRUE(form->CommitCell(1, TConditionEditorForm::NameColumn, "Gone"));
  ASSERT_NE(Condition("Gone"), nullptr);
  ASSERT_NE(pedit->Binding()->NameRow(), nullptr);
  EXPECT_EQ(FromQString(pedit->Binding()->NameRow()->Text()), "Gone");
  EXPECT_EQ(Names(), (std::vector<std::string>{"InStock", "Gone"}));

  // Delete goes through the panel's tabs.
  form->DeleteCondition();
  // The tab, the model element and the row must all be gone, because a delete that missed one
  // would leave them out of step.
  EXPECT_EQ(control->Conditions()->Count(), 1);
  EXPECT_EQ(Condition("Gone"), nullptr);
  EXPECT_EQ(Names(), (std::vector<std::string>{"InStock"}));
}

TEST_F(ConditionEditorTest, ChangesElsewhereReachTheRows) {
  form->SetElement(panel);
  TBaseElement* sold = Condition("SoldOut");
  TProperty* test = sold->FindByPath("test");
  ASSERT_NE(test, nullptr);
  // The old value is saved before the change, as the handler is told of it only afterwards and
  // wants both.
  const std::string old = test->GetValue();
  test->SetValue("stock = 0 and x");
  handler->PropertyValueChanged(sold, test, old);
  EXPECT_EQ(FromQString(form->ConditionTreeList()->topLevelItem(1)->text(TConditionEditorForm::TestColumn)),
            "stock = 0 and x");
  // The element itself is not renamed here, so the new text in the row can come only from this
  // call.
  InspectorServices().ConditionRenamed(sold, "Empty");
  EXPECT_EQ(Names(), (std::vector<std::string>{"InStock", "Empty"}));
  EXPECT_EQ(InspectorServices().ConditionEditorPanel(), panel);
}

TEST_F(ConditionEditorTest, TheWindowUnbindsWhenItsPanelGoes) {
  form->SetElement(panel);
  form->show();
  ASSERT_TRUE(form->isVisible());
  // The list that owns the panel is fetched while the panel is still in it.
  TOMNodeList* owner = panel->GetOwnerList();
  ASSERT_NE(owner, nullptr);
  owner->Remove(panel);
  // The element has left the project, so nothing below may use the old pointer.
  panel = nullptr;
  EXPECT_EQ(form->Panel(), nullptr);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->ConditionTreeList()->topLevelItemCount(), 0);
}

// Closing does more than hide the window: it also lets go of the panel, so a hidden form does not
// keep following the model.
TEST_F(ConditionEditorTest, ClosingUnbinds) {
  form->SetElement(panel);
  form->show();
  form->close();
  EXPECT_EQ(form->Panel(), nullptr);
  EXPECT_FALSE(form->isVisible());
}

// The window beside the panel of a page window, the second condition
// selected and its tab showing; with QX_SHOTS_DIR set the picture is kept.
TEST_F(ConditionEditorTest, PictureBesideThePanel) {
  OpenPageWindow();
  ASSERT_FALSE(HasFatalFailure());
  pageWindow->resize(620, 420);
  pageWindow->show();
  // Bound after the page window is open, so the form gets the renewed panel and selecting a row
  // can switch its tab.
  form->SetElement(panel);
  form->resize(520, 200);
  form->show();
  Focus(1);
  form->SelectCondition();
  // Lets the pending layout and paint work run before the pictures are taken.
  QApplication::processEvents();
  auto* control = qobject_cast<TEConditionPanel*>(ElementControlWidget(panel));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->TabIndex(), 1);
  const QImage page = pageWindow->grab().toImage();
  const QImage conditions = form->grab().toImage();
  // Wide enough for both pictures with a gap of 10 pixels, and as high as the taller one. With the
  // sizes asked for, that is 620 + 520 + 10 = 1150 by 420.
  QImage both(page.width() + conditions.width() + 10, std::max(page.height(), conditions.height()),
              QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the gap and the space under the shorter picture need a
  // colour.
  both.fill(Qt::darkGray);
  QPainter painter(&both);
  painter.drawImage(0, 0, page);
  painter.drawImage(page.width() + 10, 0, conditions);
  // Painting has to be finished before the image is saved.
  painter.end();
  if (qEnvironmentVariableIsSet("QX_SHOTS_DIR")) both.save(qEnvironmentVariable("QX_SHOTS_DIR") + "/conditions.png");
}

}  // namespace
}  // namespace qx
