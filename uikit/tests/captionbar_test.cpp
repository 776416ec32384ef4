/*
 * Checks the caption bar and its drawing helpers: the two-colour gradient, the tint of an active
 * caption, the grip dots, and the close cross with its click rule. Gradient and click tests run
 * from value tables, one case per test. The rest set colours that are easy to tell apart, grab the
 * widget and look at chosen pixels.
 */
#include "uikit/captionbar.h"
#include <ostream>

#include <gtest/gtest.h>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::CountPixels;
using test::Form;
using test::Pixel;
using test::Rgb;

// The grey level of a row of a gradient from black to RGB(200, 200, 200).
struct GradientCase {
  // The middle colour sits at half the height, and percent scales its level: with 41 it is 41 % of
  // the halfway grey 100, so row 50 of 100 has level 41.
  int height, percent;
  int row, level;
};

// Test names stay readable in the test list.
void PrintTo(const GradientCase& c, std::ostream* os) {
  *os << "height " << c.height << " percent " << c.percent << " row " << c.row;
}

class GradientTest : public testing::TestWithParam<GradientCase> {};

TEST_P(GradientTest, RampsThroughTheMiddleColour) {
  const GradientCase& c = GetParam();
  QImage img(4, c.height, QImage::Format_RGB32);
  // Magenta has unequal channels, so a row the gradient fails to cover cannot pass as grey.
  img.fill(Qt::magenta);
  {
    // The inner block ends the painter before the image is read.
    QPainter p(&img);
    ambrelpanel::GradientFillRect(&p, img.rect(), 0x00000000, ambrelpanel::gdVertical, c.percent, 0x00C8C8C8);
  }
  const QRgb px = img.pixel(2, c.row);
  EXPECT_EQ(qRed(px), c.level);
  EXPECT_EQ(qGreen(px), c.level);
  EXPECT_EQ(qBlue(px), c.level);
}

// Percent 100 puts the middle colour halfway: one straight ramp. A strip taller
// than 256 pixels still ends in the second colour.
INSTANTIATE_TEST_SUITE_P(Cases, GradientTest,
                         testing::Values(GradientCase{100, 100, 0, 0}, GradientCase{100, 100, 25, 51},
                                         GradientCase{100, 100, 50, 100}, GradientCase{100, 100, 99, 200},
                                         GradientCase{100, 41, 50, 41}, GradientCase{100, 41, 99, 200},
                                         GradientCase{25, 41, 12, 41}, GradientCase{600, 41, 300, 41},
                                         GradientCase{600, 41, 599, 200}, GradientCase{600, 41, 0, 0}));

TEST(CaptionHelpers, ActiveTintMixesTheSystemColours) {
  TColor face = 0x00FFFFFF;
  // The resolver holds a reference to the local face, so a later assignment changes the system
  // colour without a new call. It must be removed before the test returns, or later colour lookups
  // would use a dead variable.
  SetSystemColorResolver([&face](int index) {
    switch (index) {
      case COLOR_BTNFACE: return face;
      case COLOR_HIGHLIGHT: return TColor(0x00C8C8C8);
      case COLOR_WINDOW: return TColor(0x00FFFFFF);
      default: return TColor(0);
    }
  });
  // The weighted mix used below would give about 28 + 30 + 186 = 244 here, so 200 shows that a
  // white face is a separate case.
  EXPECT_EQ(ambrelpanel::ActiveCaptionColor(), 0x00C8C8C8);  // a white face: the highlight itself
  face = 0x00646464;
  // 11 % of 100, 15 % of 200 and 73 % of 255 (186): 227.
  EXPECT_EQ(ambrelpanel::ActiveCaptionColor(), 0x00E3E3E3);
  SetSystemColorResolver(nullptr);
}

TEST(AmbrelCaption, GradientPercentIsAtLeastOne) {
  TAmbrelCaption c;
  EXPECT_EQ(c.GradientPercent(), 41);
  // Zero is raised to 1 rather than ignored; the previous 41 does not survive.
  c.SetGradientPercent(0);
  EXPECT_EQ(c.GradientPercent(), 1);
  c.SetGradientPercent(100);
  EXPECT_EQ(c.GradientPercent(), 100);
}

struct CloseCase {
  // Also the suffix of the test name, so it must be unique and made of letters and digits only.
  const char* name;
  QPoint press, release;
  Qt::MouseButton button;
  int clicks;
};

// Test names stay readable in the test list.
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class CloseClickTest : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseClickTest, OnlyAPressAndReleaseOnTheCrossCloses) {
  const CloseCase& c = GetParam();
  Form f(420, 60);
  auto* caption = f.Add<TAmbrelCaption>();
  QSignalSpy spy(caption, &TAmbrelCaption::OnCloseClick);
  QTest::mousePress(caption, c.button, {}, c.press);
  QTest::mouseRelease(caption, c.button, {}, c.release);
  EXPECT_EQ(spy.count(), c.clicks);
  // Both checks hold for every case: a release ends the pressed state wherever it happens, and a
  // press takes the focus even off the cross or with the right button.
  EXPECT_FALSE(caption->ClosePressed());
  EXPECT_TRUE(caption->hasFocus());
}

// 400 x 25: the cross area is (383, 5)-(398, 20).
INSTANTIATE_TEST_SUITE_P(Cases, CloseClickTest,
                         testing::Values(CloseCase{"OnTheCross", {390, 12}, {391, 13}, Qt::LeftButton, 1},
                                         CloseCase{"MovedOff", {390, 12}, {300, 12}, Qt::LeftButton, 0},
                                         CloseCase{"StartedElsewhere", {100, 12}, {390, 12}, Qt::LeftButton, 0},
                                         CloseCase{"RightButton", {390, 12}, {390, 12}, Qt::RightButton, 0}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST(AmbrelCaption, GripDotsNeedEightPixels) {
  TAmbrelCaption c;
  // With both gradient colours white, the red of the first handle colour is found only in the
  // dots.
  c.SetGradient1(0x00FFFFFF);
  c.SetGradient2(0x00FFFFFF);
  c.SetHandleColor1(0x000000FF);
  const QRect grip(0, 0, 10, 30);
  // A dot has 2 x 2 pixels in this colour: height 8 has room for one (4 pixels), height 25 for
  // three (12), height 7 for none.
  for (const auto& [height, dots] : {std::pair{7, 0}, std::pair{8, 4}, std::pair{25, 12}}) {
    c.resize(400, height);
    EXPECT_EQ(CountPixels(c.grab().toImage(), grip, Rgb(0x000000FF)), dots) << height;
  }
  // Three dots, 4 pixels apart, from y = (25 - 16) / 2 + 3.
  const QImage img = c.grab().toImage();
  // The caption still has the loop's last height, 25. The dots start at y = 7, 11 and 15, so these
  // two points are the first pixel of the top dot and the last pixel of the bottom one.
  EXPECT_EQ(Pixel(img, 5, 7), Rgb(0x000000FF));
  EXPECT_EQ(Pixel(img, 6, 16), Rgb(0x000000FF));
}

TEST(AmbrelCaption, PaintsTheCrossAndTheActiveTint) {
  TAmbrelCaption c;
  c.SetIconColor(0x00FF0000);
  QImage img = c.grab().toImage();
  // The 7 x 7 box at (389, 9): both diagonals, twice side by side.
  EXPECT_EQ(Pixel(img, 389, 9), Rgb(0x00FF0000));
  EXPECT_EQ(Pixel(img, 390, 9), Rgb(0x00FF0000));
  EXPECT_EQ(Pixel(img, 395, 9), Rgb(0x00FF0000));
  EXPECT_EQ(Pixel(img, 392, 12), Rgb(0x00FF0000));
  // Each diagonal is two pixels wide, so the third pixel of the top row is already background.
  EXPECT_NE(Pixel(img, 391, 9), Rgb(0x00FF0000));

  c.SetActive(true);
  img = c.grab().toImage();
  // Top and bottom rows have the same colour: the active tint replaces the gradient with a flat
  // fill.
  EXPECT_EQ(Pixel(img, 200, 0), Rgb(ambrelpanel::ActiveCaptionColor()));
  EXPECT_EQ(Pixel(img, 200, 24), Rgb(ambrelpanel::ActiveCaptionColor()));
}

}  // namespace
}  // namespace qx
