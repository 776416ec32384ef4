/*
 * Checks a colour plane that picks saturation and value for one hue, and a slider that picks the
 * hue, first alone and then linked. Colour and pointer position are tested in both directions: a
 * drag must give the colour, and a colour set from code must move the pointer. In the link the
 * slider drives the plane, which may be destroyed first. Colours are TColor values with red in the
 * low byte, so 0x0000FF is red.
 */
#include "uikit/mac/machsv.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <memory>
#include <ostream>

#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::Pixel;
using test::Rgb;

// Sends a press, one move with the button held, and a release. The events go straight to the
// widget, so the end point may lie outside it, as the clamping cases need.
void Drag(QWidget* w, QPoint from, QPoint to) {
  QTest::mousePress(w, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

TEST(MacHSVGradient, CreatedWithItsDefaults) {
  TmacHSVGradient g;
  EXPECT_EQ(g.size(), QSize(180, 200));
  EXPECT_EQ(g.ColorCount(), 80);
  EXPECT_EQ(g.RightTop(), 0x0000FF);
  EXPECT_EQ(g.SelectedColor(), 0x000000);
  EXPECT_EQ(g.PointerPos(), QPoint(0, 0));
  EXPECT_EQ(g.TopLeft(), 0x000000);
  EXPECT_EQ(g.BottomLeft(), 0x000000);
  EXPECT_EQ(g.BottomRight(), 0xFFFFFF);
  g.SetColorCount(5);
  EXPECT_EQ(g.ColorCount(), 10);
  g.SetColorCount(1000);
  EXPECT_EQ(g.ColorCount(), 255);
}

struct PickCase {
  const char* name;
  bool reverse;
  QPoint from, to;
  TColor color;
  QPoint pointer;
};
// googletest finds this overload through the namespace of PickCase and prints the name instead of
// the raw bytes.
void PrintTo(const PickCase& c, std::ostream* os) {
  *os << c.name;
}

class MacHSVGradientPick : public ::testing::TestWithParam<PickCase> {};

// Normally value grows to the right and saturation upwards, so the left edge is black and the
// bottom right white. Reversed, saturation grows to the right and value upwards, so the bottom
// edge is black and the top left white. The pointer range includes both ends, 0..180 and 0..200,
// and positions outside are pinned to it.
TEST_P(MacHSVGradientPick, ThePointerGivesTheColour) {
  const PickCase& c = GetParam();
  test::Form f;
  auto* g = f.Add<TmacHSVGradient>(10, 10);
  g->SetReverse(c.reverse);
  int changes = 0;
  g->OnChange = [&](TmacCustomColorGradient*) { ++changes; };
  Drag(g, c.from, c.to);
  EXPECT_EQ(g->SelectedColor(), c.color);
  EXPECT_EQ(g->PointerPos(), c.pointer);
  EXPECT_GT(changes, 0);
  EXPECT_EQ(g->RightTop(), 0x0000FF);  // picking keeps the hue
}

INSTANTIATE_TEST_SUITE_P(
    All, MacHSVGradientPick,
    ::testing::Values(PickCase{"top_right_pure_hue", false, {90, 90}, {180, 0}, 0x0000FF, {180, 0}},
                      PickCase{"dragged_out_pins_to_the_corner", false, {90, 90}, {400, -50}, 0x0000FF, {180, 0}},
                      PickCase{"left_edge_black", false, {90, 90}, {-20, 50}, 0x000000, {0, 50}},
                      PickCase{"bottom_right_white", false, {90, 90}, {180, 200}, 0xFFFFFF, {180, 200}},
                      PickCase{"reverse_bottom_edge_black", true, {90, 90}, {90, 260}, 0x000000, {90, 200}},
                      PickCase{"reverse_top_left_white", true, {90, 90}, {-5, -5}, 0xFFFFFF, {0, 0}},
                      PickCase{"reverse_top_right_pure_hue", true, {90, 90}, {180, 0}, 0x0000FF, {180, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MacHSVGradient, SelectedColourMovesHueAndPointer) {
  TmacHSVGradient g;
  int changes = 0;
  g.OnChange = [&](TmacCustomColorGradient*) { ++changes; };
  // Hue 120, saturation 128, value 200.
  g.SetSelectedColor(RGB(100, 200, 100));
  EXPECT_EQ(g.RightTop(), 0x00FF00);
  // Value gives x as 200 * 180 / 255 = 141, and saturation gives y as 200 - 128 * 200 / 255 = 100,
  // both rounded.
  EXPECT_EQ(g.PointerPos(), QPoint(141, 100));
  EXPECT_EQ(changes, 1);
  g.SetSelectedColor(RGB(100, 200, 100));
  EXPECT_EQ(changes, 1);
  // A grey has hue 0.
  g.SetSelectedColor(0x808080);
  EXPECT_EQ(g.RightTop(), 0x0000FF);
  EXPECT_EQ(g.PointerPos(), QPoint(MulDiv(128, 180, 255), 200));

  g.SetSelectedColor(RGB(100, 200, 100));
  g.SetReverse(true);
  EXPECT_EQ(g.TopLeft(), 0xFFFFFF);
  EXPECT_EQ(g.BottomRight(), 0x000000);
  // Saturation to the right, value upwards.
  EXPECT_EQ(g.PointerPos(), QPoint(MulDiv(128, 180, 255), 200 - MulDiv(200, 200, 255)));
}

TEST(MacHSVGradient, PaintsThePlaneOfTheHue) {
  test::Form f;
  auto* g = f.Add<TmacHSVGradient>(10, 10);
  g->SetRightTop(0xFF0000);
  QImage img = g->grab().toImage();
  // The last pixels, 179 and 199, already show the full corner colours, although the pointer can
  // reach 180 and 200.
  EXPECT_EQ(Pixel(img, 179, 0), Rgb(0xFF0000));
  EXPECT_EQ(Pixel(img, 179, 199), 0xFFFFFFu);
  EXPECT_EQ(Pixel(img, 0, 100), 0x000000u);
  // The square pointer: black frame, white frame, the colour inside.
  g->SetSelectedColor(RGB(100, 200, 100));
  const QPoint p = g->PointerPos();
  img = g->grab().toImage();
  EXPECT_EQ(Pixel(img, p.x() - 6, p.y() - 6), 0x000000u);
  EXPECT_EQ(Pixel(img, p.x() - 5, p.y() - 5), 0xFFFFFFu);
  EXPECT_EQ(Pixel(img, p.x(), p.y()), Rgb(RGB(100, 200, 100)));
  g->SetReverse(true);
  EXPECT_EQ(Pixel(g, 0, 199), 0x000000u);
  EXPECT_EQ(Pixel(g, 0, 0), 0xFFFFFFu);
}

TEST(MacHueSlider, PositionsAndColours) {
  TmacHueSlider s;
  EXPECT_EQ(s.size(), QSize(255, 30));
  EXPECT_EQ(s.Max(), 360);
  EXPECT_EQ(s.GetColor(), 0x0000FF);
  int changes = 0;
  s.OnChange = [&](TmacCustomColorSlider*) { ++changes; };
  s.SetPosition(120);
  EXPECT_EQ(s.GetColor(), 0x00FF00);
  EXPECT_EQ(changes, 1);
  // Both ends of the hue circle are red, so 0 and 360 give the same colour but remain different
  // positions.
  s.SetPosition(360);
  EXPECT_EQ(s.GetColor(), 0x0000FF);
  s.SetPosition(-5);
  EXPECT_EQ(s.Position(), 0);
  s.SetIndent(30);
  s.SetTopIndent(-2);
  EXPECT_EQ(s.Indent(), 20);
  EXPECT_EQ(s.TopIndent(), 0);
}

TEST(MacHueSlider, LinkedGradientFollowsTheHue) {
  TmacHueSlider s;
  // Held by pointer so that the gradient can be destroyed while the slider that refers to it lives
  // on.
  auto g = std::make_unique<TmacHSVGradient>();
  g->SetSelectedColor(0x404040);
  s.SetHSVGradient(g.get());
  EXPECT_EQ(g->SelectedColor(), 0x0000FF);  // the slider's colour

  s.SetPosition(240);
  EXPECT_EQ(g->SelectedColor(), 0xFF0000);
  EXPECT_EQ(g->RightTop(), 0xFF0000);
  EXPECT_EQ(g->PointerPos(), QPoint(180, 0));  // full saturation and value

  // A colour keeps its saturation and value in the gradient.
  s.SetColor(RGB(100, 200, 100));
  EXPECT_EQ(s.Position(), 120);
  // The slider itself reports only the pure hue; the paler colour lives on in the gradient.
  EXPECT_EQ(s.GetColor(), 0x00FF00);
  EXPECT_EQ(g->SelectedColor(), RGB(100, 200, 100));
  EXPECT_EQ(g->PointerPos(), QPoint(141, 100));

  g.reset();
  EXPECT_EQ(s.HSVGradient(), nullptr);
  // The link was cleared when the gradient died, so this move must work on the slider alone.
  s.SetPosition(60);
  EXPECT_EQ(s.GetColor(), 0x00FFFF);
}

TEST(MacHueSlider, GeometryAndMouse) {
  test::Form f;
  auto* s = f.Add<TmacHueSlider>(10, 10);
  // Half a thumb at each end, the thumb length below, the lowered border.
  EXPECT_EQ(s->GetBarRect(), (TmacRect{7, 2, 248, 21}));
  QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(250, 10));
  EXPECT_EQ(s->Position(), 360);
  QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(0, 10));
  EXPECT_EQ(s->Position(), 0);
  Drag(s, QPoint(7, 10), QPoint(128, 10));
  // The bar is 248 - 7 = 241 pixels long and x 128 is 121 into it, which rounds to position 181.
  EXPECT_EQ(s->Position(), MulDiv(121, 360, 241));

  const QImage img = s->grab().toImage();
  EXPECT_EQ(Pixel(img, 7, 10), Rgb(0x0000FF));
  EXPECT_EQ(Pixel(img, 5, 10), Rgb(clBtnShadow));  // the border's outer edge
  s->SetPosition(0);
  // The mac thumb below the bar: a solid triangle, its tip under position 0.
  EXPECT_EQ(Pixel(s, 6, 27), Rgb(clWindowFrame));

  s->resize(255, 60);
  s->SetThumbStyle(TmacThumbStyle::mtsNew);
  s->SetThumbType(msttBoth);
  // The thumbs are 12 wide and centred on the bar's left end, 8, because the position is 0. The
  // bar starts at half a thumb plus the 2-pixel border, 6 + 2, and a gap of 2 parts it from the
  // 18-pixel thumbs.
  EXPECT_EQ(s->GetBarRect(), (TmacRect{8, 20, 247, 40}));
  EXPECT_EQ(s->GetUpperThumbRect(), (TmacRect{2, 0, 14, 18}));
  EXPECT_EQ(s->GetLowerThumbRect(), (TmacRect{2, 42, 14, 60}));

  s->resize(255, 30);
  s->SetThumbStyle(TmacThumbStyle::mtsMac);
  s->SetThumbType(msttDown);
  s->SetOriantation(mcsoVertical);
  EXPECT_EQ(s->size(), QSize(30, 255));
  EXPECT_EQ(s->pos(), QPoint(10, 10));
  // A vertical slider grows upwards, so the top gives the maximum.
  QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(10, 0));
  EXPECT_EQ(s->Position(), 360);
  // Hue 0 at the bottom; yellow where the last sixth begins.
  const TmacRect bar = s->GetBarRect();
  const QImage v = s->grab().toImage();
  EXPECT_EQ(Pixel(v, bar.Left + 5, bar.Bottom - 1), Rgb(0x0000FF));
  // Yellow is hue 60, a sixth of the way up from the bottom and so five sixths down from the top.
  EXPECT_EQ(Pixel(v, bar.Left + 5, bar.Top + MulDiv(5, bar.Height(), 6)), Rgb(0x00FFFF));
}

}  // namespace
}  // namespace qx
