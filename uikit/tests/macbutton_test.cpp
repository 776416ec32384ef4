#include "uikit/mac/macbutton.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "foundation/gui/winutils.h"

namespace qx {
namespace {

struct Form {
  QWidget w;
  Form() {
    InstallPaletteSystemColors();
    w.resize(400, 200);
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  template <class B>
  B* Add(int x, int group = 0) {
    auto* b = new B(&w);
    b->move(x, 0);
    b->show();
    if constexpr (std::is_base_of_v<TmacCustomSpeedButton, B>) b->SetGroupIndex(group);
    return b;
  }
};

QRgb Pixel(const QImage& img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}
QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}
void Enter(QWidget* w) {
  QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(w, &e);
}
void Leave(QWidget* w) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(w, &e);
}

TEST(MacButton, CreatedWithTheirDefaults) {
  TmacCustomButton push;
  EXPECT_EQ(push.size(), QSize(64, 26));
  EXPECT_TRUE(push.TabStop());
  EXPECT_FALSE(push.Default());
  EXPECT_FALSE(push.Cancel());
  EXPECT_EQ(push.ModalResult(), 0);
  TmacSpeedButton speed;
  EXPECT_EQ(speed.size(), QSize(25, 20));
  EXPECT_FALSE(speed.TabStop());
  EXPECT_FALSE(speed.Down());
  EXPECT_EQ(speed.DownColor(), clBtnFace);
  EXPECT_EQ(speed.InColor(), clWindow);
  EXPECT_TRUE(speed.Rounded());
  EXPECT_FALSE(speed.Flat() || speed.Raised() || speed.ShowCaption() || speed.AllowAllUp());
  EXPECT_EQ(speed.GroupIndex(), 0);
}

TEST(MacSpeedButton, GroupsKeepOneButtonDown) {
  Form f;
  auto* a = f.Add<TmacSpeedButton>(0, 1);
  auto* b = f.Add<TmacSpeedButton>(30, 1);
  auto* other = f.Add<TmacSpeedButton>(60, 2);
  auto* loose = f.Add<TmacSpeedButton>(90, 0);

  // Group 0 never latches; its click still comes.
  QSignalSpy looseClicks(loose, &TmacCustomControl::OnClick);
  loose->SetDown(true);
  EXPECT_FALSE(loose->Down());
  loose->Click();
  EXPECT_FALSE(loose->Down());
  EXPECT_EQ(looseClicks.count(), 1);

  a->SetDown(true);
  other->SetDown(true);
  b->Click();
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(other->Down());  // another group
  b->Click();
  EXPECT_TRUE(b->Down());  // the down button of the group stays down
  b->SetDown(false);
  EXPECT_TRUE(b->Down());

  // AllowAllUp reaches the whole group; then the down button can be released.
  a->SetAllowAllUp(true);
  EXPECT_TRUE(b->AllowAllUp());
  EXPECT_FALSE(other->AllowAllUp());
  b->Click();
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(a->Down());

  // Leaving the group does not release a button that may not go up.
  other->SetGroupIndex(0);
  EXPECT_TRUE(other->Down());
  // Joining a group with a down button releases that one.
  a->SetDown(true);
  b->SetAllowAllUp(false);
  auto* joiner = f.Add<TmacSpeedButton>(120, 3);
  joiner->SetDown(true);
  joiner->SetGroupIndex(1);
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(joiner->Down());
}

TEST(MacSpeedButton, MouseClickLatchesAndCornersDoNotCapture) {
  Form f;
  auto* b = f.Add<TmacSpeedButton>(0, 1);
  auto* edit = new QLineEdit(&f.w);
  edit->move(0, 100);
  edit->show();
  edit->setFocus();
  QSignalSpy clicks(b, &TmacCustomControl::OnClick);
  Enter(b);
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 10));
  EXPECT_TRUE(b->Pressed());
  EXPECT_TRUE(edit->hasFocus());  // a speed button never takes the focus
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 10));
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(clicks.count(), 1);

  // The bottom-right corner pixel lies outside the rounded region.
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(24, 19));
  EXPECT_FALSE(b->Pressed());
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(24, 19));
}

TEST(MacSpeedButton, APopupMenuDropsDownInsteadOfClicking) {
  Form f;
  auto* b = f.Add<TmacSpeedButton>(0);
  QMenu menu;
  b->SetPopupMenu(&menu);
  QSignalSpy clicks(b, &TmacCustomControl::OnClick);
  // An empty menu: a normal button.
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(12, 10));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_FALSE(menu.isVisible());

  menu.addAction("One");
  Enter(b);
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 10));
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.pos(), b->mapToGlobal(QPoint(0, b->height())));
  EXPECT_EQ(menu.property("PopupComponent").value<QObject*>(), b);
  EXPECT_FALSE(b->Pressed());
  EXPECT_FALSE(b->Hot());
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 10));
  EXPECT_EQ(clicks.count(), 1);
  menu.hide();

  // A right click shows no context menu.
  QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(b, &context);
  EXPECT_FALSE(menu.isVisible());
}

TEST(MacSpeedButton, FacesByState) {
  Form f;
  auto* b = f.Add<TmacSpeedButton>(0, 1);
  b->SetColor(0x808080);
  b->SetDownColor(0x404040);
  b->SetInColor(0x202020);
  const QRgb face = 0xA3A3A3;  // lightened by 35
  const int w = b->width(), h = b->height();
  Leave(b);  // the window may have opened under the cursor

  // Up, rounded: a raised frame and the corners in the face colour.
  QImage img = b->grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 0), face);
  EXPECT_EQ(Pixel(img, 0, 10), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, w - 1, 10), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, 12, 10), face);

  // Flat: no frame until the mouse is over it.
  b->SetFlat(true);
  EXPECT_EQ(Pixel(b->grab().toImage(), 0, 10), face);
  Enter(b);
  EXPECT_EQ(Pixel(b->grab().toImage(), 0, 10), Rgb(clBtnHighlight));
  Leave(b);
  b->SetFlat(false);
  // Raised and not hot: no frame either.
  b->SetRaised(true);
  EXPECT_EQ(Pixel(b->grab().toImage(), 0, 10), face);
  b->SetRaised(false);

  // Down: the down colour lightened by 8, sunken.
  b->SetDown(true);
  img = b->grab().toImage();
  EXPECT_EQ(Pixel(img, 12, 10), 0x484848u);
  EXPECT_EQ(Pixel(img, 0, 10), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, 0, 0), face);
  // Pressed with the mouse over it: the in colour.
  Enter(b);
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 10));
  EXPECT_EQ(Pixel(b->grab().toImage(), 12, 10), 0x282828u);
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 10));

  // The drop-down mark with a popup menu, one pixel further while down.
  QMenu menu;
  b->SetPopupMenu(&menu);
  b->SetAllowAllUp(true);
  b->SetDown(false);
  EXPECT_FALSE(b->Down());
  img = b->grab().toImage();
  EXPECT_EQ(Pixel(img, w - 4, h - 6), Rgb(clWindowFrame));
}

TEST(MacButton, EnterClicksTheDefaultOrTheFocusedButton) {
  Form f;
  auto* ok = f.Add<TmacCustomButton>(0);
  auto* cancel = f.Add<TmacCustomButton>(70);
  auto* other = f.Add<TmacCustomButton>(140);
  auto* edit = new QLineEdit(&f.w);
  edit->move(0, 100);
  edit->show();
  edit->setFocus();
  ok->SetDefault(true);
  cancel->SetCancel(true);
  QSignalSpy okClicks(ok, &TmacCustomControl::OnClick), cancelClicks(cancel, &TmacCustomControl::OnClick),
      otherClicks(other, &TmacCustomControl::OnClick);

  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(okClicks.count(), 1);
  QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(okClicks.count(), 1);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(cancelClicks.count(), 1);

  other->setFocus();
  EXPECT_TRUE(other->Active());
  EXPECT_FALSE(ok->Active());
  QTest::keyClick(other, Qt::Key_Enter);
  EXPECT_EQ(otherClicks.count(), 1);
  EXPECT_EQ(okClicks.count(), 1);
  edit->setFocus();
  EXPECT_TRUE(ok->Active());

  // The caption's accelerator: plain where no control takes letters, with Alt anywhere.
  other->SetCaption("&Go");
  QTest::keyClick(cancel, Qt::Key_G);
  EXPECT_EQ(otherClicks.count(), 2);
  QTest::keyClick(edit, Qt::Key_G);
  EXPECT_EQ(otherClicks.count(), 2);
  QTest::keyClick(edit, Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(otherClicks.count(), 3);
}

TEST(MacButton, TheDialogTakesTheModalResult) {
  QDialog dialog;
  auto* b = new TmacCustomButton(&dialog);
  b->SetModalResult(7);
  QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); });
  EXPECT_EQ(dialog.exec(), 7);
}

TEST(MacSpeedButton, ACheckedActionHoldsTheButtonDown) {
  Form f;
  auto* b = f.Add<TmacSpeedButton>(0, 1);
  b->SetAllowAllUp(true);
  QAction act("Bold");
  act.setCheckable(true);
  act.setChecked(true);
  b->SetAction(&act);
  EXPECT_TRUE(b->Down());
  act.setChecked(false);
  EXPECT_FALSE(b->Down());
  // A click toggles Down and runs the action, which follows.
  b->Click();
  EXPECT_TRUE(b->Down());
  EXPECT_TRUE(act.isChecked());
}

}  // namespace
}  // namespace qx
