/*
 * Drives the check box through its setters, synthesized mouse and key events and grabbed pictures,
 * and checks state, click count and pixels after each step. Tests that need focus, capture or
 * painting build a Form, which puts the box into an active window; the others use a bare control,
 * since setters and signals work without one. Clicks are counted by a QSignalSpy on the OnClick
 * signal of the base class. Pictures are compared with system colours looked up at run time, so
 * the palette colours must be installed first, as Form does.
 */
#include "uikit/mac/maccheckbox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"

namespace qx {
namespace {

// The box is a child of w, so Qt deletes it with the window and no test frees it.
struct Form {
  QWidget w;
  TmacCheckbox* box;
  Form() {
    InstallPaletteSystemColors();
    w.resize(300, 100);
    box = new TmacCheckbox(&w);
    box->move(10, 10);
    // Gives the painted face a known value: each 0x80 channel is lightened by 35 (0x23) to 0xA3,
    // the face colour the paint test expects.
    box->SetColor(0x808080);
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
};

// The mask drops the alpha byte, so a pixel compares equal to a plain 0xRRGGBB number.
QRgb Pixel(const QImage& img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}
// TColor keeps red in its low byte while QRgb keeps blue there, so expected colours must be
// converted before they are compared with pixels.
QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}
// Sends the event straight to the widget, so the result does not depend on where the real cursor
// is.
void Enter(QWidget* w) {
  QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(w, &e);
}
QImage Solid(int w, int h, QRgb rgb) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(rgb);
  return img;
}

TEST(MacCheckbox, CreatedUncheckedWithTheBoxAtTheLeft) {
  TmacCheckbox box;
  EXPECT_EQ(box.size(), QSize(97, 17));
  EXPECT_TRUE(box.TabStop());
  EXPECT_EQ(box.State(), mcbUnchecked);
  EXPECT_EQ(box.Alignment(), taRightJustify);
  EXPECT_FALSE(box.AllowGrayed() || box.UseImages() || box.Checked());
  EXPECT_EQ(box.CheckedImageIndex(), -1);
}

TEST(MacCheckbox, EveryStateChangeRaisesOneClick) {
  TmacCheckbox box;
  QSignalSpy clicks(&box, &TmacCustomControl::OnClick);
  // Code may set the grayed state while AllowGrayed is still false. Setting the same state again
  // must stay silent.
  box.SetState(mcbGrayed);
  EXPECT_EQ(clicks.count(), 1);
  box.SetState(mcbGrayed);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_FALSE(box.Checked());
  box.SetChecked(true);
  EXPECT_EQ(box.State(), mcbChecked);
  EXPECT_EQ(clicks.count(), 2);

  // Turning AllowGrayed off on a grayed box checks it.
  box.SetAllowGrayed(true);
  box.SetState(mcbGrayed);
  box.SetAllowGrayed(false);
  EXPECT_EQ(box.State(), mcbChecked);
  // The third click came from setting grayed, the fourth from the forced change to checked;
  // switching AllowGrayed on raised none.
  EXPECT_EQ(clicks.count(), 4);

  // No toggle starts from inside the click of a change.
  QObject::connect(&box, &TmacCustomControl::OnClick, &box, [&box] { box.Toggle(); });
  // The handler calls Toggle while SetState is still raising its click. If that nested call took
  // effect, the box would leave the state just set and click again.
  box.SetState(mcbUnchecked);
  EXPECT_EQ(box.State(), mcbUnchecked);
}

TEST(MacCheckbox, MouseClicksCycleTheStates) {
  Form f;
  struct Case {
    bool allowGrayed;
    std::vector<TmacCheckBoxState> states;
  } cases[] = {
      {false, {mcbChecked, mcbUnchecked, mcbChecked}},
      {true, {mcbGrayed, mcbChecked, mcbUnchecked, mcbGrayed}},
  };
  for (const Case& k : cases) {
    f.box->SetAllowGrayed(k.allowGrayed);
    f.box->SetState(mcbUnchecked);
    // Created after the reset to unchecked, because that reset may raise a click of its own: the
    // first case ends checked.
    QSignalSpy clicks(f.box, &TmacCustomControl::OnClick);
    int n = 0;
    for (TmacCheckBoxState s : k.states) {
      QTest::mouseClick(f.box, Qt::LeftButton, {}, QPoint(8, 8));
      EXPECT_EQ(f.box->State(), s) << n;
      // The state change clicks, then the release inside the control clicks again.
      EXPECT_EQ(clicks.count(), 2 * ++n);
    }
  }

  // Right of the caption's end nothing is captured and the state stays.
  f.box->SetCaption("Go");
  f.box->SetState(mcbUnchecked);
  // x = 90 is still inside the 97 pixel wide control, so the miss is due to the short caption and
  // not to the control's edge.
  QTest::mouseClick(f.box, Qt::LeftButton, {}, QPoint(90, 8));
  EXPECT_EQ(f.box->State(), mcbUnchecked);
  EXPECT_FALSE(f.box->Pressed());
}

TEST(MacCheckbox, KeysClickButDoNotToggle) {
  Form f;
  f.box->setFocus();
  f.box->SetDefault(true);
  f.box->SetCaption("&Show");
  QSignalSpy clicks(f.box, &TmacCustomControl::OnClick);
  QTest::keyClick(f.box, Qt::Key_Space);
  EXPECT_EQ(clicks.count(), 0);
  QTest::keyClick(f.box, Qt::Key_Return);
  QTest::keyClick(f.box, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(clicks.count(), 2);
  // Both clicks left the state alone: raising OnClick and toggling are separate, and keys do only
  // the first.
  EXPECT_EQ(f.box->State(), mcbUnchecked);
}

TEST(MacCheckbox, PaintsTheBoxAndTheMark) {
  Form f;
  TmacCheckbox* box = f.box;
  const QRgb face = 0xA3A3A3;
  // The 12 x 12 box two pixels from the left, vertically centred (top 2).
  QImage img = box->grab().toImage();
  EXPECT_EQ(Pixel(img, 2, 8), Rgb(clWindowFrame));
  EXPECT_EQ(Pixel(img, 13, 8), Rgb(clWindowFrame));
  EXPECT_EQ(Pixel(img, 3, 8), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, 5, 8), face);

  box->SetState(mcbChecked);
  img = box->grab().toImage();
  EXPECT_EQ(Pixel(img, 5, 8), Rgb(clWindowFrame));
  EXPECT_EQ(Pixel(img, 15, 4), Rgb(ShiftColor(clBtnShadow, 48, 48, 48, true)));  // the mark leaves the box

  box->SetState(mcbGrayed);
  img = box->grab().toImage();
  EXPECT_EQ(Pixel(img, 5, 8), Rgb(ShiftColor(clBtnShadow, 64, 64, 64, false)));
  // Each face channel goes from 0xA3 to 0xC3, 32 lighter, so a grayed box differs from an
  // unchecked one inside as well.
  EXPECT_EQ(Pixel(img, 10, 10), Rgb(ShiftColor(0xA3A3A3, 32, 32, 32, true)));

  // Pressed with the mouse over it: sunken.
  box->SetState(mcbUnchecked);
  Enter(box);
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(Pixel(box->grab().toImage(), 3, 8), Rgb(clBtnShadow));
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(8, 8));

  // At the right edge with an empty caption: two pixels in.
  box->SetAlignment(taCenter);
  // Centring is refused and the previous alignment stays in force.
  EXPECT_EQ(box->Alignment(), taRightJustify);
  box->SetAlignment(taLeftJustify);
  img = box->grab().toImage();
  // Columns 81 and 92 are the two outer columns of the 12 pixel box; column 2, where it stood
  // before, must now show plain face.
  EXPECT_EQ(Pixel(img, 97 - 16, 8), Rgb(clWindowFrame));
  EXPECT_EQ(Pixel(img, 97 - 5, 8), Rgb(clWindowFrame));
  EXPECT_EQ(Pixel(img, 2, 8), face);
}

TEST(MacCheckbox, ImagesShowWhatAReleaseWouldGive) {
  Form f;
  TmacCheckbox* box = f.box;
  TCustomImageList list(10, 10);
  list.Add(Solid(10, 10, 0xFF0000));  // unchecked
  list.Add(Solid(10, 10, 0x00FF00));  // checked
  list.Add(Solid(10, 10, 0x0000FF));  // grayed
  box->SetUseImages(true);
  box->SetImages(&list);
  box->SetUnCheckedImageIndex(0);
  box->SetCheckedImageIndex(1);
  box->SetGrayedImageIndex(2);
  const QPoint cell(2, (17 - 10) / 2);
  EXPECT_EQ(Pixel(box->grab().toImage(), cell.x(), cell.y()), 0xFF0000u);
  Enter(box);
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_EQ(Pixel(box->grab().toImage(), cell.x(), cell.y()), 0x00FF00u);
  // Changed in the middle of the press: the state after unchecked is now grayed instead of
  // checked, and the preview must follow before the button is released.
  box->SetAllowGrayed(true);
  EXPECT_EQ(Pixel(box->grab().toImage(), cell.x(), cell.y()), 0x0000FFu);
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_EQ(box->State(), mcbGrayed);
  EXPECT_EQ(Pixel(box->grab().toImage(), cell.x(), cell.y()), 0x0000FFu);
}

}  // namespace
}  // namespace qx
