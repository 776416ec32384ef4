// The panel and action elements: sizes, the three kinds of the action and
// the words of its holder, the picture kind's file and natural size.
#include "elements/bandaction.h"

#include <QDir>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <ostream>

#include "elements/tests/formcontrolfixture.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {
namespace {

using test::SimFixture;

struct ActionBands : SimFixture {};

TEST_F(ActionBands, NewControlsHaveTheirSizes) {
  auto* band = Create<TEBandSim>("TEBandSim");
  auto* action = Create<TEAction>("TEAction", QPoint(300, 10));
  EXPECT_EQ(band->size(), QSize(220, 60));
  EXPECT_EQ(action->size(), QSize(51, 23));
  EXPECT_EQ(action->ActionType(), TEAction::tatButton);
  EXPECT_EQ(action->HTMLAttributes()->Kind(), "button");
}

struct HeightCase {
  const char* Kind;
  int BorderWidth;
};
void PrintTo(const HeightCase& c, std::ostream* os) {
  *os << c.Kind << " border " << c.BorderWidth;
}

class ActionHeights : public SimFixture, public ::testing::WithParamInterface<HeightCase> {};

// The button and text heights follow the font whatever height is asked for;
// the text kind counts the border width twice.
TEST_P(ActionHeights, FollowTheFont) {
  const HeightCase& c = GetParam();
  auto* action = Create<TEAction>("TEAction");
  QFont f = action->font();
  f.setPixelSize(13);
  action->setFont(f);
  action->Border()->SetBorderWidth(c.BorderWidth);
  Set(action, "kind", c.Kind);
  action->SetBounds(10, 10, 77, 200);
  const int h = QFontMetrics(action->font()).height();
  const int lineBox = (h - 1) + std::max(9, (h - 1) / 2) + 2 * c.BorderWidth;
  const bool text = std::string(c.Kind) == "text";
  EXPECT_EQ(action->height(), text ? lineBox + 2 * c.BorderWidth : lineBox);
  EXPECT_EQ(action->width(), 77);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ActionHeights,
                         ::testing::Values(HeightCase{"button", 0}, HeightCase{"button", 2}, HeightCase{"text", 0},
                                           HeightCase{"text", 1}));

TEST_F(ActionBands, KindAlignAndDockWords) {
  auto* action = Create<TEAction>("TEAction");
  TActionHTMLAttributes* a = action->HTMLAttributes();
  a->SetKind("IMAGE");
  EXPECT_EQ(action->ActionType(), TEAction::tatImage);
  a->SetKind("link");
  EXPECT_EQ(action->ActionType(), TEAction::tatImage);
  a->SetAlign("Center ");
  EXPECT_EQ(action->TextAlignment(), 2);
  a->SetAlign("justify");
  EXPECT_EQ(action->TextAlignment(), 0);
  EXPECT_EQ(a->Align(), "left");
  a->SetAlign("RIGHT");
  EXPECT_EQ(a->Align(), "right");
  a->SetDock("Top");
  EXPECT_EQ(a->Dock(), "top");
  a->SetDock("middle");
  EXPECT_EQ(a->Dock(), "none");
  Set(action, "value", "Go");
  EXPECT_EQ(action->Caption(), "Go");
}

TEST_F(ActionBands, HolderWithoutControlAnswersDefaults) {
  TActionHTMLAttributes a(nullptr);
  EXPECT_EQ(a.Align(), "center");
  EXPECT_EQ(a.Kind(), "button");
  EXPECT_EQ(a.Dock(), "none");
  EXPECT_EQ(a.Bgcolor(), clWindow);
  a.SetKind("image");
  a.SetId("A1");
  EXPECT_EQ(a.Id(), "A1");
  EXPECT_TRUE(a.Anchors()->Left());
  EXPECT_FALSE(a.Anchors()->Right());
}

TEST_F(ActionBands, FlatLookWrittenAsButtonShowsOnThePicture) {
  auto* action = Create<TEAction>("TEAction");
  action->SetShowFlat(true);
  EXPECT_FALSE(action->GetShowFlat());
  action->SetActionType(TEAction::tatImage);
  EXPECT_TRUE(action->GetShowFlat());
  action->SetActionType(TEAction::tatButton);
  EXPECT_FALSE(action->GetShowFlat());
}

TEST_F(ActionBands, ButtonPaintsItsFaceAndFrame) {
  auto* action = Create<TEAction>("TEAction");
  action->SetBounds(10, 10, 80, 30);
  Set(action, "value", "");
  const QImage img = Grab(action);
  EXPECT_EQ(Pixel(img, 0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, img.width() - 1, img.height() - 1), Rgb(cl3DDkShadow));
  EXPECT_EQ(Pixel(img, img.width() / 2, img.height() / 2), Rgb(clBtnFace));
}

TEST_F(ActionBands, PictureKindFileAndNaturalSize) {
  QTemporaryDir dir;
  const QString wide = dir.filePath("wide.png");
  QImage big(1000, 300, QImage::Format_RGB32);
  big.fill(Qt::red);
  ASSERT_TRUE(big.save(wide));
  const QString studio = ToQString(FromNativePath(FromQString(wide)));

  auto* action = Create<TEAction>("TEAction");
  Set(action, "kind", "image");
  action->HTMLAttributes()->SetSource(studio);
  EXPECT_EQ(action->Source(), studio);
  EXPECT_EQ(action->Picture().size(), QSize(1000, 300));
  action->FitToPicture(true);
  EXPECT_EQ(action->size(), QSize(400, 300));
  EXPECT_FALSE(action->AutoSize());
  action->FitToPicture(false);
  EXPECT_EQ(action->size(), QSize(1000, 300));

  // The picture is stretched over the control.
  action->SetBounds(0, 0, 40, 20);
  EXPECT_EQ(Pixel(Grab(action), 20, 10), qRgb(255, 0, 0));

  // A missing file empties the picture and shows the placeholder.
  action->SetSource(studio + "x");
  EXPECT_TRUE(action->Picture().isNull());
  action->SetBounds(0, 0, 100, 80);
  const QImage img = Grab(action);
  EXPECT_EQ(Pixel(img, 2, 2), Rgb(clWindow));
  // The frame around the 47 x 36 sign, one pixel outside it.
  EXPECT_EQ(Pixel(img, (100 - 47) / 2 - 1, (80 - 36) / 2 - 1), Rgb(clBtnFace));
}

TEST_F(ActionBands, AutoSizeTakesThePictureSize) {
  auto* action = Create<TEAction>("TEAction");
  action->SetActionType(TEAction::tatImage);
  QImage pic(200, 100, QImage::Format_RGB32);
  pic.fill(Qt::blue);
  action->SetPicture(pic);
  action->SetAutoSize(true);
  EXPECT_EQ(action->size(), QSize(200, 100));
}

}  // namespace
}  // namespace qx
