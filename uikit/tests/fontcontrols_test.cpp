/*
 * Checks a font list, the sample window that pops up beside it and the small icon for a font's
 * kind. The list tests use a scalable family found on the machine and a made-up name, and those
 * that need known rows clear the list and fill it themselves. The hint tests send mouse moves to
 * the list's viewport, because that is where an item view receives them, and then query the hint
 * window.
 */
#include "uikit/fontcontrols.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QTest>

#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::Form;
using test::Pixel;
using test::Rgb;

// An outline font of this machine, and a name that no font has.
QString OutlineFamily() {
  for (const QString& f : QFontDatabase::families())
    if (QFontDatabase::isSmoothlyScalable(f) && !QFontDatabase::isPrivateFamily(f)) return f;
  // An empty result means that the machine has no such font.
  return QString();
}
const QString kUnknown = QStringLiteral("Nonesuch Raster");

QStringList Items(const TAmbrelFontList& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

TEST(AmbrelFontList, ListsTheScreenFontsSortedWithTheirKinds) {
  TAmbrelFontList list;
  const QString outline = OutlineFamily();
  ASSERT_FALSE(outline.isEmpty());
  EXPECT_TRUE(Items(list).contains(outline));
  QStringList sorted = Items(list);
  sorted.sort();
  EXPECT_EQ(Items(list), sorted);
  EXPECT_EQ(TAmbrelFontList::FontKindOf(outline), afkTrueType);
  EXPECT_NE(TAmbrelFontList::FontKindOf(kUnknown), afkTrueType);
}

TEST(AmbrelFontList, TrueTypeOnlyDropsOtherKindsAndDefault) {
  TAmbrelFontList list;
  const QString outline = OutlineFamily();
  list.clear();
  list.addItems({"Default", outline, kUnknown});
  list.SetTTonly(true);
  EXPECT_EQ(Items(list), QStringList{outline});
  EXPECT_EQ(list.currentRow(), 0);
  // Switching the filter off goes through the rows as well: "default" is dropped, in lower case
  // too, while the unknown name may now stay.
  list.addItems({kUnknown, "default"});
  list.SetTTonly(false);
  EXPECT_EQ(Items(list), (QStringList{outline, kUnknown}));
  EXPECT_EQ(list.currentRow(), 0);
}

TEST(AmbrelFontList, RowsAreTwiceThePointSizeHigh) {
  Form f;
  auto* list = f.Add<TAmbrelFontList>();
  // Twice the point size makes 16 for a font of 8 points, and 20 for the 10 points set below.
  EXPECT_EQ(list->ItemHeight(), 16);
  EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 16);
  QFont font = list->font();
  font.setPointSize(10);
  list->setFont(font);
  EXPECT_EQ(list->ItemHeight(), 20);
  EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 20);
}

TEST(AmbrelFontList, HintFollowsTheRowUnderTheMouse) {
  Form f;
  auto* list = f.Add<TAmbrelFontList>();
  list->resize(150, 200);
  const QString outline = OutlineFamily();
  list->clear();
  list->addItems({outline, kUnknown});
  QWidget* vp = list->viewport();
  const QRect row1 = list->visualItemRect(list->item(1));

  QTest::mouseMove(vp, row1.center());
  TAmbrelFontHintWindow* hint = list->HintWindow();
  EXPECT_EQ(list->HintRow(), 1);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->Header(), kUnknown + " :");
  EXPECT_EQ(hint->Text(), "ABCDEabcde ...");
  EXPECT_EQ(hint->font().family(), kUnknown);
  // The hint's corner lies just right of the viewport and 3 pixels above its top, whichever row is
  // under the mouse.
  EXPECT_EQ(hint->pos(), vp->mapToGlobal(QPoint(vp->width(), -3)));

  // Within the same row the hint is not shown again.
  list->HideHint();
  // HideHint keeps the remembered row, so a move inside row 1 is no change of row and brings
  // nothing back.
  QTest::mouseMove(vp, row1.center() + QPoint(10, 1));
  EXPECT_FALSE(hint->isVisible());
  QTest::mouseMove(vp, list->visualItemRect(list->item(0)).center());
  EXPECT_TRUE(hint->isVisible());
  // Two rows of 16 pixels end at y = 32, well above 150.
  QTest::mouseMove(vp, QPoint(10, 150));  // below every row
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(list->HintRow(), -1);

  list->SetItemsHint("<NONE>");
  QTest::mouseMove(vp, row1.center());
  EXPECT_FALSE(hint->isVisible());
}

TEST(AmbrelFontHintWindow, HeaderAddsItsLineToTheRect) {
  TAmbrelFontList list;
  TAmbrelFontHintWindow* hint = list.HintWindow();
  // Blank text and "<None>", in either case of letters, mean no hint and give an empty rectangle.
  EXPECT_TRUE(hint->CalcHintRect(800, "  ").isEmpty());
  EXPECT_TRUE(hint->CalcHintRect(800, "<None>").isEmpty());
  const QRect plain = hint->CalcHintRect(800, "Sample");
  hint->SetHeader("A rather long header line :");
  const QRect withHeader = hint->CalcHintRect(800, "Sample");
  // More than 8 pixels of extra height shows that a line of text was added, not just a margin.
  EXPECT_GT(withHeader.height(), plain.height() + 8);
  EXPECT_GT(withHeader.width(), plain.width());
}

TEST(FontKindIcon, DrawsTheKindLetterTwice) {
  QImage icon = FontKindIcon(afkTrueType, 0x00FFFFFF);
  EXPECT_EQ(icon.size(), QSize(12, 12));
  // The copies are 4 columns apart, so the stem at x = 3 appears again at x = 7.
  EXPECT_EQ(Pixel(icon, 3, 5), Rgb(clBtnShadow));    // the stem of the light copy
  EXPECT_EQ(Pixel(icon, 7, 5), Rgb(clWindowFrame));  // the stem of the copy at (4, 3)
  EXPECT_EQ(Pixel(icon, 11, 0), 0xFFFFFFu);
  icon = FontKindIcon(afkVariableRaster, 0x00FFFFFF);
  EXPECT_EQ(Pixel(icon, 1, 5), 0x808080u);
  EXPECT_EQ(Pixel(icon, 5, 6), 0xFF0000u);
}

}  // namespace
}  // namespace qx
