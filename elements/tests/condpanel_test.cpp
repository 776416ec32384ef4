// The condition panel: the visible condition, adding and removing
// conditions and tabs, loading, roll-up, the Dock words and the alert.
#include "elements/condpanel.h"

#include "elements/tests/formcontrolfixture.h"
#include "foundation/exceptions.h"

namespace qx {
namespace {

using test::SimFixture;

struct CondFixture : SimFixture {
  TEConditionPanel* panel = nullptr;
  void SetUp() override { panel = Create<TEConditionPanel>("TEConditionPanel"); }
  TEConditionTab* Tab(int i) { return panel->Conditions()->GetCondition(i)->Tab(); }
};

TEST_F(CondFixture, NewPanelShowsTheMarkerUntilAConditionIsAdded) {
  EXPECT_EQ(panel->size(), QSize(200, 36));
  EXPECT_EQ(panel->TabIndex(), -1);
  EXPECT_EQ(panel->Conditions()->Count(), 0);
  QImage img = Grab(panel);
  EXPECT_NE(Pixel(img, 5, 5), Pixel(img, 100, 20));  // the marker at (3, 3)
  panel->Conditions()->Add();
  EXPECT_EQ(panel->TabIndex(), 0);
  img = Grab(panel);
  EXPECT_EQ(Pixel(img, 8, 8), Pixel(img, 100, 20));
}

TEST_F(CondFixture, TabIndexSelectsOneVisibleTab) {
  for (int i = 0; i < 3; ++i) panel->Conditions()->Add()->SetTest(QStringLiteral("x = %1").arg(i));
  EXPECT_EQ(panel->TabIndex(), 2);
  panel->SetTabIndex(3);
  EXPECT_EQ(panel->TabIndex(), 2);
  panel->SetTabIndex(-1);
  EXPECT_EQ(panel->TabIndex(), 2);
  panel->SetTabIndex(1);
  EXPECT_EQ(panel->TabIndex(), 1);
  EXPECT_EQ(panel->GetActiveTab(), Tab(1));
  EXPECT_TRUE(Tab(1)->isVisible());
  EXPECT_FALSE(Tab(0)->isVisible());
  EXPECT_FALSE(Tab(2)->isVisible());
  EXPECT_EQ(Tab(1)->geometry(), QRect(QPoint(0, 0), panel->ClientRect().size()));
  EXPECT_EQ(panel->Conditions()->GetCondition(1)->Test(), "x = 1");
  EXPECT_THROW(panel->Conditions()->GetCondition(3), EListError);
}

TEST_F(CondFixture, RemovingConditionsAndTabs) {
  panel->Conditions()->Add();
  panel->Conditions()->Add();
  panel->Conditions()->Delete(1);
  EXPECT_EQ(panel->TabIndex(), 0);
  panel->Conditions()->Add();
  // Deleting a tab directly (the form designer's delete) removes its condition.
  delete Tab(1);
  EXPECT_EQ(panel->Conditions()->Count(), 1);
  EXPECT_EQ(panel->TabIndex(), 0);
  panel->Conditions()->Delete(0);
  EXPECT_EQ(panel->TabIndex(), -1);
  EXPECT_EQ(panel->Conditions()->IndexOfTab(nullptr), -1);
}

TEST_F(CondFixture, LoadingValidatesTheStoredIndex) {
  for (int stored : {5, 1}) {
    SCOPED_TRACE(stored);
    panel->BeginLoading();
    panel->Conditions()->AddTab(new TEConditionTab(panel));
    panel->Conditions()->AddTab(new TEConditionTab(panel));
    panel->SetTabIndex(stored);
    panel->EndLoading();
    EXPECT_EQ(panel->Conditions()->Count(), 2);
    if (stored == 5) {
      EXPECT_EQ(panel->TabIndex(), -1);
      EXPECT_FALSE(Tab(0)->isVisible());
      EXPECT_FALSE(Tab(1)->isVisible());
    } else {
      EXPECT_EQ(panel->TabIndex(), 1);
      EXPECT_TRUE(Tab(1)->isVisible());
    }
  }
}

TEST_F(CondFixture, RollUpKeepsTwoPixels) {
  panel->SetBounds(10, 10, 200, 120);
  Set(panel, "rollup", "true");
  EXPECT_EQ(panel->height(), 2);
  panel->SetBounds(10, 10, 200, 90);
  EXPECT_EQ(panel->height(), 2);
  EXPECT_TRUE(panel->ClientRect().isEmpty());
  panel->HTMLAttributes()->SetRollup(false);
  EXPECT_EQ(panel->height(), 120);
}

TEST_F(CondFixture, DockWords) {
  Set(panel, "dock", "Left");
  EXPECT_EQ(panel->Align(), alLeft);
  Set(panel, "dock", "middle");
  EXPECT_EQ(panel->Align(), alNone);
}

TEST_F(CondFixture, OverflowingChildPutsThePanelInAlert) {
  panel->Conditions()->Add();
  TEConditionTab* tab = Tab(0);
  auto* child = new TECustomControl(tab);
  child->SetBounds(150, 10, 100, 20);  // sticks out of the 200-wide tab
  child->show();
  panel->AlignControls();
  EXPECT_TRUE(panel->GetAlert());
  EXPECT_TRUE(tab->GetAlert());  // the tab shows the panel's state
  tab->SetAlert(true);
  EXPECT_FALSE(tab->GetCanAlert());
  child->SetBounds(10, 10, 50, 20);
  panel->AlignControls();
  EXPECT_FALSE(panel->GetAlert());
}

}  // namespace
}  // namespace qx
