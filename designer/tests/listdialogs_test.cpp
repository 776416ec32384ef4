// The list dialogs: the rules between their pages and listers, what they
// answer, and OK on a double click on a picture only.
#include "designer/dialogs/listdialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "uikit/imagebox.h"
#include "uikit/mac/imagelist.h"

namespace qx {
namespace {

// Drives the two list dialogs through setters and simulated input, then reads back the page, the
// kinds, the start value and the dialog result. In TRV_NewListItemForm a kind is the lister's cell
// index plus one, so 0 stands for no choice and 1 for the none cell, and a choice in one lister
// clears or resets the other. TRV_ListItemForm takes its kind, count and start value from the page
// that is both visible and active. The forms live on the stack, apart from the shared ones that
// RV_NewListItemForm and RV_ListItemForm hand out.
TEST(NewListItemForm, ActivatingAHiddenPageActivatesTheOther) {
  TRV_NewListItemForm form;
  const struct {
    bool bullets, numbers;
    // Page 0 is the bullets and page 1 the numbers; -1 means that no page is left. In the first
    // row only the bullets are visible, so asking for page 1 gives page 0.
    int asked, active;
  } cases[] = {{true, false, 1, 0}, {false, true, 0, 1}, {true, true, 1, 1}, {true, true, 0, 0}, {false, false, 1, -1}};
  for (const auto& c : cases) {
    form.SetBulletPageVisible(c.bullets);
    form.SetNumberPageVisible(c.numbers);
    // One form serves all the rows, so the kinds are set afresh on each pass, and after the
    // visibility, because a hidden page takes no kind.
    form.SetBulletKind(3);
    form.SetNumberKind(4);
    form.SetActivePage(c.asked);
    EXPECT_EQ(form.ActivePage(), c.active) << c.bullets << c.numbers << c.asked;
    EXPECT_EQ(form.IsNumbersPage(), c.active == 1);
    if (c.active >= 0) {
      EXPECT_EQ(form.Pages()->currentIndex(), c.active);
    } else {
      // No page: neither lister keeps a choice.
      EXPECT_EQ(form.BulletLister()->ImageIndex(), -1);
      EXPECT_EQ(form.NumberLister()->ImageIndex(), -1);
    }
  }
}

TEST(NewListItemForm, NoneOnOnePageShowsNoneOnBoth) {
  TRV_NewListItemForm form;
  form.SetBulletPageVisible(true);
  form.SetNumberPageVisible(true);
  form.SetBulletKind(1);
  EXPECT_EQ(form.BulletLister()->ImageIndex(), 0);
  EXPECT_EQ(form.NumberLister()->ImageIndex(), 0);
  EXPECT_EQ(form.GetBulletKind(), 1);
  EXPECT_EQ(form.GetNumberKind(), 1);
  // A bullet clears the number lister, and the other way round.
  form.SetBulletKind(3);
  // Bullet kind 3 is a real picture, so the number kind drops from 1 to 0: no cell at all, which
  // differs from the none cell.
  EXPECT_EQ(form.GetNumberKind(), 0);
  form.SetNumberKind(5);
  EXPECT_EQ(form.GetBulletKind(), 0);
  EXPECT_EQ(form.GetNumberKind(), 5);
  form.SetNumberKind(1);
  EXPECT_EQ(form.GetBulletKind(), 1);
  // Kinds out of range choose no cell; a hidden page has no kind.
  form.SetNumberKind(7);
  // The kind before this was 1, so 0 shows that a kind out of range drops the old choice instead
  // of leaving it.
  EXPECT_EQ(form.GetNumberKind(), 0);
  form.SetBulletKind(2);
  form.SetBulletPageVisible(false);
  EXPECT_EQ(form.GetBulletKind(), 0);
  form.SetBulletKind(2);
  EXPECT_EQ(form.BulletLister()->ImageIndex(), -1);
}

TEST(NewListItemForm, StartFromOnlyWhileTheNumbersPageIsVisibleAndActive) {
  TRV_NewListItemForm form;
  form.SetBulletPageVisible(true);
  form.SetNumberPageVisible(true);
  // The value is stored whichever page is active: 12 is set here, reads as 0 on the bullets page
  // and comes back once page 1 is active.
  form.SetStartFrom(12);
  form.SetActivePage(0);
  EXPECT_EQ(form.GetStartFrom(), 0);
  form.SetActivePage(1);
  EXPECT_EQ(form.GetStartFrom(), 12);
  form.SetNumberPageVisible(false);
  EXPECT_EQ(form.GetStartFrom(), 0);
  // The spin holds 1 to 1000000.
  form.SetNumberPageVisible(true);
  form.SetActivePage(1);
  form.SetStartFrom(0);
  EXPECT_EQ(form.GetStartFrom(), 1);
  form.SetStartFrom(2000000);
  EXPECT_EQ(form.GetStartFrom(), 1000000);
}

TEST(NewListItemForm, ADoubleClickClosesWithOkOnAPictureOnly) {
  TRV_NewListItemForm form;
  form.SetBulletPageVisible(true);
  form.SetNumberPageVisible(true);
  form.SetActivePage(0);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  TEImageLister* lister = form.BulletLister();
  // CellRect and CellAtPos count from the contents area, while mouse events count from the
  // widget's corner. The origin is therefore added for a click and taken off again for CellAtPos.
  const QPoint origin = lister->contentsRect().topLeft();
  // Between the first two cells of the row.
  const QRect a = lister->CellRect(0), b = lister->CellRect(1);
  const QPoint between = origin + QPoint((a.right() + b.left()) / 2, a.center().y());
  // Makes sure that the point really lies in the gap; on a cell the double click below would close
  // the form.
  ASSERT_EQ(lister->CellAtPos(between.x() - origin.x(), between.y() - origin.y()), -1);
  // A real double click begins with a click.
  QTest::mouseClick(lister, Qt::LeftButton, Qt::NoModifier, between);
  QTest::mouseDClick(lister, Qt::LeftButton, Qt::NoModifier, between);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
  QTest::mouseClick(lister, Qt::LeftButton, Qt::NoModifier, origin + b.center());
  QTest::mouseDClick(lister, Qt::LeftButton, Qt::NoModifier, origin + b.center());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.GetBulletKind(), 2);
}

TEST(NewListItemForm, ClickingABulletClearsTheNumbers) {
  TRV_NewListItemForm form;
  form.SetBulletPageVisible(true);
  form.SetNumberPageVisible(true);
  // A number is chosen first, so that the click on a bullet has something to clear.
  form.SetNumberKind(3);
  form.SetActivePage(0);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  TEImageLister* lister = form.BulletLister();
  QTest::mouseClick(lister, Qt::LeftButton, Qt::NoModifier,
                    lister->contentsRect().topLeft() + lister->CellRect(3).center());
  EXPECT_EQ(form.GetBulletKind(), 4);
  EXPECT_EQ(form.GetNumberKind(), 0);
  // Choosing none shows none on the numbers too.
  QTest::mouseClick(lister, Qt::LeftButton, Qt::NoModifier,
                    lister->contentsRect().topLeft() + lister->CellRect(0).center());
  EXPECT_EQ(form.GetNumberKind(), 1);
}

TEST(ListItemForm, AnswersForTheActiveVisiblePage) {
  TRV_ListItemForm form;
  EXPECT_GE(form.width(), 446);
  EXPECT_GE(form.height(), 350);
  EXPECT_EQ(form.GetListKind(), 1);  // the bullets come first
  EXPECT_EQ(form.GetItemCount(), 3);
  EXPECT_EQ(form.GetStartFrom(), 0);
  EXPECT_EQ(form.GetBulletStyle(), 1);
  form.BulletLister()->SetImageIndex(2);
  EXPECT_EQ(form.GetBulletStyle(), 3);
  form.BulletLister()->SetImageIndex(-1);
  // With no cell chosen, index plus one would give 0; the style falls back to 1 instead.
  EXPECT_EQ(form.GetBulletStyle(), 1);

  form.SetActivePage(1);
  form.NumberCount()->setValue(7);
  form.StartFrom()->setValue(4);
  form.NumberLister()->SetImageIndex(4);
  EXPECT_EQ(form.GetListKind(), 2);
  EXPECT_EQ(form.GetItemCount(), 7);
  EXPECT_EQ(form.GetStartFrom(), 4);
  EXPECT_EQ(form.GetNumberStyle(), 5);
  // A count has no limits of its own.
  form.NumberCount()->setValue(-2);
  EXPECT_EQ(form.GetItemCount(), -2);

  // A hidden page answers nothing.
  form.SetNumberPageVisible(false);
  // The number count still holds -2, so 3 can only be the bullet page's own count.
  EXPECT_EQ(form.GetItemCount(), 3);  // the bullets took over
  form.SetBulletPageVisible(false);
  EXPECT_EQ(form.GetListKind(), 0);
  EXPECT_EQ(form.GetItemCount(), 0);
  EXPECT_EQ(form.GetStartFrom(), 0);
  // The number lister was last set to cell 4, style 5. With its page hidden the style is the
  // default 1, not 0 as for the kind and the counts.
  EXPECT_EQ(form.GetNumberStyle(), 1);
  EXPECT_EQ(form.GetBulletStyle(), 1);
}

TEST(ListDialogs, OneOfEachForTheProgramAndEscapeCancels) {
  TRV_NewListItemForm* a = RV_NewListItemForm();
  // A second call returns the same object. The caller may delete it: the next call then gives a
  // usable form again, so the accessor must not keep the old pointer.
  EXPECT_EQ(RV_NewListItemForm(), a);
  delete a;
  EXPECT_NE(RV_NewListItemForm(), nullptr);
  TRV_ListItemForm* b = RV_ListItemForm();
  b->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
  QTest::keyClick(b, Qt::Key_Escape);
  EXPECT_FALSE(b->isVisible());
  EXPECT_EQ(b->result(), QDialog::Rejected);
  EXPECT_EQ(b->windowTitle(), "Insert List Item");
  EXPECT_EQ(RV_NewListItemForm()->windowTitle(), "Bullets and Numbering");
  EXPECT_EQ(b->Pages()->tabText(0), "   Bullet   ");
  EXPECT_EQ(RV_NewListItemForm()->Pages()->tabText(1), "   Numbers   ");
  delete b;
  // This call returns the form made above and deletes it, so no shared dialog outlives the test.
  delete RV_NewListItemForm();
}

// Pictures for people to look at, when asked for.
TEST(ListDialogs, Pictures) {
  const QByteArray folder = qgetenv("QX_RICH_SHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "QX_RICH_SHOTS names no folder";
  TRV_NewListItemForm numbers;
  numbers.SetActivePage(1);
  numbers.SetNumberKind(3);
  numbers.SetStartFrom(3);
  numbers.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&numbers));
  numbers.grab().save(QString::fromUtf8(folder) + "/bullets-and-numbering-numbers.png");
  numbers.SetActivePage(0);
  numbers.SetBulletKind(3);
  // Lets the queued events of the page change run before the window is grabbed.
  QApplication::processEvents();
  numbers.grab().save(QString::fromUtf8(folder) + "/bullets-and-numbering-bullets.png");
  TRV_ListItemForm items;
  items.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&items));
  items.grab().save(QString::fromUtf8(folder) + "/insert-list-item-bullet.png");
  items.SetActivePage(1);
  QApplication::processEvents();
  items.grab().save(QString::fromUtf8(folder) + "/insert-list-item-number.png");
}

}  // namespace
}  // namespace qx
