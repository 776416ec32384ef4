/*
 * Checks a colour selector control through its setters, getters, events and painted pixels. Each
 * test builds its own selector, so no control state passes between tests, but inside a test the
 * setters build on one another and their order counts. Captions run as one parameterised test,
 * while the painting test grabs the control and compares single pixels. TColor literals are laid
 * out as 0xBBGGRR, so 0x0000FF is red and 0xFF0000 is blue.
 */
#include "uikit/mac/maccolorselector.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <ostream>

#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::Pixel;
using test::Rgb;

TEST(MacColorSelector, CreatedWithItsDefaults) {
  TmacColorSelector s;
  EXPECT_EQ(s.size(), QSize(85, 23));
  EXPECT_EQ(s.SelectedColor(), 0x000000);
  EXPECT_EQ(s.ColorCaption(), "Black");
  EXPECT_EQ(s.Style(), mcssCombo);
  EXPECT_EQ(s.Color(), clWindow);
  EXPECT_FALSE(s.ParentColor());
  EXPECT_EQ(s.AutomaticColor(), clNone);
  EXPECT_EQ(s.NoneColor(), clWindow);
  EXPECT_EQ(s.AutomaticCaption(), "( Auto )");
  // An empty text does not replace the automatic caption; the default stays in force.
  s.SetAutomaticCaption("");
  EXPECT_EQ(s.AutomaticCaption(), "( Auto )");
  EXPECT_EQ(s.GetPaintCaption(), "");  // no caption shown
}

struct CaptionCase {
  const char* name;
  TColor color;
  const char* caption;
};
// googletest finds this by argument-dependent lookup and prints the case's name when a test fails,
// so it has to stay in the namespace of CaptionCase.
void PrintTo(const CaptionCase& c, std::ostream* os) {
  *os << c.name;
}

class MacColorSelectorCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(MacColorSelectorCaption, NamesTheColour) {
  TmacColorSelector s;
  s.SetShowCaption(true);
  // A new control already has black selected, and selecting the current colour is no change.
  // Moving away first makes the black case a real change like the others.
  s.SetSelectedColor(0x123456);
  s.SetSelectedColor(GetParam().color);
  EXPECT_EQ(s.ColorCaption(), GetParam().caption);
  EXPECT_EQ(s.GetPaintCaption(), GetParam().caption);
}

// The names become test name suffixes, so they must be unique and use only letters, digits and
// underscores. A colour without a name becomes #RRGGBB with its bytes turned round: 0x000080FF has
// red FF, green 80 and blue 00, which gives #FF8000.
INSTANTIATE_TEST_SUITE_P(All, MacColorSelectorCaption,
                         ::testing::Values(CaptionCase{"black", 0x000000, "Black"},
                                           CaptionCase{"aqua", 0xFFFF00, "Aqua"},
                                           CaptionCase{"btn_face", clBtnFace, "BtnFace"},
                                           CaptionCase{"info_bk", SystemColor(COLOR_INFOBK), "InfoBk"},
                                           CaptionCase{"orange", 0x000080FF, "#FF8000"},
                                           CaptionCase{"none", clNone, "#FFFFFF"},
                                           CaptionCase{"money_green_is_no_name", 0xC0DCC0, "#C0DCC0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MacColorSelector, ChangesAndTheOwnersCaption) {
  TmacColorSelector s;
  int changes = 0;
  s.OnChange = [&](TmacColorSelector*) { ++changes; };
  s.SetSelectedColor(0x000000);
  EXPECT_EQ(changes, 0);
  s.SetSelectedColor(0x0000FF);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(s.ColorCaption(), "");  // no caption asked for
  s.OnGetCaption = [](TmacColorSelector* sender, QString& caption) {
    caption = "Mine " + caption + QString::number(sender->SelectedColor());
  };
  // Switching the caption on works it out for the colour already selected and passes it through
  // OnGetCaption. The handler receives "Red", puts "Mine " before it and appends 0x0000FF in
  // decimal, 255.
  s.SetShowCaption(true);
  EXPECT_EQ(s.ColorCaption(), "Mine Red255");
}

TEST(MacColorSelector, AutomaticColour) {
  TmacColorSelector s;
  int changes = 0;
  s.OnChange = [&](TmacColorSelector*) { ++changes; };
  s.SetUseAutomaticColor(true);
  s.SetShowAutomaticCaption(true);
  // AutomaticColor is still its default clNone, so selecting clNone selects the automatic colour.
  // Going from black to clNone is the one change counted below.
  s.SetSelectedColor(clNone);
  EXPECT_TRUE(s.AutomaticSelected());
  EXPECT_EQ(s.ColorCaption(), "( Auto )");
  EXPECT_EQ(s.GetPaintCaption(), "( Auto )");
  s.SetShowCaption(true);
  EXPECT_EQ(s.GetPaintCaption(), "( Auto )");
  EXPECT_EQ(changes, 1);

  // The selection follows the automatic colour, silently.
  s.SetAutomaticColor(0x00FF00);
  EXPECT_EQ(s.SelectedColor(), 0x00FF00);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(s.GetPaintCaption(), "( Auto )");

  // Picking red leaves the automatic colour, so the next SetAutomaticColor no longer takes the
  // selection with it.
  s.SetSelectedColor(0x0000FF);
  EXPECT_EQ(s.GetPaintCaption(), "Red");
  s.SetAutomaticColor(0x000000);
  EXPECT_EQ(s.SelectedColor(), 0x0000FF);
}

TEST(MacColorSelector, AutomaticCaptionSwitchedOnLastTakesEffect) {
  TmacColorSelector s;
  s.SetShowCaption(true);
  s.SetUseAutomaticColor(true);
  s.SetAutomaticColor(0x000000);       // the selected colour
  EXPECT_EQ(s.GetPaintCaption(), "");  // the automatic colour shows no plain caption
  s.SetShowAutomaticCaption(true);
  EXPECT_EQ(s.GetPaintCaption(), "( Auto )");
}

TEST(MacColorSelector, PaintsTheSwatch) {
  InstallPaletteSystemColors();
  test::Form f;
  auto* s = f.Add<TmacColorSelector>(10, 10);
  s->SetSelectedColor(0x0000FF);
  EXPECT_EQ(Pixel(s, 30, 11), Rgb(0x0000FF));  // combo: inside the swatch
  EXPECT_EQ(Pixel(s, 5, 5), Rgb(clWindowFrame));
  // With clNone selected the swatch is filled with NoneColor.
  s->SetSelectedColor(clNone);
  s->SetNoneColor(0x00FF00);
  EXPECT_EQ(Pixel(s, 30, 11), Rgb(0x00FF00));

  s->SetStyle(mcssButton);
  s->SetSelectedColor(0xFF0000);
  // The image is a snapshot, so every change of state below needs a new grab before its pixels are
  // compared.
  QImage img = s->grab().toImage();
  EXPECT_EQ(Pixel(img, 60, 11), Rgb(0xFF0000));
  EXPECT_EQ(Pixel(img, 5, 4), Rgb(cl3DDkShadow));
  EXPECT_EQ(Pixel(img, 0, 0), Rgb(clBtnHighlight));
  // With a caption the swatch keeps to 32 pixels.
  s->SetShowCaption(true);
  img = s->grab().toImage();
  EXPECT_EQ(Pixel(img, 30, 11), Rgb(0xFF0000));
  // The swatch's frame starts at x 5, so 32 pixels end at x 36, and x 39 is button face again.
  EXPECT_EQ(Pixel(img, 36, 11), Rgb(cl3DDkShadow));
  EXPECT_EQ(Pixel(img, 39, 5), Rgb(clBtnFace));

  // Pressed with the pointer over it: the swatch moves down and right.
  int downs = 0;
  s->OnMouseDown = [&](TmacColorSelector*, TMouseButton button, TShiftState, int, int) {
    EXPECT_EQ(button, mbLeft);
    ++downs;
  };
  QTest::mousePress(s, Qt::LeftButton, {}, QPoint(20, 10));
  // The event gives no button as its cause but the left one as held down, which is how Qt
  // describes a drag.
  QMouseEvent move(QEvent::MouseMove, QPoint(21, 10), s->mapToGlobal(QPoint(21, 10)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(s, &move);
  EXPECT_TRUE(s->IsPressed());
  img = s->grab().toImage();
  // The corner of the swatch's frame was at (5, 4) before the press and is now at (6, 5).
  EXPECT_EQ(Pixel(img, 6, 5), Rgb(cl3DDkShadow));
  EXPECT_EQ(Pixel(img, 0, 0), Rgb(clBtnShadow));
  QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(21, 10));
  EXPECT_FALSE(s->IsPressed());
  EXPECT_EQ(downs, 1);
}

}  // namespace
}  // namespace qx
