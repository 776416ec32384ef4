#include "uikit/standardcontrols.h"
#include <ostream>

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <vector>

#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::CountPixels;
using test::Form;
using test::Pixel;
using test::Rgb;

QImage Solid(int w, int h, QRgb rgb) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(rgb);
  return img;
}

// --- check box ---------------------------------------------------------------------

struct ToggleCase {
  bool allowSemiCheck;
  TAmbrelCheckStates from, to;
};

// Test names stay readable in the test list.
void PrintTo(const ToggleCase& c, std::ostream* os) {
  *os << c.allowSemiCheck << " " << static_cast<int>(c.from) << " to " << static_cast<int>(c.to);
}

class CheckBoxToggleTest : public testing::TestWithParam<ToggleCase> {};

TEST_P(CheckBoxToggleTest, ClickMovesToTheNextState) {
  const ToggleCase& c = GetParam();
  Form f;
  auto* box = f.Add<TAmbrelCheckBox>();
  box->SetAllowSemiCheck(c.allowSemiCheck);
  box->SetCheckState(c.from);
  QSignalSpy changed(box, &TAmbrelCheckBox::OnStateChanged);
  QSignalSpy clicks(box, &TAmbrelCheckBox::OnClick);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_EQ(box->CheckState(), c.to);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_TRUE(box->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(States, CheckBoxToggleTest,
                         testing::Values(ToggleCase{true, ocsUnChecked, ocsSemiChecked},
                                         ToggleCase{true, ocsSemiChecked, ocsChecked},
                                         ToggleCase{true, ocsChecked, ocsUnChecked},
                                         ToggleCase{false, ocsUnChecked, ocsChecked},
                                         ToggleCase{false, ocsSemiChecked, ocsChecked}));

TEST(AmbrelCheckBox, HeldButtonPreviewsTheNextStateOnlyOverTheBox) {
  Form f;
  auto* box = f.Add<TAmbrelCheckBox>();
  box->SetAllowSemiCheck(true);
  box->Bitmaps().SetTransparent(false);
  box->Bitmaps().SetUnCheckedBmp(Solid(13, 13, 0xFF0000));
  box->Bitmaps().SetSemiCheckedBmp(Solid(13, 13, 0x00FF00));
  box->Bitmaps().SetCheckedBmp(Solid(13, 13, 0x0000FF));
  box->SetUseBitmaps(true);
  const QPoint inBox(6, 8);
  EXPECT_EQ(Pixel(box, inBox.x(), inBox.y()), 0xFF0000u);

  QTest::mousePress(box, Qt::LeftButton, {}, inBox);
  EXPECT_EQ(box->ShownBitmap(), &box->Bitmaps().SemiCheckedBmp());
  EXPECT_EQ(Pixel(box, inBox.x(), inBox.y()), 0x00FF00u);

  // Dragged off the box the preview goes; released there nothing toggles.
  QMouseEvent move(QEvent::MouseMove, QPointF(200, 8), box->mapToGlobal(QPointF(200, 8)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(box, &move);
  EXPECT_FALSE(box->Hot());
  EXPECT_EQ(Pixel(box, inBox.x(), inBox.y()), 0xFF0000u);
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 8));
  EXPECT_EQ(box->CheckState(), ocsUnChecked);

  box->setEnabled(false);
  EXPECT_EQ(box->ShownBitmap(), &box->Bitmaps().UnCheckedDisabledBmp());
}

TEST(AmbrelCheckBox, SpaceTogglesOnReleaseAndEscapeTakesThePressBack) {
  Form f;
  auto* box = f.Add<TAmbrelCheckBox>();
  box->setFocus();
  QTest::keyPress(box, Qt::Key_Space);
  EXPECT_TRUE(box->Pressed());
  QTest::keyRelease(box, Qt::Key_Space);
  EXPECT_EQ(box->CheckState(), ocsChecked);

  QTest::keyPress(box, Qt::Key_Space);
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_FALSE(box->Pressed());
  QTest::keyRelease(box, Qt::Key_Space);
  EXPECT_EQ(box->CheckState(), ocsChecked);
}

TEST(AmbrelCheckBox, MnemonicWorksWithAndWithoutAlt) {
  Form f;
  auto* bold = f.Add<TAmbrelCheckBox>(0, 0);
  bold->SetCaption("&Bold");
  auto* other = f.Add<TAmbrelCheckBox>(0, 30);
  other->SetCaption("Other");
  other->setFocus();
  QTest::keyClick(other, Qt::Key_B);
  EXPECT_EQ(bold->CheckState(), ocsChecked);
  EXPECT_TRUE(bold->hasFocus());
  QTest::keyClick(bold, Qt::Key_B, Qt::AltModifier);
  EXPECT_EQ(bold->CheckState(), ocsUnChecked);
  QTest::keyClick(bold, Qt::Key_X);
  EXPECT_EQ(bold->CheckState(), ocsUnChecked);
  EXPECT_EQ(other->CheckState(), ocsUnChecked);
}

TEST(AmbrelCheckBox, DrawsFrameFillAndMarkByState) {
  TAmbrelCheckBox box;
  box.SetColor(0x00FF00);
  box.SetCheckBoxColor(0xFFFFFF);
  box.SetFrameColor(0x0000FF);
  box.SetCheckMarkColor(0xFF0000);
  // Height 17: the box is (0, 2)-(13, 15); the mark's first stroke runs down x = 3.
  QImage img = box.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 2), Rgb(0x0000FF));
  EXPECT_EQ(Pixel(img, 12, 14), Rgb(0x0000FF));
  EXPECT_EQ(Pixel(img, 3, 8), Rgb(0xFFFFFF));
  EXPECT_EQ(Pixel(img, 13, 8), Rgb(0x00FF00));

  box.SetCheckState(ocsChecked);
  img = box.grab().toImage();
  EXPECT_EQ(Pixel(img, 3, 8), Rgb(0xFF0000));
  EXPECT_EQ(Pixel(img, 6, 12), Rgb(0xFFFFFF));

  // Semi-checked: a checkerboard of the two colours and a grey mark.
  box.SetCheckState(ocsSemiChecked);
  img = box.grab().toImage();
  EXPECT_EQ(Pixel(img, 3, 8), Rgb(clBtnShadow));
  EXPECT_NE(Pixel(img, 6, 12), Pixel(img, 7, 12));
  EXPECT_EQ(Pixel(img, 6, 12), Pixel(img, 7, 13));

  box.SetCheckState(ocsUnChecked);
  box.setEnabled(false);
  img = box.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 2), Rgb(clBtnShadow));
  EXPECT_NE(Pixel(img, 6, 12), Pixel(img, 7, 12));
}

// --- progress bar --------------------------------------------------------------------

struct ProgressCase {
  const char* name;
  std::function<void(TAmbrelProgress&)> steps;
  int min, max, position, percentage;
};

// Test names stay readable in the test list.
void PrintTo(const ProgressCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgressValuesTest : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressValuesTest, ClampsAndDerives) {
  const ProgressCase& c = GetParam();
  TAmbrelProgress bar;
  c.steps(bar);
  EXPECT_EQ(bar.Min(), c.min);
  EXPECT_EQ(bar.Max(), c.max);
  EXPECT_EQ(bar.Position(), c.position);
  EXPECT_EQ(bar.Percentage(), c.percentage);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressValuesTest,
    testing::Values(ProgressCase{"PositionAboveMax", [](TAmbrelProgress& b) { b.SetPosition(150); }, 0, 100, 100, 100},
                    ProgressCase{"PositionBelowMin", [](TAmbrelProgress& b) { b.SetPosition(-5); }, 0, 100, 0, 0},
                    ProgressCase{"PercentageMovesPosition",
                                 [](TAmbrelProgress& b) {
                                   b.SetMax(1000);
                                   b.SetPercentage(33);
                                 },
                                 0, 1000, 330, 33},
                    ProgressCase{"MaxKeepsThePercentage",
                                 [](TAmbrelProgress& b) {
                                   b.SetMax(1000);
                                   b.SetPercentage(33);
                                   b.SetMax(2000);
                                 },
                                 0, 2000, 660, 33},
                    ProgressCase{"MinKeepsThePosition",
                                 [](TAmbrelProgress& b) {
                                   b.SetPosition(75);
                                   b.SetMin(50);
                                 },
                                 50, 100, 75, 50},
                    ProgressCase{"RefusedLimits",
                                 [](TAmbrelProgress& b) {
                                   b.SetMin(100);
                                   b.SetMin(-1);
                                   b.SetMax(0);
                                   b.SetMax(-7);
                                 },
                                 0, 100, 0, 0},
                    ProgressCase{"PercentageClamped", [](TAmbrelProgress& b) { b.SetPercentage(140); }, 0, 100, 100,
                                 100},
                    ProgressCase{"HalfGoesToEvenDown",
                                 [](TAmbrelProgress& b) {
                                   b.SetMax(200);
                                   b.SetPosition(1);
                                 },
                                 0, 200, 1, 0},
                    ProgressCase{"HalfGoesToEvenUp",
                                 [](TAmbrelProgress& b) {
                                   b.SetMax(200);
                                   b.SetPosition(3);
                                 },
                                 0, 200, 3, 2}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

TEST(AmbrelProgress, ReportsOnlyRealPositionChanges) {
  TAmbrelProgress bar;
  QSignalSpy spy(&bar, &TAmbrelProgress::OnPositionChange);
  bar.SetPosition(40);
  bar.SetPosition(40);
  bar.SetPercentage(40);
  bar.SetPercentage(60);
  bar.SetMax(200);  // the position follows quietly
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(bar.Position(), 120);
  bar.SetStep(150);
  EXPECT_EQ(bar.Step(), 100);
  bar.SetBevelWidth(-2);
  EXPECT_EQ(bar.BevelWidth(), 0);
}

TEST(AmbrelProgress, ClassicBarFillsItsShareOfTheInside) {
  TAmbrelProgress bar;  // 150 x 18, single border: 148 pixels inside
  bar.SetColor(0xFFFFFF);
  bar.SetPositionColor(0x0000FF);
  bar.SetPercentage(30);  // nearest(148 x 0.3) = 44
  const QImage img = bar.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 9), Rgb(clWindowFrame));
  EXPECT_EQ(Pixel(img, 1, 9), Rgb(0x0000FF));
  EXPECT_EQ(Pixel(img, 44, 9), Rgb(0x0000FF));
  EXPECT_EQ(Pixel(img, 45, 9), Rgb(0xFFFFFF));
  EXPECT_EQ(Pixel(img, 148, 9), Rgb(0xFFFFFF));
}

TEST(AmbrelProgress, BlocksSpreadTheLeftOverPixelsOverTheLastBlocks) {
  TAmbrelProgress bar;
  bar.SetBorderStyle(obsNone);
  bar.SetStyle(opsNew);
  bar.SetColor(0xFFFFFF);
  bar.SetPositionColor(0x0000FF);
  const QRgb on = Rgb(0x0000FF), off = Rgb(0xFFFFFF);
  // 150 wide, 10 blocks: 13 pixels each with 2 between, 2 left over for blocks 9 and 10.
  bar.SetPercentage(100);
  QImage img = bar.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 9), on);
  EXPECT_EQ(Pixel(img, 13, 9), off);
  EXPECT_EQ(Pixel(img, 120, 9), on);
  EXPECT_EQ(Pixel(img, 133, 9), on);  // block 9 is 14 wide
  EXPECT_EQ(Pixel(img, 134, 9), off);
  EXPECT_EQ(Pixel(img, 136, 9), on);
  EXPECT_EQ(Pixel(img, 149, 9), on);

  bar.SetPercentage(50);  // five blocks
  img = bar.grab().toImage();
  EXPECT_EQ(Pixel(img, 72, 9), on);
  EXPECT_EQ(Pixel(img, 75, 9), off);
  bar.SetStep(0);
  EXPECT_EQ(CountPixels(bar.grab().toImage(), bar.rect(), on), 0);
}

// --- item tracker ------------------------------------------------------------------------

TEST(AmbrelItemTracker, ItemIndexStaysWithinTheItems) {
  TAmbrelItemTracker t;
  QSignalSpy indexSpy(&t, &TAmbrelItemTracker::OnItemIndexChange);
  QSignalSpy itemsSpy(&t, &TAmbrelItemTracker::OnItemsChange);
  t.SetItems({"Compile", "Copy", "Check"});
  t.SetItemIndex(5);
  EXPECT_EQ(t.ItemIndex(), 2);
  t.SetItemIndex(-4);
  EXPECT_EQ(t.ItemIndex(), -1);
  t.SetItemIndex(1);
  t.SetItems({});
  EXPECT_EQ(t.ItemIndex(), -1);
  EXPECT_EQ(itemsSpy.count(), 2);
  EXPECT_EQ(indexSpy.count(), 4);
}

TEST(AmbrelItemTracker, HeightsFollowItemsFontAndIntegralHeight) {
  Form f;
  TAmbrelItemTracker& t = *f.Add<TAmbrelItemTracker>();
  t.SetItems({"a", "b", "c"});
  t.SetAutoSize(true);
  EXPECT_EQ(t.height(), 48);
  t.SetItemHeight(20);
  EXPECT_EQ(t.height(), 60);
  t.SetItems({});
  EXPECT_EQ(t.height(), 20);
  t.resize(180, 5);
  EXPECT_EQ(t.height(), 20);

  t.SetIntegralHeight(true);
  const int integral = QFontMetrics(t.font()).height() + 2;
  EXPECT_EQ(t.ItemHeight(), integral);
  t.SetItemHeight(40);
  EXPECT_EQ(t.ItemHeight(), integral);
  QFont big = t.font();
  big.setPointSize(big.pointSize() * 2);
  t.setFont(big);
  EXPECT_EQ(t.ItemHeight(), QFontMetrics(big).height() + 2);
  t.SetIndent(-3);
  EXPECT_EQ(t.Indent(), 10);
}

struct BulletCase {
  TAmbrelBulletStyle style;
  std::vector<QPoint> on, off;  // relative to the bullet box of row 1
};

// Test names stay readable in the test list.
void PrintTo(const BulletCase& c, std::ostream* os) {
  *os << "style " << static_cast<int>(c.style);
}

class BulletTest : public testing::TestWithParam<BulletCase> {};

TEST_P(BulletTest, DrawsTheCurrentStepsBullet) {
  TAmbrelItemTracker t;
  t.SetColor(0xFFFFFF);
  t.Bullet().SetBulletColor(0x0000FF);
  t.Bullet().SetBulletStyle(GetParam().style);
  t.SetItems({"one", "two", "three"});
  t.SetItemIndex(1);
  const QImage img = t.grab().toImage();
  for (const QPoint& p : GetParam().on)
    EXPECT_EQ(Pixel(img, p.x(), 16 + p.y()), Rgb(0x0000FF)) << p.x() << "," << p.y();
  for (const QPoint& p : GetParam().off)
    EXPECT_EQ(Pixel(img, p.x(), 16 + p.y()), Rgb(0xFFFFFF)) << p.x() << "," << p.y();
  // Only the current row has a bullet.
  EXPECT_EQ(CountPixels(img, QRect(0, 0, 26, 16), Rgb(0x0000FF)), 0);
}

// A 16-pixel bullet: the triangle starts at x = 8, its widest row (8 pixels) is row 8.
INSTANTIATE_TEST_SUITE_P(Styles, BulletTest,
                         testing::Values(BulletCase{obsSquare, {{0, 0}, {15, 15}}, {{16, 8}}},
                                         BulletCase{obsPointer, {{8, 8}, {15, 8}, {8, 1}}, {{7, 8}, {8, 0}, {9, 1}}},
                                         BulletCase{obsTrapezoid, {{0, 8}, {15, 8}, {7, 1}}, {{6, 1}, {9, 1}}},
                                         BulletCase{obsNull, {}, {{8, 8}, {0, 0}}}));

TEST(AmbrelItemTracker, CurrentStepIsDrawnInTheActiveColour) {
  TAmbrelItemTracker t;
  t.SetColor(0xFFFFFF);
  t.SetActiveFontColor(0x0000FF);
  t.SetItems({"Compiling pages", "Copying files"});
  t.SetItemIndex(1);
  const QImage img = t.grab().toImage();
  EXPECT_EQ(CountPixels(img, QRect(26, 0, 154, 16), Rgb(0x0000FF)), 0);
  EXPECT_GT(CountPixels(img, QRect(26, 16, 154, 16), Rgb(0x0000FF)), 0);
}

}  // namespace
}  // namespace qx
