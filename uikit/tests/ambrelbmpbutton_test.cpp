/*
 * Checks a push button that can draw its own bitmaps: default values, mnemonic, default-button
 * rules, glyph choice, frames and mouse presses. Painting tests grab the widget into an image and
 * compare single pixels, with Pixel and Rgb bringing both sides to the same 24-bit form. Tests
 * that depend on focus, keys or the mouse first build a Form, which shows and activates a real
 * window; the others need no visible window.
 */
#include "uikit/ambrelbmpbutton.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

#include "foundation/gui/winutils.h"

namespace qx {
namespace {

// The buttons are children of w and are deleted with it, so a pointer returned by Add is valid
// only while its Form lives.
struct Form {
  QWidget w;
  Form() {
    w.resize(400, 200);
    w.show();
    QApplication::setActiveWindow(&w);
    // Widgets get the keyboard focus only in the active window, so the form waits here before a
    // test adds buttons. ASSERT cannot be used in a constructor because it returns from the
    // function.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  template <class B>
  B* Add(const QString& caption, int x) {
    auto* b = new B(&w);
    b->SetCaption(caption);
    b->move(x, 0);
    // A child created after its parent was shown stays hidden until it is shown itself.
    b->show();
    return b;
  }
};

QRgb Pixel(const QImage& img, int x, int y) {
  // An RGB32 image reports 0xFF as alpha; the mask drops it so that results compare with six-digit
  // literals.
  return img.pixel(x, y) & 0xFFFFFF;
}
QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}
QImage Solid(int w, int h, QRgb rgb) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(rgb);
  return img;
}

TEST(AmbrelBmpButton, CreatedWithItsOwnDefaults) {
  TAmbrelBmpButton b;
  EXPECT_EQ(b.size(), QSize(92, 25));
  EXPECT_EQ(b.DefaultFrameColor(), cl3DDkShadow);
  EXPECT_EQ(b.FocusRectColor(), clHighlight);
  EXPECT_EQ(b.MouseEnterColor(), clWindow);
  EXPECT_FALSE(b.UseBitmaps());
  EXPECT_TRUE(b.Bitmaps().Transparent());
  EXPECT_TRUE(b.Bitmaps().Bitmap().isNull());
  EXPECT_EQ(b.ShownBitmap(), nullptr);
}

TEST(AmbrelBmpButton, MnemonicWorksAlsoWithoutAlt) {
  Form f;
  auto* ok = f.Add<TAmbrelBmpButton>("&OK", 0);
  auto* box = new QCheckBox("x", &f.w);
  box->move(0, 50);
  box->show();
  box->setFocus();
  QSignalSpy clicks(ok, &QPushButton::clicked);
  // The focus is on the check box, which has no use for a plain letter, yet the button's mnemonic
  // fires. The counts are cumulative: 1 after O, 2 after Alt+O, still 2 after K.
  QTest::keyClick(box, Qt::Key_O);
  EXPECT_EQ(clicks.count(), 1);
  QTest::keyClick(box, Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(clicks.count(), 2);
  QTest::keyClick(box, Qt::Key_K);
  EXPECT_EQ(clicks.count(), 2);
}

TEST(AmbrelBmpButton, KindsKeepTheirDefaultsApart) {
  QWidget parent;
  auto* plain = new TAmbrelButton(&parent);
  auto* bmp = new TAmbrelBmpButton(&parent);
  auto* bmp2 = new TAmbrelBmpButton(&parent);
  auto* standard = new QPushButton(&parent);
  plain->SetDefault(true);
  standard->setDefault(true);
  bmp->SetDefault(true);
  EXPECT_TRUE(plain->Default());
  EXPECT_FALSE(standard->isDefault());
  bmp2->SetDefault(true);
  EXPECT_FALSE(bmp->Default());
  // Switching off first makes the next call a real change. Even then the plain button leaves
  // bmp2's default alone.
  plain->SetDefault(false);
  plain->SetDefault(true);
  EXPECT_TRUE(bmp2->Default());
}

TEST(AmbrelBmpButton, FocusRuleCountsOnlyItsOwnKindAndStandardButtons) {
  Form f;
  auto* plain = f.Add<TAmbrelButton>("a", 0);
  auto* bmp = f.Add<TAmbrelBmpButton>("b", 100);
  bmp->setFocus();
  EXPECT_TRUE(bmp->Default());
  plain->setFocus();  // an in-house plain button is no push button to it
  EXPECT_TRUE(bmp->Default());
  EXPECT_TRUE(plain->Default());
  bmp->setFocus();  // but the plain button yields to it
  EXPECT_FALSE(plain->Default());
}

TEST(AmbrelBmpButton, GlyphFollowsTheStateWithoutFallBack) {
  Form f;
  auto* b = f.Add<TAmbrelBmpButton>("", 0);
  auto* other = f.Add<TAmbrelBmpButton>("", 100);
  b->SetColor(0x00FF00);
  b->Bitmaps().SetTransparent(false);
  b->Bitmaps().SetBitmap(Solid(20, 20, 0xFF0000));
  b->SetUseBitmaps(true);
  other->setFocus();
  // Empty caption: the glyph stands at ((92 - (0 + 20 + 4)) / 2 + 1, (25 - h) / 2 + 1).
  const QPoint inGlyph(40, 12);
  // Comparing addresses tells which bitmap slot was chosen, even when the picture in that slot is
  // empty.
  EXPECT_EQ(b->ShownBitmap(), &b->Bitmaps().Bitmap());
  // The 20 x 20 glyph starts at x = 68 / 2 + 1 = 35 and y = 5 / 2 + 1 = 3, so (40, 12) lies well
  // inside it.
  EXPECT_EQ(Pixel(b->grab().toImage(), inGlyph.x(), inGlyph.y()), 0xFF0000u);

  b->setFocus();  // FocusedBmp is empty: no glyph at all
  EXPECT_EQ(b->ShownBitmap(), &b->Bitmaps().FocusedBmp());
  EXPECT_EQ(Pixel(b->grab().toImage(), inGlyph.x(), inGlyph.y()), 0x00FF00u);
  b->Bitmaps().SetFocusedBmp(Solid(20, 20, 0x0000FF));
  EXPECT_EQ(Pixel(b->grab().toImage(), inGlyph.x(), inGlyph.y()), 0x0000FFu);

  b->setEnabled(false);
  EXPECT_EQ(b->ShownBitmap(), &b->Bitmaps().DisabledBmp());
}

TEST(AmbrelBmpButton, LargeGlyphIsCutBeforeItsTransparentColourIsTaken) {
  TAmbrelBmpButton b;
  b.SetColor(0x00FF00);
  // Blue on top, red below row 50: cut to the button, the bottom-left pixel is
  // blue and the whole glyph is left out.
  QImage big = Solid(200, 100, 0x0000FF);
  for (int y = 50; y < 100; ++y)
    for (int x = 0; x < 200; ++x) big.setPixel(x, y, 0xFFFF0000);
  b.Bitmaps().SetBitmap(big);
  b.SetUseBitmaps(true);
  // Had the colour come from the uncut image, red would be transparent and blue would show here.
  EXPECT_EQ(Pixel(b.grab().toImage(), 46, 12), 0x00FF00u);
  b.Bitmaps().SetTransparent(false);
  EXPECT_EQ(Pixel(b.grab().toImage(), 46, 12), 0x0000FFu);
}

TEST(AmbrelBmpButton, FramesByState) {
  TAmbrelBmpButton b;
  b.SetColor(0x00FF00);
  const int w = b.width(), h = b.height();
  QImage img = b.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, w - 1, h - 1), Rgb(cl3DDkShadow));
  EXPECT_EQ(Pixel(img, 1, 1), Rgb(cl3DLight));
  EXPECT_EQ(Pixel(img, w - 2, h - 2), Rgb(clBtnShadow));

  b.SetDefaultFrameColor(0x808000);
  b.SetDefault(true);
  img = b.grab().toImage();
  // A TColor has red in its low byte, a QRgb has blue there, so 0x808000 reads back as 0x008080.
  // The default frame takes the outer ring and pushes the bevel colours one pixel inwards.
  EXPECT_EQ(Pixel(img, 0, 0), 0x008080u);
  EXPECT_EQ(Pixel(img, 1, 1), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, 2, 2), Rgb(cl3DLight));

  b.SetFlat(true);
  EXPECT_EQ(Pixel(b.grab().toImage(), 0, 0), 0x008080u);
  b.SetDefault(false);
  EXPECT_EQ(Pixel(b.grab().toImage(), 0, 0), Rgb(clBtnShadow));
}

TEST(AmbrelBmpButton, LeftPressWithModifiersStillPresses) {
  Form f;
  auto* b = f.Add<TAmbrelBmpButton>("Go", 0);
  QTest::mousePress(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
  EXPECT_TRUE(b->hasFocus());
  EXPECT_TRUE(b->MousePressed());
  QTest::mouseRelease(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
  EXPECT_FALSE(b->MousePressed());
}

}  // namespace
}  // namespace qx
