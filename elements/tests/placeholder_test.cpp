// The placeholder elements: their fixed size, the swatch and the icon.
#include "elements/placeholder.h"

#include "elements/placeholderbitmaps.h"
#include "elements/tests/formcontrolfixture.h"

namespace qx {
namespace {

using test::SimFixture;

TEST_F(SimFixture, EveryPlaceholderIsASmallBoxWithItsIcon) {
  for (const char* name : {"TEScriptControl", "TEXSLControl", "TEXSLTemplateControl", "TECSSControl"}) {
    SCOPED_TRACE(name);
    auto* p = Create<TECustomPlaceholderControl>(name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->size(), QSize(20, 20));
    EXPECT_FALSE(p->GetCanAlert());
    EXPECT_EQ(p->Icon().size(), QSize(14, 14));
    const QImage img = Grab(p);
    EXPECT_EQ(Pixel(img, 0, 0), qRgb(255, 255, 255));
    EXPECT_NE(img.copy(3, 3, 14, 14), QImage(14, 14, QImage::Format_RGB32));  // something of the icon
    p->SetBounds(0, 0, 200, 150);  // the size lock and the sizing rule keep the box
    EXPECT_EQ(p->size(), QSize(20, 20));
    delete p;
  }
}

TEST_F(SimFixture, PlaceholderSwatchAndDefaults) {
  auto* p = Create<TECustomPlaceholderControl>("TEScriptControl");
  p->SetDesignFlags(0);
  Set(p, "colorsign", "true");
  EXPECT_EQ(p->size(), QSize(26, 20));
  p->SetColor(0x0000FFFF);  // yellow
  QImage img = Grab(p);
  EXPECT_EQ(Pixel(img, 3, 10), Rgb(0x0000FFFF));  // BackColor none: the Color
  EXPECT_EQ(Pixel(img, 2, 10), Rgb(clSilver));    // the swatch frame
  p->HTMLAttributes()->SetBgColor(0x000000FF);
  img = Grab(p);
  EXPECT_EQ(Pixel(img, 3, 10), Rgb(0x000000FF));
  p->SetColor(clNone);
  p->SetBackColor(clNone);
  EXPECT_EQ(Pixel(Grab(p), 3, 10), qRgb(255, 255, 255));

  p->SetDefWidth(150);
  EXPECT_EQ(p->DefWidth(), 100);
  p->SetDefWidth(5);
  EXPECT_EQ(p->DefWidth(), 12);
  EXPECT_EQ(p->width(), 12 + 6);
  // The flat look cannot be switched on but for the XSL template.
  p->SetShowFlat(true);
  EXPECT_FALSE(p->GetShowFlat());
  auto* t = Create<TECustomPlaceholderControl>("TEXSLTemplateControl", QPoint(100, 10));
  t->SetShowFlat(true);
  EXPECT_TRUE(t->GetShowFlat());
}

TEST_F(SimFixture, DesignImageIsCentredAndClipped) {
  auto* p = Create<TECustomPlaceholderControl>("TECSSControl");
  QImage big(32, 32, QImage::Format_RGB32);
  big.fill(Qt::red);
  big.setPixel(0, 31, qRgb(255, 0, 255));
  p->SetDesignImage(&big);
  const QImage img = Grab(p);
  EXPECT_EQ(Pixel(img, 0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(Pixel(img, 19, 19), qRgb(255, 0, 0));
}

TEST_F(SimFixture, DesignImageLeavesOutTheColourOfItsBottomLeftPixel) {
  // An element icon comes on a fuchsia field: the field must not show.
  auto* p = Create<TECustomPlaceholderControl>("TEScriptControl");
  QImage icon(18, 18, QImage::Format_RGB32);
  icon.fill(qRgb(255, 0, 255));
  for (int y = 5; y < 13; ++y)
    for (int x = 5; x < 13; ++x) icon.setPixel(x, y, qRgb(255, 0, 0));
  p->SetDesignImage(&icon);
  const QImage img = Grab(p);
  EXPECT_EQ(Pixel(img, p->width() / 2, p->height() / 2), qRgb(255, 0, 0));
  EXPECT_EQ(Pixel(img, 3, 3), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace qx
