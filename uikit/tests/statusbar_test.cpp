#include "uikit/statusbar.h"
#include <ostream>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"

namespace qx {
namespace {

// A shown window with a bar along its top.
struct Window {
  QWidget w;
  TAmbrelStatusBar* bar = new TAmbrelStatusBar(&w);
  explicit Window(int width = 400, int height = 19) {
    w.resize(width, 100);
    bar->setGeometry(0, 0, width, height);
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
  }
  TAmbrelStatusPanel* Add(int width, const QString& text = QString()) {
    TAmbrelStatusPanel* p = bar->Panels().Add();
    p->SetWidth(width);
    p->SetText(text);
    return p;
  }
};

QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}

// Pixels in the rectangle that differ from the colour.
int OtherPixels(const QImage& img, const QRect& r, QRgb color) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != color) ++n;
  return n;
}

struct LayoutCase {
  const char* name;
  TOSBarStyle style;
  TOPanelAlign align;
  unsigned leftSpace;
  int barWidth;
  std::vector<int> widths;  // 0: a hidden panel of width 60
  std::vector<QRect> rects;
};

// Test names stay readable in the test list.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class StatusBarLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(StatusBarLayoutTest, PlacesPanels) {
  const LayoutCase& c = GetParam();
  TAmbrelStatusBar bar;
  bar.resize(c.barWidth, 19);
  bar.SetStyle(c.style);
  bar.SetPanelAlign(c.align);
  bar.SetLeftSpace(c.leftSpace);
  for (int w : c.widths) {
    TAmbrelStatusPanel* p = bar.Panels().Add();
    p->SetWidth(w ? w : 60);
    p->SetVisible(w != 0);
  }
  for (int i = 0; i < bar.Panels().Count(); ++i) EXPECT_EQ(bar.PanelRect(i), c.rects[i]) << "panel " << i;
}

// Windows look with grip: the panels lie in x 0..384 (less the left space), y 2..19.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusBarLayoutTest,
    testing::Values(LayoutCase{"LeftLastReachesGrip",
                               obsWindows,
                               opalLeft,
                               0,
                               400,
                               {50, 60, 70},
                               {QRect(0, 2, 50, 17), QRect(52, 2, 60, 17), QRect(114, 2, 270, 17)}},
                    LayoutCase{"LeftSpace",
                               obsWindows,
                               opalLeft,
                               10,
                               400,
                               {50, 60, 70},
                               {QRect(10, 2, 50, 17), QRect(62, 2, 60, 17), QRect(124, 2, 260, 17)}},
                    LayoutCase{"RightFirstReachesLeftEdge",
                               obsWindows,
                               opalRight,
                               0,
                               400,
                               {50, 60, 70},
                               {QRect(0, 2, 250, 17), QRect(252, 2, 60, 17), QRect(314, 2, 70, 17)}},
                    LayoutCase{"HiddenTakesNoSpace",
                               obsWindows,
                               opalLeft,
                               0,
                               400,
                               {50, 0, 70},
                               {QRect(0, 2, 50, 17), QRect(0, 0, 0, 19), QRect(52, 2, 332, 17)}},
                    LayoutCase{"NarrowBarEmptiesPanelsPastTheEdge",
                               obsWindows,
                               opalLeft,
                               0,
                               100,
                               {50, 60, 70},
                               {QRect(0, 2, 50, 17), QRect(52, 2, 32, 17), QRect(84, 2, 0, 17)}},
                    LayoutCase{
                        "MacStrip", obsMac, opalLeft, 0, 400, {50, 60}, {QRect(4, 1, 50, 16), QRect(56, 1, 324, 16)}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(StatusBar, HitTestsPanelsAndGrip) {
  TAmbrelStatusBar bar;
  bar.resize(400, 19);
  bar.Panels().Add()->SetWidth(50);
  bar.Panels().Add()->SetWidth(50);
  EXPECT_EQ(bar.PanelAtPos({10, 10}), 0);
  EXPECT_EQ(bar.PanelAtPos({51, 10}), -1);  // the gap
  EXPECT_EQ(bar.PanelAtPos({60, 10}), 1);
  EXPECT_EQ(bar.SizeGripRect(), QRect(384, 0, 16, 19));
  bar.SetSizeGrip(false);
  EXPECT_TRUE(bar.SizeGripRect().isEmpty());
  EXPECT_EQ(bar.PanelRect(1), QRect(52, 2, 348, 17));
}

TEST(StatusBar, GaugeClampsItsValues) {
  DOROzozeZivar g;
  TAmbrelStatusBar bar;
  TAmbrelStatusPanel* p = bar.Panels().Add();
  p->SetStyle(opsGauge);
  DOROzozeZivar& gauge = p->Gauge();
  gauge.SetPosition(150);
  EXPECT_EQ(gauge.Position(), 100);
  gauge.SetMax(60);
  EXPECT_EQ(gauge.Position(), 60);
  gauge.SetMin(80);
  EXPECT_EQ(gauge.Min(), 60);
  gauge.SetMin(0);
  gauge.SetMax(-5);
  EXPECT_EQ(gauge.Max(), 0);
  EXPECT_EQ(gauge.Position(), 0);
  g.SetMax(200);
  g.SetPosition(120);
  g.SetCaption("Loading");
  p->SetGauge(g);
  EXPECT_EQ(gauge.Max(), 200);
  EXPECT_EQ(gauge.Position(), 120);
  EXPECT_EQ(gauge.Caption(), "Loading");
  // A range above the current one is copied whole.
  DOROzozeZivar high;
  high.SetMax(300);
  high.SetMin(150);
  gauge.SetMax(100);
  p->SetGauge(high);
  EXPECT_EQ(gauge.Min(), 150);
  EXPECT_EQ(gauge.Max(), 300);
  EXPECT_EQ(gauge.Position(), 150);
}

struct GaugeCase {
  const char* name;
  bool smooth;
  int barHeight;
  std::vector<int> filled;  // columns of the gauge area, from its left edge
  std::vector<int> empty;
};

// Test names stay readable in the test list.
void PrintTo(const GaugeCase& c, std::ostream* os) {
  *os << c.name;
}

class StatusBarGaugeTest : public testing::TestWithParam<GaugeCase> {};

TEST_P(StatusBarGaugeTest, FillsItsShare) {
  const GaugeCase& c = GetParam();
  Window win(400, c.barHeight);
  TAmbrelStatusPanel* p = win.Add(104);
  win.Add(50);
  p->SetStyle(opsGauge);
  p->SetBevel(opbNone);
  p->Gauge().SetColor(0x0000FF);
  p->Gauge().SetSmooth(c.smooth);
  p->Gauge().SetPosition(50);
  const QImage img = win.bar->grab().toImage();
  // Panel 0..104, inset twice: the gauge area starts at x 2, y 4.
  const int y = 2 + 2 + 1;
  for (int x : c.filled) EXPECT_EQ(img.pixel(2 + x, y) & 0xFFFFFF, 0xFF0000u) << "column " << x;
  for (int x : c.empty) EXPECT_EQ(img.pixel(2 + x, y) & 0xFFFFFF, Rgb(clBtnFace)) << "column " << x;
}

// A 104-pixel panel has a gauge area of 100 pixels: half of it is 50.
INSTANTIATE_TEST_SUITE_P(Cases, StatusBarGaugeTest,
                         testing::Values(GaugeCase{"Smooth", true, 19, {0, 25, 49}, {50, 99}},
                                         // Area 10 pixels high: blocks of 10, 2 apart, the last cut at 50.
                                         GaugeCase{"Blocks", false, 16, {0, 9, 12, 21, 48, 49}, {10, 11, 22, 23, 50}}),
                         [](const testing::TestParamInfo<GaugeCase>& info) { return info.param.name; });

TEST(StatusBar, SimplePanelShowsSimpleTextWithoutPanels) {
  Window win;
  win.bar->SetSimplePanel(true);
  const QRect area(5, 2, 370, 17);
  EXPECT_EQ(OtherPixels(win.bar->grab().toImage(), area, Rgb(clBtnFace)), 0);
  win.bar->SetSimpleText("Ready");
  EXPECT_GT(OtherPixels(win.bar->grab().toImage(), area, Rgb(clBtnFace)), 0);
}

TEST(StatusBar, PanelClicksAndDoubleClick) {
  Window win;
  TAmbrelStatusPanel* p = win.Add(100);
  win.Add(100);
  std::vector<std::string> log;
  p->OnClick = [&](TAmbrelStatusPanel*) { log.push_back("click"); };
  p->OnDblClick = [&](TAmbrelStatusPanel*) { log.push_back("dblclick"); };
  p->OnMouseDown = [&](TAmbrelStatusPanel* s, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    EXPECT_EQ(s, p);
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  };
  p->OnMouseUp = [&](TAmbrelStatusPanel*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { log.push_back("up"); };
  QTest::mouseClick(win.bar, Qt::LeftButton, {}, QPoint(10, 7));
  EXPECT_EQ(log, (std::vector<std::string>{"down 10,5", "click", "up"}));
  // The platform's double click: press, release, double-click press, release.
  log.clear();
  const QPoint at(10, 7);
  QTest::mousePress(win.bar, Qt::LeftButton, {}, at);
  QTest::mouseRelease(win.bar, Qt::LeftButton, {}, at);
  QTest::mouseDClick(win.bar, Qt::LeftButton, {}, at);
  QTest::mouseRelease(win.bar, Qt::LeftButton, {}, at);
  EXPECT_EQ(log, (std::vector<std::string>{"down 10,5", "click", "up", "dblclick", "down 10,5", "up"}));

  // A disabled panel swallows presses and releases.
  log.clear();
  p->SetEnabled(false);
  QTest::mouseClick(win.bar, Qt::LeftButton, {}, QPoint(10, 7));
  EXPECT_TRUE(log.empty());
}

TEST(StatusBar, FlashShowsAndHidesOnItsOwnPauses) {
  Window win;
  TAmbrelStatusPanel* p = win.Add(150, "Check event log");
  win.Add(50);
  p->SetFlashShowPause(40);
  p->SetFlashHidePause(15);
  int flips = 0;
  p->OnFlash = [&](TAmbrelStatusPanel*) { ++flips; };
  p->SetFlash(true);
  ASSERT_NE(p->FlashTimer(), nullptr);
  EXPECT_TRUE(p->FlashTimer()->isActive());
  EXPECT_EQ(p->FlashTimer()->interval(), 40);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !p->ContentShown(); }));
  EXPECT_EQ(p->FlashTimer()->interval(), 15);
  ASSERT_TRUE(QTest::qWaitFor([&] { return p->ContentShown(); }));
  EXPECT_EQ(p->FlashTimer()->interval(), 40);
  EXPECT_GE(flips, 2);
  p->SetFlash(false);
  EXPECT_FALSE(p->FlashTimer()->isActive());
  EXPECT_TRUE(p->ContentShown());
}

TEST(StatusBar, HiddenFlashPhaseDrawsNoText) {
  Window win;
  TAmbrelStatusPanel* p = win.Add(150, "Check event log");
  win.Add(50);
  p->SetFlashShowPause(60000);
  p->SetFlash(true);
  const QRect inside = p->Bar()->PanelRect(0).adjusted(2, 2, -2, -2);
  EXPECT_GT(OtherPixels(win.bar->grab().toImage(), inside, Rgb(clBtnFace)), 0);
  p->SetFlashHidePause(60000);  // the hidden phase starts
  EXPECT_FALSE(p->ContentShown());
  EXPECT_EQ(OtherPixels(win.bar->grab().toImage(), inside, Rgb(clBtnFace)), 0);
}

TEST(StatusBar, FlashStopsWhereItCannotShow) {
  TAmbrelStatusBar bar;
  TAmbrelStatusPanel* hidden = bar.Panels().Add();
  hidden->SetVisible(false);
  hidden->SetFlash(true);
  EXPECT_FALSE(hidden->Flash());
  TAmbrelStatusPanel* animated = bar.Panels().Add();
  animated->SetStyle(opsAnimation);
  animated->SetFlash(true);
  EXPECT_EQ(animated->FlashTimer(), nullptr);
  EXPECT_NE(animated->AnimationTimer(), nullptr);
  animated->SetStyle(opsText);
  EXPECT_EQ(animated->AnimationTimer(), nullptr);
}

struct AnimationCase {
  const char* name;
  int start, stop;
  std::vector<int> frames;
};

// Test names stay readable in the test list.
void PrintTo(const AnimationCase& c, std::ostream* os) {
  *os << c.name;
}

class StatusBarAnimationTest : public testing::TestWithParam<AnimationCase> {};

TEST_P(StatusBarAnimationTest, CyclesThroughTheFrames) {
  const AnimationCase& c = GetParam();
  TCustomImageList images(16, 16);
  for (int i = 0; i < 4; ++i) images.Add(QImage(16, 16, QImage::Format_ARGB32));
  TAmbrelStatusBar bar;
  TAmbrelStatusPanel* p = bar.Panels().Add();
  p->SetStyle(opsAnimation);
  p->SetAnimate(true);
  EXPECT_FALSE(p->Animate());  // no images yet
  bar.SetImages(&images);
  p->SetAnimationStart(c.start);
  p->SetAnimationStop(c.stop);
  p->SetAnimationInterval(5);
  std::vector<int> frames;
  p->OnAnimate = [&](TAmbrelStatusPanel* s) { frames.push_back(s->CurrentFrame()); };
  p->SetAnimate(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frames.size() >= c.frames.size(); }));
  p->SetAnimate(false);
  frames.resize(c.frames.size());
  EXPECT_EQ(frames, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusBarAnimationTest,
                         testing::Values(AnimationCase{"Up", 1, 3, {2, 3, 1, 2, 3}},
                                         AnimationCase{"Down", 3, 1, {2, 1, 3, 2, 1}}),
                         [](const testing::TestParamInfo<AnimationCase>& info) { return info.param.name; });

TEST(StatusBar, AutoHintTakesTheWindowsStatusTips) {
  Window win;
  win.bar->SetAutoHint(true);
  QStatusTipEvent tip("Opens a project");
  QApplication::sendEvent(&win.w, &tip);
  EXPECT_EQ(win.bar->SimpleText(), "Opens a project");  // no panels
  TAmbrelStatusPanel* p = win.Add(100);
  QStatusTipEvent tip2("Saves the page");
  QApplication::sendEvent(&win.w, &tip2);
  EXPECT_EQ(p->Text(), "Saves the page");
  QString taken;
  win.bar->OnHint = [&](TAmbrelStatusBar*, const QString& hint) { taken = hint; };
  EXPECT_FALSE(win.bar->ExecuteHint("Builds"));
  EXPECT_EQ(taken, "Builds");
  EXPECT_EQ(p->Text(), "Saves the page");
}

TEST(StatusBar, HintsOfPanelsAndOfTheBar) {
  TAmbrelStatusBar bar;
  bar.resize(400, 19);
  bar.setToolTip("bar");
  TAmbrelStatusPanel* p = bar.Panels().Add();
  p->SetWidth(50);
  bar.Panels().Add()->SetWidth(50);
  QString text;
  QRect r;
  EXPECT_FALSE(bar.HintAt({10, 10}, text, r));  // a panel without a hint
  p->SetHint("Messages");
  EXPECT_TRUE(bar.HintAt({10, 10}, text, r));
  EXPECT_EQ(text, "Messages");
  EXPECT_EQ(r, bar.PanelRect(0));
  p->SetEnabled(false);
  EXPECT_FALSE(bar.HintAt({10, 10}, text, r));
  EXPECT_TRUE(bar.HintAt({51, 10}, text, r));  // the gap left of panel 1
  EXPECT_EQ(text, "bar");
  EXPECT_EQ(r, QRect(50, 0, 2, 19));
  EXPECT_FALSE(bar.HintAt({390, 10}, text, r));
  EXPECT_EQ(r, bar.SizeGripRect());
}

TEST(StatusBar, PanelFollowsItsAction) {
  TAmbrelStatusBar bar;
  TAmbrelStatusPanel* p = bar.Panels().Add();
  auto* action = new QAction("Errors");
  action->setEnabled(false);
  action->setProperty("ImageIndex", 2);
  p->SetAction(action);
  EXPECT_EQ(p->Text(), "Errors");
  EXPECT_FALSE(p->Enabled());
  EXPECT_EQ(p->ImageIndex(), 2);
  action->setEnabled(true);
  action->setText("2 errors");
  EXPECT_EQ(p->Text(), "2 errors");
  EXPECT_TRUE(p->Enabled());
  action->setVisible(false);
  EXPECT_FALSE(p->Visible());
  int triggered = 0;
  QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
  ASSERT_TRUE(p->OnClick);
  p->OnClick(p);
  EXPECT_EQ(triggered, 1);
  delete action;
  EXPECT_EQ(p->Action(), nullptr);
}

TEST(StatusBar, ParentColorFollowsTheBar) {
  TAmbrelStatusBar bar;
  TAmbrelStatusPanel* follows = bar.Panels().Add();
  TAmbrelStatusPanel* own = bar.Panels().Add();
  own->SetColor(0x00FF00);
  EXPECT_FALSE(own->ParentColor());
  bar.SetColor(0x123456);
  EXPECT_EQ(follows->Color(), 0x123456);
  EXPECT_EQ(own->Color(), 0x00FF00);
  own->SetParentColor(true);
  EXPECT_EQ(own->Color(), 0x123456);
}

}  // namespace
}  // namespace qx
