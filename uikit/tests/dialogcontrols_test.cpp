// The control sizer, the filter combo and the window button.
#include <gtest/gtest.h>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <ostream>

#include "foundation/gui/ambrelbutton.h"
#include "uikit/controlsizer.h"
#include "uikit/filtercombo.h"
#include "uikit/tests/widgettest.h"
#include "uikit/winbutton.h"

namespace qx {
namespace {

using test::CountPixels;
using test::Form;
using test::Pixel;
using test::Rgb;

// --- control sizer ------------------------------------------------------------------

TEST(AmbrelControlSizer, StaysInTheCornerOfItsParent) {
  Form f(300, 200);
  // The requested position has no effect: the sizer puts itself at 300 - 19 = 281 and 200 - 19 =
  // 181.
  auto* sizer = f.Add<TAmbrelControlSizer>(10, 10);
  EXPECT_EQ(sizer->geometry(), QRect(281, 181, 19, 19));
  f.w.resize(350, 260);
  EXPECT_EQ(sizer->geometry(), QRect(331, 241, 19, 19));
  // The sizer's own size is fixed as well, so a resize from outside leaves it at 19 x 19 in the
  // corner.
  sizer->resize(40, 40);
  EXPECT_EQ(sizer->geometry(), QRect(331, 241, 19, 19));
}

TEST(AmbrelControlSizer, DraggingResizesTheParent) {
  Form f(300, 200);
  auto* sizer = f.Add<TAmbrelControlSizer>();
  // The events carry global positions because the sizer moves along with the corner while the
  // parent grows, so local positions alone would be a shifting reference.
  const QPoint start = sizer->mapToGlobal(QPoint(9, 9));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(9, 9), QPointF(start), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(sizer, &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(39, 29), QPointF(start + QPoint(30, 20)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(sizer, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(39, 29), QPointF(start + QPoint(30, 20)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(sizer, &release);
  // The drag distance (30, 20) is added to the parent's 300 x 200, and the sizer follows to the
  // new corner.
  EXPECT_EQ(f.w.size(), QSize(330, 220));
  EXPECT_EQ(sizer->geometry(), QRect(311, 201, 19, 19));
}

TEST(AmbrelControlSizer, PaintsTheGripOfItsStyle) {
  QWidget parent;
  parent.resize(100, 100);
  auto* sizer = new TAmbrelControlSizer(&parent);
  sizer->SetColor(0x00FFFFFF);
  QImage img = sizer->grab().toImage();
  // Windows: diagonals ending at the corner, shadow twice, then highlight.
  EXPECT_EQ(Pixel(img, 18, 17), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, 18, 16), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, 18, 15), Rgb(clBtnHighlight));
  // Far from the corner there are no grip lines, so this point shows the plain background.
  EXPECT_EQ(Pixel(img, 1, 1), 0xFFFFFFu);

  sizer->SetStyle(ocsMac);
  img = sizer->grab().toImage();
  // The box (5, 6)-(14, 12) moved by (2, 2): X = 16, Y = 14; the first line runs from (10, 14) up to (16, 8).
  EXPECT_EQ(Pixel(img, 10, 14), Rgb(clBtnShadow));
  // Three steps along the diagonal from (10, 14). The next check uses a point the Windows grip had
  // painted and finds background, so the old grip is gone.
  EXPECT_EQ(Pixel(img, 13, 11), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, 18, 17), 0xFFFFFFu);

  sizer->SetStyle(ocsWindows);
  sizer->SetColor(0x00646464);
  sizer->SetBlendColor(true);
  // Blending lightens each channel from 0x64 to 0x7C; without it the background would be the set
  // colour itself.
  EXPECT_EQ(Pixel(sizer, 1, 1), Rgb(0x007C7C7C));
}

// --- filter combo --------------------------------------------------------------------

struct FilterCase {
  // The filter texts contain characters that test names must not have, so the cases are only
  // numbered and the text appears through PrintTo.
  const char* filter;
  // Parallel lists: the mask at an index belongs to the description at the same index.
  QStringList items, masks;
};

// Test names stay readable in the test list.
void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.filter;
}

class FilterComboTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterComboTest, BuildsDescriptionAndMaskPairs) {
  TAmbrelFilterCombo combo;
  combo.SetFilter(GetParam().filter);
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  EXPECT_EQ(items, GetParam().items);
  EXPECT_EQ(combo.Masks(), GetParam().masks);
  // A filter with entries selects the first one at once; one without entries leaves the combo with
  // no selection.
  EXPECT_EQ(combo.currentIndex(), items.isEmpty() ? -1 : 0);
}

// The text is read as pairs separated by bars. Orphan has no bar after it and is dropped, while
// the bar after Empty mask makes a pair with an empty mask. A list joined by semicolons stays one
// mask.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterComboTest,
    testing::Values(FilterCase{"Text (*.txt)|*.txt|All (*.*)|*.*", {"Text (*.txt)", "All (*.*)"}, {"*.txt", "*.*"}},
                    FilterCase{"Text|*.txt|Orphan", {"Text"}, {"*.txt"}},
                    FilterCase{"Pages|*.qxpa;*.qxpt", {"Pages"}, {"*.qxpa;*.qxpt"}},
                    FilterCase{"Empty mask|", {"Empty mask"}, {""}}, FilterCase{"No bar at all", {}, {}}));

TEST(AmbrelFilterCombo, StartsWithAllFilesAndAnswersMasks) {
  TAmbrelFilterCombo combo;
  EXPECT_EQ(combo.Filter(), "All files (*.*)|*.*");
  EXPECT_EQ(combo.count(), 1);
  combo.SetFilter("A|*.a|B|*.b");
  combo.setCurrentIndex(-1);
  // Asking for the mask with nothing selected also selects the last entry, so the index is checked
  // after this call. With no entries at all the answer is *.*.
  EXPECT_EQ(combo.GetMask(), "*.b");
  EXPECT_EQ(combo.currentIndex(), 1);
  combo.SetFilter("nothing");
  EXPECT_EQ(combo.GetMask(), "*.*");
}

TEST(AmbrelFilterCombo, ChangesOnlyForANewFilterText) {
  TAmbrelFilterCombo combo;
  QSignalSpy changes(&combo, &TAmbrelFilterCombo::OnChange);
  combo.SetFilter("Text|*.txt");
  EXPECT_EQ(changes.count(), 1);
  // Filters are compared without regard to case, so this text counts as the same one: no signal,
  // and the masks keep their first spelling.
  combo.SetFilter("TEXT|*.TXT");
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(combo.Masks(), QStringList{"*.txt"});
  combo.SetFilter("no entries");
  EXPECT_EQ(changes.count(), 1);  // nothing selected
}

// --- window button ------------------------------------------------------------------------

// The caption's pixels: those of the given colour.
QRect InkBox(const QImage& img, QRgb ink) {
  // Starts as a null rectangle, and uniting it with a pixel gives just that pixel. If the colour
  // is not found, the result stays invalid, which callers check with isValid.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (Pixel(img, x, y) == ink) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(AmbrelWinButton, PressedCaptionMovesAndDisabledOneIsEmbossed) {
  TAmbrelWinButton b;
  b.resize(92, 25);
  b.SetCaption("Open");
  b.SetColor(0x00FF0000);
  QFont font = b.font();
  // Smoothed edges would blend into the background and miss the exact colour match in InkBox.
  font.setStyleStrategy(QFont::NoAntialias);  // pure caption pixels
  b.setFont(font);
  const QRgb ink = Rgb(clBtnText);
  const QRect normal = InkBox(b.grab().toImage(), ink);
  ASSERT_TRUE(normal.isValid());
  b.setDown(true);
  QImage img = b.grab().toImage();
  // The whole caption moves one pixel right and down while the button is pressed.
  EXPECT_EQ(InkBox(img, ink), normal.translated(1, 1));
  EXPECT_EQ(Pixel(img, 0, 0), Rgb(clBtnShadow));  // the pressed frame
  EXPECT_EQ(Pixel(img, 1, 1), Rgb(0x00FF0000));
  b.setDown(false);
  img = b.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, 91, 24), Rgb(cl3DDkShadow));
  EXPECT_EQ(Pixel(img, 5, 5), Rgb(0x00FF0000));

  // Disabled: the caption in shadow over a highlight copy one pixel down and right.
  b.setEnabled(false);
  img = b.grab().toImage();
  // The frame uses the same shadow and highlight colours as the embossed caption, so 3 pixels are
  // cut off at each edge before the search.
  const QRect face = b.rect().adjusted(3, 3, -3, -3);
  EXPECT_EQ(CountPixels(img, img.rect(), ink), 0);
  const QRect shadow = InkBox(img.copy(face), Rgb(clBtnShadow));
  const QRect light = InkBox(img.copy(face), Rgb(clBtnHighlight));
  ASSERT_TRUE(shadow.isValid() && light.isValid());
  // The shadow text is drawn over the highlight copy and can hide parts of it. At the bottom right
  // the copy sticks out by one pixel, so that corner is compared.
  EXPECT_EQ(light.bottomRight(), shadow.bottomRight() + QPoint(1, 1));
}

TEST(AmbrelWinButton, TakesEnterAndEscapeAndSetsTheModalResult) {
  QDialog dialog;
  dialog.resize(300, 100);
  auto* edit = new QLineEdit(&dialog);
  auto* ok = new TAmbrelWinButton(&dialog);
  ok->move(0, 40);
  ok->SetDefault(true);
  ok->SetModalResult(1);
  auto* cancel = new TAmbrelWinButton(&dialog);
  cancel->move(100, 40);
  cancel->SetCancel(true);
  cancel->SetModalResult(2);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  edit->setFocus();
  EXPECT_TRUE(ok->IsActiveDefault());
  cancel->setFocus();  // a push button with the focus takes the role
  EXPECT_FALSE(ok->IsActiveDefault());
  EXPECT_TRUE(cancel->IsActiveDefault());
  // With the focus still on cancel, Return would belong to that button; back in the edit field, ok
  // is the active default again.
  edit->setFocus();

  QSignalSpy okClicks(ok, &QPushButton::clicked), cancelClicks(cancel, &QPushButton::clicked);
  // With Ctrl held, Return does not trigger the default button, so the count must still be zero
  // before the plain key is sent.
  QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(okClicks.count(), 0);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(okClicks.count(), 1);
  // The click stores the button's modal result in the dialog: 1 from ok, then 2 once Escape has
  // reached cancel.
  EXPECT_EQ(dialog.result(), 1);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(cancelClicks.count(), 1);
  EXPECT_EQ(dialog.result(), 2);
}

TEST(AmbrelWinButton, InHouseButtonsClearItsDefault) {
  QWidget parent;
  auto* win = new TAmbrelWinButton(&parent);
  auto* plain = new TAmbrelButton(&parent);
  win->SetDefault(true);
  // This button gives up its default to a plain in-house button, whereas TAmbrelBmpButton keeps
  // its own in the same situation.
  plain->SetDefault(true);
  EXPECT_FALSE(win->Default());
}

}  // namespace
}  // namespace qx
