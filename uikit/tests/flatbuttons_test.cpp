// What the in-house push buttons share beyond their own tests: double clicks
// and the dotted focus rectangle.
#include <gtest/gtest.h>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "foundation/gui/ambrelbutton.h"
#include "uikit/ambrelbmpbutton.h"
#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::Form;
using test::Pixel;

template <class B>
class PushButtonTest : public testing::Test {};
using Kinds = testing::Types<TAmbrelButton, TAmbrelBmpButton>;
TYPED_TEST_SUITE(PushButtonTest, Kinds);

TYPED_TEST(PushButtonTest, ADoubleClickIsTwoClicks) {
  Form f;
  auto* b = f.Add<TypeParam>();
  QSignalSpy clicks(b, &QPushButton::clicked);
  const QPoint at(10, 10);
  QTest::mousePress(b, Qt::LeftButton, {}, at);
  QTest::mouseRelease(b, Qt::LeftButton, {}, at);
  // The second press of a double click arrives as an event type of its own, not as a plain press.
  // A button that ignored it would emit one click here.
  QTest::mouseDClick(b, Qt::LeftButton, {}, at);
  QTest::mouseRelease(b, Qt::LeftButton, {}, at);
  EXPECT_EQ(clicks.count(), 2);
}

TEST(DrawFocusRect, DotsEveryOtherPixelOfTheOutline) {
  QImage img(7, 5, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter p(&img);
    DrawFocusRect(&p, QRect(0, 0, 7, 5), Qt::black);
  }
  // An outline pixel is dotted when x + y is even: (0,0) and (6,4) are, (1,0) is not. Inner pixels
  // such as (2,2) stay white.
  const char* const rows[] = {"X.X.X.X", ".......", "X.....X", ".......", "X.X.X.X"};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(Pixel(img, x, y) == 0, rows[y][x] == 'X') << x << "," << y;
}

}  // namespace
}  // namespace qx
