/*
 * Checks the drawing helpers in two ways: colour arithmetic is compared with tables of worked
 * values, and drawing functions paint into a small image whose single pixels are then read. Paint
 * fills the image with a background unlike the system colours used here, so an untouched pixel can
 * be told from a painted one. Expected system colours go through the same resolver as the drawing
 * code, which the fixture installs before each test and puts back afterwards, since some tests
 * replace it. Colours are written as TColor, red in the low byte, and read back as QRgb, red in
 * the high byte, so 0x0000FF passed in appears as 0xFF0000.
 */
#include "uikit/mac/macdraw.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <array>

#include "foundation/gui/winutils.h"

namespace qx {
namespace {

// Resolves a system colour through the current resolver and drops the alpha, giving the form that
// Pixel returns.
QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}

// Not one of the system colours.
constexpr QRgb kBackground = 0x123456;

// A picture in the background colour painted by Draw.
template <class F>
QImage Paint(int w, int h, F draw) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kBackground);
  QPainter p(&img);
  draw(&p);
  // The painter must be finished before the image is returned, since an image should not be handed
  // on while a painter is active on it.
  p.end();
  return img;
}

QRgb Pixel(const QImage& img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}

// System colours answer from the application's palette, as in the programs.
class MacDraw : public ::testing::Test {
protected:
  void SetUp() override { InstallPaletteSystemColors(); }
  // The resolver is shared by the whole program, so the fixed colours of one test would otherwise
  // leak into the next.
  void TearDown() override { InstallPaletteSystemColors(); }
  // Button face, highlight and window as given ($00BBGGRR).
  static void UseSystemColors(TColor face, TColor highlight, TColor window) {
    // The lambda copies the three colours, so it stays valid after this call returns. It serves
    // until another resolver is installed.
    SetSystemColorResolver([=](int index) {
      switch (index) {
        case COLOR_BTNFACE: return face;
        case COLOR_HIGHLIGHT: return highlight;
        case COLOR_WINDOW: return window;
        // Every other system colour becomes black, which a test must bear in mind if it uses one.
        default: return TColor(0);
      }
    });
  }
};

TEST_F(MacDraw, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, result;
  } cases[] = {{-128, 60, 255, -30}, {1, 1, 2, 1},  {-1, 1, 2, -1}, {3, 1, 2, 2},
               {1, 1, 3, 0},         {5, 7, 0, -1}, {-3, -5, 2, 8}, {100000, 100000, 100000, 100000}};
  // Worked cases: -128 * 60 / 255 is -30.1 and gives -30, and 15 / 2 is 7.5 and gives 8. A zero
  // divisor returns -1 instead of trapping. The product 100000 * 100000 does not fit into 32 bits,
  // so it must be formed in a wider type.
  for (const Case& k : cases) EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.result) << k.a << " " << k.b << " " << k.c;
}

TEST_F(MacDraw, ShiftRGBUsesAbsoluteAmountsAndStopsAtTheEnds) {
  struct Case {
    TColor rgb;
    int dR, dG, dB;
    bool lighten;
    TColor result;
  } cases[] = {
      {RGB(100, 100, 100), 10, 20, 30, true, RGB(110, 120, 130)},
      {RGB(100, 100, 100), -10, -20, -30, true, RGB(110, 120, 130)},
      {RGB(250, 5, 128), 10, 10, 10, true, RGB(255, 15, 138)},
      {RGB(250, 5, 128), 10, 10, 10, false, RGB(240, 0, 118)},
      {RGB(250, 5, 128), -10, -10, -10, false, RGB(240, 0, 118)},
  };
  // The sign of an amount is ignored and lighten alone picks the direction. Channels stop at the
  // ends instead of wrapping: 250 + 10 gives 255, and 5 - 10 gives 0.
  for (const Case& k : cases) EXPECT_EQ(ShiftRGB(k.rgb, k.dR, k.dG, k.dB, k.lighten), k.result);
  UseSystemColors(RGB(200, 100, 50), 0, 0);
  // ShiftColor resolves the system colour first and then shifts it: 200, 100, 50 plus 35 each.
  // Shifting the unresolved constant would give a meaningless colour.
  EXPECT_EQ(ShiftColor(clBtnFace, 35, 35, 35, true), RGB(235, 135, 85));
}

TEST_F(MacDraw, SystemColourBlends) {
  UseSystemColors(RGB(200, 100, 50), RGB(10, 20, 30), RGB(255, 255, 255));
  EXPECT_EQ(GetXPHotColor(), RGB(183, 188, 192));
  EXPECT_EQ(BlendSystemColors(100, 100, 100), RGB(255, 255, 255));
  EXPECT_EQ(GetXPFaceColor(), RGB(209, 125, 83));
  // A black or white face gives the highlight unchanged.
  UseSystemColors(RGB(0, 0, 0), RGB(10, 20, 30), RGB(255, 255, 255));
  EXPECT_EQ(GetXPDownColor(), RGB(10, 20, 30));
  UseSystemColors(RGB(255, 255, 255), RGB(10, 20, 30), RGB(0, 0, 0));
  // The window is black this time and the arguments differ, yet the result is the bare highlight:
  // with such a face none of them counts.
  EXPECT_EQ(BlendSystemColors(14, 44, 40), RGB(10, 20, 30));

  EXPECT_TRUE(IsLightColor(RGB(225, 225, 225)));
  EXPECT_TRUE(IsLightColor(RGB(224, 225, 225)));  // 224.67 rounds up
  // The average decides, with 225 as the lowest light value: 673 / 3 is 224.33 and rounds down to
  // 224.
  EXPECT_FALSE(IsLightColor(RGB(224, 224, 225)));
  EXPECT_GE(GetWheelScrollLines(), 1);
}

TEST_F(MacDraw, HSVToRGB) {
  // Hue runs from 0 to 360, saturation and value from 0 to 255. Without saturation the hue is
  // ignored and the result is gray. 360 is red like 0, but hues outside the range give black
  // instead of wrapping. In the last row hue 200 lies a third of the way from aqua to blue: red is
  // 200 * 127 / 255 = 99.6, so 100, and green is 166.5, so 167.
  struct Case {
    int h, s, v;
    int r, g, b;
  } cases[] = {
      {123, 0, 77, 77, 77, 77},       {0, 255, 255, 255, 0, 0},    {360, 255, 255, 255, 0, 0},
      {361, 255, 255, 0, 0, 0},       {-30, 255, 255, 0, 0, 0},    {120, 255, 255, 0, 255, 0},
      {240, 255, 255, 0, 0, 255},     {30, 255, 255, 255, 128, 0}, {300, 255, 255, 255, 0, 255},
      {200, 128, 200, 100, 167, 200},
  };
  for (const Case& k : cases) {
    std::uint8_t r, g, b;
    HSVToRGB(k.h, k.s, k.v, r, g, b);
    // Compared as int because a failing std::uint8_t would be printed as a character.
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{k.r, k.g, k.b})) << k.h << " " << k.s << " " << k.v;
  }
  EXPECT_EQ(HSVToColor(240, 255, 255), 0xFF0000);
  // 50 percent of 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(HSVPercentToColor(0, 0, 50), RGB(128, 128, 128));
  EXPECT_EQ(HSVPercentToColor(120, 100, 100), RGB(0, 255, 0));
}

TEST_F(MacDraw, RGBToHSV) {
  // Black and gray have no hue and report 0. For {255, 0, 128} the hue is 60 * -128 / 255, rounded
  // to -30, and 360 is added to bring it into range: 330. The last row is the inverse of the last
  // row in the test above: 240 - 60 * 67 / 100 is 199.8, so 200, and the saturation 127.5 becomes
  // 128.
  struct Case {
    int r, g, b;
    int h, s, v;
  } cases[] = {
      {255, 0, 0, 0, 255, 255},   {0, 0, 255, 240, 255, 255}, {255, 0, 128, 330, 255, 255},   {0, 0, 0, 0, 0, 0},
      {128, 128, 128, 0, 0, 128}, {0, 255, 0, 120, 255, 255}, {100, 167, 200, 200, 128, 200},
  };
  for (const Case& k : cases) {
    int h, s, v;
    RGBToHSV(k.r, k.g, k.b, h, s, v);
    EXPECT_EQ((std::array<int, 3>{h, s, v}), (std::array<int, 3>{k.h, k.s, k.v})) << k.r << " " << k.g << " " << k.b;
  }
  int h, s, v;
  RGBToHSVPercent(128, 128, 128, h, s, v);
  // 128 * 100 / 255 is 50.2, so the percentage is 50, the inverse of the 50 percent case above.
  EXPECT_EQ((std::array<int, 3>{h, s, v}), (std::array<int, 3>{0, 0, 50}));
  RGBToHSVPercent(0, 0, 255, h, s, v);
  EXPECT_EQ((std::array<int, 3>{h, s, v}), (std::array<int, 3>{240, 100, 100}));
}

TEST_F(MacDraw, TwoColourGradients) {
  // Ten rows give ten bands from black to white; Reverse runs the other way.
  for (bool reverse : {false, true}) {
    const QImage img = Paint(3, 10, [&](QPainter* p) {
      GradientFillVertical(p, {0, 0, 3, 10}, 0x000000, 0xFFFFFF, 255, reverse);
    });
    for (int y = 0; y < 10; ++y) {
      // The first and last rows carry the exact end colours, so 9 intervals share the range: row 1
      // has 255 / 9 = 28.3, which is 28. Reversing mirrors the row number.
      const int level = MulDiv(reverse ? 9 - y : y, 255, 9);
      EXPECT_EQ(Pixel(img, 1, y), qRgb(level, level, level) & 0xFFFFFF) << y;
    }
  }
  QImage img = Paint(8, 2, [](QPainter* p) {
    GradientFillHorizontal(p, {0, 0, 8, 2}, 0x0000FF, 0xFF0000, 255, false);
  });
  EXPECT_EQ(Pixel(img, 0, 1), 0xFF0000u);
  EXPECT_EQ(Pixel(img, 7, 1), 0x0000FFu);
  // One row high: the begin colour, Reverse or not.
  img = Paint(4, 3, [](QPainter* p) { GradientFillVertical(p, {0, 1, 4, 2}, 0x0000FF, 0xFF0000, 255, true); });
  // A single row leaves no interval to divide by. Row 0 lies above the rectangle and must stay
  // untouched.
  EXPECT_EQ(Pixel(img, 2, 1), 0xFF0000u);
  EXPECT_EQ(Pixel(img, 2, 0), kBackground);
  // No steps at all: one band of the first colour rather than a wrapped channel.
  img = Paint(2, 6, [](QPainter* p) { GradientFillVertical(p, {0, 0, 2, 6}, 0x00FFFF, 0x000000, 0, false); });
  EXPECT_EQ(Pixel(img, 0, 0), 0xFFFF00u);
  EXPECT_EQ(Pixel(img, 0, 5), 0xFFFF00u);
}

TEST_F(MacDraw, FourCornerAndRainbowGradients) {
  const TColor red = 0x0000FF, lime = 0x00FF00, blue = 0xFF0000, black = 0;
  // The corners are given in the order top left, top right, bottom left, bottom right.
  QImage img = Paint(2, 2, [&](QPainter* p) { GradientFill4(p, {0, 0, 2, 2}, red, lime, blue, black, 255); });
  EXPECT_EQ(Pixel(img, 0, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(img, 1, 0), 0x00FF00u);
  EXPECT_EQ(Pixel(img, 0, 1), 0x0000FFu);
  EXPECT_EQ(Pixel(img, 1, 1), 0x000000u);
  // One column: the left colours down the rows, no channel carried over.
  img = Paint(1, 3, [&](QPainter* p) { GradientFill4(p, {0, 0, 1, 3}, red, lime, blue, black, 255); });
  // With one column there is no horizontal interval, so the right-hand colours, lime and black,
  // must not show.
  EXPECT_EQ(Pixel(img, 0, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(img, 0, 2), 0x0000FFu);

  // Six sections: red, yellow, lime, aqua, blue, fuchsia; reversed red, fuchsia, blue ...
  img = Paint(2, 60, [](QPainter* p) { DrawHueGradientVertical(p, {0, 0, 2, 60}, false); });
  EXPECT_EQ(Pixel(img, 0, 0), 0xFF0000u);
  // 60 rows make 10 per section, so row 10 starts yellow and row 40, the fifth section, starts
  // blue.
  EXPECT_EQ(Pixel(img, 0, 10), 0xFFFF00u);
  EXPECT_EQ(Pixel(img, 0, 40), 0x0000FFu);
  img = Paint(60, 2, [](QPainter* p) { DrawHueGradientHorizontal(p, {0, 0, 60, 2}, true); });
  EXPECT_EQ(Pixel(img, 10, 0), 0xFF00FFu);
  EXPECT_EQ(Pixel(img, 20, 1), 0x0000FFu);
}

TEST_F(MacDraw, RoundFramesAndCorners) {
  const TColor tl = 0x0000FF, br = 0xFF0000;
  // The same two colours as tl and br, written the way pixels are read.
  const QRgb TL = 0xFF0000, BR = 0x0000FF, none = kBackground;
  TmacRect r{0, 0, 6, 6};
  QImage img = Paint(6, 6, [&](QPainter* p) { DrawRoundFrame(p, r, tl, br, 1, 0); });
  // The rectangle is passed by reference and comes back reduced by the frame width, so that a
  // caller can go on drawing inside.
  EXPECT_EQ(r, (TmacRect{1, 1, 5, 5}));
  EXPECT_EQ(Pixel(img, 0, 0), TL);
  EXPECT_EQ(Pixel(img, 0, 3), TL);
  EXPECT_EQ(Pixel(img, 3, 0), TL);
  // The top right and bottom left corners belong to the bottom-right colour; only the top left one
  // has the other.
  EXPECT_EQ(Pixel(img, 5, 0), BR);
  EXPECT_EQ(Pixel(img, 0, 5), BR);
  EXPECT_EQ(Pixel(img, 5, 5), BR);
  EXPECT_EQ(Pixel(img, 1, 1), none);

  // Roundness 4 cuts every corner by two pixels.
  r = {0, 0, 6, 6};
  img = Paint(6, 6, [&](QPainter* p) { DrawRoundFrame(p, r, tl, br, 1, 4); });
  EXPECT_EQ(Pixel(img, 0, 0), none);
  // The cut moves the corner pixel diagonally inward to (1, 1), while the straight left edge
  // begins at row 2.
  EXPECT_EQ(Pixel(img, 1, 1), TL);
  EXPECT_EQ(Pixel(img, 0, 2), TL);
  EXPECT_EQ(Pixel(img, 5, 5), none);
  EXPECT_EQ(Pixel(img, 4, 4), BR);

  // One pixel high: a single line in the bottom-right colour, its end left out.
  r = {0, 0, 6, 1};
  img = Paint(6, 1, [&](QPainter* p) { DrawRoundFrame(p, r, tl, br, 1, 4); });
  EXPECT_EQ(Pixel(img, 0, 0), BR);
  EXPECT_EQ(Pixel(img, 4, 0), BR);
  EXPECT_EQ(Pixel(img, 5, 0), none);
  // Empty: nothing, and the rectangle stays.
  r = {3, 3, 3, 8};
  Paint(6, 6, [&](QPainter* p) { DrawRoundFrame(p, r, tl, br, 1, 4); });
  EXPECT_EQ(r, (TmacRect{3, 3, 3, 8}));

  img = Paint(6, 6, [&](QPainter* p) { FillRoundCorners(p, {0, 0, 6, 6}, tl, 4); });
  // At this roundness just the outermost pixel of each corner is filled; its neighbours along the
  // edges stay free.
  for (QPoint corner : {QPoint(0, 0), QPoint(5, 0), QPoint(0, 5), QPoint(5, 5)})
    EXPECT_EQ(Pixel(img, corner.x(), corner.y()), TL);
  EXPECT_EQ(Pixel(img, 1, 0), none);
  EXPECT_EQ(Pixel(img, 0, 1), none);
  // The region agrees with the corner fill above: (0, 0) is outside it and (1, 0) inside.
  EXPECT_FALSE(RoundRectRegionContains({0, 0, 7, 7}, 4, 4, 0, 0));
  EXPECT_TRUE(RoundRectRegionContains({0, 0, 7, 7}, 4, 4, 1, 0));
  EXPECT_FALSE(RoundRectRegionContains({0, 0, 7, 7}, 4, 4, 6, 3));  // the region leaves out its right column
}

TEST_F(MacDraw, ControlBorderKinds) {
  const TColor flat = 0x00FF00;
  // A border is described by two rings, each with a top-left and a bottom-right colour. Kinds of
  // width 1 leave the inner ring untouched, and the lowered and etched kinds are the raised and
  // bumped ones with light and shadow swapped or the rings exchanged.
  struct Case {
    TmacControlBorder kind;
    int width;
    TColor outerTL, outerBR, innerTL, innerBR;  // clNone: untouched
  } cases[] = {
      {mcbNone, 0, clNone, clNone, clNone, clNone},
      {mcbFlat, 1, flat, flat, clNone, clNone},
      {mcb3DRaised, 2, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow},
      {mcb3DLowered, 2, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight},
      {mcbRaised, 1, clBtnHighlight, clBtnShadow, clNone, clNone},
      {mcbLowered, 1, clBtnShadow, clBtnHighlight, clNone, clNone},
      {mcbBumped, 2, clBtnHighlight, clBtnShadow, clBtnShadow, clBtnHighlight},
      {mcbEtched, 2, clBtnShadow, clBtnHighlight, clBtnHighlight, clBtnShadow},
      {mcbMac, 2, clBtnShadow, clBtnHighlight, clWindowFrame, clWindowFrame},
  };
  // clNone stands for no drawing here, so it must be caught before it is looked up as a colour.
  auto expected = [](TColor c) { return c == clNone ? kBackground : Rgb(c); };
  for (const Case& k : cases) {
    EXPECT_EQ(ControlBorderWidth(k.kind), k.width) << k.kind;
    const QImage img = Paint(10, 8, [&](QPainter* p) { DrawControlBorder(p, {0, 0, 10, 8}, flat, k.kind); });
    EXPECT_EQ(Pixel(img, 0, 0), expected(k.outerTL)) << k.kind;
    EXPECT_EQ(Pixel(img, 9, 7), expected(k.outerBR)) << k.kind;
    // (1, 3) is on the left side of the second ring and (8, 6) is its bottom right corner in the
    // 10 x 8 image.
    EXPECT_EQ(Pixel(img, 1, 3), expected(k.innerTL)) << k.kind;
    EXPECT_EQ(Pixel(img, 8, 6), expected(k.innerBR)) << k.kind;
    // Two pixels is the widest border, so (3, 3) must be untouched for every kind.
    EXPECT_EQ(Pixel(img, 3, 3), kBackground) << k.kind;
  }
}

TEST_F(MacDraw, ThumbsPointTheirWayWithLightFromTheTopLeft) {
  const TColor red = 0x0000FF;
  // Mac triangles: the tip one pixel left of the point, the body behind it.
  QImage img = Paint(20, 20, [&](QPainter* p) { DrawThumbUp(p, {10, 5}, 8, 6, TmacThumbStyle::mtsMac, red); });
  EXPECT_EQ(Pixel(img, 9, 5), Rgb(clWindowFrame));
  // Four rows below the tip is inside the body, which shows the given fill; two rows above it
  // nothing is drawn.
  EXPECT_EQ(Pixel(img, 9, 9), 0xFF0000u);
  EXPECT_EQ(Pixel(img, 9, 3), kBackground);
  img = Paint(20, 20, [&](QPainter* p) { DrawThumbDown(p, {10, 14}, 8, 6, TmacThumbStyle::mtsMac, clNone); });
  EXPECT_EQ(Pixel(img, 9, 10), Rgb(clWindowFrame));  // mtsMac fills with the frame colour when none is given
  EXPECT_EQ(Pixel(img, 9, 16), kBackground);

  // Windows look: light on the upper and left edges, dark on the lower and right ones.
  img = Paint(20, 20, [&](QPainter* p) { DrawThumbUp(p, {10, 2}, 8, 10, TmacThumbStyle::mtsWindows, red); });
  // Half of the width of 8 lies on each side of the point, so the edges are columns 6 and 14. The
  // dark side has a second, softer line just inside, at column 13.
  EXPECT_EQ(Pixel(img, 6, 8), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, 14, 8), Rgb(cl3DDkShadow));
  EXPECT_EQ(Pixel(img, 13, 8), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, 10, 8), 0xFF0000u);
  img = Paint(20, 20, [&](QPainter* p) { DrawThumbDown(p, {10, 17}, 8, 10, TmacThumbStyle::mtsWindows, red); });
  // The flat end lies 10 above the point, at row 7. It now faces up and is light, while the right
  // edge stays dark: the light does not turn with the thumb.
  EXPECT_EQ(Pixel(img, 10, 7), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, 14, 10), Rgb(cl3DDkShadow));
  // Sideways thumbs swap the axes: the width of 8 now spans rows 6 to 14 and the 10 runs along x.
  img = Paint(20, 20, [&](QPainter* p) { DrawThumbLeft(p, {2, 10}, 8, 10, TmacThumbStyle::mtsWindows, red); });
  EXPECT_EQ(Pixel(img, 8, 6), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, 8, 14), Rgb(cl3DDkShadow));
  img = Paint(20, 20, [&](QPainter* p) { DrawThumbRight(p, {17, 10}, 8, 10, TmacThumbStyle::mtsWindows, red); });
  EXPECT_EQ(Pixel(img, 7, 10), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, 11, 14), Rgb(cl3DDkShadow));

  img = Paint(20, 20, [&](QPainter* p) { DrawThumbUp(p, {10, 2}, 8, 10, TmacThumbStyle::mtsNew, red); });
  EXPECT_EQ(Pixel(img, 6, 12), Rgb(clBtnFace));  // the bottom corners are reset
  // In this style the middle shows clHighlight, although red was passed.
  EXPECT_EQ(Pixel(img, 10, 10), Rgb(clHighlight));
  img = Paint(20, 20, [&](QPainter* p) { DrawThumbUp(p, {10, 2}, 0, 10, TmacThumbStyle::mtsWindows, red); });
  // A thumb without width draws nothing, not even its tip.
  EXPECT_EQ(Pixel(img, 10, 2), kBackground);
}

}  // namespace
}  // namespace qx
