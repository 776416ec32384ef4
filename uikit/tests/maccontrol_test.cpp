/*
 * Tests the behaviour a custom control inherits: mouse capture and clicks, hot tracking, border
 * and client area, image and caption layout, and the links to an image list and an action. Probe
 * stands in for a real control, making protected layout helpers callable and counting hot changes
 * and paints. Tests about the mouse, focus or painting place it in a Form with an active window,
 * while layout and property tests use a bare Probe of 100 x 40, the size all expected rectangles
 * are worked out from. A press starts a capture, and either a release or CancelCapture ends it, so
 * tests that press also end the press before going on.
 */
#include "uikit/mac/maccontrol.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"

namespace qx {
namespace {

// The using declarations make inherited protected methods public, so that tests can call them
// directly. The fixed size is part of the contract with the tests, whose coordinates assume it.
class Probe : public TmacCustomControl {
public:
  explicit Probe(QWidget* parent = nullptr) : TmacCustomControl(parent) { resize(100, 40); }
  using TmacCustomControl::GetFaceColor;
  using TmacCustomControl::GetImageRect;
  using TmacCustomControl::GetImageSpacing;
  using TmacCustomControl::GetTextRect;
  using TmacCustomControl::GetTextSize;
  using TmacCustomControl::MouseCaptureDown;
  int hotChanges = 0, paints = 0;

protected:
  void HotChanged() override { ++hotChanges; }
  void Paint(QPainter& p) override {
    ++paints;
    // Solid green marks exactly the client area: any pixel of another colour in a grab belongs to
    // the border or the band around it.
    p.fillRect(ClientRect().ToQRect(), Qt::green);
  }
};

struct Form {
  // Owns the Probe through Qt's parent link. The window must really be active before a test
  // starts, because focus checks and the hot flag after CancelCapture depend on it.
  QWidget w;
  Probe* c;
  Form() {
    InstallPaletteSystemColors();
    w.resize(300, 200);
    c = new Probe(&w);
    c->move(10, 10);
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
};

QRgb Pixel(const QImage& img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}

// Delivers a move with the given buttons held, bypassing the real cursor. The position is relative
// to w and may lie outside it, as happens while a control holds the mouse.
void Move(QWidget* w, QPoint pos, Qt::MouseButtons held) {
  QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

QImage Solid(int w, int h, QRgb rgb) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(rgb);
  return img;
}

TEST(MacControl, CreatedWithTheBaseDefaults) {
  Probe c;
  EXPECT_EQ(c.Border(), mcbNone);
  EXPECT_EQ(c.BorderWidth(), 0);
  EXPECT_EQ(c.BorderColor(), clBtnFace);
  EXPECT_EQ(c.FlatColor(), clBtnShadow);
  EXPECT_TRUE(c.BlendColor());
  EXPECT_EQ(c.ImageIndex(), -1);
  EXPECT_EQ(c.ImageLayout(), milLeft);
  EXPECT_EQ(c.Indent(), 0);
  EXPECT_EQ(c.Images(), nullptr);
  EXPECT_EQ(c.PressPoint(), QPoint(-1, -1));
  EXPECT_FALSE(c.Hot());
  EXPECT_FALSE(c.Pressed());

  // Colours: the parent's while ParentColor is set, lightened by 35 for the face.
  Probe parent;
  parent.SetColor(0x102030);
  auto* child = new Probe(&parent);
  EXPECT_EQ(child->Color(), 0x102030);
  // 35 is 0x23, so 0x10, 0x20 and 0x30 become 0x33, 0x43 and 0x53. Without blending the face is
  // the plain colour.
  EXPECT_EQ(child->GetFaceColor(), 0x334353);
  child->SetBlendColor(false);
  EXPECT_EQ(child->GetFaceColor(), 0x102030);
  // Setting a colour of its own clears ParentColor, so the parent's later change to gray must not
  // reach the child.
  child->SetColor(0x000080);
  EXPECT_FALSE(child->ParentColor());
  parent.SetColor(0x808080);
  EXPECT_EQ(child->Color(), 0x000080);
}

TEST(MacControl, LeftPressCapturesAndAReleaseInsideClicks) {
  Form f;
  Probe* c = f.c;
  QSignalSpy clicks(c, &TmacCustomControl::OnClick), doubles(c, &TmacCustomControl::OnDblClick);

  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(10, 12));
  EXPECT_TRUE(c->Pressed());
  EXPECT_EQ(c->PressPoint(), QPoint(10, 12));
  EXPECT_TRUE(c->hasFocus());
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(10, 12));
  EXPECT_FALSE(c->Pressed());
  // (-1, -1) means that no press is under way; it is also the value a new control starts with.
  EXPECT_EQ(c->PressPoint(), QPoint(-1, -1));
  EXPECT_EQ(clicks.count(), 1);

  // Released outside: no click.
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(10, 12));
  // x = 150 is beyond the 100 pixel width, yet the control still gets the release and must end the
  // press without clicking.
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(150, 12));
  EXPECT_EQ(clicks.count(), 1);

  // Right and middle presses never capture but still take the focus.
  auto* other = new Probe(&f.w);
  other->move(150, 10);
  other->show();
  // The focus is moved away before each press, otherwise the check below would pass on the focus
  // left from the press before.
  other->setFocus();
  for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mousePress(c, b, {}, QPoint(5, 5));
    EXPECT_FALSE(c->Pressed());
    EXPECT_TRUE(c->hasFocus());
    QTest::mouseRelease(c, b, {}, QPoint(5, 5));
    other->setFocus();
  }
  EXPECT_EQ(clicks.count(), 1);

  // A left press needs ssLeft or ssDouble in Shift.
  c->MouseCaptureDown(mbLeft, ssShift, 5, 5);
  EXPECT_FALSE(c->Pressed());
  c->MouseCaptureDown(mbLeft, ssDouble, 5, 5);
  EXPECT_TRUE(c->Pressed());
  // Ends the capture started by the direct call, so the double click below begins from an
  // unpressed control.
  c->CancelCapture();

  // The second press of a double click is no capture press and no click.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), c->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(c, &dbl);
  EXPECT_FALSE(c->Pressed());
  // This release has no captured press before it, so the click count stays at one although the
  // mouse is inside.
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(doubles.count(), 1);
  EXPECT_EQ(clicks.count(), 1);
}

TEST(MacControl, HotFollowsTheMouseAlsoWhileCaptured) {
  Form f;
  Probe* c = f.c;
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(c, &enter);
  EXPECT_TRUE(c->Hot());
  EXPECT_EQ(c->hotChanges, 1);
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
  // Outside the control while the button is held: the hot flag drops, but the capture lasts until
  // the release.
  Move(c, QPoint(150, 5), Qt::LeftButton);
  EXPECT_FALSE(c->Hot());
  EXPECT_TRUE(c->Pressed());
  Move(c, QPoint(6, 5), Qt::LeftButton);
  EXPECT_TRUE(c->Hot());
  // One change each for entering, leaving and coming back; the press itself adds none. The leave
  // event at the end makes the fourth.
  EXPECT_EQ(c->hotChanges, 3);
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(6, 5));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(c, &leave);
  EXPECT_FALSE(c->Hot());
  EXPECT_EQ(c->hotChanges, 4);
}

TEST(MacControl, BorderAndBandStayOutOfTheClientArea) {
  Form f;
  Probe* c = f.c;
  c->SetBorder(mcbFlat);
  c->SetBorderWidth(3);
  c->SetFlatColor(0x0000FF);
  c->SetBorderColor(0x404040);
  // The flat border takes 1 pixel and the band 3, so each side loses 4 and each dimension 8,
  // giving a client area of 92 x 32.
  EXPECT_EQ(c->ClientWidth(), 100 - 8);
  EXPECT_EQ(c->ClientHeight(), 40 - 8);
  QImage img = c->grab().toImage();
  // The flat colour 0x0000FF is red as a TColor, which is 0xFF0000 in a QRgb pixel.
  EXPECT_EQ(Pixel(img, 0, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(img, 99, 39), 0xFF0000u);
  // 0x40 lightened by 35 (0x23) is 0x63. The band follows BlendColor just as the face does.
  EXPECT_EQ(Pixel(img, 1, 20), 0x636363u);  // the band, lightened
  EXPECT_EQ(Pixel(img, 3, 3), 0x636363u);
  EXPECT_EQ(Pixel(img, 4, 4), 0x00FF00u);
  c->SetBlendColor(false);
  img = c->grab().toImage();
  // Column 96 is the first band column on the right: 96 to 98 are band and 99 is the border.
  EXPECT_EQ(Pixel(img, 96, 20), 0x404040u);

  // Mouse positions are client positions.
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(10, 10));
  // The widget position (10, 10) less the 4 pixels of border and band.
  EXPECT_EQ(c->PressPoint(), QPoint(6, 6));
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(10, 10));

  c->SetBorderWidth(0);
  c->SetBorder(mcbMac);
  // The Mac border is 2 pixels wide on each side and the band is gone, so 100 - 4 remain.
  EXPECT_EQ(c->ClientWidth(), 96);
  img = c->grab().toImage();
  EXPECT_EQ(Pixel(img, 1, 1), ColorToQColor(clWindowFrame).rgb() & 0xFFFFFF);
  EXPECT_EQ(Pixel(img, 2, 2), 0x00FF00u);
}

TEST(MacControl, ImageAndCaptionAreCentredAsAPair) {
  Probe c;
  TCustomImageList list(16, 16);
  list.Add(Solid(16, 16, 0xFF0000));
  list.Add(Solid(16, 16, 0x0000FF));
  EXPECT_TRUE(c.GetImageRect().IsEmpty());
  c.SetImages(&list);
  c.SetImageIndex(0);
  // No caption: the image is centred and there is no spacing.
  EXPECT_EQ(c.GetImageRect(), (TmacRect{42, 12, 58, 28}));
  EXPECT_EQ(c.GetImageSpacing(), -1);

  c.SetCaption("Hello");
  c.SetIndent(5);
  EXPECT_EQ(c.GetImageSpacing(), 5);
  c.SetImageIndex(1);
  EXPECT_EQ(c.GetImageSpacing(), 5);
  // The list holds indexes 0 and 1. With an index past its end there is no image to pair with the
  // caption, so the spacing is -1 again, although caption and indent are still set.
  c.SetImageIndex(2);
  EXPECT_EQ(c.GetImageSpacing(), -1);
  c.SetImageIndex(0);

  const TmacRect t = c.GetTextSize();
  // The layout counts 2 extra pixels on each item, so the text enters as its size plus 2 and the
  // 16 pixel image as 18.
  const int tw = t.Width() + 2, th = t.Height() + 2;
  const int textX = (100 - t.Width()) / 2, textY = (40 - t.Height()) / 2;
  // Each item starts from its own centred position and moves away by half of the other item plus
  // the indent: the image goes left by tw / 2 + 5, the text right by 9 + 5.
  EXPECT_EQ(c.GetImageRect().Left, 42 - tw / 2 - 5);
  EXPECT_EQ(c.GetTextRect().Left, textX + 18 / 2 + 5);
  c.SetImageLayout(milRight);
  EXPECT_EQ(c.GetImageRect().Left, 42 + tw / 2 + 5);
  EXPECT_EQ(c.GetTextRect().Left, textX - 18 / 2 - 5);
  c.SetImageLayout(milTop);
  // Stacked layouts shift by the halves alone; the indent of 5 counts only side by side.
  EXPECT_EQ(c.GetImageRect(), (TmacRect{42, 12 - th / 2, 58, 28 - th / 2}));
  EXPECT_EQ(c.GetTextRect().Top, textY + 9);
  c.SetImageLayout(milBottom);
  EXPECT_EQ(c.GetImageRect().Top, 12 + th / 2);
  EXPECT_EQ(c.GetTextRect().Top, textY - 9);
}

TEST(MacControl, ImageListIsReferencedNotOwned) {
  Form f;
  Probe* c = f.c;
  auto list = std::make_unique<TCustomImageList>(8, 8);
  // Lets the paints caused by showing the form run first, so that the counter starts from a quiet
  // control.
  QApplication::processEvents();
  c->paints = 0;
  c->SetImageIndex(1);  // no list: nothing to repaint
  QApplication::processEvents();
  EXPECT_EQ(c->paints, 0);
  c->SetImages(list.get());
  c->paints = 0;
  list->Add(Solid(8, 8, 0xFF0000));  // the list's change repaints
  QApplication::processEvents();
  EXPECT_GT(c->paints, 0);
  // The list dies while the control still refers to it. The control must forget it by itself, or
  // Images would return a dangling pointer.
  list.reset();
  EXPECT_EQ(c->Images(), nullptr);
}

TEST(MacControl, CancelCaptureEndsThePressWithoutAClick) {
  Form f;
  Probe* c = f.c;
  QSignalSpy clicks(c, &TmacCustomControl::OnClick);
  // The hot flag after CancelCapture comes from the real cursor position, so synthesized events
  // are not enough here.
  QCursor::setPos(c->mapToGlobal(QPoint(20, 20)));
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(20, 20));
  c->CancelCapture();
  EXPECT_FALSE(c->Pressed());
  EXPECT_EQ(c->PressPoint(), QPoint(-1, -1));
  EXPECT_TRUE(c->Hot());  // the cursor is over it and its form is active
  // The late release finds no press to complete and must not count as a click.
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(clicks.count(), 0);

  // In a form that is not active the hot flag stays as it was.
  QWidget other;
  other.resize(200, 100);
  auto* d = new Probe(&other);
  other.show();
  QCursor::setPos(d->mapToGlobal(QPoint(20, 20)));
  // The cursor is over d, but its form was not made active, so the flag keeps its initial false.
  d->CancelCapture();
  EXPECT_FALSE(d->Hot());
}

TEST(MacControl, ActionLinkFollowsTheActionWhileTheControlShowsItsValues) {
  Probe c;
  QAction act("&Open");
  // QAction has no image index of its own, so it travels as a dynamic property. Setting one does
  // not emit QAction::changed, so following it takes more than listening to that signal.
  act.setProperty("ImageIndex", 2);
  c.SetAction(&act);
  EXPECT_EQ(c.Caption(), "&Open");
  EXPECT_EQ(c.ImageIndex(), 2);
  act.setText("&Close");
  act.setEnabled(false);
  act.setProperty("ImageIndex", 3);
  EXPECT_EQ(c.Caption(), "&Close");
  EXPECT_FALSE(c.isEnabled());
  EXPECT_EQ(c.ImageIndex(), 3);
  // A caption of its own unlinks the caption only.
  c.SetCaption("Mine");
  act.setText("Other");
  act.setEnabled(true);
  EXPECT_EQ(c.Caption(), "Mine");
  // The enabled state still follows the action after the caption has gone its own way: each linked
  // value is tracked separately.
  EXPECT_TRUE(c.isEnabled());

  QSignalSpy triggered(&act, &QAction::triggered);
  c.Click();
  EXPECT_EQ(triggered.count(), 1);
  {
    QAction gone("x");
    // Replaces act as the linked action. When gone is destroyed at the end of the block, the
    // control must drop its pointer.
    c.SetAction(&gone);
  }
  EXPECT_EQ(c.Action(), nullptr);
}

}  // namespace
}  // namespace qx
