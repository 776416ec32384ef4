#include "foundation/gui/ambrelbutton.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "foundation/gui/winutils.h"
#include "foundation/uiservices.h"

namespace qx {
namespace {

// A shown, active form: the focus and the mnemonics only work there.
struct Form {
  QWidget w;
  Form() {
    w.resize(400, 200);
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  TAmbrelButton* Button(const QString& caption, int x = 0) {
    auto* b = new TAmbrelButton(&w);
    b->SetCaption(caption);
    b->move(x, 0);
    b->show();
    return b;
  }
};

QRgb Pixel(const QImage& img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}
QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}

TEST(FrameHelpers, Frame3DAndOutlineByPixel) {
  QImage img(6, 5, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    DrawFrame3D(&p, QRect(0, 0, 6, 5), Qt::red, 2, Qt::blue);
  }
  const QRgb R = 0xFF0000, B = 0x0000FF, W = 0xFFFFFF;
  const QRgb expected[5][6] = {
      {R, R, R, R, R, B},  // the top-right corner is the bottom-right colour
      {R, R, R, R, B, B}, {R, R, W, W, B, B}, {R, B, B, B, B, B}, {B, B, B, B, B, B},  // so is the bottom-left one
  };
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Pixel(img, x, y), expected[y][x]) << x << "," << y;

  img.fill(Qt::white);
  {
    QPainter p(&img);
    DrawOutlineRect(&p, QRect(1, 1, 3, 3), Qt::red);
    DrawFrame3D(nullptr, QRect(0, 0, 6, 5), Qt::red, 1, Qt::red);  // no canvas: nothing
  }
  EXPECT_EQ(Pixel(img, 1, 1), R);
  EXPECT_EQ(Pixel(img, 3, 3), R);
  EXPECT_EQ(Pixel(img, 2, 2), W);
  EXPECT_EQ(Pixel(img, 4, 4), W);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
}

TEST(AmbrelButton, CreatedWithTheStoredDefaults) {
  TAmbrelButton b;
  EXPECT_EQ(b.size(), QSize(92, 25));
  EXPECT_EQ(b.focusPolicy(), Qt::StrongFocus);
  EXPECT_FALSE(b.Default());
  EXPECT_FALSE(b.Cancel());
  EXPECT_FALSE(b.Flat());
  EXPECT_FALSE(b.FocusRect());
  EXPECT_EQ(b.ModalResult(), mrNone);
  EXPECT_EQ(b.DefaultFrameColor(), clWindowFrame);
  EXPECT_EQ(b.FrameColor(), clBtnShadow);
  EXPECT_EQ(b.FocusFontColor(), clHighlight);
  EXPECT_EQ(b.MouseEnterColor(), clWindow);
  EXPECT_EQ(b.MouseEnterFontColor(), clHighlight);
  EXPECT_TRUE(b.ParentColor());
  b.SetColor(0x123456);
  EXPECT_FALSE(b.ParentColor());
  EXPECT_EQ(b.Color(), 0x123456);
}

TEST(AmbrelButton, OneDefaultButtonPerParent) {
  QWidget parent, other;
  auto* a = new TAmbrelButton(&parent);
  auto* b = new TAmbrelButton(&parent);
  auto* plain = new QPushButton(&parent);
  auto* elsewhere = new TAmbrelButton(&other);
  plain->setDefault(true);
  elsewhere->SetDefault(true);
  a->SetDefault(true);
  EXPECT_FALSE(plain->isDefault());
  b->SetDefault(true);  // set last, keeps it
  EXPECT_FALSE(a->Default());
  EXPECT_TRUE(b->Default());
  EXPECT_TRUE(elsewhere->Default());
  auto* orphan = new TAmbrelButton;
  orphan->SetDefault(true);
  EXPECT_TRUE(orphan->Default());
  delete orphan;
}

TEST(AmbrelButton, TheFocusedPushButtonIsTheDefaultOne) {
  Form f;
  auto* ok = f.Button("OK");
  auto* cancel = f.Button("Cancel", 100);
  auto* edit = new QLineEdit(&f.w);
  edit->move(0, 50);
  edit->show();
  QSignalSpy okClicks(ok, &QPushButton::clicked);

  ok->setFocus();
  EXPECT_TRUE(ok->Default());
  cancel->setFocus();
  EXPECT_TRUE(cancel->Default());
  EXPECT_FALSE(ok->Default());

  ok->setFocus();
  edit->setFocus();  // no push button: the default stays
  EXPECT_TRUE(ok->Default());
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(okClicks.count(), 1);
  QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Enter, Qt::AltModifier);
  EXPECT_EQ(okClicks.count(), 1);

  // A standard push button taking the focus takes the default role too.
  auto* plain = new QPushButton("x", &f.w);
  plain->move(200, 0);
  plain->show();
  plain->setFocus();
  EXPECT_FALSE(ok->Default());
}

TEST(AmbrelButton, EscapeClicksTheCancelButtonOnlyWhileItCanTakeTheFocus) {
  Form f;
  auto* cancel = f.Button("Cancel");
  cancel->SetCancel(true);
  auto* edit = new QLineEdit(&f.w);
  edit->move(0, 50);
  edit->show();
  edit->setFocus();
  QSignalSpy clicks(cancel, &QPushButton::clicked);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(clicks.count(), 1);
  QTest::keyClick(edit, Qt::Key_Escape, Qt::ShiftModifier);
  cancel->setEnabled(false);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(clicks.count(), 1);
}

TEST(AmbrelButton, MnemonicClicksOnlyWithAlt) {
  Form f;
  auto* ok = f.Button("&OK");
  auto* edit = new QLineEdit(&f.w);
  edit->move(0, 50);
  edit->show();
  edit->setFocus();
  QSignalSpy clicks(ok, &QPushButton::clicked);
  QTest::keyClick(edit, Qt::Key_O);
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_EQ(edit->text(), "o");
  QTest::keyClick(edit, Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(clicks.count(), 1);
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_O);
  EXPECT_EQ(clicks.count(), 1);
}

TEST(AmbrelButton, SpaceClicksOnReleaseAndEscapeTakesThePressBack) {
  Form f;
  auto* b = f.Button("Go");
  b->setFocus();
  QSignalSpy clicks(b, &QPushButton::clicked);
  QTest::keyPress(b, Qt::Key_Space);
  EXPECT_TRUE(b->SpacePressed());
  QTest::keyRelease(b, Qt::Key_Space);
  EXPECT_FALSE(b->SpacePressed());
  EXPECT_EQ(clicks.count(), 1);

  QTest::keyPress(b, Qt::Key_Space);
  QTest::keyPress(b, Qt::Key_Escape);
  EXPECT_FALSE(b->SpacePressed());
  QTest::keyRelease(b, Qt::Key_Space);
  EXPECT_EQ(clicks.count(), 1);
}

TEST(AmbrelButton, ShiftPressFocusesWithoutThePressedLook) {
  Form f;
  auto* b = f.Button("Go");
  auto* other = f.Button("Other", 100);
  other->setFocus();
  QSignalSpy clicks(b, &QPushButton::clicked);
  QTest::mousePress(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
  EXPECT_TRUE(b->hasFocus());
  EXPECT_FALSE(b->MousePressed());
  QTest::mouseRelease(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
  EXPECT_EQ(clicks.count(), 1);  // the click itself does not care

  QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_TRUE(b->MousePressed());
  QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_FALSE(b->MousePressed());
  EXPECT_EQ(clicks.count(), 2);

  QTest::mousePress(b, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_FALSE(b->MousePressed());
  QTest::mouseRelease(b, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(clicks.count(), 2);
}

TEST(AmbrelButton, ClickSetsTheModalResultOfItsDialog) {
  QDialog dialog;
  auto* ok = new TAmbrelButton(&dialog);
  ok->SetModalResult(mrOk);
  auto* none = new TAmbrelButton(&dialog);
  none->SetModalResult(mrNone);
  bool stayedOpen = false;
  QTimer::singleShot(0, [&] {
    dialog.setResult(mrRetry);
    none->Click();
    stayedOpen = dialog.isVisible() && dialog.result() == mrNone;
    ok->Click();
  });
  EXPECT_EQ(dialog.exec(), mrOk);
  EXPECT_TRUE(stayedOpen);
}

TEST(AmbrelButton, PaintsItsFramesByState) {
  TAmbrelButton b;
  b.SetCaption("");
  b.SetColor(0x00FF00);
  b.SetMouseEnterColor(0xFF0000);
  const int w = b.width(), h = b.height();
  const QRgb fill = 0x00FF00, hotFill = 0x0000FF;

  // Raised, not default: highlight and dark shadow outside, the fill colour
  // and the shadow one pixel in, then the fill.
  QImage img = b.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, w - 1, h - 1), Rgb(cl3DDkShadow));
  EXPECT_EQ(Pixel(img, 1, 1), fill);
  EXPECT_EQ(Pixel(img, w - 2, h - 2), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, 3, 3), fill);

  // Default: the frame colour outside, the same frames one pixel further in.
  b.SetDefaultFrameColor(0x808000);
  b.SetDefault(true);
  img = b.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 0), 0x008080u);
  EXPECT_EQ(Pixel(img, 1, 1), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, w - 2, h - 2), Rgb(cl3DDkShadow));

  // Flat: one frame in the default frame colour while default or hot, else the frame colour.
  b.SetFlat(true);
  b.SetFrameColor(0x000080);
  img = b.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 0), 0x008080u);
  b.SetDefault(false);
  img = b.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 0), 0x800000u);
  EXPECT_EQ(Pixel(img, 1, 1), fill);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&b, &enter);
  EXPECT_TRUE(b.MouseInside());
  img = b.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 0), 0x008080u);
  EXPECT_EQ(Pixel(img, 1, 1), hotFill);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&b, &leave);
  EXPECT_FALSE(b.MouseInside());
}

TEST(AmbrelButton, MouseEnterAndLeaveAreReported) {
  TAmbrelButton b;
  QSignalSpy enters(&b, &TAmbrelButton::OnMouseEnter), leaves(&b, &TAmbrelButton::OnMouseLeave);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&b, &enter);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&b, &leave);
  EXPECT_EQ(enters.count(), 1);
  EXPECT_EQ(leaves.count(), 1);
}

}  // namespace
}  // namespace qx
