/*
 * Checks the limits, placement and reuse of the tab index dialog, and the function that writes the
 * numbers into the elements. The tests that need a form work within a test::TempUser and read the
 * results through the form's getters. The reachability test is a plain calculation on a position
 * and a screen size. The numbering test does without the dialog and compares the stored properties
 * as well as the returned pairs.
 */
#include "elements/tabindexdialog.h"

#include <gtest/gtest.h>
#include <QSpinBox>

#include "elements/customcontrol.h"
#include "foundation/testing/tempuser.h"
#include "model/element.h"

namespace qx {
namespace {

TEST(TabIndexDialog, StartsWithTenAndTenAndLimitsTheIncrement) {
  test::TempUser user;
  TTabIndexForm form;
  EXPECT_EQ(form.windowTitle(), "Tab Index Auto-Numbering...");
  EXPECT_EQ(form.GetStartIndex(), 10);
  EXPECT_EQ(form.GetIncrement(), 10);
  // Out-of-range values are pulled to the nearest limit: 0 becomes 1 and 20000 becomes 10000.
  form.Increment()->setValue(0);
  EXPECT_EQ(form.GetIncrement(), 1);
  form.Increment()->setValue(20000);
  EXPECT_EQ(form.GetIncrement(), 10000);
}

TEST(TabIndexDialog, KeepsItselfReachable) {
  // At least 100 pixels stay on the screen in each direction: 720 - 100 gives 620 here, and 1024 -
  // 100 gives 924 in the next line.
  EXPECT_EQ(TTabIndexForm::KeepReachable({100, 700}, {1024, 720}), QPoint(100, 620));
  EXPECT_EQ(TTabIndexForm::KeepReachable({1000, 100}, {1024, 768}), QPoint(924, 100));
  EXPECT_EQ(TTabIndexForm::KeepReachable({100, 100}, {1024, 768}), QPoint(100, 100));
}

TEST(TabIndexDialog, CentresWhenNoPositionIsSaved) {
  test::TempUser user;
  TTabIndexForm form;
  // Stands in for the report that no position was stored. FormShow uses up the flag and moves the
  // form away from the corner.
  form.EFormPosSaverSectionNotFound();
  form.move(0, 0);
  form.FormShow();
  EXPECT_FALSE(form.SectionNotFound());
  EXPECT_NE(form.pos(), QPoint(0, 0));
}

TEST(TabIndexDialog, TheProgramWideDialogIsMadeAgainAfterItWasFreed) {
  test::TempUser user;
  TTabIndexForm* a = TabIndexForm();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(TabIndexForm(), a);
  // After this the shared pointer must not be handed out again; the next call has to build a new
  // form.
  delete a;
  TTabIndexForm* b = TabIndexForm();
  ASSERT_NE(b, nullptr);
  delete b;
}

TEST(TabIndexNumbering, NumbersInSelectionOrderSkippingElementsWithoutTheProperty) {
  NodePtr<TBaseElement> e1 = MakeNode<TBaseElement>(), e2 = MakeNode<TBaseElement>(), e3 = MakeNode<TBaseElement>();
  e1->SubProperties().AddProperty("tabindex", 2);
  e3->SubProperties().AddProperty("tabindex", 2);
  TECustomControl c1, c2, c3, loose;
  c1.SetElement(e1.get());
  c2.SetElement(e2.get());
  c3.SetElement(e3.get());
  // Elements that are skipped use up no number. "loose" has no element and c2's element lacks the
  // property, so c3 gets 1 and c1 gets 1 + 10 = 11.
  const auto numbered = NumberTabIndexes({&c3, &loose, &c2, &c1}, 1, 10);
  ASSERT_EQ(numbered.size(), 2u);
  EXPECT_EQ(e3->SubProperties().GetValue("tabindex"), "1");
  EXPECT_EQ(e1->SubProperties().GetValue("tabindex"), "11");
  EXPECT_EQ(numbered[0].first, &c3);
  EXPECT_EQ(numbered[1].second, 11);
}

}  // namespace
}  // namespace qx
